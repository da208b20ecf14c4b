// The program's start-up on a new, empty program folder (NORVAPOLL_HOME) with what the build
// ships beside the executables: nothing of the program's own is looked for in the user's
// folder, so there is no message at all, the navigation bar has its pictures in both modes,
// and every report template and default keyboard is found.
#include "shell/startup/startup.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/shippedfiles.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/ini/inifile.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "platform/testing/newuserenvironment.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/scopedenv.h"
#include "registers/families.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/navbar.h"
#include "shell/report/templatecatalog.h"
#include "shell/report/templatefile.h"
#include "shell/report/tfrmreportform.h"
#include "shell/tfrmmainmenu.h"
#include "shell/tmainapp.h"
#include "shell/calendar/tfrmcalendarmaint.h"
#include "shell/kit/fieldformat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <optional>

namespace {

class FreshStartTest : public testing::Test {
protected:
    static void SetUpTestSuite() { installProgram(); }

    void choose(TfrmMainMenu& form, TMainApp::Mode mode)
    {
        QComboBox* modes = form.modeList();
        modes->setCurrentIndex(mode);
        emit modes->activated(mode);
    }

    // Clicks the page `pageName` of the navigation bar, then its item `item` (nullptr: the
    // page's own button opens the screen); the screen that is open afterwards.
    QWidget* openFromPage(TfrmMainMenu& form, const char* pageName, const char* item)
    {
        platform::NavBarModel& bar = form.navBarModel();
        const int page = bar.indexOf(QString::fromLatin1(pageName));
        EXPECT_GE(page, 0) << "no page " << pageName;
        if (page < 0)
            return nullptr;
        QTest::mouseClick(form.navBar()->pageButton(page), Qt::LeftButton);
        QApplication::processEvents();
        const QList<platform::NavItem> items = bar.page(page).items;
        for (int i = 0; item && i < items.size(); ++i)
            if (items[i].text == QLatin1String(item))
                bar.clickItem(page, i);
        QApplication::processEvents();
        return form.screenHost().current();
    }

    QTemporaryDir dir;
    const QString home = dir.filePath("home");   // not there yet, as on a first start
    platform::ScopedEnv homeEnv{"NORVAPOLL_HOME", home};
    platform::ScopedEnv shareEnv{"NORVAPOLL_SHARE_DIR", ""};   // the build tree's files
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", dir.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs{dialogs};
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher{launcher};
};

}  // namespace

TEST_F(FreshStartTest, EveryModeShowsItsPicturesWithoutAMessage)
{
    TfrmMainMenu form(programOptions(nullptr));
    ASSERT_FALSE(form.terminateRequested());
    form.show();
    const struct {
        TMainApp::Mode mode;
        int pages;
    } modes[] = {{TMainApp::Polling, 7}, {TMainApp::Coffrel, 6}, {TMainApp::Ledgrin, 5}, {TMainApp::Polling, 7}};
    for (const auto& m : modes) {
        choose(form, m.mode);
        const platform::NavBarModel& bar = form.navBarModel();
        ASSERT_EQ(bar.pageCount(), m.pages) << m.mode;
        for (int page = 0; page < bar.pageCount(); ++page)
            EXPECT_FALSE(bar.page(page).picture.isEmpty()) << m.mode << " " << bar.page(page).caption.toStdString();
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
    // The user's folder holds only what the program made for him.
    EXPECT_FALSE(QFileInfo::exists(home + "/Images.dat"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Templates"));
}

// The main window's Help opens the overview of the mode shown, whatever page a screen set
// before it (the data location's, here): the pages the program ships, handed to xdg-open.
TEST_F(FreshStartTest, HelpOpensTheOverviewOfTheModeShown)
{
    QTemporaryDir desktop;
    const QString opened = desktop.filePath("opened");
    ASSERT_TRUE(platform::testing::writeStandInXdgOpen(desktop.path(), opened));
    platform::ScopedEnv path("PATH", desktop.path() + ":" + qEnvironmentVariable("PATH"));
    platform::DesktopLauncher xdgOpen;
    platform::ScopedLauncher installedXdgOpen(xdgOpen);
    TfrmMainMenu form(programOptions(nullptr));
    form.show();
    // the page, within the installed help folder, that the Help button has xdg-open show
    const auto helpPage = [&]() -> QString {
        QFile::remove(opened);
        QTest::mouseClick(form.statusBar()->findChild<QToolButton*>("btnHelp"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return QFileInfo(opened).size() > 0; }, 20000))
            return QStringLiteral("(nothing opened)");
        QFile argument(opened);
        if (!argument.open(QIODevice::ReadOnly))
            return QStringLiteral("(unreadable)");
        const QString page = QUrl::fromEncoded(argument.readAll()).toLocalFile();
        EXPECT_TRUE(QFileInfo::exists(page)) << page.toStdString();
        return QDir(installFolder() + "/help").relativeFilePath(page);
    };

    EXPECT_EQ(helpPage(), "introduction.html");   // no mode chosen yet
    choose(form, TMainApp::Polling);
    dialogs.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    openFromPage(form, "Setup", "Data Location");
    EXPECT_EQ(platform::helpService().keyword(), "data_path");   // the dialog's own topic
    const struct {
        TMainApp::Mode mode;
        const char* page;
    } modes[] = {{TMainApp::Polling, "overview.html"},
                 {TMainApp::Ledgrin, "qb_Overview.html"},
                 {TMainApp::Coffrel, "Coffrel/overview.html"},
                 {TMainApp::Ledgrin, "qb_Overview.html"},
                 {TMainApp::Polling, "overview.html"}};
    for (const auto& m : modes) {
        choose(form, m.mode);
        EXPECT_EQ(helpPage(), m.page) << m.mode;
    }
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});
}

