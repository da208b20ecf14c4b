/*
 * Drives the main window inside the test process through its mode list, menu actions and buttons,
 * and starts the built norvapoll program for the cases that need a second process. Fixture tests
 * get a temporary program folder and message folder through environment variables, and scripted
 * dialogs and a recording launcher turn message boxes and opened pages into lists to compare. A
 * fake Polling mode stands behind the window: it fills the navigation bar, answers machine
 * selections and writes each step to the fixture's log. A test usually prepares files and settings
 * first, then builds the form, then chooses a mode, because the start-up checks run in the
 * constructor and the last machine is reselected on the switch to Polling.
 */
#include "shell/tfrmmainmenu.h"

#include "engine/folders.h"
#include "platform/desktop/helpservice.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/drive/driveprobe.h"
#include "platform/ini/inifile.h"
#include "platform/ipc/ipcfolder.h"
#include "platform/ipc/messageendpoint.h"
#include "platform/ipc/messagerecorder.h"
#include "platform/ipc/singlecopyguard.h"
#include "platform/table/swapjournal.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/secondcopy.h"
#include "shell/linklabel.h"
#include "shell/navbar.h"
#include "shell/programstate.h"
#include "shell/screen.h"
#include "shell/screenhost.h"
#include "shell/taboutbox.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QApplication>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using platform::DriveType;
using platform::MessageKind;

namespace {

// Only a bound against a program that never ends: a start of norvapoll takes a second or two,
// but tens of seconds on a busy machine under the sanitizers.
constexpr int kWaitMs = 300000;

// A screen recognised by its object name, which is what shownScreen() returns, and whose closing a
// test can forbid.
class NamedScreen final : public Screen {
public:
    NamedScreen(QWidget* parent, const QString& name) : Screen(parent) { setObjectName(name); }
    // Read at every close attempt, so a test can change it on an open screen and try the same
    // action again.
    bool refuseClose = false;

protected:
    // An event left unaccepted makes QWidget::close() return false and keeps the widget open; that
    // is how a screen with unsaved work holds on to its place.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuseClose); }
};

// The Polling mode as the main window sees it: seven pages whose buttons open screens the way
// the real ones do, a Machine table of `machines`, and a log of what it was asked.
class FakePollingMode final : public PollingMode {
public:
    // The log is kept by reference and written to even in the destructor, so the list must outlive
    // the mode. The fixture owns it, and the forms are locals of the test bodies, which go before
    // the fixture's members do.
    FakePollingMode(QStringList& log, QMap<QString, QString> machines) : m_log(log), m_machines(std::move(machines)) {}
    ~FakePollingMode() override { m_log << "freed"; }

    // Clears the bar before adding pages, so building it again gives seven pages and not fourteen.
    // Nothing is opened here: the buttons only run when a page is pressed.
    void BuildBar(platform::NavBarModel& bar) override
    {
        m_log << "BuildBar";
        bar.clear();
        // Makes a button that opens a screen of the given name. The name is captured by value
        // because the button is pressed long after this function has returned, and the window is
        // looked up at the press through the global pointer, so a main window must exist then.
        const auto opens = [](const QString& screen) {
            return [screen] { frmMainMenu->screenHost().open([screen](QWidget* p) { return new NamedScreen(p, screen); }); };
        };
        // The order counts: "Most Recent" stands last, at index 6, and that is the page expected
        // to be current after a switch to Polling. Communications and Most Recent carry an empty
        // function while Maintain and Setup carry one that does nothing, so the window meets both
        // kinds of page without a screen.
        const struct {
            const char* caption;
            const char* name;
            std::function<void()> button;
        } pages[] = {
            {"Machine List", "btnMachineList", opens("machine setup")},
            {"Communications", "btnCommunications", {}},
            {"Maintain", "btnMaintain", [] {}},
            {"Setup", "btnSetup", [] {}},
            {"Preferences", "btnPreferences", opens("preferences")},
            {"Reports", "btnReports", opens("poll browser")},
            {"Most Recent", "btnRecent", {}},
        };
        for (const auto& p : pages) {
            platform::NavPage page;
            page.caption = p.caption;
            page.name = p.name;
            page.onButton = p.button;
            bar.addPage(page);
        }
    }

