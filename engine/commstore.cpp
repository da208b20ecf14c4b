// Storing what a register sent: the block work file of a save or a poll goes into its table.
// Every family's module calls these once its transfer has ended well. And the work file of a
// send, with the stamps a good one leaves.
#include "engine/commbase.h"
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

#include <QDateTime>

namespace {

// The work file is closed however the storing ends.
struct WorkFileCloser {
    tWorkFile& file;
    ~WorkFileCloser() { file.close(); }
};

} // namespace

QString TdmCommBase::JobTableName() const
{
    if (!PrgItem || !PrgItem->Prg)
        throw std::logic_error("A programming job names its file");
    if (!PrgItem->TableName.isEmpty())
        return PrgItem->TableName;
    // a file that fills another file's table (its target class) works on that table
    const tEcrPrg& prg = *PrgItem->Prg;
    const QString target = prg.GetTargetClassName();
    return PrgTableName(CurMachine->GetPrgId(prg.GetPrgName()), target == QLatin1String("N/A") ? prg.ClassName() : target);
}

void TdmCommBase::StoreReceivedProgram()
{
    const WorkFileCloser closer{*WorkFile};
    FinishWorkFile();
    if (tblToUse)
        tblToUse->close();
    SetTableToUse(JobTableName());
    PrgItem->Prg->PrgFlToTbl(*WorkFile, *tblToUse);
    // the table now holds what the register holds: no row deleted here is left there
    CurMachine->SetDeletedSinceSent(PrgItem->Prg->GetPrgName(), 0);
}

void TdmCommBase::StoreReceivedReport(int familyValue)
{
    if (!RptItem || !RptItem->Rpt)
        throw std::logic_error("A poll names its report");
    tEcrRpt& report = *RptItem->Rpt;
    const WorkFileCloser closer{*WorkFile};
    FinishWorkFile();
    QString folder;
    GetReportPath(QStringLiteral("Polling"), folder);
    const QString table = report.GetTableName();
    // A table that cannot be brought up to date but exists is used as it stands: the
    // register has already given the report up. A file of another table's columns (another
    // report's, another machine's copied over it) is no table of this report: its rows are
    // set aside, never restructured into this poll.
    const platform::RestructureResult prepared = BringTableToDefinition(
        folder, report.GetFieldDefs(), report.GetIndexDefs(), table, OtherColumns::SetAside);
    if (!prepared.ok && !platform::tablefiles::exists(folder, table))
        throw std::runtime_error(("Error opening " + table).toStdString());
    if (prepared.repaired || prepared.setAside)
        AddLog(prepared.message);
    const std::unique_ptr<tEcrPrg> own = RptItem->Prg ? nullptr : report.CreateProgramObject();
    const tEcrPrg* prg = RptItem->Prg ? RptItem->Prg.get() : own.get();
    report.MachineId = CurMachine->MachineId();
    report.CreatePollRecord(prg ? prg->ClassName() : QStringLiteral("N/A"), CurMachine->MachineId(),
                            CurMachine->StoreNumber, CurMachine->MachineNumber, familyValue);
    report.RptFlToTbl(*WorkFile, table);
}

// The file an "Append" or "Changes Only" variant extends (its parent class), made once per
// send: the work file and the stamps after a good send ask for it again.
const tEcrPrg& TdmCommBase::ParentPrg(const tEcrPrg& prg)
{
    const QString parentClass = prg.ParentClassName();
    if (m_sendParent && m_sendParentClass == parentClass)
        return *m_sendParent;
    m_sendParent = EcrPrgClasses().create(parentClass);
    m_sendParentClass = parentClass;
    if (!m_sendParent)
        throw std::runtime_error(QStringLiteral("%1 extends no known programming file").arg(prg.GetPrgName()).toStdString());
    return *m_sendParent;
}

bool TdmCommBase::PrepareSendFile(tEcrPrg& prg, const QString& name)
{
    try {
        WriteSendFile(prg, name);
        return true;
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return false;
    }
}

