// Saving a Sharp 600 PLU file of 32,767 records from the simulated register over localhost
// TCP, one run: the TCP/IP module from its command to the finished work file, against a raw
// QTcpSocket reading the same frames after the same command (each frame by its length, to
// the last, then the empty acknowledgement). No prescribed pause lies on this path. Prints
// both and the ratio (goal <= 2x). Run with `make bench`.
#include "registers/sharp600/programming/plu.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/folders.h"
#include "engine/testing/benchmachine.h"
#include "engine/workfile.h"
#include "platform/line/tcpline.h"
#include "platform/testing/benchtimer.h"
#include "platform/testing/scopedenv.h"
#include "protocols/sharp/sharptcpframe.h"
#include "protocols/sharp/tdmcommsharptcpip.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>

void RegisterSharp600Family();

namespace {

constexpr int kRecords = 32767;
constexpr quint8 kAddress = 114;

// The PLU file whose save ends with the work file: the rows are not decoded, so the time is
// the line's and the module's.
class tEcrPrgBenchPlu : public tEcrPrgSharp600PLU {
public:
    void PrgFlToTbl(tWorkFile& workFile, platform::Table&) override { blocks = workFile.openForReading(); }
    qint32 blocks = 0;
};

// The register's PLU file: the allocation entry of file 17 as its header, 32,767 records.
sim::Fixture pluFixture()
{
    const sim::Fixture alloc = sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-alloc.txt"));
    QByteArray header;
    for (const QByteArray& entry : alloc.blocks(QStringLiteral("file-alloc")))
        if (entry.mid(6, 2) == "11")
            header = entry;
    int bytes = 0;
    for (int i = 0; i < 80; ++i)
        bytes += header.mid(24 + 2 * i, 2).toInt(nullptr, 16);
    sim::Fixture fixture;
    QList<QByteArray> blocks{header};
    const int perBlock = 992 / (2 * bytes);
    for (int first = 0; first < kRecords; first += perBlock) {
        const int n = std::min(perBlock, kRecords - first);
        QByteArray block = "0000" + QByteArray::number(n, 16).toUpper().rightJustified(2, '0') + "00";
        for (int k = first; k < first + n; ++k)
            block += QByteArray::number(k + 1).rightJustified(14, '0') + QByteArray(2 * bytes - 14, 'A');
        blocks << block;
    }
    fixture.setBlocks(QStringLiteral("file-11"), blocks);
    return fixture;
}

std::unique_ptr<sim::SimulatorCore> startRegister(const sim::Fixture& fixture, quint16& port)
{
    auto dialect = std::make_unique<sim::SharpDialect>();
    dialect->setModel(QStringLiteral("600"), {});
    auto core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture);
    port = core->listenTcp(0);
    return core;
}

// The same save over a plain socket: the command, then each frame by its length to 'D'.
int rawSave(quint16 port, const QByteArray& command)
{
    QTcpSocket socket;
    QByteArray held;
    int frames = 0;
    bool done = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(command); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        held += socket.readAll();
        qsizetype at = 0;
        while (held.size() - at >= 2) {
            const int length = (quint8(held.at(at)) << 8) | quint8(held.at(at + 1));
            if (held.size() - at < length + 3)
                break;
            ++frames;
            if (held.at(at + 4) == 'D') {
                done = true;
                socket.write(sharp::tcp::emptyAck(kAddress, 1));
            }
            at += length + 3;
        }
        held.remove(0, at);
    });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer limit;
    limit.start();
    while (!done && limit.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    platform::ScopedEnv env("NORVAPOLL_HOME", home.path());
    RegisterSharp600Family();
    const QString folder = dataPath(QStringLiteral("Polling"));
    AddBenchMachine(folder, QStringLiteral("BENCH"));
    const sim::Fixture fixture = pluFixture();
    tEcrPrgBenchPlu plu;
    const QByteArray command = sharp::tcp::commandFrame(kAddress, 0, sharp::saveRequest(plu, false));

    // each side's best of two runs taken in turns, each against a register of its own
    double raw = 1e12, ours = 1e12;
    int rawFrames = 0, result = 0, blocks = 0;
    for (int round = 0; round < 2; ++round) {
        {
            quint16 port = 0;
            const auto core = startRegister(fixture, port);
            raw = std::min(raw, platform::millis([&] { rawFrames = rawSave(port, command); }));
        }
        quint16 port = 0;
        const auto core = startRegister(fixture, port);
        tCommMachine machine;
        machine.SetMachineId(QStringLiteral("BENCH"));
        machine.LoadMachineRow();
        machine.Model = 2;
        machine.PCAddress = QStringLiteral("10.0.0.114");
        platform::TcpLine line(QStringLiteral("127.0.0.1"), port);
        line.open();
        QElapsedTimer wait;
        wait.start();
        while (!line.isOpen() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        tCommLog log;
        TdmCommSharpTcpIp module;
        result = 0;
        module.Create(log, 0, 0, line, machine, [&result](int code) { result = code; }, platform::SystemTickClock::instance());
        tCommItem item;
        item.ActionType = int(ActionType::SaveProgram);
        auto prg = std::make_unique<tEcrPrgBenchPlu>();
        prg->SetMachine(tMachineContext(QStringLiteral("BENCH")));
        tEcrPrgBenchPlu* saved = prg.get();
        item.Prg = std::move(prg);
        ours = std::min(ours, platform::millis([&] {
            module.RunJob(item);
            QElapsedTimer limit;
            limit.start();
            while (result == 0 && limit.elapsed() < 120000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }));
        blocks = saved->blocks;
    }
    std::printf("raw QTcpSocket save of %d PLUs: %d frames, %.1f ms\n", kRecords, rawFrames, raw);
    std::printf("TdmCommSharpTcpIp save: result %d, %d blocks in the work file, %.1f ms -> %.2fx (goal <= 2x)\n", result,
                blocks, ours, ours / raw);
    return result == int(CommResult::mpmPollSuccessful) ? 0 : 1;
}
