/*
 * Runs the real Polling mode inside the main window and checks what the bar, the panel and the
 * status texts show. Tests act through the bar model's pressButton and clickItem, and the test
 * screens carry their arguments in their object names, so shown() tells which maker ran and with
 * what. The ini file, the screen makers and the tables outlive a form and carry over between the
 * rounds of a test, so some tests depend on the order of their cases.
 */
#include "shell/polling/tpollingapp.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "shell/screen.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>

namespace {

class NamedScreen final : public Screen {
public:
    NamedScreen(QWidget* parent, const QString& name) : Screen(parent) { setObjectName(name); }
};

QWidget* named(QWidget* panel, const QString& name)
{
    // The panel becomes the parent and thus the owner, so nothing here deletes the screen.
    return new NamedScreen(panel, name);
}

// Gives bytes that QImage can decode, which readPictures demands; arbitrary bytes in the Images
// table would bring up the image error.
QByteArray pngPicture(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The main window with the real Polling mode on the test register family's three machines.
class PollingAppTest : public EcrTestBed {
protected:
    void TearDown() override
    {
        // The makers are global and are emptied here, or one test's screens would serve the next.
        // ProgramScreenClasses is not among them: the test that adds to it clears it itself.
        pollingScreens() = {};
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    std::unique_ptr<TfrmMainMenu> makeForm()
    {
        // The mode is handed over as a factory and the window owns what it makes. Destroying the
        // form therefore ends the mode too, which is when the ini file gets its recent screens and
        // last machine.
        auto form = std::make_unique<TfrmMainMenu>(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); }, {}});
        form->show();
        return form;
    }

    static void choosePolling(TfrmMainMenu& form)
    {
        QComboBox* list = form.modeList();
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        list->setCurrentIndex(TMainApp::Polling);
        emit list->activated(TMainApp::Polling);
    }

    void setLastMachine(const QString& id)
    {
        // To be called before Polling is chosen, since that is when the last machine is selected
        // again.
        platform::IniFile ini(programIniPath());
        ini.writeString("Last Machine", "MachineId", id);
        ini.save();
    }

    // Screens that record how they were asked for, by object name.
    void installScreens()
    {
        // The argument goes into the name: record 2 gives "machine 2", file 0 gives "file 0", and
        // a selection mode appears as its number.
        PollingScreens& s = pollingScreens();
        s.machineSetup = [](QWidget* p, int recordNumber) { return named(p, QStringLiteral("machine %1").arg(recordNumber)); };
        s.commSelection = [](QWidget* p, CommSelectionMode mode) {
            return named(p, QStringLiteral("selection %1").arg(int(mode)));
        };
        s.commHistory = [](QWidget* p) { return named(p, "history"); };
        s.pollBrowser = [](QWidget* p) { return named(p, "poll browser"); };
        s.storeMaint = [](QWidget* p) { return named(p, "store"); };
        s.security = [](QWidget* p) { return named(p, "security"); };
        s.calendar = [](QWidget* p) { return named(p, "calendar"); };
        s.preferences = [](QWidget* p) { return named(p, "preferences"); };
        ProgramScreenModels().add("tEcrMaintTestModel", [](QWidget* p, tEcr&, int index, tEcrPrg&) {
            return named(p, QStringLiteral("file %1").arg(index));
        });
    }

    static QString shown(TfrmMainMenu& form)
    {
        QWidget* screen = form.screenHost().current();
        return screen ? screen->objectName() : QString();
    }

    static QStringList visibleItems(TfrmMainMenu& form, const QString& caption)
    {
        const platform::NavBarModel& bar = form.navBarModel();
        QStringList texts;
        const int page = bar.indexOf(caption);
        // A missing page gives a text of its own, so it cannot pass for a page with an empty list.
        if (page < 0)
            return {"<no page>"};
        for (const platform::NavItem& item : bar.page(page).items)
            if (item.visible)
                texts << item.text;
        return texts;
    }

    static int page(TfrmMainMenu& form, const QString& caption) { return form.navBarModel().indexOf(caption); }

    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
};

}  // namespace