    // Gives back the machine with its program, or nothing for an id not in the table. With the
    // fixture's table, "REG1" gives REG1 and P1, which the status bar shows as "Machine ID: REG1"
    // and "Program ID: P1"; "GONE" gives nothing and both panels stay at "No Machine Selected".
    std::optional<MachineIds> selectMachine(const QString& machineId) override
    {
        // Logged before the lookup, so a request for an unknown machine leaves its trace too.
        m_log << "select " + machineId;
        if (!m_machines.contains(machineId))
            return std::nullopt;
        return MachineIds{machineId, m_machines.value(machineId)};
    }

private:
    QStringList& m_log;
    QMap<QString, QString> m_machines;
};

class MainMenuTest : public ::testing::Test {
protected:
    // Builds and shows a window on a drive of the given type. The options carry only a bare
    // pointer to the probe, so the fixture keeps the probe alive; a further call replaces it, and
    // the earlier form has to be gone by then. The loops see to that by declaring the form inside
    // their body.
    std::unique_ptr<TfrmMainMenu> makeForm(DriveType drive = DriveType::Fixed, bool withPolling = true)
    {
        m_probe = std::make_unique<platform::FixedAnswerProbe>(drive);
        MainMenuOptions options{m_probe.get(), {}, {}};
        if (withPolling) {
            // Without this factory the window has no Polling mode object to make. The lambda
            // captures the fixture, so each mode it makes writes to the same log.
            options.pollingMode = [this] {
                return std::make_unique<FakePollingMode>(log, QMap<QString, QString>{{"REG1", "P1"}});
            };
        }
        auto form = std::make_unique<TfrmMainMenu>(options);
        form->show();
        return form;
    }

    void chooseMode(TfrmMainMenu& form, const QString& mode)
    {
        QComboBox* list = form.modeList();
        // QComboBox emits activated only for a choice made by the user; setCurrentIndex alone does
        // not. Setting the entry first and then emitting the signal gives the window the state it
        // finds after a real choice: the list already shows the new mode.
        list->setCurrentIndex(list->findText(mode));
        emit list->activated(list->currentIndex());   // as the user's choice does
    }

    // Records the machine that the window selects again when Polling is chosen, so it has to be
    // called before that switch to have an effect.
    void setLastMachine(const QString& id)
    {
        platform::IniFile ini(programIniPath());
        ini.writeString("Last Machine", "MachineId", id);
        ini.save();
    }

    // Looks one level deep, at the entries directly under each top menu, and relies on every top
    // entry having a menu. The text must match exactly; with no match the answer is null.
    static QAction* menuAction(TfrmMainMenu& form, const QString& text)
    {
        for (QAction* top : form.menuBar()->actions()) {
            for (QAction* a : top->menu()->actions()) {
                if (a->text() == text)
                    return a;
            }
        }
        return nullptr;
    }

    // An empty name means that no screen is open, which the table in the menu item test uses as
    // its expected value.
    static QString shownScreen(TfrmMainMenu& form)
    {
        QWidget* current = form.screenHost().current();
        return current ? current->objectName() : QString();
    }

    // The order of these members matters. The folder comes first because the environment entries
    // take their paths from it, and the dialogs and the launcher each come before the object that
    // installs them. Destruction runs backwards, so each is uninstalled before it is destroyed,
    // and the folder goes last.
    QTemporaryDir home;
    platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home.path()};
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs{dialogs};
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher{launcher};
    std::unique_ptr<platform::FixedAnswerProbe> m_probe;
    QStringList log;
};

} // namespace

