#pragma once
// The maintenance side of a register model: the object the main window holds as CurrentEcr
// while a machine is selected. It opens programming screens in the main window and keeps
// the machine's five most recently opened screens ("Recent1".."Recent5" in the machine's
// section of the program INI file).
//
// Each family declares its maintenance classes from its model classes:
//     class tEcrMaintSharp410 final : public tEcrMaint<tEcrSharp410> {
//     public:
//         using tEcrMaint::tEcrMaint;
//         QString ClassName() const override { return QStringLiteral("tEcrMaintSharp410"); }
//     };
// The model class needs a constructor taking the ROM version.
//
// Making a maintenance object touches neither the bar nor the screen: other code makes them
// just to read names. Whoever installs a new CurrentEcr calls BuildProgramList() and
// BuildRecentList() to fill the bar's Maintain and Most Recent pages.
#include "engine/ecr.h"

#include <QList>
#include <QString>
#include <array>

class tEcrPrg;

class IEcrMaint {
public:
    virtual tEcr& GetObject() = 0;
    virtual void BuildProgramList() = 0;
    // Puts the recent files on the Most Recent page of the main window's bar.
    virtual void BuildRecentList() = 0;

protected:
    // The owner of the object frees it, never a holder of the interface.
    ~IEcrMaint() = default;
};

// The main window's side of opening a programming screen; the shell installs it.
class IProgramScreens {
public:
    virtual ~IProgramScreens() = default;
    // Closes and frees the screen shown in the main window (machine setup is only freed);
    // false when the screen refused to close and stays.
    virtual bool CloseCurrentScreen() = 0;
    // Makes the screen of file `index` of `ecr` on `prg` (which is CurrentEcrPrg) inside the
    // main window and shows it as the current screen.
    virtual void ShowProgramScreen(tEcr& ecr, int index, tEcrPrg& prg) = 0;
    // Whether a screen is built for file `index` of `ecr` (`prg` an object of its class): the
    // Maintain page lists no file whose click would leave the panel empty.
    virtual bool HasProgramScreen(const tEcr& ecr, int index, const tEcrPrg& prg) const
    {
        (void)ecr, (void)index, (void)prg;
        return true;
    }
};

IProgramScreens* programScreens();
// Installs `screens` (not owned; nullptr removes them).
void setProgramScreens(IProgramScreens* screens);

// "Recent1".."Recent5" of the section `machineId` of the program INI file (100 each when
// missing).
std::array<int, 5> ReadRecentList(const QString& machineId);
// Writes them back (the Polling data module does when it closes). Throws platform::IniError.
void WriteRecentList(const QString& machineId, const std::array<int, 5>& recent);

// The Most Recent page's items: the name of each recent file, most recent first; empty
// places and files without a name add nothing. `programs` receives the file index of each item.
QList<platform::NavItem> RecentListItems(const tEcr& ecr, QList<int>* programs = nullptr);

// What every maintenance class does, written once.
namespace ecrmaint {
// The current machine's recent list, when a machine is selected.
void LoadRecent(tEcr& ecr);
void BuildRecentList(tEcr& ecr);
// Steps 2 to 5 of opening file `index`: replaces the screen and CurrentEcrPrg, moves the
// file to the front of the recent list and shows that list. A file the model has no object
// for closes the screen and leaves both empty, and still moves to the front; nothing
// happens when the shown screen refuses to close.
void OpenProgramScreen(tEcr& ecr, int index);
}  // namespace ecrmaint

template <class Model>
class tEcrMaint : public Model, public IEcrMaint {
public:
    explicit tEcrMaint(int romVersion)
        : Model(romVersion)
    {
        ecrmaint::LoadRecent(*this);
    }

    tEcr& GetObject() override { return *this; }
    void BuildProgramList() override { Model::BuildProgramList(); }
    void BuildRecentList() override { ecrmaint::BuildRecentList(*this); }
    void OpenProgramScreen(int index) override
    {
        Model::OpenProgramScreen(index);
        ecrmaint::OpenProgramScreen(*this, index);
    }
};
