// The Sharp 410/420 PLU and PLU template screens offscreen: the check and its messages on
// both ROMs, the template numbering, mass update and mass create (each all or nothing), the
// mass update dialog's value lists, the tare "N/A" and the 420 second-ROM code range.
#include "registers/sharp410/screens/tfrmplu.h"
#include "registers/sharp410/screens/tfrmplutemplate.h"

#include "platform/testing/userinput.h"
#include "registers/sharp410/programming/dept.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plutemplate.h"
#include "registers/sharp410/testing/sharp410filetest.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/polling/pollingscreens.h"
#include "registers/sharp410/tecrsharp410.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

// Declared by hand for the last test, which calls it so that the registry ProgramScreenModels()
// has a maker for the Sharp 410 maintain page to look up.
void RegisterSharp410Screens();

namespace tfrmplutest {

using Row = QList<QPair<QString, QVariant>>;

// The tests build their tables in dataFolder(), open a screen over them through the global
// CurrentEcrPrg, act as a user would, and read the outcome back through a table object of their
// own. What they compare is therefore what was stored, not what the screen happens to hold. The
// sandbox collects the messages shown and gives the dialogs their queued answers.
class PluScreensTest : public Sharp410FileTest {
protected:
    // `prg`'s table with one default row per code (then `changes` applied to each).
    void fill(tEcrPrg& prg, const QList<QVariantList>& codes, const Row& changes = {})
    {
        // An ASSERT inside a void helper leaves the helper alone, not the test that called it. If
        // the table cannot be made, the test goes on without rows and fails further down, so look
        // for this failure first.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), prg.GetFieldDefs(), prg.GetIndexDefs(), prg.GetTableName()));
        platform::Table t(dataFolder(), prg.GetTableName());
        t.open();
        for (const QVariantList& key : codes) {
            t.append();
            prg.InsertDefaults(t);
            // The key is the table's first field whatever its name, which lets the same helper
            // fill PLU and template tables. It is written after InsertDefaults so that the
            // defaults cannot replace it.
            t.setValue(t.schema().fields[0].name, key[0]);
            // The second number of a key is the code type. On a table without a "Type" field it is
            // ignored, so {1, 0} can serve both ROMs' tables.
            if (key.size() > 1 && t.hasField("Type"))
                t.setValue("Type", key[1]);
            // Applied last, so a change wins over both the default and the key of the row. The
            // same values go into each row; rows that must differ are edited afterwards.
            for (const auto& [field, value] : changes)
                t.setValue(field, value);
            t.post();
        }
    }
    // Writes `value` into `field` of the first row, past the screen's own checks.
    void setFirst(TfrmBasePLU& screen, const QString& field, const QVariant& value)
    {
        // A second table object on the same file: the edit does not go through the screen's own
        // table, so a value the screen would refuse can be planted. The row written is the first
        // in the table's order, which need not be the one the screen is on.
        platform::Table t(dataFolder(), screen.tblToUse.tableName());
        t.open();
        t.first();
        t.edit();
        t.setValue(field, value);
        t.post();
        // The screen's table has to read the file again, or the check that follows would judge the
        // value from before the change.
        screen.tblToUse.refresh();
    }
    // Opens a screen as the program does. The screen's constructor gets no program as an argument,
    // so CurrentEcrPrg must be set before the screen is built. Tables a test wants seen at
    // opening, such as the departments for the lists, have to be filled before this call.
    template <class Screen> std::unique_ptr<Screen> open(std::unique_ptr<tEcrPrg> prg)
    {
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(900, 600);
        screen->show();
        return screen;
    }
    // Reads the stored rows in the table's order, each as the values of `columns` in the order
    // asked for. An edit still pending on the screen does not show here, which is how the tests
    // tell refused from stored.
    QList<QVariantList> rows(const QString& table, const QStringList& columns)
    {
        platform::Table t(dataFolder(), table);
        return ReadRows(t, columns);
    }
    // Selects grid rows counted from 0. What an earlier step left selected is dropped first; then
    // each row is added to the selection, because Select without Clear keeps the rows chosen
    // before it.
    void select(kit::DbGrid* grid, const QList<int>& rowsToSelect)
    {
        grid->unselectAll();
        for (int row : rowsToSelect)
            grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // With no message at all this gives an empty text, so a test that expected one fails on the
    // comparison instead of reading past the end of the list.
    QString lastMessage() const
    {
        const QStringList texts = box->dialogs.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    // The base class is constructed before this member, so dataFolder() can be called in the
    // initializer. Each test gets a fixture object of its own, and with it a sandbox with no
    // messages from the test before.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

// Each field's first bad value and what the check says of it; the check stops at it and
// the screen stays on that row.
TEST_F(PluScreensTest, TheCheckNamesTheFirstBadValueOnBothRoms)
{
    struct Case {
        const char* field;
        QVariant bad;
        const char* says;   // the end of the message
    };
    // Most ranges are probed just past an end: 0 and 100 against 1 to 99, or 10000.0 against a
    // limit of 9,999.99. An empty QVariant stands for a yes/no field without a value, which has no
    // range to name and so gets the "not a valid entry" wording.
    const QList<Case> shared = {
        {"DeptNumber", 0, R"("1 to 99" for field "Department")"},
        {"DeptNumber", 100, R"("1 to 99" for field "Department")"},
        {"Price1", 10000.0, R"("0 to 9,999.99" for field "Price 1")"},
        {"Price2", -0.01, R"("0 to 9,999.99" for field "Price 2")"},
        {"AmtEntryType", 4, R"("0 to 3" for field "Amount Entry")"},
        {"Sign", 2, R"("0 to 1" for field "Sign")"},
        {"CommissionGroup", 10, R"("0 to 9" for field "Commission Grp")"},
        {"BaseQuantity", 100, R"("0 to 99" for field "Base Qty")"},
        {"StockQuantity", -10000000.0, R"("-9,999,999 to 9,999,999" for field "Stock Qty")"},
        {"Taxable3", QVariant(), R"(is not a valid entry for field "Taxable 3")"},
        {"FoodStamp", QVariant(), R"(is not a valid entry for field "Food Stamp")"},
        {"ScaleEntry", 3, R"("0 to 2" for field "Scale Entry")"},
        {"TareTable", -1, R"("0 to 9" for field "Tare Table")"},
        {"AgeLimit", 100, R"("0 to 99" for field "Age Limit")"},
        {"MixMatchTable", 11, R"("0 to 10" for field "Mix/Match Tbl")"},
        {"SetPlu", QVariant(), R"(is not a valid entry for field "Set PLU")"},
    };
    // The zero code is listed for the first ROM alone, where the code has one fixed range. The
    // second ROM's range depends on the type and has its own test below.
    const QList<Case> firstRom = {{"PLUCode", 0.0, R"("1 to 999999" for field "PLU Code")"}};
    const QList<Case> secondRom = {
        {"Type", 5, R"("0 to 4" for field "Type")"},
        {"Chit", QVariant(), R"(is not a valid entry for field "Chit Receipt")"},
        {"RecDelete", QVariant(), R"x(is not a valid entry for field "Non Delete UPC (EAN)")x"},
    };
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "RCC2A" : "RCC1A");
        // Both branches are spelled as pointers to tEcrPrg because the two program classes come as
        // different pointer types, and the conditional needs one common type.
        std::unique_ptr<tEcrPrg> prg = second ? std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410PLU2A)
                                              : std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410PLU);
        // Must come before the next statement, which moves the program into the screen. Two rows
        // are made so that "stays on the first bad row" means something: a check that ran on would
        // end on row 2.
        fill(*prg, {{1, 0}, {2, 0}});
        std::unique_ptr<TfrmEcrPrgSharp410PLU> screen =
            second ? open<TfrmEcrPrgSharp410PLU2A>(std::move(prg)) : open<TfrmEcrPrgSharp410PLU>(std::move(prg));
        // The default rows must pass before any value is spoiled. Otherwise a refusal below could
        // come from another field than the one under test.
        ASSERT_TRUE(screen->DataCheck()) << lastMessage().toStdString();
        for (const Case& c : shared + (second ? secondRom : firstRom)) {
            SCOPED_TRACE(c.field);
            // Brings the screen to the row setFirst writes to, so the good value remembered next
            // belongs to the row that gets the bad one.
            screen->tblToUse.first();
            const QVariant good = screen->tblToUse.value(c.field);
            setFirst(*screen, c.field, c.bad);
            EXPECT_FALSE(screen->DataCheck());
            EXPECT_TRUE(lastMessage().endsWith(QLatin1String(c.says))) << lastMessage().toStdString();
            // recNo() counts from 1, unlike the grid's rows, which count from 0.
            EXPECT_EQ(screen->tblToUse.recNo(), 1) << "stays on the first bad row";
            // Puts the good value back so that the next case has a single bad field. The check
            // stops at the first bad one, so a leftover would hide the cases after it.
            setFirst(*screen, c.field, good);
        }
        // Passing again shows that each case restored what it changed.
        EXPECT_TRUE(screen->DataCheck());
    }
}