TEST_F(FreshStartTest, EveryReportTemplateIsFoundAndLoads)
{
    TemplateCatalog catalog;
    registerShellTemplates(catalog);
    RegisterFamilyTemplates(catalog);
    ASSERT_FALSE(catalog.fileNames().isEmpty());
    for (const QString& name : catalog.fileNames()) {
        const QString path = TfrmReportForm::templatePath(name);
        EXPECT_EQ(path, installFolder() + "/Templates/" + name);
        EXPECT_NO_THROW(TemplateFile::load(path)) << name.toStdString();
    }
}

TEST_F(FreshStartTest, TheDefaultKeyboardsAreFound)
{
    for (const char* name : {"Sharp410DefaultKeyboard.txt", "Sharp420DefaultKeyboard.txt",
                             "Sharp600DefaultKeyboard.txt", "Sharp700DefaultKeyboard.txt",
                             "TEC1595RaisedDefaultKeyboard.txt", "TEC1595FlatDefaultKeyboard.txt"})
        EXPECT_TRUE(QFileInfo(shippedTemplate(name)).isFile()) << name;

    // A Sharp 410 keyboard file made in the new folder gets the default keys.
    const std::unique_ptr<tEcrPrg> keys = EcrPrgClasses().create("tEcrPrgSharp410Keyboard");
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(CreateOrRestructureTable(home, keys->GetFieldDefs(), keys->GetIndexDefs(), "Keys"));
    platform::Table table(home, "Keys");
    table.open();
    keys->InsertDefaults(table);
    EXPECT_GT(table.recordCount(), 0);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{});

    // So does a TEC 1595 keyboard: the raised keyboard's 90 keys.
    const std::unique_ptr<tEcrPrg> tecKeys = EcrPrgClasses().create("tEcrPrgTEC1595SFKC");
    ASSERT_NE(tecKeys, nullptr);
    ASSERT_TRUE(CreateOrRestructureTable(home, tecKeys->GetFieldDefs(), tecKeys->GetIndexDefs(), "TecKeys"));
    platform::Table tecTable(home, "TecKeys");
    tecTable.open();
    tecKeys->InsertDefaults(tecTable);
    EXPECT_EQ(tecTable.recordCount(), 90);
}

// Every page of both modes shows its items: their texts are drawn on the list's colour. (The
// archive mode's lists once came out empty: their captions were read before they were made.)
TEST_F(FreshStartTest, EveryPageDrawsItsItems)
{
    TfrmMainMenu form(programOptions(nullptr));
    form.resize(1400, 1000);
    form.show();
    for (const TMainApp::Mode mode : {TMainApp::Coffrel, TMainApp::Polling}) {
        choose(form, mode);
        const platform::NavBarModel& model = form.navBarModel();
        NavBar* bar = form.navBar();
        for (int page = 0; page < model.pageCount(); ++page) {
            const std::string where = std::to_string(mode) + " " + model.page(page).caption.toStdString();
            QTest::mouseClick(bar->pageButton(page), Qt::LeftButton);
            QApplication::processEvents();   // a page that fills its list on the click lays it out
            QListWidget* list = bar->pageList(page);
            ASSERT_TRUE(list->isVisible()) << where;
            const QImage drawn = list->viewport()->grab().toImage();
            const QRgb background = drawn.pixel(drawn.width() - 1, drawn.height() - 1);
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->isHidden())
                    continue;
                EXPECT_FALSE(list->item(row)->text().isEmpty()) << where << " item " << row;
                const QRect rect = list->visualItemRect(list->item(row)).intersected(drawn.rect());
                int inked = 0;
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        inked += drawn.pixel(x, y) != background ? 1 : 0;
                EXPECT_GT(inked, 0) << where << " item " << row << " " << list->item(row)->text().toStdString();
            }
        }
    }
}

