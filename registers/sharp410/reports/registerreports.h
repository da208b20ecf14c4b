#pragma once
// Registers the Sharp 410's department, cashier, hourly and PBLU report classes.
#include "engine/ecrregistry.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/tecrsharp410.h"

void RegisterSharp410ReportClasses();

namespace sharp410reports {

// A report by class, and by the name stored with a poll for Sharp model `model` (0: 410,
// 1: 420): `FirstRom`'s on the first ROM version, `SecondRom`'s on the second.
template <class FirstRom, class SecondRom>
void addByRom(int model)
{
    constexpr int second = tEcrSharp410::kSecondRom;
    EcrRptClasses().add<FirstRom>();
    EcrRptClasses().add<SecondRom>();
    EcrReportNames().add<FirstRom>(kSharpMfg, model, 0, second - 1);
    EcrReportNames().add<SecondRom>(kSharpMfg, model, second, second);
}

// One class for both ROM versions.
template <class Both>
void addForBoth(int model)
{
    EcrRptClasses().add<Both>();
    EcrReportNames().add<Both>(kSharpMfg, model, 0, tEcrSharp410::kSecondRom);
}

} // namespace sharp410reports
