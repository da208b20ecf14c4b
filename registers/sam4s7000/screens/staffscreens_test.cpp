// The staff screens opened from the Sam4s 7000's Maintain page offscreen as a user's click
// opens them: the job code and pay rate lists, the numbering and limits of new rows, a row
// typed, chosen and posted, a value the register cannot hold refused naming its field, and the
// table then sent to the simulated register, whose copy holds the edit.
#include "registers/sam4s7000/screens/staffscreens.h"

#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/staff.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/gridpick.h"

#include <QTest>
#include <QToolButton>

namespace sam4sstaffscreenstest {

// Adds to the screen bed the steps the tests share: filling a program table before the screen
// opens, then typing, choosing and reading titles as a user would on the open form.
class Sam4sStaffScreensTest : public Sam4sScreenBed {
protected:
    // REG1's table of `File` with its default rows and `change` made to them.
    template <class File>
    void given(const std::function<void(platform::Table&)>& change = {})
    {
        File prg;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(prg);
        ASSERT_TRUE(table);
        // A file whose defaults belong to single records gets no rows here, so its table starts
        // empty and `change` has to append them. The employee tests do this, while job codes, pay
        // rates and groups arrive complete.
        if (!prg.DefaultsPerRecord())
            prg.InsertDefaults(*table);
        if (change)
            change(*table);
    }

