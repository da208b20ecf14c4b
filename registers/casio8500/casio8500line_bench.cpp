// How close a Casio 8500 send and save of 1,600 departments come to the line rate: the
// simulated register over a pseudo-terminal, paced at 9600 baud (960 bytes a second) both
// for what it sends and what it takes in. The bound of each job is its bytes on the wire at
// that rate plus the prescribed pauses (before the EOT of the command and before the PC's
// "C" or data); the ratio is the job's time over its bound.
#include "registers/casio8500/programming/dept.h"
#include "platform/testing/benchsize.h"
#include "registers/casio/casiofamily.h"

#include "engine/commitem.h"
#include "engine/commlog.h"
#include "engine/commmachine.h"
#include "engine/testing/benchmachine.h"
#include "platform/clock/tickspeed.h"
#include "platform/line/serialline.h"
#include "platform/testing/wirecount.h"
#include "platform/table/tablesession.h"
#include "protocols/casio/tdmcommcasio8500.h"
#include "tools/simulator/casio8500dialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kRate = 960;
const int kRows = platform::benchSize(1600, 40);
const QString kMachine = QStringLiteral("BENCH");

void fillDepartments(tEcrPrgCasio8500Dept& dept)
{
    auto t = dept.Machine().OpenPrgTable(dept);
    platform::Transaction transaction = t->session().transaction();
    for (int i = 1; i <= kRows; ++i) {
        t->append();
        t->setValue("DeptNumber", i);
        t->setValue("Description", QStringLiteral("DEPT %1").arg(i));
        t->setValue("Price1", (i % 5000) / 100.0);
        t->setValue("TaxStatus", i % 16);
        t->setValue("Group1", i % 99);
        t->post();
    }
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(kMachine);
    RegisterCasioFamily();
    {
        tEcrPrgCasio8500Dept dept;
        dept.SetMachine(tMachineContext(kMachine));
        fillDepartments(dept);
    }

    auto dialect = std::make_unique<sim::Casio8500Dialect>();
    dialect->setBytesPerSecond(kRate);
    dialect->setReadyInterval(20);
    sim::SimulatorCore core(std::move(dialect));
    platform::SerialLine line(core.openPty());
    platform::WireCount wire(line);
    line.open();

    tCommMachine machine;
    machine.SetMachineId(kMachine);
    machine.LoadMachineRow();
    machine.BaudRate = 9600;
    tCommLog log;
    int result = 0;
    TdmCommCasio8500 module;
    module.Create(log, 0, 0, line, machine, [&](int code) { result = code; }, platform::SystemTickClock::instance());
    const double pauses = 2.0 * TdmCommCasio8500::kTurnTicks / platform::kTicksPerSecond;

    bool good = true;
    for (ActionType kind : {ActionType::SendProgram, ActionType::SaveProgram}) {
        tCommItem item;
        item.ActionType = int(kind);
        auto dept = std::make_unique<tEcrPrgCasio8500Dept>();
        dept->SetMachine(tMachineContext(kMachine));
        item.Prg = std::move(dept);
        result = 0;
        wire.bytes = 0;
        QElapsedTimer clock;
        clock.start();
        module.RunJob(item);
        while (result == 0 && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = clock.elapsed() / 1000.0;
        const double bound = double(wire.bytes) / kRate + pauses;
        std::printf("%s of %d departments: %lld bytes on the wire, result %d\n",
                    kind == ActionType::SendProgram ? "send" : "save", kRows, wire.bytes, result);
        std::printf("  %.2f s, bound %.2f s, ratio %.3f (goal <= 1.10)\n", seconds, bound, seconds / bound);
        good = good && result == int(CommResult::mpmPollSuccessful);
    }
    if (!good)
        std::printf("%s\n", qPrintable(log.text()));
    return good ? 0 : 1;
}
