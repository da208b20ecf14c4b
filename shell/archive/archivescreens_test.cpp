/*
 * Clicks and presses the entries of a navigation bar as a user would and checks what the archive
 * application does with them. A click goes from the bar to the TArchiveApp, which opens a screen
 * in the host or runs the work on the one already open; the tests then read the screen's widgets,
 * the message texts the test dialogs recorded, and the files in the test folders. Answers to
 * questions and file dialogs are given before the click that asks for them, and stored settings
 * before the click that reads them. The main menu test builds a whole form with its own host and
 * bar instead of those of the fixture.
 */
#include "shell/archive/tarchiveapp.h"
#include "shell/archive/tfrmbasearchive.h"
#include "shell/archive/tfrmdatapath.h"
#include "shell/archive/tfrmemail.h"
#include "shell/archive/tfrmpluarchive.h"
#include "shell/archive/tfrmpollselection.h"
#include "shell/archive/tfrmprogramrestore.h"

#include "archive/archivecatalog.h"
#include "archive/archivesettings.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"
#include "platform/table/restructure.h"
#include "platform/table/tablefiles.h"
#include "platform/testing/readonlyfolder.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/waitfor.h"
#include "platform/testing/wallclockspan.h"
#include "shell/polling/tpollingapp.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QButtonGroup>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// A screen whose data fails its check: it refuses to close.
class StubbornScreen final : public Screen {
public:
    using Screen::Screen;

protected:
    // An ignored close event makes QWidget::close() return false, which is how Qt reports that a
    // widget stays open.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// One key column is enough, since the tests that make these tables look at their file names and
// not at their rows.
const platform::TableSchema kPlain{{{"Id", platform::FieldType::Integer, 0, true}},
                                   {{"", {"Id"}, platform::IndexOption::Primary, {}}}};

void makeTable(const QString& folder, const QString& name)
{
    // A failed ASSERT returns from this helper but not from the test that called it: the failure
    // is recorded and the test runs on without the table.
    ASSERT_TRUE(platform::createOrRestructure(folder, name, kPlain).ok);
}

// The members are built in the order written and destroyed in reverse, so the app goes before the
// host it was given, and the host before the window that owns its panel. They are built before
// SetUp runs, so an app constructor that needs the prepared test folders would come too early;
// BuildBar is called after the base's SetUp for that reason.
class ArchiveScreensTest : public EcrTestBed {
protected:
    QWidget window;
    // Owned by the window as its Qt parent, so it needs no delete here.
    QWidget* panel = new QWidget(&window);
    ScreenHost host{panel, nullptr, nullptr};
    platform::NavBarModel bar;
    TArchiveApp app{host};

    void SetUp() override
    {
        EcrTestBed::SetUp();
        window.show();
        app.BuildBar(bar);
    }

    // The page is looked up by its caption ("Setup"), not by its name ("btnSetupList"); the item
    // is its position from 0, so click("Setup", 1) is "Auto Run".
    void click(const char* page, int item) { bar.clickItem(bar.indexOf(page), item); }
    // Presses the page's own button instead of one of its items: "Archive" opens the general
    // archive screen, on which the items then run.
    void press(const char* page) { bar.pressButton(bar.indexOf(page)); }

    // Mail through the desktop's mail program, to the boss.
    static void saveMailClientSettings()
    {
        archive::MailSettings settings;
        settings.type = archive::MailSettings::MailClient;
        settings.to = "boss@example.com";
        settings.subject = "Nightly";
        settings.body = {"Here it is."};
        // Nothing is handed to the app: the settings reach it through the store alone, so this
        // must come before the click that mails.
        settings.save();
    }

    // Prepares the file dialog's answer, so it is called before the button that opens the dialog,
    // once for each opening.
    void answerArchive(const QString& path)
    {
        platform::FileDialogResult chosen;
        chosen.accepted = true;
        chosen.files = {path};
        dialogs.answerFile(chosen);
    }
};

}  // namespace

