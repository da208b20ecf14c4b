/*
 * Keeps the Machine table and its detail table MachinePrgs, which holds for each machine the
 * program files it uses, their program ids, the times they were last sent and saved, and a count
 * of rows deleted since. The tMachine methods open both tables on demand, place the master on
 * m_machineId and then walk the linked detail rows, so a lookup leaves the cursor on the row that
 * the caller reads or edits. The static functions and NoteRowsDeletedHere open tables of their own
 * instead and leave those cursors alone. The rest creates registers, reports and table
 * definitions.
 */
#include "engine/machine.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/machinecontext.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <algorithm>

std::unique_ptr<tMachine> CurrentMachine;
// Does not own the report: CreateReportByName sets it to the object whose ownership it hands to
// its caller.
tEcrRpt* CurrentEcrRpt = nullptr;

namespace {

const QString kMachineId = MachinePrgsColumns::MachineId.name();
const QString kPrgName = MachinePrgsColumns::PrgName.name();
const QString kPrgId = MachinePrgsColumns::PrgId.name();
const QString kLastSent = MachinePrgsColumns::LastSent.name();
const QString kLastSaved = MachinePrgsColumns::LastSaved.name();
const QString kDeletedSinceSent = MachinePrgsColumns::DeletedSinceSent.name();

}  // namespace

tMachine::tMachine() = default;

// Goes through CloseTables so that the detail table is released first, whatever order the members
// are declared in.
tMachine::~tMachine()
{
    CloseTables();
}

void tMachine::CloseTables()
{
    m_prgs.reset();   // the detail before its master
    m_machine.reset();
}

// Tables already open are kept; if either is missing or closed, both are opened again, since the
// link joins the two.
bool tMachine::EnsureTables()
{
    const bool open = m_machine && m_machine->isOpen() && m_prgs && m_prgs->isOpen();
    return open || OpenTables();
}

// Works on local tables and moves them into the members only when both are open and linked, so a
// failure leaves both members empty. The link is given the address of the machine table, which
// stays the same when its unique_ptr is moved.
bool tMachine::OpenTables()
{
    CloseTables();
    try {
        const QString folder = dataPath(QStringLiteral("Polling"));
        auto machine = std::make_unique<platform::Table>(folder, QStringLiteral("Machine"));
        auto prgs = std::make_unique<platform::Table>(folder, QStringLiteral("MachinePrgs"));
        machine->open();
        prgs->open();
        prgs->setMasterLink(machine.get(), {kMachineId});
        m_machine = std::move(machine);
        m_prgs = std::move(prgs);
        return true;
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error opening the Machine table"));
        return false;
    }
}

// Places the master table on m_machineId, which through the link decides the rows m_prgs shows.
// Returns false when the table is not open or has no such row.
bool tMachine::FindMachine()
{
    if (!m_machine || !m_machine->isOpen())
        return false;
    m_machine->setIndexName(QString());
    return m_machine->findKey({m_machineId});
}

// Run before every lookup in m_prgs. It places the master again each time, as m_machineId or the
// cursor may have changed since the last call.
void tMachine::requireMachine()
{
    if (!EnsureTables())
        throw platform::TableError(platform::TableError::NotOpen, QStringLiteral("Error opening the Machine table"));
    // Without its row, the program ids of some other machine would be used.
    if (!FindMachine())
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("Unable to find Machine ID \"%1\"").arg(m_machineId));
}

// Compares names without regard to case, unlike findPrgRow, and returns nothing when the machine
// has no row for the file. An empty id in a row that exists is still returned as a value.
std::optional<QString> tMachine::FindPrgId(const QString& prgName)
{
    requireMachine();
    const QString wanted = prgName.toUpper();
    for (bool more = m_prgs->first(); more; more = m_prgs->next())
        if (m_prgs->value(kPrgName).toString().toUpper() == wanted)
            return m_prgs->value(kPrgId).toString();
    return std::nullopt;
}

