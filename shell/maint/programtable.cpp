#include "shell/maint/programtable.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/progress.h"
#include "shell/programstate.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/bulk.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "platform/desktop/dialogservice.h"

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

void RefuseRowTheRegisterCannotHold(kit::DataTable& table, tEcrPrg& prg)
{
    // a price typed to the tenth of a cent is refused here, never cut to the cents a send takes
    if (prg.Spec())
        if (const QString fault = FinerThanRecord(prg.ViewRow(table.table())); !fault.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, fault);
    if (const QString fault = prg.CheckTableRow(table.table()); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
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
        if (why)
            *why = QString::fromUtf8(e.what());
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
