#pragma once
// What the main window needs of the Polling mode: its data module and mode object together.
// The main window makes it through a factory the first time Polling is chosen (or a File or
// Tools menu item is used) and frees it when it closes; freeing it writes the recent screens
// and the last machine.

#include "engine/tdmpolling.h"   // MachineIds
#include "shell/tmainapp.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PollingMode : public IModuleApp {
public:
    // Makes the machine `machineId` the current machine (its register object, in maintenance
    // form, fills the Maintain and Most Recent pages). Its ids for the status bar, or nothing
    // when the Machine table does not hold it.
    virtual std::optional<MachineIds> selectMachine(const QString& machineId) = 0;
};

using PollingModeFactory = std::function<std::unique_ptr<PollingMode>()>;
