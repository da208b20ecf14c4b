// Storing what a register sent: the block work file of a save or a poll goes into its table.
// Every family's module calls these once its transfer has ended well.
#include "engine/commbase.h"
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"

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
    const tEcrPrg& prg = *PrgItem->Prg;
    return PrgTableName(CurMachine->GetPrgId(prg.GetPrgName()), prg.ClassName());
}

void TdmCommBase::StoreReceivedProgram()
{
    const WorkFileCloser closer{*WorkFile};
    FinishWorkFile();
    if (tblToUse)
        tblToUse->close();
    SetTableToUse(JobTableName());
    PrgItem->Prg->PrgFlToTbl(*WorkFile, *tblToUse);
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
    // register has already given the report up.
    if (!CreateOrRestructureTable(folder, report.GetFieldDefs(), report.GetIndexDefs(), table)
        && !platform::tablefiles::exists(folder, table))
        throw std::runtime_error(("Error opening " + table).toStdString());
    const std::unique_ptr<tEcrPrg> own = RptItem->Prg ? nullptr : report.CreateProgramObject();
    const tEcrPrg* prg = RptItem->Prg ? RptItem->Prg.get() : own.get();
    report.MachineId = CurMachine->MachineId();
    report.CreatePollRecord(prg ? prg->ClassName() : QStringLiteral("N/A"), CurMachine->MachineId(),
                            CurMachine->StoreNumber, CurMachine->MachineNumber, familyValue);
    report.RptFlToTbl(*WorkFile, table);
}
