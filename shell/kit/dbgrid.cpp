#include "shell/kit/dbgrid.h"

#include <QScrollBar>

#include <QAbstractButton>

#include "shell/kit/dbnavigator.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/picturemask.h"
#include "shell/kit/refusal.h"

#include "platform/legacy/bgrcolor.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <utility>

namespace kit {

using platform::legacy::fromBgr;

namespace {
constexpr quint32 kCream = 0xF0FBFF;          // alternate rows
constexpr quint32 kActiveRow = 0xFF8000;      // the current row
// The grid's titles and record indicators. The view lays itself out again after every new
// view (an opening, another index or filter) and asks each header for its size, which
// measures the text of every section it holds (a page of record indicators, mostly
// empty): sizes are kept by text until the font or style changes.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        setSectionsClickable(true);   // as QTableView's own headers
        setHighlightSections(true);
    }

    // Width of a title in the header's font: of its widest line ("Grace\nBefore Start" is
    // shown on two lines).
    int titleWidth(const QString& title) const
    {
        auto it = m_titleWidths.constFind(title);
        if (it == m_titleWidths.cend()) {
            int widest = 0;
            for (const QString& line : title.split(QLatin1Char('\n')))
                widest = std::max(widest, fontMetrics().horizontalAdvance(line));
            it = m_titleWidths.insert(title, widest);
        }
        return *it;
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // The size follows from the text alone: the model gives headers no font, icon or size.
        const QString key = (isSortIndicatorShown() ? QStringLiteral("1") : QStringLiteral("0"))
                            + (model() ? model()->headerData(logicalIndex, orientation()).toString() : QString());
        auto it = m_sizes.constFind(key);
        if (it == m_sizes.cend())
            it = m_sizes.insert(key, QHeaderView::sectionSizeFromContents(logicalIndex));
        return *it;
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            m_sizes.clear();
            m_titleWidths.clear();
        }
        QHeaderView::changeEvent(event);
    }

private:
    mutable QHash<QString, QSize> m_sizes;
    mutable QHash<QString, int> m_titleWidths;
};

}  // namespace

