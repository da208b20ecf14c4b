// The Casio 8500 department, sub-department, job code, tax table and general program screens
// offscreen, as the Maintain
// page makes them: the tax list by the machine's tax system, the lists from the machine's
// tables, and a value the record cannot hold refused with the file's reason.
#include "registers/casio8500/screens/tfrmdept.h"
#include "registers/casio8500/screens/tfrmtaxgeneral.h"

#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/generalprogram.h"
#include "registers/casio8500/programming/namelists.h"
#include "registers/casio8500/programming/taxtable.h"
#include "registers/casio8500/programming/timekeeping.h"
#include "registers/casio8500/testing/casio8500screenbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/boundcontrol.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace casio8500depttest {

// Adds nothing to the screen bed and just gives these tests their own suite name. Googletest
// builds a fresh fixture for each TEST_F, so rows filled by one test are not there for the next.
class Casio8500DeptScreenTest : public Casio8500ScreenBed {};

}  // namespace casio8500depttest

using namespace casio8500depttest;

// Checks the list function by itself first, then through two department screens, one opened before
// the general program has a record and one after.
TEST_F(Casio8500DeptScreenTest, TheTaxListFollowsTheTaxSystem)
{
    struct Case {
        int taxSystem;
        int entries;
        const char* last;
    };
    // Systems 1 and 2 both give 16 entries, so the text of the last entry is what tells the two
    // lists apart. System 7 stands for a number outside 0 to 3 and has to give an empty list.
    for (const Case& c : {Case{0, 11, "T/S 10\t10"}, Case{1, 16, "T/S 1&2&3 & F/S\t15"},
                          Case{2, 16, "T/S 1&4 & Baked\t15"}, Case{3, 8, "T/S 1&2&3\t7"}, Case{7, 0, ""}}) {
        SCOPED_TRACE(c.taxSystem);
        const QStringList entries = Casio8500TaxStatusEntries(c.taxSystem);
        // An ASSERT, because a wrong size must end the test before first() and last() are called
        // on a list that may be empty.
        ASSERT_EQ(entries.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(entries.first(), "Non Tax\t0");
            EXPECT_EQ(entries.last(), QLatin1String(c.last));
        }
    }
    // the machine's own general program decides; without one the system is 0
    tEcrPrgCasio8500Dept dept;
    // Tax status 12 lies beyond the last entry of system 0, whose value is 10, but within Canada's
    // list, which runs up to 15. The same row therefore serves both screens.
    fill(dept, {{{"DeptNumber", 1}, {"Description", "DEPT 1"}, {"TaxStatus", 12}}});
    auto* screen1 = open<TfrmEcrPrgCasio8500Dept>(14);
    ASSERT_NE(screen1, nullptr);
    EXPECT_EQ(screen1->cbTaxStatus->items().size(), 11);
    tEcrPrgCasio8500GeneralProgram general;
    fill(general, {{{"MachineNumber", 1}, {"TaxSystem", 2}}});
    // The lists are filled while a screen is being opened, so the new tax system is looked for in
    // a screen opened after the general program was stored.
    auto* screen2 = open<TfrmEcrPrgCasio8500Dept>(14);
    ASSERT_NE(screen2, nullptr);
    EXPECT_EQ(screen2->cbTaxStatus->items().size(), 16);
    EXPECT_EQ(screen2->cbTaxStatus->currentText(), "T/S 4 & Baked") << "the stored 12";
    EXPECT_FALSE(screen2->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    // A layout that demands more than 1280 by 800 could not be shown whole on a display of that
    // size.
    EXPECT_LE(screen2->minimumSizeHint().width(), 1280);
    EXPECT_LE(screen2->minimumSizeHint().height(), 800);
}

TEST_F(Casio8500DeptScreenTest, ListsComeFromTheMachinesFilesAndBadValuesAreRefused)
{
    tEcrPrgCasio8500Group groups;
    // Groups and departments are stored before the screen is opened, because its drop-downs are
    // filled from them at that moment.
    fill(groups, {{{"GroupNumber", 1}, {"Description", "DRINKS"}}});
    tEcrPrgCasio8500Dept depts;
    fill(depts, {{{"DeptNumber", 1}, {"Description", "PIZZA"}}, {{"DeptNumber", 2}, {"Description", "SODA"}}});
    tEcrPrgCasio8500SubDept subs;
    // The link goes to department 2, the second in the list, so "SODA" can only appear if the text
    // is found by the stored number and not by taking the first entry.
    fill(subs, {{{"SubDeptNumber", 1}, {"Description", "SLICE"}, {"DeptNumber", 2}, {"Price1", 1.5}}});
    auto* sub = open<TfrmEcrPrgCasio8500SubDept>(46);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->cbGroup->items(), (QStringList{"DRINKS\t1"}));
    EXPECT_EQ(sub->cbDeptLink->items(), (QStringList{"PIZZA\t1", "SODA\t2"}));
    EXPECT_EQ(sub->cbDeptLink->currentText(), "SODA");
    EXPECT_EQ(sub->DBEdit1->dataField(), "SubDeptNumber");
    // A column narrower than its title, counted in characters, would cut the heading.
    for (const kit::GridColumn& column : sub->grdData->tableModel()->columns())
        EXPECT_GE(column.width, column.title.size()) << column.title.toStdString();

    sub->tblToUse.edit();
    // The argument is the value stored behind an entry, not its position: 1 picks "PIZZA", where
    // position 1 would be "SODA" with value 2.
    sub->cbDeptLink->chooseValue(1);
    sub->tblToUse.post();
    EXPECT_EQ(rows(subs, {"DeptNumber"}), (QList<QVariantList>{{1}}));
    sub->tblToUse.edit();
    // The price is put straight into the table, past the edit box, so the refusal has to come from
    // the check made before posting.
    sub->tblToUse.setValue("Price1", 10000.0);
    EXPECT_ANY_THROW(sub->tblToUse.post());
    EXPECT_TRUE(lastMessage().startsWith("Price 10000 ")) << lastMessage().toStdString();
    // The refused post leaves the row in edit. It is cancelled first, and the file is then read
    // again to show that 1.5 was kept.
    sub->tblToUse.cancel();
    EXPECT_EQ(rows(subs, {"Price1"}), (QList<QVariantList>{{1.5}}));
}

