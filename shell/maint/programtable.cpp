#include "shell/maint/programtable.h"

#include <QPointer>

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/progress.h"
#include "shell/programstate.h"
#include "engine/recordlayout.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/bulk.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldlink.h"
#include "shell/kit/typedvalue.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

void PointAtProgramTable(kit::DataTable& table)
{
    table.close();
    tEcrPrg& prg = *CurrentEcrPrg;
    const QString name = prg.GetTableName();
    if (!CreateOrRestructureTable(PollingDataPath, prg.GetFieldDefs(), prg.GetIndexDefs(), name))
        throw platform::TableError(platform::TableError::Database, LastTableError());
    table.setDatabaseName(PollingDataPath);
    table.setTableName(name);
}

void InsertDefaultsWhenEmpty(kit::DataTable& table)
{
    InsertDefaultsBelow(table, 1);
}

namespace {

QStringList primaryKeyFields(const platform::TableSchema& schema)
{
    for (const platform::IndexDef& index : schema.indexes)
        if (index.isPrimary())
            return index.fields;
    return {};
}

QString keyText(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& value : values)
        parts << value.toString();
    return parts.join(QLatin1Char('\x1f'));
}

// A batch of default rows that failed half way was rolled back: the screen shows the table as
// it is, and the error says whose defaults they were and that none were written.
[[noreturn]] void refuseDefaults(kit::DataTable& table, const platform::TableError& e)
{
    try {
        table.refresh();
    } catch (const platform::TableError&) {
        // the failure being reported says more than this one
    }
    throw platform::TableError(e.kind(),
                               QStringLiteral("The default rows of \"%1\" could not be written, so none were: %2")
                                   .arg(CurrentEcrPrg->GetPrgName(), e.message()),
                               e.field(), e.value());
}

}  // namespace

void InsertMissingDefaults(kit::DataTable& table)
{
    tEcrPrg& prg = *CurrentEcrPrg;
    const QStringList key = primaryKeyFields(table.schema());
    if (key.isEmpty() && !table.isEmpty())
        return;
    // The file makes its whole default table in a scratch copy; only what is missing comes over.
    QTemporaryDir scratchDir;
    const QString name = QStringLiteral("defaults.dat");
    if (!scratchDir.isValid()
        || !CreateOrRestructureTable(scratchDir.path(), prg.GetFieldDefs(), prg.GetIndexDefs(), name))
        throw platform::TableError(platform::TableError::Database, LastTableError());
    QSet<QString> held;
    if (!key.isEmpty())
        for (const QVariantList& values : platform::columnValues(table.table(), key))
            held.insert(keyText(values));
    platform::Table defaults(scratchDir.path(), name);
    defaults.open();
    const kit::DataTable::Hook hook = std::exchange(table.onNewRecord, nullptr);
    platform::Table& target = table.table();
    const std::vector<platform::FieldDef>& fields = table.schema().fields;
    try {
        prg.InsertDefaults(defaults);
        platform::Transaction transaction = target.session().transactionOrJoin();
        for (bool more = defaults.first(); more; more = defaults.next()) {
            QVariantList values;
            for (const QString& field : key)
                values << defaults.value(field);
            if (!key.isEmpty() && held.contains(keyText(values)))
                continue;
            target.append();
            for (const platform::FieldDef& field : fields)
                target.setValue(field.name, defaults.value(field.name));
            target.post();
        }
        transaction.commit();
    } catch (const platform::TableError& e) {
        table.onNewRecord = hook;
        refuseDefaults(table, e);
    } catch (...) {
        table.onNewRecord = hook;
        table.refresh();
        throw;
    }
    table.onNewRecord = hook;
    table.refresh();
    table.first();
}

void InsertDefaultsBelow(kit::DataTable& table, int threshold)
{
    if (table.recordCount() >= threshold)
        return;
    try {
        CurrentEcrPrg->InsertDefaults(table.table());
    } catch (const platform::TableError& e) {
        refuseDefaults(table, e);
    }
    table.refresh();
    table.first();
}

