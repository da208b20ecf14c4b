#pragma once
// Every box and every grid cell of every screen of the Maintain page typed into as a keyboard
// types, with the texts users mistype most: a sub-cent amount, an exponent, a decimal comma, a
// sign, 21 digits, a fraction, nothing at all, and the values just past what the register
// takes. Each is either kept exactly (the table file read back holds what was typed) or
// refused in one box, as the box or cell is left, that names it as the screen shows it,
// quotes the text and says a rule the user can check there, the file left as it was. What the
// walk could not reach (a box shown only for another kind of record, a table with no room)
// is listed, not passed over in silence.

#include "engine/ecrprg.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/fielddef.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/text/messagetext.h"
#include "platform/testing/userinput.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldlink.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/kit/numberreader.h"
#include "shell/kit/picturemask.h"
#include "shell/kit/typedvalue.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/tfrmmainmenu.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include <sys/stat.h>

namespace maint::testing {

// One text the walk types, and why.
struct TypedText {
    const char* what;
    QString text;
};

// The texts typed into every box and cell.
inline QList<TypedText> TextsToType()
{
    return {
        {"a sub-cent amount", QStringLiteral("0.005")},
        {"an exponent", QStringLiteral("1e2")},
        {"a decimal comma", QStringLiteral("12,50")},
        {"a minus sign", QStringLiteral("-0.5")},
        {"a plus sign", QStringLiteral("+1")},
        {"21 digits", QStringLiteral("123456789012345678901")},
        {"a fraction", QStringLiteral("1.5")},
        {"nothing", QString()},
    };
}

// What the walk met at one box or cell with one text.
struct TypingFault {
    QString screen;
    QString box;
    QString typed;
    QString fault;
};

struct TypingWalk {
    int boxes = 0;
    int cells = 0;
    int typed = 0;
    QStringList unreached;
    QList<TypingFault> faults;