// Cell editors: a drop-down for mapped columns, a line edit (with the field's picture
// mask) for the rest. The open editor is kept so a post can take its value first.
class DbGridDelegate : public QStyledItemDelegate {
public:
    explicit DbGridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const GridColumn& c = m_grid->tableModel()->columns().at(index.column());
        QWidget* editor = nullptr;
        if (c.kind == GridColumn::Kind::Mapped) {
            auto* box = new QComboBox(parent);
            for (const QString& item : c.dropDownItems ? c.dropDownItems() : c.items)
                box->addItem(item.section(QLatin1Char('\t'), 0, 0), item.section(QLatin1Char('\t'), 1));
            connect(box, &QComboBox::activated, this, [this, box] {
                if (runGuarded([this] { m_grid->dataSource()->edit(); }, m_grid, m_grid->dataSource()->dataSet()))
                    box->setProperty(kModified, true);
            });
            editor = box;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            bool autoFill = false;
            const QString mask = m_grid->pictureMaskOf(c.field, &autoFill);
            if (!mask.isEmpty())
                edit->setValidator(new PictureMaskValidator(PictureMask(mask), autoFill, edit));
            // Typing puts the table into edit; a table that cannot take values keeps the cell.
            // The mark is ours: Return on a value the mask refuses runs the validator's fixup,
            // whose setText clears QLineEdit's own modified flag, and the post would then
            // drop what was typed without a word.
            connect(edit, &QLineEdit::textEdited, this, [this, edit] {
                if (!runGuarded([this] { m_grid->dataSource()->edit(); }, m_grid, m_grid->dataSource()->dataSet()))
                    edit->undo();
                else
                    edit->setProperty(kModified, true);
            });
            editor = edit;
        }
        m_editor = editor;
        m_index = index;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            for (int i = 0; i < box->count(); ++i)
                if (sameValue(box->itemData(i), v)) {
                    box->setCurrentIndex(i);
                    return;
                }
            box->setCurrentIndex(-1);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (m_refused.row == index.row() && m_refused.column == index.column()) {
                edit->setText(m_refused.text);
                edit->setModified(true);
                edit->setProperty(kModified, true);
            } else {
                edit->setText(index.data(Qt::DisplayRole).toString());
                edit->setProperty(kModified, false);   // what the cell holds: nothing typed
            }
            m_refused = {};
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (!changed(editor))
            return;
        // (the view writes it before it moves to another row with the arrow keys)
        if (auto* edit = qobject_cast<QLineEdit*>(editor);
            edit && !edit->hasAcceptableInput() && !fitsPicture(edit, index.row(), index.column()))
            return;
        // Refused (and told) as the cell is left for another control, the press that left it
        // does nothing there (a spin box's arrow steps nothing, a page tab turns no page).
        if (attemptOrRefuse(m_grid, [&] { return model->setData(index, editorValue(editor), Qt::EditRole); }))
            return;
        // The view closes the editor next.
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            keepRefused(index.row(), index.column(), edit->text());
    }

    // Whether a value typed into a cell was refused and waits to be shown in it again: the
    // user is still in that cell, and the grid takes him to no other row meanwhile.
    bool holdsRefusal() const { return m_refused.row >= 0; }

    // Qt closes an editor that loses focus to another cell, or is left with Tab, without
    // writing a text its validator cannot fix; the user is told, naming the field, instead of
    // the typed value vanishing. Focus lost to another window (a message box of the post's
    // own) says nothing. Nor does another window taking the focus close the editor and write
    // its value again: the refusal's own message box would be followed by a second one
    // behind it.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && object == m_editor
            && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        if (object == m_editor && m_index.isValid() && leavesCell(event))
            if (auto* edit = qobject_cast<QLineEdit*>(object); edit && changed(edit) && !edit->hasAcceptableInput()
                                                               && fitsPicture(edit, m_index.row(), m_index.column())) {
                // Nor does Qt write a text the picture lets through unfinished (a cell emptied):
                // it is written here, read as every typed text is, or refused and told.
                const QPersistentModelIndex cell = m_index;
                setModelData(edit, m_grid->model(), cell);
                if (event->type() == QEvent::KeyPress) {
                    // Tab: the next cell once it is taken; refused, the user stays in this one
                    if (!holdsRefusal())
                        emit const_cast<DbGridDelegate*>(this)->closeEditor(
                            edit, static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab ? EditPreviousItem : EditNextItem);
                    return true;
                }
                edit->setModified(false);
                edit->setProperty(kModified, false);
            }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // What the open editor holds, read before a post writes it: a text its picture refuses, or
    // the model's check refuses (a number out of range, a key another row holds), is told
    // naming the cell, and the post stops (PostAborted) with the cell open. A choice from a
    // drop-down is the flush's to write.
    void checkOpenEditor() const
    {
        auto* edit = qobject_cast<QLineEdit*>(m_editor.data());
        if (!edit || !m_index.isValid() || !changed(edit))
            return;
        const GridColumn& c = m_grid->tableModel()->columns().at(m_index.column());
        const auto stop = [&] {
            forgetRefusalOf(m_grid);   // refused by the post: only the press that posted is stopped
            throw PostAborted(platform::TableError(platform::TableError::BadValue,
                                                   QStringLiteral("Field '%1' refused its value").arg(c.field), c.field));
        };
        if (!edit->hasAcceptableInput() && !fitsPicture(edit, m_index.row(), m_index.column()))
            stop();
        if (c.kind != GridColumn::Kind::Text)
            return;
        if (!attemptOrRefuse(m_grid, [&] { return m_grid->model()->setData(m_index, edit->text(), Qt::EditRole); }))
            stop();
        edit->setModified(false);   // written: the flush writes it no more
        edit->setProperty(kModified, false);
    }

    // Writes an open editor's value (throws as the table does).
    void flushOpenEditor() const
    {
        if (!m_editor || !m_index.isValid() || !changed(m_editor))
            return;
        const GridColumn& c = m_grid->tableModel()->columns().at(m_index.column());
        try {
            checkMask(c.field, editorValue(m_editor).toString());
        } catch (const platform::TableError& e) {
            throw platform::TableError(
                e.kind(), m_grid->tableModel()->withoutSecretTyped(m_index.column(), editorValue(m_editor).toString(), e.message()),
                e.field(), e.value());
        }
        // checked as leaving the cell checks it: a post never takes what the cell would refuse
        m_grid->tableModel()->writeTyped(m_grid->tableModel()->index(m_index.row(), m_index.column()), editorValue(m_editor));
        // written: closing the editor later must not write it again (into another row)
        if (auto* edit = qobject_cast<QLineEdit*>(m_editor.data()))
            edit->setModified(false);
        m_editor->setProperty(kModified, false);
    }

    // Closes the open editor without writing what it holds.
    void dropOpenEditor()
    {
        m_refused = {};
        if (QWidget* editor = m_editor)
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

private:
    static QVariant editorValue(QWidget* editor)
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            return box->currentData();
        return qobject_cast<QLineEdit*>(editor)->text();
    }

    static bool changed(QWidget* editor)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->isModified())
            return true;
        return editor->property(kModified).toBool();
    }

    static constexpr const char* kModified = "kitModified";

    // The cell opens again with the text it refused, for the user to mend, as a spin box
    // keeps a number it refuses. (By row and column: refusing the value may have reset the
    // model under the index.)
    void keepRefused(int row, int column, const QString& text) const
    {
        m_refused = {row, column, text};
        QTimer::singleShot(0, m_grid, [this, row, column] { reopenRefused(row, column); });
    }

    // Only where the user still is: moving the cursor back would move the row. (A later
    // refusal, of another cell, is that cell's.)
    void reopenRefused(int row, int column) const
    {
        if (m_refused.row != row || m_refused.column != column)
            return;
        const QModelIndex cell = m_grid->model()->index(row, column);
        if (cell.isValid() && m_grid->currentIndex() == cell && !m_grid->indexWidget(cell))
            m_grid->edit(cell);
        m_refused = {};
    }

    // The editor closes: the focus goes elsewhere (not to its own drop-down), or Tab takes the
    // user to the next cell.
    static bool leavesCell(const QEvent* event)
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            return key == Qt::Key_Tab || key == Qt::Key_Backtab;
        }
        return event->type() == QEvent::FocusOut
               && static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    }

    // Whether `edit`'s text fits the picture of its column; when not, the user is told,
    // naming the field, and the cell opens again with the text.
    bool fitsPicture(const QLineEdit* edit, int row, int column) const
    {
        const DbTableModel* model = m_grid->tableModel();
        const GridColumn& c = model->columns().at(column);
        const QString text = edit->text();
        const auto fits = [&] {
            return runGuarded([&] {
                try {
                    checkMask(c.field, text);
                } catch (const platform::TableError& e) {
                    const QString message = model->table() ? withoutTypedSecret(m_grid->window(), *model->table(), c.field, text, e.message())
                                                           : e.message();
                    throw platform::TableError(e.kind(), model->aboutCell(row, column, message), e.field(), e.value());
                }
            });
        };
        if (attemptOrRefuse(m_grid, fits))
            return true;
        keepRefused(row, column, text);
        return false;
    }

    void checkMask(const QString& field, const QString& text) const
    {
        bool allowIncomplete = true;
        const QString mask = m_grid->pictureMaskOf(field, nullptr, &allowIncomplete);
        const PictureMask picture(mask);
        if (!fits(picture, allowIncomplete, text))
            throw platform::TableError(platform::TableError::BadValue, pictureRefusal(text, picture, field), field);
    }

    DbGrid* m_grid;
    struct Refused {
        int row = -1, column = -1;
        QString text;
    };
    mutable Refused m_refused;   // a cell's text its column refused
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_index;
};

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), m_delegate(new DbGridDelegate(this))
{
    setItemDelegate(m_delegate);
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    setAlternatingRowColors(true);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, fromBgr(kCream));
    p.setColor(QPalette::Highlight, fromBgr(kActiveRow));
    p.setColor(QPalette::Inactive, QPalette::Highlight, fromBgr(kActiveRow));
    setPalette(p);
    // Fixed row heights: the grid never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_model)
            emit titleButtonClick(m_model->fieldAt(section));
    });
    // A click on a title or a row's mark leaves a box as a click on a cell does.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // Double-click on a title divider sizes the column to its contents.
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int section) { resizeColumnToContents(section); });
    // A row mark pressed chooses its row as a click on a cell does (after the view's own work)
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) { highlightCursorRow(row); });
}

