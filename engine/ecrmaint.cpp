#include "engine/ecrmaint.h"

#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/programini.h"
#include "engine/machine.h"
#include "engine/recentlist.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"

namespace {

IProgramScreens* g_screens = nullptr;

QString recentKey(int place)
{
    return QStringLiteral("Recent%1").arg(place + 1);
}

}  // namespace

IProgramScreens* programScreens()
{
    return g_screens;
}

void setProgramScreens(IProgramScreens* screens)
{
    g_screens = screens;
}

std::array<int, 5> ReadRecentList(const QString& machineId)
{
    std::array<int, 5> recent;
    const platform::IniFile ini(programIniPath());
    for (int i = 0; i < int(recent.size()); ++i)
        recent[size_t(i)] = ini.readInteger(machineId, recentKey(i), kRecentEmpty);
    return recent;
}

void WriteRecentList(const QString& machineId, const std::array<int, 5>& recent)
{
    UpdateProgramIni([&](platform::IniFile& ini) {
        for (int i = 0; i < int(recent.size()); ++i)
            ini.writeInteger(machineId, recentKey(i), recent[size_t(i)]);
    });
}

QList<platform::NavItem> RecentListItems(const tEcr& ecr, QList<int>* programs)
{
    QList<platform::NavItem> items;
    for (const int index : ecr.Recent) {
        const QString name = ecr.ProgramName(index);
        if (name.isEmpty())
            continue;
        items.append({name});
        if (programs)
            programs->append(index);
    }
    return items;
}

namespace ecrmaint {

void LoadRecent(tEcr& ecr)
{
    if (!CurrentMachine || CurrentMachine->MachineId().isEmpty())
        return;
    try {
        ecr.Recent = ReadRecentList(CurrentMachine->MachineId());
    } catch (const platform::IniError&) {
        // An unreadable INI file leaves the list empty; the screens still open.
    }
}

void BuildRecentList(tEcr& ecr)
{
    platform::NavBarModel* bar = platform::mainNavBar();
    const int page = bar ? bar->indexOf(QStringLiteral("Most Recent")) : -1;
    if (page < 0)
        return;
    bar->setItems(page, RecentListItems(ecr));
    bar->setItemHandler(page, [](int item, const QString&) {
        if (!CurrentEcr)
            return;
        QList<int> programs;
        RecentListItems(*CurrentEcr, &programs);
        if (item >= 0 && item < programs.size())
            CurrentEcr->OpenProgramScreen(programs[item]);
    });
}

void OpenProgramScreen(tEcr& ecr, int index)
{
    IProgramScreens* screens = programScreens();
    // The shown screen works on CurrentEcrPrg: it goes only once the screen is gone.
    if (screens && !screens->CloseCurrentScreen())
        return;
    CurrentEcrPrg.reset();
    // A file without an object (no class yet, or none on this ROM) or without a screen (one
    // the Maintain page does not list: a send-only variant) leaves the panel empty and
    // nothing current, but still counts as opened.
    std::unique_ptr<tEcrPrg> prg = ecr.CreateScreenProgram(index);
    if (prg && !(prg->GetCapabilities() & kCapMaintainList))
        prg.reset();
    if (prg) {
        // The screen edits the selected machine's file.
        if (CurrentMachine && !CurrentMachine->MachineId().isEmpty())
            prg->SetMachine(SelectedMachineContext());
        CurrentEcrPrg = std::move(prg);
        if (screens)
            screens->ShowProgramScreen(ecr, index, *CurrentEcrPrg);
    }
    UpdateRecentList(ecr.Recent, index);
    BuildRecentList(ecr);
}

}  // namespace ecrmaint
