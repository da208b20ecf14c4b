// The Sam4s 7000 tax table, PLU status group, mix and match and NLU screens opened from the
// Maintain page of the real main window offscreen: what each shows, a row edited and posted,
// a refused value named, and the edit sent to the simulated register and saved back.
#include "registers/sam4s7000/screens/sam4slookupscreens.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/screens/sam4staxtablescreen.h"

#include "engine/ecrmaint.h"
#include "platform/table/tablesession.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/programming/listfiles.h"
#include "registers/sam4s7000/programming/lookupfiles.h"
#include "registers/sam4s7000/programming/plustatusgroup.h"
#include "registers/sam4s7000/programming/taxfiles.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace sam4staxlookupscreenstest {

class Sam4sTaxLookupScreensTest : public Sam4sSimBed {
protected:
    void SetUp() override
    {
        Sam4sSimBed::SetUp();
        RegisterSam4s7000Screens();
        comm = list();
        selectMachine("REG1");
        form = maint::testing::PollingMainWindowOnReg1(QSize(1280, 800));
    }
    void TearDown() override
    {
        if (form)
            form->close();
        form.reset();
        ProgramScreenModels().clear();
        Sam4sSimBed::TearDown();
    }

    // The screen a click on the Maintain page's item `text` opens.
    template <class Screen>
    Screen* open(const QString& text)
    {
        return maint::testing::OpenMaintainItem<Screen>(*form, text);
    }

    // The machine's file `File` sent to the simulated register and saved back: both jobs
    // good; the register's copy of the file's blocks.
    template <class File>
    QList<QByteArray> sendAndSaveBack(int fileNumber)
    {
        EXPECT_TRUE(form->screenHost().closeCurrent());
        comm.Items.clear();
        comm.Items.push_back(sendJob(std::make_unique<File>()));
        comm.Items.push_back(saveJob(std::make_unique<File>()));
        run(comm);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        return core->fixture().blocks(QStringLiteral("sam4s-%1").arg(fileNumber));
    }

    template <class File>
    Rows savedRows(const QStringList& columns)
    {
        File prg;
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable(prg.GetPrgName(), prg.ClassName());
        EXPECT_TRUE(table);
        return table ? ReadRows(*table, columns) : Rows{};
    }

    // Types `text` into `edit` as a user does, replacing what it shows.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The navigator's Post button pressed.
    void clickPost(TfrmBaseMaintGrid* screen) { screen->wwDBNavigator1->button(kit::DbNavigator::Post)->click(); }

    QStringList messages() { return box->dialogs.messageTexts(); }

    // The tax table opened on tax 2, stored by table before the screen opened (StoreTax2ByTable).
    TfrmEcrPrgSam4s7000TaxTable* openOnTax2ByTable();

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
    tCommList comm;
    std::unique_ptr<TfrmMainMenu> form;
};

void setCells(QTableWidget* grid, const QStringList& texts)
{
    for (int row = 0; row < texts.size(); ++row)
        grid->item(row, 0)->setText(texts[row]);
}

QStringList cells(QTableWidget* grid, int count)
{
    QStringList out;
    for (int row = 0; row < count; ++row)
        out << grid->item(row, 0)->text();
    return out;
}

// Stored before the user opens the screen: tax 2 by table from an untaxed 0.10, two breaks
// and three repeating (the six taxes made by the screen's first opening).
void StoreTax2ByTable()
{
    tEcrPrgSam4s7000TaxTable prg;
    auto taxes = tMachineContext::Of("REG1").OpenExistingPrgTable(prg.GetPrgName(), prg.ClassName());
    ASSERT_TRUE(taxes && taxes->locate({"Number"}, {2}));
    taxes->edit();
    const QStringList fields{"Type", "NoTaxAmt", "NumOfNoRepeat", "NumOfRepeat", "Break0", "Break1", "Break2", "Break3", "Break4"};
    const QVariantList values{1, 0.10, 2, 3, 0.22, 0.38, 0.55, 0.71, 0.88};
    for (int i = 0; i < fields.size(); ++i)
        taxes->setValue(fields[i], values[i]);
    taxes->post();
}

TfrmEcrPrgSam4s7000TaxTable* Sam4sTaxLookupScreensTest::openOnTax2ByTable()
{
    if (!open<TfrmEcrPrgSam4s7000TaxTable>("Tax Table") || !form->screenHost().closeCurrent()) {
        ADD_FAILURE() << "the tax table opens and closes";
        return nullptr;
    }
    StoreTax2ByTable();
    auto* screen = open<TfrmEcrPrgSam4s7000TaxTable>("Tax Table");
    if (!screen)
        return nullptr;
    maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
    EXPECT_EQ(screen->tblToUse.value("Number").toInt(), 2);
    return screen;
}

// The 222-byte tax record: bytes 0 to 10, the steps from 11 (the rest zero), the two sums and
// the high hold.
QByteArray taxBytes(const char* head, const char* steps, const char* sums, const char* highHold)
{
    const QByteArray stepBytes = QByteArray::fromHex(steps);
    return QByteArray::fromHex(head) + stepBytes + QByteArray(200 - stepBytes.size(), '\0') +
           QByteArray::fromHex(sums) + QByteArray::fromHex(highHold);
}

}  // namespace sam4staxlookupscreenstest

using namespace sam4staxlookupscreenstest;