DbGrid::~DbGrid()
{
    if (m_source)
        m_source->removePendingEdit(this);
}

void DbGrid::setDataSource(DataSource* source)
{
    if (m_source)
        m_source->removePendingEdit(this);
    m_source = source;
    delete m_model;
    m_model = nullptr;
    if (!source)
        return;
    source->addPendingEdit(this);
    sizeFirstRead();
    m_model = new DbTableModel(source, this);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        refreshTitleImages();
    });
    connect(source, &DataSource::recordChanged, this, &DbGrid::followCursor);
    connect(source, &DataSource::viewReset, this, &DbGrid::followCursor);
    connect(source, &DataSource::rowsChanged, this, &DbGrid::followCursor);
    connect(source, &DataSource::postFailed, this, &DbGrid::onPostFailed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // by ranges of rows, not cell by cell: selecting every row of a wide table
                // stays linear in its rows
                bool dropped = false;
                for (const QItemSelectionRange& range : deselected)
                    if (range.left() == 0)
                        for (int row = range.top(); row <= range.bottom(); ++row)
                            dropped = m_selectedRows.remove(row) || dropped;
                if (dropped)
                    m_selectionOrder.removeIf([this](int row) { return !m_selectedRows.contains(row); });
                for (const QItemSelectionRange& range : selected)
                    if (range.left() == 0)
                        for (int row = range.top(); row <= range.bottom(); ++row)
                            if (!m_selectedRows.contains(row)) {
                                m_selectedRows.insert(row);
                                m_selectionOrder.append(row);
                            }
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_selectionOrder.clear();
        m_selectedRows.clear();
    });
    applyColumnWidths();
    followCursor();
}

