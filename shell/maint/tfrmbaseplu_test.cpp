/*
 * Exercises the PLU error texts and the shared behaviour of the PLU screens: the check at close,
 * the duplicate search and the class pick. A fixture test creates its tables in the fixture's
 * folder first, then shows a test screen on them and works through the screen's table and
 * handlers. Results are read from the stored columns, the recorded dialogs and progress windows,
 * and the screen's count of checks. Services and settings are redirected for the length of each
 * test, so the fixture has to be in place before a screen is built.
 */
#include "shell/maint/pluerrors.h"
#include "shell/maint/testing/testscreens.h"
#include "shell/screenhost.h"

#include "engine/classification.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testfamilyplu.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QFile>
#include <QMenuBar>
#include <QVBoxLayout>

using maint::testing::MaintSandbox;
using maint::testing::TfrmTestPLU;
using maint::testing::TfrmTestPLUTemplate;

namespace {

TEST(PluErrors, MessagesNameTheValueTheFieldAndWhatIsAllowed)
{
    struct Case {
        std::shared_ptr<EPLUException> error;
        QString message;
    };
    // The constructors take the field first, while the range and Boolean messages quote the value
    // first. The type message names the type instead of the field, and the plain base error has no
    // text.
    const Case cases[] = {
        {std::make_shared<ERangeInvalid>("PLUCode", "0", "1 to 999999"),
         R"("0" is not within the valid range "1 to 999999" for field "PLUCode")"},
        {std::make_shared<EBoolInvalid>("Taxable1", "2"), R"("2" is not a valid entry for field "Taxable1")"},
        {std::make_shared<ETypeInvalid>("Type", "7", "PLU"), R"("7" is not a valid Code for a "PLU" type)"},
        {std::make_shared<EPLUException>("PLUCode", "0"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error->message(), c.message);
}

// A program folder whose data folder holds the family-shaped PLU table "PLU" and the
// class table; the test screens open on it.
class PluScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder belongs to the fixture, so TearDown takes it out of the global service
        // before it is destroyed.
        setProgressService(&progress);
        SetDataPath(fx.folder(), "Polling");   // the class browser reads the settings' folder
    }
    void TearDown() override { setProgressService(nullptr); }

    void createPlu(bool typed = true, const QString& name = "PLU")
    {
        // `typed` goes into the table definition, and the duplicate search later reads it back
        // from the indexes.
        const tEcrPrgTestFamilyPlu plu(typed);
        fx.create(name, plu.GetFieldDefs(), plu.GetIndexDefs());
    }
    void addPlus(const QList<QVariantList>& rows, const QString& name = "PLU")
    {
        // Each row lists code, type and description in this order; other fields are not given a
        // value.
        fx.fill(name, {"PLUCode", "Type", "Description"}, rows);
    }
    void writeIni(const QString& text)
    {
        // WriteOnly truncates the file, so each call replaces the earlier settings instead of
        // adding to them.
        QFile ini(fx.folder() + "/norvapoll.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text.toUtf8());
    }
    template <class Screen = TfrmTestPLU> std::unique_ptr<Screen> showScreen(const QString& name = "PLU")
    {
        // The table name must be set before show, which opens the screen on it.
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->tblToUse.setTableName(name);
        screen->show();
        return screen;
    }
    // A post of the current row with another description, as typing into it and leaving it does.
    static void touch(TfrmBasePLU& screen)
    {
        // Alternates between two texts because a post that changes nothing runs no afterPost. A
        // second touch of the same row therefore still counts as a change.
        const bool edited = screen.tblToUse.value("Description") == "EDITED";
        screen.tblToUse.edit();
        screen.tblToUse.setValue("Description", edited ? "CHANGED" : "EDITED");
        screen.tblToUse.post();
    }

    // Declared first because the members below take its folder when they are initialised, and
    // destroyed last for the same reason.
    kit::testing::TableFixture fx;
    platform::ScopedEnv home{"NORVAPOLL_HOME", fx.folder()};
    MaintSandbox box{fx.folder()};
    RecordingProgress progress;
};

TEST_F(PluScreenTest, OnlyAScreenWithAPostedRowIsCheckedAtClose)
{
    createPlu();
    addPlus({{1, 0, "A"}, {2, 0, "B"}});
    auto untouched = showScreen();
    EXPECT_TRUE(untouched->close());
    EXPECT_EQ(untouched->checks, 0);

    // a post that writes nothing (the row given what it holds) leaves the screen unchanged
    auto left = showScreen();
    // Goes through edit and post but gives the row the "A" it already holds, so Unchanged must
    // survive.
    left->tblToUse.edit();
    left->tblToUse.setValue("Description", "A");
    left->tblToUse.post();
    EXPECT_TRUE(left->Unchanged);
    EXPECT_TRUE(left->close());
    EXPECT_EQ(left->checks, 0);

    auto posted = showScreen();
    touch(*posted);
    EXPECT_FALSE(posted->Unchanged);
    EXPECT_TRUE(posted->close());
    EXPECT_EQ(posted->checks, 1);
    // touch edits the row the screen opens on, here the first, so the stamp is looked for at index
    // 0.
    EXPECT_TRUE(fx.column("PLU", "DtModified").at(0).toDateTime().isValid());
}

TEST_F(PluScreenTest, EachKindOfScreenHasItsOwnIniSwitch)
{
    createPlu();
    addPlus({{1, 0, "A"}});
    struct Case {
        const char* ini;
        bool isTemplate;
        int checks;
    };
    // Each switch is tried against both kinds of screen: turning one off must leave the other kind
    // checked. An empty file stands for the default, which checks.
    const Case cases[] = {
        {"[DataCheck]\nPLUTable=0\n", false, 0},
        {"[DataCheck]\nPLUTable=0\n", true, 1},
        {"[DataCheck]\nPLUTemplateTable=0\n", true, 0},
        {"[DataCheck]\nPLUTemplateTable=0\n", false, 1},
        {"", false, 1},
    };
    for (const Case& c : cases) {
        writeIni(c.ini);
        std::unique_ptr<TfrmTestPLU> screen = c.isTemplate ? showScreen<TfrmTestPLUTemplate>() : showScreen();
        // All cases reuse one row, whose text flips between the two values, so each screen has a
        // real post and only the setting decides.
        touch(*screen);
        EXPECT_TRUE(screen->close());
        EXPECT_EQ(screen->checks, c.checks) << c.ini << c.isTemplate;
    }
}

// The bad code is in the second row while the edit is made in the first, which shows that the
// check covers rows the user never touched.
TEST_F(PluScreenTest, ABadRowKeepsTheScreenRedThroughBarClicksAndExitUntilItIsMended)
{
    createPlu();
    addPlus({{1, 0, "A"}, {0, 0, "ZERO"}, {3, 0, "C"}});
    QWidget panel;
    panel.setLayout(new QVBoxLayout);
    panel.show();
    QMenuBar bar;
    ScreenHost host(&panel, &bar, nullptr);
    auto* screen = static_cast<TfrmTestPLU*>(host.open([](QWidget* p) {
        auto* s = new TfrmTestPLU(nullptr, p);
        s->tblToUse.setTableName("PLU");
        return s;
    }));
    ASSERT_NE(screen, nullptr);
    touch(*screen);

    // Both this and the next attempt run the check again, which is why the same message is
    // expected twice.
    EXPECT_EQ(host.open([](QWidget* p) { return new QWidget(p); }), nullptr);   // a bar click
    EXPECT_FALSE(host.closeCurrent());                                          // Exit, a mode change
    EXPECT_EQ(host.current(), screen);
    EXPECT_EQ(box.dialogs.messageTexts(),
              QStringList(2, R"("0" is not within the valid range "1 to 999999" for field "PLU Code")"));
    EXPECT_EQ(screen->tblToUse.value("Description").toString(), "ZERO");
    EXPECT_EQ(screen->grdData->activeRowColor(), QColor(Qt::red));
    EXPECT_EQ(screen->grdData->currentField(), "PLUCode");

    // The check left the table on the bad row, so the edit mends that one without moving. Code 2
    // is free between 1 and 3; either of those would fail the duplicate search instead.
    screen->tblToUse.edit();
    screen->tblToUse.setValue("PLUCode", 2);
    screen->tblToUse.post();
    EXPECT_TRUE(host.closeCurrent());
    EXPECT_EQ(box.dialogs.messageTexts().size(), 2);
}

TEST_F(PluScreenTest, DuplicatesAreTheSameCodeAndTypeInATypedTableTheSameCodeOtherwise)
{
    struct Case {
        bool typed;
        QVariantList shown;   // descriptions left visible
    };
    // Code 5 occurs with types 1, 1 and 2. The typed table keeps only the two rows of type 1, the
    // untyped one keeps all three, and code 7 is hidden in both.
    const Case cases[] = {{true, {"B", "EDITED"}}, {false, {"B", "C", "EDITED"}}};   // "A" is edited
    for (const Case& c : cases) {
        const QString name = c.typed ? "TypedPLU" : "PLU";
        createPlu(c.typed, name);
        addPlus({{5, 1, "A"}, {7, 1, "D"}, {5, 1, "B"}, {5, 2, "C"}}, name);
        box.dialogs.messages.clear();
        auto screen = showScreen(name);
        // Without a post the close would skip the check, and no search would run.
        touch(*screen);
        EXPECT_FALSE(screen->close());
        EXPECT_EQ(box.dialogs.messageTexts(),
                  QStringList{"Duplicates found.  Click OK to display items and their duplicates.  Please remove the "
                              "duplicates."});
        QVariantList shown;
        for (bool more = screen->tblToUse.first(); more; more = screen->tblToUse.next())
            shown << screen->tblToUse.value("Description");
        // The order of equal codes is not under test, so the descriptions are sorted before they
        // are compared.
        std::sort(shown.begin(), shown.end(), [](const QVariant& a, const QVariant& b) { return a.toString() < b.toString(); });
        EXPECT_EQ(shown, c.shown) << c.typed;
        ASSERT_FALSE(progress.windows.empty());
        EXPECT_EQ(progress.windows.back()->caption, "Duplicate Search");
        EXPECT_EQ(progress.windows.back()->text, "Searching for Duplicate PLU's");
        // The bar's range is the number of rows in the table, not the number of duplicates found.
        EXPECT_EQ(progress.windows.back()->maximum, 4);
    }
}

TEST_F(PluScreenTest, AnEmptyTableIsSearchedWithoutWindowOrMessage)
{
    createPlu();
    auto screen = showScreen();
    // The search returns false before it asks for a progress window, so neither recorder has an
    // entry.
    EXPECT_FALSE(screen->FindDuplicates());
    EXPECT_TRUE(progress.windows.empty());
    EXPECT_TRUE(box.dialogs.messages.isEmpty());
}

TEST_F(PluScreenTest, ThousandsOfDuplicatedCodesAreAllShown)
{
    createPlu();
    QList<QVariantList> rows;
    // Each pass adds a pair of equal rows and one single row with a code from 10001 to 15000. Of
    // the 15000 rows the 10000 paired ones must remain, spread over types 0, 1 and 2 so that the
    // filter needs several terms.
    for (int code = 1; code <= 5000; ++code)
        rows << QVariantList{code, code % 3, "D"} << QVariantList{code, code % 3, "D"} << QVariantList{code + 10000, 0, "U"};
    addPlus(rows);
    auto screen = showScreen();
    EXPECT_TRUE(screen->FindDuplicates());
    EXPECT_EQ(screen->tblToUse.recordCount(), 10000);
}

TEST_F(PluScreenTest, AClassPickStoresItsNumberAndDescription)
{
    createPlu();
    addPlus({{1, 0, "A"}});
    const tClassification classes;
    fx.create("Class", classes.GetFieldDefs(), classes.GetIndexDefs());
    // Stored with class 3 first, so the list expected below shows the sort by description.
    fx.fill("Class", {"ClassNumber", "Description"}, {{3, "Produce"}, {1, "Bakery"}});
    auto screen = showScreen();
    EXPECT_EQ(screen->cbClass2->items(), (QStringList{"Bakery\t1", "Produce\t3"}));
    EXPECT_EQ(ClassTableName, "Class.dat");

    // Stands in for the user at the modal dialog; it confirms that the chosen row is class 3
    // before accepting.
    box.dialogs.answerDialog([](QDialog& d) {
        auto& browser = static_cast<TfrmBrowseTable&>(d);
        browser.FormShow();   // as showing it does
        browser.grdTable->gotoRow(1);
        EXPECT_EQ(browser.selectedValue(0).toInt(), 3);
        return int(QDialog::Accepted);
    });
    // Called with the second box, so the number and the description must land in UserGroup2 and
    // its Desc field.
    screen->cbClass1DropDown(screen->cbClass2);
    screen->tblToUse.post();
    EXPECT_EQ(fx.column("PLU", "UserGroup2"), QVariantList{3});
    EXPECT_EQ(fx.column("PLU", "UserGroup2Desc"), QVariantList{"Produce"});

    screen->tblToUse.edit();
    // Written straight to the table, past the box; 9 is in no list entry, so its description is
    // empty.
    screen->tblToUse.setValue("UserGroup1", 9);   // no such class
    EXPECT_EQ(screen->groupDescription(1), "");
    screen->cbClassExit(1);
    screen->tblToUse.post();
    // toString makes a null and an empty stored description compare alike.
    EXPECT_EQ(fx.column("PLU", "UserGroup1Desc").value(0).toString(), "");
    EXPECT_EQ(box.dialogs.messageTexts(), QStringList());
}

TEST_F(PluScreenTest, AClassPickWithoutAClassTableSaysSo)
{
    createPlu();
    auto screen = showScreen();
    // Showing the screen has set this global, so it is cleared afterwards to leave the browser's
    // query without a table.
    ClassTableName.clear();
    screen->cbClass1DropDown(screen->cbClass1);
    EXPECT_EQ(box.dialogs.messageTexts(), QStringList{"The table does not exist."});
}

}  // namespace