TEST_F(Sam4sTaxLookupScreensTest, TheTaxTableShowsEachTypesControlsAndSendsItsBreaksAsSteps)
{
    auto* screen = open<TfrmEcrPrgSam4s7000TaxTable>("Tax Table");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 6) << "the six taxes on the first opening";
    EXPECT_EQ(screen->grdData->pictureMaskOf("Number"), "{1,2,3,4,5,6}");
    EXPECT_EQ(screen->edtHighHold->pictureMask(), "*7[#][.*2[#]]");
    EXPECT_EQ(screen->edtTaxPercent->pictureMask(), "*2[#][.*3[#]]");

    // an add-on tax shows its rate, threshold and high hold; tax 6 its GST boxes too
    EXPECT_TRUE(screen->edtTaxPercent->isVisible());
    EXPECT_TRUE(screen->edtThreshold->isVisible());
    EXPECT_FALSE(screen->strgrdNonRepeat->isVisible());
    EXPECT_FALSE(screen->lblGSTTax->isVisible());
    table.last();
    EXPECT_TRUE(screen->lblGSTTax->isVisible());
    EXPECT_TRUE(screen->cbxTaxable.at(4)->isVisible());
    table.prior();
    EXPECT_FALSE(screen->cbxTaxable.at(0)->isVisible()) << "tax 5 has no GST boxes";

    // tax 2 by table: untaxed 0.10, two breaks and three repeating
    ASSERT_TRUE(table.locate({"Number"}, {2}));
    screen->cbxTaxType->setCurrentIndex(1);
    emit screen->cbxTaxType->activated(1);
    EXPECT_TRUE(screen->strgrdNonRepeat->isVisible());
    EXPECT_TRUE(screen->edtFirstTax->isVisible());
    EXPECT_FALSE(screen->edtTaxPercent->isVisible());
    type(screen->edtNonTaxableAmount, "0.10");
    type(screen->edtFirstTax, "0.05");
    setCells(screen->strgrdNonRepeat, {"0.22", "0.38"});
    setCells(screen->strgrdRepeat, {"0.55", "0.71", "0.88"});
    clickPost(screen);
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << messages().join('\n').toStdString();
    EXPECT_EQ(table.value("NumOfNoRepeat"), 2);
    EXPECT_EQ(table.value("NumOfRepeat"), 3);
    EXPECT_EQ(table.value("Break4"), 0.88);
    EXPECT_EQ(table.value("Rate"), 0.0);

    // a break below the one before it is refused, naming the grid and row
    screen->strgrdRepeat->item(1, 0)->setText("0.50");
    clickPost(screen);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), "Repeat Breaks, row 2: \"0.50\" is below the break before it (0.55)");
    EXPECT_NE(table.state(), kit::DataTable::State::Browse);
    screen->strgrdRepeat->item(1, 0)->setText("0.71");

    // more than 100 breaks: the message, nothing posted
    QStringList sixty, forty;
    for (int i = 1; i <= 60; ++i)
        sixty << QString::number(0.10 + i / 100.0, 'f', 2);
    for (int i = 1; i <= 41; ++i)
        forty << QString::number(0.70 + i / 100.0, 'f', 2);
    setCells(screen->strgrdNonRepeat, sixty);
    setCells(screen->strgrdRepeat, forty);
    clickPost(screen);
    EXPECT_EQ(messages().last(), "The total number of repeat and non repeat breaks\r\nmust not exceed 100.");
    EXPECT_EQ(table.value("NumOfRepeat"), 3) << "nothing written";
    table.cancel();
    EXPECT_EQ(cells(screen->strgrdRepeat, 4), (QStringList{"0.55", "0.71", "0.88", "0"})) << "the cancel shows the row's";

    // moving away and back shows the row's breaks again, a 0 hiding what follows it
    table.first();
    ASSERT_TRUE(table.locate({"Number"}, {2}));
    EXPECT_EQ(cells(screen->strgrdNonRepeat, 3), (QStringList{"0.22", "0.38", "0"}));
    EXPECT_EQ(cells(screen->strgrdRepeat, 4), (QStringList{"0.55", "0.71", "0.88", "0"}));

    // the register gets the steps and their sums, and they come back as the breaks
    const QList<QByteArray> held = sendAndSaveBack<tEcrPrgSam4s7000TaxTable>(29);
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(held[0].mid(5 + 222, 222).toHex(' '),
              taxBytes("000000" "20" "00" "0005" "0010" "02" "03", "0012 0016 0017 0016 0017", "000028" "000050",
                       "0000000000")
                  .toHex(' '));
    const Rows back = savedRows<tEcrPrgSam4s7000TaxTable>({"Number", "Type", "NoTaxAmt", "Break0", "Break4",
                                                          "NoRepeatTtl", "RepeatTtl"});
    ASSERT_EQ(back.size(), 6);
    EXPECT_EQ(back[1], (QVariantList{2, 1, 0.10, 0.22, 0.88, 0.28, 0.50}));
}

TEST_F(Sam4sTaxLookupScreensTest, ATaxTurnedFromTableToAddOnOrVatLosesItsBreaks)
{
    auto* screen = open<TfrmEcrPrgSam4s7000TaxTable>("Tax Table");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    for (const auto& [number, kind, keptThreshold] : {std::tuple{3, 0, 0.10}, std::tuple{4, 2, 0.0}}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(table.locate({"Number"}, {number}));
        screen->cbxTaxType->setCurrentIndex(1);
        emit screen->cbxTaxType->activated(1);
        type(screen->edtNonTaxableAmount, "0.10");
        setCells(screen->strgrdNonRepeat, {"1.00"});
        clickPost(screen);
        EXPECT_EQ(table.value("Break0"), 1.0);
        screen->cbxTaxType->setCurrentIndex(kind);
        emit screen->cbxTaxType->activated(kind);
        clickPost(screen);
        EXPECT_EQ(table.value("Break0"), 0.0);
        EXPECT_EQ(table.value("NumOfNoRepeat"), 0);
        EXPECT_EQ(table.value("FirstTaxAmt"), 0.0);
        EXPECT_EQ(table.value("NoTaxAmt"), keptThreshold) << "the threshold stays for an add-on tax only";
        EXPECT_EQ(screen->strgrdNonRepeat->item(0, 0)->text(), "0");
    }
    ASSERT_TRUE(table.locate({"Number"}, {1}));
    type(screen->edtHighHold, "123456789");
    clickPost(screen);
    EXPECT_EQ(messages().last(), "\"High Hold\": \"123456789\" is above 9999999.99, the most the register takes");
    table.cancel();
}

