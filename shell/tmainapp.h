#pragma once
// The mode objects of the main window: each mode (Polling, QuickBooks, archive) has one,
// made the first time the mode is chosen and kept until the main window closes.

#include <QStringList>

namespace platform {
class NavBarModel;
}

// What the main window asks of every mode object: fill the navigation bar with its pages.
class IModuleApp {
public:
    virtual ~IModuleApp() = default;
    // Asked each time the mode is chosen, before its bar is built (a mode's password); false
    // leaves the bar empty.
    virtual bool MayOpen() { return true; }
    virtual void BuildBar(platform::NavBarModel& bar) = 0;
};

// Base of the mode objects; it also supplies the names of the modes for the mode list.
class TMainApp {
public:
    virtual ~TMainApp() = default;

    enum Mode { Polling = 0, Inventory = 1, Glimmet = 2, Coffrel = 3, Ledgrin = 4 };
    // "Polling", "Inventory", "Glimmet", "Coffrel" (archive), "Ledgrin" (QuickBooks), in that order.
    QStringList ModuleNames() const;
};
