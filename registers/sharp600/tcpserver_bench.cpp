// Polling a Sharp 600's Server report of 60 servers x 100 lines (66,000 bytes of records)
// from the simulated register over localhost TCP: the TCP/IP module from the job's start to
// the finished work file and the status check after it, against a raw QTcpSocket reading the
// same frames after the same request (each frame by its length, to the 61st). The report is
// read and not printed, so its RJE waits for no print; the three prescribed pauses on the path
// (before the request, the RJE and the status check) are timed at a hundredth of their length
// and taken off the module's time. Prints both and the ratio (goal <= 2x), and how much of the module's time
// went to its tables (SQLite), which the raw read does not touch. Run with `make bench`.
#include "registers/sharp600/reports/server.h"

#include "engine/tableschema.h"
#include "engine/testing/benchmachine.h"
#include "engine/workfile.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"
#include "platform/testing/benchtimer.h"
#include "protocols/sharp/sharpfaces.h"
#include "protocols/sharp/sharprequests.h"
#include "protocols/sharp/sharptcpframe.h"
#include "registers/sharp600/tcpbench.h"
#include "tools/simulator/fixture.h"

#include <QCoreApplication>
#include <cstdio>

void RegisterSharp600Family();

namespace {

const int kServers = platform::benchSize(60, 4);
const int kLines = platform::benchSize(100, 10);
constexpr quint8 kAddress = 114;
// the pauses shortened to a hundredth (a tick 0.55 ms, the error in taking them off), the
// next frame still awaited 35 ms
constexpr double kTickSpeed = 100;

// Milliseconds the poll spends in its tables (SRV parameters, allocation, the poll's row),
// counted apart to show how much of the module's time is SQLite's rather than the line's.
double tablesMs = 0;

// The Server report whose poll ends with the work file: the records are not decoded, so the
// time is the line's, the module's and that of the poll's row.
class tEcrRptBenchServer : public tEcrRptSharp600Server {
public:
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override
    {
        tablesMs += platform::millis([&] {
            tEcrRptSharp600Server::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
        });
    }
    void RptFlToTbl(tWorkFile& workFile, const QString&) override { blocks = workFile.openForReading(); }
    qint32 blocks = 0;
};

// A stand-alone register (SRV parameters) whose allocation holds the 60 servers of file 81.
class BenchTables : public SharpModelTables {
public:
    explicit BenchTables(QString folder) : m_folder(std::move(folder))
    {
        FieldDefs srv;
        AddFieldDef(1, QStringLiteral("InLineSystem"), FieldType::Boolean, 0, false, srv);
        AddFieldDef(2, QStringLiteral("RegisterIs"), FieldType::Integer, 0, false, srv);
        fill(QStringLiteral("BenchSrv"), srv, {false, 1});
        FieldDefs alloc;
        AddFieldDef(1, QStringLiteral("FileNumber"), FieldType::Integer, 0, false, alloc);
        AddFieldDef(2, QStringLiteral("Records"), FieldType::Integer, 0, false, alloc);
        fill(QStringLiteral("BenchAlloc"), alloc, {81, kServers});
    }
    std::unique_ptr<platform::Table> OpenSrvParameters(const tMachineContext&) override { return open("BenchSrv"); }
    std::unique_ptr<platform::Table> OpenFileAlloc(const tMachineContext&) override { return open("BenchAlloc"); }
    std::unique_ptr<platform::Table> OpenInlineSatellites(const tMachineContext&) override { return nullptr; }

private:
    void fill(const QString& name, const FieldDefs& defs, const QVariantList& row)
    {
        CreateOrRestructureTable(m_folder, defs, {}, name);
        platform::Table table(m_folder, name);
        table.open();
        table.append();
        for (int i = 0; i < row.size(); ++i)
            table.setValue(defs[i].name, row[i]);
        table.post();
    }
    std::unique_ptr<platform::Table> open(const char* name)
    {
        auto table = std::make_unique<platform::Table>(m_folder, QString::fromLatin1(name));
        tablesMs += platform::millis([&] { table->open(); });
        return table;
    }
    QString m_folder;
};

// The register's Server report: each server's 100 lines, the first the next-server mark
// (label 1001), then label, amount and quantity in packed decimal (11 bytes a line).
sim::Fixture serverFixture()
{
    QList<QByteArray> blocks{QByteArray(1, '\0')};
    for (int s = 0; s < kServers; ++s) {
        for (int n = 0; n < kLines; ++n) {
            const int label = n == 0 ? 0x1001 : n;
            QByteArray r;
            r += char(label >> 8);
            r += char(label & 0xFF);
            r += QByteArray::fromHex("0000" + QByteArray::number(n).rightJustified(4, '0') + "5C");
            r += QByteArray::fromHex(QByteArray::number(s).rightJustified(6, '0') + "0C");
            blocks << r;
        }
    }
    sim::Fixture fixture;
    fixture.setBlocks(QStringLiteral("report-52"), blocks);
    return fixture;
}

// The same read over a plain socket: the request, then each frame by its length to the
// header and one frame a server (the request's acknowledgement carries no report).
qint64 rawRead(quint16 port, const QByteArray& request)
{
    int frames = 0;
    return rawSharpExchange(port, request, [&frames](const QByteArray& frame, QTcpSocket&) {
        if (frame.at(4) != 0x01)
            ++frames;
        return frames >= kServers + 1;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    const platform::ScopedTickSpeed speed(kTickSpeed);
    RegisterSharp600Family();
    auto tables = std::make_shared<BenchTables>(home.folder);
    const sim::Fixture fixture = serverFixture();
    const double pauses = (TdmCommSharpTcpIp::kReadPauseTicks + TdmCommSharpTcpIp::kReportRjePauseTicks
                           + TdmCommSharpTcpIp::kStatusPauseTicks)
                        * platform::tickMs();

    // each side's best of two runs taken in turns, each against a register of its own
    double raw = 1e12, ours = 1e12, oursTables = 0;
    qint64 rawBytes = 0;
    int result = 0, blocks = 0;
    for (int round = 0; round < 2; ++round) {
        tMachineContext context(QStringLiteral("BENCH"));
        auto report = std::make_unique<tEcrRptBenchServer>();
        report->SetMachine(context);
        report->SetOption(ReportOption::PrintType, 3);   // read, not printed: no print wait
        report->SetOption(ReportOption::Mode, 0);
        {
            report->SkipZeroRows = false;
            sharp::RequestLine stand;   // a stand-alone 600, no registers chosen
            stand.model = 2;
            const QByteArray request = sharp::tcp::commandFrame(kAddress, 0, sharp::tcpReportRequest(*report, stand));
            quint16 port = 0;
            const auto core = startSharp600(fixture, port);
            raw = std::min(raw, platform::millis([&] { rawBytes = rawRead(port, request); }));
        }
        tCommItem item;
        item.ActionType = int(ActionType::PollRegister);
        tEcrRptBenchServer* polled = report.get();
        item.TableName = report->GetTableName();
        item.Rpt = std::move(report);
        tablesMs = 0;
        const double total = timeSharp600TcpJob(fixture, item, tables, result);
        if (total - pauses < ours) {
            ours = total - pauses;
            oursTables = tablesMs;
        }
        blocks = polled->blocks;
    }
    std::printf("raw QTcpSocket read of the Server report (%d servers x %d lines): %lld bytes, %.1f ms\n", kServers,
                kLines, static_cast<long long>(rawBytes), raw);
    std::printf("TdmCommSharpTcpIp Server poll: result %d, %d blocks in the work file, %.1f ms without the %.1f ms of "
                "prescribed pauses -> %.2fx (goal <= 2x)\n",
                result, blocks, ours, pauses, ours / raw);
    std::printf("  of which %.1f ms opening the SRV, allocation, poll and report tables and adding the poll's row "
                "(SQLite); without them %.2fx\n",
                oursTables, (ours - oursTables) / raw);
    return result == int(CommResult::mpmPollSuccessful) ? 0 : 1;
}