// A break typed into a cell of the Repeat Breaks (row 3, F2, the text typed over) and never
// left by Enter puts the tax into edit at once: ✓ and ✗ are offered while the cell is open.
// The status bar's Close, ✓ or its key, a click on another tax or on another item of the
// navigation bar then take it, stored as typed, or refuse it in words, once, the tax kept
// open with the break as typed and nothing stored (an amount finer than a cent is refused as
// the cell is left, never rounded); ✗ and Esc in the cell give back the break as stored.
TEST_F(Sam4sTaxLookupScreensTest, ABreakTypedIntoItsCellIsTheTaxsEditTakenOrRefusedHoweverItIsLeft)
{
    const auto storedBreaks = [this] {
        const Rows taxes = savedRows<tEcrPrgSam4s7000TaxTable>({"Number", "NumOfRepeat", "Break3", "Break4"});
        return taxes.size() > 1 ? taxes[1] : QVariantList{};
    };
    const QVariantList asStored{2, 3, 0.71, 0.88};
    const struct {
        const char* how;
        std::function<void(TfrmEcrPrgSam4s7000TaxTable&)> leave;
        bool takes;   // the break typed is taken (or refused); otherwise given back
    } ways[] = {
        {"the status bar's Close", [this](TfrmEcrPrgSam4s7000TaxTable&) { maint::testing::ClickCloseScreen(*form); }, true},
        {"the check mark",
         [](TfrmEcrPrgSam4s7000TaxTable& s) { platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Post)); },
         true},
        {"Ctrl+F4, the check mark's key",
         [](TfrmEcrPrgSam4s7000TaxTable&) { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); },
         true},
        {"a click on another tax", [](TfrmEcrPrgSam4s7000TaxTable& s) { maint::testing::ClickGridCell(s.grdData, 0, "Rate"); },
         true},
        {"another item of the navigation bar", [this](TfrmEcrPrgSam4s7000TaxTable&) { open<QWidget>("Mix and Match"); }, true},
        {"the cross",
         [](TfrmEcrPrgSam4s7000TaxTable& s) { platform::testing::userClick(s.wwDBNavigator1->button(kit::DbNavigator::Cancel)); },
         false},
        {"Esc in the cell, then the status bar's Close",
         [this](TfrmEcrPrgSam4s7000TaxTable&) {
             platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
             maint::testing::ClickCloseScreen(*form);
         },
         false},
    };
    const struct {
        const char* typed;
        double stored;     // Break4 once taken
        QString refusal;   // empty: taken
    } breaks[] = {
        {"0.99", 0.99, {}},
        {"0.60", 0.88, "Repeat Breaks, row 3: \"0.60\" is below the break before it (0.71)"},
        // finer than the register keeps: never rounded to 0.99 nor 0.98
        {"0.991", 0.88, R"(Repeat Breaks, row 3: "0.991" has more decimals than the register keeps (2))"},
        {"0.985", 0.88, R"(Repeat Breaks, row 3: "0.985" has more decimals than the register keeps (2))"},
    };
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    for (const auto& w : ways)
        for (const auto& b : breaks) {
            SCOPED_TRACE(std::string(w.how) + ", " + b.typed);
            // stored before the user opens the screen: tax 2 by table, two breaks and three
            // repeating (the six taxes made by its first opening)
            if (!open<TfrmEcrPrgSam4s7000TaxTable>("Tax Table") || !form->screenHost().closeCurrent())
                FAIL() << "the tax table opens and closes";
            StoreTax2ByTable();
            ASSERT_EQ(storedBreaks(), asStored);
            auto* screen = open<TfrmEcrPrgSam4s7000TaxTable>("Tax Table");
            ASSERT_NE(screen, nullptr);
            const QPointer<TfrmEcrPrgSam4s7000TaxTable> shown(screen);
            kit::DataTable& table = screen->tblToUse;

            maint::testing::ClickGridCell(screen->grdData, 1, "Rate");
            ASSERT_EQ(table.value("Number").toInt(), 2);
            QTableWidget* repeat = screen->strgrdRepeat;
            ASSERT_TRUE(repeat->isVisible());
            QTableWidgetItem* third = repeat->item(2, 0);
            ASSERT_EQ(third->text(), "0.88");
            platform::testing::userClick(repeat->viewport(), repeat->visualItemRect(third).center());
            platform::testing::userKeyClick(repeat, Qt::Key_F2);
            ASSERT_NE(repeat->indexWidget(repeat->currentIndex()), nullptr) << "F2 opened the cell";
            kit::testing::ChooseAllTyped();
            platform::testing::userKeyClicks(QApplication::focusWidget(), QString::fromLatin1(b.typed));
            EXPECT_EQ(table.state(), kit::DataTable::State::Edit) << "the tax is being edited";
            EXPECT_TRUE(screen->wwDBNavigator1->button(kit::DbNavigator::Post)->isEnabled());
            EXPECT_TRUE(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel)->isEnabled());

            const qsizetype said = messages().size();
            w.leave(*screen);
            desktop.settle();
            const bool refused = w.takes && !b.refusal.isEmpty();
            EXPECT_EQ(messages().mid(said), refused ? QStringList{b.refusal} : QStringList{});
            QVariantList expected = asStored;
            if (w.takes && !refused)
                expected[3] = b.stored;
            EXPECT_EQ(storedBreaks(), expected);
            if (refused) {
                ASSERT_TRUE(shown) << "the screen stays";
                EXPECT_EQ(form->screenHost().current(), screen);
                EXPECT_EQ(table.value("Number").toInt(), 2) << "the user stays on his tax";
                const auto* open = qobject_cast<const QLineEdit*>(repeat->indexWidget(repeat->currentIndex()));
                EXPECT_EQ(open ? open->text() : third->text(), QString::fromLatin1(b.typed)) << "the break as typed, to mend";
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
            }
            if (shown && form->screenHost().current() == screen) {
                EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
                if (table.value("Number").toInt() == 2) {
                    EXPECT_EQ(third->text(), w.takes && !refused ? QString::fromLatin1(b.typed) : QStringLiteral("0.88"));
                }
            }
        }
}

// Tax 2 by table holds non-repeating breaks 0.22, 0.38 and repeating 0.55, 0.71, 0.88 above
// its untaxed 0.10. A break the register would not take as one of its rising steps is refused
// as its cell is left, however it is left (Enter, an arrow, a click on the other grid, the
// check mark with the cell still open), naming the grid and the row as the grid shows them:
// a break typed below an empty row (the register's part ends at the first empty row, so ✓
// would drop it and show 0), a row emptied above a break, a break below the one before it
// or above the one after it, across the two grids too. The cell stays open with the text,
// nothing is stored, and ✗ gives back the breaks as stored.
TEST_F(Sam4sTaxLookupScreensTest, ABreakTheRegisterCannotStepToIsRefusedNamingItsRowHoweverItIsLeft)
{
    auto* screen = openOnTax2ByTable();
    ASSERT_NE(screen, nullptr);
    const QStringList columns{"NumOfNoRepeat", "NumOfRepeat", "Break0", "Break1", "Break2", "Break3", "Break4", "Break5"};
    const auto stored = [&] { return savedRows<tEcrPrgSam4s7000TaxTable>(columns).value(1); };
    const QVariantList asStored = stored();
    ASSERT_EQ(asStored, (QVariantList{2, 3, 0.22, 0.38, 0.55, 0.71, 0.88, 0.0}));
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    QTableWidget* noRepeat = screen->strgrdNonRepeat;
    QTableWidget* repeat = screen->strgrdRepeat;
    const auto clickCell = [](QTableWidget* grid, int row) {
        grid->scrollToItem(grid->item(row, 0));
        platform::testing::userClick(grid->viewport(), grid->visualItemRect(grid->item(row, 0)).center());
    };
    const auto key = [](Qt::Key k) { return [k] { platform::testing::userKeyClick(QApplication::focusWidget(), k); }; };
    const struct {
        QTableWidget* grid;
        int row;   // 0-based
        const char* typed;
        const char* how;
        std::function<void()> leave;
        const char* refusal;
    } cases[] = {
        {noRepeat, 3, "5.00", "Enter", key(Qt::Key_Return),
         "Non Repeat Breaks, row 4: \"5.00\" follows the empty row 3; there can not be 0's between break points"},
        {repeat, 4, "1.00", "the check mark with the cell open",
         [&] { platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); },
         "Repeat Breaks, row 5: \"1.00\" follows the empty row 4; there can not be 0's between break points"},
        {noRepeat, 0, "0", "a click on the other grid", [&] { clickCell(repeat, 0); },
         "Non Repeat Breaks, row 1: emptied, it leaves the break of row 2 (0.38) after an empty row; there can not be "
         "0's between break points"},
        {repeat, 0, "0.30", "an arrow", key(Qt::Key_Down),
         "Repeat Breaks, row 1: \"0.30\" is below the break before it (0.38)"},
        {noRepeat, 1, "0.60", "Tab", key(Qt::Key_Tab), "Non Repeat Breaks, row 2: \"0.60\" is above the break after it (0.55)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " left by " + c.how);
        const QString before = c.grid->item(c.row, 0)->text();
        clickCell(c.grid, c.row);
        platform::testing::userKeyClick(c.grid, Qt::Key_F2);
        ASSERT_NE(c.grid->indexWidget(c.grid->currentIndex()), nullptr) << "F2 opened the cell";
        kit::testing::ChooseAllTyped();
        platform::testing::userKeyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        const qsizetype said = messages().size();
        c.leave();
        desktop.settle();
        EXPECT_EQ(messages().mid(said), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(c.grid->currentRow(), c.row) << "the user stays in his cell";
        const auto* editor = qobject_cast<const QLineEdit*>(c.grid->indexWidget(c.grid->currentIndex()));
        EXPECT_EQ(editor ? editor->text() : QString(), QString::fromLatin1(c.typed)) << "the cell open with the text typed";
        EXPECT_EQ(stored(), asStored) << "nothing stored";
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return !c.grid->indexWidget(c.grid->currentIndex()); }));
        EXPECT_EQ(c.grid->item(c.row, 0)->text(), before) << "the cross gives back the break as stored";
        EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    }
    // a break typed in the next row after the last is taken and stored with the others
    clickCell(noRepeat, 2);
    platform::testing::userKeyClick(noRepeat, Qt::Key_F2);
    kit::testing::ChooseAllTyped();
    platform::testing::userKeyClicks(QApplication::focusWidget(), "0.45");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    EXPECT_EQ(stored(), (QVariantList{3, 3, 0.22, 0.38, 0.45, 0.55, 0.71, 0.88}));
}