// On a screen of 1280 x 800 the window opens at its own size, and no page of either mode takes
// it past the screen's free area: every button shown, the page's own and the window's
// "Close" and "Exit", lies on the screen.
TEST_F(FreshStartTest, EveryPageKeepsTheWindowAndItsButtonsOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1280, 800)) << "runs on the test screen of 1280 x 800";
    TfrmMainMenu form(programOptions(nullptr));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const TMainApp::Mode mode : {TMainApp::Polling, TMainApp::Coffrel}) {
        choose(form, mode);
        const platform::NavBarModel& model = form.navBarModel();
        for (int page = 0; page < model.pageCount(); ++page) {
            const std::string where = std::to_string(mode) + " " + model.page(page).caption.toStdString();
            QTest::mouseClick(form.navBar()->pageButton(page), Qt::LeftButton);
            QApplication::processEvents();
            const QRect window = form.frameGeometry();
            EXPECT_TRUE(area.contains(window)) << where << ": " << window.x() << "," << window.y() << " "
                                               << window.width() << "x" << window.height();
            for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(area.contains(at)) << where << ": \"" << button->text().toStdString() << "\" off the screen";
            }
        }
    }
}

// Each grid-and-detail screen of the Polling pages, in the main window of 1280 x 800: the
// record's whole detail form shows above the grid without scrolling, and the grid takes the
// rest (the families' Maintain screens are walked by their own tests, with the same check).
TEST_F(FreshStartTest, EverySetupScreenShowsItsWholeDetailFormAboveTheGrid)
{
    TfrmMainMenu form(programOptions(nullptr));
    form.resize(1280, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    choose(form, TMainApp::Polling);
    const struct {
        const char* page;
        const char* item;   // nullptr: the page's own button (Machine List without machines: a new one)
        const char* header;
    } screens[] = {
        {"Machine List", nullptr, "Machine Table"},
        {"Setup", "Store", "Store Maintenance"},
        {"Setup", "Security", "Security"},
        {"Communications", "Comm History", nullptr},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(std::string(s.page) + " " + (s.item ? s.item : ""));
        auto* screen = qobject_cast<TfrmBaseMaintGridDetail*>(openFromPage(form, s.page, s.item));
        ASSERT_NE(screen, nullptr) << "no grid-and-detail screen opened";
        if (s.header) {
            EXPECT_EQ(screen->lblCurrentProgram->text(), QString::fromLatin1(s.header));
        }
        EXPECT_EQ(form.size(), QSize(1280, 800));
        maint::testing::ExpectDetailFormWhole(screen);
        maint::testing::ExpectNothingCovered(screen);
        EXPECT_GE(screen->grdData->visibleRowCount(), 5) << "a grid of " << screen->grdData->height() << " pixels";
        form.screenHost().closeCurrent();
        QApplication::processEvents();
    }
}

// "+" on every grid screen of the Polling pages, clicked at its place, takes the keys typed
// at once: the new record's first field has the cursor (each tab of the calendar screen too).
TEST_F(FreshStartTest, PlusOnEverySetupScreenTakesTheKeysTypedAtOnce)
{
    TfrmMainMenu form(programOptions(nullptr));
    form.resize(1280, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    choose(form, TMainApp::Polling);
    int typed = 0;
    for (const auto& [pageName, item] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Machine List", nullptr}, {"Setup", "Store"}, {"Setup", "Security"}, {"Setup", "Polling Schedule"}}) {
        SCOPED_TRACE(std::string(pageName) + " " + (item ? item : ""));
        QWidget* screen = openFromPage(form, pageName, item);
        ASSERT_NE(screen, nullptr);
        // the post's questions ("Unable to save ...  Continue?") keep the record open
        for (int i = 0; i < 4; ++i)
            dialogs.answerMessage(platform::MessageButton::No);
        if (auto* tabs = screen->findChild<QTabWidget*>(); tabs && !qobject_cast<TfrmBaseMaintGrid*>(screen)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                SCOPED_TRACE(tabs->tabText(tab).toStdString());
                tabs->setCurrentIndex(tab);
                QApplication::processEvents();
                typed += maint::testing::ExpectPlusTakesTypingAtOnce(screen);
            }
        } else {
            typed += maint::testing::ExpectPlusTakesTypingAtOnce(screen);
        }
        form.screenHost().closeCurrent();
        QApplication::processEvents();
    }
    EXPECT_GE(typed, 5);
}

// A new script begun with "+", typed into and dropped with the cross leaves nothing behind
// that refuses the next page: the Communications page opens without a message, and its
// items replace the screen.
TEST_F(FreshStartTest, ACancelledNewScriptLetsAnotherPageOpen)
{
    TfrmMainMenu form(programOptions(nullptr));
    form.resize(1280, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    choose(form, TMainApp::Polling);
    // guarded: the screen replacing a freed calendar may be given the calendar's very memory
    const QPointer<QWidget> calendar = openFromPage(form, "Setup", "Polling Schedule");
    ASSERT_NE(calendar, nullptr);
    kit::DbNavigator* scripts = nullptr;
    for (kit::DbNavigator* n : calendar->findChildren<kit::DbNavigator*>())
        if (n->isVisible())
            scripts = n;
    ASSERT_NE(scripts, nullptr);
    const int before = int(dialogs.messages.size());
    maint::testing::ClickAtItsPlace(scripts->button(kit::DbNavigator::Insert));
    QTest::keyClicks(QApplication::focusWidget(), "NIGHT");
    maint::testing::ClickAtItsPlace(scripts->button(kit::DbNavigator::Cancel));
    platform::NavBarModel& bar = form.navBarModel();
    const int comms = bar.indexOf(QStringLiteral("Communications"));
    QTest::mouseClick(form.navBar()->pageButton(comms), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.messageTexts().mid(before), QStringList{});
    EXPECT_EQ(form.navBarModel().currentPage(), comms) << "the page did not change";
    // and the page's items open their screens in place of the calendar
    const QList<platform::NavItem> commItems = bar.page(comms).items;
    for (int i = 0; i < commItems.size(); ++i)
        if (commItems[i].text == QLatin1String("Comm History"))
            bar.clickItem(comms, i);
    QApplication::processEvents();
    EXPECT_TRUE(calendar.isNull()) << "the calendar stayed";
    ASSERT_NE(form.screenHost().current(), nullptr);
    EXPECT_EQ(qobject_cast<TfrmCalendarMaint*>(form.screenHost().current()), nullptr);
    EXPECT_EQ(dialogs.messageTexts().mid(before), QStringList{});
}

// The Polling Schedule's Scripts tab in the main window of 1280 x 800: the scripts grid shows
// both of its ids whole (a script id of thirty capitals, the longest machine id) without
// scrolling sideways, nor widening the window, the job
// list's "Script Type" holds "Save From Register", and "Add To Script" reads as words.
TEST_F(FreshStartTest, ThePollingScheduleShowsItsIdsAndJobTypesWhole)
{
    TfrmMainMenu form(programOptions(nullptr));
    form.resize(1280, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    choose(form, TMainApp::Polling);
    auto* screen = qobject_cast<TfrmCalendarMaint*>(openFromPage(form, "Setup", "Polling Schedule"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(form.size(), QSize(1280, 800));
    EXPECT_LE(screen->minimumSizeHint().width(), form.screenHost().panel()->width()) << "the screen widens the window";

    const kit::DbGrid* grid = screen->grdScripts;
    const QFontMetrics fm = grid->fontMetrics();
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // the script's id as long as its field; the machine's as the longest machine listed
        const kit::GridColumn& column = grid->tableModel()->columns().at(c);
        QString longest = column.kind == kit::GridColumn::Kind::Mapped ? column.title : kit::textSample(30);
        for (const QString& item : column.items)
            if (fm.horizontalAdvance(item.section('\t', 0, 0)) > fm.horizontalAdvance(longest))
                longest = item.section('\t', 0, 0);
        EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(longest)) << "column " << c;
        columns += grid->columnWidth(c);
    }
    EXPECT_GE(grid->viewport()->width(), columns) << "the grid scrolls sideways";

    const QTreeWidget* jobs = screen->ScriptList;
    EXPECT_GE(jobs->columnWidth(0), jobs->fontMetrics().horizontalAdvance(QStringLiteral("Save From Register")) + 8);
    EXPECT_EQ(screen->btnAddToScript->text(), QStringLiteral("Add\nTo\nScript"));
    maint::testing::ExpectNothingCovered(screen);
}

// A first start as `make run` makes it, without NORVAPOLL_HOME: norvapoll sets up the suite
// folder in the user's data folder, never the executable's, and Chronova, started the same
// way, serves that same folder (its calendar switch lands in norvapoll's INI there).
TEST(FreshStartWithoutHome, BothProgramsUseTheSuiteFolderInTheUsersDataFolder)
{
    QTemporaryDir dir;
    const QString bin = QCoreApplication::applicationDirPath();
    const QStringList binBefore = QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QProcessEnvironment env = platform::testing::newUserEnvironment(dir.path());
    const QString suite = dir.filePath("data/norva");

    QProcess norvapoll;
    norvapoll.setProcessEnvironment(env);
    norvapoll.start(bin + "/norvapoll", {"--grab=" + dir.filePath("main.png")});
    ASSERT_TRUE(norvapoll.waitForFinished(60000));
    EXPECT_EQ(norvapoll.exitCode(), 0) << norvapoll.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(suite + "/norvapoll.Txt"));
    EXPECT_EQ(platform::IniFile(suite + "/norvapoll.Txt").readString("Polling", "DataPath"), suite + "/Data");

    QProcess chronova;
    chronova.setProcessEnvironment(env);
    chronova.start(bin + "/Chronova", {"--minimized"});
    const bool switched = QTest::qWaitFor(
        [&] { return platform::IniFile(suite + "/norvapoll.INI").readString("Calendar", "On") == "1"; }, 30000);
    chronova.kill();
    chronova.waitForFinished();
    EXPECT_TRUE(switched) << chronova.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), binBefore) << "nothing of the user's in build/bin";
}