TEST_F(PluScreensTest, TheSecondRomChecksTheCodeByItsType)
{
    struct Case {
        int type;
        double code;
        const char* typeText;   // empty: valid
    };
    // each names its type and the codes it takes (a PLU's six digits break no "13 digits")
    const Case cases[] = {{0, 99999, ""},
                          {0, 123456, "PLU\" type (1 to 99,999)"},
                          {4, 999999, ""},
                          {4, 1000000, "UPC E\" type (1 to 999,999)"},
                          {2, 0, "EAN 8\" type (1 to 99,999,999)"},
                          {1, 9999999999999.0, ""},
                          {3, 1e12, "UPC A\" type (1 to 999,999,999,999)"}};
    // This program serves to describe and fill the table. The screen gets another object of the
    // same class, which works on the same table name, so `prg` stays usable here.
    tEcrPrgSharp410PLU2A prg;
    // One row is enough and also needed: type and code belong to the key, and with a second row a
    // changed key could sort behind it, so that the next setFirst would hit the other row.
    fill(prg, {{1, 0}});
    auto screen = open<TfrmEcrPrgSharp410PLU2A>(std::make_unique<tEcrPrgSharp410PLU2A>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Type and code are stored one after the other, so for a moment the row may pair the new
        // type with the previous case's code. Nothing checks it in between, because setFirst
        // writes past the screen.
        setFirst(*screen, "Type", c.type);
        setFirst(*screen, "PLUCode", c.code);
        // Cleared for each case so that lastMessage() cannot return the refusal of an earlier one.
        box->dialogs.messages.clear();
        EXPECT_EQ(screen->DataCheck(), !*c.typeText);
        if (*c.typeText) {
            // The case text carries the closing quote of the type's name. For type 0 and code
            // 123456 the message has to end in: Code for a "PLU" type (1 to 99,999).
            EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("Code for a \"%1").arg(c.typeText)))
                << lastMessage().toStdString();
        }
    }
}

// "+", 50 typed, a click on BREAD: PLU 50 is stored above it, and the row highlighted, the
// form and what "-" deletes are BREAD, not CHIPS, which now stands where BREAD was clicked.
TEST_F(PluScreensTest, TheRowClickedIsTheRecordShownAndDeletedWhenANewPluSortsAboveIt)
{
    tEcrPrgSharp410PLU prg;
    fill(prg, {{20}, {100}, {200}});
    {
        // The inner block ends this table object before the screen opens the same table. The names
        // are needed because fill gives the three rows the same default description, and the test
        // finds its rows by name.
        platform::Table t(dataFolder(), prg.GetTableName());
        t.open();
        for (const auto& [code, name] : {std::pair{20, "MILK"}, {100, "CHIPS"}, {200, "BREAD"}}) {
            ASSERT_TRUE(t.locate({t.schema().fields[0].name}, {code}));
            t.edit();
            t.setValue("Description", name);
            t.post();
        }
    }
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    kit::DbGrid* grid = screen->grdData;
    // Keys below go to QApplication::focusWidget(), which is null as long as no window of the
    // program is active.
    platform::testing::userActivate(screen.get());
    // Looks the row up afresh at each call, because the numbers move: BREAD is row 2 among 20,
    // 100, 200 and row 3 once 50 has been stored. A number kept from before the click would point
    // at CHIPS.
    const auto rowOf = [&](const char* name) { return maint::testing::GridRowWhere(grid, "Description", name); };
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    ASSERT_EQ(screen->tblToUse.state(), kit::DataTable::State::Insert);
    // Typed into whatever has the focus after "+", so this also relies on "+" putting the cursor
    // into the code.
    platform::testing::userKeyClicks(QApplication::focusWidget(), "50");
    maint::testing::ClickGridRows(grid, {rowOf("BREAD")});   // in the column the cursor is in
    const QString code = screen->tblToUse.schema().fields[0].name;
    EXPECT_EQ(rows(prg.GetTableName(), {code}), (QList<QVariantList>{{20}, {50}, {100}, {200}}));
    // The model's current row, the highlighted row and the form's description are three separate
    // things that must agree. Each is compared, since one of them lagging behind is enough to
    // mislead the user about what "-" deletes.
    const int row = grid->tableModel()->currentRow();
    EXPECT_EQ(row, rowOf("BREAD"));
    EXPECT_EQ(maint::testing::HighlightedGridRows(grid), QList<int>{row}) << "another row is highlighted";
    EXPECT_EQ(screen->edtDescription->text().trimmed(), "BREAD");

    // The answer is queued before the click, because the question is asked while the click is
    // still being handled and there is no later moment to answer it.
    box->dialogs.answerMessage(platform::MessageButton::Yes);
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Delete));
    // 200 is gone and 100 remains: the record deleted is the one shown, not the one now standing
    // at the place clicked.
    EXPECT_EQ(rows(prg.GetTableName(), {code}), (QList<QVariantList>{{20}, {50}, {100}}));
}