// Breaks the grids came to hold past an empty row without the user typing them there (the
// screen's own filling) are refused by the post too, naming the first such row, never dropped.
TEST_F(Sam4sTaxLookupScreensTest, ABreakPastAnEmptyRowIsRefusedByThePostAsWell)
{
    auto* screen = openOnTax2ByTable();
    ASSERT_NE(screen, nullptr);
    const Rows stored = savedRows<tEcrPrgSam4s7000TaxTable>({"NumOfNoRepeat", "NumOfRepeat", "Break2"});
    setCells(screen->strgrdRepeat, {"0.55", "0.71", "0", "0.99"});
    screen->tblToUse.edit();
    clickPost(screen);
    EXPECT_EQ(messages().last(),
              "Repeat Breaks, row 4: \"0.99\" follows the empty row 3; there can not be 0's between break points");
    EXPECT_NE(screen->tblToUse.state(), kit::DataTable::State::Browse) << "the tax stays open";
    EXPECT_EQ(savedRows<tEcrPrgSam4s7000TaxTable>({"NumOfNoRepeat", "NumOfRepeat", "Break2"}), stored);
    screen->tblToUse.cancel();
}

// Tax 2 by table from an untaxed 0.10 (breaks 0.22, 0.38, then 0.55, 0.71, 0.88 repeating).
// The register takes the breaks as steps, the first from the Max. Non Tax Amount, each of at
// most 99.99: a Max. Non Tax Amount above the first break, or more than 99.99 below it, is
// refused as its box is left and by the check mark, naming the box the user typed in (not
// a row of the grid); a break more than 99.99 above the one before it is refused as its cell
// is left, and a post of one the screen put there names its row as the grid shows it (never
// "Break7"); the first break names the Max. Non Tax Amount as the amount before it, not a
// break of a row above row 1. The box or cell keeps what was typed and nothing is stored.
TEST_F(Sam4sTaxLookupScreensTest, TheFirstStepAndEachStepAreRefusedNamingTheBoxOrCellTypedIn)
{
    auto* screen = openOnTax2ByTable();
    ASSERT_NE(screen, nullptr);
    const QStringList columns{"NoTaxAmt", "NumOfNoRepeat", "NumOfRepeat", "Break0", "Break2", "Break4"};
    const auto stored = [&] { return savedRows<tEcrPrgSam4s7000TaxTable>(columns).value(1); };
    const QVariantList asStored = stored();
    ASSERT_EQ(asStored, (QVariantList{0.10, 2, 3, 0.22, 0.55, 0.88}));
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    kit::DbEdit* untaxed = screen->edtNonTaxableAmount;
    const std::pair<const char*, std::function<void()>> leaving[] = {
        {"Tab", [&] { platform::testing::userKeyClick(untaxed, Qt::Key_Tab); }},
        {"the check mark", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
    };
    const struct {
        const char* typed;
        const char* refusal;
    } amounts[] = {
        {"0.60", R"("Max. Non Tax Amount": "0.60" is above the first break (0.22), in Non Repeat Breaks, row 1)"},
        {"0.23", R"("Max. Non Tax Amount": "0.23" is above the first break (0.22), in Non Repeat Breaks, row 1)"},
    };
    for (const auto& a : amounts)
        for (const auto& [how, leave] : leaving) {
            SCOPED_TRACE(std::string(a.typed) + " left by " + how);
            kit::testing::TypeOver(untaxed, QString::fromLatin1(a.typed));
            const qsizetype said = messages().size();
            leave();
            desktop.settle();
            EXPECT_EQ(messages().mid(said), QStringList{QString::fromUtf8(a.refusal)});
            EXPECT_EQ(QApplication::focusWidget(), untaxed) << "the user back in the box";
            EXPECT_EQ(untaxed->text(), QString::fromLatin1(a.typed)) << "the text kept to mend";
            EXPECT_EQ(stored(), asStored) << "nothing stored";
            platform::testing::userKeyClick(untaxed, Qt::Key_Escape);
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        }
    // the first break may lie at the untaxed amount, and 99.99 above it, no further
    kit::testing::TypeOver(untaxed, "0.22");
    platform::testing::userKeyClick(untaxed, Qt::Key_Tab);
    desktop.settle();
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));

    QTableWidget* noRepeat = screen->strgrdNonRepeat;
    QTableWidget* repeat = screen->strgrdRepeat;
    const struct {
        QTableWidget* grid;
        int row;
        const char* typed;
        const char* refusal;
    } breaks[] = {
        {repeat, 2, "100.71", R"(Repeat Breaks, row 3: "100.71" is more than 99.99 above the break before it (0.71))"},
        {noRepeat, 0, "0.05", R"(Non Repeat Breaks, row 1: "0.05" is below the Max. Non Tax Amount (0.10))"},
        {noRepeat, 1, "100.22", R"(Non Repeat Breaks, row 2: "100.22" is more than 99.99 above the break before it (0.22))"},
    };
    for (const auto& b : breaks) {
        SCOPED_TRACE(b.typed);
        b.grid->scrollToItem(b.grid->item(b.row, 0));
        platform::testing::userClick(b.grid->viewport(), b.grid->visualItemRect(b.grid->item(b.row, 0)).center());
        platform::testing::userKeyClick(b.grid, Qt::Key_F2);
        ASSERT_NE(b.grid->indexWidget(b.grid->currentIndex()), nullptr) << "F2 opened the cell";
        kit::testing::ChooseAllTyped();
        platform::testing::userKeyClicks(QApplication::focusWidget(), QString::fromLatin1(b.typed));
        const qsizetype said = messages().size();
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
        desktop.settle();
        EXPECT_EQ(messages().mid(said), QStringList{QString::fromUtf8(b.refusal)});
        const auto* editor = qobject_cast<const QLineEdit*>(b.grid->indexWidget(b.grid->currentIndex()));
        EXPECT_EQ(editor ? editor->text() : QString(), QString::fromLatin1(b.typed)) << "the cell open with the text typed";
        EXPECT_EQ(stored(), asStored) << "nothing stored";
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        ASSERT_TRUE(platform::testing::userWaitFor([&] { return !b.grid->indexWidget(b.grid->currentIndex()); }));
    }
    // a step too long that the grids came to hold without the user typing it: the post names
    // its row, not the register's field
    setCells(repeat, {"0.55", "0.71", "100.71"});
    screen->tblToUse.edit();
    const qsizetype said = messages().size();
    clickPost(screen);
    EXPECT_EQ(messages().mid(said),
              QStringList{R"(Repeat Breaks, row 3: "100.71" is more than 99.99 above the break before it (0.71))"});
    EXPECT_EQ(stored(), asStored);
    screen->tblToUse.cancel();
}

