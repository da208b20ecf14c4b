/*
 * Presents the table behind a DataSource as a Qt item model for a grid. Stored rows are read
 * through m_reader and kept in m_cache, while the cursor's row shows what the cursor holds. A
 * reset exposes the first page, and the rest is counted from the event loop or fetched on demand;
 * m_total is -1 until the count is known and then equals m_exposed. A record being inserted is one
 * more row, numbered m_exposed. Signals from the source keep the rows in step; edits enter by
 * setData(), which first moves the cursor to the row.
 */
#include "shell/kit/dbtablemodel.h"

#include "shell/kit/typedvalue.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/picturemask.h"

#include "platform/text/messagetext.h"

#include "platform/desktop/gridroles.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldformat.h"

#include <QDebug>
#include <QHash>
#include <QScopedValueRollback>
#include <QFont>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace kit {

using platform::FieldType;
using platform::TableError;
using State = DataTable::State;

namespace {

bool isNumeric(FieldType t)
{
    switch (t) {
    case FieldType::Integer: case FieldType::Word: case FieldType::Float: case FieldType::Currency:
    case FieldType::AutoInc: case FieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Dereferences the source's table at once, so the source must have one before the model is made.
DbTableModel::DbTableModel(DataSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source), m_reader(*source->dataSet()), m_cache(m_reader)
{
    bind();
    resetRows();
}

void DbTableModel::bind()
{
    connect(m_source, &DataSource::viewReset, this, &DbTableModel::resetRows);
    connect(m_source, &DataSource::rowsChanged, this, &DbTableModel::refreshRows);
    connect(m_source, &DataSource::stateChanged, this, &DbTableModel::followState);
    connect(m_source, &DataSource::recordChanged, this, &DbTableModel::followRecord);
    connect(m_source, &DataSource::fieldChanged, this, &DbTableModel::followField);
    // A screen's data source is a member, its grid a child widget that outlives it: from
    // here on the model's rows are empty rather than read through a source that is gone.
    // Nothing is signalled: the screen is being destroyed, and the views' handlers with it.
    connect(m_source, &QObject::destroyed, this, [this] { m_source = nullptr; });
}

// ----------------------------------------------------------------------------- columns

void DbTableModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // From now on resetRows() keeps these columns instead of making one per field of the schema.
    m_ownColumns = true;
    // The old indexes belong to the old columns. Until resetRows() rebuilds the list, fieldIndex()
    // answers -1, so a view asking during endResetModel() gets no value for a plain column rather
    // than another field's.
    m_fieldIndex.clear();
    endResetModel();
    resetRows();
}

int DbTableModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DbTableModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

// Gives -1 for a column out of range, a field the schema lacks or a list not yet rebuilt; callers
// must test for it before indexing schema().fields.
int DbTableModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex[column] : -1;
}

// ------------------------------------------------------------------------------- rows

// The view is another one: start again from its first page, count it a moment later.
void DbTableModel::resetRows()
{
    // A count still waiting in the event loop carries the older number and will do nothing.
    ++m_generation;
    const QScopedValueRollback following(m_followingState, true);
    DataTable* t = table();
    beginResetModel();
    m_cache.clear();
    m_total = -1;
    m_exposed = 0;
    m_inserting = false;
    m_current = -1;
    if (!m_ownColumns) {
        m_columns.clear();
        if (t)
            for (const platform::FieldDef& f : t->schema().fields) {
                GridColumn c = GridColumn::text(f.name);
                if (f.type == FieldType::Boolean)
                    c.kind = GridColumn::Kind::CheckBox;
                // the stamp a post sets is the post's: what is typed there would not be kept
                c.readOnly = t->stampFields().contains(f.name, Qt::CaseInsensitive);
                m_columns << c;
            }
    }
    // Parallel to m_columns: entry i is the schema position of column i's field, -1 when the
    // schema has no such field.
    m_fieldIndex.clear();
    for (const GridColumn& c : std::as_const(m_columns))
        m_fieldIndex << (t ? t->schema().fieldIndex(c.field) : -1);
    if (t && t->isOpen()) {
        try {
            // The cursor has just read the view's first rows (opening, a new index or filter):
            // in the cursor's order the grid shows those, and reads only when it holds none.
            const platform::Table::HeldRows held = m_reader.orderField().isEmpty() ? t->table().firstRowsHeld()
                                                                                   : platform::Table::HeldRows();
            int n = m_cache.adopt(held);
            // Rows that make up the whole view need no count; otherwise the total stays -1.
            if (n > 0 && held.wholeView)
                m_total = n;
            if (n == 0) {
                n = m_cache.loadPage(0, -1);
                // A short page is the last one: with a page size of 50, 30 rows read make the
                // total 30, while 50 leave it unknown.
                if (n < m_cache.pageSize())
                    m_total = n;
            }
            m_exposed = n;
        } catch (const TableError& e) {
            qWarning() << "Grid cannot read" << t->tableName() << e.message();
            m_total = 0;
        }
        m_inserting = m_follow && t->state() == State::Insert;
    }
    endResetModel();
    // Only after endResetModel(): cursorRow() may call exposeAll(), which inserts rows, and Qt
    // does not let a model do that within a reset.
    m_current = cursorRow();
    if (m_total < 0) {
        const int generation = m_generation;
        // Runs once control is back in the event loop, when the view already has its first page;
        // does nothing if another reset has come in between.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                exposeAll();
        });
    }
}

