/*
 * Stores a poll read from a register and supplies the defaults of report classes. CreatePollRecord
 * opens a transaction over AllPolls and the report's tables and adds the poll's row; RptFlToTbl
 * then decodes the work file block by block and commits the row and its report data together.
 * Between the two calls m_poll holds the open run, and dropping it rolls everything back. Export
 * and print follow the commit, at once or when RunHeldAfterSave is called. Many other methods
 * answer from the declaration Spec() returns and fall back to a default without one.
 */
#include "engine/ecrrpt.h"

#include "engine/ecrerrors.h"
#include "engine/ecrprg.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/pollaftersave.h"
#include "engine/pollcontext.h"
#include "engine/pollnumbers.h"
#include "engine/progress.h"
#include "engine/reportwindows.h"
#include "engine/workfile.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// The poll being stored: AllPolls and the report's tables on one connection, so that the
// poll's row and its report rows are committed together or not at all.
struct tEcrRpt::PollRun {
    // Members are destroyed in reverse order, so keep this one first and the transaction last: an
    // uncommitted transaction must end while the tables and the session still exist.
    std::shared_ptr<platform::TableSession> session = std::make_shared<platform::TableSession>();
    std::unique_ptr<platform::Table> allPolls;
    std::vector<std::unique_ptr<platform::Table>> tables;
    std::optional<platform::Transaction> transaction;   // rolls the poll back unless committed
};

