// The macro and custom report screens as a user reaches them: opened from the Maintain page
// of the real main window offscreen, a step and a line edited through their boxes, a value
// the register cannot hold refused naming its field; then, over the simulated register, the
// files saved, edited on their screens, sent and read back.
#include "registers/sam4s7000/screens/sam4scustomreportscreen.h"
#include "registers/sam4s7000/screens/sam4smacroscreen.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"

#include "engine/testing/ecrtestbed.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/programming/macro.h"
#include "registers/sam4s7000/programming/reportlines.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "registers/sam4s7000/testing/sam4smaintainbed.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/showonreg1.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tpollingapp.h"
#include "shell/tfrmmainmenu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

// Declared by hand here, so its signature must be kept in step with the definition by whoever
// changes it.
void RegisterSam4sFamily();

namespace sam4smacrocustomscreenstest {

// The body is empty: the state and set-up these tests rely on are inherited from Sam4sMaintainBed,
// and the name of its own keeps them a separate suite.
class Sam4sMacroCustomScreensTest : public Sam4sMaintainBed {};

// The user picks the entry of `box` that stores `value`, as a click in its list does.
void pick(QComboBox* box, const QVariant& value)
{
    // Entries carry their stored value as text, the part after the tab in the screen's "label,
    // tab, value" items, so the value is looked up as a string: 513 is sought as "513", not as a
    // number.
    const int at = box->findData(value.toString());
    // A fatal assertion leaves only this helper, not the test that called it, so after a missing
    // entry the caller runs on with the box unchanged.
    ASSERT_GE(at, 0) << value.toString().toStdString();
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice. It is
    // emitted by hand so that handlers waiting for a user's pick run too.
    box->setCurrentIndex(at);
    emit box->activated(at);
}

}  // namespace sam4smacrocustomscreenstest

using namespace sam4smacrocustomscreenstest;

// The position in each list is the number a field stores, so an entry inserted or dropped in the
// middle would shift the meaning of every later value. The samples therefore name exact positions
// instead of only looking for the texts.
TEST(Sam4sMacroNames, TheMacroScreensListsAreTheKeyNamesAsItSpellsThem)
{
    const QStringList names = Sam4s7000MacroFunctionNames();
    // Codes 0 to 253: "Not Assigned", twelve numeric keys (1 to 12), then 241 names from code 13
    // on, 254 in all.
    ASSERT_EQ(names.size(), 254);
    // The samples sit where the list changes its source: 12 is the last numeric key, 13 the first
    // name taken from the keyboard, 35, 36, 249 and 251 are spelled differently by this screen,
    // and 253 is the last code.
    const std::pair<int, const char*> at[] = {{0, "Not Assigned"}, {1, "NUMERIC 1"}, {10, "NUMERIC 0"},
                                              {12, "NUMERIC 000"}, {13, "ADD CHECK"}, {35, "DECIMAL"},
                                              {36, "DELETE"}, {77, "MACRO 1"}, {116, "MACRO 40"},
                                              {221, "TABLE 3"}, {222, "TABLE 5"}, {243, "WLU"},
                                              {249, "SPLIT CHECK"}, {251, "NOT FOUND PLU"}, {253, "PRINT ALL"}};
    for (const auto& [index, name] : at)
        EXPECT_EQ(names[index], name) << index;

    const QStringList totals = Sam4s7000CustomFinancialTotals();
    // Entry 0 stands for no choice, so the totals themselves are numbered 1 to 151.
    ASSERT_EQ(totals.size(), 152);
    EXPECT_EQ(totals[0], "No Rpt Selected");
    EXPECT_EQ(totals[74], "NET SALES");
    EXPECT_EQ(totals[75], "ERROR CORRECT");
    EXPECT_EQ(totals[98], "MISC1 TEND");
    EXPECT_EQ(totals[151], "ROUND TTL");
    const QStringList periods = Sam4s7000CustomTimePeriods();
    // One entry for no choice plus 24 x 4 quarter hours gives 97.
    ASSERT_EQ(periods.size(), 97);
    // The trailing blanks belong to the entry; a trimmed text would not compare equal.
    EXPECT_EQ(periods[0], "No Rpt Selected        ");
    EXPECT_EQ(periods[1], "12:00:00 AM-12:14:00 AM");
    // Entry n starts (n - 1) x 15 minutes after midnight: 5 gives 60 minutes, 1:00 AM; 49 gives
    // 720, noon; 96 gives 1425, 11:45 PM.
    EXPECT_EQ(periods[5], "1:00:00 AM- 1:14:00 AM");
    EXPECT_EQ(periods[49], "12:00:00 PM-12:14:00 PM");
    EXPECT_EQ(periods[96], "11:45:00 PM-11:59:00 PM");
}

