// The setup screen's pay items, item setup and automatic transfer tabs, reached from the
// mode's Setup Options page with a Sam4s register chosen on its Machine page.
#include "quickbooks/ui/testing/qbmodebed.h"
#include "quickbooks/ui/tqbsetuparea.h"

#include "quickbooks/autotransferfile.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/testing/qbexportbed.h"
#include "platform/table/tablesession.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the setup screen with simulated mouse clicks and key presses, then checks what reaches
// the grid, the module's tables and the files written. SetUp stores one PLU row and four accounts
// of different types, and the tests build on exactly that data. Each test opens the screen through
// openSetup, moves between pages with clickTab and queues the answer to a dialog before the click
// that raises it, because the dialog is answered inside that click. Results are read back from
// disk as well as from the widgets, so a change that only looks right on screen still fails.
class QbSetupTest : public QbModeTest, public QbExportFixtures {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the machine choice and the export fixtures work on
        // the folders and window it prepares.
        QbModeTest::SetUp();
        selectMachineAs("REG2", 1, 0, 0);
        prepareExport();
        const auto prg = EcrPrgClasses().create("tEcrPrgSam4s7000PLU");
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), prg->GetFieldDefs(), prg->GetIndexDefs(), "22.tEcrPrgSam4s7000PLU"));
        appendRow("22.tEcrPrgSam4s7000PLU", {{"PLUCode", 4011}, {"Description", "BANANAS"}, {"Price1", 1.5}});
        // One account of each type, so that a list which filters by type can be told from one that
        // shows everything.
        for (const auto& [name, type] : {std::pair{"Sales", "INC"}, std::pair{"Cost of Goods Sold", "COGS"},
                                         std::pair{"Inventory Asset", "OASSET"}, std::pair{"Checking", "BANK"}})
            append(qb::moduleFolder(), "QBAccounts", {{"AcctName", name}, {"AcctType", type}});
    }
    // Pass false to reach Setup Options with no register clicked on the Machine page, the state in
    // which the item setup refuses to work.
    TQBSetupArea* openSetup(bool withMachine = true)
    {
        choose(TMainApp::Ledgrin);
        if (withMachine) {
            press("Machine");
            click("Machine", 1);
        }
        press("Setup Options");
        return shown<TQBSetupArea>();
    }
    static void clickTab(TQBSetupArea* screen, int page)
    {
        // A real click on the tab, not setCurrentIndex, so the screen can refuse the change as it
        // does for a user.
        QTabBar* bar = screen->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    static void pick(QComboBox* box, const QString& text)
    {
        const int at = box->findText(text);
        // findText gives -1 for a missing text. The assertion then leaves only this helper, and
        // the calling test carries on with the box unchanged.
        ASSERT_GE(at, 0) << qPrintable(text);
        box->setCurrentIndex(at);
    }
    int itemRows(TQBSetupArea* screen) { return screen->grdItems->tableModel()->rowCount(); }
    QString createFile(TQBSetupArea* screen, const QString& name)
    {
        const QString path = home.filePath(name);
        // The file name has to be queued before the click, which asks for it. The path comes back
        // whether or not a file was written, so callers check by reading it.
        answerFile(path);
        QTest::mouseClick(screen->btnCreateQBFile, Qt::LeftButton);
        return path;
    }
};

TEST_F(QbSetupTest, PayItemsOnlyForProVersions)
{
    TQBSetupArea* screen = openSetup(false);
    ASSERT_TRUE(screen);
    // Starting from a known page gives the refused click below a definite page to stay on.
    clickTab(screen, TQBSetupArea::ImportPage);
    clickTab(screen, TQBSetupArea::PayItemsPage);
    EXPECT_EQ(screen->PageControl1->currentIndex(), TQBSetupArea::ImportPage);
    EXPECT_EQ(dialogs.messageTexts().constLast(), "This option is only available for Pro/Premier Versions");
    clickTab(screen, TQBSetupArea::VersionPage);
    // the box reads as the message names it: a lone "&" would be taken as a shortcut marker
    QString shown = screen->chkProVersion->text();
    // Each "&" and the character after it become that character alone: "&&" reads as "&", while a
    // lone "& " would lose its "&" and fail the comparison.
    shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    EXPECT_EQ(shown, "QuickBooks Pro & Premier Versions");
    screen->chkProVersion->click();
    ASSERT_TRUE(screen->chkProVersion->isChecked());
    clickTab(screen, TQBSetupArea::PayItemsPage);
    EXPECT_EQ(screen->PageControl1->currentIndex(), TQBSetupArea::PayItemsPage);
    EXPECT_TRUE(screen->tblPayItems.isOpen());

    // Without a machine the item setup says what it needs.
    clickTab(screen, TQBSetupArea::ItemPage);
    EXPECT_EQ(dialogs.messageTexts().constLast(), "In order to complete this step, a machine needs to be selected");
}