TEST_F(MainMenuTest, StartsWithNoModeAndNoMachine)
{
    auto form = makeForm();
    EXPECT_FALSE(form->terminateRequested());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantrel Norva"));
    EXPECT_EQ(form->size(), QSize(800, 538));
    QComboBox* modes = form->modeList();
    EXPECT_FALSE(modes->isEditable());
    ASSERT_EQ(modes->count(), 5);
    const QStringList expected{"Polling", "Inventory", "Glimmet", "Coffrel", "Ledgrin"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(modes->itemText(i), expected.at(i));
    EXPECT_EQ(modes->currentIndex(), -1);
    EXPECT_EQ(form->statusPanelText(0), QStringLiteral("No Machine Selected"));
    EXPECT_EQ(form->statusPanelText(1), QStringLiteral("No Machine Selected"));
    EXPECT_FALSE(form->menuBar()->isVisible());
    EXPECT_EQ(form->navBarModel().pageCount(), 0);
    EXPECT_TRUE(log.isEmpty());   // no mode object before a mode is chosen
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // A program-wide variable that the window points into its program folder while being built;
    // here that must be the temporary folder and not a real one.
    EXPECT_EQ(PollingDataPath, QDir(home.path()).filePath("Data"));
    EXPECT_EQ(platform::helpService().keyword(), QStringLiteral("introduction"));

    QStringList buttons;
    // Found by object name, so renaming a button in the window would make findChild return null
    // here.
    for (const char* name : {"btnHelp", "btnCloseForm", "btnExit"})
        buttons << form->statusBar()->findChild<QToolButton*>(name)->text();
    EXPECT_EQ(buttons, (QStringList{"Help", "Close", "Exit"}));
}

TEST_F(MainMenuTest, ARestoreCutShortIsUndoneAtTheStartAndSaidOnce)
{
    // A restore stopped after moving a new file in, with the old one still aside.
    const QString data = dataPath("Polling");
    const QString work = platform::swapjournal::workFolder(data);
    QDir().mkpath(work + "/old");
    for (const QString& path : {data + "/Added.dat", work + "/old/Store.dat"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.toUtf8());
    }
    // The journal tells the undo what to do with each file: Added.dat was new and must be deleted,
    // while Store.dat replaced an older file that now lies in the work folder's "old" and must
    // return to the data folder. Afterwards the work folder itself must be gone.
    ASSERT_TRUE(platform::swapjournal::writeJournal(data, {"+Added.dat", "=Store.dat"}, {data}, work + "/complete"));

    auto form = makeForm();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messageTexts().first().contains("put back")) << dialogs.messageTexts().first().toStdString();
    EXPECT_FALSE(QFile::exists(data + "/Added.dat"));
    EXPECT_TRUE(QFile::exists(data + "/Store.dat"));
    EXPECT_FALSE(QFileInfo::exists(work));
    chooseMode(*form, "Inventory");
    // The list still holds the start-up notice, and choosing a mode adds only its own box: the
    // undone restore is not reported a second time.
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{dialogs.messageTexts().first(), "Coming Soon..."}));
}

TEST_F(MainMenuTest, OnlyAFixedDriveLetsTheProgramStart)
{
    const QString start = "The drive where Vantrel Norva is installed ";
    const QString advice = " Please install the software on a Fixed hard drive.";
    // The exact boxes for each drive type, in order; NoRootDir is the one case with two. The last
    // row casts 42 to the enumeration to reach the answer for a value that none of the named types
    // covers.
    const struct {
        DriveType drive;
        QStringList messages;
    } cases[] = {
        {DriveType::Fixed, {}},
        {DriveType::Unknown, {start + "is unknown, the software will now terminate"}},
        {DriveType::NoRootDir,
         {"The root directory does not exist, the software will now terminate", "<root directory does not exist> TERMINATING"}},
        {DriveType::Removable, {start + "is Removable." + advice}},
        {DriveType::Remote, {start + "is on a Network." + advice}},
        {DriveType::CdRom, {start + "is a CD ROM." + advice}},
        {DriveType::RamDisk, {start + "is a RAM Disk." + advice}},
        {static_cast<DriveType>(42), {"Unknown Drive Error"}},
    };
    for (const auto& c : cases) {
        // The scripted dialogs belong to the fixture and keep collecting from one form to the
        // next, so they are emptied before each form is built. The checks run in the constructor,
        // which is why the messages are complete as soon as makeForm returns.
        dialogs.messages.clear();
        auto form = makeForm(c.drive);
        EXPECT_EQ(dialogs.messageTexts(), c.messages) << int(c.drive);
        EXPECT_EQ(form->terminateRequested(), c.drive != DriveType::Fixed) << int(c.drive);
    }
}

TEST_F(MainMenuTest, ModesThatAreNotThereYetSayComingSoonAndEmptyTheBar)
{
    for (const QString mode : {"Inventory", "Glimmet"}) {
        // Polling is first filled with all that the switch must take away: a selected machine,
        // seven pages and an open screen. Otherwise the empty bar and the "No Machine Selected"
        // panels expected below would prove nothing, as a new window looks the same.
        setLastMachine("REG1");
        auto form = makeForm();
        chooseMode(*form, "Polling");
        form->screenHost().open([](QWidget* p) { return new NamedScreen(p, "open screen"); });
        ASSERT_EQ(form->navBarModel().pageCount(), 7);
        ASSERT_EQ(form->statusPanelText(0), QStringLiteral("Machine ID: REG1"));
        dialogs.messages.clear();

        chooseMode(*form, mode);
        ASSERT_EQ(dialogs.messages.size(), 1) << mode.toStdString();
        EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Coming Soon..."));
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Information);
        EXPECT_EQ(dialogs.messages.first().buttons, platform::MessageButtons(platform::MessageButton::Ok));
        EXPECT_EQ(form->navBarModel().pageCount(), 0);
        EXPECT_EQ(form->screenHost().current(), nullptr);
        EXPECT_EQ(form->statusPanelText(0), QStringLiteral("No Machine Selected"));
        EXPECT_EQ(form->statusPanelText(1), QStringLiteral("No Machine Selected"));
    }
}