TEST_F(PluScreensTest, TheCheckWritesClassDescriptionsOnlyWhenTheyChangedAndAFailureKeepsTheScreenOpen)
{
    tEcrPrgSharp410PLU prg;
    fill(prg, {{1}, {2}});
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    // Taken before the check, as a post would give the row a new modification stamp. Equal stamps
    // afterwards show that the check did not write to the first row.
    const QVariantList stamps = rows(prg.GetTableName(), {"DtModified"}).value(0);
    EXPECT_TRUE(screen->DataCheck());
    EXPECT_TRUE(screen->Unchanged) << "a check of unchanged rows posts nothing";
    EXPECT_EQ(rows(prg.GetTableName(), {"DtModified"}).value(0), stamps);

    screen->tblToUse.first();
    // This edit goes through the screen's own table, so the screen knows it was changed and has to
    // check before closing. setFirst, which writes past it, does not count as such a change.
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Description", "COLA");
    screen->tblToUse.post();
    setFirst(*screen, "Price1", 10000.0);
    EXPECT_FALSE(screen->close()) << "a failed check keeps the screen";
    EXPECT_TRUE(lastMessage().contains("for field \"Price 1\""));
    setFirst(*screen, "Price1", 1.0);
    screen->Verify1->trigger();
    EXPECT_TRUE(screen->Unchanged) << "a passed \"Verify Table\" counts as checked";
    // A bad price is planted after the passed check, past the screen's notice. If closing ran the
    // check again it would be refused, so a successful close proves that the earlier result was
    // relied on.
    setFirst(*screen, "Price1", 10000.0);
    EXPECT_TRUE(screen->close()) << "verified: closing checks nothing again";
}

TEST_F(PluScreensTest, TheScreenShowsItsListsMasksTabsAndTools)
{
    tEcrPrgSharp410PLU prg;
    fill(prg, {{1}});
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    // List items are "text<TAB>value". The fixed head comes before the machine's own rows, so item
    // 0 is known even when the lookup table holds nothing.
    EXPECT_EQ(screen->cbMixMatch->items().value(0), "None\t0");
    EXPECT_EQ(screen->cbTareTable->items().value(0), "N/A\t0");
    EXPECT_EQ(screen->grdData->pictureMaskOf("PLUCode"), "*6[#]");
    // Up to four digits, then optionally a point with up to two more: 9999.99 fits and 99999.99
    // does not, which later tests use to have the box refuse a price.
    EXPECT_EQ(screen->edtPrice1->pictureMask(), "*4[#][.*2[#]]");
    const auto* form = static_cast<QFormLayout*>(screen->edtPrice1->parentWidget()->layout());
    EXPECT_EQ(qobject_cast<QLabel*>(form->labelForField(screen->edtPrice1))->text(), "Price 1");
    // The optional 0 after the 1 is what lets 10 through, in step with the check's range of 0 to
    // 10.
    EXPECT_EQ(screen->grdData->pictureMaskOf("MixMatchTable"), "{0,1[0],2,3,4,5,6,7,8,9}");
    EXPECT_EQ(screen->tcPages->tabs()->count(), 5);
    EXPECT_EQ(screen->tcPages->tabs()->tabText(4), "History");
    ASSERT_EQ(screen->screenMenus().size(), 1);
    EXPECT_EQ(screen->screenMenus()[0]->title(), "Tools");

    // "N/A" stores 0 ("no tare"), which the check accepts
    screen->tblToUse.edit();
    // The value is the part after the tab: "N/A<TAB>0" gives "0". The test chooses by the item's
    // own value, so it would notice if the item and what is stored drifted apart.
    screen->cbTareTable->chooseValue(screen->cbTareTable->items().value(0).section('\t', 1));
    screen->tblToUse.post();
    EXPECT_EQ(screen->tblToUse.value("TareTable").toInt(), 0);
    EXPECT_TRUE(screen->DataCheck());

    // No rows are filled for this screen, because the masks and the type box looked at here do not
    // depend on any.
    auto second = open<TfrmEcrPrgSharp410PLU2A>(std::make_unique<tEcrPrgSharp410PLU2A>());
    EXPECT_EQ(second->grdData->pictureMaskOf("PLUCode"), "*13[#]");
    EXPECT_EQ(second->grdData->pictureMaskOf("Type"), "{0,1,2,3,4}") << "0 is a PLU";
    // Index 3 is UPC_A in the order PLU, EAN_13, EAN_8, UPC_A, UPC_E. Setting the index from code
    // closes no list, so the handler is called by hand after it.
    second->cbxType->setCurrentIndex(3);
    second->cbxTypeCloseUp();
    // isVisibleTo asks whether the box would show if the screen did, so the answer does not depend
    // on the state of the window itself.
    EXPECT_TRUE(second->chkNonDelete->isVisibleTo(second.get()));
    second->cbxType->setCurrentIndex(0);
    second->cbxTypeCloseUp();
    EXPECT_FALSE(second->chkNonDelete->isVisibleTo(second.get()));
}

