// The QuickBooks mode along the user's path: chosen in the main window's mode list, its
// password set, asked for and refused, a machine chosen from its Machine page, and the lists
// imported on its setup screen.
#include "quickbooks/ui/testing/qbmodebed.h"
#include "quickbooks/ui/tfrmqbmachine.h"
#include "quickbooks/ui/tqbsetuparea.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"
#include "platform/testing/scopedenv.h"
#include "quickbooks/qbtables.h"
#include "shell/screenhost.h"
#include "shell/startup/startup.h"
#include "shell/tfrmmainmenu.h"
#include "shell/tmainapp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QTabWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Stands for a screen that will not go away: ignoring the close event makes QWidget::close()
// return false and leaves the widget open. A refusal can thus be tested without building up
// unsaved data in a real screen.
class StubbornScreen final : public Screen {
public:
    using Screen::Screen;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST_F(QbModeTest, LedgrinOpensItsOwnBarOnTheSecurityPage)
{
    // The mode is entered with no password set and no machine chosen, so it must open without any
    // message box; if one did appear, its text is printed with the failure.
    choose(TMainApp::Ledgrin);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << qPrintable(dialogs.messageTexts().join('|'));
    QStringList captions, names;
    for (int i = 0; i < bar().pageCount(); ++i) {
        captions << bar().page(i).caption;
        names << bar().page(i).name;
        // Checked inside the loop, so a page that falls back to another mode's colours fails even
        // when its caption and name are right.
        EXPECT_EQ(bar().page(i).look.background, 0x008000u);
        EXPECT_EQ(bar().page(i).look.hotTrack, 0xC4E1C5u);
    }
    EXPECT_EQ(captions, (QStringList{"Machine", "Map Setup", "Transfer", "Setup Options", "Security"}));
    EXPECT_EQ(names, (QStringList{"btnMachineList", "btnMapSetup", "btnTransfer", "btnSetup", "btnSecurity"}));
    // Pages count from 0, so 4 is the last of the five, the Security page.
    EXPECT_EQ(bar().currentPage(), 4);
    EXPECT_EQ(items("Security"), QStringList{"Password Protection"});
    EXPECT_EQ(form->statusPanelText(0), "No Machine Selected");
    EXPECT_EQ(form->statusPanelText(1), "No Machine Selected");
    // The file has to be there merely from opening the mode: up to here no map was made and no
    // machine chosen.
    EXPECT_TRUE(QFile::exists(reportFolder() + "/AutoTransfer.dat"));

    press("Transfer");
    EXPECT_EQ(items("Transfer"), (QStringList{"Manual Transfer", "Automatic Transfer"}));
    choose(TMainApp::Polling);
    // Leaving the mode must take its pages off the bar again; -1 means the caption was not found.
    EXPECT_EQ(bar().indexOf("Map Setup"), -1);
}

// The steps build on each other: each stage works with the password the stage before it left in
// the ini file, so their order matters.
TEST_F(QbModeTest, PasswordIsSetAskedForRefusedChangedAndCleared)
{
    choose(TMainApp::Ledgrin);
    setPassword("Secret1", "Secret2");
    EXPECT_EQ(dialogs.messageTexts().last(), "Passwords are not the same.");
    // Two different entries must leave no trace in the ini file, otherwise the next entry into the
    // mode would ask for a password nobody confirmed.
    EXPECT_FALSE(platform::IniFile(programIniPath()).keyExists("QB", "PW1"));
    setPassword("Secret1", "Secret1");
    EXPECT_EQ(dialogs.messageTexts().last(), "Password have been updated.");
    // Searches the raw bytes of the whole file rather than one key, so the plain text would be
    // found wherever it had been written.
    EXPECT_FALSE(ReadWholeFile(programIniPath()).contains("Secret1"));

    // Wrong: the bar stays unbuilt. Cancel: nothing more. Right: the mode opens.
    choose(TMainApp::Polling);
    // The answer is given before the mode is chosen because the dialog comes up inside choose().
    // It differs from the password in the case of one letter, which shows that case counts.
    answerPassword("secret1");
    choose(TMainApp::Ledgrin);
    EXPECT_EQ(dialogs.dialogTitles.last(), "Password Dialog");
    EXPECT_EQ(dialogs.messageTexts().last(), "The Password Entered is NOT Correct.");
    EXPECT_EQ(bar().pageCount(), 0);
    choose(TMainApp::Polling);
    // Counted before the cancelled try, so that the same count afterwards proves Cancel brings no
    // message, not even the one for a wrong password.
    const int messages = dialogs.messageTexts().size();
    answerPassword("Secret1", QDialog::Rejected);
    choose(TMainApp::Ledgrin);
    EXPECT_EQ(bar().pageCount(), 0);
    EXPECT_EQ(dialogs.messageTexts().size(), messages) << qPrintable(dialogs.messageTexts().join("|"));
    choose(TMainApp::Polling);
    answerPassword("Secret1");
    choose(TMainApp::Ledgrin);
    EXPECT_EQ(bar().pageCount(), 5);

    // Changed, then cleared: the mode opens without asking.
    setPassword("New one", "New one");
    choose(TMainApp::Polling);
    answerPassword("New one");
    choose(TMainApp::Ledgrin);
    EXPECT_EQ(bar().pageCount(), 5);
    setPassword("", "");
    // No answer is prepared for the next entry. An unchanged number of dialog titles shows that
    // the cleared password is not asked for, rather than asked for and accepted empty.
    const int asked = dialogs.dialogTitles.size();
    choose(TMainApp::Polling);
    choose(TMainApp::Ledgrin);
    EXPECT_EQ(dialogs.dialogTitles.size(), asked);
    EXPECT_EQ(bar().pageCount(), 5);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(QbModeTest, TheSecondMachineItemChoosesTheSecondMachine)
{
    // Gives the second machine the model that the screen's value and QBModelName are compared with
    // further down, so it has to come before the machine is chosen.
    selectMachineAs("REG2", 1, 0, 0);   // Sam4s "ER - 7000"
    choose(TMainApp::Ledgrin);
    press("Map Setup");
    // Without a machine the page itself is refused. A machine whose model lacks the maps gets
    // further: its refusal comes when an item of the page is clicked.
    EXPECT_EQ(dialogs.messageTexts().last(), "In order to continue, a machine must be selected");
    press("Machine");
    EXPECT_EQ(items("Machine"), (QStringList{"REG1", "REG2", "REG3"}));
    // Items count from 0, so this is REG2. Taking the second one catches code that would choose
    // the first machine whatever was clicked.
    click("Machine", 1);
    auto* screen = shown<TfrmQBMachine>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->shownValue(0), "REG2");
    EXPECT_EQ(screen->shownValue(2), "ER - 7000");
    EXPECT_EQ(form->statusPanelText(0), "Machine ID: REG2");
    EXPECT_EQ(form->statusPanelText(1), "Program ID: 22");
    // The screen, the status bar and this shared state are checked separately, since each could
    // keep an older machine while the others moved on.
    const qb::QbState& state = qb::TdmQB::instance()->state;
    EXPECT_EQ(state.QBMachineId, "REG2");
    EXPECT_EQ(state.QBModelName, "ER - 7000");
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);