TEST_F(Sam4sMacroCustomScreensTest, TheMacroScreenShowsEachStepsKindAndPagesTheSteps)
{
    // Each pass opens a window of its own, because the number of locations is settled when the
    // screen is shown: 160 with ROM 3, 90 with ROM 4.
    for (const auto& [rom, locations] : {std::pair{3, 160}, std::pair{4, 90}}) {
        SCOPED_TRACE("ROM " + std::to_string(rom));
        auto form = window(rom);
        auto* screen = open<TfrmEcrPrgSam4s7000Macro>(*form, "Macro");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Locations(), locations);
        kit::DataTable& table = screen->tblToUse;
        EXPECT_EQ(table.recordCount(), 40) << "the factory's macros on the first opening";
        EXPECT_EQ(screen->edtDescription->text(), "MACRO1");
        EXPECT_EQ(screen->cboOperation[0]->currentText(), "Function");
        EXPECT_EQ(screen->cboDescription[0]->currentText(), "Not Assigned");

        table.edit();
        // One value of each kind: 512 is 511 + 1, the first PLU location; 768 is 767 + 1, the
        // first WLU location; 400 is below 511 and so a function, but the function list ends at
        // 253.
        table.setValue("FunctionKey01", 512);
        table.setValue("FunctionKey02", 768);
        table.setValue("FunctionKey03", 400);
        table.post();
        // The operation boxes are bound to no field, so the page is worked out again from the row
        // before they are checked.
        screen->refreshPage();
        EXPECT_EQ(screen->cboOperation[0]->currentText(), "PLU");
        EXPECT_EQ(screen->cboDescription[0]->currentText(), "Location 1");
        // The locations plus the leading "Not Assigned".
        EXPECT_EQ(screen->cboDescription[0]->count(), locations + 1);
        EXPECT_EQ(screen->cboOperation[1]->currentText(), "WLU");
        EXPECT_EQ(screen->cboDescription[1]->currentText(), "Location 1");
        EXPECT_EQ(screen->cboOperation[2]->currentText(), "Function");
        EXPECT_EQ(screen->cboDescription[2]->currentText(), "") << "400 is no entry";
        EXPECT_EQ(table.value("FunctionKey03"), 400) << "and is kept";

        // step 4 turned into a PLU step: the value stays until a location is picked
        QTest::keyClick(screen->cboOperation[3], Qt::Key_Down);
        // The key press counts as a user's choice, so activated() ran refreshStep(4, false): the
        // kind came from the box, the entries were swapped, and the field was not written.
        EXPECT_EQ(screen->cboOperation[3]->currentText(), "PLU");
        EXPECT_EQ(table.value("FunctionKey04"), 0);
        // 513 is 511 + 2, PLU location 2; this pick is what writes the field.
        pick(screen->cboDescription[3], 513);
        table.post();
        EXPECT_EQ(table.value("FunctionKey04"), 513);

        // page "21 - 30"
        screen->rgpKeys->button(2)->click();
        // Button ids count from 0, so id 2 is the third page and its first row shows 1 + 10 x 2 =
        // 21.
        EXPECT_EQ(screen->lbl[0]->text(), "21");
        EXPECT_EQ(screen->lbl[9]->text(), "30");
        // The same ten boxes serve every page. Their field names have to move along with the
        // labels, or a pick on this page would change steps 1 to 10.
        EXPECT_EQ(screen->cboDescription[0]->dataField(), "FunctionKey21");
        EXPECT_EQ(screen->cboDescription[9]->dataField(), "FunctionKey30");

        // 400 was posted above although no list offers it, while 10000 is refused: the refusal
        // does not follow the lists. The message has to lead with the field, as a row has fifty
        // step fields.
        EXPECT_TRUE(refusal(table, "FunctionKey30", 10000).startsWith("FunctionKey30: "));
        EXPECT_TRUE(refusal(table, "Description", QStringLiteral("EURO \u20AC")).startsWith("Description: "));
        form->close();
    }
}

