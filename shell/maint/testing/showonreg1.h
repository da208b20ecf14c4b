#pragma once
// A programming screen standing alone as the Maintain page shows it, on a file of machine
// REG1, for the tests that edit a file on its screen between two sessions.
#include "engine/ecrprg.h"
#include "engine/machinecontext.h"

#include <memory>

// A screen on `prg` (CurrentEcrPrg from now on) for machine REG1, shown at 1200 x 760.
template <class Screen>
std::unique_ptr<Screen> ShowOnReg1(std::unique_ptr<tEcrPrg> prg)
{
    prg->SetMachine(tMachineContext(QStringLiteral("REG1")));
    CurrentEcrPrg = std::move(prg);
    auto screen = std::make_unique<Screen>(nullptr, nullptr);
    screen->resize(1200, 760);
    screen->show();
    return screen;
}