    // What a user types into `edit`, over what it showed, ended by Return.
    static void type(kit::DbEdit* edit, const QString& text)
    {
        // Selecting the old text first makes the typed keys replace it; without that they would be
        // added to a default such as "Employee1".
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Each Down moves one item on, so the result depends on where the list stands. From "None" two
    // steps reach code 2; with nothing chosen in a list without "None", three steps reach the
    // third item.
    static void choose(kit::DbComboBox* list, int downs)
    {
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }

    static QStringList titles(kit::DbGrid* grid)
    {
        QStringList out;
        // The titles are read from the model's headers, so they come in column order and can be
        // compared by position.
        kit::DbTableModel* model = grid->tableModel();
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

}  // namespace sam4sstaffscreenstest

using namespace sam4sstaffscreenstest;

TEST_F(Sam4sStaffScreensTest, AnEmployeeTypedAndChosenOnTheScreenReachesTheRegister)
{
    // Code 2 alone is renamed, so the lists must show a default name and an edited one side by
    // side. That tells a list read from the table from one built out of defaults.
    given<tEcrPrgSam4s7000JobCode>([](platform::Table& t) {
        ASSERT_TRUE(t.locate({"JobCode"}, {2}));
        t.edit();
        t.setValue("Description", "COOK");
        t.post();
    });
    given<tEcrPrgSam4s7000PayRate>([](platform::Table& t) {
        ASSERT_TRUE(t.locate({"PayCode"}, {2}));
        t.edit();
        t.setValue("PayRate", 7.5);
        t.post();
    });
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Employee>(*form, "Employee");
    ASSERT_NE(screen, nullptr);

    // the lists: "None" first, then the job names and the pay amounts, storing the codes
    for (kit::DbComboBox* list : screen->jobCodes) {
        // "None" and the twenty job codes make 21 items.
        ASSERT_EQ(list->items().size(), 21);
        EXPECT_EQ(list->items().mid(0, 3), (QStringList{"None\t0", "JOB#1\t1", "COOK\t2"}));
    }
    for (kit::DbComboBox* list : screen->payRates) {
        // "None" and the fifty pay codes make 51 items.
        ASSERT_EQ(list->items().size(), 51);
        EXPECT_EQ(list->items().mid(0, 3), (QStringList{"None\t0", "0.00\t1", "7.50\t2"}));
    }
    const QList<kit::GridColumn>& columns = screen->grdData->tableModel()->columns();
    // Index 6 follows the six fixed columns EmpNumber to AuthLevel, so this fails if a column is
    // put in before the jobs.
    EXPECT_EQ(columns[6].field, "JobCode1");
    EXPECT_EQ(columns[6].items, screen->jobCodes[0]->items()) << "the grid's job code editor";
    EXPECT_EQ(columns[7].items, screen->payRates[0]->items()) << "the grid's pay rate editor";
    EXPECT_EQ(screen->grdData->pictureMaskOf("AuthLevel"), "{1,2,3,4,5,6,7,8,9}");
    EXPECT_EQ(screen->grdData->pictureMaskOf("JobCode6"), "{20,1[#],#}");

    kit::DataTable& table = screen->tblToUse;
    table.append();
    // No employee row was given, so this is the first row of an empty table and both its number
    // and its name come from the defaults.
    EXPECT_EQ(table.value("EmpNumber"), 1);
    EXPECT_EQ(table.value("Description"), "Employee1");
    type(screen->edtName, "ANNA");
    type(screen->DBEdit4, "1234");
    // Two steps from "None" land on the item at index 2. As "None" takes index 0, the index and
    // the stored code agree, and 2 is expected after the post.
    choose(screen->jobCodes[0], 2);
    choose(screen->payRates[0], 2);
    table.post();
    EXPECT_EQ(table.value("Description"), "ANNA");
    EXPECT_EQ(table.value("JobCode1"), 2);
    EXPECT_EQ(table.value("PayRate1"), 2);
    EXPECT_EQ(table.value("JobCode2"), 0) << "None stores 0";
    EXPECT_EQ(screen->jobCodes[0]->currentText(), "COOK");
    EXPECT_EQ(screen->payRates[0]->currentText(), "7.50");

    // the codes show as stars until asked for
    kit::DbTableModel* model = screen->grdData->tableModel();
    // Row 0 is the one employee just posted; the column is looked up by field name, so its
    // position does not matter here.
    const QModelIndex code = model->index(0, model->columnOf("SecretCode"));
    EXPECT_EQ(model->data(code).toString(), "****");
    for (QLineEdit* hidden : {static_cast<QLineEdit*>(screen->edtCashierCode), static_cast<QLineEdit*>(screen->DBEdit4),
                              static_cast<QLineEdit*>(screen->DBEdit5)})
        EXPECT_EQ(hidden->echoMode(), QLineEdit::Password) << "the SSN and the codes, on the detail as in the grid";
    // The click both checks the button and runs its handler, so the grid and the three boxes are
    // tested on the same path a user takes.
    screen->btnShowCodes->click();
    EXPECT_EQ(model->data(code).toString(), "1234");
    for (QLineEdit* shown : {static_cast<QLineEdit*>(screen->edtCashierCode), static_cast<QLineEdit*>(screen->DBEdit4),
                             static_cast<QLineEdit*>(screen->DBEdit5)})
        EXPECT_EQ(shown->echoMode(), QLineEdit::Normal);

    // Only the start of the message is compared, so this holds the field name in place and leaves
    // the wording after it free.
    EXPECT_TRUE(refusal(table, "AuthLevel", 100).startsWith("AuthLevel: "));
    EXPECT_TRUE(refusal(table, "Description", QStringLiteral("EURO \u20AC")).startsWith("Description: "));
    // The screen must close before the table is sent, and closing would fail here if a refused
    // edit were still blocking it.
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    // The argument 63 is hex 3F, the byte the expected record begins with.
    const QList<QByteArray> held = sentToRegister<tEcrPrgSam4s7000Employee>(63);
    ASSERT_EQ(held.size(), 1);
    // Both sides are turned into spaced hex text so that a failure prints readable bytes. The
    // typed values can be found in it: ANNA as 41 4E 4E 41, the sign-on code 1234 as the digits 12
    // 34, and 02 for the chosen job code and again for the pay code.
    EXPECT_EQ(held[0].toHex(' ').toStdString(), QByteArray::fromHex("3F 0000 0000"
                                                      "414E4E41 0000000000000000"
                                                      "0000000000 0000001234 0000000000 01"
                                                      "020000000000 020000000000 01 00")
                                      .toHex(' ').toStdString());
}

TEST_F(Sam4sStaffScreensTest, TheThousandthEmployeeIsRefusedWithoutAWord)
{
    given<tEcrPrgSam4s7000Employee>([](platform::Table& t) {
        // The 999 rows are posted inside one transaction instead of being committed one by one.
        t.session().begin();
        for (int n = 1; n <= 999; ++n) {
            t.append();
            t.setValue("EmpNumber", n);
            t.post();
        }
        t.session().commit();
    });
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Employee>(*form, "Employee");
    ASSERT_NE(screen, nullptr);
    // The count taken before the append is compared afterwards, which shows that the refusal
    // opened no dialog.
    const qsizetype messages = box->dialogs.messages.size();
    screen->tblToUse.append();
    // The cancel happens inside the new-row handler, so the table is already back to browsing when
    // append returns.
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(screen->tblToUse.recordCount(), 999);
    EXPECT_EQ(box->dialogs.messages.size(), messages);
    form->close();
}

TEST_F(Sam4sStaffScreensTest, EmployeeGroupsAreChosenByNameAndNumberedAfterTheLastRow)
{
    given<tEcrPrgSam4s7000Group>();
    given<tEcrPrgSam4s7000Employee>([](platform::Table& t) {
        // Employee defaults fill a record that is already being inserted, so the row is appended
        // first. They give it number 1, which the employee list below shows beside the name.
        t.append();
        tEcrPrgSam4s7000Employee().InsertDefaults(t);
        t.setValue("Description", "ANNA");
        t.post();
    });
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000EmployeeGroup>(*form, "Employee Groups");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->cbEmployee->items(), (QStringList{"ANNA\t1"}));
    EXPECT_FALSE(screen->cbEmployee->isEnabled());
    // The 99 groups come without a "None" item, so the first one is group 1 and not an empty
    // choice.
    ASSERT_EQ(screen->cbGroupName[29]->items().size(), 99);
    EXPECT_EQ(screen->cbGroupName[29]->items().first(), "GROUP1\t1");
    const QStringList shown = titles(screen->grdData);
    EXPECT_EQ(shown.mid(0, 2), (QStringList{"Employee Number", "Group 1"}));
    EXPECT_EQ(shown.last(), "Group 30");

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("EmpNumber"), 1) << "the first row of an empty table";
    // Nothing is chosen yet and there is no "None" item, so three steps reach the third group and
    // store 3.
    choose(screen->cbGroupName[0], 3);
    table.post();
    EXPECT_EQ(table.value("GroupNumber1"), 3);
    // The disabled list still follows the row, turning employee number 1 into the name.
    EXPECT_EQ(screen->cbEmployee->currentText(), "ANNA");
    EXPECT_TRUE(refusal(table, "GroupNumber2", 100).startsWith("GroupNumber2: "));
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> held = sentToRegister<tEcrPrgSam4s7000EmployeeGroup>(69);
    ASSERT_EQ(held.size(), 1);
    // One byte a group: 03 for the first and 29 zero bytes for those not chosen, thirty in all.
    // The 45 in front is the hex form of the argument 69.
    EXPECT_EQ(held[0].toHex(' ').toStdString(),
              (QByteArray::fromHex("45 0000 0000 03") + QByteArray(29, '\0')).toHex(' ').toStdString());
}

TEST_F(Sam4sStaffScreensTest, ANewEmployeeGroupRowFollowsTheLastUpToNineHundredNinetyNine)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000EmployeeGroup>(*form, "Employee Groups");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    // 12 shows the plain step to 13; 999 shows the limit, where 1000 is brought back to 999.
    for (int number : {12, 999}) {
        SCOPED_TRACE(number);
        table.append();
        table.setValue("EmpNumber", number);
        table.post();
        table.append();
        EXPECT_EQ(table.value("EmpNumber"), std::min(number + 1, 999));
        // The second 999 would clash with the stored one if posted, so the row is dropped, which
        // also lets the next turn start from browsing.
        table.cancel();
    }
    form->close();
}