void RefuseRecordPast(kit::DataTable& table, int most, const QString& refusal)
{
    if (table.recordCountWithNew() >= most)
        throw platform::TableError(platform::TableError::BadValue, refusal);
}

void RefuseRowTheRegisterCannotHold(kit::DataTable& table)
{
    RefuseRowTheRegisterCannotHold(table, *CurrentEcrPrg);
}

namespace {

// The record the post's check last found the register holds, as it then was: the check of
// each box's field that follows in the same post has nothing more to refuse.
struct PassedRecord {
    const platform::Table* table = nullptr;
    const tEcrPrg* prg = nullptr;
    quint64 valuesWritten = 0;
};
PassedRecord g_passed;

}  // namespace

void RefuseRowTheRegisterCannotHold(kit::DataTable& table, tEcrPrg& prg)
{
    // a price typed to the tenth of a cent is refused here, never cut to the cents a send takes
    platform::Table& row = table.table();
    if (prg.Spec())
        if (const QString fault = FinerThanRecord(prg.ViewRow(row)); !fault.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, fault);
    if (const QString fault = prg.CheckTableRow(row); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
    g_passed = {&row, &prg, row.valuesWritten()};
}

namespace {

// `prg` when `table`'s record being edited is its file's record, in the register's record's
// shape: a file sent, one only saved from the register, or a template whose rows become the
// register's; nullptr for a table of no file, a record not in edit.
tEcrPrg* fileEditedIn(const kit::DataTable& table, tEcrPrg* prg)
{
    if (!prg || !table.isOpen()
        || (table.state() != kit::DataTable::State::Edit && table.state() != kit::DataTable::State::Insert))
        return nullptr;
    try {   // a screen with no machine selected has no file of a register
        return table.tableName() == prg->GetTableName() ? prg : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The boxes of `screen` bound to `table`, asked of the table: a batch posts a row at a time,
// and a search of the screen's widgets would cost more than the row.
QList<const kit::FieldLink*> boxesOn(const QWidget* screen, const kit::DataTable& table)
{
    QList<const kit::FieldLink*> links;
    for (kit::PendingEdit* control : table.boundControls())
        if (const auto* link = dynamic_cast<const kit::FieldLink*>(control); link && link->bound())
            for (const QObject* up = link->parent(); up; up = up->parent())
                if (up == screen) {
                    links << link;
                    break;
                }
    return links;
}

// Whether the post's own check refuses `row` as it stands (RefuseRowTheRegisterCannotHold).
bool rowRefused(platform::Table& row, tEcrPrg& prg)
{
    if (g_passed.table == &row && g_passed.prg == &prg && g_passed.valuesWritten == row.valuesWritten())
        return false;   // checked by the screen's own check in this post, and unchanged since
    try {
        return (prg.Spec() && !FinerThanRecord(prg.ViewRow(row)).isEmpty()) || !prg.CheckTableRow(row).isEmpty();
    } catch (const std::exception&) {
        return true;   // a row not of the file's shape: each field is asked
    }
}

QString refusalOf(kit::DataTable& table, tEcrPrg* prg, const QString& field, const QVariant& held)
{
    if (!prg || !table.hasField(field))
        return {};
    // The post's own check, on the row holding the value for a moment: the cursor's own
    // value, put back whatever happens, is never told to the boxes.
    platform::Table& row = table.table();
    const QVariant before = row.value(field);
    try {
        row.setValue(field, held);
    } catch (const platform::TableError&) {
        return {};   // what the field cannot hold at all is its own to refuse, naming what it takes
    }
    const auto putBack = qScopeGuard([&] {
        try {
            row.setValue(field, before);   // read from the row: it takes it back
        } catch (const platform::TableError&) {
        }
    });
    // a fault of another field is the post's to tell
    const auto aboutField = [&field](const QString& fault) {
        return fault.startsWith(field + QLatin1Char(' '), Qt::CaseInsensitive)
               || fault.startsWith(field + QLatin1Char(':'), Qt::CaseInsensitive);
    };
    // a rule over two fields (a menu entry's type and its PLU) is broken by the value that
    // makes the row refused: the fault names the field, and the row held no such fault before
    const auto namesField = [&field](const QString& fault) {
        const QRegularExpression name(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(field)),
                                      QRegularExpression::CaseInsensitiveOption);
        return name.match(fault).hasMatch();
    };
    try {
        if (prg->Spec())
            if (const QString fault = FinerThanRecord(prg->ViewRow(row), field); !fault.isEmpty())
                return fault;
        const QString fault = prg->CheckTableRow(row);
        if (aboutField(fault))
            return fault;
        if (!fault.isEmpty() && namesField(fault)) {
            row.setValue(field, before);
            if (prg->CheckTableRow(row) != fault)
                return fault;
        }
    } catch (const std::exception&) {
        // a row not of the file's shape: the post's own check speaks for it
    }
    return {};
}

}  // namespace

std::optional<platform::NumberRule> FieldNumberRule(const QWidget* screen, kit::DataTable& table, const QString& field)
{
    if (!table.isOpen() || !table.hasField(field))
        return std::nullopt;
    std::optional<platform::NumberRule> rule = kit::columnNumberRule(table.fieldDef(field));
    const auto narrow = [&rule](const std::optional<platform::NumberRule>& more) {
        if (more)
            rule = rule ? platform::narrowed(*more, *rule) : more;
    };
    if (tEcrPrg* prg = CurrentEcrPrg.get()) {
        try {   // a screen with no machine selected has no file of a register
            if (table.tableName() == prg->GetTableName())
                narrow(prg->TypedNumberRule(field));
        } catch (const std::exception&) {
        }
    }
    for (const kit::FieldLink* link : boxesOn(screen, table))
        if (link->ownNumberRule && link->dataField().compare(field, Qt::CaseInsensitive) == 0)
            narrow(link->ownNumberRule());
    return rule;
}

QString RegisterRefusalOf(kit::DataTable& table, const QString& field, const QVariant& held)
{
    return refusalOf(table, fileEditedIn(table, CurrentEcrPrg.get()), field, held);
}

void RefuseAsLeftWhatTheRegisterCannotHold(QWidget* screen, kit::DataTable& table)
{
    RefuseAsLeftWhatTheRegisterCannotHold(screen, table, [] { return CurrentEcrPrg.get(); });
}

void RefuseAsLeftWhatTheRegisterCannotHold(QWidget* screen, kit::DataTable& table, std::function<tEcrPrg*()> file)
{
    // What is typed into the table's boxes and cells is read against the register's record
    // (shell/kit/typedvalue.h): a number by the range and decimals of its field, the rest by
    // the post's own check of the field.
    table.typedNumberRule = [&table, file, shown = QPointer<QWidget>(screen)](const QString& field) {
        const tEcrPrg* prg = fileEditedIn(table, file());
        std::optional<platform::NumberRule> rule = prg ? prg->TypedNumberRule(field) : std::nullopt;
        // a grid's cell of a field a box of the screen edits too takes what that box takes (a
        // spin box's range): the cell refuses as the box does, not only the post
        if (shown)
            for (const kit::FieldLink* link : shown->findChildren<kit::FieldLink*>())
                if (link->table() == &table && link->ownNumberRule
                    && link->dataField().compare(field, Qt::CaseInsensitive) == 0)
                    if (const std::optional<platform::NumberRule> own = link->ownNumberRule())
                        rule = rule ? platform::narrowed(*own, *rule) : own;
        return rule;
    };
    table.refusalOfValue = [&table, file](const QString& field, const QVariant& value) {
        return refusalOf(table, fileEditedIn(table, file()), field, value);
    };
    // The post refuses what leaving a box refuses, on a screen whose own post check does not:
    // each field a box shows that this edit changed, after the screen's own check. Once for
    // each table of the screen, however often it is shown.
    const QByteArray checked = "norvaRegisterCheckedAsLeft" + QByteArray::number(quintptr(&table));
    if (screen->property(checked.constData()).toBool())
        return;
    screen->setProperty(checked.constData(), true);
    const auto boxesOf = [screen = QPointer<QWidget>(screen), &table] { return boxesOn(screen, table); };
    table.beforePost = [boxesOf, file, own = std::move(table.beforePost)](kit::DataTable& t) {
        g_passed = {};
        if (own)
            own(t);
        tEcrPrg* prg = fileEditedIn(t, file());
        if (!prg || !rowRefused(t.table(), *prg))
            return;   // a row the register holds has no field it refuses
        for (const kit::FieldLink* link : boxesOf()) {
            const QString field = link->dataField();
            if (t.value(field) == t.storedValue(field))
                continue;   // as stored, or as a new record started: not this edit's
            if (const QString fault = refusalOf(t, prg, field, t.value(field)); !fault.isEmpty())
                throw platform::TableError(platform::TableError::BadValue, fault, field);
        }
    };
}

QString PrepareProgramTable(const QString& className)
{
    const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(className);
    if (!prg)
        throw platform::TableError(platform::TableError::NotFound, className);
    if (CurrentEcrPrg)
        prg->SetMachine(CurrentEcrPrg->Machine());
    const QString name = prg->GetTableName();
    if (!CreateOrRestructureTable(PollingDataPath, prg->GetFieldDefs(), prg->GetIndexDefs(), name))
        throw platform::TableError(platform::TableError::Database, LastTableError());
    return name;
}

ProgramLookup ReadProgramLookup(const QString& className, const QString& keyField, const QString& shownField)
{
    ProgramLookup lookup{PrepareProgramTable(className), {}};
    platform::Table table(PollingDataPath, lookup.tableName);
    table.open();
    const platform::Table::Field description = table.field(shownField);
    const platform::Table::Field key = table.field(keyField);
    for (bool more = table.first(); more; more = table.next())
        lookup.items << table.value(description).toString() + QLatin1Char('\t') + table.value(key).toString();
    return lookup;
}

bool AllOrNothing(kit::DataTable& table, const std::function<void()>& work, QString* why, BatchControls controls)
{
    platform::TableSession& session = table.session();
    // undone, the batch leaves the table on the record it stood on, not where its work stopped
    const kit::Bookmark standing = table.bookmark();
    session.begin();
    const bool held = controls == BatchControls::WaitForTheEnd;
    if (held)
        table.disableControls();
    try {
        work();
        session.commit();
        if (held)
            table.enableControls();
    } catch (const std::exception& e) {
        if (table.state() != kit::DataTable::State::Browse)
            table.cancel();
        session.rollback();
        if (held)
            table.enableControls();
        table.refresh();
        table.returnTo(standing);
        if (why) {
            // a key taken twice in the screens' own words, not the table file's name
            const auto* refused = dynamic_cast<const platform::TableError*>(&e);
            *why = refused && refused->kind() == platform::TableError::KeyViolation
                       ? QStringLiteral("A record with the same key value(s) already exists")
                       : QString::fromUtf8(e.what());
        }
        return false;
    }
    return true;
}

bool AllOrNothingTold(kit::DataTable& table, const std::function<void()>& work, const QString& what,
                      BatchControls controls)
{
    const kit::DataTable::PostErrorHook told = std::exchange(table.onPostError, nullptr);
    QString why;
    const bool done = AllOrNothing(table, work, &why, controls);
    table.onPostError = told;
    if (!done)
        platform::messageDlg(QStringLiteral("%1 were left as they were: %2").arg(what, why), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
    return done;
}

bool RemoveRowsTold(kit::DataTable& table, const QList<qint64>& rowIds, const QString& what, const QString& caption,
                    const QString& text)
{
    QString why;
    try {
        const std::unique_ptr<IProgress> progress = progressService().progress(caption, text, int(rowIds.size()));
        table.removeRows(rowIds, [&] { progress->step(); });
        return true;
    } catch (const kit::PostAborted&) {
        return false;   // the record being edited was refused before any row went, and said so
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
    }
    platform::messageDlg(QStringLiteral("%1 were left as they were: %2").arg(what, why), platform::MessageKind::Error,
                         platform::MessageButton::Ok);
    return false;
}