void DbGrid::setColumns(const QList<GridColumn>& columns)
{
    if (m_model)
        m_model->setColumns(columns);
    followCursor();
}

void DbGrid::applyColumnWidths()
{
    constexpr int kHeaderPadding = 16;   // the header's margins and its sort mark
    if (!m_model || !m_source || !m_source->dataSet())
        return;
    // A character as wide as the capitals and digits registers hold: the font's average is
    // that of lower case, and "01/05/2026" or "COMBO MEAL" would be cut.
    const QFontMetrics fm = fontMetrics();
    const int charWidth = std::max({fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')),
                                    (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) + 25) / 26});
    const auto& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        int chars = columns[i].width;
        if (chars <= 0) {
            const platform::FieldDef* f = m_source->dataSet()->schema().field(columns[i].field);
            // a text: as wide as its longest value (below), not a count of the widest letters
            chars = f && f->type == platform::FieldType::String ? 0 : f && f->size > 0 ? std::clamp(f->size, 6, 30) : 10;
            // Dates and times as the grid shows them ("12/14/2026 9:05:00 PM"), not cut; a
            // float as long as its longest plain value (fifteen digits and a sign: a
            // thirteen-digit EAN code whole).
            if (f && f->type == platform::FieldType::DateTime)
                chars = 22;
            else if (f && f->type == platform::FieldType::Time)
                chars = 12;
            else if (f && f->type == platform::FieldType::Float)
                chars = 16;
            chars = std::max<int>(chars, int(columns[i].field.size()));
        }
        // As wide as its field's longest value (a thirteen-digit code, a description of
        // twenty-four capitals), whatever width the screen asked for.
        int valueWidth = 0;
        if (const platform::FieldDef* f = m_source->dataSet()->schema().field(columns[i].field);
            f && columns[i].kind == GridColumn::Kind::Text && !columns[i].secret)
            if (const QString longest = longestValue(*f, pictureMaskOf(columns[i].field)); !longest.isEmpty())
                valueWidth = fm.horizontalAdvance(longest) + 12;
        // A list's column as wide as its longest text ("COMBO MEAL 1", not the number stored).
        int itemsWidth = 0;
        if (columns[i].kind == GridColumn::Kind::Mapped && columns[i].width <= 0)
            for (const QString& item : columns[i].items)
                itemsWidth = std::max(itemsWidth, fm.horizontalAdvance(item.section(QLatin1Char('\t'), 0, 0)) + 12);
        // Never narrower than its title ("Department Number" must not read "artment Num").
        const QString title = columns[i].title.isEmpty() ? columns[i].field : columns[i].title;
        const int titleWidth = static_cast<GridHeader*>(horizontalHeader())->titleWidth(title) + kHeaderPadding;
        setColumnWidth(i, std::max({chars * charWidth + 12, titleWidth, itemsWidth, valueWidth}));
    }
    if (m_widthFitsColumns || m_widthAsksForColumns)
        updateGeometry();
}