// A descriptor longer than the register's twelve characters, its box left by a click on a
// control of the form: the refusal is told once and the click does nothing more there. The
// operation's list does not open and no operation is chosen, no page of keys is shown, "Active
// in X Only" is not ticked, and none is left drawn pressed; the user is back in the descriptor
// with what he typed. Once Esc gave it back, the same click does what it does.
TEST_F(Sam4sMacroCustomScreensTest, AClickOnAControlThatMeetsTheDescriptorsRefusalDoesNothingThere)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Macro>(*form, "Macro");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    // Opens a table object of its own for REG1 on each call, so it returns what is stored and not
    // the edits still pending in the screen's table.
    const auto storedMacro = [] {
        tEcrPrgSam4s7000Macro prg;
        auto t = tMachineContext::Of("REG1").OpenExistingPrgTable(prg.GetPrgName(), prg.ClassName());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A table that does not open gives an empty list, which then fails the
        // comparison.
        EXPECT_TRUE(t && t->locate({"Number"}, {1}));
        return t ? QVariantList{t->value("Description").toString().trimmed(), t->value("XOnly"), t->value("FunctionKey01")}
                 : QVariantList{};
    };
    const QVariantList before = storedMacro();
    QComboBox* operation = screen->cboOperation[0];
    QComboBox* entry = screen->cboDescription[0];
    QAbstractButton* keys = screen->rgpKeys->button(1);
    const auto listOpen = [&] { return operation->view()->isVisible() || entry->view()->isVisible(); };
    // A point near the left edge, where a radio button or check box draws its mark. Qt takes
    // clicks only on the mark and its text, so the middle of a wide widget could miss both.
    const auto left = [](QWidget* w) { return QPoint(8, w->height() / 2); };
    const struct {
        const char* what;
        QWidget* control;
        QPoint at;
        // Tells whether the click had its effect. It is asked twice a round: false after the
        // refused click, true after the repeated one.
        std::function<bool()> took;
    } controls[] = {
        {"the operation of step 1", operation, operation->rect().center(), [&] { return operation->view()->isVisible(); }},
        {"the entry of step 1", entry, entry->rect().center(), [&] { return entry->view()->isVisible(); }},
        {"the keys 11 - 20", keys, left(keys), [&] { return keys->isChecked() && screen->lbl[0]->text() == "11"; }},
        {"Active in X Only", screen->chkXOnly, left(screen->chkXOnly), [&] { return screen->chkXOnly->isChecked(); }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.what);
        for (QComboBox* list : {operation, entry})   // the list the mended click opened
            kit::testing::CloseOpenList(list, screen->edtDescription);
        // Selecting everything first makes the typing replace "MACRO1". The new text has 13
        // characters, one over the limit; the box accepts them while typing and refuses when it is
        // left.
        kit::testing::ClickIntoAndChooseAll(screen->edtDescription);
        platform::testing::userKeyClicks(screen->edtDescription, "BREAKFAST 12X");
        // Messages pile up over the rounds, so only those after this count belong to the coming
        // click.
        const qsizetype said = box->dialogs.messageTexts().size();
        // Taken anew each round, since the repeated click of an earlier round keeps its effect:
        // after the round of the keys 11 - 20, the first label is "11" and no longer "1".
        const QString kind = operation->currentText();
        const QString firstKey = screen->lbl[0]->text();
        platform::testing::userClick(c.control, c.at);
        desktop.settle();
        // The whole list is compared, so a second message fails as surely as a wrong text. This
        // refusal names the field by its label, "Descriptor", not by the column name
        // "Description".
        EXPECT_EQ(box->dialogs.messageTexts().mid(said), QStringList{R"("BREAKFAST 12X" is longer than the 12 characters of field "Descriptor")"})
            << box->dialogs.messageTexts().mid(said).join("|").toStdString();
        EXPECT_FALSE(c.took()) << "the click that met the refusal does nothing there";
        EXPECT_FALSE(listOpen()) << "no list open";
        EXPECT_EQ(operation->currentText(), kind) << "no operation chosen";
        EXPECT_EQ(screen->lbl[0]->text(), firstKey) << "no other page of keys";
        // Only the radio button and the check box are buttons; for the two combo boxes the cast
        // gives null and the check is skipped.
        if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_FALSE(button->isDown()) << "nor left drawn pressed";
        }
        EXPECT_EQ(QApplication::focusWidget(), screen->edtDescription) << "the user back in the descriptor";
        EXPECT_EQ(screen->edtDescription->text(), "BREAKFAST 12X");
        EXPECT_EQ(storedMacro(), before);

        platform::testing::userKeyClick(screen->edtDescription, Qt::Key_Escape);
        // Fatal, because with the long text still in the box the next click would be refused again
        // and the checks after it would mean nothing.
        ASSERT_EQ(screen->edtDescription->text(), "MACRO1");
        platform::testing::userClick(c.control, c.at);
        desktop.settle();
        // The one message is that of the first click; the repeated click adds none.
        EXPECT_EQ(box->dialogs.messageTexts().size(), said + 1) << "no second word";
        // Polled, as the effect of the click may show only after more events have been processed.
        EXPECT_TRUE(platform::waitFor(c.took, 5000)) << "the descriptor given back, the click does what it does";
    }
    for (QComboBox* list : {operation, entry})
        kit::testing::CloseOpenList(list, screen->edtDescription);
    // The last round left "Active in X Only" ticked but not posted. Cancelling drops that edit, so
    // the stored macro can be compared with the one read at the start.
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(storedMacro(), before);
    form->close();
}