// Writes the work file of a send. A variant of a file (one with a parent class) sends that
// file's table: every row when it appends, only the rows changed since the parent was last
// sent when it sends changes only. The PLU files carry the scheduled sale prices.
void TdmCommBase::WriteSendFile(tEcrPrg& prg, const QString& name)
{
    const tEcrPrg::PartialSend part = prg.GetPartialSend();
    const platform::Filter changed = platform::Filter::eq(QStringLiteral("Changed"), true);
    if (part == tEcrPrg::PartialSend::Append) {
        const tEcrPrg& parent = ParentPrg(prg);
        SetTableToUse(PrgTableName(CurMachine->GetPrgId(parent.GetPrgName()), parent.ClassName()));
    } else {
        SetTableToUse(JobTableName());
    }
    tblToUse->clearFilter();
    if (part == tEcrPrg::PartialSend::ChangesOnly) {
        MarkChangedRecords(ParentPrg(prg).GetPrgName());
        tblToUse->close();
        tblToUse->setFilter(changed);
    }
    // a whole or changes-only send of a file with scheduled sales carries the running ones
    if (part != tEcrPrg::PartialSend::Append && prg.CreateSalePrg()) {
        tblToUse->close();
        tblToUse->clearFilter();
        // a part counts its sales from the whole file's last send, as it counts its changes
        ApplyPluSales(part == tEcrPrg::PartialSend::ChangesOnly ? ParentPrg(prg).GetPrgName() : name);
        if (part == tEcrPrg::PartialSend::ChangesOnly)
            tblToUse->setFilter(changed);
    }
    tblToUse->close();
    prg.TblToPrgFl(*WorkFile, *tblToUse, true);
}

// A good send of a variant also counts as a send of the file it extends, when the variant
// says so: every row of that file that changed before now has reached the register, so its
// next changes-only send starts from now. A whole file that replaces the register's takes the
// rows deleted here away there too; any other send carries no deletion, and says so.
void TdmCommBase::StampSent(const tEcrPrg& prg, const QString& name)
{
    const QDateTime now = QDateTime::currentDateTime();
    CurMachine->SetLastSent(name, now);
    if (prg.GetPartialSend() == tEcrPrg::PartialSend::None) {
        if (prg.WholeSendReplacesRegisterFile()) {
            CurMachine->SetDeletedSinceSent(name, 0);
            return;
        }
    } else if (prg.StampsParentWhenSent()) {
        try {
            CurMachine->SetLastSent(ParentPrg(prg).GetPrgName(), now);
        } catch (const std::exception& e) {
            AddLogEx(QString::fromUtf8(e.what()), true);
        }
    }
    NoteDeletionsLeftOnRegister(prg);
}

void TdmCommBase::NoteDeletionsLeftOnRegister(const tEcrPrg& prg)
{
    const tEcrPrg::PartialSend partial = prg.GetPartialSend();
    if (partial == tEcrPrg::PartialSend::Append)
        return;
    try {
        const tEcrPrg& wholePrg = partial == tEcrPrg::PartialSend::ChangesOnly ? ParentPrg(prg) : prg;
        const QString wholeFile = wholePrg.GetPrgName();
        const int deleted = CurMachine->GetDeletedSinceSent(wholeFile);
        if (deleted <= 0)
            return;
        const bool one = deleted == 1;
        const QString counted = QStringLiteral("%1 %2 deleted on this PC %3 on the register")
                                    .arg(deleted)
                                    .arg(one ? QStringLiteral("record") : QStringLiteral("records"),
                                         one ? QStringLiteral("stays") : QStringLiteral("stay"));
        const QString howToGo = wholePrg.WholeSendReplacesRegisterFile()
                                    ? QStringLiteral(" until \"%1\" is sent whole").arg(wholeFile)
                                    : QStringLiteral(": a send of \"%1\" only adds and changes records there, so delete %2 at the register")
                                          .arg(wholeFile, one ? QStringLiteral("it") : QStringLiteral("them"));
        AddLogEx(counted + howToGo, true);
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
    }
}