// On a tax by table, what the register cannot hold is refused in words naming the box as the
// screen shows it: a break finer than a cent as its cell is left by an arrow key (never
// dropped as an empty break), the cell kept open with the text typed; an untaxed amount past
// its picture named "Max. Non Tax Amount", the box shown, never "Threshold", the add-on tax's
// box on the same field that the screen hides.
TEST_F(Sam4sTaxLookupScreensTest, AnAmountTheRegisterCannotHoldIsRefusedNamingTheBoxAsShown)
{
    auto* screen = openOnTax2ByTable();
    ASSERT_NE(screen, nullptr);
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    QTableWidget* noRepeat = screen->strgrdNonRepeat;
    platform::testing::userClick(noRepeat->viewport(), noRepeat->visualItemRect(noRepeat->item(0, 0)).center());
    platform::testing::userKeyClick(noRepeat, Qt::Key_F2);
    kit::testing::ChooseAllTyped();
    platform::testing::userKeyClicks(QApplication::focusWidget(), "0.004");
    const qsizetype said = messages().size();
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Down);
    desktop.settle();
    EXPECT_EQ(messages().mid(said),
              QStringList{R"(Non Repeat Breaks, row 1: "0.004" has more decimals than the register keeps (2))"});
    EXPECT_EQ(noRepeat->currentRow(), 0) << "the user stays in his cell";
    const auto* editor = qobject_cast<const QLineEdit*>(noRepeat->indexWidget(noRepeat->currentIndex()));
    ASSERT_NE(editor, nullptr) << "the cell stays open";
    EXPECT_EQ(editor->text(), "0.004");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return !noRepeat->indexWidget(noRepeat->currentIndex()); }));
    EXPECT_EQ(noRepeat->item(0, 0)->text(), "0.22");

    kit::testing::TypeOver(screen->edtNonTaxableAmount, "123");
    const qsizetype before = messages().size();
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    desktop.settle();
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_TRUE(messages().last().contains("\"Max. Non Tax Amount\"")) << messages().last().toStdString();
    EXPECT_FALSE(messages().last().contains("Threshold")) << messages().last().toStdString();
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    const Rows taxes = savedRows<tEcrPrgSam4s7000TaxTable>({"Number", "NoTaxAmt", "Break0"});
    ASSERT_GT(taxes.size(), 1);
    EXPECT_EQ(taxes[1], (QVariantList{2, 0.10, 0.22})) << "nothing stored";
}

TEST_F(Sam4sTaxLookupScreensTest, TheMixAndMatchScreenNumbersNewOffersAndStopsAt250)
{
    auto* screen = open<TfrmEcrPrgSam4s7000MixMatch>("Mix and Match");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    QStringList titles;
    kit::DbTableModel* model = screen->grdData->tableModel();
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Number", "Description", "Trip Level", "Price"}));
    EXPECT_EQ(screen->grdData->pictureMaskOf("Price"), "*6[#][.*2[#]]");

    table.append();
    EXPECT_EQ(table.value("Number"), 1);
    EXPECT_EQ(table.value("Description"), "DISCOUNT #1");
    table.setValue("TripLevel", 3);
    table.setValue("Price", 1.25);
    table.post();
    table.append();
    EXPECT_EQ(table.value("Description"), "DISCOUNT #2");
    table.setValue("TripLevel", 100);
    EXPECT_TRUE(maint::testing::PostError(table).contains("TripLevel")) << "the register's one byte";
    // a price to the tenth of a cent is refused, never cut to the cents the record takes
    table.append();
    table.setValue("Price", 0.125);
    EXPECT_TRUE(maint::testing::PostError(table).contains(R"(Price: "0.125" has more decimals than the register keeps (2))"));
    table.append();
    table.setValue("Price", 0.12);
    table.post();

    const QList<QByteArray> held = sendAndSaveBack<tEcrPrgSam4s7000MixMatch>(70);
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].toHex(' '), (QByteArray::fromHex("46 0000 0100") + QByteArray("DISCOUNT #1").leftJustified(12, '\0') +
                                   QByteArray::fromHex("03 00000125") +
                                   QByteArray("DISCOUNT #2").leftJustified(12, '\0') +
                                   QByteArray::fromHex("00 00000012"))
                                      .toHex(' '));
    EXPECT_EQ(savedRows<tEcrPrgSam4s7000MixMatch>({"Number", "Description", "TripLevel", "Price"}),
              (Rows{{1, "DISCOUNT #1", 3, 1.25}, {2, "DISCOUNT #2", 0, 0.12}}));

    // the 251st offer is not added, without a word
    {
        tEcrPrgSam4s7000MixMatch offers;
        auto t = tMachineContext::Of("REG1").OpenPrgTable(offers);
        platform::Transaction transaction = t->session().transaction();
        for (int n = 3; n <= 250; ++n) {
            t->append();
            t->setValue("Number", n);
            t->post();
        }
        transaction.commit();
    }
    screen = open<TfrmEcrPrgSam4s7000MixMatch>("Mix and Match");
    ASSERT_NE(screen, nullptr);
    const int before = int(messages().size());
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.recordCount(), 250);
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(messages().size(), before);
}