TEST_F(QbSetupTest, ItemsRetrievedUpdatedAndWrittenForQuickBooks)
{
    TQBSetupArea* screen = openSetup();
    ASSERT_TRUE(screen);
    clickTab(screen, TQBSetupArea::ItemPage);
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);
    EXPECT_LE(screen->minimumSizeHint().height(), 800);
    EXPECT_EQ(screen->cboIncAcct->count(), 2);   // the blank choice and "Sales"
    QTest::mouseClick(screen->btnGetItems, Qt::LeftButton);
    // The second retrieval must not add PLU 4011 again, so one row is still expected.
    QTest::mouseClick(screen->btnGetItems, Qt::LeftButton);
    EXPECT_EQ(itemRows(screen), 1);

    // Every row: income and asset accounts and taxable; the COGS account is still blank.
    pick(screen->cboIncAcct, "Sales");
    pick(screen->cboAssetAcct, "Inventory Asset");
    QTest::mouseClick(screen->chkTaxable, Qt::LeftButton);
    // Button 1 applies the update to every row, button 0 to the selected row only.
    screen->grpFillOptions->button(1)->click();
    QTest::mouseClick(screen->btnUpdate, Qt::LeftButton);
    const qsizetype asked = dialogs.fileDialogs.size();
    QTest::mouseClick(screen->btnCreateQBFile, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().constLast(), "The field COGSAcct is blank. Please make changes. ");
    EXPECT_EQ(dialogs.fileDialogs.size(), asked);   // refused before a file is asked for

    // The selected row gets its COGS account; the rest stays.
    screen->grpFillOptions->button(0)->click();
    // A blank choice means "leave this field alone": the file below still has "Sales" and
    // "Inventory Asset" from the first update.
    pick(screen->cboIncAcct, "");
    pick(screen->cboAssetAcct, "");
    pick(screen->cboCOGSAcct, "Cost of Goods Sold");
    kit::DbGrid* grid = screen->grdItems;
    // Option 0 works on the selection, so the row is clicked before the update.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->tableModel()->index(0, 0)).center());
    QTest::mouseClick(screen->btnUpdate, Qt::LeftButton);

    const QByteArray header = "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tPURCHASEDESC\tACCNT\tASSETACCNT\tCOGSACCNT\tPRICE\tTAXABLE\r\n";
    EXPECT_EQ(ReadWholeFile(createFile(screen, "items.iif")),
              header + "INVITEM\t4011\tINVENTORY\tBANANAS\tBANANAS\tSales\tInventory Asset\tCost of Goods Sold\t1.5\tY\r\n");
    EXPECT_EQ(dialogs.messageTexts().constLast(), "QuickBooks File Creation Successful (" + home.filePath("items.iif") + ").");
    // With leading zeros the name is padded to 15 digits: 4011 becomes eleven zeros followed by
    // 4011.
    QTest::mouseClick(screen->chkLeadZeros, Qt::LeftButton);
    EXPECT_EQ(ReadWholeFile(createFile(screen, "zeros.iif")),
              header +
                  "INVITEM\t000000000004011\tINVENTORY\tBANANAS\tBANANAS\tSales\tInventory Asset\tCost of Goods Sold\t1.5\tY\r\n");

    // Both names are QuickBooks items now.
    platform::Table items(qb::moduleFolder(), "QBInvItems");
    items.open();
    // Each file creation recorded its item under the name it wrote, so the padded name stands
    // beside the plain one and does not replace it.
    for (const char* name : {"4011", "000000000004011"}) {
        ASSERT_TRUE(items.locate({"ItemName"}, {name})) << name;
        EXPECT_EQ(items.value("IncomeAcct").toString(), "Sales");
        EXPECT_EQ(items.value("Price").toString(), "1.5");
        EXPECT_TRUE(items.value("Taxable").toBool());
    }

    // Deleting the selected row keeps the QuickBooks items.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->tableModel()->index(0, 0)).center());
    dialogs.answerMessage(platform::MessageButton::Yes);
    QTest::mouseClick(screen->btnDeleteItems, Qt::LeftButton);
    EXPECT_EQ(itemRows(screen), 0);
    EXPECT_TRUE(items.locate({"ItemName"}, {"4011"}));
}