// Rows were written or removed under the same view: read them again, keeping the rows
// shown (and their selection) when their number stayed.
void DbTableModel::refreshRows()
{
    DataTable* t = table();
    // With the total unknown there is no number of rows to compare against, so the view starts
    // again.
    if (m_total < 0 || !t || !t->isOpen()) {
        resetRows();
        return;
    }
    m_cache.clear();
    int total = m_total;
    try {
        total = m_reader.count();
    } catch (const TableError& e) {
        qWarning() << "Grid cannot count" << t->tableName() << e.message();
    }
    const bool inserting = m_follow && t->state() == State::Insert;
    const QScopedValueRollback following(m_followingState, true);
    // Where rows came or went is not known, only how many there are, so any difference resets the
    // whole model.
    if (total != m_total || inserting != m_inserting) {
        beginResetModel();
        m_total = m_exposed = total;
        m_inserting = inserting;
        endResetModel();
    } else if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    m_current = cursorRow();
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// Counts the view and brings m_exposed to the full number, once: later calls return at the first
// test until a reset. Should the count fail, the rows exposed so far become the total.
void DbTableModel::exposeAll()
{
    DataTable* t = table();
    if (m_total >= 0 || !t || !t->isOpen())
        return;
    int total = m_exposed;
    try {
        total = m_reader.count();
    } catch (const TableError& e) {
        qWarning() << "Grid cannot count" << t->tableName() << e.message();
    }
    if (total > m_exposed) {
        // First and last new row, both inclusive: 50 rows exposed and a total of 120 announce 50
        // to 119. m_exposed must change between the begin and end calls, or views would see a row
        // count that does not fit.
        beginInsertRows(QModelIndex(), m_exposed, total - 1);
        m_exposed = m_total = total;
        endInsertRows();
    } else if (total < m_exposed) {
        beginRemoveRows(QModelIndex(), total, m_exposed - 1);
        m_exposed = m_total = total;
        endRemoveRows();
    }
    m_total = total;
}

int DbTableModel::totalRows()
{
    exposeAll();
    return m_exposed;
}

int DbTableModel::cursorRow()
{
    DataTable* t = table();
    if (!m_follow || !t || !t->isOpen())
        return -1;
    // The new record sits after the last stored row, once its extra row has been announced.
    if (t->state() == State::Insert)
        return m_inserting ? m_exposed : -1;
    if (t->rowId() < 0)
        return -1;
    int r = -1;
    try {
        // recNo() counts from 1, rows from 0: record 120 is row 119. If that lies beyond the
        // exposed rows, all are exposed first, so that the cursor's row exists in the view.
        r = t->recNo() - 1;
    } catch (const TableError&) {
        return -1;
    }
    if (r >= m_exposed)
        exposeAll();
    return r < m_exposed ? r : -1;
}

void DbTableModel::followState()
{
    DataTable* t = table();
    const bool inserting = m_follow && t && t->isOpen() && t->state() == State::Insert;
    if (inserting == m_inserting)
        return;
    const QScopedValueRollback following(m_followingState, true);
    if (inserting) {
        // All stored rows are exposed first, so that the new row is added at the real end: after
        // 120 rows it is row 120.
        exposeAll();
        beginInsertRows(QModelIndex(), m_exposed, m_exposed);
        m_inserting = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), m_exposed, m_exposed);
        m_inserting = false;
        endRemoveRows();
    }
}