// Asking for an id can write: a file without a row gets one holding the machine's own ProgramId,
// so the next call finds it.
QString tMachine::GetPrgId(const QString& prgName)
{
    if (const std::optional<QString> found = FindPrgId(prgName))
        return *found;

    // Relies on FindPrgId having just placed m_machine on this machine's row.
    const QString programId = m_machine->value(MachineColumns::ProgramId.name()).toString();
    m_prgs->append();   // takes the machine's MachineId from the link
    m_prgs->setValue(kPrgName, prgName);
    m_prgs->setValue(kPrgId, programId);
    m_prgs->post();
    return programId;
}

// Matches the name exactly, so "Plu" does not find a row named "PLU" although FindPrgId would. On
// success the cursor stays on the row, and stamp, setStamp and the deleted-count methods work on
// it without searching again.
bool tMachine::findPrgRow(const QString& prgName)
{
    requireMachine();
    for (bool more = m_prgs->first(); more; more = m_prgs->next())
        if (m_prgs->value(kPrgName).toString() == prgName)
            return true;
    return false;
}

// An invalid time means that there is no row or that the field holds no time; callers cannot tell
// the two apart.
QDateTime tMachine::stamp(const QString& prgName, const QString& field)
{
    return findPrgRow(prgName) ? m_prgs->value(field).toDateTime() : QDateTime();
}

// A file without a row is passed over silently; unlike GetPrgId, this adds none.
void tMachine::setStamp(const QString& prgName, const QString& field, const QDateTime& when)
{
    if (!findPrgRow(prgName))
        return;
    m_prgs->edit();
    m_prgs->setValue(field, when);
    m_prgs->post();
}

QDateTime tMachine::GetLastSent(const QString& prgName)
{
    return stamp(prgName, kLastSent);
}

QDateTime tMachine::GetLastSaved(const QString& prgName)
{
    return stamp(prgName, kLastSaved);
}

void tMachine::SetLastSent(const QString& prgName, const QDateTime& when)
{
    setStamp(prgName, kLastSent, when);
}

void tMachine::SetLastSaved(const QString& prgName, const QDateTime& when)
{
    setStamp(prgName, kLastSaved, when);
}

int tMachine::GetDeletedSinceSent(const QString& prgName)
{
    return findPrgRow(prgName) ? m_prgs->value(kDeletedSinceSent).toInt() : 0;
}

// findPrgRow must come first in the test, as the value compared is read from the row it finds. An
// unchanged count is not written.
void tMachine::SetDeletedSinceSent(const QString& prgName, int count)
{
    if (!findPrgRow(prgName) || m_prgs->value(kDeletedSinceSent).toInt() == count)
        return;
    m_prgs->edit();
    m_prgs->setValue(kDeletedSinceSent, count);
    m_prgs->post();
}

int tMachine::RowsRegisterMayHold(const QString& prgName, const QList<QDateTime>& added)
{
    return RowsRegisterMayHold(added, GetLastSent(prgName), GetLastSaved(prgName));
}

// Counts the rows that were there by the last send or the last save, plus those without a time, as
// nothing shows they are newer. With sent at 10:00 and saved at 12:00, rows added at 9:00, 11:00
// and 13:00 and one without a time give 3. A stamp that is not valid rules nothing in.
int tMachine::RowsRegisterMayHold(const QList<QDateTime>& added, const QDateTime& sent, const QDateTime& saved)
{
    return int(std::count_if(added.cbegin(), added.cend(), [&](const QDateTime& row) {
        return !row.isValid() || (sent.isValid() && row <= sent) || (saved.isValid() && row <= saved);
    }));
}

// Adds to the count of every machine that shares the program id, not just one, so the table is
// opened without a master link. If two machines use the id with counts 0 and 2, deleting 5 rows
// leaves 5 and 7. The changes are made in one transaction, joined to the caller's if the session
// has one open; an exception leaves before the commit.
void tMachine::NoteRowsDeleted(const QString& folder, const QString& prgName, const QString& prgId, int count,
                               const std::shared_ptr<platform::TableSession>& write)
{
    platform::Table prgs(write, folder, QStringLiteral("MachinePrgs"));   // (its own session without one)
    prgs.open();
    platform::Transaction written = prgs.session().transactionOrJoin();
    const QString name = prgName.toUpper();
    for (bool more = prgs.first(); more; more = prgs.next()) {
        if (prgs.value(kPrgName).toString().toUpper() != name || prgs.value(kPrgId).toString() != prgId)
            continue;
        prgs.edit();
        prgs.setValue(kDeletedSinceSent, prgs.value(kDeletedSinceSent).toInt() + count);
        prgs.post();
    }
    written.commit();
}

