// The Casio 8500 PLU and PLU template screens offscreen, as the Maintain page makes them:
// pages, captions and lookups, the allocation match, the check and its messages, Item
// Update, Template Update, what a post stores and the close-time check.
#include "registers/casio8500/screens/tfrmplu.h"
#include "registers/casio8500/screens/tfrmplutemplate.h"

#include "platform/table/tablefiles.h"
#include "registers/casio8500/programming/namelists.h"
#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/testing/casio8500screenbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/plupricerefusal.h"
#include "shell/maint/testing/plutypednumbers.h"
#include "shell/maint/tfrminvtitems.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace casio8500plutest {

class Casio8500PluScreenTest : public Casio8500ScreenBed {
protected:
    // PLUs `codes` ("ITEM <code>" at 2.00), each changed by `changes`.
    void plus(const QList<int>& codes, const Values& changes = {})
    {
        QList<Values> made;
        for (int code : codes)
            made << (Values{{"PLUCode", double(code)}, {"Description", QStringLiteral("ITEM %1").arg(code)}, {"Price1", 2.0}}
                     + changes);
        tEcrPrgCasio8500Plu plu;
        fill(plu, made);
    }
    QList<QVariantList> pluRows(const QStringList& columns) { return rows(tEcrPrgCasio8500Plu(), columns); }
};

}  // namespace casio8500plutest

using namespace casio8500plutest;

