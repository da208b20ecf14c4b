// How close a Sharp report read comes to the line rate: a report of more than 64 KiB read
// from the simulated register over a pseudo-terminal, the register pacing its output at
// 9600 baud (960 bytes a second). The bound is the bytes on the wire at that rate (a good
// read has no prescribed pause); the ratio is the read's time over the bound.
#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "platform/line/serialline.h"
#include "platform/testing/wirecount.h"
#include "protocols/sharp/tdmcommsharp.h"
#include "protocols/sharp/testing/sharptestfiles.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("NORVAPOLL_HOME", home.path().toLocal8Bit());
    constexpr int kRate = 960;

    QList<QPair<int, QString>> records;
    for (int i = 1, count = platform::benchSize(4800, 60); i <= count; ++i)
        records.append({i, QStringLiteral("ITEM%1").arg(i, 6, 10, QLatin1Char('0'))});
    sim::Fixture fixture;
    const QList<QByteArray> blocks = SharpTestBlocks(0x31, records, 60);
    fixture.setBlocks("file-31", blocks);
    qint64 reportBytes = 0;
    for (const QByteArray& b : blocks)
        reportBytes += b.size() + 4;

    auto dialect = std::make_unique<sim::SharpDialect>();
    dialect->setBytesPerSecond(kRate);
    sim::SimulatorCore core(std::move(dialect), fixture);
    platform::SerialLine line(core.openPty());
    platform::WireCount wire(line);
    line.open();

    tCommMachine machine;
    machine.SetMachineId(QStringLiteral("BENCH"));
    machine.MachineNumber = 1;
    machine.BaudRate = 9600;
    tCommLog log;
    int result = 0;
    TdmCommSharp module;
    module.Create(log, 0, 0, line, machine, [&](int code) { result = code; }, platform::SystemTickClock::instance());

    tCommItem item;
    item.ActionType = int(ActionType::PollRegister);
    item.Rpt = std::make_unique<tEcrRptSharpTest>();
    item.TableName = item.Rpt->GetTableName();
    QElapsedTimer clock;
    clock.start();
    module.RunJob(item);
    while (result == 0 && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = clock.elapsed() / 1000.0;
    const double bound = double(wire.bytes) / kRate;
    std::printf("report %lld bytes in %d blocks, %lld bytes on the wire, result %d\n", reportBytes,
                int(blocks.size()), wire.bytes, result);
    std::printf("read %.2f s, bound %.2f s, ratio %.3f (goal <= 1.10)\n", seconds, bound, seconds / bound);
    return result == int(CommResult::mpmPollSuccessful) ? 0 : 1;
}
