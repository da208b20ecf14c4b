// Saving a Sharp 600 PLU file of 32,767 records from the simulated register over localhost
// TCP, one run: the TCP/IP module from its command to the finished work file, against a raw
// QTcpSocket reading the same frames after the same command (each frame by its length, to
// the last, then the empty acknowledgement). No prescribed pause lies on this path. Prints
// both and the ratio (goal <= 2x). Run with `make bench`.
#include "registers/sharp600/programming/plu.h"

#include "engine/testing/benchmachine.h"
#include "engine/workfile.h"
#include "platform/testing/benchsize.h"
#include "platform/testing/benchtimer.h"
#include "protocols/sharp/sharptcpframe.h"
#include "registers/sharp600/tcpbench.h"
#include "tools/simulator/fixture.h"

#include <QCoreApplication>
#include <cstdio>

void RegisterSharp600Family();

namespace {

const int kRecords = platform::benchSize(32767, 300);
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

// The same save over a plain socket: the command, then each frame by its length to 'D'.
int rawSave(quint16 port, const QByteArray& command)
{
    int frames = 0;
    rawSharpExchange(port, command, [&frames](const QByteArray& frame, QTcpSocket& socket) {
        ++frames;
        if (frame.at(4) != 'D')
            return false;
        socket.write(sharp::tcp::emptyAck(kAddress, 1));
        return true;
    });
    return frames;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    RegisterSharp600Family();
    const sim::Fixture fixture = pluFixture();
    tEcrPrgBenchPlu plu;
    const QByteArray command = sharp::tcp::commandFrame(kAddress, 0, sharp::saveRequest(plu, false));

    // each side's best of two runs taken in turns, each against a register of its own
    double raw = 1e12, ours = 1e12;
    int rawFrames = 0, result = 0, blocks = 0;
    for (int round = 0; round < 2; ++round) {
        {
            quint16 port = 0;
            const auto core = startSharp600(fixture, port);
            raw = std::min(raw, platform::millis([&] { rawFrames = rawSave(port, command); }));
        }
        tCommItem item;
        item.ActionType = int(ActionType::SaveProgram);
        auto prg = std::make_unique<tEcrPrgBenchPlu>();
        prg->SetMachine(tMachineContext(QStringLiteral("BENCH")));
        tEcrPrgBenchPlu* saved = prg.get();
        item.Prg = std::move(prg);
        ours = std::min(ours, timeSharp600TcpJob(fixture, item, nullptr, result));
        blocks = saved->blocks;
    }
    std::printf("raw QTcpSocket save of %d PLUs: %d frames, %.1f ms\n", kRecords, rawFrames, raw);
    std::printf("TdmCommSharpTcpIp save: result %d, %d blocks in the work file, %.1f ms -> %.2fx (goal <= 2x)\n", result,
                blocks, ours, ours / raw);
    return result == int(CommResult::mpmPollSuccessful) ? 0 : 1;
}