TEST_F(Casio8500PluScreenTest, ShowsItsPagesCaptionsAndTheMachinesLookups)
{
    tEcrPrgCasio8500Group groups;
    fill(groups, {{{"GroupNumber", 1}, {"Description", "DRINKS"}}, {{"GroupNumber", 2}, {"Description", "FOOD"}}});
    tEcrPrgCasio8500OrderChar orderChars;
    fill(orderChars, {{{"RecNumber", 1}, {"OrderChar", "RARE"}}});
    plus({1});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    QStringList tabs;
    for (int i = 0; i < plu->tcPages->tabs()->count(); ++i)
        tabs << plu->tcPages->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Polling 1", "Polling 2", "Polling 3", "General", "Current Status", "Reorder", "History"}));
    QStringList captions;
    for (const QLabel* label : plu->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Receipt Type", "Item Type", "Group", "Department", "Sub-Dept", "Taxable Status",
                                "Selective Item", "Random", "Number of Bon", "Order Char Link", "Set Menu Link",
                                "Tare Table", "Minimum Stock", "Halo", "Lalo", "Unit Stock", "List Link 4",
                                "Multiple VLD", "Order Color", "Group Link", "Dept Link", "Sub Dept Link"})
        EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
    EXPECT_EQ(plu->cbGroup->items(), (QStringList{" \t0", "DRINKS\t1", "FOOD\t2"}));
    EXPECT_EQ(plu->cbPlu2ndAtGroup->items(), plu->cbGroup->items());
    EXPECT_EQ(plu->cbOrderChar->items(), (QStringList{"RARE\t1"}));
    EXPECT_EQ(plu->cbLists[3]->items(), (QStringList{"None\t0"}));
    EXPECT_EQ(plu->cbTaxStatus->items().first(), "Non Tax\t1");
    EXPECT_EQ(plu->cbTaxStatus->items().last(), "T/S 7\t8");
    EXPECT_EQ(plu->cbPlu2ndAtTax->items(), plu->cbTaxStatus->items());
    EXPECT_EQ(plu->edtTareTable->pictureMask(), "*1[#]");
    // the count follows the allocation: no insert, no delete, no copy
    EXPECT_FALSE(plu->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_FALSE(plu->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
    EXPECT_FALSE(plu->btnCopy->isVisible());
    EXPECT_EQ(plu->MassUpdate1->text(), "Item Update");
    EXPECT_EQ(plu->MassCreate1->text(), "Template Update");
    EXPECT_EQ(plu->Verify1->text(), "Verify");
    // each grid column is as wide as its title
    for (const kit::GridColumn& column : plu->grdData->tableModel()->columns())
        EXPECT_GE(column.width, column.title.size()) << column.title.toStdString();
    // the pages follow the tabs; the "2nd @" panel follows its box
    plu->tcPages->setCurrentIndex(2);
    EXPECT_TRUE(plu->pnlOtherPrgs->isVisible());
    EXPECT_FALSE(plu->pnlPage0->isVisible());
    EXPECT_FALSE(plu->pnlPlu2ndAt->isEnabled());
    plu->cbxPlu2nd->setChecked(true);
    EXPECT_TRUE(plu->pnlPlu2ndAt->isEnabled());
    plu->tcPages->setCurrentIndex(5);
    EXPECT_FALSE(plu->pnlOtherPrgs->isVisible());
    EXPECT_TRUE(plu->InvtItems->isVisible());
    EXPECT_LE(plu->minimumSizeHint().width(), 1280);
    EXPECT_LE(plu->minimumSizeHint().height(), 800);
}

// The table against the allocation when the screen is shown, by what the user answers.
TEST_F(Casio8500PluScreenTest, TheCountIsMatchedToTheAllocation)
{
    struct Case {
        const char* what;
        QList<int> codes;
        std::optional<int> allocated;   // nothing: no allocation row
        std::optional<platform::MessageButton> answer;   // nothing: no question
        QList<QVariantList> after;
    };
    const QList<Case> cases = {
        {"three allocated to an empty table", {}, 3, platform::MessageButton::Yes,
         {{1.0, "PLU0001"}, {2.0, "PLU0002"}, {3.0, "PLU0003"}}},
        {"declined", {}, 2, platform::MessageButton::No, {}},
        {"five over an allocation of three", {1, 2, 3, 4, 5}, 3, platform::MessageButton::Yes,
         {{1.0, "ITEM 1"}, {2.0, "ITEM 2"}, {3.0, "ITEM 3"}}},
        {"removal declined", {1, 2}, 1, platform::MessageButton::No, {{1.0, "ITEM 1"}, {2.0, "ITEM 2"}}},
        {"no allocation row", {1, 2}, std::nullopt, std::nullopt, {{1.0, "ITEM 1"}, {2.0, "ITEM 2"}}},
        {"equal", {1, 2}, 2, std::nullopt, {{1.0, "ITEM 1"}, {2.0, "ITEM 2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renewSandbox();
        platform::tablefiles::remove(dataFolder(), tEcrPrgCasio8500Plu().GetTableName());
        platform::tablefiles::remove(dataFolder(), tEcrPrgCasio8500Allocations().GetTableName());
        plus(c.codes);
        if (c.allocated)
            allocate(4, *c.allocated);
        if (c.answer)
            box->dialogs.answerMessage(*c.answer);
        auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
        ASSERT_NE(plu, nullptr);
        EXPECT_EQ(plu->AllocatedCount, c.allocated);
        EXPECT_EQ(box->dialogs.messageTexts().size(), c.answer ? 1 : 0);
        EXPECT_EQ(pluRows({"PLUCode", "Description"}), c.after);
    }
    EXPECT_EQ(box->dialogs.messageTexts().size(), 0);
}

TEST_F(Casio8500PluScreenTest, TheQuestionsAreTheRegistersAndARemovalSaysHowManyGo)
{
    allocate(4, 2);
    box->dialogs.answerMessage(platform::MessageButton::No);
    open<TfrmEcrPrgCasio8500Plu>(32);
    EXPECT_EQ(lastMessage(), "You are allocated for more PLU records than exit.  Do you want \nto create the additional records?");
    ASSERT_EQ(box->dialogs.messages.size(), 1);
    EXPECT_EQ(box->dialogs.messages[0].kind, platform::MessageKind::Information);

    screen.reset();
    plus({1, 2, 3, 4, 5});
    box->dialogs.answerMessage(platform::MessageButton::No);
    open<TfrmEcrPrgCasio8500Plu>(32);
    EXPECT_EQ(lastMessage(), "Record count exceeds Allocation Count!  Remove additional \nrecords?\n\nThe last 3 records would be deleted.");
    ASSERT_EQ(box->dialogs.messages.size(), 2);
    EXPECT_EQ(box->dialogs.messages[1].kind, platform::MessageKind::Error);
    EXPECT_EQ(box->dialogs.messages[1].defaultButton, platform::MessageButton::No);
}

// Each bad value is named with the check's own message; the check stops on its row.
TEST_F(Casio8500PluScreenTest, TheCheckRefusesWhatTheRegisterCannotHold)
{
    struct Case {
        const char* field;
        QVariant value;
        const char* says;   // empty: passes
    };
    const QList<Case> cases = {
        // the codes the type takes, never "a maximum 5 digits", which 0 keeps
        {"PLUCode", 100000.0, R"("100000" is not a valid Code for a "PLU" type (1 to 99,999))"},
        {"PLUCode", 0.0, R"("0" is not a valid Code for a "PLU" type (1 to 99,999))"},
        {"DeptNumber", 100, R"("100" is not within the valid range "1 to 99" for field "Department")"},
        {"DeptNumber", 0, R"("0" is not within the valid range "1 to 99" for field "Department")"},
        {"Price1", 10000.0, R"("10000" is not within the valid range "0 to 9,999.99" for field "Price")"},
        {"Price1", QVariant(), R"("" is not within the valid range "0 to 9,999.99" for field "Price")"},
        {"Price1", 9999.99, ""},
        {"DeptNumber", 99, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        renewSandbox();
        platform::tablefiles::remove(dataFolder(), tEcrPrgCasio8500Plu().GetTableName());
        plus({1}, {{c.field, c.value}});
        plus({2});
        auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
        ASSERT_NE(plu, nullptr);
        plu->Verify1->trigger();
        if (QLatin1String(c.says).isEmpty()) {
            EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << lastMessage().toStdString();
            EXPECT_TRUE(plu->Unchanged);
        } else {
            EXPECT_EQ(lastMessage(), QLatin1String(c.says));
            EXPECT_EQ(plu->tblToUse.value("Description"), "ITEM 1") << "the check stays on the bad row";
        }
    }
}

TEST_F(Casio8500PluScreenTest, ItemUpdateChangesExactlyTheSelectedRows)
{
    plus({1, 2, 3});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    auto update = [&](const QString& field, int way, const QString& value) {
        box->dialogs.answerDialog([=](QDialog& dialog) {
            auto& mass = static_cast<TfrmMassUpdate2&>(dialog);
            mass.show();
            mass.chooseField(field);
            mass.cboChangeUnit->setCurrentIndex(way);
            if (mass.valueListed())
                mass.edtValue->setCurrentIndex(mass.edtValue->findData(value));
            else
                mass.edtValue->setEditText(value);
            mass.btnOK->click();
            return mass.result();
        });
        plu->MassUpdate1->trigger();
    };
    maint::testing::SelectGridRows(plu->grdData, {1});   // one row is enough
    update("Price1", TfrmMassUpdate::AddPercent, "10");
    maint::testing::SelectGridRows(plu->grdData, {0, 2});
    update("Price1", TfrmMassUpdate::AddPercent, "-50");
    EXPECT_EQ(pluRows({"PLUCode", "Price1"}), (QList<QVariantList>{{1.0, 1.0}, {2.0, 2.2}, {3.0, 1.0}}));
    maint::testing::SelectGridRows(plu->grdData, {0, 1});
    update("Price1", TfrmMassUpdate::UseEnteredValue, "2,x");
    EXPECT_TRUE(lastMessage().startsWith(R"("Value": "2,x" is not)")) << lastMessage().toStdString();
    EXPECT_EQ(pluRows({"Price1"}), (QList<QVariantList>{{1.0}, {2.2}, {1.0}}));
}

TEST_F(Casio8500PluScreenTest, TemplateUpdateSetsARunOfExistingPlusFromATemplate)
{
    tEcrPrgCasio8500PLUTemplate templates;
    fill(templates, {{{"Description", "SODA"}, {"DeptNumber", 7}, {"Price1", 1.25}, {"TaxStatus", 3}}});
    plus({99, 100, 101, 103});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    box->dialogs.answerDialog([](QDialog& dialog) {
        auto& create = static_cast<TPLUMassCreate&>(dialog);
        create.show();
        EXPECT_EQ(create.cboTemplates->itemText(0), "SODA");
        create.cboTemplates->setCurrentIndex(0);
        create.edtStart->setText("100");
        create.edtCount->setText("3");
        create.btnOK->click();
        return create.result();
    });
    plu->MassCreate1->trigger();
    EXPECT_EQ(pluRows({"PLUCode", "Description", "DeptNumber", "Price1", "TaxStatus"}),
              (QList<QVariantList>{{99.0, "ITEM 99", 1, 2.0, 1},
                                   {100.0, "PLU 100", 7, 1.25, 3},
                                   {101.0, "PLU 101", 7, 1.25, 3},
                                   {103.0, "ITEM 103", 1, 2.0, 1}}))
        << "102 has no PLU: none is made";
    ASSERT_FALSE(progress.windows.empty());
    EXPECT_EQ(progress.windows.back()->caption, "PLU Template Update");
}

// A value chosen on the screen is the value stored, and a post with a bad value keeps the
// screen open when it closes.
TEST_F(Casio8500PluScreenTest, PostsWhatItShowsAndTheCloseChecks)
{
    plus({1});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    plu->tblToUse.edit();
    plu->cbTaxStatus->chooseValue(3);
    plu->wwDBComboBox7->chooseValue(2);
    plu->tblToUse.post();
    EXPECT_EQ(pluRows({"TaxStatus", "SelectItem", "DeptNumber"}), (QList<QVariantList>{{3, 2, 1}}));
    EXPECT_EQ(plu->cbTaxStatus->currentText(), "T/S 2");
    // a value the record cannot hold is refused as the send refuses it
    plu->tblToUse.edit();
    plu->tblToUse.setValue("Price1", 10000.0);
    EXPECT_ANY_THROW(plu->tblToUse.post());
    EXPECT_TRUE(lastMessage().startsWith("Price 10000 ")) << lastMessage().toStdString();
    plu->tblToUse.cancel();
    EXPECT_EQ(pluRows({"Price1"}), (QList<QVariantList>{{2.0}}));
    // one that came in another way (an import) is found when the screen closes
    {
        platform::Table t(dataFolder(), plu->tblToUse.tableName());
        t.open();
        t.first();
        t.edit();
        t.setValue("DeptNumber", 100);
        t.post();
    }
    plu->tblToUse.refresh();
    TCloseAction action = TCloseAction::caFree;
    plu->FormClose(action);
    EXPECT_EQ(action, TCloseAction::caNone);
    EXPECT_EQ(lastMessage(), R"("100" is not within the valid range "1 to 99" for field "Department")");
}

TEST_F(Casio8500PluScreenTest, TheTemplateScreenEditsTemplatesFreely)
{
    plus({1, 2});
    allocate(4, 5);   // not the template's
    auto* tmpl = open<TfrmEcrPrgCasio8500PLUTemplate>(36);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << "no allocation question";
    QStringList tabs;
    for (int i = 0; i < tmpl->tcPages->tabs()->count(); ++i)
        tabs << tmpl->tcPages->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Polling 1", "Polling 2", "Polling 3"}));
    EXPECT_TRUE(tmpl->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_TRUE(tmpl->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
    EXPECT_FALSE(tmpl->MassCreate1->isVisible()) << "Template Update is the PLU screen's";
    EXPECT_EQ(tmpl->edtPLUCode->dataField(), "TemplateCode");
    for (const kit::GridColumn& column : tmpl->grdData->tableModel()->columns())
        EXPECT_GE(column.width, column.title.size()) << column.title.toStdString();

    tmpl->wwDBNavigator1->click(kit::DbNavigator::Insert);
    tmpl->tblToUse.setValue("Description", QString());
    tmpl->tblToUse.setValue("DeptNumber", 0);
    tmpl->tblToUse.post();
    tmpl->wwDBNavigator1->click(kit::DbNavigator::Insert);
    tmpl->tblToUse.post();
    tEcrPrgCasio8500PLUTemplate templates;
    EXPECT_EQ(rows(templates, {"TemplateCode", "Description", "DeptNumber"}),
              (QList<QVariantList>{{0.0, QVariant(), 0}, {1.0, "Template #", 1}}));
    tmpl->Verify1->trigger();
    EXPECT_EQ(lastMessage(), "Verify is only used for PLU");
    TCloseAction action = TCloseAction::caFree;
    tmpl->FormClose(action);
    EXPECT_NE(action, TCloseAction::caNone) << "an invalid template closes";
}

// A price typed as the register cannot read it ("12,50": 12.50 or 1250?; "1e5") is refused in
// words naming the price and its form, whichever way the user leaves: a click on another row,
// the check mark, the navigator's next and the next-row shortcut. The table file keeps its
// price; "12.50" is stored as typed.
TEST_F(Casio8500PluScreenTest, APriceNotInItsFormIsRefusedInWordsAndNotStored)
{
    plus({1, 2, 3});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    QApplication::setActiveWindow(plu);
    using Leave = std::function<void()>;
    const QList<std::pair<const char*, Leave>> leavings = {
        {"a click on another row", [plu] { maint::testing::ClickGridCell(plu->grdData, 2, "Description"); }},
        {"the check mark", [plu] { QTest::mouseClick(plu->wwDBNavigator1->button(kit::DbNavigator::Post), Qt::LeftButton); }},
        {"the navigator's next", [plu] { QTest::mouseClick(plu->wwDBNavigator1->button(kit::DbNavigator::Next), Qt::LeftButton); }},
        {"the next-row shortcut",
         [plu] { QTest::keyClick(plu->edtPrice1, Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); }},
    };
    for (const char* typed : {"12,50", "1e5"}) {
        for (const auto& [how, leave] : leavings) {
            SCOPED_TRACE(std::string(typed) + ", left by " + how);
            maint::testing::ClickGridCell(plu->grdData, 0, "Description");
            ASSERT_EQ(plu->tblToUse.value("PLUCode").toInt(), 1);
            plu->edtPrice1->setFocus();
            plu->edtPrice1->selectAll();
            QTest::keyClicks(plu->edtPrice1, typed);
            EXPECT_EQ(plu->edtPrice1->text(), typed) << "kept as typed";
            box->dialogs.messages.clear();
            leave();
            ASSERT_FALSE(box->dialogs.messageTexts().isEmpty()) << "left without a word";
            EXPECT_EQ(box->dialogs.messageTexts().first().toStdString(),
                      QStringLiteral(R"("Price": "%1" is not an amount such as 12.50)").arg(typed).toStdString());
            EXPECT_EQ(pluRows({"Price1"}), (QList<QVariantList>{{2.0}, {2.0}, {2.0}}));
            if (plu->tblToUse.state() != kit::DataTable::State::Browse)
                plu->tblToUse.cancel();
        }
    }
    maint::testing::ClickGridCell(plu->grdData, 0, "Description");
    plu->edtPrice1->setFocus();
    plu->edtPrice1->selectAll();
    QTest::keyClicks(plu->edtPrice1, "12.50");
    box->dialogs.messages.clear();
    maint::testing::ClickGridCell(plu->grdData, 2, "Description");
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
    EXPECT_EQ(pluRows({"Price1"}), (QList<QVariantList>{{12.5}, {2.0}, {2.0}}));
}

// A code and a price typed as a shop owner types them: the boxes take the register's form, so
// a code of 21 digits and one past the register's five are refused naming "PLU Code", a price
// finer than its cents naming "Price"; a price of cents is kept as typed.
TEST_F(Casio8500PluScreenTest, ANumberTypedIsKeptAsTypedOrRefusedNamingItsBox)
{
    plus({1, 2, 3});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    maint::testing::ExpectTypedNumbersKeptAsTypedOrRefused(
        *plu, box->dialogs,
        {{plu->edtPLUCode, "PLUCode", "123456789012345678901",
          {R"("PLU Code": "123456789012345678901" is above 99999, the most the box takes)"}},
         {plu->edtPLUCode, "PLUCode", "100000", {R"("PLU Code": "100000" is above 99999)"}},
         {plu->edtPrice1, "Price1", "2.255", {R"("Price": "2.255" has more decimals than the register keeps (2))"}},
         {plu->edtPrice1, "Price1", "2.25", {}}},
        [&] { return pluRows({"PLUCode", "Price1"}); });
}

// A class chosen, then a price the register cannot read left by a click on another PLU's row:
// one box, the PLU stays open with what was typed; one Esc in the price and one in "Class 1"
// give back the price, the class and the class description the choice wrote.
TEST_F(Casio8500PluScreenTest, APriceRefusedByAClickOnAnotherPluIsOneBoxAndOneEscGivesBackTheClassChosen)
{
    plus({1, 2, 3});
    maint::testing::StorePluClasses(dataFolder());
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    maint::testing::ExpectAPriceRefusedByAClickOnAnotherPluHoldsItAndOneEscGivesBackTheClass(
        *plu, box->dialogs, R"("Price": "12,50" is not an amount such as 12.50)",
        [&] { return pluRows({"PLUCode", "Price1", "UserGroup1", "UserGroup1Desc", "DtModified"}); });
}

// A price the register cannot read typed into the first PLU's box: the wheel over the page tabs
// and a click on a tab meet its refusal first and turn no page; once Esc gave the price back,
// they turn the page.
TEST_F(Casio8500PluScreenTest, APriceRefusedTurnsNoPageHoweverThePageIsTurned)
{
    plus({1, 2, 3});
    auto* plu = open<TfrmEcrPrgCasio8500Plu>(32);
    ASSERT_NE(plu, nullptr);
    maint::testing::ExpectAPriceRefusedTurnsNoPageHoweverThePageIsTurned(
        *plu, box->dialogs, R"("Price": "12,50" is not an amount such as 12.50)",
        [&] { return pluRows({"PLUCode", "Price1", "DtModified"}); });
}