    QString faultList() const
    {
        QStringList lines;
        for (const TypingFault& f : faults)
            lines << QStringLiteral("%1 / %2 / \"%3\": %4").arg(f.screen, f.box, f.typed, f.fault);
        return lines.join(QLatin1Char('\n'));
    }
};

// The rows of one table file as stored, by row id: what a change wrote, read on a connection
// of its own (what the program committed, nothing it holds unwritten).
struct StoredTable {
    QStringList columns;
    std::map<qint64, QVariantList> rows;
};

// What tells whether a table file changed since it was read, without reading it: SQLite counts
// every change it commits in the file's header (its change counter, at byte 24, in the rollback
// journal the tables keep), a write moves the file's time, and a file renamed into its place is
// another inode.
struct StoredStamp {
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    QByteArray counter;
    bool operator==(const StoredStamp&) const = default;
};

inline StoredStamp StampOf(const QString& file)
{
    StoredStamp stamp;
    struct stat info {};
    const QByteArray name = QFile::encodeName(file);
    if (::stat(name.constData(), &info) != 0)
        return stamp;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    QFile header(file);
    if (header.open(QIODevice::ReadOnly) && header.seek(24))
        stamp.counter = header.read(4);
    return stamp;
}

// The last reading of each file the walk read, with the stamp it had then: a file whose stamp
// is the same holds the same rows, so a typing refused (most are) costs no reading of its
// tables, and one kept costs the tables it changed only.
struct StoredReading {
    StoredStamp stamp;
    StoredTable rows;
};

inline std::map<QString, StoredReading>& StoredReadings()
{
    static std::map<QString, StoredReading> readings;
    return readings;
}

inline StoredTable ReadStoredTableAfresh(const QString& file);

inline StoredTable ReadStoredTable(const QString& file)
{
    const StoredStamp stamp = StampOf(file);
    auto& readings = StoredReadings();
    if (const auto known = readings.find(file); known != readings.end() && stamp.size >= 0 && known->second.stamp == stamp)
        return known->second.rows;
    StoredTable rows = ReadStoredTableAfresh(file);
    // read again when the file moved while it was read
    if (StampOf(file) == stamp)
        readings[file] = {stamp, rows};
    else
        readings.erase(file);
    return rows;
}

inline StoredTable ReadStoredTableAfresh(const QString& file)
{
    StoredTable stored;
    const QFileInfo info(file);
    platform::Table table(info.path(), info.fileName());
    try {
        table.open();
        for (const platform::FieldDef& f : table.schema().fields)
            stored.columns << f.name;
        for (bool more = table.first(); more; more = table.next()) {
            QVariantList values;
            for (const QString& column : stored.columns)
                values << table.value(column);
            stored.rows[table.rowId()] = values;
        }
    } catch (const platform::TableError& e) {
        ADD_FAILURE() << "the table file " << file.toStdString() << " cannot be read: " << e.message().toStdString();
    }
    return stored;
}

// A value changed between two readings of the same file.
struct StoredChange {
    QString file;
    qint64 row = -1;
    QString column;
    QVariant before, after;
};

inline QList<StoredChange> ChangesBetween(const QString& file, const StoredTable& before, const StoredTable& after)
{
    QList<StoredChange> changes;
    std::set<qint64> ids;
    for (const auto& [id, values] : before.rows)
        ids.insert(id);
    for (const auto& [id, values] : after.rows)
        ids.insert(id);
    for (const qint64 id : ids) {
        const auto was = before.rows.find(id);
        const auto is = after.rows.find(id);
        if (was == before.rows.end() || is == after.rows.end()) {
            changes.append({file, id, QStringLiteral("(row %1)").arg(was == before.rows.end() ? "added" : "removed"), {}, {}});
            continue;
        }
        for (int c = 0; c < after.columns.size() && c < was->second.size(); ++c)
            if (was->second[c] != is->second[c] && was->second[c].toString() != is->second[c].toString())
                changes.append({file, id, after.columns[c], was->second[c], is->second[c]});
    }
    return changes;
}

// Whether `stored` holds exactly `typed`: the same text, or the same number where a number was
// typed ("+1" is 1; nothing is an empty field or 0).
inline bool HoldsExactly(const QVariant& stored, const QString& typed)
{
    const QString t = typed.trimmed();
    if (stored.toString() == typed)
        return true;
    if (t.isEmpty()) {
        // nothing is an empty field or 0, however a box writes its 0 ("0.0000")
        bool isNumber = false;
        const double number = stored.toString().toDouble(&isNumber);
        return stored.isNull() || stored.toString().trimmed().isEmpty() || (isNumber && number == 0);
    }
    if (!platform::isPlainNumber(t))
        return false;
    bool isNumber = false;
    const double held = stored.toDouble(&isNumber);
    return isNumber && held == t.toDouble();
}

// The words of `screen` a user reads: labels, buttons, titles of grids' columns and rows.
inline QSet<QString> WordsShown(QWidget* screen)
{
    QSet<QString> words;
    const auto add = [&words](const QString& text) {
        static const QRegularExpression kWord(QStringLiteral("[A-Za-z0-9_.]+"));
        for (auto it = kWord.globalMatch(text); it.hasNext();)
            words.insert(it.next().captured());
    };
    for (const QLabel* label : screen->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>())
        add(button->text());
    for (const QTabBar* tabs : screen->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            add(tabs->tabText(i));
    for (const QAbstractItemView* view : screen->findChildren<QAbstractItemView*>())
        if (QAbstractItemModel* model = view->model()) {
            for (int c = 0; c < model->columnCount(); ++c)
                add(model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
                add(model->headerData(r, Qt::Vertical).toString());
                for (int c = 0; c < model->columnCount(); ++c)
                    add(model->index(r, c).data().toString());
            }
        }
    return words;
}

// What is wrong with `refusal` of `typed` in the box the user knows as `shownAs` (or, beside it
// on the same screen, as `alsoShownAs`): empty when it names the box, quotes the text, says a
// rule and names nothing the user cannot see.
inline QString RefusalFault(const QString& refusal, const QString& typed, const QString& shownAs,
                            const QString& alsoShownAs, const QSet<QString>& wordsShown, const QStringList& innerNames,
                            bool secret = false)
{
    QStringList faults;
    const QString text = refusal.simplified();
    // a key another record holds is told in the screen's own words for it
    if (text.contains(QLatin1String("already exists")))
        return {};
    const auto names = [&text](const QString& name) {
        return !name.trimmed().isEmpty() && text.contains(name.simplified(), Qt::CaseInsensitive);
    };
    if (!shownAs.isEmpty() && !names(shownAs) && !names(alsoShownAs))
        faults << QStringLiteral("does not name \"%1\"").arg(shownAs);
    const QString quoted = QLatin1Char('"') + platform::startOf(typed.trimmed()) + QLatin1Char('"');
    // a secret (a sign-on code) is never shown: the refusal says "the value entered" instead
    if (secret && !typed.trimmed().isEmpty() && typed.trimmed().size() > 2 && text.contains(typed.trimmed()))
        faults << QStringLiteral("shows the secret typed");
    else if (!secret && !typed.trimmed().isEmpty() && !text.contains(quoted))
        faults << QStringLiteral("does not quote %1").arg(quoted);
    static const QRegularExpression kRule(
        QStringLiteral("whole number|decimal|\\bfrom\\b.*\\bto\\b|between|the least|the most|at most|\\bbelow\\b|\\babove\\b|"
                       "\\d\\s+to\\s+-?\\d|such as|characters|must have a value|needs a value|is required|cannot be empty|"
                       "not empty|no less than|no more than|up to|\\bonly\\b|one of|True or False|already|which takes \""),
        QRegularExpression::CaseInsensitiveOption);
    if (!kRule.match(text).hasMatch())
        faults << QStringLiteral("says no rule");
    static const QRegularExpression kWord(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto it = kWord.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured();
        if (wordsShown.contains(word) || typed.contains(word))
            continue;
        static const QRegularExpression kInner(QStringLiteral("[a-z][A-Z]|[A-Za-z][0-9]|_|^t[A-Z]"));
        if (innerNames.contains(word) || kInner.match(word).hasMatch())
            faults << QStringLiteral("names \"%1\", which the screen does not show").arg(word);
    }
    if (text.contains(QLatin1String(".dat"), Qt::CaseInsensitive) || text.contains(QLatin1String("::")))
        faults << QStringLiteral("names a file or a function");
    // every number is the user's, the box's name, or part of the rule (an example given after
    // "such as" is the rule's too)
    QString rest = text;
    rest.remove(quoted);
    rest.remove(shownAs.simplified(), Qt::CaseInsensitive);
    if (!alsoShownAs.trimmed().isEmpty())
        rest.remove(alsoShownAs.simplified(), Qt::CaseInsensitive);
    static const QRegularExpression kExample(QStringLiteral("such as [^\"]*"), QRegularExpression::CaseInsensitiveOption);
    rest.remove(kExample);
    // a number standing on its own: the digits of a name the screen shows ("MenuType2") are none
    static const QRegularExpression kNumber(QStringLiteral("(?<![A-Za-z0-9_])-?\\d+(,\\d{3})*(\\.\\d+)?"));
    static const QRegularExpression kRuleBefore(
        QStringLiteral("(from|to|and|between|most|least|below|above|than|of|up to|\\(|keeps|takes|row|line|item|page|\\bor)\\s*[\"$]?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kRuleAfter(QStringLiteral("^[\"]?\\s*(characters|decimals?|digits?|to\\b|\\)|,|or\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (auto it = kNumber.globalMatch(rest); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString before = rest.left(m.capturedStart()).right(16);
        const QString after = rest.mid(m.capturedEnd(), 12);
        if (typed.contains(m.captured()) || wordsShown.contains(m.captured()))
            continue;
        if (!kRuleBefore.match(before).hasMatch() && !kRuleAfter.match(after).hasMatch())
            faults << QStringLiteral("says %1, which the user did not type").arg(m.captured());
    }
    return faults.join(QStringLiteral("; "));
}

namespace walk {

// The one place the walk types into: a box, or a cell of a grid's current row.
struct Place {
    QPointer<QWidget> box;                  // a box
    QPointer<QAbstractItemView> grid;       // or a grid
    int column = -1;                        // ... and its column
    int row = -1;                           // ... and its row, in a grid of no record
    QString shownAs;                        // how the screen names it
    QString field;                          // the field it writes, when bound
    bool secret = false;                    // it masks what it holds
    kit::DataTable* table = nullptr;        // ... of this table
};

inline bool IsTypedBox(QWidget* w)
{
    if (qobject_cast<QDateTimeEdit*>(w))
        return false;   // times and dates have their own walk
    if (qobject_cast<kit::IncrementalSearch*>(w))
        return false;   // it finds a record, it writes none
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractItemView*>(up))
                return false;   // the spin box, the drop-down or the cell is the box
        return !line->isReadOnly();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return !memo->isReadOnly();
    return false;
}

inline kit::FieldLink* LinkOf(QWidget* box)
{
    return box->findChild<kit::FieldLink*>(QString(), Qt::FindDirectChildrenOnly);
}

// The navigator whose check mark posts `table`'s record on `screen`.
inline kit::DbNavigator* NavigatorOf(QWidget* screen, const kit::DataTable* table)
{
    for (kit::DbNavigator* navigator : screen->findChildren<kit::DbNavigator*>())
        if (navigator->dataSource() && navigator->dataSource()->dataSet() == table && navigator->isVisible())
            return navigator;
    for (kit::DbNavigator* navigator : screen->findChildren<kit::DbNavigator*>())
        if (navigator->isVisible())
            return navigator;
    return nullptr;
}

// Every table the screen shows: its navigators', grids' and boxes'.
inline QList<kit::DataTable*> ScreenTables(QWidget* screen)
{
    QList<kit::DataTable*> tables;
    const auto add = [&tables](kit::DataSource* source) {
        kit::DataTable* table = source ? source->dataSet() : nullptr;
        if (table && table->isOpen() && !tables.contains(table))
            tables << table;
    };
    for (kit::DbNavigator* navigator : screen->findChildren<kit::DbNavigator*>())
        add(navigator->dataSource());
    for (kit::DbGrid* grid : screen->findChildren<kit::DbGrid*>())
        add(grid->dataSource());
    for (kit::FieldLink* link : screen->findChildren<kit::FieldLink*>())
        add(link->dataSource());
    for (kit::DataSource* source : screen->findChildren<kit::DataSource*>())
        add(source);
    return tables;
}

// Every table file the screen shows, read as stored.
inline std::map<QString, StoredTable> ReadScreenFiles(QWidget* screen)
{
    std::map<QString, StoredTable> files;
    for (kit::DataTable* table : ScreenTables(screen)) {
        const QString file = table->table().filePath();
        if (!files.count(file))
            files[file] = ReadStoredTable(file);
    }
    return files;
}

inline QList<StoredChange> ScreenChanges(const std::map<QString, StoredTable>& before, QWidget* screen)
{
    QList<StoredChange> changes;
    for (const auto& [file, stored] : before)
        changes += ChangesBetween(file, stored, ReadStoredTable(file));
    return changes;
}

inline QString Describe(const QList<StoredChange>& changes)
{
    QStringList parts;
    for (const StoredChange& c : changes)
        parts << QStringLiteral("%1 %2 \"%3\" -> \"%4\"").arg(c.column).arg(c.row).arg(c.before.toString(), c.after.toString());
    return parts.join(QStringLiteral(", "));
}

// The text `place` shows now.
inline QString ShownText(const Place& place)
{
    if (place.grid) {
        const QModelIndex cell = place.grid->model()->index(place.grid->currentIndex().row(), place.column);
        return cell.data(Qt::EditRole).toString();
    }
    if (auto* line = qobject_cast<QLineEdit*>(place.box.data()))
        return line->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(place.box.data()))
        return spin->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(place.box.data()))
        return memo->toPlainText();
    return {};
}

// Into `place`, all it holds chosen; false when it took no typing.
// Each entry clicks a few pixels from the last one: the same place again within the
// double-click time would be a double click, which the harness waits out (most of a desktop
// walk's time); what is typed goes over the whole text all the same.
inline int NextEntryShift()
{
    static int entries = 0;
    return ++entries % 2 == 0 ? 10 : 0;
}

inline bool Enter(const Place& place)
{
    if (place.box) {
        kit::testing::ClickInto(place.box, 6 + NextEntryShift());
        if (!kit::testing::FocusIsIn(place.box))
            return false;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(place.box.data()))
            platform::testing::userKeyClick(memo, Qt::Key_A, Qt::ControlModifier);
        else
            kit::testing::ChooseAllTyped();
        return true;
    }
    QAbstractItemView* grid = place.grid;
    // a data grid's row is the record stood on; a plain grid's the row the place is named by
    // (leaving a cell by Tab may have moved the cursor to another)
    const int row = place.row >= 0 ? place.row : std::max(0, grid->currentIndex().row());
    const QModelIndex cell = grid->model()->index(row, place.column);
    grid->scrollTo(cell);
    const QRect shown = grid->visualRect(cell);
    const int shift = shown.width() >= 30 ? NextEntryShift() - 5 : 0;
    platform::testing::userClick(grid->viewport(), shown.center() + QPoint(shift, 0));
    QApplication::processEvents();
    if (QWidget* focus = QApplication::focusWidget())
        platform::testing::userKeyClick(focus, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !grid->isAncestorOf(editor))
        return false;
    platform::testing::userKeyClick(editor, Qt::Key_A, Qt::ControlModifier);
    return true;
}

inline void TypeText(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (text.isEmpty())
        platform::testing::userKeyClick(focus, Qt::Key_Delete);
    else
        kit::testing::TypeAsAKeyboard(focus, text);
}

inline void Leave()
{
    if (QWidget* focus = QApplication::focusWidget())
        platform::testing::userKeyClick(focus, Qt::Key_Tab);
    QApplication::processEvents();
}

inline bool Editing(const kit::DataTable* table)
{
    return table && table->isOpen() && table->state() != kit::DataTable::State::Browse;
}

// Every table of the screen back to browsing: the navigator's ✗ where one is open.
inline void DropEdits(QWidget* screen)
{
    for (int round = 0; round < 3; ++round) {
        bool open = false;
        for (kit::DataTable* table : ScreenTables(screen))
            if (Editing(table)) {
                open = true;
                kit::runGuarded([table] { table->cancel(); });
            }
        if (!open)
            return;
        QApplication::processEvents();
    }
}

// The navigator's ✓ for every table of the screen being edited.
inline void PostEdits(QWidget* screen)
{
    for (kit::DataTable* table : ScreenTables(screen)) {
        if (!Editing(table))
            continue;
        if (kit::DbNavigator* navigator = NavigatorOf(screen, table); navigator && navigator->button(kit::DbNavigator::Post)->isEnabled())
            kit::testing::ClickAtItsPlace(navigator->button(kit::DbNavigator::Post));
        else
            kit::runGuarded([table] { table->post(); });
        QApplication::processEvents();
    }
}

}  // namespace walk