    press("Map Setup");
    EXPECT_EQ(items("Map Setup"), (QStringList{"PLU/UPC", "Financial/Transaction", "Group/Department", "Time Keeping"}));
    // The test register has no QuickBooks maps.
    click("Machine", 0);
    EXPECT_EQ(qb::TdmQB::instance()->state.QBMachineId, "REG1");
    press("Map Setup");
    click("Map Setup", 0);
    EXPECT_EQ(dialogs.messageTexts().last(), "This option is not supported by the Machine selected");

    // The machine stays chosen while another mode is shown.
    choose(TMainApp::Polling);
    choose(TMainApp::Ledgrin);
    EXPECT_EQ(form->statusPanelText(0), "Machine ID: REG1");
    // Stops the test before the next line would go through a null pointer. The global machine must
    // be set again too, not just the text in the status bar.
    ASSERT_TRUE(CurrentMachine);
    EXPECT_EQ(CurrentMachine->MachineId(), "REG1");
}

TEST_F(QbModeTest, NoMachinesSaysSoAndARefusingScreenKeepsThePage)
{
    {
        // The block ends the table object's life before the mode is chosen, so the test no longer
        // holds the table when the program reads it.
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        machines.emptyTable();
    }
    choose(TMainApp::Ledgrin);
    press("Machine");
    EXPECT_EQ(dialogs.messageTexts().last(), "You currently do not have any Machines set up in Polling!");
    EXPECT_EQ(form->statusPanelText(0), "No Machine Selected");

    // Put straight into the screen host, so the next press has to close it before it can show
    // anything else.
    form->screenHost().open([](QWidget* panel) { return new StubbornScreen(panel); });
    press("Setup Options");
    // StubbornScreen has no Q_OBJECT, so qobject_cast could not identify it; dynamic_cast can, and
    // gives null if another screen took its place.
    EXPECT_TRUE(dynamic_cast<StubbornScreen*>(form->screenHost().current()));
}

