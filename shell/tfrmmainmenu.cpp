#include "shell/tfrmmainmenu.h"

#include "archive/mailhandoffs.h"
#include "archive/tdmarchive.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/tdmpending.h"
#include "platform/clock/delay.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/drive/driveprobe.h"
#include "platform/drive/owntemporary.h"
#include "platform/home/programfolder.h"
#include "platform/ini/inifile.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/schedulermessages.h"
#include "platform/ipc/singlecopyguard.h"
#include "platform/ipc/windowmessageevent.h"
#include "shell/navbar.h"
#include "shell/picturepanel.h"
#include "shell/programstate.h"
#include "shell/kit/wheelguard.h"
#include "shell/screenhost.h"
#include "shell/taboutbox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>

TfrmMainMenu* frmMainMenu = nullptr;

const QString TfrmMainMenu::kCaption = QStringLiteral("Vantrel Norva");
const QString TfrmMainMenu::kNoMachine = QStringLiteral("No Machine Selected");

namespace {

// Pages of the Polling bar, in the order the Polling mode adds them.
enum PollingPage { MachineListPage = 0, CommunicationsPage, MaintainPage, SetupPage, PreferencesPage, ReportsPage, MostRecentPage };

constexpr int kLeftPanelWidth = 150;

// The archive mode's help pages, in their own folder ("help/Coffrel/"): its "overview" is not
// the Polling mode's. The QuickBooks pages stand in the main help folder, where the menu's
// Ledgrin help entry opens "qb_Overview" too.
const QString kArchiveHelpFile = QStringLiteral("Coffrel.HLP");
constexpr int kStatusPanelWidth = 220;

// What the start-up check says for a drive it refuses; one text per box.
QStringList driveMessages(platform::DriveType type)
{
    using platform::DriveType;
    const QString start = QStringLiteral("The drive where ") + TfrmMainMenu::kCaption + QStringLiteral(" is installed ");
    const QString advice = QStringLiteral(" Please install the software on a Fixed hard drive.");
    switch (type) {
    case DriveType::Fixed: return {};
    case DriveType::Unknown: return {start + QStringLiteral("is unknown, the software will now terminate")};
    case DriveType::NoRootDir:
        return {QStringLiteral("The root directory does not exist, the software will now terminate"),
                QStringLiteral("<root directory does not exist> TERMINATING")};
    case DriveType::Removable: return {start + QStringLiteral("is Removable.") + advice};
    case DriveType::Remote: return {start + QStringLiteral("is on a Network.") + advice};
    case DriveType::CdRom: return {start + QStringLiteral("is a CD ROM.") + advice};
    case DriveType::RamDisk: return {start + QStringLiteral("is a RAM Disk.") + advice};
    }
    return {QStringLiteral("Unknown Drive Error")};
}

} // namespace

platform::WindowId TfrmMainMenu::windowId()
{
    return platform::WindowId{QStringLiteral("TfrmMainMenu"), kCaption};
}

TfrmMainMenu::TfrmMainMenu(MainMenuOptions options, QWidget* parent) : QMainWindow(parent), m_options(std::move(options))
{
    frmMainMenu = this;
    platform::setMainNavBar(&m_bar);
    // before any screen's boxes are made: they take the wheel only once focused
    kit::installWheelGuard();
    buildWindow();
    FormCreate();
}

TfrmMainMenu::~TfrmMainMenu()
{
    // The screen goes before the mode data it may still use.
    delete m_screens;
    m_screens = nullptr;
    m_polling.reset();
    if (CurrentMainApp == m_mainApp.get())
        CurrentMainApp = nullptr;
    if (platform::mainNavBar() == &m_bar)
        platform::setMainNavBar(nullptr);
    if (frmMainMenu == this)
        frmMainMenu = nullptr;
    LogFolder = m_logFolderBefore;
    PollingDataPath = m_pollingDataPathBefore;
}