TEST_F(Sam4sStaffScreensTest, JobCodesAreTheTwentyOfTheFileAndNoMore)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000JobCode>(*form, "Job Code");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    // No rows were given beforehand, so the twenty come from the screen's own FormShow.
    EXPECT_EQ(table.recordCount(), 20) << "the first opening makes the file's job codes";
    EXPECT_EQ(titles(screen->grdData), (QStringList{"JobCode", "Description"}));
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
    EXPECT_EQ(screen->grdData->pictureMaskOf("JobCode"), "{20,1[#],#}");
    table.append();
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << "a 21st job code is refused";
    EXPECT_EQ(table.recordCount(), 20);

    table.first();
    EXPECT_EQ(table.value("Description"), "JOB#1");
    EXPECT_TRUE(refusal(table, "Description", QStringLiteral("EURO \u20AC")).startsWith("Description: "));
    // The helper answers "posted" when the value is accepted. Row 1 is therefore COOK from here
    // on, and the register's copy is checked for it below.
    EXPECT_EQ(refusal(table, "Description", QStringLiteral("COOK")), "posted");

    // below twenty a row may be added, with no defaults
    table.last();
    // Removing through the table gets round the navigator, where Delete is switched off. It leaves
    // 19 rows, one below the limit, so the next append is allowed.
    table.remove();
    table.append();
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert);
    EXPECT_TRUE(table.value("JobCode").isNull());
    EXPECT_TRUE(table.value("Description").isNull());
    // The code has to be set by hand because the new row is blank; 20 fills the gap left by the
    // removed row.
    table.setValue("JobCode", 20);
    table.setValue("Description", "BAR");
    table.post();
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> held = sentToRegister<tEcrPrgSam4s7000JobCode>(33);
    ASSERT_EQ(held.size(), 1);
    // Five bytes in front and twenty names of twelve bytes each, 245 in all.
    ASSERT_EQ(held[0].size(), 5 + 20 * 12);
    EXPECT_EQ(held[0].left(5 + 24).toHex(' ').toStdString(), QByteArray::fromHex("21 0000 1300"
                                                                   "434F4F4B 0000000000000000"
                                                                   "4A4F422332 00000000000000")
                                                   .toHex(' ').toStdString());
    // The last twelve bytes are the twentieth name, so the row added again after the removal
    // arrives in its own place.
    EXPECT_EQ(held[0].right(12).toHex(' ').toStdString(),
              QByteArray::fromHex("424152 000000000000000000").toHex(' ').toStdString());
}

