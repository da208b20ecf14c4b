/*
 * Looks up a Sharp register's own tables before a job moves data, and settles how the job ends.
 * The helpers report mainly through shared members: State holds the outcome, and Skipped marks a
 * job that ended done without a transfer, which the stamping at the end of a send then checks. The
 * in-line flag read from the SRV table decides whether report requests name satellites, so that
 * table has to be read before a request line is built. Each table is opened for one call and
 * closed again when its pointer leaves scope.
 */
#include "protocols/sharp/tdmcommsharpbase.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <QStringList>

bool TdmCommSharpBase::allocationCheck()
{
    const tEcrPrgSharp* prg = sharpPrg();
    // A program that is not a Sharp one, or whose allocation number is 0, has nothing to look up,
    // so the job goes on.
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
    // With no table provider the pointer stays null and takes the same path as a table that fails
    // to open.
    std::unique_ptr<platform::Table> srv = m_tables ? m_tables->OpenSrvParameters(CurMachine->Context()) : nullptr;
    if (!srv || !srv->isOpen())
        return false;
    srv->first();
    InLineSystem = srv->value(QStringLiteral("InLineSystem")).toBool();
    // Only the settings for the chosen direction are refreshed; the others keep their values from
    // an earlier call.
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
    // An empty table and one that cannot be opened both give 0, so a caller cannot tell them
    // apart.
    return sats && sats->isOpen() ? int(sats->recordCount()) : 0;
}

QString TdmCommSharpBase::SatelliteList(platform::Table* satellites, int masterTerminal) const
{
    const tEcrRpt* report = RptItem ? RptItem->Rpt.get() : nullptr;
    if (!InLineSystem || !report || !satellites || report->GetConsolidateFlag(2) != 0)
        return {};
    QList<sharp::InLineEntry> entries;
    // Without a TerminalNumber column every entry gets terminal 0.
    const bool terminals = satellites->hasField(QStringLiteral("TerminalNumber"));
    for (bool more = satellites->first(); more; more = satellites->next())
        entries.append({satellites->value(QStringLiteral("RegisterNumber")).toInt(),
                        terminals ? satellites->value(QStringLiteral("TerminalNumber")).toInt() : 0});
    // the registers by their places in the report options' list, as the list names them
    const sharp::InLinePositions at = sharp::inLinePositions(entries, masterTerminal);
    QStringList list;
    // "Master as standalone" (position 1) is read alone, naming no register
    for (int i = 3; i <= 16; ++i) {
        // A negative entry means the list has no register at this position, so a flag set there is
        // ignored.
        const int entry = at.entryAt(i);
        if (report->GetConsolidateFlag(i) == 0 || entry < 0)
            continue;
        // With flags 3 and 5 set and registers 1 and 12 at those positions, the result is
        // "000001,000012".
        list << QString::number(entries[entry].registerNumber).rightJustified(6, QLatin1Char('0'));
    }
    return list.join(QLatin1Char(','));
}

// What the report's requests need of the machine; the satellites' table is read only for
// the requests that name satellites, on the models that have one.
sharp::RequestLine TdmCommSharpBase::requestLine(bool withSatellites) const
{
    sharp::RequestLine line;
    line.model = CurMachine->Model;
    line.inLine = InLineSystem;
    line.registerIsZero = RegisterIsZero;
    line.selection = selection();
    if (withSatellites && model600or700() && InLineSystem) {
        std::unique_ptr<platform::Table> sats = m_tables ? m_tables->OpenInlineSatellites(CurMachine->Context()) : nullptr;
        std::unique_ptr<platform::Table> preset = m_tables ? m_tables->OpenInlinePreset(CurMachine->Context()) : nullptr;
        const QString master = QStringLiteral("MasterTermNumber");
        // The master terminal falls back to 0 when the preset table, its field or its first row is
        // missing.
        const int masterTerminal =
            preset && preset->isOpen() && preset->hasField(master) && preset->first() ? preset->value(master).toInt() : 0;
        line.satellites = SatelliteList(sats.get(), masterTerminal);
    }
    return line;
}

int TdmCommSharpBase::selection() const
{
    const tEcrRpt* report = RptItem ? RptItem->Rpt.get() : nullptr;
    if (!report)
        return 0;
    if (!model600or700())
        return report->GetOption(ReportOption::ConsolidateType);
    int bits = 0;
    // Flags 1 and 4 give 2 + 16 = 18. Bit 0 stays clear, and flag 16 gives 65536, so the result
    // needs more than 16 bits.
    for (int i = 1; i <= 16; ++i)
        if (report->GetConsolidateFlag(i) != 0)
            bits |= 1 << i;
    return bits;
}

tEcrPrgSharp* TdmCommSharpBase::sharpPrg() const
{
    // The cast gives null for a program of another type, so callers must test the result.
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
    // PrgItem and its program must be set here, as neither is tested.
    NoteDeletionsLeftOnRegister(*PrgItem->Prg);
    Skipped = true;
    State = PollState::PollDone;
}

void TdmCommSharpBase::storeSavedProgram()
{
    try {
        AddLog(QStringLiteral("Saving Program to Database "));
        StoreReceivedProgram();
        AppendLog(QStringLiteral("Save Completed"));
        // The stamp comes after storing, so an exception from the store skips it and the
        // last-saved time stays as it was.
        CurMachine->SetLastSaved(PrgItem->Prg->GetPrgName(), QDateTime::currentDateTime());
        State = PollState::PollDone;
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
    }
}

bool TdmCommSharpBase::storeReport(const QString& saving)
{
    try {
        AddLog(saving);
        StoreReceivedReport();
        AppendLog(QStringLiteral("Save Completed"));
        for (const QString& note : RptItem->Rpt->PollNotes)
            AddLog(note);
        // Success leaves State alone, unlike storeSavedProgram, so the caller decides whether the
        // job is done or has more to read.
        return true;
    } catch (const std::exception& e) {
        AddLogEx(QString::fromUtf8(e.what()), true);
        State = PollState::PollFailed;
        return false;
    }
}

void TdmCommSharpBase::stampSentUnlessSkipped(const tEcrPrg& prg)
{
    // Skipped must be cleared when a job starts, or an earlier skipped job would suppress this
    // one's stamp.
    if (!Skipped)
        StampSent(prg, prg.GetPrgName());
}