namespace walk {

// What `place` takes as a number, as the register's file and the box say it; nothing for a
// place of no number.
inline std::optional<platform::NumberRule> RuleOf(const Place& place)
{
    if (!place.table || place.field.isEmpty() || !place.table->hasField(place.field))
        return std::nullopt;
    std::optional<platform::NumberRule> rule = kit::columnNumberRule(place.table->fieldDef(place.field));
    const platform::FieldType type = place.table->fieldDef(place.field).type;
    if (!rule && type != platform::FieldType::Float)
        return std::nullopt;
    const auto narrow = [&rule](const std::optional<platform::NumberRule>& other) {
        if (other)
            rule = rule ? platform::narrowed(*other, *rule) : other;
    };
    try {
        if (CurrentEcrPrg && place.table->tableName() == CurrentEcrPrg->GetTableName())
            narrow(CurrentEcrPrg->TypedNumberRule(place.field));
    } catch (const std::exception&) {
    }
    if (kit::FieldLink* link = place.box ? LinkOf(place.box) : nullptr; link && link->ownNumberRule)
        narrow(link->ownNumberRule());
    if (auto* grid = qobject_cast<kit::DbGrid*>(place.grid.data()))
        narrow(kit::PictureMask(grid->pictureMaskOf(place.field)).numberRule());
    return rule;
}

// The texts for `place`: the ones every box gets, then its ends and one unit past each, where
// it holds a number of a range short of what 64 bits hold, or its longest text and one
// character more.
inline QList<TypedText> TextsFor(const Place& place)
{
    QList<TypedText> texts = TextsToType();
    if (const std::optional<platform::NumberRule> rule = RuleOf(place)) {
        if (rule->most < std::numeric_limits<qint64>::max() / 10) {
            texts.append({"its most", platform::unitsText(rule->most, rule->decimals)});
            texts.append({"just past its most", platform::unitsText(rule->most + 1, rule->decimals)});
        }
        if (rule->least > std::numeric_limits<qint64>::min() / 10 && rule->least != 0)
            texts.append({"its least", platform::unitsText(rule->least, rule->decimals)});
        if (rule->least > std::numeric_limits<qint64>::min() / 10)
            texts.append({"just past its least", platform::unitsText(rule->least - 1, rule->decimals)});
    } else if (place.table && place.table->hasField(place.field)) {
        const platform::FieldDef& f = place.table->fieldDef(place.field);
        if (f.type == platform::FieldType::String && f.size > 0 && f.size < 100) {
            texts.append({"its longest text", QString(f.size, QLatin1Char('W'))});
            texts.append({"a character past its longest", QString(f.size + 1, QLatin1Char('W'))});
        }
    }
    return texts;
}

}  // namespace walk

