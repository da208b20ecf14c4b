#include "protocols/sharp/tdmcommsharpbase.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "platform/table/table.h"

#include <QDateTime>

bool TdmCommSharpBase::allocationCheck()
{
    const tEcrPrgSharp* prg = sharpPrg();
    if (!prg || prg->AllocFileNumber() == 0)
        return false;
    std::unique_ptr<platform::Table> alloc = m_tables ? m_tables->OpenFileAlloc(CurMachine->Context()) : nullptr;
    if (!alloc || !alloc->isOpen()) {
        // without the table nobody knows whether the register has the file: not a success
        AddLogEx(QStringLiteral("Unable to open the File Allocation table"), true);
        trace(QStringLiteral("Unable to open File Allocation"));
        State = PollState::PollFailed;
        return true;
    }
    if (alloc->locate({QStringLiteral("FileNumber")}, {prg->AllocFileNumber()}))
        return false;
    const QString text = prg->GetPrgName() + QStringLiteral(" Not Allocated");
    AddLogEx(text, true);
    trace(text);
    Skipped = true;
    State = PollState::PollDone;
    return true;
}

bool TdmCommSharpBase::readSrv(bool forSend)
{
    std::unique_ptr<platform::Table> srv = m_tables ? m_tables->OpenSrvParameters(CurMachine->Context()) : nullptr;
    if (!srv || !srv->isOpen())
        return false;
    srv->first();
    InLineSystem = srv->value(QStringLiteral("InLineSystem")).toBool();
    if (forSend) {
        BroadcastComm = srv->value(QStringLiteral("BroadcastComm")).toInt();
        AutomaticDownload = srv->value(QStringLiteral("AutomaticDownload")).toBool();
    } else {
        RegisterIsZero = srv->value(QStringLiteral("RegisterIs")).toInt() == 0;
    }
    return true;
}

int TdmCommSharpBase::satelliteRows()
{
    std::unique_ptr<platform::Table> sats = m_tables ? m_tables->OpenInlineSatellites(CurMachine->Context()) : nullptr;
    return sats && sats->isOpen() ? int(sats->recordCount()) : 0;
}

tEcrPrgSharp* TdmCommSharpBase::sharpPrg() const
{
    return PrgItem ? dynamic_cast<tEcrPrgSharp*>(PrgItem->Prg.get()) : nullptr;
}

tEcrRptSharp* TdmCommSharpBase::sharpRpt() const
{
    return RptItem ? dynamic_cast<tEcrRptSharp*>(RptItem->Rpt.get()) : nullptr;
}

bool TdmCommSharpBase::model600or700() const
{
    return CurMachine && CurMachine->Model >= 2;
}

void TdmCommSharpBase::nothingToSend(const QString& name)
{
    AddLogEx(QStringLiteral("No Data for: ") + name, true);
    Skipped = true;
    State = PollState::PollDone;
}

void TdmCommSharpBase::storeSavedProgram()
{
    try {
        AddLog(QStringLiteral("Saving Program to Database "));
        StoreReceivedProgram();
        AppendLog(QStringLiteral("Save Completed"));
        CurMachine->SetLastSaved(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
        State = PollState::PollDone;
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
    }
}

void TdmCommSharpBase::stampSentUnlessSkipped(const tEcrPrg& prg)
{
    if (!Skipped)
        StampSent(prg, prg.GetPrgName());
}