void DbTableModel::followRecord()
{
    const int old = m_current;
    m_current = cursorRow();
    // Going into edit on the same row changes no value: telling the view would reset the
    // cell editor the user is typing in.
    DataTable* t = table();
    // In Browse the values are announced even on the same row, as a post or cancel may have
    // changed them.
    const bool valuesMayDiffer = old != m_current || (t && t->state() == State::Browse);
    for (int row : {old, m_current})
        if (row >= 0 && row < rowCount()) {
            if (valuesMayDiffer)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, row, row);
        }
}

void DbTableModel::followField(const QString& field)
{
    const int column = columnOf(field);
    if (m_current >= 0 && m_current < rowCount() && column >= 0)
        emit dataChanged(index(m_current, column), index(m_current, column));
}

bool DbTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_total < 0 && table() && table()->isOpen();
}

void DbTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    int n = 0;
    try {
        n = m_cache.loadPage(m_exposed, -1);
    } catch (const TableError& e) {
        qWarning() << "Grid cannot read" << table()->tableName() << e.message();
    }
    if (n > 0) {
        beginInsertRows(QModelIndex(), m_exposed, m_exposed + n - 1);
        m_exposed += n;
        endInsertRows();
    }
    if (n < m_cache.pageSize())
        m_total = m_exposed;
}

// ------------------------------------------------------------------------------ cells

int DbTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_exposed + (m_inserting ? 1 : 0);
}

int DbTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

const RowCache::Row* DbTableModel::cachedRow(int row) const
{
    // Null for the insert row too: it is numbered m_exposed, and nothing is stored for it yet.
    if (row < 0 || row >= m_exposed || !table())
        return nullptr;
    try {
        return m_cache.row(row, m_total);
    } catch (const TableError& e) {
        qWarning() << "Grid cannot read" << table()->tableName() << e.message();
        return nullptr;
    }
}

QVariant DbTableModel::cellValue(int row, int column) const
{
    const int fi = fieldIndex(column);
    DataTable* t = table();
    if (!t || !t->isOpen())
        return QVariant();
    // Comes before the test of fi, since a calculated column need not have a field in the schema.
    if (m_columns[column].calc)
        return m_columns[column].calc(rowValues(row));
    if (fi < 0)
        return QVariant();
    // The cursor's record shows what the cursor holds, typed values included.
    if (row == m_current)
        return t->value(m_columns[column].field);
    const RowCache::Row* r = cachedRow(row);
    return r ? m_cache.value(*r, fi) : QVariant();
}

// Reads by field name through the column showing it, so a calculation can use another calculated
// column; a field without a column is looked up in the schema. Calculations must not read
// themselves, directly or in a ring, or the calls never end.
QVariant DbTableModel::value(int row, const QString& field) const
{
    const int column = columnOf(field);
    if (column >= 0)
        return cellValue(row, column);
    DataTable* t = table();
    const int fi = t ? t->schema().fieldIndex(field) : -1;
    if (fi < 0)
        return QVariant();
    if (row == m_current)
        return t->value(field);
    const RowCache::Row* r = cachedRow(row);
    return r ? m_cache.value(*r, fi) : QVariant();
}