// "Scalable" ticked and a "Multiple VLD" chosen, each given back with Esc: however the user
// then leaves the department (a click on another row, the check mark, the navigator's next,
// the next-record keys), it is stored as it was, its modification time too.
TEST_F(Casio8500DeptScreenTest, EscInACheckBoxOrADropDownGivesBackTheStoredValue)
{
    tEcrPrgCasio8500Dept depts;
    // Two rows are needed because two of the ways to leave go to the other department.
    fill(depts, {{{"DeptNumber", 1}, {"Description", "PIZZA"}, {"MultipleVLD", 0}},
                 {{"DeptNumber", 2}, {"Description", "SODA"}, {"MultipleVLD", 0}}});
    auto* screen = open<TfrmEcrPrgCasio8500Dept>(14);
    ASSERT_NE(screen, nullptr);
    // The screen has no member for this check box, so it is looked up by the field it is bound to.
    auto* scalable = kit::testing::BoundControl<kit::DbCheckBox>(screen, "Scalable");
    ASSERT_NE(scalable, nullptr);
    kit::DataTable& table = screen->tblToUse;
    // The modification time is part of the snapshot so that a post which writes back equal values
    // is noticed too.
    const QList<QVariantList> stored = rows(depts, {"Scalable", "MultipleVLD", "DtModified"});
    // The actions are stored as functions and run later in the loop, so the focused widget is
    // looked up when the key is pressed and not when the list is built.
    const struct {
        const char* how;
        std::function<void()> leave;
    } leavings[] = {
        {"a click on another row", [&] { maint::testing::ClickGridCell(screen->grdData, 1, "Description"); }},
        {"the check mark", [&] { QTest::mouseClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post), Qt::LeftButton); }},
        {"the navigator's next", [&] { QTest::mouseClick(screen->wwDBNavigator1->button(kit::DbNavigator::Next), Qt::LeftButton); }},
        {"Ctrl and the keypad's point",
         [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); }},
    };
    // Without an active window QApplication::focusWidget() can be null, and the keypad shortcut
    // below would have no widget to go to.
    QApplication::setActiveWindow(screen);
    for (const auto& l : leavings) {
        SCOPED_TRACE(l.how);
        // Starts each round on the first row again, since the round before may have ended on the
        // second, from which "next" has nowhere to go.
        maint::testing::ClickGridCell(screen->grdData, 0, "Description");
        scalable->setFocus();
        QTest::keyClick(scalable, Qt::Key_Space);
        // The tick is checked before Esc, as is "Once" below. Otherwise a key that did nothing at
        // all would look like a value given back.
        EXPECT_TRUE(scalable->isChecked());
        QTest::keyClick(scalable, Qt::Key_Escape);
        EXPECT_FALSE(scalable->isChecked());
        screen->wwDBComboBox13->setFocus();
        QTest::keyClick(screen->wwDBComboBox13, Qt::Key_Down);
        EXPECT_EQ(screen->wwDBComboBox13->currentText(), "Once");
        QTest::keyClick(screen->wwDBComboBox13, Qt::Key_Escape);
        EXPECT_EQ(screen->wwDBComboBox13->currentText(), "N Repeat");
        l.leave();
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(rows(depts, {"Scalable", "MultipleVLD", "DtModified"}), stored);
    }
    // Checked once after the loop, so it covers all four ways of leaving.
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
}