// Types every text into `place` on `screen` (named `screenName`) and judges each.
inline void WalkPlace(const walk::Place& place, QWidget* screen, const QString& screenName, TypingWalk& result)
{
    auto* dialogs = dynamic_cast<platform::ScriptedDialogs*>(&platform::dialogService());
    const QSet<QString> shown = WordsShown(screen);
    QStringList inner;
    for (kit::DataTable* table : walk::ScreenTables(screen))
            for (const QString& name : table->fieldNames())
                if (!shown.contains(name))
                    inner << name;
    const auto fault = [&](const QString& typed, const QString& what) {
        result.faults.append({screenName, place.shownAs, typed, what});
    };
    for (const TypedText& t : walk::TextsFor(place)) {
        if (!(place.box || place.grid))
            return;
        const QString original = walk::ShownText(place);
        const auto before = walk::ReadScreenFiles(screen);
        const qsizetype told = dialogs->messages.size();
        if (!walk::Enter(place)) {
            QWidget* f = QApplication::focusWidget();
            result.unreached << screenName + QStringLiteral(" / ") + place.shownAs + QStringLiteral(": takes no typing (focus on ")
                                    + (f ? QString::fromLatin1(f->metaObject()->className()) + " " + f->objectName() + " under " + (f->parentWidget() ? QString::fromLatin1(f->parentWidget()->metaObject()->className()) + "/" + (f->parentWidget()->parentWidget() ? QString::fromLatin1(f->parentWidget()->parentWidget()->metaObject()->className()) : QString()) : QString()) : QString("nothing"))
                                    + " in " + (place.grid ? place.grid->objectName() + " of " + place.grid->window()->objectName() + " " + QString::number(place.grid->isVisible()) : QString()) + ")";
            return;
        }
        ++result.typed;
        walk::TypeText(t.text);
        if (qEnvironmentVariableIsSet("WALK_DEBUG")) {
            QWidget* f = QApplication::focusWidget();
            qInfo() << screenName << place.shownAs << t.text << "focus" << (f ? f->metaObject()->className() : "-")
                    << (qobject_cast<QLineEdit*>(f) ? qobject_cast<QLineEdit*>(f)->text() : QString())
                    << "state" << (place.table ? int(place.table->state()) : -1);
        }
        walk::Leave();
        if (qEnvironmentVariableIsSet("WALK_DEBUG")) {
            QWidget* f = QApplication::focusWidget();
            qInfo() << "  left: focus" << (f ? f->metaObject()->className() : "-") << "state"
                    << (place.table ? int(place.table->state()) : -1)
                    << (place.table && !place.field.isEmpty() ? place.table->value(place.field) : QVariant());
        }
        const QStringList atLeaving = dialogs->messageTexts().mid(told);
        if (atLeaving.isEmpty()) {
            walk::PostEdits(screen);
            const QStringList atPost = dialogs->messageTexts().mid(told);
            if (!atPost.isEmpty()) {
                fault(t.text, QStringLiteral("taken as the box was left, refused only at the check mark: ") + atPost.join(" | "));
                walk::DropEdits(screen);
                continue;
            }
            const QList<StoredChange> changes = walk::ScreenChanges(before, screen);
            bool held = false;
            for (const StoredChange& c : changes)
                held = held || ((place.field.isEmpty() || c.column.compare(place.field, Qt::CaseInsensitive) == 0)
                                && HoldsExactly(c.after, t.text));
            const bool asBefore = changes.isEmpty() && HoldsExactly(QVariant(original), t.text);
            // a box of the screen's own (no field behind it: a change a button applies) keeps a
            // number typed in it, as typed, for the screen to read when it is used
            const QString trimmed = t.text.trimmed();
            const bool keptInBox = changes.isEmpty() && place.box && !place.table && walk::ShownText(place) == t.text
                                   && (trimmed.isEmpty() || platform::isPlainNumber(trimmed));
            if (!held && !asBefore && !keptInBox)
                fault(t.text, changes.isEmpty() ? QStringLiteral("nothing stored and nothing said")
                                                : QStringLiteral("stored otherwise: ") + walk::Describe(changes));
            // the value it held typed back; an empty one the record needs filled (a code shipped
            // unset for the user to enter) cannot be typed back, and emptying it again is
            // refused in words of its own ("... must have a value")
            const bool emptyItNeeds = original.trimmed().isEmpty() && place.table && !place.field.isEmpty()
                                      && place.table->needsValue(place.field);
            if (!changes.isEmpty() && (place.box || place.grid) && !emptyItNeeds) {
                const qsizetype again = dialogs->messages.size();
                if (walk::Enter(place)) {
                    walk::TypeText(original);
                    walk::Leave();
                    walk::PostEdits(screen);
                }
                if (dialogs->messages.size() > again)
                    fault(original, QStringLiteral("the value shown before is refused typed back: ")
                                        + dialogs->messageTexts().mid(again).join(" | "));
                walk::DropEdits(screen);
            }
            continue;
        }
        if (atLeaving.size() > 1)
            fault(t.text, QStringLiteral("%1 boxes: %2").arg(atLeaving.size()).arg(atLeaving.join(" | ")));
        QString alsoShownAs =
            place.table && !place.field.isEmpty() ? kit::fieldCaption(screen, *place.table, place.field) : QString();
        // a plain grid's row may be named by the screen in words of its own ("Item 1 (FLOUR)"):
        // its column's title with the row's number or a text the row shows names the cell too
        if (place.grid && place.row >= 0 && place.grid->model()) {
            const QAbstractItemModel* model = place.grid->model();
            const QString title = model->headerData(place.column, Qt::Horizontal).toString().simplified();
            const QString said = atLeaving.first().simplified();
            bool rowNamed = said.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(place.row + 1)));
            for (int column = 0; column < model->columnCount() && !rowNamed; ++column) {
                const QModelIndex cell = model->index(place.row, column);
                const QString text = cell.data().toString().trimmed();
                rowNamed = column != place.column && !text.isEmpty() && said.contains(text);
            }
            if (rowNamed && !title.isEmpty() && said.contains(title))
                alsoShownAs = title;
        }
        if (const QString words = RefusalFault(atLeaving.first(), t.text, place.shownAs, alsoShownAs, shown, inner, place.secret);
            !words.isEmpty())
            fault(t.text, words + QStringLiteral(": ") + atLeaving.first());
        // given back, and nothing stored
        if (QWidget* focus = QApplication::focusWidget())
            platform::testing::userKeyClick(focus, Qt::Key_Escape);
        walk::DropEdits(screen);
        if (place.grid && place.grid->isPersistentEditorOpen(place.grid->currentIndex()))
            place.grid->closePersistentEditor(place.grid->currentIndex());
        const QList<StoredChange> changes = walk::ScreenChanges(before, screen);
        if (!changes.isEmpty())
            fault(t.text, QStringLiteral("refused, yet stored: ") + walk::Describe(changes));
    }
}