// Two accounts, one item and one customer: WALK-IN differs from Walk-in only in case and counts as
// the one repeated name. The quoted account name holds a comma. In the item line, counting from 0
// at INVITEM, column 16 is Old Vendor and column 17 State Board, so reading the neighbouring
// column shows up as the wrong vendor.
const QByteArray kExport = "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\r\n"
                           "ACCNT\tSales\t12\t1055\tINC\t0\r\n"
                           "ACCNT\t\"Checking, Main\"\t13\t1056\tBANK\t0\r\n"
                           "!INVITEM\tNAME\r\n"
                           "INVITEM\tCoffee\tx\tx\tINVENTORY\tx\tx\tSales\tx\tx\tx\tx\t1.5\tx\t\tx\tOld Vendor\tState Board\r\n"
                           "!CUST\tNAME\r\nCUST\tWalk-in\r\nCUST\tWALK-IN\r\n";

// One screen does all the imports in turn. The first good one sets the three lists that every
// refused file after it must leave as they are.
TEST_F(QbModeTest, SetupOptionsImportsTheListsWithoutAMachine)
{
    choose(TMainApp::Ledgrin);
    press("Setup Options");
    auto* screen = shown<TQBSetupArea>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->PageControl1->tabText(0), "Quickbooks Version Information");
    EXPECT_TRUE(screen->grpQBVersion->button(0)->isChecked());
    // The lists come from QuickBooks 2004: the tax vendor is column 17 of an item line.
    QAbstractButton* qb2004 = screen->grpQBVersion->button(4);
    QTest::mouseClick(qb2004, Qt::LeftButton, {}, QPoint(6, qb2004->height() / 2));   // on its circle
    // The click alone must store the choice, with no save step; the stored number is the button's
    // index. A missing key reads as 0 and fails as well.
    EXPECT_EQ(platform::IniFile(programIniPath()).readInteger("Ledgrin", "Version", 0), 4);
    // A page of a tab widget is visible only while it is the current one, so the page is switched
    // before the isVisible() checks.
    screen->PageControl1->setCurrentWidget(screen->tsImportQBFile);
    EXPECT_EQ(screen->PageControl1->tabText(1), "Import QB File");
    EXPECT_TRUE(screen->pnlInfo->isVisible());
    EXPECT_EQ(screen->btnInstructions->text(), "Hide Instructions");
    EXPECT_TRUE(screen->pnlInfo->toPlainText().startsWith("Steps Needed for Completion:"));
    EXPECT_LE(screen->minimumSizeHint().height(), 800);

    answerFile({});   // cancelled: nothing changes
    QTest::mouseClick(screen->btnImportQBFile, Qt::LeftButton);
    EXPECT_EQ(dialogs.fileDialogs.last().title, "Open QB Info File");
    EXPECT_EQ(dialogs.fileDialogs.last().filter, "QuickBooks Info File (*.iif)|*.iif");
    EXPECT_TRUE(screen->pnlInfo->isVisible());

    answerFile(writeList(kExport));
    QTest::mouseClick(screen->btnImportQBFile, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("The QuickBooks lists have been imported"));
    EXPECT_TRUE(dialogs.messageTexts().last().contains("1 repeated names were skipped"));
    EXPECT_FALSE(screen->pnlInfo->isVisible());
    EXPECT_EQ(screen->btnInstructions->text(), "View Instructions");
    EXPECT_EQ(screen->tblToUse.recordCount(), 3);   // accounts, items, customers
    EXPECT_EQ(screen->detailTable(), "QBAccounts");
    EXPECT_EQ(screen->grdDetail->model()->rowCount(), 2);
    EXPECT_TRUE(screen->grdDetail->isVisible());
    // Moving the cursor of the list table is enough to switch the detail list; nothing is clicked
    // in the grid.
    screen->tblToUse.next();
    EXPECT_EQ(screen->detailTable(), "QBCustomer");   // the lists by name
    screen->tblToUse.next();
    EXPECT_EQ(screen->detailTable(), "QBInvItems");
    EXPECT_EQ(screen->tblToUse.value("ListName").toString(), "Item List");
    {
        // Reads the item back through a table object of its own, so the check covers what was
        // stored and not what the screen shows. The block closes it before the next import.
        platform::Table items(qb::moduleFolder(), "QBInvItems");
        items.open();
        ASSERT_TRUE(items.first());
        EXPECT_EQ(items.value("TaxVend").toString(), "State Board");
    }

    // A bad line: the message names it and the lists stay as they were.
    const QString bad = writeList("ACCNT\tCash\t1\t1\tBANK\r\nCLASS\t" + QByteArray(40, 'x') + "\r\n");
    answerFile(bad);
    QTest::mouseClick(screen->btnImportQBFile, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().last(),
              QFileInfo(bad).fileName() + ", line 2: the class \"" + QString(40, 'x') + "\" is longer than the 31 characters ClassName holds. "
              "Nothing was imported.");
    EXPECT_EQ(screen->tblToUse.recordCount(), 3);
    // The cursor stood on the item list before this import, so even a refused one brings the
    // screen back to the first list.
    EXPECT_EQ(screen->detailTable(), "QBAccounts");
    // Still Sales and the checking account; a third row would be Cash from the refused file.
    EXPECT_EQ(screen->grdDetail->model()->rowCount(), 2);

    // A name a QuickBooks file cannot hold is refused where it enters, naming the line and the
    // character; a long value is quoted by its start; a line no list export has is refused by
    // its number, the message short enough to lay out at once.
    struct Refused {
        // The raw bytes of the file, beside the message expected after its name. The entry with a
        // NUL gives its length, 22, because a plain literal would end at the NUL after 16 bytes
        // and the case would test nothing.
        QByteArray file;
        QString message;
    } refused[] = {
        {"EMP\tJane Doe\r\nEMP\t\xc5\x81ukasz W\xc3\xb3jcik\r\n",
         QString::fromUtf8(", line 2: the employee \"\u0141ukasz W\u00f3jcik\" holds \"\u0141\" (U+0141), which a "
                           "QuickBooks file cannot hold. Nothing was imported.")},
        {"CLASS\tBread \xf0\x9f\x8d\x9e\r\n",
         QString::fromUtf8(", line 1: the class \"Bread \U0001F35E\" holds \"\U0001F35E\" (U+1F35E), which a "
                           "QuickBooks file cannot hold. Nothing was imported.")},
        {"CUST\t" + QByteArray(5000, 'n') + "\r\n",
         ", line 1: the customer \"" + QString(40, 'n') + "...\" is longer than the 62 characters CustName holds. "
         "Nothing was imported."},
        {"CUST\tAnn\r\nCUST\t" + QByteArray(70000, 'n') + "\r\n",
         ", line 2: the line is longer than 65536 characters; this is not a QuickBooks list file. Nothing was imported."},
        // A CR alone inside a name is a line break like any other, and the quote shows it.
        {"CUST\tAnn\rBob",
         ", line 1: the value \"Ann\\rBob\" holds a carriage return (\\r) that does not end the line; a name cannot hold "
         "a line break. Nothing was imported."},
        {"CUST\tZoe\r\nCUST\tAnn\rBob\r\n",
         ", line 2: the value \"Ann\\rBob\" holds a carriage return (\\r) that does not end the line; a name cannot hold "
         "a line break. Nothing was imported."},
        // A TAB and a NUL in a quoted line are shown, the NUL not cutting the message short.
        {QByteArray("CUST\tAnn\r\nCUST\tB\0b\tx\r\n", 22),
         ", line 2: the line \"CUST\\tB\\0b\\tx\" holds a NUL (\\0), so it is not text; this is not a QuickBooks list "
         "file. Nothing was imported."},
    };
    for (const Refused& r : refused) {
        const QString path = writeList(r.file);
        answerFile(path);
        QTest::mouseClick(screen->btnImportQBFile, Qt::LeftButton);
        // Compares the whole text, so a message cut at the NUL or quoting too much fails. The
        // 40-character class above was quoted in full, while the 5000-character customer is cut to
        // 40 and dots.
        EXPECT_EQ(dialogs.messageTexts().last(), QFileInfo(path).fileName() + r.message);
        EXPECT_EQ(screen->tblToUse.recordCount(), 3);
    }

    // The good import hid the instructions and the refused ones must not have brought them back:
    // had they done so, this one click would hide the panel instead of showing it.
    QTest::mouseClick(screen->btnInstructions, Qt::LeftButton);
    EXPECT_TRUE(screen->pnlInfo->isVisible());
    EXPECT_EQ(screen->btnInstructions->text(), "Hide Instructions");
}

}  // namespace