// When a PLU or template was added, changed or deleted is the program's to stamp: the grids
// show the stamps, nobody types them (an emptied "DtModified" was stamped anew without a
// word); the PLU's own values stay typed there.
TEST_F(PluScreensTest, TheDateStampsAreShownNeverTyped)
{
    const auto expectStampsShownOnly = [](TfrmBasePLU& screen) {
        const kit::DbTableModel* model = screen.grdData->tableModel();
        // Without a row, index(0, column) would be invalid and have no flags at all, and the
        // stamps would look read-only without having been tested.
        ASSERT_GT(model->rowCount(), 0);
        for (const char* stamp : {"DtAdded", "DtModified", "DtDeleted"}) {
            const int column = model->columnOf(stamp);
            // Not each grid need have a column for each stamp; columnOf gives a negative number
            // for a missing one, and there is nothing to test then.
            if (column >= 0)
                EXPECT_FALSE(model->index(0, column).flags() & Qt::ItemIsEditable) << stamp;
        }
        // The counterpart: a grid that was read-only throughout would pass the stamp checks too.
        EXPECT_TRUE(model->index(0, model->columnOf("Description")).flags() & Qt::ItemIsEditable);
    };
    tEcrPrgSharp410PLU plu;
    fill(plu, {{1}});
    // The temporary screen lives until the end of the full statement, so the reference passed to
    // the lambda is valid for the whole call.
    expectStampsShownOnly(*open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>()));
    tEcrPrgSharp410PLU2A plu2A;
    fill(plu2A, {{1, 1}});
    expectStampsShownOnly(*open<TfrmEcrPrgSharp410PLU2A>(std::make_unique<tEcrPrgSharp410PLU2A>()));
    auto templates = open<TfrmEcrPrgSharp410PLUTemplate>(std::make_unique<tEcrPrgSharp410PLUTemplate>());
    // The template table was not filled beforehand, so the row needed by the row count check is
    // added through the screen's own table.
    templates->tblToUse.append();
    templates->tblToUse.post();
    expectStampsShownOnly(*templates);
}

// A Price 1 past what its box holds, left by a click on another row's cell, its mark or a
// column title: one box, and the user stays on his PLU, the highlighted row still his; the box
// keeps what was typed and nothing is stored, however the desktop gives the focus back after
// the box (at once, late, or to another window first). The check mark then refuses it once,
// and ✗ takes it back.
TEST_F(PluScreensTest, APriceRefusedAsItsBoxIsLeftByAClickIsOneBoxOnThePluBeingEdited)
{
    tEcrPrgSharp410PLU prg;
    fill(prg, {{1}, {2}, {3}});
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    // What was stored before any typing. Each round has to end with the same values, so one copy
    // serves them all.
    const QList<QVariantList> stored = rows(prg.GetTableName(), {"Price1"});
    for (const kit::testing::FocusAfterBox after : kit::testing::kEveryFocusAfterBox)
        for (const auto& [how, click] : maint::testing::ClicksOnGridRow(screen->grdData, 2, "Description")) {
            SCOPED_TRACE(std::string(how) + ", " + kit::testing::describe(after));
            // Has to be a named local: it governs how focus comes back after a message box for as
            // long as it lives, and each round needs its own way.
            const kit::testing::DesktopBoxes desktop(box->dialogs, after, screen.get());
            // Each round starts from the first PLU, so a click on row 2 is a real move to another
            // record.
            maint::testing::ClickGridCell(screen->grdData, 0, "Description");
            kit::testing::TypeOver(screen->edtPrice1, "99999.99");
            // Read back from the box, not assumed, because the box's picture may decide how much
            // of the typing it takes. The later comparison is then about keeping the text,
            // whatever it was.
            const QString typed = screen->edtPrice1->text();
            box->dialogs.messages.clear();
            click();
            // Lets focus changes that come late arrive before anything is counted. A second
            // message raised by focus returning to the box would otherwise slip past the check for
            // exactly one.
            desktop.settle();
            EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
            EXPECT_TRUE(box->dialogs.messageTexts().value(0).contains("Price 1")) << box->dialogs.messageTexts().value(0).toStdString();
            EXPECT_EQ(screen->tblToUse.value("PLUCode").toInt(), 1);
            EXPECT_EQ(screen->grdData->currentIndex().row(), 0) << "the row marked is the PLU being edited";
            EXPECT_FALSE(screen->grdData->selectedRowList().contains(2)) << "the row clicked is not highlighted";
            EXPECT_EQ(screen->edtPrice1->text(), typed);
            EXPECT_EQ(QApplication::focusWidget(), screen->edtPrice1);

            box->dialogs.messages.clear();
            // The price is still in the box, so the check mark must refuse it again, and once:
            // neither storing it silently nor saying it twice will do.
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
            EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
            desktop.settle();
            // Gives up the edit, so the screen is back in Browse and the next round does not
            // inherit the refused price.
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
            EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
            EXPECT_EQ(rows(prg.GetTableName(), {"Price1"}), stored);
        }
}

// A Price 1 refused as its box is left by a click on a page tab: one box, and the page stays
// with the refused box in sight (the page turned, the box out of sight); nothing is stored. The
// same click once the price fits turns the page.
TEST_F(PluScreensTest, APageTabClickedOnARefusedPriceTurnsNoPage)
{
    tEcrPrgSharp410PLU prg;
    fill(prg, {{1}, {2}});
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    const QList<QVariantList> stored = rows(prg.GetTableName(), {"Price1"});
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    QTabBar* tabs = screen->tcPages->tabs();
    // Starts at 1 because page 0, which holds the price box, is the one on view. Each other tab is
    // tried, as turning to any of them would hide the refused box.
    for (int page = 1; page < tabs->count(); ++page) {
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        maint::testing::ClickGridCell(screen->grdData, 0, "Description");
        kit::testing::TypeOver(screen->edtPrice1, "99999.99");
        box->dialogs.messages.clear();
        platform::testing::userClick(tabs, tabs->tabRect(page).center());
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
        EXPECT_EQ(screen->tcPages->currentIndex(), 0);
        EXPECT_TRUE(screen->edtPrice1->isVisible()) << "the refused box in sight";
        EXPECT_EQ(screen->edtPrice1->text(), "99999.99");
        EXPECT_EQ(QApplication::focusWidget(), screen->edtPrice1);
        // Back to the stored price, so the next tab is tried with a fresh refusal and not with
        // what this round left behind.
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        EXPECT_EQ(rows(prg.GetTableName(), {"Price1"}), stored);
    }
    box->dialogs.messages.clear();
    // The same box and the same PLU as in the loop, so the price is the one difference. It shows
    // that the tabs were held back by the refusal and not blocked in general.
    kit::testing::TypeOver(screen->edtPrice1, "2.50");
    platform::testing::userClick(tabs, tabs->tabRect(1).center());
    EXPECT_EQ(screen->tcPages->currentIndex(), 1);
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    // The messages were cleared before 2.50 was typed, so the empty list covers the typing, the
    // tab click and the post together.
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(rows(prg.GetTableName(), {"Price1"}).value(0), QVariantList{2.5});
}