void DbGrid::setWidthFitsColumns(bool on)
{
    m_widthFitsColumns = on;
    updateGeometry();
}

int DbGrid::columnsWidth() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        width += std::max(verticalHeader()->minimumWidth(), verticalHeader()->sizeHint().width());
    for (int i = 0; i < horizontalHeader()->count(); ++i)
        if (!isColumnHidden(i))
            width += columnWidth(i);
    return width;
}

void DbGrid::setWidthAsksForColumns(bool on)
{
    m_widthAsksForColumns = on;
    updateGeometry();
}

QSize DbGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (m_widthFitsColumns || m_widthAsksForColumns)
        hint.setWidth(std::max(hint.width(), columnsWidth()));
    return hint;
}

QSize DbGrid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    if (m_widthFitsColumns)
        hint.setWidth(std::max(hint.width(), columnsWidth()));
    return hint;
}

void DbGrid::setPictureMask(const QString& field, const QString& mask, bool autoFill, bool allowIncomplete)
{
    for (int i = 0; i < pictureMasks.size(); ++i)
        if (pictureMasks[i].section(QLatin1Char('\t'), 0, 0) == field) {
            pictureMasks.removeAt(i);
            break;
        }
    pictureMasks << field + QLatin1Char('\t') + mask + QLatin1Char('\t') + (autoFill ? "T" : "F") + QLatin1Char('\t')
                        + (allowIncomplete ? "T" : "F");
    applyColumnWidths();
}

QString DbGrid::pictureMaskOf(const QString& field, bool* autoFill, bool* allowIncomplete) const
{
    for (const QString& line : pictureMasks) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.value(0) != field)
            continue;
        if (autoFill)
            *autoFill = parts.value(2) == QLatin1String("T");
        if (allowIncomplete)
            *allowIncomplete = parts.value(3) == QLatin1String("T");
        return parts.value(1);
    }
    return QString();
}

// ------------------------------------------------------------------------- following

// The cursor moved (or the rows changed): select its row, without moving it back.
void DbGrid::followCursor()
{
    if (!m_model || m_following || !m_model->followsCursor())
        return;
    const int row = m_model->currentRow();
    m_following = true;
    const int column = userColumn();
    if (row >= 0 && column < m_model->columnCount()) {
        const QModelIndex idx = m_model->index(row, column);
        const auto flags = m_multiSelect ? QItemSelectionModel::NoUpdate
                                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(idx, flags);
        // A click's own row is under the pointer already: scrolling now would move another
        // row under it, and the press would select that one.
        if (!m_pressing)
            scrollTo(idx);
    } else if (!m_multiSelect) {
        selectionModel()->clearSelection();
    }
    m_following = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    if (previous.isValid() && (!current.isValid() || previous.column() != current.column()) && m_model)
        emit colExit(m_model->fieldAt(previous.column()));
    if (m_following || !m_model || !m_model->followsCursor() || m_model->followingState() || !current.isValid()
        || current.row() == m_model->currentRow())
        return;
    // The user chose another row: the cursor goes there, posting what was edited; when it
    // cannot (a refused post), the grid stays with the cursor.
    if (!m_model->moveCursorTo(current.row()) || current.row() != m_model->currentRow())
        followCursor();
}

// The keys that move to another cell write an open cell first: a value it refuses keeps the
// user in it, on his record.
QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            if (m_delegate->holdsRefusal())
                return currentIndex();
        }
    return QTableView::moveCursor(action, modifiers);
}

// A value the cell refused is mended in that cell: Tab or Enter takes the user to no other.
void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, m_delegate->holdsRefusal() ? QAbstractItemDelegate::NoHint : hint);
}

void DbGrid::onPostFailed(const QString& field)
{
    followCursor();
    if (!field.isEmpty())
        setCurrentField(field);
}

void DbGrid::checkBeforePost()
{
    m_delegate->checkOpenEditor();
}

void DbGrid::flush()
{
    m_delegate->flushOpenEditor();
}

bool DbGrid::showsField(const QString& field) const
{
    return m_model && m_model->columnOf(field) >= 0;
}

void DbGrid::discard()
{
    m_delegate->dropOpenEditor();
}

// ----------------------------------------------------------------------------- selection

void DbGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // The current row is no selected row until the user selects it.
    unselectAll();
    if (!on)
        followCursor();
}