void TfrmMainMenu::buildWindow()
{
    setObjectName(QStringLiteral("frmMainMenu"));
    resize(800, 538);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto* left = new QWidget(central);
    left->setFixedWidth(kLeftPanelWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(2, 2, 2, 2);
    leftColumn->setSpacing(2);
    leftColumn->addWidget(new QLabel(QStringLiteral("Program"), left));
    cbProgram = new QComboBox(left);
    cbProgram->setObjectName(QStringLiteral("cbProgram"));
    cbProgram->setEditable(false);
    leftColumn->addWidget(cbProgram);
    olbMain = new NavBar(&m_bar, left);
    leftColumn->addWidget(olbMain, 1);
    // the bar widens for a file name longer than it ("Employee Report Message")
    connect(olbMain, &NavBar::neededWidthChanged, left, [left, this] {
        left->setFixedWidth(std::max(kLeftPanelWidth, olbMain->neededWidth() + 4));
    });
    // Only a choice of the user (or the scheduler calling the switch) changes the mode; the
    // menus select "Polling" in the list without switching.
    connect(cbProgram, &QComboBox::activated, this, [this] { cbProgramChange(); });

    pnlChildWindow = new PicturePanel(central);
    pnlChildWindow->setObjectName(QStringLiteral("pnlChildWindow"));
    pnlChildWindow->setPicture(QPixmap(QStringLiteral(":/shell/mainbackground.png")));

    columns->addWidget(left);
    columns->addWidget(pnlChildWindow, 1);
    setCentralWidget(central);

    ClosePrg = new QAction(QStringLiteral("Close"), this);
    ClosePrg->setObjectName(QStringLiteral("ClosePrg"));
    connect(ClosePrg, &QAction::triggered, this, &TfrmMainMenu::ClosePrgExecute);

    buildMenu();
    buildStatusBar();
    m_screens = new ScreenHost(pnlChildWindow, menuBar(), mnuHelp->menuAction(), this);
    m_endpoint = new platform::MessageEndpoint(windowId(), this);
}

void TfrmMainMenu::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMainMenu"));
    const auto item = [this](QMenu* menu, const QString& text, void (TfrmMainMenu::*handler)()) {
        QAction* action = menu->addAction(text);
        connect(action, &QAction::triggered, this, handler);
    };

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    item(file, QStringLiteral("Machine List"), &TfrmMainMenu::MachineClick);
    item(file, QStringLiteral("Communications"), &TfrmMainMenu::CommunicateClick);
    item(file, QStringLiteral("Maintain"), &TfrmMainMenu::MaintainClick);
    item(file, QStringLiteral("Reports"), &TfrmMainMenu::ReportsClick);
    item(file, QStringLiteral("Most Recent"), &TfrmMainMenu::MostRecentClick);
    file->addSeparator();
    item(file, QStringLiteral("Exit"), &TfrmMainMenu::ExitClick);

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    item(tools, QStringLiteral("Setup"), &TfrmMainMenu::Setup1Click);
    item(tools, QStringLiteral("Preferences"), &TfrmMainMenu::Preferences1Click);

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    item(mnuHelp, QStringLiteral("Help"), &TfrmMainMenu::HelpClick);
    mnuHelp->addSeparator();
    item(mnuHelp, QStringLiteral("About"), &TfrmMainMenu::AboutClick);
}

void TfrmMainMenu::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("fcStatusBar1"));
    bar->setSizeGripEnabled(false);
    for (QLabel*& panel : m_statusPanels) {
        panel = new QLabel(bar);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(kStatusPanelWidth);
        bar->addWidget(panel);
    }
    const auto button = [bar](const QString& name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(60);
        bar->addPermanentWidget(b);
        return b;
    };
    btnHelp = button(QStringLiteral("btnHelp"));
    btnHelp->setText(QStringLiteral("Help"));
    connect(btnHelp, &QToolButton::clicked, this, &TfrmMainMenu::btnHelpClick);
    btnCloseForm = button(QStringLiteral("btnCloseForm"));
    btnCloseForm->setDefaultAction(ClosePrg);
    btnExit = button(QStringLiteral("btnExit"));
    btnExit->setText(QStringLiteral("Exit"));
    connect(btnExit, &QToolButton::clicked, this, &TfrmMainMenu::btnExitClick);
}