// The Sharp 420's second ROM refuses a code its type cannot hold, naming the code box: as the
// user leaves the code box by Tab, and as he leaves the type box once he chose another type
// (the choice itself checks nothing yet), the code kept as typed for him to mend; and "+" is
// refused while the code box holds it.
TEST_F(PluScreensTest, The420SecondRomRefusesACodeTooLongForItsType)
{
    tEcrPrgSharp420PLU2A prg;
    // 100000 has six digits: well within an EAN 13, but one too many for a PLU, whose highest code
    // is 99,999. The second row therefore turns bad through its type alone, with the code
    // untouched.
    fill(prg, {{1, 0}, {100000, 1}});   // a PLU and an EAN 13
    auto screen = open<TfrmEcrPrgSharp420PLU2A>(std::make_unique<tEcrPrgSharp420PLU2A>());
    const QString refusal = R"("PLU Code": "100000" is not a code of type PLU, which takes at most 5 digits)";
    using Nav = kit::DbNavigator;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    // Presses Tab in `control` after making sure the focus is there, so a test that lost the focus
    // earlier fails here and not with a puzzling message count. Pending focus changes are settled
    // before it returns.
    const auto tabFrom = [&](QWidget* control) {
        ASSERT_EQ(QApplication::focusWidget(), control);
        platform::testing::userKeyClick(control, Qt::Key_Tab);
        desktop.settle();
    };

    // the PLU: a sixth digit is refused as the code box is left
    maint::testing::ClickGridCell(screen->grdData, 0, "Description");
    ASSERT_EQ(screen->cbxType->currentText(), "PLU");
    box->dialogs.messages.clear();
    kit::testing::TypeOver(screen->edtPLUCode, "100000");
    tabFrom(screen->edtPLUCode);
    // Comparing the whole list, not just the last text, also proves that the refusal was said
    // once.
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
    EXPECT_EQ(lastMessage(), refusal);
    EXPECT_EQ(screen->edtPLUCode->text(), "100000") << "kept as typed, for the user to mend";
    EXPECT_EQ(QApplication::focusWidget(), screen->edtPLUCode);
    kit::testing::TypeOver(screen->edtPLUCode, "99999");
    tabFrom(screen->edtPLUCode);
    // The list was not cleared since the refusal, so an unchanged list means that 99999 added no
    // message.
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal}) << "five digits fit";
    EXPECT_EQ(QApplication::focusWidget(), screen->cbxType) << "Tab goes from the code to its type";
    // Drops the edit, so 99999 is not stored for this PLU here; the last comparison of the test
    // relies on its code still being 1.
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Cancel));

    // the EAN 13 made a PLU: choosing the type checks nothing yet; leaving the type box does
    maint::testing::ClickGridCell(screen->grdData, 1, "Description");
    ASSERT_EQ(screen->edtPLUCode->text(), "100000");
    ASSERT_EQ(screen->cbxType->currentText(), "EAN_13");
    kit::testing::ClickAtItsPlace(screen->edtPLUCode);
    // As an EAN 13 the code is valid, so the focus moves on to the type box. The messages are
    // cleared after this step, so what follows is due to the type alone.
    tabFrom(screen->edtPLUCode);
    box->dialogs.messages.clear();
    platform::testing::userKeyClick(screen->cbxType, Qt::Key_Up);   // EAN_13 to PLU
    EXPECT_EQ(screen->cbxType->currentText(), "PLU");
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    tabFrom(screen->cbxType);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
    EXPECT_EQ(lastMessage(), refusal);
    EXPECT_EQ(screen->edtPLUCode->text(), "100000");

    // a new PLU leaves the PLU being edited: refused while its code box holds the code
    ASSERT_NE(screen->tblToUse.state(), kit::DataTable::State::Browse);
    box->dialogs.messages.clear();
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Insert));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
    EXPECT_NE(screen->tblToUse.state(), kit::DataTable::State::Insert);
    // With a code that fits, the same "+" first stores the edited row as PLU 99999 and then starts
    // a new one. The list still holds just the earlier refusal.
    kit::testing::TypeOver(screen->edtPLUCode, "99999");
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Insert));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
    ASSERT_EQ(screen->tblToUse.state(), kit::DataTable::State::Insert);
    // The stamp is there as soon as the new row is begun, before anything is posted.
    EXPECT_TRUE(screen->tblToUse.value("DtAdded").toDateTime().isValid());
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Cancel));
    // The cancelled new row left no trace, and the former EAN 13 is stored with both its new code
    // and its new type.
    EXPECT_EQ(rows(prg.GetTableName(), {"PLUCode", "Type"}), (QList<QVariantList>{{1.0, 0}, {99999.0, 0}}));
}