TEST_F(Sam4sMacroCustomScreensTest, TheCustomReportScreenOffersTheTotalsOfTheLinesReport)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000CustomReport>(*form, "Custom Report");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 50);
    EXPECT_EQ(screen->cbxTotal->count(), 0) << "a line of no report";

    // The report decides which list the total box offers: 1 gives the 152 financial totals, 2 the
    // 97 time periods, and a line without a report none.
    pick(screen->cbxReport, 1);
    EXPECT_EQ(screen->cbxTotal->count(), 152);
    pick(screen->cbxTotal, 74);
    pick(screen->dbeAdd, 1);
    screen->dbeDesc->setFocus();
    // Without the selection the typed text would be added to the description already there.
    screen->dbeDesc->selectAll();
    QTest::keyClicks(screen->dbeDesc, "NET");
    // The description box still has the focus here, so the check on "NET" below also covers text
    // posted before its box was left.
    table.post();
    EXPECT_EQ(table.value("RptNum"), 1);
    EXPECT_EQ(table.value("TotalNum"), 74);
    EXPECT_EQ(table.value("NonAdd"), 1);
    EXPECT_EQ(table.value("Description"), "NET");
    EXPECT_EQ(screen->cbxTotal->currentText(), "NET SALES");

    pick(screen->cbxReport, 2);
    EXPECT_EQ(screen->cbxTotal->count(), 97) << "the time periods in place of the financial totals";
    pick(screen->cbxTotal, 5);
    table.post();
    EXPECT_EQ(screen->cbxTotal->currentText(), "1:00:00 AM- 1:14:00 AM");

    // the report changed in the grid's column refills the list as well
    table.edit();
    // Not posted: the list has to follow the value being edited, and the cancel below has to bring
    // back the 97 periods of the stored report 2.
    table.setValue("RptNum", 1);
    EXPECT_EQ(screen->cbxTotal->count(), 152);
    table.cancel();
    EXPECT_EQ(screen->cbxTotal->count(), 97);

    table.next();
    // The tick fills several fields at once: the fixed description, 998 as the total and 0 as the
    // report. A subtotal line has 999 instead.
    screen->cbxDashed->click();
    EXPECT_EQ(table.value("Description"), "(DASHED LINE)");
    EXPECT_EQ(table.value("TotalNum"), 998);
    EXPECT_EQ(table.value("RptNum"), 0);
    table.post();
    table.next();
    screen->cbxSub->click();
    table.post();
    EXPECT_EQ(table.value("TotalNum"), 999);

    // Walks over the three lines again, so the boxes are now set from the stored values and no
    // longer by the clicks.
    table.first();
    EXPECT_FALSE(screen->cbxDashed->isChecked());
    table.next();
    EXPECT_TRUE(screen->cbxDashed->isChecked()) << "a dashed line shows as one";
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << "moving to it writes nothing";
    table.next();
    EXPECT_TRUE(screen->cbxSub->isChecked());

    EXPECT_TRUE(refusal(table, "TotalNum", 10000).startsWith("TotalNum: "));
    // The add mode has two bits in the register's record, so 3 is the largest value that fits and
    // 4 the first that does not.
    EXPECT_TRUE(refusal(table, "NonAdd", 4).startsWith("NonAdd: "));
    form->close();
}

