#pragma once
// The main window of norvapoll: the mode list and navigation bar on the left, the client panel
// that hosts every screen, the status bar with the machine and program panels and the "Help",
// "Close" and "Exit" buttons, and the main menu of the Polling mode.

#include "platform/desktop/navbarmodel.h"
#include "platform/ipc/windowmessage.h"
#include "shell/pollingmode.h"

#include <QMainWindow>
#include <memory>

class NavBar;
class QDate;
class PicturePanel;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class ScreenHost;

namespace platform {
class DriveProbe;
class MessageEndpoint;
}

struct MainMenuOptions {
    const platform::DriveProbe* driveProbe = nullptr;   // null: the real mount probe
    PollingModeFactory pollingMode;                      // null: Polling has no data module
    // The archive mode ("Coffrel"); null: the mode answers "Coming Soon...".
    std::function<std::unique_ptr<IModuleApp>(ScreenHost&)> archiveMode;
    // The QuickBooks mode ("Ledgrin"); null: the mode answers "Coming Soon...".
    std::function<std::unique_ptr<IModuleApp>(ScreenHost&)> ledgrinMode = nullptr;
};

class TfrmMainMenu final : public QMainWindow {
    Q_OBJECT
public:
    static const QString kCaption;     // "Vantrel Norva": the scheduler finds us by it
    static const QString kNoMachine;   // "No Machine Selected"
    // Class name and caption other programs post their window messages to.
    static platform::WindowId windowId();

    // Builds the window and runs the start-up checks (FormCreate).
    explicit TfrmMainMenu(MainMenuOptions options = {}, QWidget* parent = nullptr);
    ~TfrmMainMenu() override;

    // Set when the start-up checks refused the program: it must end without showing the window.
    bool terminateRequested() const { return m_terminate; }

    // The mode switch; the mode is the mode list's current entry.
    void cbProgramChange();
    void ShowMachineStatus(const QString& machineId, const QString& programId);
    // Both status panels "No Machine Selected" (the selection was dropped).
    void ShowNoMachineStatus();
    static QString GetVersionText();   // "major.minor.release.build"
    static bool PasswordMatches(const QString& stored, const QString& entered);
    // The action "Close": closes and frees the screen shown.
    void ClosePrgExecute();

    // Menu items and buttons.
    void MachineClick();
    void CommunicateClick();
    void MaintainClick();
    void ReportsClick();
    void MostRecentClick();
    void Setup1Click();
    void Preferences1Click();
    void ExitClick();
    void HelpClick();
    void AboutClick();
    void btnHelpClick();
    void btnExitClick();

    // Window messages from other windows and programs.
    void WndProc(const platform::WindowMessage& message);
    // The calendar scheduler's messages; answers go to its window when it runs.
    void WMCloseProgram();
    void WMRequestDayData(qint64 day);
    void WMRunScheduleItem(qint64 scheduleId, qint64 scheduleItemsId);
    void WMRunPending();
    void WMAliveCheck();

    ScreenHost& screenHost() const { return *m_screens; }
    platform::NavBarModel& navBarModel() { return m_bar; }
    NavBar* navBar() const { return olbMain; }
    QComboBox* modeList() const { return cbProgram; }
    QWidget* childPanel() const;
    QString statusPanelText(int panel) const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenu();
    void buildStatusBar();
    void FormCreate();
    void FormShow();
    void checkDrive();
    void checkProgramFolder();
    void setStatusPanels(const QString& first, const QString& second);
    void ensurePollingMode();
    void switchToPolling();
    void switchToComingSoon();
    void switchToArchive();
    void switchToLedgrin();
    // The help pages of the mode shown and its Help button's topic (empty: the window's
    // current help keyword).
    void setModeHelp(const QString& helpFile, const QString& topic);
    void reselectLastMachine();
    void pressPollingPage(int page, bool closeAfterwards);
    void showPollingForScheduler();
    void writeDayList(const QDate& day);

    MainMenuOptions m_options;
    // The program-wide log folder and polling data path as they were before this window set
    // them: put back when it goes, so nothing run after it writes to folders it chose.
    QString m_logFolderBefore;
    QString m_pollingDataPathBefore;
    platform::NavBarModel m_bar;
    QComboBox* cbProgram = nullptr;
    int m_modeShown = -1;   // the mode list's entry whose mode is shown
    NavBar* olbMain = nullptr;
    PicturePanel* pnlChildWindow = nullptr;
    QLabel* m_statusPanels[2] = {nullptr, nullptr};
    QToolButton* btnHelp = nullptr;
    QToolButton* btnCloseForm = nullptr;
    QToolButton* btnExit = nullptr;
    QAction* ClosePrg = nullptr;
    QMenu* mnuHelp = nullptr;
    ScreenHost* m_screens = nullptr;
    platform::MessageEndpoint* m_endpoint = nullptr;
    std::unique_ptr<TMainApp> m_mainApp;
    std::unique_ptr<PollingMode> m_polling;
    std::unique_ptr<IModuleApp> m_archive;
    std::unique_ptr<IModuleApp> m_ledgrin;
    // The Help button's topic in the mode shown ("overview" for Polling and Coffrel,
    // "qb_Overview" for Ledgrin); empty: the window's current help keyword.
    QString m_modeHelpTopic;
    bool m_terminate = false;
    bool m_shown = false;
};

// The main window while it exists (screens reach the status bar through it).
extern TfrmMainMenu* frmMainMenu;