// A code its type cannot hold, refused as its box is left by a click on another PLU, is
// refused by the check mark and by every move after it as well, in the same words, once
// each: it was stored by the check mark with no word. Esc and the cross give the code back;
// a code that fits is stored.
TEST_F(PluScreensTest, A420CodeRefusedAsItsBoxIsLeftIsRefusedByTheNextCheckMarkToo)
{
    tEcrPrgSharp420PLU2A prg;
    // Finds the type by its highest code instead of trusting a number. With EAN 8 as type 2, as in
    // the ranges tested above, the loop steps 0, 1, 2 and stops. The limit of 10 ends the search
    // with a failure should no type match.
    int ean8 = 0;
    while (HighestPluCode(ean8) != 99999999)
        ASSERT_LT(++ean8, 10);
    fill(prg, {{1, ean8}, {2, ean8}, {3, ean8}});
    auto screen = open<TfrmEcrPrgSharp420PLU2A>(std::make_unique<tEcrPrgSharp420PLU2A>());
    const QList<QVariantList> stored = rows(prg.GetTableName(), {"PLUCode", "Type"});
    const QString refusal = QStringLiteral(R"("PLU Code": "123456789" is not a code of type EAN_8, which takes at most 8 digits)");
    kit::DbNavigator* navigator = screen->wwDBNavigator1;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    // Brings the screen into the state each way out starts from: nine digits in the box of an
    // eight-digit type, refused once on a click elsewhere, with the focus back in the box. The
    // expectations inside confirm that state each time it is set up.
    const auto typeCode = [&] {
        maint::testing::ClickGridCell(screen->grdData, 0, "Description");
        kit::testing::TypeOver(screen->edtPLUCode, "123456789");
        box->dialogs.messages.clear();
        maint::testing::ClickGridCell(screen->grdData, 1, "Description");
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList{refusal});
        EXPECT_EQ(screen->tblToUse.value("PLUCode").toInt(), 1) << "the user stays on his PLU";
        EXPECT_EQ(QApplication::focusWidget(), screen->edtPLUCode) << "back in the code box";
    };
    // Ways of leaving the refused code a second time. They are run one after another on the same
    // screen, so each must end with the code given back.
    const QList<std::pair<const char*, std::function<void()>>> afterwards = {
        {"the check mark", [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Post)); }},
        {"the navigator", [&] { platform::testing::userClick(navigator->button(kit::DbNavigator::Last)); }},
        {"the shortcut",
         [&] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); }},
        {"a click on another row again", [&] { maint::testing::ClickGridCell(screen->grdData, 2, "Description"); }},
        // two moves, each refused: leaving the box again, then the check mark
        {"a click on the description, then the check mark",
         [&] {
             // The first of the two moves is refused and settled before the second begins, so the
             // check mark meets a screen that has come to rest.
             kit::testing::ClickAtItsPlace(screen->edtDescription);
             desktop.settle();
             platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
         }},
    };
    for (const auto& [how, leave] : afterwards) {
        SCOPED_TRACE(how);
        typeCode();
        box->dialogs.messages.clear();
        leave();
        desktop.settle();
        // The number of refusals is read from the entry's name: one with "then" in it makes two
        // moves and expects two messages. Keep the word when renaming such an entry, and avoid it
        // in the others.
        const qsizetype moves = QString(how).contains("then") ? 2 : 1;
        EXPECT_EQ(box->dialogs.messageTexts(), QStringList(moves, refusal));
        EXPECT_EQ(screen->edtPLUCode->text(), "123456789") << "kept as typed, for the user to mend";
        EXPECT_EQ(screen->tblToUse.value("PLUCode").toInt(), 1);
        EXPECT_EQ(rows(prg.GetTableName(), {"PLUCode", "Type"}), stored);
        // Takes the code back to 1. The next round finds its PLU on the first row and the stored
        // rows unchanged.
        platform::testing::userClick(navigator->button(kit::DbNavigator::Cancel));
        EXPECT_EQ(screen->edtPLUCode->text(), "1");
    }

    SCOPED_TRACE("Esc, then the check mark; then a code that fits");
    typeCode();
    box->dialogs.messages.clear();
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(screen->edtPLUCode->text(), "1");
    // After Esc there is no change left, so the check mark has nothing to refuse and nothing to
    // store.
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(rows(prg.GetTableName(), {"PLUCode", "Type"}), stored);
    maint::testing::ClickGridCell(screen->grdData, 0, "Description");
    kit::testing::TypeOver(screen->edtPLUCode, "12345678");
    platform::testing::userClick(navigator->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    // Eight digits are accepted, and the row formerly coded 1 now sorts last because the table is
    // ordered by code.
    EXPECT_EQ(rows(prg.GetTableName(), {"PLUCode"}), (QList<QVariantList>{{2.0}, {3.0}, {12345678.0}}));
}

