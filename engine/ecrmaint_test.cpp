/*
 * Checks how a maintenance object opens programming screens and keeps its recent list, using a
 * navigation bar model and a fake screen host that logs its calls. The fixture installs both
 * globally and removes them again. Each fixture test selects a maintenance object, opens files by
 * a bar click or a direct call, then compares the host's log, CurrentEcrPrg, the Recent array and
 * the captions on the bar. The first test stands apart and checks the makers' names.
 */
#include "engine/ecrmaint.h"

#include "engine/recentlist.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testprg.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"
#include "registers/families.h"

namespace {

// Logs calls in order, so a test can see that the old screen was asked to close before the new one
// was shown. Setting `closes` to false plays a screen that refuses to close.
class RecordingScreens : public IProgramScreens {
public:
    bool CloseCurrentScreen() override
    {
        calls << "close";
        return closes;
    }
    void ShowProgramScreen(tEcr&, int index, tEcrPrg& prg) override
    {
        calls << QStringLiteral("show %1 %2").arg(index).arg(prg.GetPrgName());
    }

    bool closes = true;
    QStringList calls;
};

class EcrMaintTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        // The order matters: kMaintain and kRecent are positions in this list, counted from 0, so
        // a caption added before them shifts both constants.
        for (const char* caption : {"Machine List", "Communications", "Maintain", "Setup", "Preferences", "Reports",
                                    "Most Recent"}) {
            platform::NavPage page;
            page.caption = QString::fromLatin1(caption);
            bar.addPage(page);
        }
        platform::setMainNavBar(&bar);
        setProgramScreens(&screens);
    }

    // `bar` and `screens` are members of the fixture, so the global pointers to them must be
    // cleared before it is destroyed.
    void TearDown() override
    {
        platform::setMainNavBar(nullptr);
        setProgramScreens(nullptr);
        EcrTestBed::TearDown();
    }

    // The object must sit in CurrentEcr, because the click handler on the Most Recent page looks
    // there and not at a captured object. Creating it fills no page, hence the two explicit build
    // calls.
    tEcr& selectMaint()
    {
        CurrentEcr = tMachine::CreateRegisterObject(kTestMfg, 0, true, 0);
        auto* maint = dynamic_cast<IEcrMaint*>(CurrentEcr.get());
        EXPECT_NE(maint, nullptr);
        maint->BuildProgramList();
        maint->BuildRecentList();
        return *CurrentEcr;
    }

    // A hidden item appears in parentheses, so one comparison covers text, order and visibility.
    QStringList texts(int page) const
    {
        QStringList t;
        for (const platform::NavItem& item : bar.page(page).items)
            t << (item.visible ? item.text : "(" + item.text + ")");
        return t;
    }

    static constexpr int kMaintain = 2;
    static constexpr int kRecent = 6;
    platform::NavBarModel bar;
    RecordingScreens screens;
};

}  // namespace

TEST(EcrNames, MakerNames)
{
    RegisterFamilies();   // as the program does at start: the makers' names are the families'
    const char* expected[] = {"Bexo", "Sam4s", "Sharp", "TEC", "Casio", "Unknown"};
    for (int code = 0; code <= 5; ++code)
        EXPECT_EQ(tEcr::MfgName(code), expected[code]) << code;
    EXPECT_EQ(tEcr::MfgName(-1), "Unknown");
    EXPECT_EQ(tEcr::MfgCount(), 5);
}

TEST_F(EcrMaintTest, TheMaintainPageHidesUnlistedFilesInTheirPlace)
{
    tEcr& ecr = selectMaint();
    EXPECT_EQ(texts(kMaintain), QStringList({"Department", "(Tax)", "PLU", "(PLU Changes Only)", " "}));
    EXPECT_FALSE(bar.page(kMaintain).items[1].enabled);

    bar.clickItem(kMaintain, 2);
    EXPECT_EQ(screens.calls, QStringList({"close", "show 2 PLU"}));
    ASSERT_NE(CurrentEcrPrg, nullptr);
    EXPECT_EQ(CurrentEcrPrg->GetPrgName(), "PLU");
    EXPECT_EQ(ecr.Recent, (std::array<int, 5>{2, kRecentEmpty, kRecentEmpty, kRecentEmpty, kRecentEmpty}));

    screens.calls.clear();
    bar.clickItem(kMaintain, 1);   // hidden: nothing
    bar.clickItem(kMaintain, 4);   // the blank
    EXPECT_TRUE(screens.calls.isEmpty());
}

TEST_F(EcrMaintTest, OpeningScreensKeepsTheRecentList)
{
    tEcr& ecr = selectMaint();
    EXPECT_TRUE(bar.page(kRecent).items.isEmpty()) << "a machine without an INI section has no recent screens";

    // The list goes {2}, {0, 2}, {2, 0}: opening file 2 again moves it to the front instead of
    // adding it twice.
    for (const int index : {2, 0, 2})
        ecr.OpenProgramScreen(index);
    EXPECT_EQ(ecr.Recent, (std::array<int, 5>{2, 0, kRecentEmpty, kRecentEmpty, kRecentEmpty}));
    EXPECT_EQ(texts(kRecent), QStringList({"PLU", "Department"}));

    // Item 1 is the second recent place, file 0. The handler works out the file index from the
    // list as it stands at the click, and opening the file then swaps the two items.
    bar.clickItem(kRecent, 1);
    EXPECT_EQ(CurrentEcrPrg->GetPrgName(), "Department");
    EXPECT_EQ(texts(kRecent), QStringList({"Department", "PLU"}));

    // A file without an object opens nothing and moves nothing.
    ecr.OpenProgramScreen(1);
    EXPECT_EQ(ecr.Recent[0], 0);
}

TEST_F(EcrMaintTest, AScreenThatRefusesToCloseKeepsItsProgrammingObject)
{
    tEcr& ecr = selectMaint();
    ecr.OpenProgramScreen(0);
    tEcrPrg* shown = CurrentEcrPrg.get();
    screens.closes = false;
    screens.calls.clear();
    ecr.OpenProgramScreen(2);
    // The log holds "close" without a "show": the refusal ends the opening before CurrentEcrPrg or
    // the recent list is touched.
    EXPECT_EQ(screens.calls, QStringList({"close"}));
    EXPECT_EQ(CurrentEcrPrg.get(), shown);
    EXPECT_EQ(ecr.Recent[0], 0);
}

TEST_F(EcrMaintTest, TheRecentListComesFromTheMachinesSection)
{
    WriteRecentList("REG1", {3, 2, 0, kRecentEmpty, kRecentEmpty});
    WriteRecentList("REG2", {0, kRecentEmpty, kRecentEmpty, kRecentEmpty, kRecentEmpty});
    selectMaint();
    EXPECT_EQ(texts(kRecent), QStringList({"PLU Changes Only", "PLU", "Department"}));

    selectMachine("REG2");
    selectMaint();
    EXPECT_EQ(texts(kRecent), QStringList({"Department"}));
    // Recent3 is the third place of REG1, written as file 0. The default of -1 tells a stored 0
    // from a missing entry.
    EXPECT_EQ(platform::IniFile(programIniPath()).readInteger("REG1", "Recent3", -1), 0);

    // A plain model object (jobs, lists) neither reads the list nor touches the bar.
    const auto plain = tMachine::CreateRegisterObject(kTestMfg, 0, false, 0);
    EXPECT_EQ(plain->Recent[0], kRecentEmpty);
}
