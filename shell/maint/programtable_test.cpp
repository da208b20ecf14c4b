// A file's default rows as a screen's first opening writes them: the whole batch is one write
// to the disk, and a batch that fails half way leaves the table as it was and says why.
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasemaintgrid.h"

#include "shell/kit/testing/tablefixture.h"
#include "shell/maint/testing/maintsandbox.h"
#include "platform/table/tablesession.h"

#include <QSqlQuery>
#include <functional>

using maint::testing::MaintSandbox;

namespace {

// A screen whose file fills its whole table at the first opening, as the register lists do.
class WholeTableScreen : public TfrmBaseMaintGrid {
public:
    using TfrmBaseMaintGrid::TfrmBaseMaintGrid;
    void FormShow() override
    {
        TfrmBaseMaintGrid::FormShow();
        tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
        InsertDefaultsWhenEmpty(tblToUse);
    }
};

constexpr int kDefaultRows = 2000;

// The file's defaults: departments 1 to 2000, `spoil` run on the table before the first and
// before the 1001st.
std::function<void(platform::Table&)> departments(const std::function<void(platform::Table&, int)>& spoil = {})
{
    return [spoil](platform::Table& t) {
        for (int number = 1; number <= kDefaultRows; ++number) {
            if (spoil && (number == 1 || number == kDefaultRows / 2 + 1))
                spoil(t, number);
            t.append();
            t.setValue("DeptNumber", number);
            t.setValue("Description", QStringLiteral("DEPT %1").arg(number));
            t.post();
        }
    };
}

class DefaultRowsTest : public ::testing::Test {
protected:
    void SetUp() override { fx.createDept(); }

    // The screen shown on the table, as its first opening: how many writes it committed.
    quint64 openScreen()
    {
        const quint64 before = platform::committedWrites();
        screen = std::make_unique<WholeTableScreen>(nullptr, nullptr);
        screen->tblToUse.setTableName("Dept");
        screen->resize(800, 600);
        screen->show();
        return platform::committedWrites() - before;
    }
    int storedRows() { return fx.column("Dept", "DeptNumber").size(); }

    kit::testing::TableFixture fx;
    MaintSandbox box{fx.folder()};
    maint::testing::FakeProgram& program = box.useProgram();
    std::unique_ptr<WholeTableScreen> screen;
};

TEST_F(DefaultRowsTest, TheFirstOpeningWritesTheWholeDefaultTableAsOneWrite)
{
    program.perRecord = false;
    program.defaults = departments();
    EXPECT_EQ(openScreen(), 1u) << "one commit for the batch, not one a row";
    EXPECT_EQ(storedRows(), kDefaultRows);
    EXPECT_EQ(screen->tblToUse.recordCount(), kDefaultRows);
    EXPECT_EQ(screen->tblToUse.value("DeptNumber"), 1) << "the first row shown";
    EXPECT_TRUE(box.dialogs.messageTexts().isEmpty()) << box.dialogs.messageTexts().join("|").toStdString();
}

// Half way through the defaults a row is refused, or the disk has no more room: no row of
// them stays, and the box says whose defaults they were and why they could not be written.
TEST_F(DefaultRowsTest, DefaultsFailingHalfWayLeaveTheTableEmptyAndTheBoxSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(platform::Table&, int)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a refused row",
         [](platform::Table& t, int number) {
             if (number == 1)
                 return;
             t.append();
             t.setValue("DeptNumber", -1);
             t.setValue("Description", QStringLiteral("A DESCRIPTION TOO LONG FOR ITS COLUMN"));
         },
         "Description"},
        {"a full disk",
         [](platform::Table& t, int number) {
             if (number != 1)
                 return;
             QSqlQuery pages(t.session().database());
             ASSERT_TRUE(pages.exec("PRAGMA main.page_count") && pages.next());
             t.session().exec(QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages.value(0).toInt()));
         },
         "disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.perRecord = false;
        program.defaults = departments(c.spoil);
        box.dialogs.messages.clear();
        openScreen();
        EXPECT_EQ(storedRows(), 0) << "no half-filled table";
        EXPECT_EQ(screen->tblToUse.recordCount(), 0) << "the screen shows the table as it is";
        const QStringList told = box.dialogs.messageTexts();
        ASSERT_EQ(told.size(), 1) << told.join("|").toStdString();
        EXPECT_TRUE(told[0].startsWith("The default rows of \"Departments\" could not be written, so none were: "))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QLatin1String(c.reason))) << told[0].toStdString();
        screen.reset();
    }
}

}  // namespace