TEST_F(PluScreensTest, MassUpdateChangesEverySelectedRowOrNone)
{
    tEcrPrgSharp410PLU2A prg;
    // Code 6 appears twice because the key is code and type together. The pair is there for the
    // later step that makes the two keys collide.
    fill(prg, {{5, 0}, {6, 0}, {6, 2}}, {{"Price1", 2.0}});
    auto screen = open<TfrmEcrPrgSharp410PLU2A>(std::make_unique<tEcrPrgSharp410PLU2A>());
    // Queues what a user would do in the dialog. The handler runs later, once "Mass Update" opens
    // the dialog and this function has returned, so the field, way and value are captured by copy.
    auto answer = [this](const QString& field, int way, const QString& value) {
        box->dialogs.answerDialog([=](QDialog& dialog) {
            auto& update = static_cast<TfrmMassUpdate2&>(dialog);
            update.show();
            for (const char* stamp : {"DtAdded", "DtModified", "DtDeleted"})   // the post's to set
                EXPECT_EQ(update.cboFieldName->findData(QString::fromLatin1(stamp)), -1) << stamp;
            // The field comes first because it decides whether the value is picked from a list or
            // typed, which valueListed() is asked next.
            update.chooseField(field);
            update.cboChangeUnit->setCurrentIndex(way);
            // A listed value is chosen by the data behind it and not by its text: "1" picks the
            // entry shown as "True".
            if (update.valueListed())
                update.edtValue->setCurrentIndex(update.edtValue->findData(value));
            else
                update.edtValue->setEditText(value);
            update.btnOK->click();
            return update.result();
        });
    };
    const QString table = prg.GetTableName();
    select(screen->grdData, {0, 1});
    answer("Price1", TfrmMassUpdate::AddPercent, "10");
    screen->MassUpdate1->trigger();
    // Ten percent on 2.00 gives 2.20 for the two selected rows; the third, not selected, keeps
    // 2.00.
    EXPECT_EQ(rows(table, {"Price1"}), (QList<QVariantList>{{2.2}, {2.2}, {2.0}}));

    // an amount added as typed, never rounded to the cent: one the register cannot hold is
    // refused in the dialog naming it, and changes no row
    select(screen->grdData, {0, 1});
    answer("Price1", TfrmMassUpdate::AddValue, "0.005");
    screen->MassUpdate1->trigger();
    EXPECT_EQ(rows(table, {"Price1"}), (QList<QVariantList>{{2.2}, {2.2}, {2.0}}));
    EXPECT_EQ(lastMessage(), R"("Value": "0.005" has more decimals than the register keeps (2))");
    select(screen->grdData, {0, 1});
    answer("Price1", TfrmMassUpdate::AddValue, "0.05");
    screen->MassUpdate1->trigger();
    // 2.20 plus 0.05 is 2.25. That the sum starts from 2.20 also shows that the refused 0.005 had
    // left nothing behind.
    EXPECT_EQ(rows(table, {"Price1"}), (QList<QVariantList>{{2.25}, {2.25}, {2.0}}));

    select(screen->grdData, {0, 1});
    answer("Price1", TfrmMassUpdate::UseEnteredValue, "abc");
    screen->MassUpdate1->trigger();
    EXPECT_TRUE(lastMessage().startsWith(R"("Value": "abc" is not)")) << lastMessage().toStdString();

    // the second row's new key is taken: the first row's change goes too, said in the
    // table's words
    select(screen->grdData, {0, 1});
    // Type 2 turns {5, 0} into the free key {5, 2}, but {6, 0} into {6, 2}, which the third row
    // holds. The first change has succeeded by then and has to be undone along with the second.
    answer("Type", TfrmMassUpdate::UseEnteredValue, "2");
    screen->MassUpdate1->trigger();
    EXPECT_EQ(rows(table, {"PLUCode", "Type", "Price1"}),
              (QList<QVariantList>{{5.0, 0, 2.25}, {6.0, 0, 2.25}, {6.0, 2, 2.0}}));
    EXPECT_EQ(lastMessage(), "The selected PLUs were left as they were: A record with the same key value(s) already exists");

    select(screen->grdData, {0, 1});
    answer("Taxable1", TfrmMassUpdate::UseEnteredValue, "1");
    screen->MassUpdate1->trigger();
    EXPECT_EQ(rows(table, {"Taxable1"}), (QList<QVariantList>{{true}, {true}, {false}}));

    // what the field's box refuses (the register's range, the box's picture) is refused in the
    // dialog, once, naming "Value"; no row changes
    for (const auto& [field, value] : {std::pair{"Price1", "-0.5"}, std::pair{"Price1", "10000"},
                                       std::pair{"CommissionGroup", "50"}}) {
        SCOPED_TRACE(std::string(field) + " " + value);
        // Messages pile up over this test, so each case compares the count with the one from
        // before. Exactly one more means that the dialog refused the value and no second message
        // followed.
        const qsizetype said = box->dialogs.messages.size();
        select(screen->grdData, {0, 1});
        answer(field, TfrmMassUpdate::UseEnteredValue, value);
        screen->MassUpdate1->trigger();
        ASSERT_EQ(box->dialogs.messages.size(), said + 1) << box->dialogs.messageTexts().join('|').toStdString();
        EXPECT_TRUE(lastMessage().startsWith(R"("Value": ")" + QString::fromLatin1(value))) << lastMessage().toStdString();
        EXPECT_EQ(rows(table, {"Price1", "CommissionGroup"}),
                  (QList<QVariantList>{{2.25, 0}, {2.25, 0}, {2.0, 0}}));
    }

    // one row selected: that row
    select(screen->grdData, {2});
    answer("Price1", TfrmMassUpdate::UseEnteredValue, "1.5");
    screen->MassUpdate1->trigger();
    EXPECT_EQ(rows(table, {"Price1"}), (QList<QVariantList>{{2.25}, {2.25}, {1.5}}));
}

TEST_F(PluScreensTest, TheDialogOffersTheScreensChoicesAndWaysOnlyForPrices)
{
    tEcrPrgSharp410PLU prg;
    fill(prg, {{1}});
    tEcrPrgSharp410Dept departments;
    // Filled before the screen opens, because the screen reads its department list from this table
    // and the dialog offers that list in turn.
    tableOf(departments, {{{"DeptNumber", 3}, {"Description", "DRINKS"}}, {{"DeptNumber", 7}, {"Description", "SNACKS"}}});
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    // Built directly here, not through the "Mass Update" menu, so the test must name the folder
    // and table itself before showing it. Being declared after the screen it also goes first,
    // which matters for a dialog on the stack that depends on the screen.
    TfrmMassUpdate2 dialog(screen.get());
    dialog.tblToUse.setDatabaseName(dataFolder());
    dialog.tblToUse.setTableName(prg.GetTableName());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "PLU Mass Update");
    EXPECT_EQ(dialog.cboFieldName->itemText(0), "Description") << "every field but the key";
    // For each field: the texts the value box must offer, and whether the way of changing can be
    // chosen. Of the fields tried, that holds for the price alone; adding an amount or a
    // percentage to a name, a yes/no or a department number makes no sense.
    struct Case {
        const char* field;
        QStringList shown;   // empty: typed
        bool threeWays;
    };
    const Case cases[] = {
        {"Price1", {}, true},
        {"Description", {}, false},
        {"Taxable1", {"True", "False"}, false},
        {"AmtEntryType", {"Inhibited", "Open", "Preset", "Open & Preset"}, false},
        {"DeptNumber", {"DRINKS", "SNACKS"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        dialog.chooseField(c.field);
        QStringList shown;
        for (int i = 0; i < dialog.edtValue->count(); ++i)
            shown << dialog.edtValue->itemText(i);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.valueListed(), !c.shown.isEmpty());
        EXPECT_EQ(dialog.cboChangeUnit->isEnabled(), c.threeWays);
        // After each choice of a field the way stands at entering a value, so the fields whose
        // ways are disabled have a usable one set.
        EXPECT_EQ(dialog.changeUnit(), TfrmMassUpdate::UseEnteredValue);
    }
    // Works on the last case of the loop, DeptNumber: entry 1 is SNACKS, whose number is 7. A case
    // added after it would change what is chosen here.
    dialog.edtValue->setCurrentIndex(1);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.value(), "7") << "the department's number is passed on";
}

TEST_F(PluScreensTest, MassCreateMakesTheFreeCodesFromATemplateAndNamesTheTakenOnes)
{
    tEcrPrgSharp410PLUTemplate templates;
    // The counter is global and may still hold what another test left in it, so it is set before
    // the template rows are made.
    NextPLUTemplateCode = 1;
    fill(templates, {{1}}, {{"Description", "SODA"}, {"Price1", 1.25}, {"DeptNumber", 3}});
    tEcrPrgSharp410PLU prg;
    // PLU 6 stands in the middle of the run 5 to 7 created below, so the run has to pass over a
    // code that is taken.
    fill(prg, {{6}});
    auto screen = open<TfrmEcrPrgSharp410PLU>(std::make_unique<tEcrPrgSharp410PLU>());
    auto answer = [this](const QString& start, const QString& count) {
        box->dialogs.answerDialog([=](QDialog& dialog) {
            auto& create = static_cast<TPLUMassCreate&>(dialog);
            create.show();
            EXPECT_EQ(create.cboTemplates->itemText(0), "SODA");
            create.cboTemplates->setCurrentIndex(0);
            create.edtStart->setText(start);
            create.edtCount->setText(count);
            create.btnOK->click();
            // A refused OK leaves the dialog on view. The handler then answers Rejected in the
            // user's place, which ends the dialog; otherwise the dialog's own result is passed on.
            return create.isVisible() ? int(QDialog::Rejected) : create.result();
        });
    };
    // The count is valid, so the missing start code is the one reason left for creating nothing.
    answer("", "3");
    screen->MassCreate1->trigger();
    EXPECT_EQ(rows(prg.GetTableName(), {"PLUCode"}).size(), 1) << "an empty start code creates nothing";

    answer("5", "3");
    screen->MassCreate1->trigger();
    // The count of 3 is the codes tried, not the rows made: 5 and 7 come from the template, while
    // 6 keeps its own default name, price and department and no code 8 is made in its place.
    EXPECT_EQ(rows(prg.GetTableName(), {"PLUCode", "Description", "Price1", "DeptNumber"}),
              (QList<QVariantList>{{5.0, "SODA", 1.25, 3}, {6.0, "PLU", 0.0, 1}, {7.0, "SODA", 1.25, 3}}));
    EXPECT_EQ(lastMessage(), "Item(s) 6, already exists, and were skipped.");
    // The created rows must pass the same check as typed ones, or the screen could not be closed
    // after a mass create.
    EXPECT_TRUE(screen->DataCheck());
}