QString DbTableModel::mappedText(const GridColumn& column, const QVariant& value) const
{
    // Each item is the text to show, a tab and the stored value: for "Open", tab, "1", a value
    // that sameValue() finds equal to "1" is shown as Open. Items without a tab are passed over,
    // and a value no item matches shows as itself.
    for (const QString& item : column.items) {
        const int tab = int(item.indexOf(QLatin1Char('\t')));
        if (tab >= 0 && sameValue(item.mid(tab + 1), value))
            return item.left(tab);
    }
    return value.toString();
}

// The function holds the row's number, not its record; kept past a reset or a move of rows, it
// would read another record.
RowValues DbTableModel::rowValues(int row) const
{
    return [this, row](const QString& field) { return value(row, field); };
}

QString DbTableModel::shownText(int row, int column) const
{
    const GridColumn& c = m_columns[column];
    const QVariant v = cellValue(row, column);
    if (c.calc)
        return v.toString();
    if (c.kind == GridColumn::Kind::Mapped)
        return mappedText(c, v);
    // Four stars whatever the length; null and empty stay blank, so a missing value can be told
    // from a set one.
    if (c.secret && !m_revealSecrets)
        return v.isNull() || v.toString().isEmpty() ? QString() : QStringLiteral("****");
    const int fi = fieldIndex(column);
    return fi < 0 ? QString() : displayText(table()->schema().fields[size_t(fi)], v, c.format);
}

// Joins the key columns shown in the grid: DeptNumber holding 2 and a column titled Line No
// holding 5 give DeptNumber 2, "Line No" 5. Key fields without a column are left out.
QString DbTableModel::keyCaption(int row) const
{
    QStringList parts;
    for (int column = 0; column < m_columns.size(); ++column)
        if (!m_columns[column].calc && isKeyColumn(column)) {
            // quoted once it has spaces, as a refusal names a field
            const QString title = headerData(column, Qt::Horizontal).toString().simplified();
            parts << (title.contains(QLatin1Char(' ')) ? QLatin1Char('"') + title + QLatin1Char('"') : title)
                         + QLatin1Char(' ') + shownText(row, column);
        }
    return parts.join(QStringLiteral(", "));
}

QString DbTableModel::withoutSecretTyped(int column, const QString& typed, QString message) const
{
    if (column < 0 || column >= m_columns.size() || !m_columns[column].secret || typed.trimmed().isEmpty())
        return message;
    // A message may quote the text as typed, without its outer spaces, or as startOf() gives it.
    // Each form is replaced together with its quotes, so that a short value is not cut out of
    // other words: with 12 typed, "12" is replaced, a bare 12 elsewhere stays.
    for (const QString& said : {typed, typed.trimmed(), platform::startOf(typed), platform::startOf(typed.trimmed())})
        message.replace(QLatin1Char('"') + said + QLatin1Char('"'), QStringLiteral("the value entered"));
    return message;
}

QString DbTableModel::aboutCell(int row, int column, const QString& message) const
{
    const GridColumn& c = m_columns[column];
    const QString named = namedByColumnTitle(message, c.field, c.title);
    return rowCaption ? inRow(rowCaption(row), named) : named;
}

void DbTableModel::setRevealSecrets(bool on)
{
    if (on == m_revealSecrets)
        return;
    m_revealSecrets = on;
    // With no columns or rows there is no valid index to announce. Only the display text changes;
    // the values stay the same.
    if (!m_columns.isEmpty() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_columns.size()) - 1), {Qt::DisplayRole});
}