// The first log-on after the install on a new account: the log-on entry starts Chronova
// before norvapoll ever ran, so there is no suite folder yet. Chronova makes it and the
// calendar is On from its first start, and stays On when norvapoll then starts for the first
// time and sets up its folders beside it.
TEST(FreshStartWithoutHome, ChronovaStartedFirstMakesTheFolderAndTheCalendarIsOn)
{
    QTemporaryDir dir;
    const QString bin = QCoreApplication::applicationDirPath();
    const QProcessEnvironment env = platform::testing::newUserEnvironment(dir.path());
    const QString suite = dir.filePath("data/norva");
    ASSERT_FALSE(QFileInfo::exists(dir.filePath("data")));
    const auto calendarOn = [&] { return platform::IniFile(suite + "/norvapoll.INI").readString("Calendar", "On") == "1"; };

    QProcess chronova;
    chronova.setProcessEnvironment(env);
    chronova.start(bin + "/Chronova", {"--minimized"});
    const bool switched = QTest::qWaitFor(calendarOn, 30000);
    EXPECT_TRUE(switched) << chronova.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(suite).isDir());

    QProcess norvapoll;
    norvapoll.setProcessEnvironment(env);
    norvapoll.start(bin + "/norvapoll", {"--grab=" + dir.filePath("main.png")});
    EXPECT_TRUE(norvapoll.waitForFinished(60000));
    EXPECT_EQ(norvapoll.exitCode(), 0) << norvapoll.readAllStandardError().toStdString();
    EXPECT_EQ(platform::IniFile(suite + "/norvapoll.Txt").readString("Polling", "DataPath"), suite + "/Data");
    EXPECT_TRUE(calendarOn()) << "On while Chronova runs";
    EXPECT_EQ(chronova.state(), QProcess::Running);
    chronova.kill();
    chronova.waitForFinished();
}