TEST_F(Sam4sTaxLookupScreensTest, TheStatusGroupScreenOffersTheOffersAndSendsWhatIsPicked)
{
    {
        tEcrPrgSam4s7000MixMatch offers;
        auto t = tMachineContext::Of("REG1").OpenPrgTable(offers);
        t->append();
        t->setValue("Number", 1);
        t->setValue("Description", "2 FOR 1");
        t->post();
    }
    auto* screen = open<TfrmEcrPrgSam4s7000PLUStatusGroup>("PLU Status Group");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->cboMixMatch->items(), (QStringList{"N/A\t0", "2 FOR 1\t1"}));
    EXPECT_EQ(screen->cboTare->items().first(), "N/A\t0");
    EXPECT_EQ(screen->grdData->tableModel()->headerData(0, Qt::Horizontal).toString(), "Status Group");

    // the two pages fill the tab control in turn
    EXPECT_TRUE(screen->pnlPage1->isVisible());
    EXPECT_FALSE(screen->pnlPage2->isVisible());
    screen->tcPages->setCurrentIndex(1);
    EXPECT_FALSE(screen->pnlPage1->isVisible());
    EXPECT_TRUE(screen->pnlPage2->isVisible());

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("DeptNumber"), 1);
    table.setValue("Description", "FOOD");
    screen->cboMixMatch->setCurrentIndex(1);
    emit screen->cboMixMatch->activated(1);
    type(screen->edtColorKV, "32");
    clickPost(screen);
    EXPECT_EQ(messages().last(),
              "\"Display Color on KV\": \"32\" is above 31, the most the register takes");
    type(screen->edtColorKV, "31");
    clickPost(screen);
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << messages().join('\n').toStdString();
    EXPECT_EQ(table.value("MixMatchLink"), 1);
    EXPECT_EQ(table.value("DisplayColor"), 31);
    table.edit();
    screen->cboMixMatch->setCurrentIndex(0);
    emit screen->cboMixMatch->activated(0);
    EXPECT_EQ(table.value("MixMatchLink"), 0) << "N/A stores 0";
    table.setValue("MixMatchLink", 1);
    table.setValue("AgeLimit", 100);
    clickPost(screen);
    EXPECT_TRUE(messages().last().contains("Age Verification")) << messages().last().toStdString();
    table.setValue("AgeLimit", 5);
    clickPost(screen);

    sendAndSaveBack<tEcrPrgSam4s7000PLUStatusGroup>(65);
    EXPECT_EQ(savedRows<tEcrPrgSam4s7000PLUStatusGroup>({"DeptNumber", "Description", "MixMatchLink", "DisplayColor",
                                                         "AgeLimit"}),
              (Rows{{1, "FOOD", 1, 31, 5}}));
}

// The NLUs run 158 a level over the register's keys, the keyboard's rows 160 a level with the
// two feed keys (at 1 and 11, on the 7040 at 1 and 7) between them; the table of NLU ranges
// the NLU screen was first described with put NLU 159 and 168 on feed keys (161, 171).
TEST(Sam4sNluKeys, EachNluStandsOnItsKeyPastTheFeedKeys)
{
    const tEcrPrgSam4s7000Keyboard k7000;
    const tEcrPrgSam4s7040Keyboard k7040;
    const struct {
        int nlu, on7000, on7040;
    } cases[] = {{1, 2, 2},     {5, 6, 6},       {6, 7, 8},       {9, 10, 11},     {10, 12, 12},
                 {158, 160, 160}, {159, 162, 162}, {160, 163, 163}, {167, 170, 171}, {168, 172, 172},
                 {790, 800, 800}, {791, 0, 0},     {948, 0, 0},     {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(tEcrPrgSam4s7000NLU::KeyNumber(c.nlu, k7000), c.on7000) << c.nlu;
        EXPECT_EQ(tEcrPrgSam4s7000NLU::KeyNumber(c.nlu, k7040), c.on7040) << c.nlu;
    }
}

TEST_F(Sam4sTaxLookupScreensTest, TheNluScreenCodesAWluAndSendsIt)
{
    auto* screen = open<TfrmEcrPrgSam4s7000NLU>("NLU");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 948);
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    ASSERT_TRUE(table.locate({"Number"}, {7}));
    screen->btnWLU->click();
    EXPECT_EQ(screen->lblPLUWLU->text(), "WLU #");
    // a WLU number has three digits: a fourth is kept in the box and refused in words
    type(screen->edtCode, "1234");
    EXPECT_EQ(screen->edtCode->text(), "1234");
    emit screen->edtCode->editingFinished();
    EXPECT_EQ(messages().last(), "\"WLU #\": \"1234\" is above 999, the most the register takes");
    EXPECT_EQ(screen->edtCode->text(), "1234");
    type(screen->edtCode, "25");
    screen->edtCode->clearFocus();
    emit screen->edtCode->editingFinished();
    EXPECT_EQ(table.value("PLUorWLU"), 250000000007.0);
    clickPost(screen);
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    table.next();
    table.prior();
    EXPECT_EQ(screen->edtCode->text(), "25") << "shown as the WLU number";

    // back to a PLU: the code the WLU choice made is taken back
    screen->btnPLU->click();
    EXPECT_EQ(screen->lblPLUWLU->text(), "PLU #");
    EXPECT_EQ(table.value("PLUorWLU"), 25.0);
    table.cancel();

    // an empty box and a text
    ASSERT_TRUE(table.locate({"Number"}, {8}));
    screen->btnPLU->click();
    screen->edtCode->clear();
    emit screen->edtCode->editingFinished();
    EXPECT_EQ(messages().last(), "\"PLU #\" must have a value: the box is set to 8, the NLU's own number");
    EXPECT_EQ(screen->edtCode->text(), "8");
    type(screen->edtCode, "ABC");
    emit screen->edtCode->editingFinished();
    EXPECT_EQ(messages().last(), "\"PLU #\": \"ABC\" is not a whole number");
    table.cancel();

    ASSERT_TRUE(table.locate({"Number"}, {7}));
    screen->btnWLU->click();
    type(screen->edtCode, "25");
    emit screen->edtCode->editingFinished();
    clickPost(screen);
    const QList<QByteArray> held = sendAndSaveBack<tEcrPrgSam4s7000NLU>(17);
    ASSERT_EQ(held.size(), 6);
    EXPECT_EQ(held[0].mid(5 + 6 * 7, 7).toHex(' '), "00 25 00 00 00 00 07");
    EXPECT_EQ(savedRows<tEcrPrgSam4s7000NLU>({"Number", "PLUorWLU"}).at(6), (QVariantList{7, 250000000007.0}));
}

