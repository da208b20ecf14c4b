/*
 * Checks the small maintenance screens against tables the fixture builds: the date-and-time
 * screen's single row, the logo screen's row limit, and nine bases opened and closed through a
 * screen host. Each test builds its table first, then a MaintSandbox over the same folder, and
 * only then the screens. Message boxes land in the sandbox's dialogs, where the tests read their
 * texts back or require that there were none.
 */
#include "shell/maint/tfrmbasedatetime.h"
#include "shell/maint/tfrmbaselogo.h"
#include "shell/maint/tfrmbasemaintgriddetailtab.h"
#include "shell/maint/tfrmbasemaintgriddetailtc.h"
#include "shell/maint/tfrmbasemainttab.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/screenhost.h"

#include "platform/testing/wallclockspan.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/testing/fulltable.h"
#include "shell/maint/testing/maintsandbox.h"

#include <QDateEdit>
#include <QLabel>
#include <QToolButton>
#include <QDateTime>
#include <QVBoxLayout>

using maint::testing::MaintSandbox;

namespace {

TEST(BaseDateTime, AnEmptyTableGetsExactlyOneRowOfNowSendingThePcClock)
{
    // Two openings over one table: the first finds it empty and must add the row, the second must
    // find that row and add no other.
    kit::testing::TableFixture fx;
    fx.create("DateTime",
              {{"registerDate", FieldType::Date}, {"registerTime", FieldType::Time}, {"sendCurrent", FieldType::Integer}});
    MaintSandbox box(fx.folder());
    for (int opening = 0; opening < 2; ++opening) {
        TfrmBaseDateTime screen(nullptr, nullptr);
        screen.tblToUse.setDatabaseName(fx.folder());
        screen.tblToUse.setTableName("DateTime");
        // The span is taken around open and show, so the test compares with an interval rather
        // than one instant and a clock moving on in between does no harm.
        platform::testing::WallClockSpan span;
        screen.tblToUse.open();
        screen.show();
        span.end();
        EXPECT_EQ(screen.tblToUse.recordCount(), 1);
        EXPECT_EQ(screen.cbxSendCurrent->currentText(), "Current Computer Time");
        EXPECT_TRUE(span.holdsDate(screen.dtpComputerDate->date())) << span.text().toStdString();
        // Only the first opening creates the row, so only then must the stored date and time fall
        // within this span; at the second they belong to the earlier one.
        if (opening == 0) {
            EXPECT_TRUE(span.holds(screen.tblToUse.value("registerDate").toDate(), screen.tblToUse.value("registerTime").toTime()))
                << span.text().toStdString();
        }
    }
    EXPECT_EQ(fx.column("DateTime", "sendCurrent"), QVariantList{1});
}

TEST(BaseLogo, AFourthRowIsRefusedNamingTheLimit)
{
    kit::testing::TableFixture fx;
    fx.create("Logo", {{"LineNumber", FieldType::Integer, 0, true}, {"LogoText", FieldType::String, 24}},
              {{"", "LineNumber", IndexOption::Primary}});
    // Two rows leave room for exactly one more under the limit of three.
    fx.fill("Logo", {"LineNumber", "LogoText"}, {{1, "THANK YOU"}, {2, "COME AGAIN"}});
    MaintSandbox box(fx.folder());
    TfrmBaseLogo screen(nullptr, nullptr);
    screen.tblToUse.setTableName("Logo");
    screen.show();

    screen.tblToUse.append();   // the third is allowed
    screen.tblToUse.setValue("LineNumber", 3);
    screen.tblToUse.post();
    EXPECT_TRUE(box.dialogs.messages.isEmpty());
    // With three rows stored, the insert must be refused before a row is begun, which is why the
    // table is expected back in Browse with rows 1, 2 and 3 unchanged.
    kit::testing::ClickAtItsPlace(screen.wwDBNavigator1->button(kit::DbNavigator::Insert));
    EXPECT_EQ(screen.tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(box.dialogs.messageTexts(), QStringList{"This table is only allowed to have 3 records!"});
    EXPECT_EQ(fx.column("Logo", "LineNumber"), (QVariantList{1, 2, 3}));
    maint::testing::ExpectPlusOnTheFullTableKeepsTheEditOpen(screen, box.dialogs, 1, "LogoText", "SEE YOU",
                                                             "This table is only allowed to have 3 records!");
}

TEST(SmallBases, EveryBaseDocksShowsItsTableAndCloses)
{
    kit::testing::TableFixture fx;
    fx.createDept();
    fx.fillDept({{1, "Food", 1.5}});
    MaintSandbox box(fx.folder());
    struct Case {
        const char* name;
        std::function<TfrmBaseMaint*(QWidget*)> make;
        bool importShown;
        bool counterShown;
    };
    // The two counter screens hide both import and record counter, the PLU ranges hide the counter
    // alone, and the other six show both.
    const Case cases[] = {
        {"grid/detail with tabs", [](QWidget* h) { return new TfrmBaseMaintGridDetailTC(nullptr, h); }, true, true},
        {"grid/detail with pages", [](QWidget* h) { return new TfrmBaseMaintGridDetailTab(nullptr, h); }, true, true},
        {"pages", [](QWidget* h) { return new TfrmBaseMaintTab(nullptr, h); }, true, true},
        {"cashier", [](QWidget* h) { return new TfrmBaseCashier(nullptr, h); }, true, true},
        {"z counts", [](QWidget* h) { return new TfrmBaseZCounts(nullptr, h); }, false, false},
        {"grand totals", [](QWidget* h) { return new TfrmBaseGT(nullptr, h); }, false, false},
        {"link plu", [](QWidget* h) { return new TfrmBaseLinkPLU(nullptr, h); }, true, true},
        {"mix and match", [](QWidget* h) { return new TfrmBaseMaintMixMatch(nullptr, h); }, true, true},
        {"plu ranges", [](QWidget* h) { return new TfrmBasePBLU(nullptr, h); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is declared before the host that is given its address, so it is destroyed
        // after it.
        QWidget panel;
        ScreenHost host(&panel, nullptr, nullptr);
        panel.show();
        // The factory names the table before it hands the screen to the host. The cast holds
        // because the factory makes nothing but TfrmBaseMaint screens.
        auto* screen = static_cast<TfrmBaseMaint*>(host.open([&](QWidget* p) {
            TfrmBaseMaint* s = c.make(p);
            s->tblToUse.setDatabaseName(fx.folder());
            s->tblToUse.setTableName("Dept");
            return s;
        }));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->parentWidget(), &panel);
        // A base that has not opened its table by now is opened here, so the row check below
        // serves both kinds.
        if (!screen->tblToUse.isOpen())
            screen->tblToUse.open();
        EXPECT_EQ(screen->tblToUse.value("Description"), "Food");
        // isVisibleTo asks whether the control would show along with its screen, so the answer
        // does not hang on the windows above it.
        EXPECT_EQ(screen->btnImport->isVisibleTo(screen), c.importShown);
        EXPECT_EQ(screen->lblRecordCount->isVisibleTo(screen), c.counterShown);
        EXPECT_TRUE(host.closeCurrent());
    }
    EXPECT_TRUE(box.dialogs.messages.isEmpty());
}

}  // namespace