TEST_F(Casio8500DeptScreenTest, JobCodesShowTheirTipFlag)
{
    tEcrPrgCasio8500JobCode jobs;
    // The tip flag is stored as true, because an unticked box would look the same as one that is
    // not bound to its field.
    fill(jobs, {{{"RecNumber", 1}, {"Description", "COOK"}, {"PayRate", 7.25}, {"OvertimeRatio", 1.5}, {"TipDeclare", true}}});
    auto* job = open<TfrmEcrPrgCasio8500JobCode>(27);
    ASSERT_NE(job, nullptr);
    const QList<kit::GridColumn> columns = job->grdData->tableModel()->columns();
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns.last().kind, kit::GridColumn::Kind::CheckBox);
    EXPECT_TRUE(job->chkTipDeclare->isChecked());
    // An error in opening the job code table would have been said in a message box, so an empty
    // list also shows that the table opened.
    EXPECT_TRUE(box->dialogs.messages.isEmpty());
}

TEST_F(Casio8500DeptScreenTest, TaxTablesHoldFiveTablesAndTheirBreaks)
{
    // Nothing is filled beforehand: the five rows read below come from opening the screen on an
    // empty file.
    auto* tax = open<TfrmEcrPrgCasio8500TaxTable>(48);
    ASSERT_NE(tax, nullptr);
    tEcrPrgCasio8500TaxTable tables;
    EXPECT_EQ(rows(tables, {"Number"}), (QList<QVariantList>{{1}, {2}, {3}, {4}, {5}})) << "the defaults of an empty file";
    EXPECT_FALSE(tax->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    // Grid rows count from 0 and breaks from 1, so row 2 is "Actual Values(03)" and is stored in
    // ActualValues3. Column 0 holds the caption and column 1 the amount.
    ASSERT_EQ(tax->grdBreaks->rowCount(), 60);
    EXPECT_EQ(tax->grdBreaks->item(0, 0)->text(), "Actual Values(01)");
    EXPECT_EQ(tax->grdBreaks->item(59, 0)->text(), "Actual Values(60)");
    EXPECT_FALSE(tax->grdBreaksSetEditText(2, "100"));
    EXPECT_EQ(lastMessage(), R"(Difference, Actual Values(03): "100" is out of range: Amount must be between 0 and 99)");
    EXPECT_EQ(tax->grdBreaks->item(2, 1)->text(), "0") << "the stored value stays";
    // 99 is the upper limit itself and has to be accepted, while 100 just above was refused.
    EXPECT_TRUE(tax->grdBreaksSetEditText(2, "99"));
    // Setting the item's text raises the grid's change signal, so this break comes in by another
    // route than the direct call above.
    tax->grdBreaks->item(3, 1)->setText("12");   // typed into the grid
    tax->tblToUse.post();
    // The one message is the refusal of "100": neither the two accepted breaks nor the post added
    // another.
    EXPECT_EQ(box->dialogs.messages.size(), 1);
    QList<QVariantList> first = rows(tables, {"ActualValues3", "ActualValues4"});
    EXPECT_EQ(first.value(0), (QVariantList{99, 12})) << "edited breaks are stored";
    // Table 1 now holds 99 in this row, so a 0 here proves that the grid was filled again for
    // table 2.
    tax->tblToUse.next();
    EXPECT_EQ(tax->grdBreaks->item(2, 1)->text(), "0") << "the next table shows its own";
    // the rounding and the calculation type are picked in the grid as in their boxes, by name
    kit::DbTableModel* model = tax->grdData->tableModel();
    for (const char* field : {"Rounding", "Type"}) {
        const QModelIndex cell = model->index(0, model->columnOf(QLatin1String(field)));
        // The cell's display text is the name of the choice, not its stored number. The comparison
        // with QLatin1String compares characters, not pointers.
        EXPECT_EQ(cell.data().toString(), field == QLatin1String("Type") ? "Not Calculate" : "Cut Off");
        EXPECT_TRUE(cell.flags() & Qt::ItemIsEditable);
        EXPECT_EQ(model->columns().value(cell.column()).kind, kit::GridColumn::Kind::Mapped) << field << ": picked, not typed";
    }
    EXPECT_LE(tax->minimumSizeHint().height(), 800);
}

// A break typed into its cell and never left by Enter puts the tax table into edit at once
// (✓ and ✗ offered); ✓ or closing the window then stores it, or refuses one the register cannot
// hold in words naming the cell and the rule broken, once, the window kept open with the cell
// still holding the text typed, and nothing stored.
TEST_F(Casio8500DeptScreenTest, ABreakTypedIntoItsCellIsTakenOrRefusedByTheCheckMarkAndByClosing)
{
    tEcrPrgCasio8500TaxTable tables;
    const struct {
        const char* how;
        std::function<void(TfrmEcrPrgCasio8500TaxTable&)> leave;
    } ways[] = {
        {"the check mark",
         [](TfrmEcrPrgCasio8500TaxTable& t) { platform::testing::userClick(t.wwDBNavigator1->button(kit::DbNavigator::Post)); }},
        {"closing the window",
         [this](TfrmEcrPrgCasio8500TaxTable& t) {
             kit::testing::CloseItsWindow(&t, [this] { return !box->dialogs.messages.isEmpty(); });
         }},
    };
    // An empty refusal means the text is accepted. "5.5" lies between 0 and 99 and still fails, so
    // its message has to name the whole-number rule and not the range.
    const struct {
        const char* typed;
        int stored;
        QString refusal;
    } breaks[] = {{"12", 12, {}},
                  {"100", 0, R"(Difference, Actual Values(03): "100" is out of range: Amount must be between 0 and 99)"},
                  // a rule of its own broken, said as it is, never as another one
                  {"5.5", 0, R"(Difference, Actual Values(03): "5.5" is not a whole number)"}};
    // Two ways of leaving with three texts make six rounds, each with a newly opened window.
    for (const auto& w : ways)
        for (const auto& b : breaks) {
            SCOPED_TRACE(std::string(w.how) + ", " + b.typed);
            auto* tax = open<TfrmEcrPrgCasio8500TaxTable>(48);
            ASSERT_NE(tax, nullptr);
            // Becomes null if closing deletes the window, so the checks after a refusal can test
            // it before they touch the raw pointer.
            const QPointer<TfrmEcrPrgCasio8500TaxTable> shown(tax);
            const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, tax);
            // Each round relies on a stored 0, which the end of the loop puts back.
            ASSERT_EQ(rows(tables, {"ActualValues3"}).value(0), QVariantList{0});
            QTableWidget* grid = tax->grdBreaks;
            QTableWidgetItem* third = grid->item(2, 1);
            // The cell must be in view first, because the click goes to the place where it is
            // drawn in the viewport.
            grid->scrollToItem(third);
            platform::testing::userClick(grid->viewport(), grid->visualItemRect(third).center());
            platform::testing::userKeyClick(grid, Qt::Key_F2);
            ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr) << "F2 opened the cell";
            // Selects what the editor already holds, so that the typed text replaces the 0 instead
            // of being added to it.
            kit::testing::ChooseAllTyped();
            platform::testing::userKeyClicks(QApplication::focusWidget(), QString::fromLatin1(b.typed));
            // Enter has not been pressed, yet both buttons must already be enabled; otherwise the
            // user could not click the check mark.
            EXPECT_TRUE(tax->wwDBNavigator1->button(kit::DbNavigator::Post)->isEnabled());
            EXPECT_TRUE(tax->wwDBNavigator1->button(kit::DbNavigator::Cancel)->isEnabled());
            // Drops earlier messages, so the exact comparison below also fails when leaving
            // reports the same refusal twice.
            box->dialogs.messages.clear();
            w.leave(*tax);
            desktop.settle();
            EXPECT_EQ(box->dialogs.messageTexts(), b.refusal.isEmpty() ? QStringList{} : QStringList{b.refusal});
            EXPECT_EQ(rows(tables, {"ActualValues3"}).value(0), QVariantList{b.stored});
            if (!b.refusal.isEmpty()) {
                ASSERT_TRUE(shown && tax->isVisible()) << "the window stays";
                EXPECT_NE(tax->tblToUse.state(), kit::DataTable::State::Browse) << "the table stays in edit";
                const auto* editor = qobject_cast<const QLineEdit*>(grid->indexWidget(grid->currentIndex()));
                ASSERT_NE(editor, nullptr) << "the cell stays open";
                EXPECT_EQ(editor->text(), b.typed) << "what was typed stays, to mend";
                // The editor shows the refused text while the item beneath it still has the stored
                // 0.
                EXPECT_EQ(third->text(), "0");
            }
            // After a refusal the screen's table is still in edit, so the screen is let go before
            // the row is written through a separate table.
            screen.reset();
            platform::Table stored(dataFolder(), tables.GetTableName());   // as stored before, for the next way
            stored.open();
            ASSERT_TRUE(stored.first());
            stored.edit();
            // Without this the round after "12" would find 12 stored and stop at the check for 0
            // at its start.
            stored.setValue(QStringLiteral("ActualValues3"), 0);
            stored.post();
        }
}