// After the keyboard is saved from the register its first NLUs' keys are of neither kind
// ("N/A"). Entering and leaving the code box writes nothing: a PLU code, a code in WLU form
// and 0 stay as stored. What is typed is stored as typed; ✗ and Esc give back the choice of
// PLU or WLU and what it changed, and the key is not marked by a choice dropped. A code the
// box refuses is told once for each move, and the record stays open with the user's text
// whichever way he leaves it: Tab, ✓, a click on another row, the navigator, Close.
TEST_F(Sam4sTaxLookupScreensTest, TheNluCodeBoxStoresOnlyWhatIsTypedAndHoldsARefusedCode)
{
    comm.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Keyboard>()));
    run(comm);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    const auto keyCode = [](int keyNumber) {
        tEcrPrgSam4s7000Keyboard keyboard;
        auto keys = tMachineContext::Of("REG1").OpenPrgTable(keyboard);
        return keys && keys->locate({"KeyNumber"}, {keyNumber}) ? keys->value("KeyCode").toInt() : -1;
    };
    const auto storedCodes = [this] { return savedRows<tEcrPrgSam4s7000NLU>({"Number", "PLUorWLU"}).mid(0, 3); };
    auto* screen = open<TfrmEcrPrgSam4s7000NLU>("NLU");
    ASSERT_NE(screen, nullptr);
    const QPointer<TfrmEcrPrgSam4s7000NLU> shown(screen);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    for (const auto& [number, code] : {std::pair{1, 101.0}, {2, 250000000002.0}, {3, 0.0}}) {
        ASSERT_TRUE(table.locate({"Number"}, {number}));
        table.edit();
        table.setValue("PLUorWLU", code);
        table.post();
    }
    Rows held{{1, 101.0}, {2, 250000000002.0}, {3, 0.0}};
    ASSERT_EQ(storedCodes(), held);
    const qsizetype opening = messages().size();   // what the window said as it opened
    const int key2 = keyCode(3);   // NLU 2's key

    // in and out of the box, on to the next NLU
    for (int row = 0; row < 3; ++row) {
        maint::testing::ClickGridCell(screen->grdData, row, "Number");
        ASSERT_EQ(table.value("Number").toInt(), row + 1);
        EXPECT_TRUE(screen->btnNA->isChecked()) << "a key of neither kind";
        platform::testing::userClick(screen->edtCode, QPoint(5, screen->edtCode->height() / 2));
        platform::testing::userKeyClick(screen->edtCode, Qt::Key_Tab);
        maint::testing::ClickGridCell(screen->grdData, row + 1, "Number");
        desktop.settle();
    }
    EXPECT_EQ(messages().mid(opening), QStringList());
    EXPECT_EQ(storedCodes(), held) << "nothing typed, nothing written";

    // a choice dropped by ✗ or given back by Esc: the code and the key as they were
    maint::testing::ClickGridCell(screen->grdData, 1, "Number");
    for (const char* dropping : {"the cross", "Esc"}) {
        SCOPED_TRACE(dropping);
        platform::testing::userClick(screen->btnWLU, QPoint(5, screen->btnWLU->height() / 2));
        ASSERT_TRUE(screen->btnWLU->isChecked());
        if (QByteArray(dropping) == "Esc") {
            platform::testing::userKeyClick(screen->btnWLU, Qt::Key_Escape);
            EXPECT_TRUE(screen->btnNA->isChecked());
            EXPECT_EQ(table.value("PLUorWLU"), 250000000002.0);
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        } else {
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
            EXPECT_TRUE(screen->btnNA->isChecked()) << "the buttons show the key as it is";
        }
        EXPECT_EQ(screen->edtCode->text(), "250000000002");
        EXPECT_EQ(keyCode(3), key2);
    }
    // typed: stored as typed; then WLU's coding of it given back by Esc
    kit::testing::TypeOver(screen->edtCode, "5");
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    held[1] = {2, 5.0};
    EXPECT_EQ(storedCodes(), held);
    platform::testing::userClick(screen->btnWLU, QPoint(5, screen->btnWLU->height() / 2));
    EXPECT_EQ(table.value("PLUorWLU"), 50000000002.0);
    platform::testing::userKeyClick(screen->btnWLU, Qt::Key_Escape);
    EXPECT_EQ(table.value("PLUorWLU"), 5.0);
    EXPECT_TRUE(screen->btnNA->isChecked());
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(keyCode(3), key2) << "no key marked by a choice given back";

    // a refused code holds the record however it is left: a text, and a code longer than a
    // PLU's fourteen digits, typed whole and never cut to them
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Tab", [&] { platform::testing::userKeyClick(screen->edtCode, Qt::Key_Tab); }},
        {"the check mark", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
        {"a click on another row", [&] { maint::testing::ClickGridCell(screen->grdData, 2, "Number"); }},
        {"the row's mark", [&] { maint::testing::ClickGridRowMark(screen->grdData, 2); }},
        {"the navigator", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Next)); }},
        {"Close", [&] { maint::testing::ClickCloseScreen(*form); }},
    };
    const struct {
        const char* typed;
        const char* says;
    } refused[] = {
        {"12x", "\"WLU #\": \"12x\" is not a whole number"},
        {"1.5", "\"WLU #\": \"1.5\" is not a whole number"},
        {"123456789012345", "\"WLU #\": \"123456789012345\" is above 99999999999999, the most the register takes"},
    };
    for (const auto& r : refused) {
        maint::testing::ClickGridCell(screen->grdData, 0, "Number");
        kit::testing::TypeOver(screen->edtCode, r.typed);
        EXPECT_EQ(screen->edtCode->text(), r.typed) << "no key dropped";
        for (const auto& [way, leave] : ways) {
            SCOPED_TRACE(std::string(r.typed) + ", " + way);
            const qsizetype before = messages().size();
            leave();
            desktop.settle();
            ASSERT_TRUE(shown) << "the screen stays";
            ASSERT_EQ(messages().size(), before + 1) << messages().mid(before).join("|").toStdString();
            EXPECT_EQ(messages().last(), r.says);
            EXPECT_EQ(table.value("Number").toInt(), 1) << "the record stays";
            EXPECT_EQ(screen->edtCode->text(), r.typed) << "the text kept to mend";
            EXPECT_EQ(storedCodes(), held);
            EXPECT_EQ(QApplication::focusWidget(), screen->edtCode) << "the user back in the box";
        }
        platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(screen->edtCode->text(), "101");
        EXPECT_EQ(storedCodes(), held);
    }
}

