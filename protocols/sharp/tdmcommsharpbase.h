#pragma once
// What the two Sharp protocol modules share, the serial and modem one (tdmcommsharp.h) and the
// TCP/IP one (tdmcommsharptcpip.h): the tables of a Sharp 600/700 the jobs consult, the SRV
// settings a send or read needs, the allocation check, and one rule for what a job that
// ends done without moving a file stamps: nothing. A file the register has not allocated, or
// a send with nothing in it, leaves the file's last-sent and last-saved stamps alone, so a
// later "Changes Only" send still finds every change since the last real send.
#include "engine/commbase.h"
#include "protocols/sharp/sharpfaces.h"
#include "protocols/sharp/sharprequests.h"

#include <memory>

class TdmCommSharpBase : public TdmCommBase {
    Q_OBJECT

public:
    using TdmCommBase::TdmCommBase;

    // The Sharp 600/700 tables the jobs consult; without them those models' jobs that need
    // them fail ("Unable to open SRV Program").
    void SetModelTables(std::shared_ptr<SharpModelTables> tables) { m_tables = std::move(tables); }

    // The register numbers of the registers chosen in the report options' list (flags 3 to
    // 16: the master, then the other entries of `satellites`, sharp::inLinePositions with
    // `masterTerminal`), six digits each, "," between; empty off line or when "All" (flag 2)
    // is chosen. "Master as standalone" (flag 1) names no register: it is left out.
    QString SatelliteList(platform::Table* satellites, int masterTerminal = 0) const;

    // From the SRV parameters (readSrv).
    bool InLineSystem = false;
    bool RegisterIsZero = false;
    int BroadcastComm = 0;
    bool AutomaticDownload = false;

protected:
    // Before a file that exists on the register only when allocated: true when the job ends
    // here - "<name> Not Allocated" (State PollDone, Skipped) or no allocation table to tell
    // (PollFailed). False: the job goes on.
    bool allocationCheck();
    // The SRV parameters of a 600/700: false when the table cannot be opened.
    bool readSrv(bool forSend);
    // Rows of the in-line satellites table (the master's row among them); 0 without a table.
    int satelliteRows();

    // The registers chosen: on a 600/700 a bit per consolidation flag (bit i for flag i),
    // on a 410/420 the option ConsolidateType.
    int selection() const;
    // What the report's requests need of the machine; the satellites' table is read only for
    // the requests that name satellites, on the models that have one.
    sharp::RequestLine requestLine(bool withSatellites = false) const;

    tEcrPrgSharp* sharpPrg() const;
    tEcrRptSharp* sharpRpt() const;
    bool model600or700() const;
    void trace(const QString& mark) { AddPortLogEntry(mark); }
    // A job that ends done without a transfer: "No Data for: <name>", State PollDone, Skipped.
    void nothingToSend(const QString& name);
    // The received file into the job's table, stamped as saved (PollDone); a failure is
    // logged and fails the job (PollFailed), leaving the table as it was.
    void storeSavedProgram();
    // The received report into its table (StoreReceivedReport) under the log line `saving`,
    // and the notes its storing has; a failure is logged and fails the job (false).
    bool storeReport(const QString& saving);
    // After a send ended done: the stamps, unless it moved nothing.
    void stampSentUnlessSkipped(const tEcrPrg& prg);

    bool Skipped = false;   // the running job ended done without moving a file
    std::shared_ptr<SharpModelTables> m_tables;
};