QList<int> DbGrid::selectedRowList() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // A row inside a range as wide as the grid is selected; only other rows are asked about
    // (the model asks every cell of a row: a select-all of a wide table cost more than its
    // mass update's reads).
    const int columns = m_model ? m_model->columnCount() : 0;
    QSet<int> whole;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.left() == 0 && range.right() == columns - 1)
            for (int row = range.top(); row <= range.bottom(); ++row)
                whole.insert(row);
    for (int row : m_selectionOrder)
        if (whole.contains(row) || selectionModel()->isRowSelected(row, QModelIndex()))
            rows << row;
    return rows;
}

QList<Bookmark> DbGrid::selectedBookmarks() const
{
    return m_model ? m_model->bookmarksAt(selectedRowList()) : QList<Bookmark>();
}

void DbGrid::unselectAll()
{
    if (selectionModel())
        selectionModel()->clearSelection();
    m_selectionOrder.clear();
    m_selectedRows.clear();
}

void DbGrid::toggleSelectAll()
{
    DataTable* table = m_source ? m_source->dataSet() : nullptr;
    const int current = table && table->isOpen() ? table->recNo() - 1 : -1;
    if (selectedRowList().contains(current)) {
        unselectAll();
        return;
    }
    if (m_model)
        while (m_model->canFetchMore({}))
            m_model->fetchMore({});
    selectAll();
}

QAbstractButton* DbGrid::useCornerButton(std::function<void()> toggle)
{
    auto* corner = findChild<QAbstractButton*>();
    if (!corner)
        return nullptr;
    corner->disconnect();
    corner->setToolTip(QStringLiteral("Select/Unselect All"));
    if (!toggle)
        toggle = [this] { toggleSelectAll(); };
    connect(corner, &QAbstractButton::clicked, this, [toggle] { toggle(); });
    return corner;
}

void DbGrid::gotoRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex idx = m_model->index(row, userColumn());
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
}

// The cursor's first read of a view is the rows this grid shows (the last one partly), so
// that opening a large table reads one screenful, which the grid then takes from it.
void DbGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    sizeFirstRead();
}

void DbGrid::sizeFirstRead()
{
    constexpr int kFewest = 16;   // a small grid still reads a useful page when it scrolls
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // Before it is shown the viewport is not laid out yet: the whole grid's height then.
    const int height = isVisible() ? viewport()->height() : this->height();
    if (m_source && m_source->dataSet())
        m_source->dataSet()->setFirstChunk(std::max(kFewest, (height + rowHeight - 1) / rowHeight));
}

int DbGrid::visibleRowCount() const
{
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / rowHeight);
}

// The column the user is in: kept while the rows are read again (after a delete), when the
// view has no current cell for a moment.
int DbGrid::userColumn() const
{
    const int column = currentIndex().isValid() ? currentIndex().column() : m_column;
    return m_model && column < m_model->columnCount() ? column : 0;
}

QString DbGrid::currentField() const
{
    return m_model ? m_model->fieldAt(currentIndex().column()) : QString();
}

void DbGrid::setCurrentField(const QString& field)
{
    if (!m_model)
        return;
    const int column = m_model->columnOf(field);
    const int row = currentIndex().isValid() ? currentIndex().row() : m_model->currentRow();
    if (column < 0 || row < 0)
        return;
    m_following = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    m_following = false;
}

void DbGrid::setActiveRowColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Highlight, colour);
    p.setColor(QPalette::Inactive, QPalette::Highlight, colour);
    setPalette(p);
}

QColor DbGrid::activeRowColor() const
{
    return palette().color(QPalette::Active, QPalette::Highlight);
}

void DbGrid::refreshTitleImages()
{
    if (!m_model)
        return;
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorShown(false);
    if (!calcTitleImage)
        return;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const int image = calcTitleImage(m_model->fieldAt(i));
        if (image >= 0) {
            header->setSortIndicator(i, image == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
            header->setSortIndicatorShown(true);
        }
    }
}