namespace {

const QString kAllPolls = QStringLiteral("AllPolls");

QString reportFolder()
{
    return reportPath(QStringLiteral("Polling"));
}

// Compares logical names without regard to case, so a caller of PollTable need not spell a table's
// name exactly as it was opened.
bool sameTable(const QString& a, const QString& b)
{
    return platform::tablefiles::logicalName(a).compare(platform::tablefiles::logicalName(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Defined here because PollRun is complete only in this file, and the m_poll pointer needs the
// complete type.
tEcrRpt::tEcrRpt() = default;

tEcrRpt::~tEcrRpt()
{
    CancelPoll();
    // Another report may have become the current one in the meantime, so the pointer is cleared
    // only when it still points here.
    if (CurrentEcrRpt == this)
        CurrentEcrRpt = nullptr;
}

void tEcrRpt::ensureFieldLists() const
{
    if (m_fieldListsBuilt)
        return;
    // Set before the lists are built, so a Build method that calls one of the getters gets the
    // list as it stands instead of recursing without end. The key fields are built first, so the
    // other two may read them.
    m_fieldListsBuilt = true;
    m_keyFields = BuildKeyFields();
    m_sumFields = BuildSumFields();
    m_displayFields = BuildDisplayFields();
}

const QStringList& tEcrRpt::KeyFields() const
{
    ensureFieldLists();
    return m_keyFields;
}

const QStringList& tEcrRpt::DisplayFields() const
{
    ensureFieldLists();
    return m_displayFields;
}

const QStringList& tEcrRpt::SumFields() const
{
    ensureFieldLists();
    return m_sumFields;
}

// Opens the tables on one session and starts the transaction. With withPollRow the poll index is
// opened too, and created again if that fails. The caller owns the run; an exception here leaves
// m_poll untouched.
std::unique_ptr<tEcrRpt::PollRun> tEcrRpt::openRun(const QStringList& tableNames, bool withPollRow)
{
    const QString folder = reportFolder();
    auto run = std::make_unique<PollRun>();
    if (withPollRow) {
        run->allPolls = std::make_unique<platform::Table>(run->session, folder, kAllPolls);
        try {
            run->allPolls->open();
        } catch (const platform::TableError&) {
            // A missing or damaged poll index is made anew; a second failure ends the job.
            run = std::make_unique<PollRun>();
            // The failed run has been replaced by now, so its table and session are released
            // before the index is remade.
            EnsureAllPollsTable(folder);
            run->allPolls = std::make_unique<platform::Table>(run->session, folder, kAllPolls);
            run->allPolls->open();
        }
    }
    // Every file must join the connection before the transaction starts.
    for (const QString& name : tableNames) {
        // Unused detail tables have an empty name and are passed over, as are tables with no file
        // yet.
        if (name.isEmpty() || !platform::tablefiles::exists(folder, name))
            continue;
        run->tables.push_back(std::make_unique<platform::Table>(run->session, folder, name));
        run->tables.back()->open();
    }
    // Reached when nothing was opened, as when RptFlToTbl runs without a poll row and its table
    // has no file.
    if (!run->session->isOpen())
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("The report table %1 does not exist").arg(tableNames.value(0)));
    run->transaction.emplace(*run->session);
    return run;
}

// First step of storing a poll. It leaves the new row posted but uncommitted in m_poll, for
// RptFlToTbl to fill and commit. The machine arguments go into the row only; MachineId and the
// machine context of this object stay as they are.
void tEcrRpt::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                               int machineNumber, int familyValue)
{
    Q_UNUSED(familyValue);
    // A poll begun earlier and never committed is rolled back before a new one starts.
    CancelPoll();
    const QString folder = reportFolder();
    const struct {
        QString name;
        FieldDefs fields;
        IndexDefs indexes;
    } own[] = {
        {GetTableName(), GetFieldDefs(), GetIndexDefs()},
        {GetDetailTableName(), GetDetailFieldDefs(), GetDetailIndexDefs()},
        {GetDetail2TableName(), GetDetail2FieldDefs(), GetDetail2IndexDefs()},
    };
    QStringList names;
    for (const auto& table : own) {
        if (table.name.isEmpty())
            continue;
        // Only a missing file is created here; an existing table keeps its structure even if the
        // field definitions have changed.
        if (!platform::tablefiles::exists(folder, table.name))
            CreateOrRestructureTable(folder, table.fields, table.indexes, table.name);
        names << table.name;
    }

    std::unique_ptr<PollRun> run = openRun(names, true);
    // The report's tables may hold rows under numbers AllPolls no longer hands out (it was
    // restored or replaced on its own): the poll takes a number none of them holds, so it
    // never shows their rows as its own.
    for (const auto& table : run->tables)
        KeepPollNumbersAbove(*run->allPolls, *table);
    platform::Table& row = *run->allPolls;
    row.append();
    row.setValue(AllPollsColumns::EcrRptClass.name(), ClassName());
    row.setValue(AllPollsColumns::ReportName.name(), GetReportName());
    // the program class is kept for reference only, in the 24 characters the poll index has
    // always given it: a longer name ("tEcrPrgCasio8500FixedTotalizer") keeps its start
    row.setValue(AllPollsColumns::EcrClass.name(), ecrClass.left(AllPollsColumns::EcrClass.size));
    row.setValue(AllPollsColumns::PollDate.name(), QDateTime::currentDateTime());
    row.setValue(AllPollsColumns::MachineId.name(), machineId);
    row.setValue(AllPollsColumns::StoreNumber.name(), storeNumber);
    row.setValue(AllPollsColumns::MachineNumber.name(), machineNumber);
    row.post();
    // The number is read back from the posted row. AppendRow writes it into the report rows, which
    // ties them to this poll.
    PollId = row.value(AllPollsColumns::PollId.name()).toInt();
    // Handed over only once the row is posted. If a step above throws, the local run is destroyed
    // and its transaction rolls back.
    m_poll = std::move(run);
}

void tEcrRpt::DeriveConsolidatedRows(platform::Table& rows, int pollId) const
{
    Q_UNUSED(rows);
    Q_UNUSED(pollId);
}

// Throws unless CreatePollRecord has run and its poll is still open. A run that RptFlToTbl opened
// by itself has no poll row and is refused as well.
platform::Table& tEcrRpt::AllPollsRow()
{
    if (!m_poll || !m_poll->allPolls)
        throw std::logic_error("No poll record is being stored");
    return *m_poll->allPolls;
}

// The pointer belongs to the run and is valid only until the poll is committed or cancelled. Null
// means no poll is open or the table is not part of it.
platform::Table* tEcrRpt::PollTable(const QString& tableName)
{
    if (!m_poll)
        return nullptr;
    for (const auto& table : m_poll->tables)
        if (sameTable(table->name(), tableName))
            return table.get();
    return nullptr;
}

void tEcrRpt::CancelPoll()
{
    if (!m_poll)
        return;
    // Destroying the run destroys its transaction, which undoes both the poll's row and the report
    // rows written so far.
    m_poll.reset();
}

// Called after the last block and still inside the transaction, so an override can add closing
// rows or stamp the poll, and an exception from it cancels the whole poll.
void tEcrRpt::EndDecode(platform::Table&) {}

void tEcrRpt::StampPollRow(const QString& pollType, int area, const QVariant& zCounter, const QVariantMap& more)
{
    platform::Table& poll = AllPollsRow();
    const QDateTime now = QDateTime::currentDateTime();
    poll.edit();
    poll.setValue(AllPollsColumns::PollDate.name(), now);
    poll.setValue(AllPollsColumns::EcrDate.name(), now);
    poll.setValue(AllPollsColumns::PollType.name(), pollType);
    poll.setValue(AllPollsColumns::PollArea.name(), area);
    poll.setValue(AllPollsColumns::ZCounter.name(), zCounter);
    // Written last, so an entry in `more` replaces the value set above when it names the same
    // column.
    for (auto it = more.begin(); it != more.end(); ++it)
        poll.setValue(it.key(), it.value());
    poll.post();
}

// Second step of storing a poll: decodes the work file into the table and commits. A failure
// before the commit cancels the poll and is passed on; a failure of export or print comes after it
// and leaves the poll stored.
void tEcrRpt::RptFlToTbl(tWorkFile& workFile, const QString& tableName)
{
    try {
        // Without a preceding CreatePollRecord only the named table is opened. No AllPolls row is
        // written then, and the Z counter check is skipped.
        if (!m_poll)
            m_poll = openRun({tableName}, false);
        platform::Table* table = PollTable(tableName);
        if (!table)
            throw platform::TableError(platform::TableError::NotFound,
                                       QStringLiteral("%1 is not a table of the report %2").arg(tableName, ClassName()));

        const qint32 blockCount = workFile.openForReading();
        BlockCount = 0;
        std::unique_ptr<IProgress> progress;
        if (blockCount > 1)
            progress = progressService().progress(QStringLiteral("Saving Data"),
                                                  QStringLiteral("Saving %1 Report...").arg(GetReportName()), 100);
        PostError = false;
        QByteArray block;
        while (workFile.readBlock(block)) {
            ++BlockCount;
            BlockLength = int(block.size());
            // Block 3 of 8 gives 300 / 8 = 37 percent. The 64-bit product cannot overflow for
            // large counts, and the cap holds the bar at 100 if more blocks arrive than announced.
            if (progress)
                progress->setPosition(std::min(100, int(qint64(BlockCount) * 100 / blockCount)));
            // An empty block still counts in BlockCount but is not decoded.
            if (BlockLength > 0)
                ProcessBlock(*table, block);
        }
        EndDecode(*table);
        progress.reset();
        // Must come after decoding, which may stamp the counter into the poll row, and before the
        // commit, so that a refusal rolls back everything.
        refuseRepeatedZCounter();
        m_poll->transaction->commit();
    } catch (...) {
        CancelPoll();
        throw;
    }
    // Releases the tables and the session before export or print starts, so the hook works on a
    // poll that is committed and no longer held open here.
    m_poll.reset();
    if (HoldAfterSave) {
        // The export and print wait until RunHeldAfterSave is called.
        m_awaitingSave = true;
        return;
    }
    runAfterSave();
}

// Refuses a Z poll whose counter is already stored for the same machine, report class, area and
// Data2. Polls of other types, and counters that are null or zero, pass unchecked. With poll 9
// stored at counter 45, a matching poll 12 at 45 throws and names poll 9.
void tEcrRpt::refuseRepeatedZCounter()
{
    if (!ZCounterMustAdvance || !m_poll || !m_poll->allPolls)
        return;
    platform::Table& poll = *m_poll->allPolls;
    const QVariant counter = poll.value(AllPollsColumns::ZCounter.name());
    if (poll.value(AllPollsColumns::PollType.name()).toString() != QLatin1String("Z") || counter.isNull()
        || counter.toLongLong() == 0)
        return;
    // A second cursor, so the row being stored stays current.
    platform::Table earlier(m_poll->session, reportFolder(), kAllPolls);
    earlier.open();
    // The new row is already posted in this session, so without the PollId condition it would find
    // itself.
    QList<platform::Filter> same{platform::Filter::ne(AllPollsColumns::PollId.name(), PollId),
                                 platform::Filter::eq(AllPollsColumns::PollType.name(), QStringLiteral("Z"))};
    for (const auto* column : {&AllPollsColumns::MachineId, &AllPollsColumns::EcrRptClass, &AllPollsColumns::PollArea,
                               &AllPollsColumns::ZCounter, &AllPollsColumns::Data2}) {
        const QVariant value = poll.value(column->name());
        // A column without a value is matched by a null test, so two polls that both lack Data2
        // still count as the same.
        same << (value.isNull() ? platform::Filter::isNull(column->name()) : platform::Filter::eq(column->name(), value));
    }
    earlier.setFilter(platform::Filter::allOf(same));
    if (!earlier.first())
        return;
    throw std::runtime_error(
        QStringLiteral("The Z counter %1 of %2 of %3 is already stored with poll %4: the register did not reset after "
                       "that Z, so this poll is not stored. Reset the register or delete poll %4 before polling Z again.")
            .arg(counter.toLongLong())
            .arg(GetReportName(), MachineId)
            .arg(earlier.value(AllPollsColumns::PollId.name()).toInt())
            .toStdString());
}

void tEcrRpt::RunHeldAfterSave()
{
    // The flag is cleared before the work starts, so a held save is followed up at most once, even
    // if the export or print throws.
    if (!std::exchange(m_awaitingSave, false))
        return;
    runAfterSave();
}

// Runs with the poll already committed, so an exception from here does not undo it. Without a hook
// the step is skipped.
void tEcrRpt::runAfterSave()
{
    IPollAfterSave* hook = pollAfterSave();
    if (!hook)
        return;
    // The export and the print are independent: one failing does not keep the other from
    // running, and the job hears every failure.
    QStringList failures;
    const auto attempt = [&failures](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            failures << QString::fromUtf8(e.what());
        }
    };
    if (AutoExport)
        attempt([&] { hook->ExportPoll(*this, PollId, ExportFileName, ExportAction); });
    if (AutoPrint)
        attempt([&] { hook->PrintPoll(*this, PollId); });
    // Failures are reported as one message: "disk full" and "no printer" become "disk full; no
    // printer".
    if (!failures.isEmpty())
        throw std::runtime_error(failures.join(QStringLiteral("; ")).toStdString());
}

void tEcrRpt::SetMachine(tMachineContext machine)
{
    // Copied before the move below, which may leave the argument's own id empty.
    MachineId = machine.MachineId;
    m_machine = std::move(machine);
}

tMachineContext tEcrRpt::Machine() const
{
    // The stored context counts only while it belongs to the current MachineId. If that id was
    // changed after SetMachine, a context is built from the new id instead of using the old
    // machine's data.
    return m_machine.IsSet() && m_machine.MachineId == MachineId ? m_machine : tMachineContext(MachineId);
}

// Takes over the program object and needs it only to open the table. It is dereferenced unchecked,
// so prg must not be null.
std::unique_ptr<platform::Table> tEcrRpt::OpenPrgTable(std::unique_ptr<tEcrPrg> prg)
{
    return Machine().OpenPrgTable(*prg);
}

// A class that returns a declaration here gets its names, field lists and layout from it. One that
// does not must supply ClassName and GetReportName itself, or those throw.
const ReportSpec* tEcrRpt::Spec() const { return nullptr; }

// ClassRegistry::add runs this on a probe object before registering a class. A class without a
// declaration has nothing to check and passes.
void tEcrRpt::CheckSpec() const
{
    if (const ReportSpec* spec = Spec())
        ValidateReportSpec(*spec);
}

QString tEcrRpt::ClassName() const
{
    if (const ReportSpec* spec = Spec())
        return QLatin1String(spec->className);
    throw std::logic_error("A report class gives neither its name nor a declaration");
}

QString tEcrRpt::GetReportName() const
{
    if (const ReportSpec* spec = Spec())
        return QLatin1String(spec->reportName);
    throw std::logic_error("A report class gives neither its report name nor a declaration");
}

std::optional<tEcrRpt::PrintLookup> tEcrRpt::GetPrintLookup(const PollContext&) const
{
    return std::nullopt;
}

// Looks up the poll's row for its machine id, then asks that machine for the name of the table of
// this report's program class. The machine comes from the stored poll, not from this object's
// MachineId, so an old poll gets the names of its own register.
std::optional<tEcrRpt::PrintLookup> tEcrRpt::ProgramTableOfPoll(const PollContext& poll,
                                                                      const QStringList& fields) const
{
    // Without the machine's file the printout goes without the names (an empty table name):
    // its template still reads the lookup, which then stays empty.
    const PrintLookup withoutNames{QString(), fields};
    try {
        platform::Table polls(reportPath(QStringLiteral("Polling")), QStringLiteral("AllPolls"));
        if (!polls.exists())
            return withoutNames;
        polls.open();
        polls.setFilter(platform::Filter::eq(QStringLiteral("PollId"), poll.pollId));
        const std::unique_ptr<tEcrPrg> prg = CreateProgramObject();
        // A poll that is no longer listed, or a report without a program class, prints without
        // names.
        if (!polls.first() || !prg)
            return withoutNames;
        const tMachineContext machine(polls.value(QStringLiteral("MachineId")).toString(), -1, -1, -1, false);
        return PrintLookup{machine.PrgTableName(*prg), fields};
    } catch (const platform::TableError&) {
        return withoutNames;
    }
}

QStringList tEcrRpt::GetZeroSkipFields() const
{
    const ReportSpec* spec = Spec();
    // An empty declared list counts as none and gives Amount and Quantity, so a declaration cannot
    // switch the zero skip off by leaving it empty; that takes an override.
    if (spec && *spec->zeroSkipFields)
        return ColumnList(spec->zeroSkipFields);
    return {QStringLiteral("Amount"), QStringLiteral("Quantity")};
}

QStringList tEcrRpt::GetGraphFields() const
{
    const ReportSpec* spec = Spec();
    return spec ? ColumnList(spec->graphFields) : QStringList();
}

QStringList tEcrRpt::BuildKeyFields() const
{
    const ReportSpec* spec = Spec();
    return spec ? ColumnList(spec->keyFields) : QStringList();
}

QStringList tEcrRpt::BuildDisplayFields() const
{
    const ReportSpec* spec = Spec();
    return spec ? ColumnList(spec->displayFields) : QStringList();
}

QStringList tEcrRpt::BuildSumFields() const
{
    const ReportSpec* spec = Spec();
    return spec ? ColumnList(spec->sumFields) : QStringList();
}

int tEcrRpt::GetFileNumber() const
{
    const ReportSpec* spec = Spec();
    return spec ? spec->fileNumber : 0;
}

// Turns one record into one table row: NewRow makes it, DecodeRecord fills it, AppendRow posts it.
// The offset is passed by reference, so DecodeRecord can move it on to the next record.
void tEcrRpt::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    // Without a declaration there is no layout and NewRow would throw, so such a class has to
    // override this method to store anything.
    if (!Spec())
        return;
    RecordRow row = NewRow();
    DecodeRecord(row, data, offset, index);
    AppendRow(table, row);
}