TEST_F(ArchiveScreensTest, SixPagesWithTheirItemsAndPictures)
{
    QStringList captions, names;
    for (int i = 0; i < bar.pageCount(); ++i) {
        captions << bar.page(i).caption;
        names << bar.page(i).name;
        EXPECT_EQ(bar.page(i).look.background, 0x000080u);
    }
    EXPECT_EQ(captions, (QStringList{"Archive", "Restore", "Delete", "Merge", "Setup", "EMail"}));
    EXPECT_EQ(names, (QStringList{"btnArchiveList", "btnRestoreList", "btnDeleteList", "btnMergeList", "btnSetupList",
                                  "btnEMailList"}));
    EXPECT_EQ(bar.page(0).items.size(), 7);
    EXPECT_EQ(bar.page(1).items.at(4).text, "Select Program Files");
    EXPECT_EQ(bar.page(4).items.at(1).text, "Auto Run");

    // Only the rows that are there give a picture.
    ASSERT_TRUE(CreateOrRestructureTable(exeFolder(), TdmPolling::ImagesFieldDefs(), TdmPolling::ImagesIndexDefs(),
                                         "Images"));
    platform::Table images(exeFolder(), "Images");
    images.open();
    images.append();
    // The single row has number 12, the picture of page 1 (Restore); page 0 (Archive) finds no row
    // and stays without one.
    images.setValue("ImageNumber", 12);
    images.setValue("Image", QByteArray("picture"));
    images.post();
    // The bar built in SetUp is older than this row, so it is built again. The new pages must
    // replace the old ones: if they were added behind them, page 1 would still be the old page
    // without a picture.
    app.BuildBar(bar);
    EXPECT_TRUE(bar.page(0).picture.isEmpty());
    EXPECT_EQ(bar.page(1).picture, QByteArray("picture"));
}

TEST_F(ArchiveScreensTest, AScreenThatRefusesToCloseKeepsThePage)
{
    // The screen is put into the host directly, then both ways of leaving it are tried: a page
    // button that would open another screen, and Auto Run, which closes the current one first. As
    // the close is refused, Auto Run must not get as far as its message.
    host.open([](QWidget* p) { return new StubbornScreen(p); });
    press("Archive");
    click("Setup", 1);
    EXPECT_NE(dynamic_cast<StubbornScreen*>(host.current()), nullptr);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(ArchiveScreensTest, ArchiveItemsRunOnTheArchiveScreen)
{
    press("Archive");
    auto* screen = dynamic_cast<TfrmMainArchive*>(host.current());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->message().startsWith("This option archives Log, Setup"));
    click("Archive", archive::SetupFiles);
    // The same pointer shows that the item ran on the screen already open and did not put a new
    // one in its place.
    EXPECT_EQ(host.current(), screen);
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("2 files have been saved to ")) << dialogs.messageTexts().last().toStdString();
    EXPECT_TRUE(window.isEnabled());
}

// An archive into a folder that cannot be written (a read-only disk) names the folder it
// could not make and the system's reason; the tables archived stay as they were.
TEST_F(ArchiveScreensTest, AnArchiveIntoAReadOnlyFolderNamesTheFolderAndTheCause)
{
    const QString folder = archive::archiveFolderFor("Setup");
    // The folder has to exist before it is made read-only, so that the failure comes from making
    // the work folder inside it and not from making the folder itself.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList tablesBefore = QDir(dataPath("Polling")).entryList({"*.dat"}, QDir::Files);
    press("Archive");
    const platform::ReadOnlyFolder readOnly(folder);
    // Where the folder cannot be made read-only the archive would succeed, and the checks below
    // would say nothing about a refusal.
    if (!readOnly.ok())
        GTEST_SKIP() << readOnly.why().toStdString();
    click("Archive", archive::SetupFiles);
    // value(0) gives an empty string when no message came, so the test fails with a readable
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(dialogs.messageTexts().value(0),
              "Cannot create the folder " + folder + "/.archive-work: " + readOnly.refusal());
    // QDir::Hidden is needed because ".archive-work" starts with a dot: without it a work folder
    // left behind would go unnoticed.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(dataPath("Polling")).entryList({"*.dat"}, QDir::Files), tablesBefore);
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ArchiveScreensTest, AutoRunClosesTheScreenFirst)
{
    press("Archive");
    click("Setup", 1);
    EXPECT_EQ(host.current(), nullptr);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Auto Run Coming Soon..."});
}