TEST_F(MainMenuTest, AScreenThatRefusesToCloseKeepsItsMode)
{
    auto form = makeForm();
    chooseMode(*form, "Polling");
    auto* screen = static_cast<NamedScreen*>(
        form->screenHost().open([](QWidget* p) { return new NamedScreen(p, "unchecked"); }));
    screen->refuseClose = true;
    dialogs.messages.clear();
    chooseMode(*form, "Inventory");
    EXPECT_EQ(form->screenHost().current(), screen);
    // When the window learns of the choice the list already reads "Inventory", so on a refusal it
    // must put the entry back to the mode still shown. The screen is also asked before anything is
    // announced: no "Coming Soon..." box may appear.
    EXPECT_EQ(form->modeList()->currentText(), "Polling");
    EXPECT_EQ(form->navBarModel().pageCount(), 7);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    screen->refuseClose = false;
    chooseMode(*form, "Inventory");
    EXPECT_EQ(form->screenHost().current(), nullptr);
    EXPECT_EQ(form->navBarModel().pageCount(), 0);
}

TEST_F(MainMenuTest, PollingShowsItsMenuAndBarAndReselectsTheLastMachine)
{
    const struct {
        const char* lastMachine;   // null: no entry
        QString first;
        QString second;
    } cases[] = {
        {nullptr, "No Machine Selected", "No Machine Selected"},
        {"GONE", "No Machine Selected", "No Machine Selected"},
        {"REG1", "Machine ID: REG1", "Program ID: P1"},
    };
    for (const auto& c : cases) {
        // Removes what an earlier round stored; the row with a null machine needs a settings file
        // without the entry.
        QFile::remove(programIniPath());
        if (c.lastMachine)
            setLastMachine(c.lastMachine);
        // The form of the round before is destroyed at the end of that round and logs "freed".
        // Without clearing, that would be the first entry and hide whether BuildBar comes before
        // the machine is selected.
        log.clear();
        auto form = makeForm();
        form->screenHost().open([](QWidget* p) { return new NamedScreen(p, "open screen"); });

        chooseMode(*form, "Polling");
        EXPECT_TRUE(form->menuBar()->isVisible());
        EXPECT_EQ(form->navBarModel().pageCount(), 7);
        EXPECT_EQ(form->navBarModel().currentPage(), 6);   // "Most Recent"
        EXPECT_EQ(form->screenHost().current(), nullptr);
        EXPECT_EQ(form->statusPanelText(0), c.first);
        EXPECT_EQ(form->statusPanelText(1), c.second);
        EXPECT_EQ(log.first(), QStringLiteral("BuildBar"));
    }
}

// The archive mode as the main window sees it: an EMail page whose button is counted.
class FakeArchiveMode final : public IModuleApp {
public:
    // The counter belongs to the test, which declares it before the window, so it is still there
    // when the window and this mode are destroyed.
    explicit FakeArchiveMode(int& emailPressed) : m_emailPressed(emailPressed) {}
    void BuildBar(platform::NavBarModel& bar) override
    {
        bar.clear();
        platform::NavPage page;
        page.caption = QStringLiteral("EMail");
        page.name = QStringLiteral("btnEMail");
        page.onButton = [this] { ++m_emailPressed; };
        bar.addPage(page);
    }

private:
    int& m_emailPressed;
};