TEST_F(Sam4sStaffScreensTest, PayRatesAreTheFiftyOfTheFileInCents)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000PayRate>(*form, "Pay Rate");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 50);
    EXPECT_EQ(titles(screen->grdData), (QStringList{"PayCode", "PayRate"}));
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_EQ(screen->grdData->pictureMaskOf("PayRate"), "*2[#][.*2[#]]");
    table.first();
    // The highest rate is 99.99, so 100 is the first whole amount refused.
    EXPECT_TRUE(refusal(table, "PayRate", 100.0).startsWith("PayRate: "));
    // never cut to the cents the register keeps
    EXPECT_EQ(refusal(table, "PayRate", 7.509), R"(PayRate: "7.509" has more decimals than the register keeps (2))");
    EXPECT_EQ(refusal(table, "PayRate", 7.5), "posted");
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> held = sentToRegister<tEcrPrgSam4s7000PayRate>(34);
    ASSERT_EQ(held.size(), 1);
    // The rate 7.50 is sent as the four digits 07 50 in two bytes. The other 49 rates are zero,
    // which makes the 98 zero bytes.
    EXPECT_EQ(held[0].toHex(' ').toStdString(),
              (QByteArray::fromHex("22 0000 3100 0750") + QByteArray(98, '\0')).toHex(' ').toStdString());
}

// Each row's pay code, 1 to 50, can be typed back into it; a code outside them is kept in the
// cell and refused with the field named and the codes it takes, and nothing is stored.
TEST_F(Sam4sStaffScreensTest, PayCodesOneToFiftyAreTakenAndOthersRefusedWithTheirRange)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000PayRate>(*form, "Pay Rate");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    // Covers both ends of the range, the single digits 5 and 9 that the mask lists on their own,
    // and the nearest codes outside it, 0 and 51.
    const struct {
        int row;   // holding pay code row + 1
        const char* typed;
        const char* refusal;   // empty: taken
    } cases[] = {
        {8, "9", ""},
        {4, "5", ""},
        {49, "50", ""},
        {0, "1", ""},
        {0, "51", R"("PayCode": "51" is above 50, the most the box takes)"},
        {0, "0", R"("PayCode": "0" is below 1, the least the box takes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The messages are cleared for each case so that one refusal cannot be counted against the
        // next.
        box->dialogs.messages.clear();
        // The text goes in as keystrokes in the grid cell, so the mask is tested as well as the
        // post.
        ASSERT_TRUE(maint::testing::TypeIntoGridCell(screen->grdData, "PayCode", c.typed, c.row));
        EXPECT_EQ(table.state(), kit::DataTable::State::Edit) << "the keys were taken";
        // Posting with the navigator's button makes a refusal appear as a dialog message, which
        // the bed records for the comparison below.
        QTest::mouseClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post), Qt::LeftButton);
        if (QString(c.refusal).isEmpty()) {
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
            EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        } else {
            EXPECT_EQ(box->dialogs.messageTexts().join("|").toStdString(), c.refusal);
            // A refused row may still be open for editing; it is cancelled so that the next case
            // finds the stored code in the cell again.
            if (table.state() != kit::DataTable::State::Browse)
                table.cancel();
        }
    }
    // Reading the whole table back proves that neither 51 nor 0 was stored and that the accepted
    // codes left the order 1 to 50 as it was.
    QList<int> codes;
    for (bool more = table.first(); more; more = table.next())
        codes << table.value("PayCode").toInt();
    QList<int> oneToFifty;
    for (int code = 1; code <= 50; ++code)
        oneToFifty << code;
    EXPECT_EQ(codes, oneToFifty);
}