TEST_F(ArchiveScreensTest, PluArchiveListsProgramIdsAndArchivesTheChecked)
{
    // The number before the first dot is the program id, so these two tables give two rows in the
    // list.
    makeTable(dataFolder(), "7.tEcrPrgSharp410PLU");
    makeTable(dataFolder(), "9.tEcrPrgSharp410UPC");
    click("Archive", archive::PluFiles);
    auto* screen = dynamic_cast<TfrmPLUArchive*>(host.current());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->programIds()->count(), 2);
    // Nothing is checked yet: the click must answer with a message and leave the screen usable, as
    // the same screen archives one table next.
    screen->btnArchiveClick();
    EXPECT_EQ(dialogs.messageTexts().last(), "There were no files to archive.");
    screen->programIds()->item(1)->setCheckState(Qt::Checked);
    screen->btnArchiveClick();
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("1 files have been saved to " + dataFolder() + "/Archive Data/PLU"));
}

TEST_F(ArchiveScreensTest, SelectRestoreRestoresOnlyTheCheckedProgramIds)
{
    makeTable(dataFolder(), "7.tEcrPrgSharp410PLU");
    makeTable(dataFolder(), "7.tEcrPrgSharp410Dept");
    makeTable(dataFolder(), "9.tEcrPrgSharp410Dept");
    const archive::ArchiveResult archived = app.dmArchive().ArchiveItem(archive::AllProgramFiles);
    ASSERT_TRUE(archived.ok);
    // The files are removed after they were archived, so that one found later can only have come
    // from the restore.
    for (const char* name : {"7.tEcrPrgSharp410PLU.dat", "7.tEcrPrgSharp410Dept.dat", "9.tEcrPrgSharp410Dept.dat"})
        QFile::remove(dataFolder() + "/" + name);

    click("Restore", archive::RestoreSelectProgram);
    auto* screen = dynamic_cast<TfrmSelectRestore*>(host.current());
    ASSERT_NE(screen, nullptr);
    answerArchive(archived.archivePath);
    screen->btnGetFileListClick();
    ASSERT_EQ(screen->programIds()->count(), 2);
    // Three tables give two ids, as 7 has two of them. Row 0 is id 7, so both its tables must come
    // back while that of 9 stays away.
    screen->programIds()->item(0)->setCheckState(Qt::Checked);
    screen->btnRestoreClick();
    EXPECT_TRUE(QFile::exists(dataFolder() + "/7.tEcrPrgSharp410PLU.dat"));
    EXPECT_TRUE(QFile::exists(dataFolder() + "/7.tEcrPrgSharp410Dept.dat"));
    EXPECT_FALSE(QFile::exists(dataFolder() + "/9.tEcrPrgSharp410Dept.dat"));
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("Your selected program files have been restored."));

    // The file exists but its content is no zip archive; it is refused when the file list is asked
    // for, before a restore can start.
    WriteWholeFile(home.path() + "/AllProgramBroken.zip", "no zip");
    answerArchive(home.path() + "/AllProgramBroken.zip");
    screen->btnGetFileListClick();
    EXPECT_EQ(dialogs.messageTexts().last(),
              "File name does not conform to specified naming conventions. Please select another file.");
}