// A financial line made a dashed or subtotal line by a click on its box, then given back: Esc in
// the box unticks it and gives back every field the click set, ✗ the fields and the box, and
// neither stores anything; a click on another row stores the special line. The table is read
// back from its file each time.
TEST_F(Sam4sMacroCustomScreensTest, EscAndTheCrossGiveBackWhatASpecialLinesBoxSet)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000CustomReport>(*form, "Custom Report");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    const qsizetype opening = box->dialogs.messageTexts().size();   // what the window said as it opened
    // line 1 a financial line, stored before the user starts
    table.first();
    // Written through the table and posted, so that giving back later has a known stored line to
    // return to, with every field different from what a special line sets.
    table.edit();
    table.setValue("Description", "NET");
    table.setValue("RptNum", 1);
    table.setValue("TotalNum", 74);
    table.setValue("NonAdd", 1);
    table.post();
    // Reads the line through a second table object, so an edit pending on the screen does not show
    // up in it; shown() below reads the screen's own row instead.
    const auto storedLine = [](int number) {
        tEcrPrgSam4s7000CustomReport prg;
        auto t = tMachineContext::Of("REG1").OpenExistingPrgTable(prg.GetPrgName(), prg.ClassName());
        EXPECT_TRUE(t && t->locate({"Number"}, {number}));
        return t ? QVariantList{t->value("Description").toString().trimmed(), t->value("RptNum"), t->value("TotalNum"),
                                t->value("NonAdd")}
                 : QVariantList{};
    };
    const QVariantList net{"NET", 1, 74, 1};
    ASSERT_EQ(storedLine(1), net);
    const auto shown = [&] {
        return QVariantList{table.value("Description").toString().trimmed(), table.value("RptNum"), table.value("TotalNum"),
                            table.value("NonAdd")};
    };
    for (QCheckBox* special : {screen->cbxDashed, screen->cbxSub}) {
        SCOPED_TRACE(special->text().toStdString());
        for (const char* leaving : {"Esc", "the cross"}) {
            SCOPED_TRACE(leaving);
            platform::testing::userClick(special, QPoint(5, special->height() / 2));
            ASSERT_TRUE(special->isChecked());
            // The click must have changed the fields first, otherwise the checks on giving them
            // back would pass without testing anything.
            ASSERT_EQ(table.value("TotalNum").toInt(), special == screen->cbxDashed ? 998 : 999);
            if (QByteArray(leaving) == "Esc") {
                platform::testing::userKeyClick(special, Qt::Key_Escape);
                // Checked before the cross is clicked, so the restored fields can only be the work
                // of Esc. The cross afterwards ends the edit for the next round.
                EXPECT_EQ(shown(), net) << "the fields the click set are given back";
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
            } else {
                platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
                EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
                EXPECT_EQ(shown(), net);
            }
            desktop.settle();
            EXPECT_FALSE(special->isChecked()) << "the box shows the line as it is";
            EXPECT_FALSE(screen->cbxDashed->isChecked() || screen->cbxSub->isChecked());
            // The click had set the report to 0, which offers no totals, so a count of 152 shows
            // that the list was refilled along with the restored field.
            EXPECT_EQ(screen->cbxTotal->count(), 152) << "the financial totals offered again";
            EXPECT_EQ(storedLine(1), net);
        }
    }
    // kept: a click on another row stores the dashed line, and moving back shows it ticked
    platform::testing::userClick(screen->cbxDashed, QPoint(5, screen->cbxDashed->height() / 2));
    maint::testing::ClickGridCell(screen->grdData, 1, "Description");
    desktop.settle();
    // The special line also cleared the report and the add mode: {"NET", 1, 74, 1} has become
    // {"(DASHED LINE)", 0, 998, 0}.
    EXPECT_EQ(storedLine(1), (QVariantList{"(DASHED LINE)", 0, 998, 0}));
    maint::testing::ClickGridCell(screen->grdData, 0, "Description");
    EXPECT_TRUE(screen->cbxDashed->isChecked());
    EXPECT_EQ(box->dialogs.messageTexts().mid(opening), QStringList());
    form->close();
}

