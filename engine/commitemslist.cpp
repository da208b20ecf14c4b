// The job-list builder of the pending queue: a pending row and its items become the
// machine and the jobs of one session, with the poll options and terminals each job needs.
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecr.h"
#include "engine/ecrfamily.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/einouterror.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QVariantMap>

using platform::Filter;
using platform::Table;

namespace {

// Nothing here deletes this object, so whoever sets it must keep it alive while builds may ask it.
// Null means that nobody can answer, and jobs that would need a question are dropped.
IPendingDialogs* g_dialogs = nullptr;

constexpr int kTerminals = 16;
constexpr int kFloatingCashiers = 99;

// Stored poll options: column and the report option it sets.
const struct {
    const char* column;
    // The number passed to SetOption. It is stored, not derived from the position, because 7, 8,
    // 12 and 13 are not among the stored options.
    int option;
} kStoredOptions[] = {
    {"Mode", 0}, {"AreaToPoll", 1}, {"PrintType", 2}, {"FromRegister", 3}, {"ToRegister", 4},
    {"RetrievalType", 5}, {"CustomType", 6}, {"ZOptionsType", 9}, {"RegisterType", 10},
    {"ConsolidateType", 11}, {"Floating", 14},
};

void logLine(const QString& line)
{
    bool fresh = false;
    // A log file that cannot be written must not stop the building of the job list, so this error
    // ends here.
    try {
        AppendLogLine(QStringLiteral("\\PendingLog.txt"), line, fresh);
    } catch (const EInOutError&) {
    }
}

// "<program id>.<class>.dat" of `prg` for its machine; the class of the table a receive
// fills when the file names one.
QString prgTableFor(const tEcrPrg& prg)
{
    // "N/A" means that the file names no target, and its own class then names the table. The
    // program asks its machine for the id, so SetMachine has to come first.
    const QString target = prg.GetTargetClassName();
    return PrgTableName(*prg.Machine().PrgId(prg.GetPrgName()), target == QLatin1String("N/A") ? prg.ClassName() : target);
}

// A save job of the file `className`, which travels with a poll; it has no row of its own.
// Nothing when the family did not register the class.
std::unique_ptr<tCommItem> extraSaveJob(tCommMachine& machine, const QString& className)
{
    std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(className);
    if (!prg) {
        logLine(QStringLiteral("dmPending - no class %1, its save job is left out").arg(className));
        return nullptr;
    }
    // Must precede prgTableFor, which reads the machine through the program. The table name is in
    // turn taken before `prg` is moved into the job.
    prg->SetMachine(machine.Context());
    auto job = std::make_unique<tCommItem>();
    job->ActionType = int(ActionType::SaveProgram);
    job->TableName = prgTableFor(*prg);
    job->Prg = std::move(prg);
    return job;
}

// Why the saves queued ahead of a poll (owned by the same list, so alive as long as the
// poll) did not all bring their file in: not built, ended other than successfully, or
// skipped by the register (nothing stored). Only the save of `prgClass` when one is named.
QString savesAheadFault(const std::vector<const tCommItem*>& ahead, const QStringList& leftOut, const QString& prgClass)
{
    QStringList why;
    // Without a named class there is nothing in particular to look for, so an empty list of saves
    // is no fault. With one, this turns true only when that save is found, built or not.
    bool queued = prgClass.isEmpty();
    for (const QString& file : leftOut)
        if (prgClass.isEmpty() || file == prgClass) {
            why << QStringLiteral("%1 has no class").arg(file);
            queued = true;
        }
    for (const tCommItem* save : ahead) {
        if (!prgClass.isEmpty() && save->Prg->ClassName() != prgClass)
            continue;
        queued = true;
        const QString name = save->Prg->GetPrgName();
        // The order of the tests matters: a save that is still waiting or ended badly is "not
        // saved", and only a successful one is asked whether it stored anything.
        if (save->CurrentStatus != int(JobProgress::Finished) || save->FinalStatus != int(CommStatus::Successful))
            why << QStringLiteral("%1 was not saved").arg(name);
        else if (!save->Prg->ReceiveStored)
            why << QStringLiteral("%1 was skipped by the register").arg(name);
    }
    if (!queued)
        why << QStringLiteral("no save of %1 ran ahead of it").arg(prgClass);
    // Empty when no fault was found; several reasons are put in one line, as in "A has no class; B
    // was not saved".
    return why.join(QStringLiteral("; "));
}

void setTerminals(tEcrPrg& prg, const TerminalChoice& choice)
{
    // Writes all 16 terminals, so one that is not chosen is switched off rather than left as it
    // was. Terminals count from 1, the choice from 0.
    for (int t = 1; t <= kTerminals; ++t)
        prg.SetTerminal(t, choice[t - 1] ? 1 : 0);
}

TerminalChoice terminalOneOnly()
{
    TerminalChoice one{};
    one[0] = true;
    return one;
}

void applyStoredOptions(tEcrRpt& rpt, const QVariantMap& row)
{
    // A column missing from the row reads as 0, since an absent map entry converts to 0.
    for (const auto& o : kStoredOptions)
        rpt.SetOption(o.option, row.value(o.column).toInt());
    rpt.SetRangeValue(0, row.value("CustomFrom").toLongLong());
    rpt.SetRangeValue(1, row.value("CustomTo").toLongLong());
    // Characters past the registers or cashiers the report knows are ignored.
    const QString registers = row.value("ConsolidateOpts").toString();
    // Only registers the text covers are touched: "101" sets 1 and 3, clears 2 and leaves 4 to 16
    // as the report had them.
    for (int t = 1; t <= qMin<int>(registers.size(), kTerminals); ++t)
        rpt.SetConsolidateFlag(t, registers[t - 1] == QLatin1Char('1') ? 1 : 0);
    const QString floating = row.value("FloatingOpts").toString();
    // Unlike the register flags, all 99 are written, and a cashier past the end of the text is
    // cleared.
    for (int c = 1; c <= kFloatingCashiers; ++c)
        rpt.SetFloatingFlag(c, c <= floating.size() && floating[c - 1] == QLatin1Char('1') ? 1 : 0);
}

// The pending items of one row, in running order, as plain values.
std::vector<QVariantMap> readItems(const QString& folder, int pendingNumber)
{
    std::vector<QVariantMap> rows;
    Table items(folder, tPending::GetPendingItemsTableName());
    items.open();
    items.setFilter(Filter::eq("PendingNumber", pendingNumber));
    // The poll options plus the three key fields and the job kind. The keys are needed again by
    // deleteDropped, which finds the rows by them.
    const QStringList fields = tPending::PollOptionFields() +
                               QStringList{"PendingNumber", "PriorityNumber", "ClassNumber", "ActionType"};
    for (bool more = items.first(); more; more = items.next()) {
        QVariantMap row;
        for (const QString& f : fields)
            row.insert(f, items.value(f));
        rows.push_back(row);
    }
    return rows;
}

// Deletes the dropped jobs' rows, and the pending row when none of its items is left.
void deleteDropped(const QString& folder, int pendingNumber, const std::vector<QVariantMap>& dropped, bool deleteRow)
{
    // Both tables share one session, so a single transaction covers the item rows and the pending
    // row.
    auto session = std::make_shared<platform::TableSession>();
    Table pending(session, folder, tPending::GetPendingTableName());
    Table items(session, folder, tPending::GetPendingItemsTableName());
    pending.open();
    items.open();
    platform::Transaction transaction = session->transaction();
    for (const QVariantMap& row : dropped) {
        // The key order is pending number, priority, class. A row that is already gone is passed
        // over.
        if (items.findKey({row.value("PendingNumber"), row.value("PriorityNumber"), row.value("ClassNumber")}))
            items.remove();
    }
    if (deleteRow && pending.findKey({pendingNumber}))
        pending.remove();
    transaction.commit();
}

} // namespace