TEST_F(ArchiveScreensTest, DataPathStoresTheTypedFolderAndRefusesOneItCannotMake)
{
    click("Setup", 0);
    auto* screen = dynamic_cast<TfrmDataPath*>(host.current());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->location()->isEnabled());
    screen->customOption()->setChecked(true);
    EXPECT_TRUE(screen->location()->isEnabled());

    // A plain file stands where a parent folder is needed, so "plainfile/archives" cannot be made
    // whatever rights the user running the test has.
    WriteWholeFile(home.path() + "/plainfile", "x");
    screen->location()->setText(home.path() + "/plainfile/archives");
    // A refused close leaves the screen in the host, so the pointer stays good and the test goes
    // on to correct the folder on the same screen.
    EXPECT_FALSE(host.closeCurrent());
    EXPECT_TRUE(dialogs.messageTexts().last().contains("plainfile/archives"));

    screen->location()->setText(home.path() + "/archives");
    // The new folder's name is joined to the location typed above: "<home>/archives" and "night"
    // are stored as "<home>/archives/night".
    screen->newFolder()->setText("night");
    screen->btnAddClick();
    EXPECT_TRUE(host.closeCurrent());
    const archive::ArchiveSettings settings = archive::ArchiveSettings::load();
    EXPECT_EQ(settings.pathType, 1);
    EXPECT_EQ(settings.path, home.path() + "/archives/night");
}

TEST_F(ArchiveScreensTest, CoffrelModeOpensOnTheEMailPage)
{
    TfrmMainMenu form(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); },
                                      [](ScreenHost& h) { return std::make_unique<TArchiveApp>(h); }});
    form.show();
    QComboBox* modes = form.modeList();
    modes->setCurrentIndex(TMainApp::Coffrel);
    // Qt emits activated when a user picks an entry, not on setCurrentIndex, so the test emits it
    // itself; without it the form would not hear of the change.
    emit modes->activated(TMainApp::Coffrel);
    ASSERT_EQ(form.navBarModel().pageCount(), 6);
    EXPECT_EQ(form.navBarModel().currentPage(), form.navBarModel().indexOf("EMail"));
    EXPECT_NE(dynamic_cast<TfrmMainEmail*>(form.screenHost().current()), nullptr);
    modes->setCurrentIndex(TMainApp::Polling);
    emit modes->activated(TMainApp::Polling);
    EXPECT_GE(form.navBarModel().indexOf("Machine List"), 0);
}