namespace sam4smacrocustomscreenstest {

class Sam4sMacroCustomSessionTest : public Sam4sSimBed {
protected:
    // Null until the test creates it, after the first saves; nothing may use it before that.
    std::unique_ptr<maint::testing::MaintSandbox> box;
};

}  // namespace sam4smacrocustomscreenstest

// The order carries the proof: save from the register, edit the saved tables on their screens,
// send them, then save again. The final table thus holds what the register returned, not what the
// screens wrote.
TEST_F(Sam4sMacroCustomSessionTest, WhatTheScreensSetReachesTheRegisterAndComesBack)
{
    tCommList saves = list();
    saves.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Macro>()));
    saves.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000CustomReport>()));
    run(saves);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();

    // Made only now, over the folder the saves have just filled, so that the screens open the
    // register's tables.
    box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    {
        auto macros = ShowOnReg1<TfrmEcrPrgSam4s7000Macro>(std::make_unique<tEcrPrgSam4s7000Macro>());
        kit::DataTable& table = macros->tblToUse;
        // Two macros, against the forty of the factory table, show that the screen opened the
        // saved file.
        ASSERT_EQ(table.recordCount(), 2) << "the register's macros";
        EXPECT_TRUE(macros->chkXOnly->isChecked());
        EXPECT_EQ(macros->cboDescription[0]->currentText(), "NUMERIC 000");
        EXPECT_EQ(macros->cboOperation[1]->currentText(), "PLU");
        EXPECT_EQ(macros->cboDescription[1]->currentText(), "Location 1");
        QTest::keyClick(macros->cboOperation[2], Qt::Key_Down);   // step 3: PLU
        pick(macros->cboDescription[2], 514);                       // location 3
        table.post();
        macros->close();
    }
    {
        auto lines = ShowOnReg1<TfrmEcrPrgSam4s7000CustomReport>(std::make_unique<tEcrPrgSam4s7000CustomReport>());
        kit::DataTable& table = lines->tblToUse;
        ASSERT_EQ(table.recordCount(), 50) << "the register's lines";
        EXPECT_EQ(lines->cbxTotal->currentText(), "NET SALES");
        EXPECT_EQ(lines->dbeAdd->currentText(), "Add");
        table.next();
        EXPECT_EQ(lines->cbxTotal->currentText(), "GROSS SALES");
        table.next();
        EXPECT_TRUE(lines->cbxDashed->isChecked());
        EXPECT_EQ(lines->dbeDesc->text(), "----------") << "a separator keeps its description";
        table.next();
        EXPECT_TRUE(lines->cbxSub->isChecked());
        ASSERT_TRUE(table.locate({"Number"}, {5}));
        pick(lines->cbxReport, 1);
        pick(lines->cbxTotal, 80);   // CASH SALES
        pick(lines->dbeAdd, 2);
        lines->dbeDesc->setFocus();
        lines->dbeDesc->selectAll();
        QTest::keyClicks(lines->dbeDesc, "CASH");
        table.post();
        lines->close();
    }
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
    // CurrentEcrPrg is global and is read by the screen's FormShow(); it is cleared so that no
    // program from the screens is still set while the jobs run.
    CurrentEcrPrg.reset();

    tCommList sends;
    sends.Machine = machine();
    sends.Machine->CommPort = core->openPty();
    sends.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Macro>()));
    sends.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000CustomReport>()));
    // Placed after the sends in the same run, so these saves fetch the records just sent and
    // overwrite the tables the screens edited.
    sends.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Macro>()));
    sends.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000CustomReport>()));
    run(sends);
    ASSERT_EQ(record.statuses, QList<int>(4, kGood)) << sessionLog.toStdString();

    // the register's copies, worked by hand: block number, file, first and last record, then
    // macro 1 with step 3 (bytes 4 and 5) location 3 (514); line 5 (at 4 x 21) "CASH",
    // financial total 80, subtract (bits 4..5 = 2)
    const QList<QByteArray> macros = core->fixture().blocks("sam4s-27");
    ASSERT_EQ(macros.size(), 1);
    // After the five leading bytes each step takes two, with one decimal digit in each half byte.
    // Step n starts at 5 + 2 x (n - 1), so step 3 is at 9 and 514 reads 05 14.
    EXPECT_EQ(macros[0].mid(5 + 4, 2).toHex(), "0514");
    EXPECT_EQ(macros[0].mid(5, 4).toHex(), "00120512") << "steps 1 and 2 as the register held them";
    const QList<QByteArray> lines = core->fixture().blocks("sam4s-41");
    ASSERT_EQ(lines.size(), 1);
    // A line is 21 bytes: 17 of description padded with zeros, 01 for the report, 00 80 for total
    // 80 in decimal digits, and 20, the add mode 2 in bits 4 and 5.
    EXPECT_EQ(lines[0].mid(5 + 4 * 21, 21).toHex(' '),
              (QByteArray("CASH") + QByteArray(13, '\0') + QByteArray::fromHex("01008020")).toHex(' '));

    auto back = tMachineContext::Of("REG1").OpenExistingPrgTable("Custom Report", "tEcrPrgSam4s7000CustomReport");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->locate({"Number"}, {5}));
    // Index 4 is the fifth row. value() gives an empty list when there are fewer rows, so a short
    // table fails the comparison and does not crash.
    EXPECT_EQ(ReadRows(*back, {"Number", "Description", "RptNum", "TotalNum", "NonAdd"}).value(4),
              (QVariantList{5, "CASH", 1, 80, 2}));
}