void TfrmMainMenu::FormCreate()
{
    menuBar()->setVisible(false);
    checkDrive();
    checkProgramFolder();
    platform::helpService().setKeyword(QStringLiteral("introduction"));
    setWindowTitle(kCaption);
    setStatusPanels(kNoMachine, kNoMachine);
    m_logFolderBefore = LogFolder;
    m_pollingDataPathBefore = PollingDataPath;
    LogFolder = exeFolder();
}

void TfrmMainMenu::checkDrive()
{
    const platform::MountDriveProbe mountProbe;
    const platform::DriveProbe& probe = m_options.driveProbe ? *m_options.driveProbe : mountProbe;
    const platform::DriveType type = probe.driveType(QCoreApplication::applicationFilePath());
    if (type == platform::DriveType::Fixed)
        return;
    for (const QString& text : driveMessages(type))
        platform::showMessage(text);
    m_terminate = true;
}

// A folder nothing can be written in would lose every poll, setting and log without a word:
// the user hears it at start.
void TfrmMainMenu::checkProgramFolder()
{
    if (m_terminate)
        return;
    const QString folder = exeFolder();
    QString problem;   // a new program folder is made; one that cannot be is said below
    if (platform::makeProgramFolder(&problem))
        problem = FolderWriteProblem(folder);
    if (!problem.isEmpty())
        platform::showMessage(QStringLiteral("The program folder %1 cannot be written (%2). Nothing can be saved: no "
                                             "polls, settings or logs. Give this user the right to write there, or "
                                             "start norvapoll with a folder that can be written.")
                                  .arg(QDir::toNativeSeparators(folder), problem));
}

void TfrmMainMenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMainMenu::FormShow()
{
    m_mainApp = std::make_unique<TMainApp>();
    CurrentMainApp = m_mainApp.get();
    cbProgram->clear();
    cbProgram->addItems(m_mainApp->ModuleNames());
    cbProgram->setCurrentIndex(-1);
    // A restore cut short is finished or undone before the modes open any table.
    archive::settleCutShortRestores();
    // A mail program that answered after the last run ended is told now.
    archive::settleMailHandOffs();
    // What a write killed with the last run left beside a file in a folder the user chose (an
    // IIF file, an export) goes now, whichever screen writes there next, if any.
    platform::removeOwnLeftovers();
    try {
        PollingDataPath = dataPath(QStringLiteral("Polling"));
    } catch (const std::exception& e) {
        platform::showMessage(QString::fromLocal8Bit(e.what()));
    }
}

void TfrmMainMenu::closeEvent(QCloseEvent* event)
{
    // The screen shown closes first, so its pending edit is posted; a screen whose data
    // check refuses keeps the program open.
    if (!m_screens->closeCurrent()) {
        event->ignore();
        return;
    }
    // Freeing the Polling mode writes the recent screens and the last machine.
    m_polling.reset();
    event->accept();
}

