#pragma once
// The Polling mode object: fills the main window's navigation bar with the seven Polling
// pages (Machine List, Communications, Maintain, Setup, Preferences, Reports, Most Recent)
// and opens the screens behind them in the main window's client panel. It owns the mode's
// data (TdmPolling) and, while it lives, is the main window's side of opening programming
// screens (IProgramScreens).

#include "engine/ecrmaint.h"
#include "engine/tdmpolling.h"
#include "shell/pollingmode.h"
#include "shell/polling/pollingscreens.h"

#include <QMetaObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace platform {
class NavBarModel;
}

class tPollingApp final : public TMainApp, public PollingMode, private IProgramScreens {
public:
    // Pictures of the Images table, by page.
    enum Picture { PicPreferences = 3, PicMachineList = 4, PicCommunications = 5, PicMaintain = 6, PicSetup = 7,
                   PicReports = 8, PicRecent = 9 };
    static const QString kImageError;

    // Makes the mode's data (TdmPolling). Uses the main window (frmMainMenu) for screens
    // and the status bar.
    tPollingApp();
    // Frees the data, which writes the recent screens and the last machine; the bar's
    // pages go too, their handlers would outlive this object.
    ~tPollingApp() override;

    // The seven pages in order, with pictures from Images; when the pictures cannot be
    // read, the image error box and the same pages without pictures on a navy bar. The
    // selected machine's Maintain and Most Recent lists are filled again.
    void BuildBar(platform::NavBarModel& bar) override;
    // Selects the machine (TdmPolling::SelectMachine) and fills its Maintain and Most Recent
    // lists, or empties them when there is no register object.
    std::optional<MachineIds> selectMachine(const QString& machineId) override;

    TdmPolling& dmPolling() { return *m_dm; }

    // Page buttons and items.
    void MachineListClick();
    QStringList GetMachineIds() const;
    // Machine setup on the machine of list item `item`, or on a new machine without one.
    void MachineItemClick(std::optional<int> item);
    void CommunicationsClick(const QString& item);
    void MaintainClick() {}
    void SetupClick();
    void PreferencesClick();
    void ReportsClick();
    // After the data folder dialog ended with OK: no screen, no machine, empty Machine List,
    // Maintain and Most Recent lists, "No Machine Selected", tables reopened on the new
    // folders.
    void DataLocationChanged();

    // Closes and frees the screen shown and CurrentEcrPrg; false when the screen refused.
    bool CloseCurrentScreen() override;
    // Closes the screen shown, then opens the one `make` builds (nothing when `make` is
    // empty: that screen is not part of the program yet).
    void OpenScreen(const PollingScreens::Maker& make);

    // The bar this mode filled last (null before BuildBar).
    platform::NavBarModel* bar() const { return m_bar; }
    int pageIndex(const QString& caption) const;

private:
    void ShowProgramScreen(tEcr& ecr, int index, tEcrPrg& prg) override;
    bool HasProgramScreen(const tEcr& ecr, int index, const tEcrPrg& prg) const override;
    struct Pictures;
    Pictures readPictures();
    void addPages(platform::NavBarModel& bar, const Pictures* pictures);
    void fillMachinePages();
    void clearPage(const QString& caption);

    std::unique_ptr<TdmPolling> m_dm;
    QPointer<platform::NavBarModel> m_bar;
    QMetaObject::Connection m_screenClosed;
};