TEST_F(PollingAppTest, ChoosingPollingFillsTheSevenPagesInOrder)
{
    const QStringList captions{"Machine List", "Communications", "Maintain", "Setup", "Preferences", "Reports", "Most Recent"};
    const QStringList names{"btnMachineList", "btnCommunications", "btnMaintain", "btnSetup",
                            "btnPreferences", "btnReports",        "btnRecent"};
    // The order counts: the first round needs the Images table to be absent, and the second
    // creates it. Rows 4, 8 and 3 are the pictures of Machine List, Reports and Preferences, which
    // are pages 0, 5 and 4. The four pages without a row stay bare, and that is no image error.
    const struct {
        const char* name;
        QList<int> pictures;        // rows of the Images table
        QList<bool> withPicture;    // per page
        bool imageError;
    } cases[] = {
        {"no Images table", {}, {false, false, false, false, false, false, false}, true},
        {"some pictures", {4, 8, 3}, {true, false, false, false, true, true, false}, false},
    };
    for (const auto& c : cases) {
        if (!c.pictures.isEmpty()) {
            ASSERT_TRUE(CreateOrRestructureTable(exeFolder(), TdmPolling::ImagesFieldDefs(), TdmPolling::ImagesIndexDefs(),
                                                 TdmPolling::kImagesTable));
            platform::Table images(exeFolder(), TdmPolling::kImagesTable);
            images.open();
            for (const int number : c.pictures) {
                images.append();
                images.setValue("ImageNumber", number);
                images.setValue("Image", pngPicture(Qt::red));
                images.post();
            }
        }
        // Messages pile up over the rounds, so the image error of the first would otherwise be
        // counted in the second.
        dialogs.messages.clear();
        auto form = makeForm();
        choosePolling(*form);

        const platform::NavBarModel& bar = form->navBarModel();
        ASSERT_EQ(bar.pageCount(), 7) << c.name;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(bar.page(i).caption, captions[i]) << c.name;
            EXPECT_EQ(bar.page(i).name, names[i]) << c.name;
            EXPECT_EQ(!bar.page(i).picture.isEmpty(), c.withPicture[i]) << c.name << " page " << i;
            EXPECT_EQ(bar.page(i).selectStyle, i >= 2 && i <= 4) << c.name << " page " << i;
        }
        EXPECT_EQ(visibleItems(*form, "Communications"),
                  (QStringList{"Communicate", "Run Script", "Run Schedule", "Comm History"}));
        EXPECT_EQ(bar.currentPage(), 6);
        EXPECT_EQ(dialogs.messageTexts(), c.imageError ? QStringList{tPollingApp::kImageError} : QStringList{}) << c.name;
        if (c.imageError) {
            EXPECT_EQ(bar.barColor(), 0x800000u);   // navy
        }
    }
}

TEST_F(PollingAppTest, MachineListListsTheMachinesAndOpensMachineSetupOnOne)
{
    installScreens();
    auto form = makeForm();
    choosePolling(*form);
    const int machines = page(*form, "Machine List");

    form->navBarModel().pressButton(machines);
    EXPECT_EQ(visibleItems(*form, "Machine List"), (QStringList{"REG1", "REG2", "REG3"}));
    EXPECT_EQ(shown(*form), QString());
    form->navBarModel().clickItem(machines, 1);
    EXPECT_EQ(shown(*form), QStringLiteral("machine 2"));   // record number, counted from 1

    // Without machines the button goes straight to a new machine.
    {
        platform::Table table(dataFolder(), "Machine");
        table.open();
        table.emptyTable();
    }
    form->navBarModel().pressButton(machines);
    EXPECT_TRUE(visibleItems(*form, "Machine List").isEmpty());
    EXPECT_EQ(shown(*form), QStringLiteral("machine -1"));
}

