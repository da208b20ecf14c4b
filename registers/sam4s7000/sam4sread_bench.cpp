// How close a Sam4s report read comes to the line rate: a report of 64 KiB read from the
// simulated register over a pseudo-terminal, the register pacing its output at 9600 baud
// (960 bytes a second). The bound is the bytes on the wire at that rate (a good read has no
// prescribed pause); the ratio is the read's time over the bound (goal <= 1.10).
#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/ecr.h"
#include "platform/line/serialline.h"
#include "platform/testing/wirecount.h"
#include "protocols/sam4s/tdmcommsam.h"
#include "registers/families.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/testing/sam4stestreport.h"
#include "tools/simulator/sam4sdialect.h"
#include "tools/simulator/simulatorcore.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// `count` records of the test report in blocks of 185, as the register holds them.
QList<QByteArray> reportBlocks(int count)
{
    QList<QByteArray> blocks;
    for (int first = 0; first < count; first += 185) {
        const int last = std::min(count, first + 185) - 1;
        QByteArray block(1, char(190));
        block += char(first & 0xFF);
        block += char(first >> 8);
        block += char(last & 0xFF);
        block += char(last >> 8);
        for (int i = first; i <= last; ++i) {
            QByteArray record(7, '\0');
            sam4s::writeBcd(record, 0, 2, i + 1, false);
            sam4s::writeBcd(record, 2, 5, qint64(i) * 7 % 100000, true);
            block += record;
        }
        blocks << block;
    }
    return blocks;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("NORVAPOLL_HOME", home.path().toLocal8Bit());
    RegisterFamilies();
    constexpr int kRate = 960;

    sim::Fixture fixture;
    const QList<QByteArray> blocks = reportBlocks(platform::benchSize(65536 / 7, 185));
    fixture.setBlocks("sam4s-report-190", blocks);
    qint64 reportBytes = 0;
    for (const QByteArray& b : blocks)
        reportBytes += b.size();

    auto dialect = std::make_unique<sim::Sam4sDialect>();
    dialect->setBytesPerSecond(kRate);
    sim::SimulatorCore core(std::move(dialect), fixture);
    platform::SerialLine line(core.openPty());
    platform::WireCount wire(line);
    line.open();

    tCommMachine machine;
    machine.SetMachineId(QStringLiteral("BENCH"));
    machine.MachineNumber = 1;
    machine.StoreNumber = 1;
    machine.BaudRate = 9600;
    machine.Ecr = tMachine::CreateRegisterObject(kSam4sMfg, 0, false, 0);
    tCommLog log;
    int result = 0;
    TdmCommSam module;
    module.Create(log, 0, 0, line, machine, [&](int code) { result = code; }, platform::SystemTickClock::instance());

    tCommItem item;
    item.ActionType = int(ActionType::PollRegister);
    item.Rpt = std::make_unique<tEcrRptSam4sTestGroup>();
    item.Rpt->SetOption(ReportOption::FromRegister, 1);
    item.Rpt->SetOption(ReportOption::ToRegister, 1);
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
    if (result != int(CommResult::mpmPollSuccessful))
        std::printf("%s\n", log.text().toLocal8Bit().constData());
    return result == int(CommResult::mpmPollSuccessful) ? 0 : 1;
}