TEST_F(Casio8500DeptScreenTest, TheGeneralProgramsTaxSystemIsEditedOnItsFirstPage)
{
    tEcrPrgCasio8500GeneralProgram general;
    fill(general, {{{"MachineNumber", 1}, {"TaxSystem", 1}}});
    auto* screen = open<TfrmEcrPrgCasio8500GeneralProgram>(21);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->PageControl1->count(), 1);
    EXPECT_EQ(screen->PageControl1->tabText(0), "M Cntrl 1,2");
    // The combo box has no member used here and is found by its field. It starts as null so that a
    // missing one fails the ASSERT below.
    kit::DbComboBox* system = nullptr;
    for (kit::DbComboBox* box : screen->findChildren<kit::DbComboBox*>())
        if (box->dataField() == "TaxSystem")
            system = box;
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->currentText(), "US");
    screen->tblToUse.edit();
    // 2 is the stored value of Canada, as the table read after the post confirms.
    system->chooseValue(2);
    screen->tblToUse.post();
    EXPECT_EQ(rows(general, {"TaxSystem"}), (QList<QVariantList>{{2}}));
    // Opened after the post, the department screen reads the new system and offers 16 entries
    // instead of the 11 of system 0.
    auto* dept = open<TfrmEcrPrgCasio8500Dept>(14);
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(dept->cbTaxStatus->items().size(), 16) << "Canada";
}