TEST_F(ArchiveScreensTest, DeletePageAsksFirstAndDeletesByDays)
{
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "History"));
    dialogs.answerMessage(platform::MessageButton::No);
    click("Delete", 0);
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("This will delete ALL your current Log files"));
    EXPECT_TRUE(platform::tablefiles::exists(dataFolder(), "History"));
    QList<bool> enabledAtEachMessage;
    // The window's state is noted while each message is shown, as it is enabled again by the time
    // click returns.
    dialogs.onMessage = [&](const platform::MessageRequest&) { enabledAtEachMessage << window.isEnabled(); };
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Delete", 0);
    EXPECT_EQ(dialogs.messageTexts().last(), "Your Log Files were successfully deleted.");
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Delete", 1);
    EXPECT_EQ(dialogs.messageTexts().last(), "Your Report Files were successfully deleted.");
    // Asked with the main window enabled, told while the deletion still holds it disabled.
    EXPECT_EQ(enabledAtEachMessage, (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(window.isEnabled());
    // The handler refers to a local list of this test, and later messages would add to it; it is
    // taken off once the two deletions are checked.
    dialogs.onMessage = nullptr;

    click("Delete", 2);
    auto* screen = dynamic_cast<TfrmDeleteReports*>(host.current());
    ASSERT_NE(screen, nullptr);
    screen->beginDate()->setDate(QDate(2026, 11, 30));
    screen->endDate()->setDate(QDate(2026, 11, 30));
    dialogs.answerMessage(platform::MessageButton::Yes);
    screen->btnDeleteClick();
    // The question is the last message but one, since the outcome follows it. Begin and end may be
    // the same day.
    EXPECT_TRUE(dialogs.messageTexts().at(dialogs.messageTexts().size() - 2).contains("between 11/30/2026 and 11/30/2026"));
    EXPECT_EQ(dialogs.messageTexts().last(), "AllPolls.dat does not exist on your system.  No reports were deleted.");
}

TEST_F(ArchiveScreensTest, MergeScreenGivesItsFilters)
{
    // The span encloses the opening of the screen, which takes today as its default date, so the
    // test also holds when midnight passes meanwhile.
    platform::testing::WallClockSpan span;
    press("Merge");
    span.end();
    auto* screen = dynamic_cast<TfrmMerge*>(host.current());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->message().endsWith(
        "You may also select to merge by From Date, Poll Type and Poll Area."))
        << screen->message().toStdString();
    EXPECT_FALSE(screen->beginDate()->isEnabled());
    screen->useDate()->setChecked(true);
    EXPECT_TRUE(screen->beginDate()->isEnabled());
    screen->pollType()->setCurrentText("Z");
    // The area was not touched, so it reads "ALL", while the type chosen above is carried over.
    const archive::PollSelection selection = screen->selection();
    EXPECT_EQ(selection.pollType, "Z");
    EXPECT_EQ(selection.pollArea, "ALL");
    EXPECT_TRUE(span.holdsDate(selection.from)) << "today, when the screen opened";

    click("Merge", 0);   // the dialog is cancelled: nothing happens
    EXPECT_EQ(host.current(), screen);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ArchiveScreensTest, EmailSetupChecksInOrderAndStoresOnlyWhatIsComplete)
{
    {
        // Written and saved before the setup screen opens, because the screen takes the support
        // address from the ini file at that point.
        platform::IniFile ini(programIniPath());
        ini.writeString("About", "SupportEmail", "help@vantrel.example");
        ini.save();
    }
    click("Setup", 2);
    auto* screen = dynamic_cast<TfrmEmailSetup*>(host.current());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->to()->text(), "help@vantrel.example");
    EXPECT_FALSE(screen->to()->isEnabled());
    // Choice 2 is the user's own address and frees the field; the others use the support address
    // and keep it locked.
    screen->sendTo()->button(2)->click();
    screen->to()->clear();
    EXPECT_TRUE(host.closeCurrent());   // the screen closes all the same
    // The recipient is blank too, but the SMTP account is checked first and is the one named. The
    // message does not hold the screen open, and nothing is stored, as the absent body file shows.
    EXPECT_EQ(dialogs.messageTexts().last(), "The 'SMTP' account is blank, please specify a valid SMTP account.");
    EXPECT_FALSE(QFile::exists(archive::MailSettings::bodyFilePath()));

    click("Setup", 2);
    // The earlier screen was closed, so its pointer must not be used again; the new one is fetched
    // from the host.
    screen = dynamic_cast<TfrmEmailSetup*>(host.current());
    screen->emailType()->button(1)->click();
    // Sending through the mail program needs no SMTP account, so the field is locked and its blank
    // content no longer stops the settings from being stored.
    EXPECT_FALSE(screen->smtp()->isEnabled());
    screen->sendTo()->button(2)->click();
    screen->to()->setText("boss@example.com");
    screen->subject()->setText("Nightly");
    screen->message()->setPlainText("Here it is.");
    EXPECT_TRUE(host.closeCurrent());
    const archive::MailSettings settings = archive::MailSettings::load();
    EXPECT_EQ(settings.type, 1);
    EXPECT_EQ(settings.to, "boss@example.com");
    EXPECT_EQ(settings.body, QStringList{"Here it is."});
}