// A record for every navigator of `screen` over an empty table, as a user adds one: "+" at its
// place, a number typed wherever the focus went, the check mark.
inline void AddARecordWhereNoneIs(QWidget* screen, const QString& screenName, TypingWalk& result)
{
    for (kit::DbNavigator* navigator : screen->findChildren<kit::DbNavigator*>()) {
        kit::DataTable* table = navigator->dataSource() ? navigator->dataSource()->dataSet() : nullptr;
        QToolButton* plus = navigator->button(kit::DbNavigator::Insert);
        if (!table || !table->isOpen() || table->recordCount() > 0 || !navigator->isVisible() || !plus->isVisible()
            || !plus->isEnabled())
            continue;
        kit::testing::ClickAtItsPlace(plus);
        if (qEnvironmentVariableIsSet("WALK_DEBUG")) {
            QWidget* f = QApplication::focusWidget();
            auto* d = dynamic_cast<platform::ScriptedDialogs*>(&platform::dialogService());
            qInfo() << "seed" << table->tableName() << int(table->state()) << (f ? f->metaObject()->className() : "-")
                    << (f ? f->objectName() : "") << d->messageTexts();
        }
        if (table->state() == kit::DataTable::State::Insert) {
            if (QWidget* focus = QApplication::focusWidget())
                kit::testing::TypeAsAKeyboard(focus, QStringLiteral("7"));
            walk::Leave();
            walk::PostEdits(screen);
        }
        walk::DropEdits(screen);
        if (table->recordCount() == 0)
            result.unreached << screenName + QStringLiteral(": no record could be added to ") + table->tableName();
    }
}