bool TfrmMainMenu::event(QEvent* event)
{
    if (event->type() == platform::WindowMessageEvent::eventType()) {
        WndProc(static_cast<platform::WindowMessageEvent*>(event)->message());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMainMenu::WndProc(const platform::WindowMessage& message)
{
    namespace msg = platform::scheduler;
    switch (message.message) {
    case platform::SingleCopyGuard::kActivateMessage: platform::SingleCopyGuard::comeForward(this, message); break;
    case msg::kCloseProgram: WMCloseProgram(); break;
    case msg::kRequestDayData: WMRequestDayData(message.wParam); break;
    case msg::kRunScheduleItem: WMRunScheduleItem(message.wParam, message.lParam); break;
    case msg::kRunPending: WMRunPending(); break;
    case msg::kAliveCheck: WMAliveCheck(); break;
    default: break;   // numbers meant for other windows
    }
}

QWidget* TfrmMainMenu::childPanel() const
{
    return pnlChildWindow;
}

QString TfrmMainMenu::statusPanelText(int panel) const
{
    return panel >= 0 && panel < 2 ? m_statusPanels[panel]->text() : QString();
}

void TfrmMainMenu::setStatusPanels(const QString& first, const QString& second)
{
    m_statusPanels[0]->setText(first);
    m_statusPanels[1]->setText(second);
}

void TfrmMainMenu::ShowMachineStatus(const QString& machineId, const QString& programId)
{
    setStatusPanels(QStringLiteral("Machine ID: ") + machineId, QStringLiteral("Program ID: ") + programId);
}

void TfrmMainMenu::ShowNoMachineStatus()
{
    setStatusPanels(kNoMachine, kNoMachine);
}

QString TfrmMainMenu::GetVersionText()
{
    return QString::asprintf("%d.%d.%d.%d", NORVAPOLL_VERSION_MAJOR, NORVAPOLL_VERSION_MINOR, NORVAPOLL_VERSION_PATCH,
                             NORVAPOLL_VERSION_TWEAK);
}

bool TfrmMainMenu::PasswordMatches(const QString& stored, const QString& entered)
{
    return stored == entered;
}

void TfrmMainMenu::ClosePrgExecute()
{
    m_screens->closeCurrent();
}

void TfrmMainMenu::cbProgramChange()
{
    // The running queue works on this mode's data: the mode stays until it has ended.
    if (PendingRunInProgress()) {
        platform::showMessage(RunInProgressMessage());
        return;
    }
    // A screen that refuses to close (a PLU screen whose data check failed) keeps its mode.
    if (!m_screens->closeCurrent()) {
        const QSignalBlocker quiet(cbProgram);
        cbProgram->setCurrentIndex(m_modeShown);
        return;
    }
    m_modeShown = cbProgram->currentIndex();
    // The folders may have changed since the start (a new data location).
    archive::settleCutShortRestores();
    archive::settleMailHandOffs();
    if (cbProgram->currentIndex() == TMainApp::Polling) {
        switchToPolling();
        return;
    }
    if (cbProgram->currentIndex() == TMainApp::Coffrel && m_options.archiveMode) {
        switchToArchive();
        return;
    }
    if (cbProgram->currentIndex() == TMainApp::Ledgrin && m_options.ledgrinMode) {
        switchToLedgrin();
        return;
    }
    // "Inventory" and "Glimmet".
    switchToComingSoon();
    setStatusPanels(kNoMachine, kNoMachine);
}

void TfrmMainMenu::ensurePollingMode()
{
    if (!m_polling && m_options.pollingMode)
        m_polling = m_options.pollingMode();
}

void TfrmMainMenu::switchToPolling()
{
    ensurePollingMode();
    if (m_polling)
        m_polling->BuildBar(m_bar);
    setModeHelp(platform::HelpService::kMainHelpFile, QStringLiteral("overview"));
    menuBar()->setVisible(true);
    platform::pumpEvents();
    olbMain->setFocus();
    m_bar.setCurrentPage(m_bar.indexOf(QStringLiteral("Most Recent")));
    ClosePrgExecute();
    reselectLastMachine();
}

void TfrmMainMenu::switchToArchive()
{
    // Archives and restores copy and replace the Polling tables: the Polling mode lets go of
    // them (its machine tables among them) and is made anew when it is chosen again.
    m_polling.reset();
    if (!m_archive)
        m_archive = m_options.archiveMode(*m_screens);
    m_archive->BuildBar(m_bar);
    setModeHelp(kArchiveHelpFile, QStringLiteral("overview"));
    menuBar()->setVisible(false);   // the menu's items are the Polling mode's
    setStatusPanels(kNoMachine, kNoMachine);
    // The mode opens on its EMail page.
    const int email = m_bar.indexOf(QStringLiteral("EMail"));
    m_bar.setCurrentPage(email);
    m_bar.pressButton(email);
}

void TfrmMainMenu::switchToLedgrin()
{
    // The QuickBooks mode chooses its own machine from the Polling tables: the Polling mode
    // lets go of them and is made anew when it is chosen again.
    m_polling.reset();
    m_bar.clear();
    // the mode's page also while it asks for its password, and when that is refused
    setModeHelp(platform::HelpService::kMainHelpFile, QStringLiteral("qb_Overview"));
    menuBar()->setVisible(false);
    setStatusPanels(kNoMachine, kNoMachine);
    if (!m_ledgrin)
        m_ledgrin = m_options.ledgrinMode(*m_screens);
    if (!m_ledgrin->MayOpen())
        return;
    m_ledgrin->BuildBar(m_bar);
    // The mode opens on its Security page.
    const int security = m_bar.indexOf(QStringLiteral("Security"));
    m_bar.setCurrentPage(security);
    m_bar.pressButton(security);
}

void TfrmMainMenu::switchToComingSoon()
{
    platform::messageDlg(QStringLiteral("Coming Soon..."), platform::MessageKind::Information, platform::MessageButton::Ok);
    menuBar()->setVisible(false);
    m_bar.clear();
    setModeHelp(platform::HelpService::kMainHelpFile, QString());
    ClosePrgExecute();
}

void TfrmMainMenu::setModeHelp(const QString& helpFile, const QString& topic)
{
    platform::helpService().setHelpFile(helpFile);
    m_modeHelpTopic = topic;
}

void TfrmMainMenu::reselectLastMachine()
{
    std::optional<MachineIds> ids;
    if (m_polling) {
        QString lastMachine;
        try {
            lastMachine = platform::IniFile(programIniPath()).readString(QStringLiteral("Last Machine"), QStringLiteral("MachineId"));
        } catch (const std::exception& e) {
            qWarning() << "last machine not read:" << e.what();
        }
        if (!lastMachine.isEmpty())
            ids = m_polling->selectMachine(lastMachine);
    }
    if (ids)
        ShowMachineStatus(ids->machineId, ids->programId);
    else
        setStatusPanels(kNoMachine, kNoMachine);
}

void TfrmMainMenu::pressPollingPage(int page, bool closeAfterwards)
{
    ensurePollingMode();
    cbProgram->setCurrentIndex(TMainApp::Polling);
    m_modeShown = TMainApp::Polling;
    setModeHelp(platform::HelpService::kMainHelpFile, QStringLiteral("overview"));
    if (m_polling)
        m_polling->BuildBar(m_bar);
    olbMain->setFocus();
    m_bar.pressButton(page);
    if (closeAfterwards)
        ClosePrgExecute();
}

void TfrmMainMenu::MachineClick()
{
    pressPollingPage(MachineListPage, false);
}

void TfrmMainMenu::CommunicateClick()
{
    pressPollingPage(CommunicationsPage, true);
}

void TfrmMainMenu::MaintainClick()
{
    pressPollingPage(MaintainPage, true);
}

void TfrmMainMenu::ReportsClick()
{
    pressPollingPage(ReportsPage, false);
}

void TfrmMainMenu::MostRecentClick()
{
    pressPollingPage(MostRecentPage, true);
}

void TfrmMainMenu::Setup1Click()
{
    pressPollingPage(SetupPage, true);
}

void TfrmMainMenu::Preferences1Click()
{
    pressPollingPage(PreferencesPage, false);
}

void TfrmMainMenu::ExitClick()
{
    // The same way out as the Exit button: ending at once would skip posting the open
    // screen's edit and writing the last machine.
    close();
}

void TfrmMainMenu::btnExitClick()
{
    close();
}

void TfrmMainMenu::HelpClick()
{
    platform::helpService().showTopic(QStringLiteral("introduction"));
}

void TfrmMainMenu::btnHelpClick()
{
    const QString& topic = m_modeHelpTopic.isEmpty() ? platform::helpService().keyword() : m_modeHelpTopic;
    platform::helpService().showTopic(topic);
}

void TfrmMainMenu::AboutClick()
{
    TAboutBox box(AboutContacts::fromSettings(), this);
    platform::dialogService().execDialog(box);
}
