#pragma once
// The rows of a DataTable's view as a Qt table model that follows the table's cursor:
// the current record is a row, a record being inserted is one more row at the end, and
// edits go through the table (so typing puts it into edit and moving to another row
// posts). Rows are read by position a page at a time (ViewWindow): showing the first
// screenful reads only its page, and the view's size is counted once the first page is
// shown, not before.

#include "shell/kit/datasource.h"
#include "shell/kit/viewwindow.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>

namespace kit {

// The values of one grid row, by field name (calculated columns included).
using RowValues = std::function<QVariant(const QString& field)>;

// How a cell looks when it is not the current row: invalid colours keep the grid's own.
struct CellStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
};

struct GridColumn {
    enum class Kind { Text, CheckBox, Mapped };

    QString field;
    QString title;          // empty: the field name
    int width = 0;          // in characters; 0: from the field
    bool readOnly = false;
    Kind kind = Kind::Text;
    QStringList items;      // Mapped: "shown text<TAB>stored value"
    // Mapped: asked for the items each time the cell's drop-down is made, for a list that
    // depends on the row (the cell shows its stored value while `items` is empty).
    std::function<QStringList()> dropDownItems;
    // A date or time column's own way of showing its values ("H:mm": a time held as a length,
    // such as a break of 0:30); empty: the field's. Typed text is read as in any other column.
    QString format;
    QVariant checkedValue = true;
    QVariant uncheckedValue = false;
    // A secret (a sign-on code): shown as "****" unless the model reveals secrets.
    bool secret = false;
    // A calculated column: `field` is only its name (no column of the table) and the cell
    // shows what `calc` makes of the row; it is read-only.
    std::function<QVariant(const RowValues& row)> calc;
    // A cell's look from the text it shows and its row; nothing: the grid's own.
    std::function<std::optional<CellStyle>(const QString& shown, const RowValues& row)> style;

    static GridColumn text(const QString& field, const QString& title = {}, int width = 0, bool readOnly = false)
    {
        GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        c.readOnly = readOnly;
        return c;
    }
    static GridColumn calculated(const QString& name, const QString& title,
                                 std::function<QVariant(const RowValues& row)> calc, int width = 0)
    {
        GridColumn c = text(name, title, width, true);
        c.calc = std::move(calc);
        return c;
    }
};

class DbTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DbTableModel(DataSource* source, QObject* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    DataTable* table() const { return m_source ? m_source->dataSet() : nullptr; }

    // The grid's columns; without a call every field, Boolean ones as check boxes, the
    // table's stamp fields (DataTable::stampFields) read-only.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;   // -1 when not shown
    QString fieldAt(int column) const;
    // A column of a field of the table's primary key (answered as platform::KeyColumnRole).
    bool isKeyColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Row of the cursor's record (the extra last row while inserting); -1 without one.
    int currentRow() const { return m_current; }
    bool isInsertRow(int row) const { return m_inserting && row == m_exposed; }
    // Rows in the view, counting them now when they are not known yet.
    int totalRows();
    bool totalKnown() const { return m_total >= 0; }

    QVariant value(int row, const QString& field) const;
    Bookmark bookmarkAt(int row) const;
    // The bookmarks of `rows`, in that order (none for rows not in the view): long runs of
    // rows (a selection of every row) read only row ids and primary keys.
    QList<Bookmark> bookmarksAt(const QList<int>& rows) const;
    // Moves the cursor to `row` (posting a record being edited); false when that failed.
    bool moveCursorTo(int row);
    // Writes `value` into `field` of `row`, moving there first and putting the table into
    // edit; throws platform::TableError as the table does.
    void writeValue(int row, const QString& field, const QVariant& value);
    // Writes `value` typed into the cell at `index` as every typed value is checked (its
    // column's, the register's and the screen's rules, a key another row holds); throws
    // platform::TableError naming the column by its title (and the row by the table's key
    // where no rowCaption names it), or PostAborted once a taken key was told. Leaving the
    // cell and a post with the cell still open write through it alike.
    void writeTyped(const QModelIndex& index, const QVariant& value);

    const ViewWindow& reader() const { return m_reader; }
    // Secret columns show their values (on demand) or "****" (the default).
    void setRevealSecrets(bool on);
    bool revealsSecrets() const { return m_revealSecrets; }

    // Rows in the order of one field (ascending) instead of the index; empty: the index.
    void setOrderField(const QString& field);

    // How the user knows `row`, for a refusal of a value typed there ("Shift 2"); unset: a
    // refusal names the column only, the row being the record the form shows.
    std::function<QString(int row)> rowCaption;
    // `row` named by the key columns shown, each by its title and what it shows ("Shift 2").
    QString keyCaption(int row) const;
    // `message` about a value typed into `row`, `column`: the field named by the column's
    // title, the row by rowCaption.
    QString aboutCell(int row, int column, const QString& message) const;
    // `message` refusing `typed` in a cell of `column`: what a column of stars holds is said as
    // "the value entered", never shown in clear.
    QString withoutSecretTyped(int column, const QString& typed, QString message) const;

    // True while the model adds or drops the row of a record being inserted, as the table
    // begins or ends it, or reads its rows again: the view then moves its current cell on
    // its own (a cell editor it closes gives the view the focus, which makes the first row
    // current), which is no move of the user's.
    bool followingState() const { return m_followingState; }

    // Off: the model shows the view read-only and leaves the cursor alone (a picker whose
    // rows are ordered differently from the cursor).
    void setFollowCursor(bool on);
    bool followsCursor() const { return m_follow; }

    // The first row from `fromRow` on whose `field` matches `text` (from its start, or
    // whole with `exact`); -1 when none. Reads the rows a page at a time.
    int findRow(const QString& field, const QString& text, bool exact, bool caseSensitive, int fromRow);

private:
    QString inRowTyped(const QString& field, const QString& refusal) const;
    void bind();
    void resetRows();
    void refreshRows();
    void followState();
    void followRecord();
    void followField(const QString& field);
    void exposeAll();
    int cursorRow();
    const RowCache::Row* cachedRow(int row) const;
    int fieldIndex(int column) const;
    QVariant cellValue(int row, int column) const;
    QString mappedText(const GridColumn& column, const QVariant& value) const;
    QString shownText(int row, int column) const;
    RowValues rowValues(int row) const;

    DataSource* m_source;
    ViewWindow m_reader;
    mutable RowCache m_cache;
    QList<GridColumn> m_columns;
    bool m_ownColumns = false;   // set by setColumns
    bool m_revealSecrets = false;
    QVector<int> m_fieldIndex;
    int m_exposed = 0;           // real rows the model shows
    int m_total = -1;            // rows in the view, when counted
    bool m_inserting = false;
    int m_current = -1;
    int m_generation = 0;        // cancels a pending count after a reset
    bool m_follow = true;
    bool m_followingState = false;
};

}  // namespace kit
