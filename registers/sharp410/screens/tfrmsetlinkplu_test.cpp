// The set PLU and link PLU screens offscreen: opened from the Maintain page on either ROM,
// their captions, the PLU descriptions and "Not Found", a pick from the PLU table (set PLU:
// plain PLUs only on the second ROM; link PLU: every type, clicked as a user does), a code the register cannot hold refused at the post, and the
// screen fitting a 1280 x 800 window.
#include "registers/sharp410/screens/tfrmsetlinkplu.h"

#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/setlinkplu.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/typedboxes.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "registers/sharp410/testing/sharp410screenbed.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace setlinkpluscreentest {

// Files two small PLU tables, one for each ROM, which the screens look codes up in, and gives the
// tests helpers to answer the browse dialog, read the column titles and turn a failed post into
// text that can be compared.
class SetLinkPluScreenTest : public Sharp410ScreenBed {
protected:
    void SetUp() override
    {
        // The base goes first because the tables below are filed in the folder that dataFolder()
        // names.
        Sharp410ScreenBed::SetUp();
        tEcrPrgSharp410PLU plu;
        // Codes are written as doubles: a thirteen-digit EAN is too large for a 32-bit int, while
        // a double still holds it exactly.
        FilePrgTable(plu, dataFolder(), {"PLUCode", "Description"}, {{101.0, "COLA"}, {102.0, "CHIPS"}});
        tEcrPrgSharp410PLU2A plu2A;
        // TEA stands between the two plain PLUs, out of code order, so the rows picked later show
        // that the browse sorts by code. Type 0 marks the plain PLUs and 1 the EAN.
        FilePrgTable(plu2A, dataFolder(), {"PLUCode", "Type", "Description"},
                     {{12.0, 0, "APPLES"}, {4901234567894.0, 1, "TEA"}, {13.0, 0, "PEARS"}});
    }

    // The browse's answer: the row `row` chosen; `offered` gets the rows it listed.
    void pickRow(int row, int* offered = nullptr)
    {
        // The answer has to be set before the click that opens the browse. The lambda keeps only
        // the pointer, so the int behind `offered` must outlive the dialog. The cast is unchecked:
        // the next dialog is taken to be the PLU browse.
        box->dialogs.answerDialog([row, offered](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            if (offered)
                *offered = browser.qryGrid.recordCount();
            browser.grdTable->gotoRow(row);
            return int(QDialog::Accepted);
        });
    }

    static QStringList titles(kit::DbGrid* grid)
    {
        QStringList list;
        for (const kit::GridColumn& c : grid->tableModel()->columns())
            list << c.title;
        return list;
    }

    // Why the post of the current row failed (empty: it was posted).
    static QString postFault(kit::DataTable& table)
    {
        // Only a TableError becomes text; another exception would leave the helper and fail the
        // test. After a refusal the record is still open, which is why the tests call cancel()
        // before their next step.
        try {
            table.post();
        } catch (const platform::TableError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

} // namespace setlinkpluscreentest

using namespace setlinkpluscreentest;

TEST_F(SetLinkPluScreenTest, SetPluShowsDescriptionsPicksAndRefusesACodeTooLong)
{
    auto screen = open<TfrmEcrPrgSharp410SetPLU>(0, 22, std::make_unique<tEcrPrgSharp410SetPlu>());
    ASSERT_TRUE(screen);
    expectFitsTheWindow(*screen);
    QStringList expected{"Number", "PLU Code"};
    // Two fixed titles and ten numbered ones make twelve, used both for the grid and for the
    // captions.
    for (int n = 1; n <= 10; ++n)
        expected << QStringLiteral("Tied PLU %1").arg(n);
    EXPECT_EQ(titles(screen->grdData), expected);
    QStringList captions;
    // Labels with other texts, such as the descriptions, are passed over, so the count of twelve
    // speaks of captions only, whatever their order.
    for (QLabel* label : screen->detailArea()->findChildren<QLabel*>())
        if (expected.contains(label->text()))
            captions << label->text();
    EXPECT_EQ(captions.size(), expected.size()) << captions.join(", ").toStdString();
    ASSERT_EQ(screen->cbxTiedPLU.size(), 10);

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("TiedPLU10").toInt(), 0) << "a new entry starts all zeros";
    table.setValue("Number", 3);
    pickRow(1);   // by code: COLA, CHIPS
    // Rows count from 0, so row 1 in code order is CHIPS, and 102 is what must arrive in PLUCode.
    screen->cbxPLUCodeClick(screen->cbxPLUCode);
    EXPECT_EQ(table.value("PLUCode").toDouble(), 102.0);
    table.setValue("TiedPLU1", 101);
    // 555 is not in the PLU table, and the post below must still go through: an unknown tied code
    // is shown as such, not refused.
    table.setValue("TiedPLU2", 555);
    EXPECT_EQ(postFault(table), "");
    EXPECT_EQ(screen->lblPLU->text(), "CHIPS");
    EXPECT_EQ(screen->lblDescription[0]->text(), "COLA");
    EXPECT_EQ(screen->lblDescription[1]->text(), "Not Found") << "a code the PLU table lacks stays";
    EXPECT_EQ(screen->cbxTiedPLU[1]->currentText(), "555");
    kit::DbComboBox* tied3 = screen->cbxTiedPLU[2];
    tied3->lineEdit()->clear();
    // Real key events are sent, since setting the text directly would go round anything that
    // filters keys.
    QTest::keyClicks(tied3->lineEdit(), "12a3456789");
    EXPECT_EQ(tied3->currentText(), "12a3456789") << "no key dropped";
    // Emptied first, so that the single message expected below can only come from this commit.
    box->dialogs.messages.clear();
    EXPECT_FALSE(tied3->link().commit());
    ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(box->dialogs.messageTexts()[0].startsWith(R"("Tied PLU 3": "12a3456789" is not a whole number)"))
        << box->dialogs.messageTexts()[0].toStdString();
    EXPECT_EQ(tied3->currentText(), "12a3456789") << "kept to mend";
    table.cancel();

    table.edit();
    // Set on the table and not typed, so it is the check at the post that has to catch the seventh
    // digit.
    table.setValue("TiedPLU3", 1234567);
    EXPECT_TRUE(postFault(table).contains("TiedPLU3 1234567 does not fit the register's 6 digits")) << "never cut to 234567";
    table.cancel();
    // Read back from the file: neither the mistyped text nor 1234567 has reached it, and TiedPLU3
    // is still 0.
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"Number", "PLUCode", "TiedPLU1", "TiedPLU2", "TiedPLU3"}), (Rows{{3, 102.0, 101.0, 555.0, 0.0}}));

    table.append();
    table.setValue("Number", 3);
    // Only the refusal matters here; the wording of the duplicate message is left open.
    EXPECT_NE(postFault(table), "") << "a second entry 3";
    table.cancel();
}