// A code the box refuses, its box left by a real click on another NLU's row, is told in one
// box: the NLU being edited stays, with the text typed and the user in the box. One Esc then
// gives the box back the code stored, and the next click on the row goes there without a word.
TEST_F(Sam4sTaxLookupScreensTest, ACodeRefusedAsItsBoxIsLeftByAClickOnAnotherRowIsOneBoxAndOneEscGivesBackTheStored)
{
    auto* screen = open<TfrmEcrPrgSam4s7000NLU>("NLU");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    const Rows stored = savedRows<tEcrPrgSam4s7000NLU>({"Number", "PLUorWLU"}).mid(0, 3);
    maint::testing::ClickGridCell(screen->grdData, 0, "Number");
    desktop.settle();
    ASSERT_EQ(table.value("Number").toInt(), 1);
    const QString shownCode = screen->edtCode->text();
    kit::testing::TypeOver(screen->edtCode, "12x");
    const qsizetype before = messages().size();
    maint::testing::ClickGridCell(screen->grdData, 2, "Number");
    desktop.settle();
    EXPECT_EQ(messages().mid(before), QStringList{"\"WLU #\": \"12x\" is not a whole number"});
    EXPECT_EQ(table.value("Number").toInt(), 1) << "the NLU being edited stays";
    EXPECT_EQ(screen->edtCode->text(), "12x");
    EXPECT_EQ(QApplication::focusWidget(), screen->edtCode);
    platform::testing::userKeyClick(screen->edtCode, Qt::Key_Escape);
    EXPECT_EQ(screen->edtCode->text(), shownCode);
    maint::testing::ClickGridCell(screen->grdData, 2, "Number");
    desktop.settle();
    EXPECT_EQ(table.value("Number").toInt(), 3);
    EXPECT_EQ(messages().mid(before), QStringList{"\"WLU #\": \"12x\" is not a whole number"});
    EXPECT_EQ(savedRows<tEcrPrgSam4s7000NLU>({"Number", "PLUorWLU"}).mid(0, 3), stored);
}

TEST_F(Sam4sTaxLookupScreensTest, TheTareTableShowsTwentyTaresAndTheStatusGroupsPickByWeight)
{
    auto* screen = open<TfrmEcrPrgSam4s7000TareTable>("Tare Table");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 20) << "an empty table shows the 20 tares";
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_EQ(screen->grdData->pictureMaskOf("Tare"), "*2[#][.*2[#]]");
    table.first();
    table.edit();
    table.setValue("Tare", 1.234);
    EXPECT_TRUE(maint::testing::PostError(table).contains("Tare")) << "a third decimal the register does not give back";
    table.edit();
    table.setValue("Tare", 1.25);
    table.post();

    const QList<QByteArray> held = sendAndSaveBack<tEcrPrgSam4s7000TareTable>(35);
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].left(8).toHex(' '), "23 00 00 13 00 00 12 50");
    EXPECT_EQ(savedRows<tEcrPrgSam4s7000TareTable>({"TareNumber", "Tare"}).first(), (QVariantList{1, 1.25}));

    auto* groups = open<TfrmEcrPrgSam4s7000PLUStatusGroup>("PLU Status Group");
    ASSERT_NE(groups, nullptr);
    const QStringList tares = groups->cboTare->items();
    ASSERT_EQ(tares.size(), 21);
    EXPECT_EQ(tares.mid(0, 3), (QStringList{"N/A\t0", "1.25\t1", "0\t2"})) << "weights shown, numbers stored";
    EXPECT_FALSE(messages().join('\n').contains("Error Opening")) << messages().join('\n').toStdString();
    groups->tblToUse.append();
    groups->tcPages->setCurrentIndex(1);
    groups->cboTare->setCurrentIndex(1);
    emit groups->cboTare->activated(1);
    EXPECT_EQ(groups->tblToUse.value("TareTable"), 1);
    groups->cboTare->setCurrentIndex(0);
    emit groups->cboTare->activated(0);
    EXPECT_EQ(groups->tblToUse.value("TareTable"), 0) << "N/A stores 0";
    groups->tblToUse.cancel();
}

TEST_F(Sam4sTaxLookupScreensTest, TheNluScreenReadsAndMarksTheKeysOfTheKeyboard)
{
    {
        tEcrPrgSam4s7000Keyboard keyboard;
        auto keys = tMachineContext::Of("REG1").OpenPrgTable(keyboard);
        ASSERT_TRUE(keys);
        for (const auto& [keyNumber, code] : {std::pair{8, 0}, std::pair{12, 512}, std::pair{163, 768}}) {
            keys->append();
            keys->setValue("KeyNumber", keyNumber);
            keys->setValue("Level", (keyNumber - 1) / 160 + 1);
            keys->setValue("Number", (keyNumber - 1) % 160 + 1);
            keys->setValue("KeyCode", code);
            keys->post();
        }
    }
    const auto keyCode = [](int keyNumber) {
        tEcrPrgSam4s7000Keyboard keyboard;
        auto keys = tMachineContext::Of("REG1").OpenPrgTable(keyboard);
        return keys && keys->locate({"KeyNumber"}, {keyNumber}) ? keys->value("KeyCode").toInt() : -1;
    };
    auto* screen = open<TfrmEcrPrgSam4s7000NLU>("NLU");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;

    // NLU 10 stands on key 12, a PLU key; NLU 160 on key 163, a WLU key; NLU 7 on key 8, none
    ASSERT_TRUE(table.locate({"Number"}, {10}));
    EXPECT_TRUE(screen->btnPLU->isChecked());
    EXPECT_EQ(screen->lblPLUWLU->text(), "PLU #");
    EXPECT_EQ(screen->edtCode->text(), "10");
    ASSERT_TRUE(table.locate({"Number"}, {160}));
    EXPECT_TRUE(screen->btnWLU->isChecked());
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << "a scroll changes nothing in the row";
    EXPECT_EQ(screen->edtCode->text(), "0") << "the factory's PLU 2, no WLU coded";
    ASSERT_TRUE(table.locate({"Number"}, {7}));
    EXPECT_TRUE(screen->btnNA->isChecked());

    // an N/A post leaves the key alone; a WLU post marks it a WLU key
    table.edit();
    table.setValue("PLUorWLU", 7.0);
    clickPost(screen);
    EXPECT_EQ(keyCode(8), 0);
    screen->btnWLU->click();
    type(screen->edtCode, "25");
    emit screen->edtCode->editingFinished();
    clickPost(screen);
    EXPECT_EQ(keyCode(8), 768);
    EXPECT_EQ(table.value("PLUorWLU"), 250000000007.0);

    // the PLU key's NLU turned into a WLU marks its key so
    ASSERT_TRUE(table.locate({"Number"}, {10}));
    screen->btnWLU->click();
    clickPost(screen);
    EXPECT_EQ(keyCode(12), 768);
    EXPECT_EQ(table.value("PLUorWLU"), 100000000010.0);
}

TEST_F(Sam4sTaxLookupScreensTest, AKeyboardSavedFromTheRegisterShowsWhichNlusArePluKeys)
{
    comm.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Keyboard>()));
    run(comm);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    auto* screen = open<TfrmEcrPrgSam4s7000NLU>("NLU");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    ASSERT_TRUE(table.locate({"Number"}, {1}));
    EXPECT_TRUE(screen->btnNA->isChecked()) << "the register's key 1 is CLEAR";
    ASSERT_TRUE(table.locate({"Number"}, {10}));
    EXPECT_TRUE(screen->btnPLU->isChecked()) << "its key 10 an NLU key";
    ASSERT_TRUE(table.locate({"Number"}, {633}));
    EXPECT_TRUE(screen->btnWLU->isChecked()) << "level 5 holds WLU keys";
}