// ------------------------------------------------------------------------------- keys

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    DataTable* t = m_source ? m_source->dataSet() : nullptr;
    if (t && t->isOpen() && state() != QAbstractItemView::EditingState) {
        // Escape throws away the record's changes; Insert is the navigator's "+".
        if (event->key() == Qt::Key_Escape
            && (t->state() == DataTable::State::Edit || t->state() == DataTable::State::Insert)) {
            runGuarded([t] { t->cancel(); }, this, t);
            return;
        }
        // as the "+" of the screen's navigator over the same rows: nothing where it offers none
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            if (DbNavigator* navigator = DbNavigator::over(m_source, window()))
                navigator->click(DbNavigator::Insert);
            return;
        }
        // typed on a cell the user cannot change: into the row's cell he types in
        const QModelIndex at = currentIndex();
        const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint()
                            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typing && at.isValid() && !m_typingField.isEmpty() && !(at.flags() & Qt::ItemIsEditable)) {
            const int column = m_model->columnOf(m_typingField);
            if (column >= 0 && column != at.column())
                setCurrentIndex(at.siblingAtColumn(column));
        }
    }
    QTableView::keyPressEvent(event);
}

// The view picks the row under the pointer, makes it current (the cursor follows) and only
// then selects at the pointer's position: the grid must not scroll in between.
void DbGrid::mousePressEvent(QMouseEvent* event)
{
    const bool pressing = m_pressing;
    m_pressing = true;
    QTableView::mousePressEvent(event);
    m_pressing = pressing;
    highlightCursorRow(indexAt(event->position().toPoint()).row());
}

void DbGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    highlightCursorRow(indexAt(event->position().toPoint()).row());
}

// Going to the row clicked posts the record left, and a posted record takes its place in
// the order: the rows under the pointer have moved by then (or the post was refused and the
// cursor stayed), and the view has selected the row now under the pointer, another record
// than the one the cursor, the row mark and the form are on. What is highlighted is what
// "-" deletes: the cursor's record, always.
void DbGrid::highlightCursorRow(int chosenRow)
{
    if (!m_model || !m_model->followsCursor() || m_following)
        return;
    const int row = m_model->currentRow();
    if (row < 0 || (row == chosenRow && currentIndex().row() == row))
        return;
    const bool chosenSelected = m_multiSelect && chosenRow >= 0 && selectionModel()->isRowSelected(chosenRow, {});
    followCursor();
    if (!chosenSelected)
        return;
    // a row of several selected: the one chosen is the cursor's, not the one now under the pointer
    m_following = true;
    selectionModel()->select(m_model->index(chosenRow, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_following = false;
}

// Whether a press on the grid comes while the cell left refused its value and opens again:
// the user stays in his cell, as with a refusal of the check mark, and the press chooses no
// row, sorts nothing. (A press that met a box's refusal as it left the box goes nowhere
// anyway, wherever it lands: refusedpress.h.)
bool DbGrid::pressRefused() const
{
    return m_delegate->holdsRefusal();
}

// The mouse events of a refused press go nowhere, up to its release.
bool DbGrid::swallowsRefusedPress(const QObject* receiver, const QEvent* event)
{
    return m_press.drops(receiver, event, [this] { return pressRefused(); });
}

// The second click of a double click comes without its press: Qt reads it as the double
// click of the press before, on the row that press chose. When the cursor has left that row
// since (a key moved it: the next-row shortcut, an arrow) or the click lands on another row,
// it is a click choosing its row, as a press is: else the user's click would be lost, the
// record staying where the key took it (and a double click opening a cell of a row the form
// does not show).
bool DbGrid::pressesAnotherRow(QWidget* target, const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick || !m_model || !m_model->followsCursor())
        return false;
    const auto* click = static_cast<const QMouseEvent*>(event);
    const QPoint at = click->position().toPoint();
    const int row = target == viewport() ? indexAt(at).row() : verticalHeader()->logicalIndexAt(at.y());
    if (row < 0 || row == m_model->currentRow())
        return false;
    QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(), click->globalPosition(),
                      click->button(), click->buttons(), click->modifiers(), click->pointingDevice());
    QCoreApplication::sendEvent(target, &press);
    return true;
}

bool DbGrid::viewportEvent(QEvent* event)
{
    if (swallowsRefusedPress(viewport(), event) || pressesAnotherRow(viewport(), event))
        return true;
    return QTableView::viewportEvent(event);
}

bool DbGrid::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())
        && swallowsRefusedPress(watched, event))
        return true;
    if (watched == verticalHeader()->viewport() && pressesAnotherRow(verticalHeader()->viewport(), event))
        return true;
    return QTableView::eventFilter(watched, event);
}

void DbGrid::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    emit keyUp(event);
}

}  // namespace kit