// The items chosen are deleted in one write: the program killed at the second removal keeps
// all three (the write never ended), and the delete run again takes all three at once.
TEST_F(QbSetupTest, ItemsChosenGoTogetherOrNotAtAllEvenWhenTheProgramIsKilledHalfWay)
{
    appendRow("22.tEcrPrgSam4s7000PLU", {{"PLUCode", 4012}, {"Description", "APPLES"}, {"Price1", 2.5}});
    appendRow("22.tEcrPrgSam4s7000PLU", {{"PLUCode", 4013}, {"Description", "PEARS"}, {"Price1", 3.5}});
    TQBSetupArea* screen = openSetup();
    ASSERT_TRUE(screen);
    clickTab(screen, TQBSetupArea::ItemPage);
    QTest::mouseClick(screen->btnGetItems, Qt::LeftButton);
    ASSERT_EQ(itemRows(screen), 3);
    // Opens the table afresh on every call, so it counts the stored rows and not what the grid or
    // the screen's own table holds.
    const auto stored = [] {
        platform::Table items(qb::moduleFolder(), QLatin1String(qb::kItemSetup));
        items.open();
        return items.recordCount();
    };
    const auto chooseAll = [&] {
        kit::DbGrid* grid = screen->grdItems;
        // The first click has no modifier and starts a new selection; the later ones hold Ctrl and
        // add to it.
        Qt::KeyboardModifiers held;
        for (int row = 0; row < 3; ++row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, held,
                              grid->visualRect(grid->tableModel()->index(row, 0)).center());
            held = Qt::ControlModifier;
        }
    };

    chooseAll();
    // The child gets its own copy of the open screen and of the queued answers, so the parent's
    // selection and dialogs are unaffected by what it does.
    const pid_t child = ::fork();
    if (child == 0) {
        int removals = 0;
        screen->tblItems.beforeDelete = [&](kit::DataTable&) {
            // SIGKILL cannot be caught, so no destructor or rollback code runs. At the second call
            // one removal has been made and two are outstanding.
            if (++removals == 2)
                ::kill(::getpid(), SIGKILL);
        };
        dialogs.answerMessage(platform::MessageButton::Yes);
        QTest::mouseClick(screen->btnDeleteItems, Qt::LeftButton);
        // Reached only if the kill never happened; the normal exit then fails the WIFSIGNALED
        // check. _exit also keeps the child from running on into the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the program was killed at the second removal";
    EXPECT_EQ(stored(), 3) << "none of the three went";

    // The child worked on the same stored table, so the parent reads it again before choosing
    // rows.
    screen->tblItems.refresh();
    chooseAll();
    dialogs.answerMessage(platform::MessageButton::Yes);
    // The counter is compared before and after: a difference of 1 shows that the three removals
    // were committed together.
    const quint64 writes = platform::committedWrites();
    QTest::mouseClick(screen->btnDeleteItems, Qt::LeftButton);
    EXPECT_EQ(platform::committedWrites() - writes, 1u);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(itemRows(screen), 0);
}

TEST_F(QbSetupTest, AutoTransferOptionsKeptInTheirFile)
{
    // The lines are output file, poll type and area. Area 3 shows as button id 2, since the ids
    // count from 0.
    WriteWholeFile(qb::autoTransferFilePath(), "/tmp/old.iif\r\nx\r\n3\r\n");
    makePluMap("Daily");
    // An included map is what makes the file name compulsory when the screen is left further down.
    includeMap("Daily", qb::PluMap);
    TQBSetupArea* screen = openSetup();
    ASSERT_TRUE(screen);
    clickTab(screen, TQBSetupArea::AutoTransferPage);
    EXPECT_EQ(screen->edtFileName->text(), "/tmp/old.iif");
    EXPECT_EQ(screen->rgpPollType->checkedId(), 1);   // a small "x" is no X
    EXPECT_EQ(screen->rgpPollArea->checkedId(), 2);
    EXPECT_EQ(screen->wwDBGrid3->tableModel()->rowCount(), 1);

    answerFile(home.filePath("Auto transfer.iif"));
    QTest::mouseClick(screen->btnBrowse, Qt::LeftButton);
    screen->rgpPollArea->button(0)->click();
    // Changing tabs saves the options: the unrecognised "x" is now stored as "Z", and button 0 as
    // area 1.
    clickTab(screen, TQBSetupArea::VersionPage);
    EXPECT_EQ(ReadWholeFile(qb::autoTransferFilePath()), (home.filePath("Auto transfer.iif") + "\r\nZ\r\n1\r\n").toUtf8());

    // An included map needs a file name before the screen goes.
    clickTab(screen, TQBSetupArea::AutoTransferPage);
    screen->edtFileName->clear();
    // Leaving is refused while the name is empty, so the same screen object must still be showing.
    press("Machine");
    EXPECT_EQ(dialogs.messageTexts().constLast(), "Please specify a filename for the Autotransfer");
    EXPECT_EQ(shown<TQBSetupArea>(), screen);
    QTest::keyClicks(screen->edtFileName, home.filePath("a.iif"));
    press("Machine");
    EXPECT_FALSE(shown<TQBSetupArea>());
    // This time leaving the screen did the saving, with no change of tab in between.
    EXPECT_EQ(ReadWholeFile(qb::autoTransferFilePath()), (home.filePath("a.iif") + "\r\nZ\r\n1\r\n").toUtf8());
}

}  // namespace