TEST_F(ArchiveScreensTest, SupportChoicesNeedASupportAddress)
{
    click("Setup", 2);
    auto* screen = dynamic_cast<TfrmEmailSetup*>(host.current());
    ASSERT_NE(screen, nullptr);
    // No support address was written here, unlike in the test before, so both support choices are
    // locked and the user's own address is preselected.
    EXPECT_FALSE(screen->sendTo()->button(0)->isEnabled());
    EXPECT_FALSE(screen->sendTo()->button(1)->isEnabled());
    EXPECT_EQ(screen->sendTo()->checkedId(), 2);
}

TEST_F(ArchiveScreensTest, EmailItemsHandTheMessageToTheMailProgram)
{
    saveMailClientSettings();
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    QTemporaryDir noTools;   // a PATH without xdg-email: the mailto: address
    platform::ScopedEnv path("PATH", noTools.path());
    click("EMail", archive::SetupFiles);
    ASSERT_EQ(launcher.urls.size(), 1);
    // The subject is the stored "Nightly" followed by the name of what was archived, "Setup";
    // FullyEncoded keeps the blank between them as %20 for the comparison.
    EXPECT_TRUE(launcher.urls[0].toString(QUrl::FullyEncoded).startsWith("mailto:boss@example.com?subject=Nightly%20Setup")) << launcher.urls[0].toString().toStdString();
    EXPECT_TRUE(dialogs.messageTexts().filter("mail program").isEmpty()) << "told before the mail program answered";
    // The verdict is the callback through which the launcher reports later whether the address was
    // opened. It is checked before the call because an empty one cannot be called.
    ASSERT_TRUE(launcher.verdicts[0]);
    launcher.verdicts[0](true);
    EXPECT_TRUE(dialogs.messageTexts().last().contains("handed to your mail program"));
    EXPECT_NE(dynamic_cast<TfrmMainEmail*>(host.current()), nullptr);
}

// A desktop with xdg-email but no mail program (code 3, "no method available") or one that
// does not take the message (code 4): xdg-email ends a moment later, the user hears then that
// the mail did not go, and why, and the archive made for it is gone from its folder.
TEST_F(ArchiveScreensTest, AMailProgramThatIsNotThereIsToldAsAFailure)
{
    saveMailClientSettings();
    const QString archives = archive::archiveFolderFor("Setup");
    const std::pair<int, QString> endings[] = {{3, "no mail program was found on this computer"},
                                               {4, "the mail program did not take the message"}};
    for (const auto& [code, why] : endings) {
        // The second round must not find the first round's mail message, or the wait below would
        // end at once.
        dialogs.messages.clear();
        QTemporaryDir tools;
        ASSERT_TRUE(platform::testing::writeStandInProgram(tools.path(), "xdg-email",
                                                           QStringLiteral("sleep 1\nexit %1\n").arg(code)));
        platform::ScopedEnv path("PATH", tools.path() + ":" + qEnvironmentVariable("PATH"));
        click("EMail", archive::SetupFiles);
        EXPECT_TRUE(dialogs.messageTexts().filter("mail").isEmpty()) << "told before xdg-email ended";
        EXPECT_EQ(QDir(archives).entryList({"*.zip"}, QDir::Files).size(), 1) << "the archive is there meanwhile";
        ASSERT_TRUE(platform::waitFor([this] { return !dialogs.messageTexts().filter("mail").isEmpty(); }, 60000));
        EXPECT_EQ(dialogs.messageTexts().filter("mail"),
                  QStringList{"There was an error trying to e-mail the file(s). Please make sure the e-mail options have "
                              "been properly set up.\r\nThe message was not taken by a mail program: xdg-email ended "
                              "with exit code " + QString::number(code) + ", " + why + "."});
        // The second round depends on this too: it expects exactly one archive in the folder,
        // which would be two if the first had stayed.
        EXPECT_TRUE(QDir(archives).entryList({"*.zip"}, QDir::Files).isEmpty()) << code;
    }
}