// The main menu belongs to the Polling mode: every other mode, picked from the mode list as a
// user does, hides it, and Polling shows it again.
TEST_F(MainMenuTest, TheMainMenuIsShownInPollingOnly)
{
    int emailPressed = 0;
    m_probe = std::make_unique<platform::FixedAnswerProbe>(DriveType::Fixed);
    // Put together by hand because makeForm leaves the archive mode empty, and Coffrel would then
    // only answer "Coming Soon...".
    MainMenuOptions options{m_probe.get(), {}, {}};
    options.pollingMode = [this] { return std::make_unique<FakePollingMode>(log, QMap<QString, QString>{}); };
    options.archiveMode = [&emailPressed](ScreenHost&) { return std::make_unique<FakeArchiveMode>(emailPressed); };
    TfrmMainMenu form(options);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QComboBox* list = form.modeList();
    const struct {
        const char* mode;
        bool menu;
    } steps[] = {{"Polling", true}, {"Coffrel", false}, {"Polling", true}, {"Inventory", false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mode);
        // Uses real mouse and key events instead of chooseMode, so the list's own signals have to
        // reach the window. The pop-up is a window of its own and must be exposed before it can
        // take keys.
        QTest::mouseClick(list, Qt::LeftButton);   // the list opens
        QAbstractItemView* items = list->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
        QTest::keyClick(items, Qt::Key_Home);
        // Home puts the selection on the first entry, so the index of the wanted mode is the
        // number of Down presses: none for Polling, one for Inventory, three for Coffrel.
        for (int down = list->findText(step.mode); down > 0; --down)
            QTest::keyClick(items, Qt::Key_Down);
        QTest::keyClick(items, Qt::Key_Return);
        ASSERT_EQ(list->currentText(), step.mode);
        EXPECT_EQ(form.menuBar()->isVisible(), step.menu);
    }
    EXPECT_EQ(emailPressed, 1) << "Coffrel opens on its EMail page";
}

TEST_F(MainMenuTest, PollingWithoutItsDataModuleStillShowsTheMenu)
{
    // A last machine is stored on purpose: with no mode object there is nobody to look it up, so
    // the panels must stay at "No Machine Selected" and not show REG1.
    setLastMachine("REG1");
    auto form = makeForm(DriveType::Fixed, false);
    chooseMode(*form, "Polling");
    EXPECT_TRUE(form->menuBar()->isVisible());
    EXPECT_EQ(form->navBarModel().pageCount(), 0);
    EXPECT_EQ(form->statusPanelText(0), QStringLiteral("No Machine Selected"));
}

// A file name longer than the bar ("Currency Descriptor Table") shows whole: the bar widens.
TEST_F(MainMenuTest, TheBarShowsEveryNameWhole)
{
    auto form = makeForm();
    form->resize(1280, 800);
    chooseMode(*form, "Polling");
    platform::NavBarModel& bar = form->navBarModel();
    const int maintain = bar.indexOf("Maintain");
    ASSERT_GE(maintain, 0);
    const QString longest = "Currency Descriptor Table";
    bar.setItems(maintain, {{"PLU"}, {longest}, {"Employee Report Message"}});
    bar.setCurrentPage(maintain);
    // The new items change the width the bar needs, but layout work is queued; it has to run
    // before the viewport is measured.
    QApplication::processEvents();
    QListWidget* list = form->navBar()->pageList(maintain);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    const QRect item = list->visualItemRect(list->item(1));
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest) + 8)
        << "item " << item.width();
}

// On a screen of 1280 x 800 the window opens centred at 800 pixels: a screen wider than its
// panel grows it, and it moves back into the screen's free area rather than reaching past
// it; a screen wider than the whole area scrolls in the panel and the window keeps its size.
// Either way the window takes back its size when the screen goes.
TEST_F(MainMenuTest, AScreenWiderThanThePanelNeverTakesTheWindowPastTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1280, 800)) << "runs on the test screen of 1280 x 800";
    // The window opens 800 pixels wide on a screen of 1280. A width of 1000 is too much for the
    // window but fits the screen, so the window grows; 1900 fits neither, so the panel scrolls.
    const struct {
        int screenWidth;
        bool scrolls;
    } cases[] = {{1000, false}, {1900, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        auto form = makeForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const QSize opened = form->size();
        ASSERT_TRUE(area.contains(form->frameGeometry()));
        QWidget* screen = form->screenHost().open([&](QWidget* p) {
            auto* wide = new NamedScreen(p, "wide");
            // Set inside the factory, so the host already finds the width when it receives the
            // screen and decides between growing and scrolling.
            wide->setMinimumWidth(c.screenWidth);
            return wide;
        });
        QApplication::processEvents();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(area.contains(form->frameGeometry())) << form->frameGeometry().x() << "," << form->frameGeometry().y()
                                                          << " " << form->frameGeometry().width() << "x"
                                                          << form->frameGeometry().height();
        EXPECT_GE(screen->width(), c.screenWidth);
        // A widget in a QScrollArea has the viewport as its parent and the scroll area as its
        // grandparent. Without scrolling the grandparent is something else and the cast gives
        // null.
        const QScrollArea* scroll = qobject_cast<QScrollArea*>(screen->parentWidget()->parentWidget());
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        if (!c.scrolls) {
            EXPECT_GE(form->screenHost().panel()->width(), c.screenWidth) << "the whole screen shows";
        }
        ASSERT_TRUE(form->screenHost().closeCurrent());
        QApplication::processEvents();
        EXPECT_EQ(form->size(), opened);
    }
}