// What the menu's help entries run (`norvapoll --help-page=<keyword>`) on a desktop with no
// browser, where xdg-open gives up only seconds later: the page of the install is handed over
// and the message comes when xdg-open ends, with the page's path to open by hand.
TEST(HelpPageAlone, OpensTheInstalledPageAndSaysSoWhenNoBrowserTakesItLate)
{
    QTemporaryDir desktop;
    const QString opened = desktop.filePath("opened");
    ASSERT_TRUE(platform::testing::writeStandInXdgOpen(desktop.path(), opened, 3, 3));
    platform::ScopedEnv path("PATH", desktop.path() + ":" + qEnvironmentVariable("PATH"));
    platform::ScopedEnv share("NORVAPOLL_SHARE_DIR", "");
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs(dialogs);

    std::optional<bool> verdict;
    showInstalledHelpPage("qb_Overview", [&](bool shown) { verdict = shown; });
    EXPECT_FALSE(verdict.has_value()) << "it waited for xdg-open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return verdict.has_value(); }, 60000));
    EXPECT_FALSE(*verdict);
    const QString page = installFolder() + "/help/qb_Overview.html";
    QFile argument(opened);
    ASSERT_TRUE(argument.open(QIODevice::ReadOnly)) << "xdg-open was not run";
    EXPECT_EQ(QUrl::fromEncoded(argument.readAll()).toLocalFile(), page);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"The help page could not be opened: no web browser was found on this "
                                                  "computer.\nOpen this file in a browser to read it:\n"
                                                  + QDir::toNativeSeparators(page)});
}