TEST_F(SetLinkPluScreenTest, OnTheSecondRomSetPluOffersPlainPlusAndLinkPluEveryType)
{
    auto screen = open<TfrmEcrPrgSharp410SetPLU>(2, 25, std::make_unique<tEcrPrgSharp410SetPlu2A>());
    ASSERT_TRUE(screen);
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("Number", 1);
    // Starts at 0, so a browse that never opened cannot pass for one that listed two rows.
    int offered = 0;
    pickRow(1, &offered);
    // The tied boxes share the PLU code box's click handler, which is given the box so that the
    // pick lands in that box's field. Of the rows 12 and 13, row 1 is 13.
    screen->cbxPLUCodeClick(screen->cbxTiedPLU[0]);
    EXPECT_EQ(offered, 2) << "APPLES and PEARS, not the EAN 13";
    EXPECT_EQ(table.value("TiedPLU1").toDouble(), 13.0);
    // The set's own code may be an EAN when it is set directly, and the post takes it.
    table.setValue("PLUCode", 4901234567894.0);
    EXPECT_EQ(postFault(table), "");
    EXPECT_EQ(screen->lblDescription[0]->text(), "PEARS");
    EXPECT_EQ(screen->lblPLU->text(), "TEA");

    auto link = open<TfrmEcrPrgSharp410LinkPLU>(2, 15, std::make_unique<tEcrPrgSharp410LinkPlu2A>());
    ASSERT_TRUE(link);
    link->tblToUse.append();
    link->tblToUse.setValue("TableNumber", 1);
    // the box's button clicked, the EAN row clicked in the browser
    box->dialogs.answerDialog([&offered](QDialog& dialog) {
        auto& browser = static_cast<TfrmBrowseTable&>(dialog);
        // Shown before the click, because a mouse click needs rows that are laid out on screen.
        browser.show();
        offered = browser.qryGrid.recordCount();
        maint::testing::ClickGridRows(browser.grdTable, {2});   // in code order: 12, 13, the EAN
        return int(QDialog::Accepted);
    });
    kit::DbComboBox* box2 = link->cbxLinkPLU2;
    // Without an exposed window the simulated click below might not reach the box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(link->window()));
    // Six pixels in from the right edge at half height falls on the drop-down button: in a box 120
    // wide, x is 114.
    QTest::mouseClick(box2, Qt::LeftButton, {}, QPoint(box2->width() - 6, box2->height() / 2));
    EXPECT_EQ(offered, 3) << "APPLES, TEA and PEARS: a link may name an EAN code";
    EXPECT_EQ(link->tblToUse.value("LinkPlu2").toDouble(), 4901234567894.0);
    EXPECT_EQ(box2->currentText(), "TEA");
    // Measured in the box's own font, so the check follows the font in use instead of a fixed
    // pixel width.
    for (kit::DbComboBox* box : link->pluBoxes())
        EXPECT_GE(box->lineEdit()->width(), box->fontMetrics().horizontalAdvance("99999999999999"))
            << box->objectName().toStdString() << ": a fourteen-digit code shows whole";
}