// This default leaves both the row and the offset unchanged, so ParseRecord would append the row
// just as NewRow made it.
void tEcrRpt::DecodeRecord(RecordRow&, const QByteArray&, int&, int) {}

RecordRow tEcrRpt::NewRow() const
{
    const ReportSpec* spec = Spec();
    if (!spec)
        throw std::logic_error(QStringLiteral("%1 declares no record layout").arg(ClassName()).toStdString());
    return RecordRow(spec->layout);
}

// PollId must already hold the number of the poll being stored, which CreatePollRecord sets.
void tEcrRpt::AppendRow(platform::Table& table, const RecordRow& row) const
{
    table.append();
    table.setValue(QStringLiteral("PollId"), PollId);
    StoreRow(table, row);
    table.post();
}

int tEcrRpt::GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    return CheckedRecordCount(dataBytes, recordSize, recordsPerBlock);
}

// These four have no return statement, so NoFamilyCodec must never return to them. A class that
// reads fields has to bring its own versions.
qint64 tEcrRpt::ReadDecimal(const QByteArray&, int, int) const { NoFamilyCodec(ClassName(), "ReadDecimal"); }
qint64 tEcrRpt::ReadBits(const QByteArray&, int, int, int) const { NoFamilyCodec(ClassName(), "ReadBits"); }
bool tEcrRpt::TestBit(const QByteArray&, int, int) const { NoFamilyCodec(ClassName(), "TestBit"); }
QString tEcrRpt::ReadText(const QByteArray&, int, int) const { NoFamilyCodec(ClassName(), "ReadText"); }
// With this default RptFlToTbl still counts the blocks and commits, but no block adds a row.
void tEcrRpt::ProcessBlock(platform::Table&, const QByteArray&) {}
int tEcrRpt::GetRecordSize() const
{
    const ReportSpec* spec = Spec();
    return spec ? spec->layout.size : 0;
}
// Null makes ProgramTableOfPoll fall back to a lookup without names.
std::unique_ptr<tEcrPrg> tEcrRpt::CreateProgramObject() const { return nullptr; }
void tEcrRpt::PrintReport(int destination, const PollContext& poll)
{
    reportWindows().printPoll(*this, poll, destination);
}