// Every typed box and cell of `screen`, page by page.
inline void WalkScreen(QWidget* screen, const QString& screenName, TypingWalk& result)
{
    AddARecordWhereNoneIs(screen, screenName, result);
    QSet<QWidget*> walked;
    QSet<QPair<QTabBar*, int>> pages;
    for (int rounds = 0; rounds < 40; ++rounds) {
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (walked.contains(w) || !w->isVisible())
                continue;
            if (walk::IsTypedBox(w)) {
                walked.insert(w);
                if (!w->isEnabled()) {
                    result.unreached << screenName + QStringLiteral(" / ") + w->objectName() + QStringLiteral(": disabled");
                    continue;
                }
                walk::Place place;
                place.box = w;
                if (kit::FieldLink* link = walk::LinkOf(w); link && link->bound()) {
                    place.field = link->dataField();
                    place.table = link->table();
                }
                if (auto* line = qobject_cast<QLineEdit*>(w))
                    place.secret = line->echoMode() != QLineEdit::Normal;
                place.shownAs = kit::controlCaption(screen, w);
                if (place.shownAs.isEmpty() && place.table)
                    place.shownAs = kit::fieldCaption(screen, *place.table, place.field);
                ++result.boxes;
                WalkPlace(place, screen, screenName, result);
            } else if (auto* grid = qobject_cast<QAbstractItemView*>(w); grid && !qobject_cast<QHeaderView*>(w) && grid->model()
                                                                      && grid->editTriggers() != QAbstractItemView::NoEditTriggers) {
                walked.insert(w);
                QAbstractItemModel* model = grid->model();
                if (model->rowCount() == 0) {
                    result.unreached << screenName + QStringLiteral(" / grid ") + grid->objectName() + QStringLiteral(": no rows");
                    continue;
                }
                const int row = std::max(0, grid->currentIndex().row());
                auto* table = qobject_cast<QTableView*>(grid);
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    if (!(cell.flags() & Qt::ItemIsEditable) || (table && table->isColumnHidden(column)))
                        continue;
                    // a tick's cell (a plain grid's items are all checkable, though none shows a tick)
                    if ((cell.flags() & Qt::ItemIsUserCheckable) && cell.data(Qt::CheckStateRole).isValid())
                        continue;
                    // a drop-down's cell takes a choice of its list, no typed text
                    if (auto* dbgrid = qobject_cast<kit::DbGrid*>(grid);
                        dbgrid && dbgrid->tableModel()->columns().value(column).kind == kit::GridColumn::Kind::Mapped)
                        continue;
                    walk::Place place;
                    place.grid = grid;
                    place.column = column;
                    place.shownAs = kit::cellName(grid, cell);
                    place.row = row;
                    if (auto* dbgrid = qobject_cast<kit::DbGrid*>(grid); dbgrid && dbgrid->dataSource()) {
                        // a data grid's row is the record the user stands on: its column names the cell
                        place.shownAs = model->headerData(column, Qt::Horizontal).toString().simplified();
                        place.row = -1;
                        place.table = dbgrid->dataSource()->dataSet();
                        place.field = dbgrid->tableModel()->columns().value(column).field;
                        place.secret = dbgrid->tableModel()->columns().value(column).secret;
                    }
                    ++result.cells;
                    WalkPlace(place, screen, screenName, result);
                }
            }
        }
        // the next page not yet seen
        bool turned = false;
        for (QTabBar* tabs : screen->findChildren<QTabBar*>()) {
            if (!tabs->isVisible() || turned)
                continue;
            for (int i = 0; i < tabs->count() && !turned; ++i)
                if (!pages.contains({tabs, i}) && tabs->isTabEnabled(i) && tabs->isTabVisible(i)) {
                    pages.insert({tabs, i});
                    if (tabs->currentIndex() != i)
                        platform::testing::userClick(tabs, tabs->tabRect(i).center());
                    QApplication::processEvents();
                    turned = true;
                }
        }
        if (!turned)
            return;
    }
}

