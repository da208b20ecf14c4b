#pragma once
// A data grid over a DataSource: one row per record of the table's view, the current row
// following the cursor both ways, editing in the cells (typing puts the table into edit,
// leaving the row posts), check-box columns that change on one click, mapped columns
// ("text<TAB>value") with a drop-down, picture masks per field, title buttons, and an
// optional multi-row selection.

#include "shell/kit/dbtablemodel.h"
#include "shell/kit/refusedpress.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

class QAbstractButton;
#include <functional>

namespace kit {

class DbGridDelegate;

class DbGrid : public QTableView, public PendingEdit {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    // Binds the grid; the source's table stays the same for the grid's life.
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    DbTableModel* tableModel() const { return m_model; }
    void setColumns(const QList<GridColumn>& columns);

    // Picture masks, one line per field: field name, TAB, mask, TAB, "T"/"F" (fill in the
    // mask's separators while typing), TAB, "T"/"F" (a value may stay incomplete).
    QStringList pictureMasks;
    QString pictureMaskOf(const QString& field, bool* autoFill = nullptr, bool* allowIncomplete = nullptr) const;
    // Gives `field` the mask (its line replaced, else added) and its column the width of the
    // mask's longest value when that is wider.
    void setPictureMask(const QString& field, const QString& mask, bool autoFill, bool allowIncomplete);

    // Several rows can be selected (Ctrl and Shift); off: the current row only.
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    QList<int> selectedRowList() const;          // rows in the order they were selected
    QList<Bookmark> selectedBookmarks() const;   // the same rows as bookmarks
    void unselectAll();
    // The corner button's work: the selection cleared when the current row is in it, else
    // every row of the table selected (not only the rows read so far).
    void toggleSelectAll();
    // Makes the corner button do `toggle` (toggleSelectAll when empty), hinted "Select/Unselect
    // All"; the button it found, or nullptr.
    QAbstractButton* useCornerButton(std::function<void()> toggle = {});

    // A grid beside others in a row of a screen is laid out no narrower than its columns (a
    // list of codes squeezed to a sliver shows neither codes nor names); off by default, so
    // a wide grid still scrolls.
    void setWidthFitsColumns(bool on);
    // The grid asks for the width that shows every column whole, and gets it where its screen
    // has the room (a layout gives a widget its asked width first); cramped, it still scrolls.
    void setWidthAsksForColumns(bool on);
    // The width that shows every column whole: titles, rows' marks and the scroll bar included.
    int columnsWidth() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The one column of a row the user types in, where the screen fills in the others (an
    // item picked from a list: its code and name are the pick's): a key typed on a cell of a
    // column he cannot change goes into this field's cell of the row, never searching the
    // rows for the key (which would move the record without a word). Empty: none.
    void setTypingField(const QString& field) { m_typingField = field; }

    // Makes `row` the current row as a click would (the cursor follows).
    void gotoRow(int row);
    int visibleRowCount() const;
    QString currentField() const;
    void setCurrentField(const QString& field);
    // The current row is drawn in this colour (an error marks it red).
    void setActiveRowColor(const QColor& colour);
    QColor activeRowColor() const;

    // Title images: asked for each column when titles are refreshed; -1 none, 0 the
    // descending arrow, 1 the ascending one.
    std::function<int(const QString& field)> calcTitleImage;
    void refreshTitleImages();

    // A cell being edited, the check mark pressed in it: what it holds is read as leaving it
    // reads it, and refused (told, naming the cell) the post stops with the cell open.
    void checkBeforePost() override;
    void flush() override;     // writes a cell being edited (before a post)
    void discard() override;   // closes a cell being edited, unwritten (the record is cancelled)
    bool showsField(const QString& field) const override;

signals:
    void titleButtonClick(const QString& field);
    void colExit(const QString& field);
    void keyUp(QKeyEvent* event);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followCursor();
    bool pressRefused() const;
    bool swallowsRefusedPress(const QObject* receiver, const QEvent* event);
    bool pressesAnotherRow(QWidget* target, const QEvent* event);
    void highlightCursorRow(int chosenRow);
    int userColumn() const;
    void onPostFailed(const QString& field);
    void applyColumnWidths();
    void sizeFirstRead();

    QPointer<DataSource> m_source;
    DbTableModel* m_model = nullptr;
    DbGridDelegate* m_delegate;
    bool m_multiSelect = false;
    bool m_widthFitsColumns = false;
    bool m_widthAsksForColumns = false;
    bool m_following = false;
    bool m_pressing = false;       // a mouse press is choosing its row
    DroppedPress m_press;   // a press answered by a refusal, dropped up to its release
    int m_column = 0;              // the column of the last current cell
    QString m_typingField;         // setTypingField
    QList<int> m_selectionOrder;   // the rows selected, in the order they were
    QSet<int> m_selectedRows;      // the same rows, to look one up
};

}  // namespace kit