TEST_F(PollingAppTest, TheLastMachineIsSelectedAgainAndShownInBothPanels)
{
    const struct {
        const char* lastMachine;   // null: no entry
        QString first, second;
        QStringList maintain;
    } cases[] = {
        {"REG2", "Machine ID: REG2", "Program ID: 22", {"Department", "PLU", " "}},
        {"GONE", "No Machine Selected", "No Machine Selected", {}},
        {nullptr, "No Machine Selected", "No Machine Selected", {}},
    };
    for (const auto& c : cases) {
        // The form of the round before wrote its last machine when it went, so the file is removed
        // to give each round only its own entry.
        QFile::remove(programIniPath());
        if (c.lastMachine)
            setLastMachine(c.lastMachine);
        auto form = makeForm();
        choosePolling(*form);
        EXPECT_EQ(form->statusPanelText(0), c.first);
        EXPECT_EQ(form->statusPanelText(1), c.second);
        EXPECT_EQ(visibleItems(*form, "Maintain"), c.maintain) << (c.lastMachine ? c.lastMachine : "none");
    }
}

TEST_F(PollingAppTest, RecentScreensSurviveARestartThroughTheIniFile)
{
    installScreens();
    setLastMachine("REG1");
    {
        // The end of this block destroys the first form and its mode, and that writes the recent
        // screens to the ini file read below.
        auto form = makeForm();
        choosePolling(*form);
        EXPECT_TRUE(visibleItems(*form, "Most Recent").isEmpty());
        const int maintain = page(*form, "Maintain");
        // clickItem counts hidden entries as well. PLU is the second entry to be seen but item 2,
        // since a hidden item 1 lies between it and Department.
        form->navBarModel().clickItem(maintain, 2);   // "PLU"
        EXPECT_EQ(shown(*form), QStringLiteral("file 2"));
        EXPECT_NE(CurrentEcrPrg, nullptr);
        form->navBarModel().clickItem(maintain, 0);   // "Department"
        EXPECT_EQ(visibleItems(*form, "Most Recent"), (QStringList{"Department", "PLU"}));
        // A File menu item builds the bar again; the machine's lists come back with it.
        form->MaintainClick();
        EXPECT_EQ(visibleItems(*form, "Maintain"), (QStringList{"Department", "PLU", " "}));
        EXPECT_EQ(CurrentEcrPrg, nullptr);   // "Close" freed the screen and its file
        form->close();
    }
    // Recent1 is the newest entry and holds the file's index, 0 for Department, not its caption.
    EXPECT_EQ(platform::IniFile(programIniPath()).readString("REG1", "Recent1"), QStringLiteral("0"));

    auto form = makeForm();
    choosePolling(*form);
    EXPECT_EQ(visibleItems(*form, "Most Recent"), (QStringList{"Department", "PLU"}));
    // Item 1 of this list is PLU, which still leads to file 2: a position among the recent screens
    // is not the file's index.
    form->navBarModel().clickItem(page(*form, "Most Recent"), 1);
    EXPECT_EQ(shown(*form), QStringLiteral("file 2"));
}

// A family's screen of a file class opens for that class and for the variants that share its
// table; other files get their model's maker.
TEST_F(PollingAppTest, ProgramScreensAreFoundByTheirFilesClass)
{
    installScreens();
    // Two makers now fit the PLU file, the one by model from installScreens and this one by class.
    // The name shown tells which was taken: the class has to win, while Department, without a
    // class maker, falls back to the model.
    ProgramScreenClasses().add("tEcrPrgTestPlu", [](QWidget* p, tEcr&, int, tEcrPrg& prg) {
        return named(p, "plu screen " + prg.GetPrgName());
    });
    setLastMachine("REG1");
    auto form = makeForm();
    choosePolling(*form);
    const int maintain = page(*form, "Maintain");
    form->navBarModel().clickItem(maintain, 2);   // "PLU"
    EXPECT_EQ(shown(*form), QStringLiteral("plu screen PLU"));
    form->navBarModel().clickItem(maintain, 0);   // "Department"
    EXPECT_EQ(shown(*form), QStringLiteral("file 0"));
    ProgramScreenClasses().clear();
    form->close();
}

