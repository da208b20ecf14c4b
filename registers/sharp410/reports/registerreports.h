#pragma once
// Registers the Sharp 410's department, cashier, hourly and PBLU report classes.
#include "engine/ecrregistry.h"

void RegisterSharp410ReportClasses();

namespace sharp410reports {

// Report classes by class name; the model's report list picks each ROM's class.
template <class... Reports>
void add()
{
    (EcrRptClasses().add<Reports>(), ...);
}

} // namespace sharp410reports
