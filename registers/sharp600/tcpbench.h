#pragma once
// What the Sharp 600 TCP/IP benchmarks share: a simulated 600 listening on localhost, and the
// bench machine as a 600 on TCP/IP with its line opened to that register.
#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "platform/line/tcpline.h"
#include "platform/testing/benchtimer.h"
#include "protocols/sharp/tdmcommsharptcpip.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTcpSocket>
#include <functional>
#include <memory>

inline std::unique_ptr<sim::SimulatorCore> startSharp600(const sim::Fixture& fixture, quint16& port)
{
    auto dialect = std::make_unique<sim::SharpDialect>();
    dialect->setModel(QStringLiteral("600"), {});
    auto core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture);
    port = core->listenTcp(0);
    return core;
}

// The milliseconds of `item` run by the TCP/IP module for machine "BENCH" as a 600 (its frames
// carrying address 114) against a register of its own holding `fixture`, from the job's start
// to its result, which `result` gets.
inline double timeSharp600TcpJob(const sim::Fixture& fixture, tCommItem& item, std::shared_ptr<SharpModelTables> tables,
                                 int& result)
{
    quint16 port = 0;
    const auto core = startSharp600(fixture, port);
    tCommMachine machine;
    machine.SetMachineId(QStringLiteral("BENCH"));
    machine.LoadMachineRow();
    machine.Model = 2;
    machine.PCAddress = QStringLiteral("10.0.0.114");
    platform::TcpLine line(QStringLiteral("127.0.0.1"), port);
    line.open();
    platform::waitUntil([&line] { return line.isOpen(); }, 5000);
    tCommLog log;
    TdmCommSharpTcpIp module;
    module.SetModelTables(std::move(tables));
    result = 0;
    module.Create(log, 0, 0, line, machine, [&result](int code) { result = code; }, platform::SystemTickClock::instance());
    return platform::millis([&] {
        module.RunJob(item);
        platform::waitUntil([&result] { return result != 0; }, 120000);
    });
}

// A raw QTcpSocket's exchange with the register: `request` once connected, then each frame
// the register sends, cut by its length, to `onFrame` until it says the exchange is done.
// Returns the bytes read.
inline qint64 rawSharpExchange(quint16 port, const QByteArray& request,
                               const std::function<bool(const QByteArray& frame, QTcpSocket&)>& onFrame)
{
    QTcpSocket socket;
    QByteArray held;
    qint64 bytes = 0;
    bool done = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        const QByteArray in = socket.readAll();
        bytes += in.size();
        held += in;
        qsizetype at = 0;
        while (held.size() - at >= 2) {
            const int length = (quint8(held.at(at)) << 8) | quint8(held.at(at + 1));
            if (held.size() - at < length + 3)
                break;
            done = onFrame(held.mid(at, length + 3), socket) || done;
            at += length + 3;
        }
        held.remove(0, at);
    });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    platform::waitUntil([&done] { return done; }, 120000);
    return bytes;
}