QVariant DbTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    const GridColumn& c = m_columns[index.column()];
    const int fi = fieldIndex(index.column());
    DataTable* t = table();
    if ((fi < 0 && !c.calc) || !t)
        return QVariant();
    // !c.calc comes first because a calculated column may have fi at -1, which must not index the
    // fields.
    const bool numeric = !c.calc && isNumeric(t->schema().fields[size_t(fi)].type);
    switch (role) {
    case Qt::DisplayRole:
        return c.kind == GridColumn::Kind::CheckBox ? QVariant() : QVariant(shownText(index.row(), index.column()));
    case Qt::EditRole:
        return cellValue(index.row(), index.column());
    case Qt::CheckStateRole:
        if (c.kind != GridColumn::Kind::CheckBox)
            return QVariant();
        return sameValue(cellValue(index.row(), index.column()), c.checkedValue) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return numeric ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!c.style)
            return QVariant();
        const std::optional<CellStyle> look = c.style(shownText(index.row(), index.column()), rowValues(index.row()));
        if (!look)
            return QVariant();
        if (role == Qt::FontRole) {
            if (!look->bold)
                return QVariant();
            // Sets nothing but bold, so Qt's standard delegate takes family and size from the
            // view's own font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        const QColor colour = role == Qt::BackgroundRole ? look->background : look->foreground;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags DbTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The least a cell gets: it can be selected but not changed. Editing also needs a model that
    // follows the cursor, since writeValue() writes through it, and a field in an open table.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = m_columns[index.column()];
    const int fi = fieldIndex(index.column());
    DataTable* t = table();
    // a stamp the post sets is the post's, in a column chosen by the screen too
    if (!m_follow || c.readOnly || fi < 0 || !t || !t->isOpen()
        || t->schema().fields[size_t(fi)].type == FieldType::AutoInc
        || t->stampFields().contains(c.field, Qt::CaseInsensitive))
        return f;
    // A check box is toggled in place, so it is checkable but gets no editor.
    return f | (c.kind == GridColumn::Kind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant DbTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == platform::KeyColumnRole)
        return orientation == Qt::Horizontal && isKeyColumn(section);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return QVariant();
        return m_columns[section].title.isEmpty() ? m_columns[section].field : m_columns[section].title;
    }
    // The record indicator: the current row, being edited, or being inserted.
    if (section != m_current || !table())
        return QString();
    switch (table()->state()) {
    case State::Insert: return QStringLiteral("*");
    case State::Edit: return QStringLiteral("I");
    default: return QStringLiteral("\u25B6");
    }
}

bool DbTableModel::isKeyColumn(int column) const
{
    const platform::IndexDef* primary = table() && column >= 0 && column < m_columns.size()
                                            ? table()->schema().index(QString())
                                            : nullptr;
    return primary && primary->fields.contains(m_columns[column].field, Qt::CaseInsensitive);
}

void DbTableModel::setOrderField(const QString& field)
{
    m_reader.setOrderField(field);
    resetRows();
}

void DbTableModel::setFollowCursor(bool on)
{
    // Without following, the model has no current row, no insert row and no editable cells.
    m_follow = on;
    resetRows();
}

// Compares the text as displayed, without a column's own format, and takes the rows as stored.
// fromRow itself is searched too, so going on after a hit on row 7 means passing 8. A row that
// cannot be read ends the search with -1.
int DbTableModel::findRow(const QString& field, const QString& text, bool exact, bool caseSensitive, int fromRow)
{
    DataTable* t = table();
    const int fi = t ? t->schema().fieldIndex(field) : -1;
    if (fi < 0)
        return -1;
    const platform::FieldDef& def = t->schema().fields[size_t(fi)];
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // All rows must be exposed, or a match beyond the pages shown so far would be missed.
    const int total = totalRows();
    for (int row = std::max(0, fromRow); row < total; ++row) {
        const RowCache::Row* r = cachedRow(row);
        if (!r)
            break;
        const QString shown = displayText(def, m_cache.value(*r, fi));
        if (exact ? shown.compare(text, cs) == 0 : shown.startsWith(text, cs))
            return row;
    }
    return -1;
}

// ------------------------------------------------------------------------- the cursor

Bookmark DbTableModel::bookmarkAt(int row) const
{
    Bookmark mark;
    DataTable* t = table();
    // The insert row and a row that cannot be read leave the bookmark empty, so callers must
    // expect one that is not valid.
    const RowCache::Row* r = (t && !isInsertRow(row)) ? cachedRow(row) : nullptr;
    if (!r)
        return mark;
    mark.rowId = r->id;
    mark.recNo = row + 1;
    if (const platform::IndexDef* primary = t->schema().index(QString()))
        for (const QString& f : primary->fields)
            mark.keyValues << m_cache.value(*r, t->schema().fieldIndex(f));
    return mark;
}