// Every screen of the Maintain page of `form`, or the ones named in `only`.
inline TypingWalk WalkEveryMaintainScreen(TfrmMainMenu& form, const QStringList& only = {})
{
    TypingWalk result;
    StoredReadings().clear();
    auto* dialogs = dynamic_cast<platform::ScriptedDialogs*>(&platform::dialogService());
    EXPECT_NE(dialogs, nullptr);
    if (!dialogs)
        return result;
    platform::testing::userActivate(&form);
    platform::NavBarModel& bar = form.navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    const QList<platform::NavItem> items = bar.page(maintain).items;
    for (int item = 0; item < items.size(); ++item) {
        if (!items[item].visible || !items[item].enabled || items[item].text.trimmed().isEmpty())
            continue;
        if ((!only.isEmpty() && !only.contains(items[item].text))
            || (qEnvironmentVariableIsSet("WALK_SCREEN") && items[item].text != qEnvironmentVariable("WALK_SCREEN")))
            continue;
        ClickNavItem(form, maintain, item);
        QWidget* screen = form.screenHost().current();
        if (!screen) {
            result.unreached << items[item].text + QStringLiteral(": no screen");
            continue;
        }
        QElapsedTimer took;
        took.start();
        const int typedBefore = result.typed;
        WalkScreen(screen, items[item].text, result);
        walk::DropEdits(screen);
        // what each screen costs, to cut a walk in parts of about the same length
        if (qEnvironmentVariableIsSet("WALK_TIMES"))
            qInfo().noquote() << QStringLiteral("walked \"%1\" in %2 ms, %3 typings")
                                     .arg(items[item].text)
                                     .arg(took.elapsed())
                                     .arg(result.typed - typedBefore);
        form.screenHost().closeCurrent();
        QApplication::processEvents();
    }
    return result;
}

