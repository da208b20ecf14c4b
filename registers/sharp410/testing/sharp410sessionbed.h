#pragma once
// A Sharp 410 machine (REG1) talking to a simulated register over a pseudo-terminal, in real
// time with scaled ticks: the job list, a run through the queue to its end, and the
// session's log.
#include "registers/sharp410/tecrsharp410.h"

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
};