// Bookmarks in the order of `rows`, with rows that give none left out. For 7, 3, 4, 5, 3 the
// sorted list is 3, 4, 5, 7, read as the runs 3 to 5 and 7; the result then goes 7, 3, 4, 5, 3
// again, the repeated row twice.
QList<Bookmark> DbTableModel::bookmarksAt(const QList<int>& rows) const
{
    DataTable* t = table();
    if (!t || !t->isOpen())
        return {};
    QVector<int> keyFields;
    if (const platform::IndexDef* primary = t->schema().index(QString()))
        for (const QString& f : primary->fields)
            keyFields << t->schema().fieldIndex(f);
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QHash<int, Bookmark> marks;
    for (qsizetype i = 0, end = i; i < sorted.size(); i = end) {
        while (++end < sorted.size() && sorted[end] == sorted[end - 1] + 1) {
        }
        const int first = std::max(0, sorted[i]);
        // Cut off at m_exposed, which leaves out the insert row; a run wholly beyond it gives a
        // count of 0 or less and reads nothing.
        const int count = std::min(sorted[end - 1] + 1, m_exposed) - first;
        if (count <= m_cache.pageSize()) {   // a few rows: through the cache, as one would
            for (int row = first; row < first + count; ++row)
                marks.insert(row, bookmarkAt(row));
            continue;
        }
        try {
            // A long run is read in one go, ids and key fields only. Rows of a run that fails to
            // read get no bookmark and drop out at the end.
            const ViewWindow::Rows read = m_reader.readFields(first, count, keyFields);
            for (int k = 0; k < read.ids.size(); ++k) {
                Bookmark& mark = marks[first + k];
                mark.rowId = read.ids[k];
                mark.recNo = first + k + 1;
                for (int c = 0; c < keyFields.size(); ++c)
                    mark.keyValues << m_reader.typed(keyFields[c], read.values[k][c]);
            }
        } catch (const TableError& e) {
            qWarning() << "Grid cannot read" << t->tableName() << e.message();
        }
    }
    QList<Bookmark> ordered;
    for (int row : rows)
        if (const Bookmark mark = marks.value(row); mark.isValid())
            ordered << mark;
    return ordered;
}

bool DbTableModel::moveCursorTo(int row)
{
    DataTable* t = table();
    if (!m_follow)
        return false;
    if (!t || !t->isOpen() || row == m_current || isInsertRow(row))
        return t && t->isOpen();
    bool found = false;
    const Bookmark mark = bookmarkAt(row);
    const bool ok = runGuarded([&] { found = t->gotoBookmark(mark); });
    return ok && found;
}

void DbTableModel::writeValue(int row, const QString& field, const QVariant& value)
{
    DataTable* t = table();
    if (!t || !t->isOpen())
        return;
    // The value goes into the cursor's record, so the cursor must be on this row first. If it
    // cannot get there, throwing keeps the value out of another record.
    if (row != m_current && !isInsertRow(row) && !t->gotoBookmark(bookmarkAt(row)))
        throw TableError(TableError::NotFound, tr("The record is no longer in the table"));
    if (!m_source->edit())
        return;
    QVariant v = value;
    if (v.typeId() == QMetaType::QString)
        v = valueFromText(t->fieldDef(field), v.toString());
    t->setValue(field, v);
}