IPendingDialogs* pendingDialogs()
{
    return g_dialogs;
}

void setPendingDialogs(IPendingDialogs* dialogs)
{
    g_dialogs = dialogs;
}

std::unique_ptr<tCommList> TdmPending::BuildCommItemsList(int pendingNumber, int flag, QString& text, int& code)
{
    // Tells the outcomes apart for the caller: nullptr with code 1 is a table that did not open,
    // with code 2 a machine that was not found, and with code 0 a row whose items were all
    // dropped. A missing pending row or an unknown register model throws instead.
    code = 0;
    text.clear();
    const QString folder = dataPath(QStringLiteral("Polling"));
    QString machineId;
    {
        // The inner block ends this table's life once the machine id is read, well before
        // deleteDropped opens the same table in its own session.
        Table pending(folder, tPending::GetPendingTableName());
        pending.open();
        if (!pending.findKey({pendingNumber}))
            throw platform::TableError(platform::TableError::NotFound,
                                       QStringLiteral("Pending row %1 not found").arg(pendingNumber));
        machineId = pending.value("MachineId").toString();
    }

    auto list = std::make_unique<tCommList>();
    list->Machine = std::make_unique<tCommMachine>();
    tCommMachine& machine = *list->Machine;
    machine.SetMachineId(machineId);
    if (!machine.EnsureTables() || !machine.MachineTable()->isOpen()) {
        code = 1;
        text = QStringLiteral("Failed to open Machine Table");
        return nullptr;
    }
    if (!machine.MachinePrgsTable() || !machine.MachinePrgsTable()->isOpen()) {
        code = 1;
        text = QStringLiteral("Failed to open MachinePrgs Table");
        return nullptr;
    }
    if (!machine.LoadMachineRow()) {
        code = 2;
        text = QStringLiteral("Unable to find Machine ID");
        return nullptr;
    }
    machine.PendingNumber = pendingNumber;
    machine.LogName = machineId;
    if (!machine.Ecr)
        throw std::runtime_error("The machine's register model is not known");
    const tEcr& ecr = *machine.Ecr;
    // May be null, so each use below tests it first; without a family no extra saves are added and
    // no terminals are set.
    const tEcrFamily* family = EcrFamilies().find(machine.Mfg);

    // Terminal choices live for this build only: a later build asks again.
    bool terminalsAsked = false;
    // Holds the full answer of the one terminal question, for later sends of this build that have
    // no stored choice.
    TerminalChoice remembered{};

    const std::vector<QVariantMap> rows = readItems(folder, pendingNumber);
    std::vector<QVariantMap> dropped;
    for (const QVariantMap& row : rows) {
        auto job = std::make_unique<tCommItem>();
        job->PendingNumber = pendingNumber;
        job->PriorityNumber = row.value("PriorityNumber").toInt();
        job->ClassNumber = row.value("ClassNumber").toInt();
        job->ActionType = row.value("ActionType").toInt();
        // This one column marks whether choices were stored. In a poll it holds the register
        // flags, in a send the terminal flags, both as a text of '1' and other characters.
        const bool stored = !row.value("ConsolidateOpts").toString().isEmpty();

        if (job->ActionType == int(ActionType::PollRegister)) {
            job->Rpt = ecr.CreateReport(job->ClassNumber);
            if (!job->Rpt) {
                logLine(QStringLiteral("dmPending - %1 has no report %2, the job is dropped").arg(machineId).arg(job->ClassNumber));
                // Dropping is noted here and carried out after the loop, so the table is changed
                // once, for all dropped rows together.
                dropped.push_back(row);
                continue;
            }
            tEcrRpt& rpt = *job->Rpt;
            rpt.AutoExport = row.value("AutoExport").toBool();
            rpt.ExportFileName = row.value("ExportFileName").toString();
            rpt.ExportAction = row.value("ExportAction").toInt();
            rpt.AutoPrint = row.value("AutoPrint").toBool();
            rpt.SetMachine(machine.Context());
            job->TableName = rpt.ClassName() + QStringLiteral(".Dat");
            job->Prg = rpt.CreateProgramObject();
            if (job->Prg)
                job->Prg->SetMachine(machine.Context());

            bool confirmed = true;
            // Stored options win and ask nobody. Otherwise the dialog decides, and its refusal
            // drops the poll just as a missing dialog does. `flag` changes only the log, not the
            // outcome.
            if (stored) {
                applyStoredOptions(rpt, row);
            } else if (IPendingDialogs* dialogs = pendingDialogs()) {
                if (flag != 0)   // a script or schedule run: it waits for whoever answers
                    logLine(QStringLiteral("dmPending - asking for the options of %1 of %2")
                                .arg(rpt.GetReportName(), machineId));
                confirmed = dialogs->ReportOptions(rpt);
            } else {
                // Nobody can answer (an unattended run): waiting would block the queue.
                logLine(QStringLiteral("dmPending - no stored options for %1 of %2, the poll is dropped")
                            .arg(rpt.GetReportName(), machineId));
                confirmed = false;
            }
            // The family's files that travel with the poll; those before it stay when the poll
            // itself is dropped.
            if (family) {
                std::vector<const tCommItem*> ahead;
                QStringList leftOut;
                for (const QString& file : family->SavesBeforePoll(machine, rpt)) {
                    if (auto save = extraSaveJob(machine, file)) {
                        // The plain pointer is taken before the move empties `save`. It stays good
                        // because the list takes over the unique_ptr, while the job itself does
                        // not move in memory.
                        ahead.push_back(save.get());
                        list->Items.push_back(std::move(save));
                    } else {
                        leftOut << file;
                    }
                }
                // Captures copies, because the local lists end with this pass of the loop. The
                // statuses are read through the pointers when the report calls this; at build time
                // the saves are all still waiting.
                rpt.SavesAheadFault = [ahead, leftOut](const QString& prgClass) {
                    return savesAheadFault(ahead, leftOut, prgClass);
                };
            }
            // The saves ahead are already in the list at this point, but those after the poll are
            // not even asked for.
            if (!confirmed) {
                dropped.push_back(row);
                continue;
            }
            const QStringList after = family ? family->SavesAfterPoll(machine, rpt) : QStringList();
            // `rpt` remains valid, as the move hands over only ownership. The list now runs from
            // saves before, through the poll, to saves after; one of the latter without a class is
            // only logged.
            list->Items.push_back(std::move(job));
            for (const QString& file : after)
                if (auto save = extraSaveJob(machine, file))
                    list->Items.push_back(std::move(save));
            continue;
        }

        // Reached by sends and saves alike; they differ only in the terminal choice below, which a
        // save never needs.
        job->Prg = ecr.CreateProgram(job->ClassNumber);
        if (!job->Prg) {
            logLine(QStringLiteral("dmPending - %1 has no file %2, the job is dropped").arg(machineId).arg(job->ClassNumber));
            dropped.push_back(row);
            continue;
        }
        tEcrPrg& prg = *job->Prg;
        prg.SetMachine(machine.Context());
        job->TableName = prgTableFor(prg);
        if (job->ActionType == int(ActionType::SendProgram) && family && family->SendsToTerminals(prg)) {
            if (stored) {
                const QString opts = row.value("ConsolidateOpts").toString();
                TerminalChoice choice{};
                // A short text leaves the remaining terminals off: "01" chooses terminal 2 alone.
                // Characters past the sixteenth are ignored.
                for (int t = 0; t < qMin<int>(opts.size(), kTerminals); ++t)
                    choice[t] = opts[t] == QLatin1Char('1');
                setTerminals(prg, choice);
            } else if (!terminalsAsked) {
                terminalsAsked = true;
                // Stays empty both when no dialog is set and when the dialog returns no choice;
                // either way this send is dropped.
                std::optional<TerminalChoice> selected;
                if (IPendingDialogs* dialogs = pendingDialogs())
                    selected = dialogs->Terminals(machine, prg);
                else
                    logLine(QStringLiteral("dmPending - no stored terminals for %1 of %2, the send is dropped")
                                .arg(prg.GetPrgName(), machineId));
                if (!selected) {
                    dropped.push_back(row);
                    continue;
                }
                // Keeps the full selection even if this file goes to terminal 1 only. With 1 and 3
                // chosen, such a file gets 1, and a later one without that limit still gets 1 and
                // 3.
                remembered = *selected;
                setTerminals(prg, family->FirstTerminalOnly(machine, prg, true) ? terminalOneOnly() : *selected);
            } else {
                setTerminals(prg, family->FirstTerminalOnly(machine, prg, false) ? terminalOneOnly() : remembered);
            }
        }
        list->Items.push_back(std::move(job));
    }

    if (!dropped.empty()) {
        // With three rows and two dropped, the pending row and the list remain. With all three
        // dropped, the pending row goes too and the caller gets nullptr with code 0.
        const bool noneLeft = dropped.size() == rows.size();
        deleteDropped(folder, pendingNumber, dropped, noneLeft);
        if (noneLeft)
            return nullptr;
    }
    // A pending row that had no items drops nothing, so it arrives here and yields a list without
    // jobs, not nullptr.
    return list;
}