bool tEcrRpt::ShowGraph(const PollContext& poll)
{
    return reportWindows().showGraph(*this, poll);
}

// CreatePollRecord uses these definitions and the indexes below when the report's table file does
// not exist yet.
FieldDefs tEcrRpt::GetFieldDefs() const
{
    const ReportSpec* spec = Spec();
    return spec ? spec->layout.fieldDefs() : FieldDefs();
}

IndexDefs tEcrRpt::GetIndexDefs() const
{
    const ReportSpec* spec = Spec();
    return spec ? spec->layout.indexDefs() : IndexDefs();
}
FieldDefs tEcrRpt::GetDetailFieldDefs() const { return {}; }
IndexDefs tEcrRpt::GetDetailIndexDefs() const { return {}; }
FieldDefs tEcrRpt::GetDetail2FieldDefs() const { return {}; }
IndexDefs tEcrRpt::GetDetail2IndexDefs() const { return {}; }
// A class named tEcrRptTestReturns stores in "tEcrRptTestReturns.dat". Renaming a class therefore
// points it to a different file, and its earlier rows stay behind in the old one.
QString tEcrRpt::GetTableName() const { return ClassName() + QStringLiteral(".dat"); }
quint32 tEcrRpt::GetReportOptions() const
{
    const ReportSpec* spec = Spec();
    return spec ? spec->options : 0;
}

QString tEcrRpt::GetTemplateName() const
{
    const ReportSpec* spec = Spec();
    return spec ? QLatin1String(spec->templateName) : QString();
}
// An empty name tells CreatePollRecord that the report has no such table. A class that names one
// must also give its field and index definitions, which are empty by default.
QString tEcrRpt::GetDetailTableName() const { return {}; }
QString tEcrRpt::GetDetail2TableName() const { return {}; }
void tEcrRpt::OpenLookupTables() {}
void tEcrRpt::CloseLookupTables() {}
int tEcrRpt::GetRangeDigits() const
{
    const ReportSpec* spec = Spec();
    return spec ? spec->rangeDigits : 0;
}
// Reports can be consolidated unless their class overrides this.
bool tEcrRpt::CanConsolidate() const { return true; }