TEST_F(MainMenuTest, MenuItemsPressTheirPageAndSomeCloseTheScreen)
{
    const struct {
        const char* item;
        QString screenLeft;   // empty: no screen stays open
    } cases[] = {
        {"Machine List", "machine setup"},
        {"Communications", ""},
        {"Maintain", ""},
        {"Reports", "poll browser"},
        {"Most Recent", ""},
        {"Setup", ""},
        {"Preferences", "preferences"},
    };
    auto form = makeForm();
    chooseMode(*form, "Polling");
    for (const auto& c : cases) {
        form->screenHost().open([](QWidget* p) { return new NamedScreen(p, "earlier screen"); });
        // Changes the entry without emitting activated, so the window is not told. The menu item
        // itself must then set the list back to "Polling", which is checked after the trigger.
        form->modeList()->setCurrentIndex(-1);
        QAction* action = menuAction(*form, c.item);
        ASSERT_NE(action, nullptr) << c.item;
        action->trigger();
        EXPECT_EQ(shownScreen(*form), c.screenLeft) << c.item;
        EXPECT_EQ(form->modeList()->currentText(), QStringLiteral("Polling")) << c.item;
    }
    // The Polling mode is made once and kept.
    EXPECT_EQ(log.count("freed"), 0);
}

TEST_F(MainMenuTest, ExitClosesTheScreenAndFreesThePollingModeUnlessTheScreenRefuses)
{
    for (const char* way : {"menu", "button"}) {
        // Drops the "freed" that the form of the round before logged when it went; otherwise the
        // check after the refused exit would fail in the second round.
        log.clear();
        auto form = makeForm();
        chooseMode(*form, "Polling");
        auto* screen = static_cast<NamedScreen*>(
            form->screenHost().open([](QWidget* p) { return new NamedScreen(p, "unsaved"); }));
        screen->refuseClose = true;
        const auto exit = [&] {
            if (QString(way) == "menu")
                menuAction(*form, "Exit")->trigger();
            else
                QTest::mouseClick(form->statusBar()->findChild<QToolButton*>("btnExit"), Qt::LeftButton);
        };
        // A refused exit must leave everything usable: the screen is asked first, and only when it
        // agrees may the Polling mode be freed.
        exit();
        EXPECT_TRUE(form->isVisible()) << way;
        EXPECT_FALSE(log.contains("freed")) << way;

        screen->refuseClose = false;
        exit();
        EXPECT_FALSE(form->isVisible()) << way;
        EXPECT_EQ(form->screenHost().current(), nullptr) << way;
        // The form object still exists at this point, so "freed" can only come from the exit
        // itself and not from the window's destructor.
        EXPECT_TRUE(log.contains("freed")) << way;
    }
}

