// Saving a TEC 1595 PLU file of 10,000 records (1,250 replies) from the simulated register
// over localhost TCP, one run: the module from its program request to the finished work
// file, against a raw QTcpSocket exchanging the same bytes with the same register (request,
// each reply read by its length word, each acknowledged). Prints both and the ratio (goal
// <= 2x). Run with `make bench`.
#include "protocols/tec/tdmcommtec1595.h"
#include "platform/testing/benchsize.h"
#include "protocols/tec/tecmessages.h"
#include "registers/tec1595/programming/plu.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/testing/benchmachine.h"
#include "engine/machine.h"
#include "engine/workfile.h"
#include "platform/line/tcpline.h"
#include "platform/table/table.h"
#include "platform/testing/benchtimer.h"
#include "tools/simulator/simulatorcore.h"
#include "tools/simulator/tecdialect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <cstdio>

namespace {

const int kRecords = platform::benchSize(10000, 300);

// The PLU file whose save ends with the work file: the rows are not decoded, so the time is
// the line's and the module's.
class tEcrPrgBenchPlu : public tEcrPrgTEC1595PLU {
public:
    void PrgFlToTbl(tWorkFile& workFile, platform::Table&) override { blocks = workFile.openForReading(); }
    qint32 blocks = 0;
};

QList<QByteArray> pluRecords()
{
    QList<QByteArray> records;
    for (int i = 0; i < kRecords; ++i) {
        QByteArray record(53, '\0');
        const QByteArray code = QByteArray::number(i + 1).rightJustified(14, '0');
        record.replace(0, 7, QByteArray::fromHex(code));
        record.replace(7, 16, QByteArray("ITEM").leftJustified(16, ' '));
        records << record;
    }
    return records;
}

// The same save over a plain socket: request, then each reply by its length, acknowledged.
// The register runs in this thread, so the socket is driven by the event loop too.
int rawSave(quint16 port)
{
    QTcpSocket socket;
    QByteArray held;
    int replies = 0;
    bool done = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(tec::ProgramRequest("4P7")); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        held += socket.readAll();
        while (held.size() >= tec::kHeadBytes && held.size() >= tec::kHeadBytes + tec::Reply{held}.length()) {
            const tec::Reply reply{held.left(tec::kHeadBytes + tec::Reply{held}.length())};
            held.remove(0, reply.bytes.size());
            ++replies;
            socket.write(tec::Acknowledgement());
            done = done || reply.letter() == 'E';
        }
    });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer limit;
    limit.start();
    while (!done && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return replies;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    sim::Fixture fixture;
    fixture.setBlocks("prg-4P7", pluRecords());

    // the raw socket against its own register
    double raw = 0;
    int rawReplies = 0;
    {
        sim::SimulatorCore core(std::make_unique<sim::TecDialect>(), fixture);
        const quint16 port = core.listenTcp(0);
        raw = platform::millis([&] { rawReplies = rawSave(port); });
    }

    // the module against a register of the same store
    sim::SimulatorCore core(std::make_unique<sim::TecDialect>(), fixture);
    const quint16 port = core.listenTcp(0);
    tCommMachine machine;
    machine.SetMachineId(QStringLiteral("BENCH"));
    machine.LoadMachineRow();
    platform::TcpLine line(QStringLiteral("127.0.0.1"), port);
    line.open();
    QElapsedTimer wait;
    wait.start();
    while (!line.isOpen() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    tCommLog log;
    TdmCommTec1595 module;
    int result = 0;
    module.Create(log, 0, 0, line, machine, [&result](int code) { result = code; }, platform::SystemTickClock::instance());
    tCommItem item;
    item.ActionType = int(ActionType::SaveProgram);
    auto prg = std::make_unique<tEcrPrgBenchPlu>();
    prg->SetMachine(tMachineContext(QStringLiteral("BENCH")));
    tEcrPrgBenchPlu* plu = prg.get();
    item.Prg = std::move(prg);
    const double ours = platform::millis([&] {
        module.RunJob(item);
        QElapsedTimer limit;
        limit.start();
        while (result == 0 && limit.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    });
    std::printf("raw QTcpSocket save of %d PLUs: %d replies, %.1f ms\n", kRecords, rawReplies, raw);
    std::printf("TdmCommTec1595 save: result %d, %d blocks in the work file, %.1f ms -> %.2fx (goal <= 2x)\n", result,
                plu->blocks, ours, ours / raw);
    return result == int(CommResult::mpmPollSuccessful) ? 0 : 1;
}