// `refusal` of a value typed into the cell of `field` of the row being edited, the row named by
// its key as the grid shows it now ("Row DeptNumber 2: ...", shown by its columns' titles): a
// key typed over in this edit by what it holds now, not the value gone from the screen; not
// when the field is of the key, whose value the user is typing.
QString DbTableModel::inRowTyped(const QString& field, const QString& refusal) const
{
    if (rowCaption)
        return refusal;   // the caption names the row
    const platform::IndexDef* primary = table()->schema().index(QString());
    if (!primary || primary->fields.contains(field, Qt::CaseInsensitive))
        return refusal;
    QStringList key;
    // Null parts of the key are skipped: with DeptNumber 2 and a null second field, the row is
    // named by DeptNumber 2 alone.
    for (const QString& name : primary->fields)
        if (const QVariant v = table()->value(name); !v.isNull())
            key << QStringLiteral("%1 %2").arg(name, v.toString());
    if (key.isEmpty())
        return refusal;   // a row of no key is the one the user stands in
    const QString row = table()->state() == DataTable::State::Insert ? QStringLiteral("New row") : QStringLiteral("Row");
    return row + QLatin1Char(' ') + key.join(QStringLiteral(", ")) + QStringLiteral(": ") + refusal;
}

void DbTableModel::writeTyped(const QModelIndex& index, const QVariant& v)
{
    const GridColumn& c = m_columns[index.column()];
    try {
        // a text typed into the cell is checked as every typed value is
        if (c.kind == GridColumn::Kind::Text && v.typeId() == QMetaType::QString && table()) {
            // QObject::parent() in full, because the item model's own parent(index) hides it. With
            // a parent that is no DbGrid, the text is checked without a window and without a
            // picture's number rule.
            const auto* grid = qobject_cast<const DbGrid*>(QObject::parent());
            const QString title = headerData(index.column(), Qt::Horizontal).toString().simplified();
            // a picture of a number over the column says what its cells take
            const std::optional<platform::NumberRule> own =
                grid ? PictureMask(grid->pictureMaskOf(c.field)).numberRule() : std::nullopt;
            // Checked before writeValue(), so a refused text neither moves the cursor nor starts
            // an edit.
            if (const QString refusal = typedRefusal(grid ? grid->window() : nullptr, *table(), c.field,
                                                     v.toString(), title, own, c.format);
                !refusal.isEmpty())
                throw TableError(TableError::BadValue, inRowTyped(c.field, refusal), c.field);
            // The user has been told by now; PostAborted with an empty message carries the refusal
            // outward past the rewording below.
            if (keyTakenTold(*table(), c.field, v.toString(), title))
                throw PostAborted(TableError(TableError::KeyViolation, QString(), c.field));
        }
        writeValue(index.row(), c.field, v);
    } catch (const PostAborted&) {
        throw;   // told already, in the screen's own words (a key another row holds)
    } catch (const TableError& e) {
        // what a column of stars holds is not shown in clear in its refusal
        const QString message =
            v.typeId() == QMetaType::QString ? withoutSecretTyped(index.column(), v.toString(), e.message()) : e.message();
        throw TableError(e.kind(), namedByColumnTitle(message, c.field, c.title), e.field(), e.value());
    }
}

bool DbTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const GridColumn& c = m_columns[index.column()];
    QVariant v = value;
    // A check state becomes the column's stored value first. On a column of another kind,
    // CheckStateRole falls through to the last test and is turned down.
    if (role == Qt::CheckStateRole && c.kind == GridColumn::Kind::CheckBox)
        v = value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue;
    else if (role != Qt::EditRole)
        return false;
    // a refusal names the column by the title over the cell the value was typed into
    return runGuarded(
        [&] {
            try {
                // Typed values go through the checks of writeTyped(); a check box's value is the
                // column's own and is written directly.
                if (role == Qt::EditRole)
                    writeTyped(index, v);
                else
                    writeValue(index.row(), c.field, v);
            } catch (const PostAborted&) {
                throw;   // told already, in the screen's own words (a key another row holds)
            } catch (const TableError& e) {
                // Here the row's caption is added, if the screen gives one, so that runGuarded()
                // meets the error with its final wording.
                throw TableError(e.kind(), aboutCell(index.row(), index.column(), e.message()), e.field(), e.value());
            }
        },
        qobject_cast<const QWidget*>(QObject::parent()), table());
}

}  // namespace kit