std::unique_ptr<tEcr> tMachine::CreateRegisterObject(int mfg, int model, bool maint, int romVersion)
{
    return EcrModels().create(mfg, model, maint, romVersion);
}

// Through the model's own report list, the one Communications polls from: whatever family a
// model belongs to, a report it offers is one a stored poll of it opens with.
std::unique_ptr<tEcrRpt> tMachine::CreateReportByName(int mfg, int model, const QString& reportName, int romVersion)
{
    const std::unique_ptr<tEcr> ecr = CreateRegisterObject(mfg, model, false, romVersion);
    std::unique_ptr<tEcrRpt> report = ecr ? ecr->CreateReportByName(reportName) : nullptr;
    // Set on failure too, so an unknown model or report name leaves null here rather than the
    // previous report.
    CurrentEcrRpt = report.get();
    return report;
}

FieldDefs tMachine::MachineFieldDefs()
{
    return MachineColumns::kLayout.fieldDefs();
}

// The second table is tried even when the first fails, so the list can hold both errors; an empty
// list means success.
QStringList tMachine::CreateTables(const QString& folder)
{
    QStringList errors;
    if (!CreateOrRestructureTable(folder, MachineFieldDefs(), MachineIndexDefs(), QStringLiteral("Machine")))
        errors << QStringLiteral("Error opening or creating machine table");
    if (!CreateOrRestructureTable(folder, PrgsFieldDefs(), PrgsIndexDefs(), QStringLiteral("MachinePrgs")))
        errors << QStringLiteral("Error opening or creating machine programs table");
    return errors;
}

IndexDefs tMachine::MachineIndexDefs()
{
    return MachineColumns::kLayout.indexDefs();
}

FieldDefs tMachine::PrgsFieldDefs()
{
    return MachinePrgsColumns::kLayout.fieldDefs();
}

IndexDefs tMachine::PrgsIndexDefs()
{
    return MachinePrgsColumns::kLayout.indexDefs();
}

FieldDefs tEcrAllPolls::FieldDefs()
{
    return AllPollsColumns::kLayout.fieldDefs();
}

IndexDefs tEcrAllPolls::IndexDefs()
{
    return AllPollsColumns::kLayout.indexDefs();
}

// Does in one pass what GetPrgId, GetLastSent and GetLastSaved would, but without a tMachine and
// without adding a missing row. Reads go through the session passed in `write`, as does the update
// that follows.
void NoteRowsDeletedHere(const tEcrPrg& prg, const QList<QDateTime>& added,
                         const std::shared_ptr<platform::TableSession>& write)
{
    const QString machineId = prg.Machine().MachineId;
    const QString name = prg.GetPrgName();
    const QString folder = dataPath(QStringLiteral("Polling"));
    // the machine's row for the file: the program id as GetPrgId finds it (the name without
    // regard to case), the stamps as GetLastSent and GetLastSaved read them (the exact name)
    std::optional<QString> prgId;
    QDateTime sent, saved;
    {
        platform::Table prgs(write, folder, QStringLiteral("MachinePrgs"));
        prgs.open();
        prgs.setFilter(platform::Filter::eq(kMachineId, machineId));
        for (bool more = prgs.first(); more; more = prgs.next()) {
            const QString rowName = prgs.value(kPrgName).toString();
            // The first row matching without regard to case gives the id, while the stamps need
            // the exact name. If the file is "Plu" and the only row is "PLU", the id is found but
            // the stamps stay invalid, so only rows without a time are counted.
            if (!prgId && rowName.toUpper() == name.toUpper())
                prgId = prgs.value(kPrgId).toString();
            if (rowName == name) {
                sent = prgs.value(kLastSent).toDateTime();
                saved = prgs.value(kLastSaved).toDateTime();
            }
        }
    }
    const int count = tMachine::RowsRegisterMayHold(added, sent, saved);
    // Nothing is written when the machine has no row for the file or when every deleted row is
    // newer than both stamps.
    if (prgId && count > 0)
        tMachine::NoteRowsDeleted(folder, name, *prgId, count, write);
}