TEST_F(MainMenuTest, HelpShowsTheTopicOfTheModeOrOfTheScreen)
{
    QDir(home.path()).mkpath("help");
    for (const char* page : {"index", "introduction", "overview", "machine"}) {
        QFile f(home.filePath(QStringLiteral("help/%1.html").arg(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The help service is shared by the whole process, so its folder is set back at the end of the
    // test; later tests would otherwise look in a deleted folder.
    platform::helpService().setBaseFolder(home.path());
    auto form = makeForm();
    const auto helpButton = [&] {
        QTest::mouseClick(form->statusBar()->findChild<QToolButton*>("btnHelp"), Qt::LeftButton);
    };

    helpButton();                                         // no mode: the window's keyword
    platform::helpService().setKeyword("machine");        // as a screen sets it
    helpButton();
    chooseMode(*form, "Polling");
    helpButton();                                         // Polling: its overview
    menuAction(*form, "Help")->trigger();                 // the menu item: the introduction
    chooseMode(*form, "Inventory");
    // Inventory has no topic of its own, so the button falls back to the keyword, still "machine"
    // from above. This also shows that neither Polling's overview nor the menu item's introduction
    // replaced the keyword.
    helpButton();

    QStringList pages;
    for (const QUrl& url : launcher.urls)
        pages << QFileInfo(url.toLocalFile()).fileName();
    EXPECT_EQ(pages, (QStringList{"introduction.html", "machine.html", "overview.html", "introduction.html", "machine.html"}));
    platform::helpService().setBaseFolder(QString());
}

TEST_F(MainMenuTest, AboutBoxShowsTheVersionAndOpensItsLinks)
{
    platform::IniFile ini(programIniPath());
    ini.writeString("About", "WebSite", "www.dealer.example");
    ini.save();
    auto form = makeForm();
    QString version;
    // Only registered here; it runs in the user's place when the About action below opens the box.
    // The version is copied out because the box need not exist once the action has returned.
    dialogs.answerDialog([&](QDialog& dialog) {
        auto& box = static_cast<TAboutBox&>(dialog);
        version = box.lblVersion->text();
        QTest::mouseClick(box.lblWebSite, Qt::LeftButton);
        QTest::mouseClick(box.lblSalesAddress, Qt::LeftButton);
        QTest::mouseClick(box.lblSupportAddress, Qt::LeftButton);
        EXPECT_EQ(box.lblSupportAddress->cursor().shape(), Qt::PointingHandCursor);
        return int(QDialog::Accepted);
    });
    menuAction(*form, "About")->trigger();

    EXPECT_EQ(dialogs.dialogTitles, QStringList{"About"});
    EXPECT_EQ(version, QStringLiteral("Version: ") + TfrmMainMenu::GetVersionText());
    QStringList urls;
    for (const QUrl& url : launcher.urls)
        urls << url.toString();
    EXPECT_EQ(urls, (QStringList{"https://www.dealer.example", "mailto:sales@example.com", "mailto:support@example.com"}));
}

TEST(MainMenu, VersionTextHasFourNumbers)
{
    const QString text = TfrmMainMenu::GetVersionText();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(text, QStringLiteral(NORVAPOLL_VERSION));
}

TEST(MainMenu, PasswordsMatchCharacterForCharacter)
{
    // Upper and lower case count, and nothing is trimmed: "Secret1 " with a trailing space differs
    // from "Secret1", and so does the shorter "Secret".
    const struct {
        const char* stored;
        const char* entered;
        bool matches;
    } cases[] = {
        {"Secret1", "Secret1", true}, {"Secret1", "secret1", false}, {"Secret1", "Secret1 ", false},
        {"Secret1", "Secret", false}, {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmMainMenu::PasswordMatches(c.stored, c.entered), c.matches) << c.stored << "/" << c.entered;
}

TEST_F(MainMenuTest, ALaterCopysRequestBringsTheWindowBackAndIsAnswered)
{
    auto form = makeForm();
    platform::testing::expectTheRequestBringsTheWindowBackAndIsAnswered(*form, TfrmMainMenu::windowId());
}

// The program itself, started as a second copy on the same program folder while this test
// plays the first, whose window answers, never does, or is stopped: either way it ends before
// its main window and sets nothing up; started by the scheduler it puts up no box.
TEST_F(MainMenuTest, ASecondCopyActivatesTheFirstAndEnds)
{
    ASSERT_FALSE(platform::ipcFolder().isEmpty());   // the first copy's lock and window are there
    // A list of the names at the top of the program folder; comparing it with the one taken
    // afterwards shows whether the second copy created or removed anything there.
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    platform::testing::expectASecondCopyHandsOver("norvapoll", "norvapoll", TfrmMainMenu::kCaption,
                                                  TfrmMainMenu::windowId(), true);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// A named pipe where the single-copy lock's file goes (a program of the user's, or a mistake)
// is never opened: norvapoll does not hang on it, nor run beside a copy it could not see, but
// says at once why it does not start, on the console and in a box that waits for its user,
// and sets nothing up.
TEST_F(MainMenuTest, ACopyThatCannotTellWhetherAnotherRunsSaysWhyAndDoesNotStart)
{
    const QDir ipc(home.filePath("ipc"));
    QString lock;
    {
        // Takes the lock for a moment just to learn the name of its file, which depends on the
        // guard. The block ends the guard before the pipe is made.
        platform::SingleCopyGuard held(TfrmMainMenu::kCaption);
        ASSERT_TRUE(held.isFirstCopy());
        lock = ipc.filePath(ipc.entryList({"PREVINST*.lock"}, QDir::Files).value(0));
    }
    // mkfifo fails when the name is taken, so this also requires that the released guard has left
    // no file behind.
    ASSERT_EQ(mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QString line = "norvapoll does not start: whether another copy runs on this program folder cannot be told, "
                         "as a named pipe stands at the name of the lock file " + lock + "; move it away or delete it.\n";
    QProcess copy;
    copy.start(QCoreApplication::applicationDirPath() + "/norvapoll");
    const platform::testing::Told told = platform::testing::followTold(copy, line);
    EXPECT_TRUE(told.said.contains(line)) << told.said.toStdString();
    platform::testing::expectToldInABox(told, "Error", 1);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // isFile() is true for regular files only, so a name that exists and is no file is still the
    // pipe, neither deleted nor replaced by a lock file.
    EXPECT_TRUE(QFileInfo(lock).exists() && !QFileInfo(lock).isFile()) << "the pipe stays";
}

// Another shop's program folder is no second copy: its norvapoll runs beside this one and
// shows its own main window, and this one's window hears nothing of it.
TEST_F(MainMenuTest, ACopyOnAnotherProgramFolderRunsBesideTheFirst)
{
    // The guard and the endpoint let the test process play the running copy: one holds the lock,
    // the other records whatever is sent to the main window's address.
    platform::SingleCopyGuard first(TfrmMainMenu::kCaption);
    ASSERT_TRUE(first.isFirstCopy());
    platform::MessageRecorder window;
    platform::MessageEndpoint endpoint(TfrmMainMenu::windowId(), &window);

    QTemporaryDir otherShop;
    const QString picture = otherShop.filePath("main.png");
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the program folder differs. The message folder stays the fixture's, so both copies
    // share it and a message sent to the wrong window would be seen here.
    env.insert("NORVAPOLL_HOME", otherShop.path());
    // The child process cannot be given the fixed-answer probe, and the real one would make the
    // result depend on the drive the tests run from.
    env.insert("NORVAPOLL_SKIP_DRIVE_CHECK", "1");
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationDirPath() + "/norvapoll", {"--grab=" + picture});
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    // A process that failed to start is also "not running", so the picture and the file in the
    // other folder are what prove that the window was really built there.
    EXPECT_FALSE(QImage(picture).isNull());
    EXPECT_TRUE(QFile::exists(otherShop.filePath("norvapoll.Txt")));
    // Delivers what may still be waiting; without it a late message would go unnoticed and the
    // empty list would mean little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.received.isEmpty());
}

// The menu's help entries start `norvapoll --help-page=<keyword>`: beside a norvapoll running
// on the same program folder it opens its page and ends, without bringing the running one to
// the front or being refused as a second copy.
TEST_F(MainMenuTest, AHelpOnlyStartRunsBesideTheRunningCopy)
{
    platform::SingleCopyGuard first(TfrmMainMenu::kCaption);
    ASSERT_TRUE(first.isFirstCopy());
    platform::MessageRecorder window;
    platform::MessageEndpoint endpoint(TfrmMainMenu::windowId(), &window);

    QTemporaryDir desktop;
    const QString opened = desktop.filePath("opened");
    ASSERT_TRUE(platform::testing::writeStandInXdgOpen(desktop.path(), opened));
    QProcess help;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", desktop.path() + ":" + env.value("PATH"));
    env.insert("NORVAPOLL_SKIP_DRIVE_CHECK", "1");
    help.setProcessEnvironment(env);
    help.start(QCoreApplication::applicationDirPath() + "/norvapoll", {"--help-page=introduction"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return help.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(help.exitCode(), 0) << help.readAllStandardError().toStdString();
    QFile argument(opened);
    ASSERT_TRUE(argument.open(QIODevice::ReadOnly)) << "xdg-open was not run";
    EXPECT_EQ(QUrl::fromEncoded(argument.readAll()).toLocalFile(),
              QCoreApplication::applicationDirPath() + "/help/introduction.html");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.received.isEmpty()) << "the running copy was asked to come to the front";
    EXPECT_FALSE(QFile::exists(home.filePath("norvapoll.Txt"))) << "the help-only start set up a program folder";
}

TEST_F(MainMenuTest, TheProgramShowsItsMainWindow)
{
    const QString picture = home.filePath("main.png");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NORVAPOLL_SKIP_DRIVE_CHECK", "1");
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + "/norvapoll", {"--grab=" + picture});
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(program.exitCode(), 0);
    // The same size as the window built inside the test process, so the separately started program
    // neither stretches nor shrinks it before the picture is taken.
    EXPECT_EQ(QImage(picture).size(), QSize(800, 538));
}