TEST_F(PollingAppTest, EveryEntryOpensItsScreenOrOnlyClosesTheShownOne)
{
    const struct {
        const char* caption;
        const char* item;   // null: the page button
        QString screen;
    } cases[] = {
        {"Communications", "Communicate", "selection 0"},
        {"Communications", "Run Script", "selection 1"},
        {"Communications", "Run Schedule", "selection 2"},
        {"Communications", "Comm History", "history"},
        {"Setup", "Store", "store"},
        {"Setup", "Security", "security"},
        {"Setup", "Polling Schedule", "calendar"},
        {"Preferences", nullptr, "preferences"},
        {"Reports", nullptr, "poll browser"},
        {"Maintain", nullptr, "earlier"},   // its button does nothing
    };
    // With the makers taken out, the same clicks have to leave the panel empty rather than keep
    // the old screen.
    for (const bool installed : {true, false}) {
        if (installed)
            installScreens();
        else
            pollingScreens() = {};
        auto form = makeForm();
        choosePolling(*form);
        // Setup gets its entries when its button is pressed, so they have to be there before the
        // cases look them up.
        form->navBarModel().pressButton(page(*form, "Setup"));
        EXPECT_EQ(visibleItems(*form, "Setup"), (QStringList{"Store", "Security", "Data Location", "Polling Schedule"}));
        for (const auto& c : cases) {
            // Each case starts with a known screen on the panel, so that closing it and leaving it
            // alone can be told apart.
            form->screenHost().open([](QWidget* p) { return named(p, "earlier"); });
            platform::NavBarModel& bar = form->navBarModel();
            const int p = page(*form, c.caption);
            if (!c.item) {
                bar.pressButton(p);
            } else {
                const QStringList items = visibleItems(*form, c.caption);
                bar.clickItem(p, int(items.indexOf(c.item)));
            }
            // "earlier" is expected with and without makers, because the Maintain button does not
            // touch the screen. An entry whose maker is missing gives an empty name.
            const QString expected = installed || c.screen == "earlier" ? c.screen : QString();
            EXPECT_EQ(shown(*form), expected) << c.caption << " " << (c.item ? c.item : "button") << " installed " << installed;
        }
        EXPECT_TRUE(visibleItems(*form, "Preferences").isEmpty());
    }
}

TEST_F(PollingAppTest, ANewDataLocationLeavesNoMachineSelected)
{
    installScreens();
    setLastMachine("REG1");
    // Cancel comes first because it leaves REG1 selected, and the second round starts from that;
    // setLastMachine is called only once.
    for (const bool ok : {false, true}) {
        pollingScreens().dataLocation = [ok] { return ok; };
        auto form = makeForm();
        choosePolling(*form);
        platform::NavBarModel& bar = form->navBarModel();
        // Machine List is filled by its button and Most Recent by opening a file, since finding a
        // list empty later proves nothing if it never held an entry.
        bar.pressButton(page(*form, "Machine List"));
        bar.clickItem(page(*form, "Maintain"), 0);
        ASSERT_EQ(shown(*form), QStringLiteral("file 0"));

        bar.pressButton(page(*form, "Setup"));
        bar.clickItem(page(*form, "Setup"), 2);   // "Data Location"

        EXPECT_EQ(shown(*form), QString());   // closed before the dialog, either way
        EXPECT_EQ(form->statusPanelText(0), ok ? "No Machine Selected" : "Machine ID: REG1") << ok;
        EXPECT_EQ(form->statusPanelText(1), ok ? "No Machine Selected" : "Program ID: 11") << ok;
        EXPECT_EQ(visibleItems(*form, "Maintain").isEmpty(), ok) << ok;
        EXPECT_EQ(visibleItems(*form, "Machine List").isEmpty(), ok) << ok;
        EXPECT_EQ(visibleItems(*form, "Most Recent").isEmpty(), ok) << ok;
        EXPECT_EQ(CurrentEcr == nullptr, ok) << ok;
        // The tables are open again on the (new) folders.
        ASSERT_NE(CurrentMachine, nullptr);
        EXPECT_TRUE(CurrentMachine->MachineTable()->isOpen());
    }
}
