#pragma once
// A Sharp 410 machine (REG1) talking to a simulated register over a pseudo-terminal, in real
// time with scaled ticks: the job list, a run through the queue to its end, and the
// session's log.
#include "registers/sharp410/tecrsharp410.h"

#include "engine/testing/recordgolden.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp/testing/sharpsessionbed.h"

void RegisterSharpFamily();

class Sharp410SessionBed : public SharpSessionBed {
protected:
    void SetUp() override
    {
        SharpSessionBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        setRom(0);
    }

    // REG1 is a Sharp 410 on ROM `rom` (0 or 2).
    void setRom(int rom)
    {
        ASSERT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}, {"Model", 0}, {"ROM Version", rom}}));
    }

    // REG1 on a simulated Sharp 410 of `rom` holding `fixture` (behind a modem when `modem`).
    tCommList list(bool modem, const QString& rom = QStringLiteral("RCC1A"), sim::Fixture fixture = {})
    {
        startSimulator(QStringLiteral("410"), rom, std::move(fixture));
        if (modem)
            core->setModem({"CONNECT 9600"});
        tCommList l;
        l.Machine = machine();
        l.Machine->CommPort = core->openPty();
        if (modem) {
            l.Machine->CommType = kCommModem;
            l.Machine->Phone = QStringLiteral("555-0199");
        }
        return l;
    }

    // A new session with the same simulated register.
    tCommList again()
    {
        tCommList l;
        l.Machine = machine();
        l.Machine->CommPort = core->openPty();
        return l;
    }

    // Runs `l`; each of its jobs must end well (`what` names the run in a failure).
    void runOk(tCommList& l, const std::string& what = {})
    {
        const int jobs = int(l.Items.size());
        run(l);
        EXPECT_EQ(record.statuses, QList<int>(jobs, kGood)) << what << "\n" << sessionLog.toStdString();
        record.statuses.clear();
    }

    // `columns` of REG1's table of `prg`.
    Rows rowsOf(const tEcrPrg& prg, const QStringList& columns)
    {
        auto table = OpenMachinePrgTable(*machine(), prg);
        return ReadRows(*table, columns);
    }
};