// The screens of the Maintain page a user can open, by the names the page lists them under.
inline QStringList MaintainScreenNames(TfrmMainMenu& form)
{
    platform::NavBarModel& bar = form.navBarModel();
    QStringList names;
    for (const platform::NavItem& item : bar.page(bar.indexOf(QStringLiteral("Maintain"))).items)
        if (item.visible && item.enabled && !item.text.trimmed().isEmpty())
            names << item.text;
    return names;
}

// A walk too long for one test is cut in parts, tests of their own that CTest runs side by side.
// The screens `alone` names, the longest to walk, are a part each, the first parts; the page's
// other screens are shared among the parts left, taken in turn (the first of them to the first
// part left, the second to the second ...), so that each has its share of the longer ones.
// Every screen is in one part.
inline QStringList MaintainScreensOfPart(TfrmMainMenu& form, int part, int parts, const QStringList& alone = {})
{
    const QStringList all = MaintainScreenNames(form);
    QStringList apart;
    for (const QString& name : alone)
        if (all.contains(name))
            apart << name;
    EXPECT_EQ(apart.size(), alone.size()) << "a screen to walk alone that the page does not list";
    if (part < apart.size())
        return {apart[part]};
    QStringList names;
    const int shared = parts - int(apart.size());
    if (shared <= 0)
        return names;
    int taken = 0;
    for (const QString& name : all)
        if (!apart.contains(name) && taken++ % shared == part - int(apart.size()))
            names << name;
    return names;
}

// The name CTest lists a part by, the same every build: "Part2of5".
inline std::string WalkPartName(int part, int parts)
{
    return "Part" + std::to_string(part + 1) + "of" + std::to_string(parts);
}

}  // namespace maint::testing