TEST_F(SetLinkPluScreenTest, LinkPluBoxesShowDescriptionsAndTheGridRefusesWhatTheRegisterCannotHold)
{
    auto screen = open<TfrmEcrPrgSharp410LinkPLU>(0, 12, std::make_unique<tEcrPrgSharp410LinkPlu>());
    ASSERT_TRUE(screen);
    expectFitsTheWindow(*screen);
    EXPECT_EQ(titles(screen->grdData), (QStringList{"Table Number", "PLU Code", "Link PLU 1", "Link PLU 2", "Link PLU 3",
                                                    "Link PLU 4", "Link PLU 5"}));
    // The PLU code box and the five link boxes.
    ASSERT_EQ(screen->pluBoxes().size(), 6);
    for (kit::DbComboBox* box : screen->pluBoxes())
        EXPECT_EQ(box->items(), (QStringList{"COLA\t101", "CHIPS\t102"}));
    EXPECT_EQ(screen->cbxPLUCode->dataField(), "PluCode");
    EXPECT_EQ(screen->cbxLinkPLU5->dataField(), "LinkPlu5");

    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("TableNumber", 7);
    table.setValue("PluCode", 101);
    // 777 is in no PLU table, so the box must later show the number where the others show a
    // description.
    table.setValue("LinkPlu2", 777);
    EXPECT_EQ(postFault(table), "");
    pickRow(1);
    screen->cbxLinkPLU1Click(screen->cbxLinkPLU1);   // a browsed row goes into edit
    EXPECT_EQ(table.state(), kit::DataTable::State::Edit);
    EXPECT_EQ(postFault(table), "");
    EXPECT_EQ(screen->cbxLinkPLU1->currentText(), "CHIPS");
    EXPECT_EQ(screen->cbxPLUCode->currentText(), "COLA");
    EXPECT_EQ(screen->cbxLinkPLU2->currentText(), "777") << "a code the list lacks shows as itself";

    table.edit();
    // The smallest number with seven digits, one past the limit of 999999; likewise 100 below is
    // one past the two digits of a table number.
    table.setValue("LinkPlu5", 1000000);
    EXPECT_TRUE(postFault(table).contains("LinkPlu5 1000000 does not fit the register's 6 digits"));
    table.cancel();
    table.edit();
    table.setValue("TableNumber", 100);
    EXPECT_TRUE(postFault(table).contains("TableNumber 100 does not fit the register's 2 digits"));
    table.cancel();
    // Both refused edits were cancelled, so the file still has table 7 and a zero LinkPlu5, beside
    // the picked 102.
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"TableNumber", "PluCode", "LinkPlu1", "LinkPlu2", "LinkPlu5"}),
              (Rows{{7, 101.0, 102.0, 777.0, 0.0}}));
}

// A code typed into a PLU box of either screen is kept as typed, the table file holding it
// ("+1" is 1), or refused as the box is left, naming the box and quoting the text: "1.5" is
// no PLU 15, "12,50" no 1250, "-0.5" no 05, and no code past the register's six digits.
TEST_F(SetLinkPluScreenTest, ACodeTypedIntoAPluBoxIsKeptAsTypedOrRefusedNamingIt)
{
    using maint::testing::BoxCase;
    // The pairs marked true are the ends of the range, 0 and 999999, which must be stored; -1 and
    // 1000000 lie just outside and must be refused.
    const std::vector<BoxCase> cases =
        maint::testing::MistypedCases({"+1", ""}, {{"-1", false}, {"1000000", false}, {"0", true}, {"999999", true}});
    // Takes the base screen type, so one routine serves both screens. It posts an entry numbered 3
    // first, which gives the typed cases a stored row to change and read back.
    const auto typeInto = [&](TfrmBaseMaintGrid& screen, const char* numberField, QWidget* plu, const QString& caption,
                              const QString& field) {
        screen.tblToUse.append();
        screen.tblToUse.setValue(numberField, 3);
        ASSERT_EQ(postFault(screen.tblToUse), "");
        // The result is read from the file and not from the box, so a text that is merely
        // displayed does not count as stored.
        maint::testing::ExpectEachStoredOrRefusedOn(screen, box->dialogs, plu, caption, cases, [this, field] {
            return rowsOf(*CurrentEcrPrg, {field}).value(0).value(0);
        });
    };
    auto set = open<TfrmEcrPrgSharp410SetPLU>(0, 22, std::make_unique<tEcrPrgSharp410SetPlu>());
    ASSERT_TRUE(set);
    typeInto(*set, "Number", set->cbxTiedPLU[2], "Tied PLU 3", "TiedPLU3");
    set.reset();
    auto link = open<TfrmEcrPrgSharp410LinkPLU>(0, 12, std::make_unique<tEcrPrgSharp410LinkPlu>());
    ASSERT_TRUE(link);
    typeInto(*link, "TableNumber", link->cbxLinkPLU1, "Link PLU 1", "LinkPlu1");
}