TEST_F(PluScreensTest, TemplatesNumberOnFromTheLastCodeAndHaveTheirOwnCheck)
{
    tEcrPrgSharp410PLUTemplate prg;
    // A value far from any expected code. The first template must still get 1, which shows that
    // opening the screen sets the counter from the table and not from what it held.
    NextPLUTemplateCode = 40;
    {
        auto screen = open<TfrmEcrPrgSharp410PLUTemplate>(std::make_unique<tEcrPrgSharp410PLUTemplate>());
        EXPECT_EQ(screen->tcPages->tabs()->count(), 1);
        screen->tblToUse.append();
        // Code and description are filled in when the row is begun, so they can be read before the
        // post.
        EXPECT_EQ(screen->tblToUse.value("TemplateCode"), 1);
        EXPECT_EQ(screen->tblToUse.value("Description"), "Template #1");
        screen->tblToUse.post();
        for (int n = 2; n <= 5; ++n) {
            screen->tblToUse.append();
            screen->tblToUse.post();
        }
        // The block ends with this screen closed and destroyed. The numbering tested next can then
        // come from the stored rows alone.
        EXPECT_TRUE(screen->close());
    }
    NextPLUTemplateCode = 40;
    auto screen = open<TfrmEcrPrgSharp410PLUTemplate>(std::make_unique<tEcrPrgSharp410PLUTemplate>());
    // Five templates are stored, so the highest code is 5 and the next is 6; the stray 40 was
    // replaced at opening.
    EXPECT_EQ(NextPLUTemplateCode, 6);
    screen->tblToUse.append();
    screen->tblToUse.post();
    screen->tblToUse.append();
    screen->tblToUse.post();
    screen->tblToUse.last();
    EXPECT_EQ(screen->tblToUse.value("TemplateCode"), 7);
    // Deleting the last template frees its number: the next one gets 7 again and not 8, so the
    // numbering follows the last stored code and leaves no gap.
    screen->tblToUse.remove();
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("TemplateCode"), 7) << "after deleting 7";
    screen->tblToUse.post();

    struct Case {
        const char* field;
        QVariant value;
        const char* says;   // empty: valid
    };
    // The order matters, because nothing restores the field after a case. Each refused value is
    // followed, sooner or later, by a good one for the same field before another field is tried.
    // The stock quantity starts at 0 here, while the PLU screen also takes negative ones.
    const Case cases[] = {
        {"DeptNumber", 0, R"("1 to 99" for field "Department")"},
        {"DeptNumber", 1, ""},
        {"Price1", 9999.99, ""},
        {"Price1", 10000.0, R"("0 to 9,999.99" for field "Price 1")"},
        {"Price1", 0.0, ""},
        {"MixMatchTable", 10, ""},
        {"MixMatchTable", 11, R"("0 to 10" for field "Mix/Match Tbl")"},
        {"MixMatchTable", 0, ""},
        {"StockQuantity", -1.0, R"("0 to 9,999,999" for field "Stock Qty")"},
        {"StockQuantity", 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        setFirst(*screen, c.field, c.value);
        box->dialogs.messages.clear();
        EXPECT_EQ(screen->DataCheck(), !*c.says);
        if (*c.says) {
            EXPECT_TRUE(lastMessage().endsWith(QLatin1String(c.says))) << lastMessage().toStdString();
        }
    }
}

TEST_F(PluScreensTest, TheMaintainPageOpensThePluAndTemplateScreensByRom)
{
    RegisterSharp410Screens();
    // The maker is found by the class name of the maintain model. It is copied out of the
    // registry's lookup before any screen is made.
    const ProgramScreenRegistry::Maker make = ProgramScreenModels().find(QStringLiteral("tEcrMaintSharp410"));
    ASSERT_TRUE(make);
    QWidget panel;
    QStringList opened;
    // ROM 0 leads to the first ROM's screens and ROM 2 to the "2A" ones, as the list expected at
    // the end shows.
    for (const int rom : {0, 2}) {
        tEcrMaintSharp410 model(rom);
        for (int index = 0; index < model.ProgramCount(); ++index) {
            // The programs are picked by name, so the test does not depend on their positions in
            // the model. The expected list does rely on "PLU" coming before "PLU Template".
            const QString name = model.ProgramName(index);
            if (name != "PLU" && name != "PLU Template")
                continue;
            // Set before the maker runs, as in open(): the maker gets the program as a reference,
            // so it has to outlive the screen.
            CurrentEcrPrg = model.CreateProgram(index);
            ASSERT_TRUE(CurrentEcrPrg) << name.toStdString();
            // Owned here and destroyed at the end of the round, thus before the next round
            // replaces the program and before the panel goes.
            std::unique_ptr<QWidget> screen(make(&panel, model, index, *CurrentEcrPrg));
            ASSERT_TRUE(screen) << name.toStdString();
            // The meta object gives the class the object really has, so a first ROM screen opened
            // for the second ROM would show, although the pointer is a plain QWidget.
            opened << QString::fromLatin1(screen->metaObject()->className());
        }
    }
    // The registry outlives this test, so it is emptied before the comparison, and tests run
    // afterwards do not find these makers in it.
    ProgramScreenModels().clear();
    EXPECT_EQ(opened, (QStringList{"TfrmEcrPrgSharp410PLU", "TfrmEcrPrgSharp410PLUTemplate", "TfrmEcrPrgSharp410PLU2A",
                                   "TfrmEcrPrgSharp410PLUTemplate2A"}));
}

} // namespace tfrmplutest
