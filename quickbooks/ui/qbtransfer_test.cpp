// The transfers as a user runs them from the mode's Transfer page: polls clicked on the
// manual screen and written through a map, and the automatic transfer of the same polls.
#include "quickbooks/ui/testing/qbmodebed.h"
#include "quickbooks/ui/tmanualtransfer.h"
#include "quickbooks/ui/tqbsetuparea.h"

#include "quickbooks/autotransferfile.h"
#include "quickbooks/qbitemsetup.h"
#include "quickbooks/testing/qbexportbed.h"
#include "platform/drive/fileidentity.h"
#include "platform/testing/readonlyfolder.h"
#include "platform/testing/stoppedwrite.h"
#include "platform/text/messagetext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class QbTransferTest : public QbModeTest, public QbExportFixtures {
protected:
    void SetUp() override
    {
        QbModeTest::SetUp();
        selectMachineAs("REG2", 1, 0, 0);
        prepareExport();
    }
    TManualTransfer* openManual()
    {
        choose(TMainApp::Ledgrin);
        press("Machine");
        click("Machine", 1);
        press("Transfer");
        click("Transfer", 0);
        return shown<TManualTransfer>();
    }
    // Clicks the grid row of `pollId`, with Ctrl to add it to the selection.
    static void clickPoll(TManualTransfer* screen, qint64 pollId, Qt::KeyboardModifiers keys = {})
    {
        kit::DbGrid* grid = screen->grdPolls;
        const int column = grid->tableModel()->columnOf("PollId");
        for (int row = 0; row < grid->tableModel()->rowCount(); ++row) {
            const QModelIndex at = grid->tableModel()->index(row, column);
            if (at.data().toLongLong() == pollId) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(at).center());
                return;
            }
        }
        ADD_FAILURE() << "no row of poll " << pollId;
    }
    // The description of PLU `plu` in map "Daily", as the map screen would have copied it
    // from the register.
    void describePlu(int plu, const QString& description)
    {
        platform::Table lines(qb::moduleFolder(), qb::mapItemsTableName(machineId, programClassOf(qb::PluMap)));
        lines.open();
        ASSERT_TRUE(lines.locate({"PLUCode"}, {plu}));
        lines.edit();
        lines.setValue("Description", description);
        lines.post();
    }
    int count(const QString& text, const QString& part) { return int(text.count(part)); }
    // Two included PLU maps of REG2: "Main" books PLUs 1 and 2, "Drinks" (with `settings`)
    // books PLU 3 as the item "Green Tea".
    void mainAndDrinks(const Values& settings)
    {
        makePluMap("Main");
        makeMap(qb::PluMap, "Drinks", qb::PluMapItemColumns::kLayout, settings,
                {{{"PLUCode", 3}, {"Description", "Green Tea"}, {"QBItem", "Green Tea"}}}, 2);
        includeMap("Main", qb::PluMap);
        includeMap("Drinks", qb::PluMap);
    }
    // The cash sales of poll 8 March 2004 as worked out by hand: "Main" books 10 coffees for
    // 12.50 with 8.25% tax (1.03), "Drinks" 2 green teas for 5.00 (tax 0.41).
    static QByteArray cashSale(const QByteArray& trns, const QByteArray& split, const char* tax)
    {
        return "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\r\n"
               "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tQNTY\tINVITEM\tTAXABLE\tEXTRA\tNAME\tPRICE\r\n"
               "!ENDTRNS\r\n" + trns + split + "SPL\t2\tSales Tax Payable\t" + tax +
               "\tSales Tax\t\tState Tax\tN\tAUTOSTAX\tState Board\t8.25%\r\nENDTRNS\r\n";
    }
    static QByteArray coffeeSale(const char* date = "03/08/04")
    {
        return cashSale("TRNS\tCASH SALE\t" + QByteArray(date) + "\tUndeposited Funds\t13.53\r\n",
                        "SPL\t1\tSales\t-12.5\tCoffee Sales\t-10\tCoffee\tY\t\t\t\r\n", "-1.03");
    }
    static QByteArray teaSale()
    {
        return cashSale("TRNS\tCASH SALE\t03/08/04\tUndeposited Funds\t5.41\r\n",
                        "SPL\t1\tDrink Sales\t-5\tGreen Tea Sales\t-2\tGreen Tea\tY\t\t\t\r\n", "-0.41");
    }
    // The automatic transfer of Z polls of area 1 into "auto.iif", run from the Transfer page.
    QString autoTransfer()
    {
        const QString automatic = home.filePath("auto.iif");
        EXPECT_TRUE(qb::writeAutoTransferSettings({automatic, false, 1}));
        choose(TMainApp::Ledgrin);
        press("Transfer");
        click("Transfer", 1);
        return automatic;
    }
    QByteArray transfer(TManualTransfer* screen, const QString& name)
    {
        const QString path = home.filePath(name);
        answerFile(path);
        QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
        return ReadWholeFile(path);
    }
    // Three included PLU maps of REG2 without a sales-tax item: "Hot" books COFFEE (PLU 1) and
    // MUFFIN (PLU 2), "Cold" ICED TEA (PLU 3), "Bakery" BAGEL (PLU 4).
    void hotColdBakery()
    {
        const Values noTax{{"DepAcct", "Undeposited Funds"}};
        makeMap(qb::PluMap, "Hot", qb::PluMapItemColumns::kLayout, noTax,
                {{{"PLUCode", 1}, {"Description", "Coffee"}, {"QBItem", "Coffee"}},
                 {{"PLUCode", 2}, {"Description", "Muffin"}, {"QBItem", "Muffin"}}}, 1);
        makeMap(qb::PluMap, "Cold", qb::PluMapItemColumns::kLayout, noTax,
                {{{"PLUCode", 3}, {"Description", "Iced Tea"}, {"QBItem", "Iced Tea"}}}, 2);
        makeMap(qb::PluMap, "Bakery", qb::PluMapItemColumns::kLayout, noTax,
                {{{"PLUCode", 4}, {"Description", "Bagel"}, {"QBItem", "Bagel"}}}, 3);
        for (const char* name : {"Hot", "Cold", "Bakery"})
            includeMap(name, qb::PluMap);
        item("Muffin", "Bakery Sales", "2", false);
    }
    // A Z poll of area 1 of 8 March 2004: COFFEE 3 for 3.75, MUFFIN 1 for 2.00, ICED TEA 2 for
    // 4.00, BAGEL 3 for 5.25.
    qint64 coffeeShopPoll()
    {
        const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
        addPluRow(poll, 1, 3, 3.75);
        addPluRow(poll, 2, 1, 2);
        addPluRow(poll, 3, 2, 4);
        addPluRow(poll, 4, 3, 5.25);
        return poll;
    }
    // The three maps' cash sales of that poll, worked out by hand: no tax line (no sales-tax
    // item), amounts and quantities negated in the split lines, the total in the TRNS line.
    static QByteArray noTaxSale(const char* total, const QByteArray& splits)
    {
        return "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\r\n"
               "!SPL\tSPLID\tACCNT\tAMOUNT\tMEMO\tQNTY\tINVITEM\tTAXABLE\tEXTRA\tNAME\tPRICE\r\n"
               "!ENDTRNS\r\n"
               "TRNS\tCASH SALE\t03/08/04\tUndeposited Funds\t" + QByteArray(total) + "\r\n" + splits + "ENDTRNS\r\n";
    }
    static QByteArray hotSale()
    {
        return noTaxSale("5.75", "SPL\t1\tSales\t-3.75\tCoffee Sales\t-3\tCoffee\tY\t\t\t\r\n"
                                 "SPL\t2\tBakery Sales\t-2\tMuffin Sales\t-1\tMuffin\tN\t\t\t\r\n");
    }
    static QByteArray coldSale()
    {
        return noTaxSale("4.00", "SPL\t1\tDrink Sales\t-4\tIced Tea Sales\t-2\tIced Tea\tN\t\t\t\r\n");
    }
    static QByteArray bakerySale()
    {
        return noTaxSale("5.25", "SPL\t1\tSales\t-5.25\tBagel Sales\t-3\tBagel\tN\t\t\t\r\n");
    }
    // Chooses `map` in "Map to Use:" by typing its first letter, as a user does (the three
    // names begin with letters of their own, so no pause between keys matters).
    static void chooseMap(TManualTransfer* screen, const QString& map)
    {
        screen->cboMapName->setFocus();
        QTest::qWait(QApplication::keyboardInputInterval() + 50);   // a new search each time
        QTest::keyClicks(screen->cboMapName, map.left(1));
        ASSERT_EQ(screen->cboMapName->currentText(), map);
    }
    // Marks `poll` transferred as a version that kept no record of maps did.
    void markedBeforeMapsWereRecorded(qint64 poll)
    {
        qb::updateManualTransfer();
        platform::Table t(qb::moduleFolder(), qb::kManualTransfer);
        t.open();
        ASSERT_TRUE(t.locate({"PollId"}, {poll}));
        t.edit();
        t.setValue("Transferred", true);
        t.post();
        ASSERT_FALSE(QFile::exists(qb::moduleFolder() + "/TransferredMaps.dat"));
    }
    QString alreadyThrough(qint64 poll, const QString& through)
    {
        return "This report (PollId : " + QString::number(poll) + ") has already been transferred" + through + ".";
    }
    // Ticks or clears "Include" of `map` on the "Auto Transfer Options" tab of Setup Options,
    // clicking its box as a user does; the Transfer page is shown again after.
    void include(const QString& map, bool on)
    {
        choose(TMainApp::Ledgrin);
        press("Setup Options");
        TQBSetupArea* setup = shown<TQBSetupArea>();
        ASSERT_TRUE(setup);
        QTabBar* bar = setup->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TQBSetupArea::AutoTransferPage).center());
        kit::DbGrid* grid = setup->wwDBGrid3;
        const int name = grid->tableModel()->columnOf("MapName");
        int row = 0;
        while (row < grid->tableModel()->rowCount() && grid->tableModel()->index(row, name).data().toString() != map)
            ++row;
        ASSERT_LT(row, grid->tableModel()->rowCount()) << qPrintable(map);
        const QModelIndex cell = grid->tableModel()->index(row, grid->tableModel()->columnOf("Include"));
        ASSERT_NE(cell.data(Qt::CheckStateRole).toInt() == Qt::Checked, on);
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = grid->visualRect(cell);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
        ASSERT_EQ(cell.data(Qt::CheckStateRole).toInt() == Qt::Checked, on);
        press("Transfer");
        ASSERT_FALSE(shown<TQBSetupArea>());
    }
    // The automatic transfer run again (Yes to replacing its file) finds nothing waiting: the
    // file stays as it was, `kept`.
    void expectNothingWaiting(const QString& automatic, const QByteArray& kept)
    {
        dialogs.answerMessage(platform::MessageButton::Yes);
        click("Transfer", 1);
        EXPECT_EQ(ReadWholeFile(automatic), kept);
        EXPECT_TRUE(dialogs.messageTexts().constLast().startsWith("There were no Z polls of area 1 waiting"));
    }
    // The question before `poll` is written through `map` again.
    QString writeAgain(qint64 poll, const QString& through, const QString& map)
    {
        return alreadyThrough(poll, through) + "\nWrite poll " + QString::number(poll) + " through \"" + map + "\" again?";
    }
    static constexpr char kUnrecorded[] = "; an earlier version marked it so without recording its maps";
    // Moves PLU `plu` into map number `mapNum` (1 "Hot", 2 "Cold", 3 "Bakery"), as the map
    // screen's "Map" column does.
    void movePlu(int plu, int mapNum)
    {
        platform::Table lines(qb::moduleFolder(), qb::mapItemsTableName(machineId, programClassOf(qb::PluMap)));
        lines.open();
        ASSERT_TRUE(lines.locate({"PLUCode"}, {plu}));
        lines.edit();
        lines.setValue("MapNum", mapNum);
        lines.post();
    }
    // A transfer into `file` stopped before its file takes the name: a child writes a block
    // and ends there, as a killed program does.
    static void stopATransferBeforeItsCommit(const QString& file)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            qb::IifFile iif(file);
            qb::iif::Block block;
            block.outcome = qb::iif::Block::Written;
            block.lines = {{"!TRNS", "TRNSTYPE"}};
            iif.append(block);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
    }
    // Sets `field` of the settings of PLU map number `mapNum`, as its screen does.
    void setPluMapSetting(int mapNum, const QString& field, const QVariant& value)
    {
        const qb::MapKind* kind = qb::mapKind(qb::PluMap);
        platform::Table t(qb::moduleFolder(), qb::mapSettingsTableName(machineId, programClassOf(qb::PluMap), *kind));
        t.open();
        ASSERT_TRUE(t.locate({"MapNum"}, {mapNum}));
        t.edit();
        t.setValue(field, value);
        t.post();
    }
    // Where the record says line `line` of `poll` was written: "map -> file", one a row.
    QStringList writtenAt(qint64 poll, const QString& line)
    {
        QStringList at;
        platform::Table lines(qb::moduleFolder(), qb::kTransferredLines);
        lines.open();
        for (bool more = lines.first(); more; more = lines.next())
            if (lines.value("PollId").toLongLong() == poll && lines.value("Line").toString() == line)
                at << lines.value("MapName").toString() + " -> " + lines.value("OutFile").toString();
        return at;
    }
    // The held-back poll of the coffee shop: "Cold" refuses it (ICED TEA's item is missing),
    // so nothing is written and every map is owed it.
    QString holdBackForCold()
    {
        const QString automatic = autoTransfer();
        EXPECT_FALSE(QFile::exists(automatic));
        EXPECT_TRUE(transferred().isEmpty());
        return automatic;
    }
    // The coffee shop's poll held back for "Cold", then written by hand through "Hot" into
    // "hot.iif" (the manual screen stays open); then ICED TEA is moved into "Hot" and its item
    // mended.
    QString heldBackWrittenByHandThroughHotThenTeaMovedIn(qint64 poll)
    {
        hotColdBakery();
        const QString automatic = holdBackForCold();
        TManualTransfer* screen = openManual();
        EXPECT_TRUE(screen);
        if (!screen)
            return automatic;
        chooseMap(screen, "Hot");
        clickPoll(screen, poll);
        EXPECT_EQ(transfer(screen, "hot.iif"), hotSale());
        movePlu(3, 1);
        item("Iced Tea", "Drink Sales", "2", false);
        return automatic;
    }
    // The automatic transfer run again, Yes to replacing its file.
    void autoTransferAgain()
    {
        dialogs.answerMessage(platform::MessageButton::Yes);
        click("Transfer", 1);
    }
    QString created(const QString& file) { return "The Auto Transfer file has been created( " + file + ")."; }
    // The coffee shop's three maps, with poll three (COFFEE 2 for 2.50 on 8 March) and poll
    // five (BAGEL 3 for 5.25 on 9 March).
    std::pair<qint64, qint64> threeAndFive()
    {
        hotColdBakery();
        const qint64 three = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
        addPluRow(three, 1, 2, 2.5);
        const qint64 five = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 9), QTime(21, 15)), "Z", 1);
        addPluRow(five, 4, 3, 5.25);
        return {three, five};
    }
    // Their sales worked out by hand, no tax.
    static QByteArray twoCoffees() { return noTaxSale("2.50", "SPL\t1\tSales\t-2.5\tCoffee Sales\t-2\tCoffee\tY\t\t\t\r\n"); }
    static QByteArray threeBagels()
    {
        return noTaxSale("5.25", "SPL\t1\tSales\t-5.25\tBagel Sales\t-3\tBagel\tN\t\t\t\r\n").replace("03/08/04", "03/09/04");
    }
    // The coffee shop's poll and a second one of 9 March (BAGEL 3 for 5.25), written by the
    // automatic transfer into "auto.iif", the only file that holds them: their ids.
    std::pair<qint64, qint64> twoPollsOnlyInAuto()
    {
        const qint64 first = coffeeShopPoll();
        const qint64 second = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 9), QTime(21, 15)), "Z", 1);
        addPluRow(second, 4, 3, 5.25);
        item("Iced Tea", "Drink Sales", "2", false);
        hotColdBakery();
        EXPECT_EQ(ReadWholeFile(autoTransfer()), bakerySale() + coldSale() + hotSale() + threeBagels());
        return {first, second};
    }
    // What the question before a file is replaced says of `polls` ("poll 3") it alone holds.
    static QString onlyHere(const QString& polls)
    {
        return "\nNo other file holds what was written of " + polls + ": once the file is overwritten, those sales are in "
               "the books only if QuickBooks imported it already, as no transfer writes them again by itself.";
    }
    // What it says of `polls` ("poll 3") the file alone held and holds no more as written.
    static QString changedHere(const QString& polls, const char* pronoun = "it")
    {
        return "\nThe file has been changed since a transfer wrote " + polls + " into it, and no other file holds what "
               "was written of " + pronoun + ": once the file is overwritten, what is left of those sales in it is gone, "
               "and they are in the books only if QuickBooks imported it already, as no transfer writes them again by "
               "itself.";
    }
    // Poll three written through "Hot" into `first`, then again into `second` (Yes to the
    // repeat question), on the manual screen it opens.
    TManualTransfer* threeWrittenTwice(qint64 three, const QString& first, const QString& second)
    {
        TManualTransfer* screen = openManual();
        if (!screen)
            return nullptr;
        chooseMap(screen, "Hot");
        clickPoll(screen, three);
        EXPECT_EQ(transfer(screen, first), twoCoffees());
        clickPoll(screen, three);
        dialogs.answerMessage(platform::MessageButton::Yes);
        EXPECT_EQ(transfer(screen, second), twoCoffees());
        return screen;
    }
    // The coffee shop's poll, its three maps able to write it, left in "auto.iif" by an
    // automatic transfer stopped after its file took its name, before it marked the poll.
    qint64 coffeeShopPollLeftByAStoppedTransfer()
    {
        const qint64 poll = coffeeShopPoll();
        item("Iced Tea", "Drink Sales", "2", false);
        hotColdBakery();
        const QString automatic = home.filePath("auto.iif");
        EXPECT_TRUE(qb::writeAutoTransferSettings({automatic, false, 1}));
        EXPECT_TRUE(platform::testing::runStoppedAt(platform::WriteStep::Renamed,
                                                    [&] { qb::runAutoTransfer(qb::readAutoTransferFile().settings); }));
        EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + coldSale() + hotSale());
        return poll;
    }
    // What the questions about that poll say of "auto.iif".
    QString leftInAuto(qint64 poll)
    {
        return "The file " + home.filePath("auto.iif") + " already holds poll " + QString::number(poll) +
               ", written by a transfer that was stopped before it could record it.";
    }
    // One item ready for QuickBooks and the register's PLU file there to read; the automatic
    // transfer set up, without which the setup screen does not close.
    void oneItemReady()
    {
        ASSERT_TRUE(qb::writeAutoTransferSettings({home.filePath("auto.iif"), false, 1}));
        const auto prg = EcrPrgClasses().create("tEcrPrgSam4s7000PLU");
        ASSERT_TRUE(CreateOrRestructureTable(pollingData(), prg->GetFieldDefs(), prg->GetIndexDefs(),
                                             programId + ".tEcrPrgSam4s7000PLU"));
        ASSERT_TRUE(qb::createItemSetupTable());
        append(qb::moduleFolder(), qb::kItemSetup,
               {{"PLUCode", 4011}, {"Description", "BANANAS"}, {"Price", 1.5}, {"IncomeAcct", "Sales"},
                {"COGSAcct", "Cost of Goods Sold"}, {"AssetAcct", "Inventory Asset"}, {"Taxable", true}});
    }
    // The "Item Setup" tab of Setup Options, clicked.
    TQBSetupArea* openItemTab()
    {
        choose(TMainApp::Ledgrin);
        press("Setup Options");
        TQBSetupArea* setup = shown<TQBSetupArea>();
        EXPECT_TRUE(setup);
        if (!setup)
            return nullptr;
        QTabBar* bar = setup->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TQBSetupArea::ItemPage).center());
        return setup;
    }
    // The questions asked from message number `from` on (those with a No), closing messages
    // left out.
    QStringList askedSince(qsizetype from) const
    {
        QStringList texts;
        for (qsizetype i = from; i < dialogs.messages.size(); ++i)
            if (dialogs.messages[i].buttons.testFlag(platform::MessageButton::No))
                texts << dialogs.messages[i].text;
        return texts;
    }
};

TEST_F(QbTransferTest, ManualAndAutomaticTransfersOfTheSamePolls)
{
    const QDateTime day(QDate(2004, 3, 7), QTime(21, 15));
    const qint64 first = addPoll("tEcrRptSam4s7000PLU", day, "Z", 1);
    fillPluPoll(first);
    const qint64 refund = addPoll("tEcrRptSam4s7000PLU", day.addDays(1), "Z", 1);
    addPluRow(refund, 1, -2, -25);
    const qint64 second = addPoll("tEcrRptSam4s7000PLU", day.addDays(3), "Z", 1);
    fillPluPoll(second);
    const qint64 group = addPoll("tEcrRptSam4s7000Group", day, "Z", 1);
    fillGroupPoll(group);
    makePluMap("Daily");
    includeMap("Daily", qb::PluMap);

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    EXPECT_LE(screen->minimumSizeHint().width(), 1280);
    EXPECT_LE(screen->minimumSizeHint().height(), 800);
    EXPECT_EQ(screen->grdPolls->tableModel()->rowCount(), 3);   // the PLU polls of REG2
    EXPECT_EQ(screen->cboMapName->currentText(), "Daily");

    // Nothing selected.
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messageTexts().value(0), "Please select report(s) to transfer.");

    // Second, then first and the refund: one block per poll in that order; the refund is refused.
    clickPoll(screen, second);
    clickPoll(screen, first, Qt::ControlModifier);
    clickPoll(screen, refund, Qt::ControlModifier);
    QByteArray later = kGoldenCashSale;
    later.replace("03/07/04", "03/10/04");
    EXPECT_EQ(transfer(screen, "hand.iif"), later + kGoldenCashSale);
    const QString done = dialogs.messageTexts().constLast();
    EXPECT_TRUE(done.startsWith("The Manual Transfer file has been created( " + home.filePath("hand.iif") + ").")) << qPrintable(done);
    EXPECT_TRUE(done.contains("Poll Id " + QString::number(refund) + " had a negative total")) << qPrintable(done);
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second, refund}));

    // A plain click selects that poll alone; a transferred poll is written again when the
    // user says so.
    clickPoll(screen, first);
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "again.iif"), kGoldenCashSale);
    EXPECT_TRUE(dialogs.messageTexts().contains(writeAgain(first, " through map \"Daily\" into " + home.filePath("hand.iif"), "Daily")));

    // A type without maps.
    screen->rgpReportType->button(qb::GroupMap)->click();
    EXPECT_EQ(screen->cboMapName->currentText(), "No Maps Created");
    EXPECT_FALSE(screen->btnTransfer->isEnabled());
    EXPECT_EQ(screen->grdPolls->tableModel()->rowCount(), 1);

    // The same polls automatically, in poll order.
    resetTransferred();
    ASSERT_TRUE(qb::writeAutoTransferSettings({home.filePath("auto.iif"), false, 1}));
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(home.filePath("auto.iif")), kGoldenCashSale + later);
    EXPECT_TRUE(dialogs.messageTexts().constLast().startsWith("The Auto Transfer file has been created( " +
                                                             home.filePath("auto.iif") + ")."));
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second, refund}));

    // Again: the file exists and alone holds both sales; No keeps it and runs nothing.
    dialogs.answerMessage(platform::MessageButton::No);
    const qsizetype shown = dialogs.messages.size();
    click("Transfer", 1);
    ASSERT_EQ(dialogs.messages.size(), shown + 1);
    EXPECT_TRUE(dialogs.messages.constLast().text.startsWith(
        "The file specified already exists, click Yes to Overwrite or No to \ncancel.\nNo other file holds what was "
        "written of polls " + QString::number(first) + " and " + QString::number(second) + ":"))
        << qPrintable(dialogs.messages.constLast().text);
    EXPECT_EQ(ReadWholeFile(home.filePath("auto.iif")), kGoldenCashSale + later);
}

TEST_F(QbTransferTest, AutomaticTransferNeedsItsSettings)
{
    choose(TMainApp::Ledgrin);
    press("Transfer");
    click("Transfer", 1);
    EXPECT_EQ(dialogs.messageTexts().constLast(), "Please Set Up the Auto Transfer area before using this option.");
}

// The user answered Yes to replacing the file and the run has nothing new to write: the old
// file stays as it was (it may hold sales not yet imported) and the message says so.
TEST_F(QbTransferTest, AnExistingFileAnsweredYesWithNothingToWriteIsKeptAndSaid)
{
    const qint64 unmapped = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
    addPluRow(unmapped, 99, 1, 1);
    makePluMap("Daily");
    includeMap("Daily", qb::PluMap);

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    const QString hand = home.filePath("hand.iif");
    WriteWholeFile(hand, kGoldenCashSale);   // yesterday's transfer
    clickPoll(screen, unmapped);
    dialogs.answerMessage(platform::MessageButton::Yes);
    transfer(screen, "hand.iif");
    EXPECT_TRUE(dialogs.messageTexts().contains("The file specified already exists. Click Yes to overwrite the file."));
    EXPECT_EQ(ReadWholeFile(hand), kGoldenCashSale);
    EXPECT_EQ(dialogs.messageTexts().constLast(), "There were no files to Transfer\nThe file " + hand + " was kept as it "
                                                  "was.\nMarked as transferred with nothing written:\nPoll Id " +
                                                  QString::number(unmapped) + ": nothing in it is mapped.");

    // The automatic transfer: Yes, and no Z poll of area 1 waits: the file stays, and the
    // message says that nothing was waiting.
    const QString automatic = home.filePath("auto.iif");
    WriteWholeFile(automatic, kGoldenCashSale);
    ASSERT_TRUE(qb::writeAutoTransferSettings({automatic, false, 1}));
    dialogs.answerMessage(platform::MessageButton::Yes);
    const qsizetype shown = dialogs.messages.size();
    click("Transfer", 1);
    ASSERT_EQ(dialogs.messages.size(), shown + 2);
    EXPECT_EQ(dialogs.messages[shown].text, "The file specified already exists, click Yes to Overwrite or No to \ncancel.");
    EXPECT_EQ(dialogs.messages.constLast().text,
              "There were no Z polls of area 1 waiting to Auto Transfer.\nThe file " + automatic + " was kept as it was.");
    EXPECT_EQ(ReadWholeFile(automatic), kGoldenCashSale);

    // Without a file of that name, only that nothing was waiting.
    ASSERT_TRUE(QFile::remove(automatic));
    click("Transfer", 1);
    EXPECT_EQ(dialogs.messages.constLast().text, "There were no Z polls of area 1 waiting to Auto Transfer.");
    EXPECT_FALSE(QFile::exists(automatic));
}

// A refund QuickBooks cannot import and a poll in which nothing is mapped are marked as the
// Part says, listed once each, and not offered again.
TEST_F(QbTransferTest, RefusedAndUnmappedPollsAreMarkedListedOnceAndNotAgain)
{
    const QDateTime day(QDate(2004, 3, 7), QTime(21, 15));
    const qint64 sale = addPoll("tEcrRptSam4s7000PLU", day, "Z", 1);
    fillPluPoll(sale);
    const qint64 refund = addPoll("tEcrRptSam4s7000PLU", day.addDays(1), "Z", 1);
    addPluRow(refund, 1, -2, -25);
    addPluRow(refund, 2, 1, 1.5);
    const qint64 unmapped = addPoll("tEcrRptSam4s7000PLU", day.addDays(2), "Z", 1);
    addPluRow(unmapped, 99, 1, 1);
    makePluMap("Daily");
    includeMap("Daily", qb::PluMap);
    const QString automatic = home.filePath("auto.iif");
    ASSERT_TRUE(qb::writeAutoTransferSettings({automatic, false, 1}));

    choose(TMainApp::Ledgrin);
    press("Transfer");
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), kGoldenCashSale);
    const QString message = dialogs.messageTexts().constLast();
    EXPECT_EQ(message, "The Auto Transfer file has been created( " + automatic + ").\n"
                       "Marked as transferred with nothing written:\n"
                       "The poll with Poll Id " + QString::number(refund) + " had a negative total dollar amount.  "
                       "QuickBooks can not import a poll that has an overall negative total.\n"
                       "Poll Id " + QString::number(unmapped) + ": nothing in it is mapped.");
    EXPECT_EQ(count(message, "Poll Id " + QString::number(refund)), 1);
    EXPECT_EQ(count(message, "Poll Id " + QString::number(unmapped)), 1);
    EXPECT_EQ(transferred(), (QSet<qint64>{sale, refund, unmapped}));

    // Next night: nothing waits, nothing is listed again; the old file stays on Yes.
    dialogs.answerMessage(platform::MessageButton::Yes);
    const qsizetype shown = dialogs.messages.size();
    click("Transfer", 1);
    EXPECT_EQ(dialogs.messages.size(), shown + 2);   // the question, and that nothing waited
    EXPECT_EQ(dialogs.messages.constLast().text,
              "There were no Z polls of area 1 waiting to Auto Transfer.\nThe file " + automatic + " was kept as it was.");
    EXPECT_EQ(ReadWholeFile(automatic), kGoldenCashSale);
}

// A name a QuickBooks file holds in Windows-1252 is written as stored; one it cannot hold
// refuses the poll, naming the value and the character, and the poll waits for the mend.
TEST_F(QbTransferTest, ANameOutsideWindows1252IsRefusedAndNamed)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    describePlu(1, QString::fromUtf8("Cr\u00e8me"));
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);

    clickPoll(screen, poll);
    QByteArray creme = kGoldenCashSale;
    creme.replace("Coffee Sales", "Cr\xe8me Sales");
    EXPECT_EQ(transfer(screen, "creme.iif"), creme);

    resetTransferred();
    describePlu(1, QString::fromUtf8("\u0141\u00f3d\u017a \U0001F35E"));
    clickPoll(screen, poll);
    EXPECT_TRUE(transfer(screen, "lodz.iif").isEmpty());
    EXPECT_FALSE(QFile::exists(home.filePath("lodz.iif")));
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              QString::fromUtf8("There were no files to Transfer\nNot transferred:\nThe poll with Poll Id %1 was not "
                                "written: the value \"\u0141\u00f3d\u017a \U0001F35E Sales\" holds \"\u0141\" (U+0141), "
                                "which a QuickBooks file cannot hold.")
                  .arg(poll));
    EXPECT_TRUE(transferred().isEmpty());
}

// A poll with nothing to write says why: nothing in it is mapped, or its mapped PLUs sold
// nothing.
TEST_F(QbTransferTest, APollWithNothingToWriteSaysWhy)
{
    const QDateTime day(QDate(2004, 3, 7), QTime(21, 15));
    const qint64 unmapped = addPoll("tEcrRptSam4s7000PLU", day, "Z", 1);
    addPluRow(unmapped, 99, 1, 1);
    const qint64 unsold = addPoll("tEcrRptSam4s7000PLU", day.addDays(1), "Z", 1);
    addPluRow(unsold, 1, 0, 0);
    addPluRow(unsold, 99, 1, 1);
    makePluMap("Daily");
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    clickPoll(screen, unmapped);
    clickPoll(screen, unsold, Qt::ControlModifier);
    EXPECT_TRUE(transfer(screen, "none.iif").isEmpty());
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "There were no files to Transfer\nMarked as transferred with nothing written:\nPoll Id " +
                  QString::number(unmapped) + ": nothing in it is mapped.\nPoll Id " + QString::number(unsold) +
                  ": nothing was sold through its maps.");
}

// An "AutoTransfer.txt" the setup tab did not write is refused by its line; nothing runs.
TEST_F(QbTransferTest, AutoTransferSettingsThatCannotBeTakenAreRefusedByLine)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    fillPluPoll(poll);
    makePluMap("Daily");
    includeMap("Daily", qb::PluMap);
    choose(TMainApp::Ledgrin);
    press("Transfer");
    const QByteArray settings[] = {"Auto transfer.iif\r\nZ\r\n1\r\n", "/tmp/a.iif\r\nZ\r\nArea 1\r\n",
                                   "/tmp/a.iif\r\n", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"};
    const QString messages[] = {
        "AutoTransfer.txt, line 1: the output file \"Auto transfer.iif\" is not a full path.",
        "AutoTransfer.txt, line 3: \"Area 1\" is no area from 1 to 5.",
        "AutoTransfer.txt, line 1: the file ends here; line 2 (X or Z) is missing.",
        "AutoTransfer.txt, line 1: the line is not text.",
    };
    for (int i = 0; i < 4; ++i) {
        WriteWholeFile(qb::autoTransferFilePath(), settings[i]);
        click("Transfer", 1);
        EXPECT_EQ(dialogs.messageTexts().constLast(),
                  messages[i] + " Please Set Up the Auto Transfer area again; nothing was transferred.");
    }
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("Auto transfer.iif")));
}

// Two included PLU maps of one machine: "Main" books the coffee, "Drinks" the tea. While the
// tea's item is missing from the item list, the poll holding both waits whole; after the mend
// the next run writes both blocks of it, and no sale is in the two files twice.
TEST_F(QbTransferTest, APollRefusedByOneOfItsMapsWaitsWholeAndIsWrittenOnceAfterTheMend)
{
    const qint64 coffeeOnly = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    addPluRow(coffeeOnly, 1, 10, 12.5);
    const qint64 both = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
    addPluRow(both, 1, 10, 12.5);
    addPluRow(both, 3, 2, 5);
    mainAndDrinks({{"DepAcct", "Undeposited Funds"}, {"TaxAcct", "State Tax"}});
    const QByteArray tea = teaSale();

    const QString automatic = autoTransfer();
    const QByteArray first = ReadWholeFile(automatic);
    EXPECT_EQ(first, coffeeSale("03/07/04"));
    const QString id = QString::number(both);
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "The Auto Transfer file has been created( " + automatic + ").\nNot transferred:\n"
              "Map \"Drinks\": PLU 3 is mapped to the item \"Green Tea\", which is not in the QuickBooks item list. "
              "The poll with Poll Id " + id + " was not written.\n"
              "Map \"Main\": the poll with Poll Id " + id + " was held back, to be written with its other maps once "
              "the refusal is mended.");
    EXPECT_EQ(transferred(), QSet<qint64>{coffeeOnly});

    // The tea is mended in the item list; the next run writes the waiting poll, each map once.
    item("Green Tea", "Drink Sales", "2.5", true);
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Transfer", 1);
    const QByteArray second = ReadWholeFile(automatic);
    EXPECT_EQ(second, tea + coffeeSale("03/08/04"));
    EXPECT_EQ(dialogs.messageTexts().constLast(), "The Auto Transfer file has been created( " + automatic + ").");
    EXPECT_EQ(transferred(), (QSet<qint64>{coffeeOnly, both}));
    const QByteArray runs = first + second;
    EXPECT_EQ(runs.count("Coffee Sales"), 2);   // one for each poll
    EXPECT_EQ(runs.count("Green Tea Sales"), 1);

    // Nothing waits any more: the file stays as the second run wrote it.
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), second);
    EXPECT_EQ(transferred(), (QSet<qint64>{coffeeOnly, both}));
}

// A poll written through one map while another refuses it for good (QuickBooks cannot import
// its negative total) is marked, and the message names the map that wrote and the one that
// refused.
TEST_F(QbTransferTest, APollWrittenThroughOneMapAndRefusedForGoodByAnotherNamesBoth)
{
    const qint64 poll = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 7), QTime(21, 15)), "Z", 1);
    addPluRow(poll, 1, 10, 12.5);
    addPluRow(poll, 3, -2, -5);
    item("Green Tea", "Drink Sales", "2.5", false);
    mainAndDrinks({{"DepAcct", "Undeposited Funds"}});
    const QString automatic = autoTransfer();
    EXPECT_TRUE(ReadWholeFile(automatic).contains("Coffee Sales"));
    const QString id = QString::number(poll);
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "The Auto Transfer file has been created( " + automatic + ").\n"
              "Written through some of their maps only (marked as transferred):\n"
              "Poll Id " + id + ": written through map \"Main\".\n"
              "Map \"Drinks\": The poll with Poll Id " + id + " had a negative total dollar amount.  QuickBooks can "
              "not import a poll that has an overall negative total.");
    EXPECT_EQ(transferred(), QSet<qint64>{poll});
}

// By hand one map is written at a time: a poll the chosen map refuses is not marked and
// nothing of it is written; after the mend it is written through that map, and through the
// other map when the user chooses it (no repeat: nothing asked).
TEST_F(QbTransferTest, ByHandAPollRefusedByTheChosenMapStaysAndIsWrittenOnceAfterTheMend)
{
    const qint64 both = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
    addPluRow(both, 1, 10, 12.5);
    addPluRow(both, 3, 2, 5);
    mainAndDrinks({{"DepAcct", "Undeposited Funds"}, {"TaxAcct", "State Tax"}});
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    screen->cboMapName->setFocus();
    QTest::keyClicks(screen->cboMapName, "Drinks");
    ASSERT_EQ(screen->cboMapName->currentText(), "Drinks");

    clickPoll(screen, both);
    EXPECT_TRUE(transfer(screen, "refused.iif").isEmpty());
    EXPECT_FALSE(QFile::exists(home.filePath("refused.iif")));
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "There were no files to Transfer\nNot transferred:\nPLU 3 is mapped to the item \"Green Tea\", which is "
              "not in the QuickBooks item list. The poll with Poll Id " + QString::number(both) + " was not written.");
    EXPECT_TRUE(transferred().isEmpty());

    item("Green Tea", "Drink Sales", "2.5", true);
    clickPoll(screen, both);
    const QByteArray drinks = transfer(screen, "drinks.iif");
    EXPECT_EQ(drinks, teaSale());
    EXPECT_EQ(transferred(), QSet<qint64>{both});

    screen->cboMapName->setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 50);   // a new search, not "DrinksMain"
    QTest::keyClicks(screen->cboMapName, "Main");
    ASSERT_EQ(screen->cboMapName->currentText(), "Main");
    clickPoll(screen, both);
    const qsizetype before = dialogs.messages.size();
    const QByteArray main = transfer(screen, "main.iif");
    EXPECT_EQ(main, coffeeSale());
    EXPECT_EQ(dialogs.messages.size(), before + 1);   // "Main" never wrote it: no question, the closing message only
    EXPECT_EQ((drinks + main).count("Green Tea Sales"), 1);
    EXPECT_EQ((drinks + main).count("Coffee Sales"), 1);
}

// Three included PLU maps of one machine. A poll transferred by hand through "Cold" only is
// written by the automatic transfer through "Bakery" and "Hot", once; a later run finds
// nothing waiting. Transferring it by hand again names the maps and files it went through.
TEST_F(QbTransferTest, APollTransferredByHandThroughOneMapIsWrittenThroughTheOthersAutomaticallyOnce)
{
    const qint64 poll = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Cold");
    clickPoll(screen, poll);
    const qsizetype before = dialogs.messages.size();
    EXPECT_EQ(transfer(screen, "cold.iif"), coldSale());
    EXPECT_EQ(dialogs.messages.size(), before + 1);   // no notice, the closing message only
    EXPECT_EQ(transferred(), QSet<qint64>{poll});
    const QString cold = home.filePath("cold.iif");

    // The grid still shows the one mark.
    const int column = screen->grdPolls->tableModel()->columnOf("Transferred");
    EXPECT_TRUE(screen->grdPolls->tableModel()->index(0, column).data().toBool());

    // The maps in the order of the automatic transfer's list (by name): Bakery, then Hot.
    const QString automatic = autoTransfer();
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());
    EXPECT_EQ(dialogs.messageTexts().constLast(), "The Auto Transfer file has been created( " + automatic + ").");

    // Nothing waits now: the file stays as it was, and the message says why.
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "There were no Z polls of area 1 waiting to Auto Transfer.\nThe file " + automatic + " was kept as it was.");

    // By hand through "Cold" again: the question names every map and file, and the repeat is
    // the user's; the automatic transfer still writes nothing of it.
    screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Cold");
    clickPoll(screen, poll);
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "cold again.iif"), coldSale());
    EXPECT_TRUE(dialogs.messageTexts().contains(writeAgain(
        poll, " through map \"Bakery\" into " + automatic + ", map \"Cold\" into " + cold + ", map \"Hot\" into " + automatic,
        "Cold")))
        << qPrintable(dialogs.messageTexts().join('\n'));
    chooseMap(screen, "Cold");
    clickPoll(screen, poll);
    dialogs.answerMessage(platform::MessageButton::Yes);
    transfer(screen, "cold third.iif");
    EXPECT_TRUE(dialogs.messageTexts().contains(writeAgain(
        poll, " through map \"Bakery\" into " + automatic + ", map \"Cold\" into " + cold + " and " +
                  home.filePath("cold again.iif") + ", map \"Hot\" into " + automatic,
        "Cold")))
        << qPrintable(dialogs.messageTexts().join('\n'));
    expectNothingWaiting(automatic, bakerySale() + hotSale());
}

// "Cold" refuses the poll for what can be mended (its item is missing): "Hot" and "Bakery"
// are held back. After the mend the user writes it by hand through "Cold"; the next automatic
// transfer writes the held-back maps, once.
TEST_F(QbTransferTest, APollHeldBackThenTransferredByHandThroughTheRefusingMapIsWrittenThroughTheOthers)
{
    const qint64 poll = coffeeShopPoll();
    hotColdBakery();

    const QString automatic = autoTransfer();
    EXPECT_FALSE(QFile::exists(automatic));
    const QString id = QString::number(poll);
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "There were no files to Auto Transfer\nNot transferred:\n"
              "Map \"Cold\": PLU 3 is mapped to the item \"Iced Tea\", which is not in the QuickBooks item list. "
              "The poll with Poll Id " + id + " was not written.\n"
              "Map \"Bakery\": the poll with Poll Id " + id + " was held back, to be written with its other maps once "
              "the refusal is mended.\n"
              "Map \"Hot\": the poll with Poll Id " + id + " was held back, to be written with its other maps once "
              "the refusal is mended.");
    EXPECT_TRUE(transferred().isEmpty());

    item("Iced Tea", "Drink Sales", "2", false);
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Cold");
    clickPoll(screen, poll);
    const qsizetype before = dialogs.messages.size();
    EXPECT_EQ(transfer(screen, "cold.iif"), coldSale());
    EXPECT_EQ(dialogs.messages.size(), before + 1);   // it was never transferred: no notice
    EXPECT_EQ(transferred(), QSet<qint64>{poll});

    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());
    EXPECT_EQ(dialogs.messageTexts().constLast(), "The Auto Transfer file has been created( " + automatic + ").");

    expectNothingWaiting(automatic, bakerySale() + hotSale());
}

// A poll marked before maps were recorded counts as written through every map: the automatic
// transfer writes nothing of it, also after the user writes it again by hand through one map.
// A map included later still writes the polls that have not gone through it.
TEST_F(QbTransferTest, APollMarkedBeforeMapsWereRecordedIsNotWrittenAgain)
{
    const qint64 old = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    markedBeforeMapsWereRecorded(old);

    const QString automatic = autoTransfer();
    EXPECT_FALSE(QFile::exists(automatic));
    EXPECT_EQ(dialogs.messageTexts().constLast(), "There were no Z polls of area 1 waiting to Auto Transfer.");

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Cold");
    clickPoll(screen, old);
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "cold.iif"), coldSale());
    EXPECT_TRUE(dialogs.messageTexts().contains(writeAgain(old, kUnrecorded, "Cold")))
        << qPrintable(dialogs.messageTexts().join('\n'));

    click("Transfer", 1);
    EXPECT_FALSE(QFile::exists(automatic));
    EXPECT_EQ(dialogs.messageTexts().constLast(), "There were no Z polls of area 1 waiting to Auto Transfer.");

    screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Cold");
    clickPoll(screen, old);
    dialogs.answerMessage(platform::MessageButton::Yes);
    transfer(screen, "cold again.iif");
    EXPECT_TRUE(dialogs.messageTexts().contains(
        writeAgain(old, " through map \"Cold\" into " + home.filePath("cold.iif") + kUnrecorded, "Cold")))
        << qPrintable(dialogs.messageTexts().join('\n'));
}

// "Cold" refuses the poll for what can be mended (its item is missing): "Hot" and "Bakery"
// are held back. The user leaves "Cold" out so that the others go through, mends the item
// and includes "Cold" again: the next run writes what was held back for "Cold", once, and
// nothing of the others again.
TEST_F(QbTransferTest, ARefusingMapLeftOutMendedAndIncludedAgainWritesWhatWasHeldBackOnce)
{
    const qint64 poll = coffeeShopPoll();
    hotColdBakery();
    const QString automatic = autoTransfer();
    EXPECT_FALSE(QFile::exists(automatic));
    EXPECT_TRUE(transferred().isEmpty());

    include("Cold", false);
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());
    EXPECT_EQ(transferred(), QSet<qint64>{poll});

    item("Iced Tea", "Drink Sales", "2", false);
    const qsizetype before = dialogs.messages.size();
    include("Cold", true);
    EXPECT_EQ(dialogs.messages.size(), before) << "the poll is owed to \"Cold\": nothing passed over";
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), coldSale());
    EXPECT_EQ(dialogs.messageTexts().constLast(), "The Auto Transfer file has been created( " + automatic + ").");

    expectNothingWaiting(automatic, coldSale());
}

// MUFFIN is written by hand through "Hot", then moved to "Bakery": the automatic transfer
// writes "Bakery" and "Cold" without it. Through "Bakery" again by hand the user is asked
// first: No writes nothing, Yes writes the bagels again, still without the muffin.
TEST_F(QbTransferTest, ALineMovedBetweenMapsAfterATransferByHandIsNotWrittenAgain)
{
    const qint64 poll = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    EXPECT_EQ(transfer(screen, "hot.iif"), hotSale());
    movePlu(2, 3);   // MUFFIN now in "Bakery"

    const QString automatic = autoTransfer();
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + coldSale());
    EXPECT_EQ(dialogs.messageTexts().constLast(), "The Auto Transfer file has been created( " + automatic + ").");

    screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Bakery");
    clickPoll(screen, poll);
    const qsizetype before = dialogs.messages.size();
    const qsizetype files = dialogs.fileDialogs.size();
    dialogs.answerMessage(platform::MessageButton::No);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), before + 1);   // the question, and nothing after it
    EXPECT_EQ(dialogs.fileDialogs.size(), files) << "no file is asked for after No";
    const platform::MessageRequest& asked = dialogs.messages.constLast();
    EXPECT_EQ(asked.text, writeAgain(poll, " through map \"Bakery\" into " + automatic + ", map \"Cold\" into " + automatic +
                                               ", map \"Hot\" into " + home.filePath("hot.iif"),
                                     "Bakery"));
    EXPECT_EQ(asked.buttons, platform::MessageButton::Yes | platform::MessageButton::No);
    EXPECT_EQ(asked.defaultButton, platform::MessageButton::No);

    clickPoll(screen, poll);
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "bakery again.iif"), bakerySale());
    EXPECT_EQ(dialogs.fileDialogs.size(), files + 1);

    // The automatic transfer has nothing left of it.
    expectNothingWaiting(automatic, bakerySale() + coldSale());
}

// The orders in which a user can move ICED TEA out of "Cold", which refused the poll while its
// item was missing, into "Hot", which wrote the poll while "Cold" was left out.
enum class TeaMove {
    MovedMendedThenIncluded,   // move, mend, include "Cold": "Hot" writes the tea
    MendedIncludedThenMoved,   // mend, include: "Cold" writes the tea; the move changes nothing
    MovedMendedLeftOut,        // move, mend, "Cold" still left out: "Hot" writes the tea
    MovedBeforeTheMend,        // move: "Hot" refuses the tea until the mend
};

std::string teaMoveName(const ::testing::TestParamInfo<TeaMove>& info)
{
    static const char* const names[] = {"MovedMendedThenIncluded", "MendedIncludedThenMoved", "MovedMendedLeftOut",
                                        "MovedBeforeTheMend"};
    return names[int(info.param)];
}

class QbTeaMoveTest : public QbTransferTest, public ::testing::WithParamInterface<TeaMove> {};

// A line of a held-back poll moved into a map that wrote the poll's other lines is written
// once, by the map that holds it when the transfer runs; nothing is written twice.
TEST_P(QbTeaMoveTest, ALineMovedIntoAMapThatWroteThePollIsWrittenOnce)
{
    const qint64 poll = coffeeShopPoll();
    hotColdBakery();
    const QString automatic = holdBackForCold();
    include("Cold", false);
    click("Transfer", 1);
    ASSERT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());
    ASSERT_EQ(transferred(), QSet<qint64>{poll});

    QString writer = "Hot";
    switch (GetParam()) {
    case TeaMove::MovedMendedThenIncluded:
        movePlu(3, 1);
        item("Iced Tea", "Drink Sales", "2", false);
        include("Cold", true);
        autoTransferAgain();
        break;
    case TeaMove::MendedIncludedThenMoved:
        item("Iced Tea", "Drink Sales", "2", false);
        include("Cold", true);
        autoTransferAgain();
        movePlu(3, 1);
        writer = "Cold";
        break;
    case TeaMove::MovedMendedLeftOut:
        movePlu(3, 1);
        item("Iced Tea", "Drink Sales", "2", false);
        autoTransferAgain();
        break;
    case TeaMove::MovedBeforeTheMend:
        movePlu(3, 1);
        autoTransferAgain();
        EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());
        EXPECT_EQ(dialogs.messageTexts().constLast(),
                  "There were no files to Auto Transfer\nThe file " + automatic + " was kept as it was.\nNot transferred:\n"
                  "Map \"Hot\": PLU 3 is mapped to the item \"Iced Tea\", which is not in the QuickBooks item list. The "
                  "poll with Poll Id " + QString::number(poll) + " was not written.");
        item("Iced Tea", "Drink Sales", "2", false);
        autoTransferAgain();
        break;
    }
    // The tea alone, 2 for 4.00 (a map's block holds only its lines; "Hot" books no tax either).
    EXPECT_EQ(ReadWholeFile(automatic), coldSale());
    EXPECT_EQ(writtenAt(poll, "PLU 3"), QStringList{writer + " -> " + automatic});
    if (GetParam() == TeaMove::MovedMendedLeftOut || GetParam() == TeaMove::MovedBeforeTheMend) {
        // "Cold", owed the poll, finds nothing left to write when it is included again.
        include("Cold", true);
        autoTransferAgain();
        EXPECT_EQ(dialogs.messageTexts().constLast(),
                  "There were no files to Auto Transfer\nThe file " + automatic + " was kept as it was.");
    }
    expectNothingWaiting(automatic, coldSale());
    // The coffee was written by "Hot" into the file the tea's run wrote over: in no file now.
    EXPECT_EQ(writtenAt(poll, "PLU 1"), QStringList{"Hot -> "});
}

INSTANTIATE_TEST_SUITE_P(Orders, QbTeaMoveTest,
                         ::testing::Values(TeaMove::MovedMendedThenIncluded, TeaMove::MendedIncludedThenMoved,
                                           TeaMove::MovedMendedLeftOut, TeaMove::MovedBeforeTheMend),
                         teaMoveName);

// A map included while a map left out is still owed the poll is not passing the poll over:
// ticking "Include" names nothing, and the next run writes its line no map wrote (SCONE).
TEST_F(QbTransferTest, AMapIncludedWhileThePollIsOwedWritesItsLinesAutomatically)
{
    const qint64 poll = coffeeShopPoll();
    addPluRow(poll, 5, 2, 3);   // SCONE 2 for 3.00, mapped nowhere yet
    item("Scone", "Sales", "1.5", false);
    hotColdBakery();
    const QString automatic = holdBackForCold();
    include("Cold", false);
    click("Transfer", 1);
    ASSERT_EQ(ReadWholeFile(automatic), bakerySale() + hotSale());

    makeMap(qb::PluMap, "Late", qb::PluMapItemColumns::kLayout, {{"DepAcct", "Undeposited Funds"}},
            {{{"PLUCode", 5}, {"Description", "Scone"}, {"QBItem", "Scone"}}}, 4);
    append(pollingReports(), qb::kAutoTransfer,
           {{"MapName", "Late"}, {"MapType", qb::PluMap}, {"MachineId", machineId}, {"ModelName", "ER - 7000"},
            {"ReportName", qb::reportClass("ER - 7000", "", qb::PluMap)}, {"Include", false}});
    const qsizetype before = dialogs.messages.size();
    include("Late", true);
    EXPECT_EQ(dialogs.messages.size(), before) << "nothing passed over: \"Cold\" is owed the poll";
    autoTransferAgain();
    EXPECT_EQ(ReadWholeFile(automatic), noTaxSale("3.00", "SPL\t1\tSales\t-3\tScone Sales\t-2\tScone\tN\t\t\t\r\n"));
    EXPECT_EQ(writtenAt(poll, "PLU 5"), QStringList{"Late -> " + automatic});
}

// The held-back poll is written by hand through "Hot"; ICED TEA is moved into "Hot" and its
// item mended. By hand through "Hot" again writes the tea alone, asking nothing; once more,
// nothing is left and the repeat question comes, No its default. The automatic transfer then
// writes only "Bakery", which was owed the poll.
TEST_F(QbTransferTest, ByHandAMapThatWroteThePollWritesALineMovedIntoItAloneWithoutAsking)
{
    const qint64 poll = coffeeShopPoll();
    const QString automatic = heldBackWrittenByHandThroughHotThenTeaMovedIn(poll);
    TManualTransfer* screen = shown<TManualTransfer>();
    ASSERT_TRUE(screen);
    clickPoll(screen, poll);
    qsizetype before = dialogs.messages.size();
    EXPECT_EQ(transfer(screen, "hot tea.iif"), coldSale());
    EXPECT_EQ(dialogs.messages.size(), before + 1);   // no question: the closing message only
    EXPECT_EQ(writtenAt(poll, "PLU 3"), QStringList{"Hot -> " + home.filePath("hot tea.iif")});

    clickPoll(screen, poll);
    before = dialogs.messages.size();
    const qsizetype files = dialogs.fileDialogs.size();
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // the question left to its default
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.messages.constLast().text,
              writeAgain(poll, " through map \"Hot\" into " + home.filePath("hot.iif") + " and " + home.filePath("hot tea.iif"),
                         "Hot"));
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_EQ(dialogs.fileDialogs.size(), files);

    // "Hot" now books tax with an item whose rate is no number: it has nothing left to write
    // of the poll, so that refusal holds nothing back.
    item("Broken Tax", "Sales Tax Payable", "abc", false);
    setPluMapSetting(1, "TaxAcct", "Broken Tax");
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale());
    EXPECT_EQ(dialogs.messageTexts().constLast(), created(automatic));
    expectNothingWaiting(automatic, bakerySale());
}

// The same move after the transfer by hand through "Hot", but the automatic transfer runs
// next: "Hot" writes the tea there, beside the bagels "Bakery" was owed.
TEST_F(QbTransferTest, AfterATransferByHandTheAutomaticTransferWritesALineMovedIntoTheMapThatWroteIt)
{
    const qint64 poll = coffeeShopPoll();
    const QString automatic = heldBackWrittenByHandThroughHotThenTeaMovedIn(poll);
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + coldSale());
    EXPECT_EQ(dialogs.messageTexts().constLast(), created(automatic));
    EXPECT_EQ(writtenAt(poll, "PLU 3"), QStringList{"Hot -> " + automatic});
    expectNothingWaiting(automatic, bakerySale() + coldSale());
}

// A file the record names as the only one holding what was written of polls: both questions
// before it is replaced name them and default to No, so one Enter keeps it. A file holding
// no such poll gets the question alone, No its default too.
TEST_F(QbTransferTest, ReplacingAFileThatAloneHoldsWrittenPollsIsAskedNamingThemNoFirst)
{
    const auto [first, second] = twoPollsOnlyInAuto();
    const QString automatic = home.filePath("auto.iif");
    const QByteArray written = ReadWholeFile(automatic);
    const QString only = onlyHere("polls " + QString::number(first) + " and " + QString::number(second));

    // Enter on the automatic transfer's question.
    click("Transfer", 1);
    const platform::MessageRequest& asked = dialogs.messages.constLast();
    EXPECT_EQ(asked.text, "The file specified already exists, click Yes to Overwrite or No to \ncancel." + only);
    EXPECT_EQ(asked.defaultButton, platform::MessageButton::No);
    EXPECT_EQ(ReadWholeFile(automatic), written);

    // By hand, a new poll into that file: Enter keeps it too.
    const qint64 third = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 10), QTime(21, 15)), "Z", 1);
    addPluRow(third, 1, 3, 3.75);
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, third);
    answerFile(automatic);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text,
              "The file specified already exists. Click Yes to overwrite the file." + only);
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_EQ(ReadWholeFile(automatic), written);
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second}));

    // A file no transfer wrote: the question alone.
    const QString other = home.filePath("other.iif");
    WriteWholeFile(other, "!TRNS\r\n");
    clickPoll(screen, third);
    answerFile(other);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text, "The file specified already exists. Click Yes to overwrite the file.");
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_EQ(ReadWholeFile(other), "!TRNS\r\n");

    // Yes: the file holds the third poll's coffee alone now, and the question names that
    // poll alone.
    clickPoll(screen, third);
    answerFile(automatic);
    dialogs.answerMessage(platform::MessageButton::Yes);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    QByteArray coffee = noTaxSale("3.75", "SPL\t1\tSales\t-3.75\tCoffee Sales\t-3\tCoffee\tY\t\t\t\r\n");
    coffee.replace("03/08/04", "03/10/04");
    EXPECT_EQ(ReadWholeFile(automatic), coffee);
    click("Transfer", 1);
    EXPECT_EQ(dialogs.messages.constLast().text,
              "The file specified already exists, click Yes to Overwrite or No to \ncancel.\nNo other file holds what was "
              "written of poll " + QString::number(third) + ": once the file is overwritten, those sales are in the "
              "books only if QuickBooks imported it already, as no transfer writes them again by itself.");
    EXPECT_EQ(ReadWholeFile(automatic), coffee);
}

// The width the stored file of module table `name` gives `column`.
int storedWidth(const char* name, const QString& column)
{
    platform::Table t(qb::moduleFolder(), QLatin1String(name));
    t.open();
    for (const platform::FieldDef& field : t.schema().fields)
        if (field.name == column)
            return field.size;
    return 0;
}

// `defs` with the String column `column` set to `size` characters.
FieldDefs withWidth(FieldDefs defs, const QString& column, int size)
{
    for (TSamFieldDef& field : defs)
        if (field.name == column)
            field.size = size;
    return defs;
}

// A Sam4s "Time Period Take Out" poll (its class is 33 characters) in the poll list, beside
// the record an earlier version kept with report classes of 32: Manual Transfer opens, the
// tables are widened with every row kept, the PLU poll is shown with its maps, and the take-out
// poll is listed under its whole class. A poll the list cannot hold (a class wider than any
// this program writes, from another program's poll list) is named, the others shown.
TEST_F(QbTransferTest, ATimePeriodTakeOutPollStopsNoManualTransferAndNarrowTablesAreWidened)
{
    const qint64 plu = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, plu);
    EXPECT_EQ(transfer(screen, "a.iif"), hotSale());
    // Another screen in its place: the manual screen lets its table go.
    press("Machine");
    click("Machine", 1);
    // As an earlier version kept them: 32 characters of report class.
    const char* narrowed[] = {qb::kManualTransfer, qb::kTransferredMaps, qb::kTransferredLines};
    const RecordLayout* layouts[] = {&qb::ManualTransferColumns::kLayout, &qb::TransferredMapsColumns::kLayout,
                                     &qb::TransferredLinesColumns::kLayout};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(CreateOrRestructureTable(qb::moduleFolder(), withWidth(layouts[i]->fieldDefs(), "ReportClass", 32),
                                             layouts[i]->indexDefs(), QLatin1String(narrowed[i])))
            << narrowed[i] << ": " << qPrintable(LastTableError());
    ASSERT_EQ(storedWidth(qb::kManualTransfer, "ReportClass"), 32);
    const QString takeOutClass = "tEcrRptSam4s7000TimePeriodTakeOut";
    const qint64 takeOut = addPoll(takeOutClass, QDateTime(QDate(2004, 3, 8), QTime(21, 20)), "Z", 1);

    const qsizetype before = dialogs.messages.size();
    screen = openManual();
    ASSERT_TRUE(screen);
    EXPECT_EQ(dialogs.messages.size(), before) << qPrintable(dialogs.messageTexts().constLast());
    EXPECT_EQ(screen->grdPolls->tableModel()->rowCount(), 1);
    EXPECT_EQ(screen->cboMapName->count(), 3);
    // The record beside it is widened as a transfer reads it: the poll asked about again.
    chooseMap(screen, "Hot");
    clickPoll(screen, plu);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text, writeAgain(plu, " through map \"Hot\" into " + home.filePath("a.iif"), "Hot"));
    for (const char* name : narrowed)
        EXPECT_EQ(storedWidth(name, "ReportClass"), qb::kReportClassWidth) << name;
    EXPECT_EQ(transferred(), QSet<qint64>{plu});
    EXPECT_EQ(writtenAt(plu, "PLU 1"), QStringList{"Hot -> " + home.filePath("a.iif")});
    QStringList classes;
    for (const qb::TransferPoll& poll : qb::readManualTransfer())
        classes << QString::number(poll.pollId) + " " + poll.reportClass;
    EXPECT_EQ(classes, (QStringList{QString::number(plu) + " tEcrRptSam4s7000PLU",
                                    QString::number(takeOut) + " " + takeOutClass}));

    // Another program's poll list, wider than this one's: its poll is named, the rest shown.
    press("Machine");
    click("Machine", 1);
    ASSERT_TRUE(CreateOrRestructureTable(pollingReports(),
                                         withWidth(AllPollsColumns::kLayout.fieldDefs(), "EcrRptClass", 60),
                                         AllPollsColumns::kLayout.indexDefs(), "AllPolls"));
    const QString wide = takeOutClass + "AndDelivery";   // 44 characters
    platform::Table polls(pollingReports(), "AllPolls");
    polls.open();
    polls.append();
    for (const auto& [field, value] : Values{{"EcrRptClass", wide}, {"PollDate", QDateTime(QDate(2004, 3, 9), QTime(21, 20))},
                                             {"PollType", "Z"}, {"PollArea", 1}, {"MachineId", machineId}})
        polls.setValue(field, value);
    polls.post();
    const qint64 stranger = polls.value("PollId").toLongLong();
    polls.close();
    screen = openManual();
    ASSERT_TRUE(screen);
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "These polls cannot be listed for a transfer; the others are:\nPoll Id " + QString::number(stranger) +
                  " (" + platform::startOf(wide) + ", machine " + machineId + "): Table \"ManualTransfer\", new row PollId " +
                  QString::number(stranger) + ": \"" + platform::startOf(wide) +
                  "\" is longer than the 40 characters of field \"ReportClass\"");
    EXPECT_EQ(screen->grdPolls->tableModel()->rowCount(), 1);
    EXPECT_EQ(screen->cboMapName->count(), 3);
}

// What becomes of a copy a transfer wrote without a transfer knowing: deleted or renamed by
// hand, another file put in its place (saved beside and renamed over it, or the user's notes
// saved at its name after it was deleted, where the disk may give the freed inode back),
// another IIF copied over it (its inode kept), a figure of the poll edited in place (its size
// kept); or the very bytes the transfer wrote saved again at its name, or a line appended
// after them, or their line ends changed from CR LF to LF (all or some) or to CR alone, their
// empty fields at the lines' ends trimmed, a byte-order mark put before the first, which still
// hold the poll; a line of the poll cut out of it, or a figure edited, holds nothing.
struct CopyChange {
    const char* name;
    void (*change)(const QString& file);
    bool stillHolds;
};

void PrintTo(const CopyChange& c, std::ostream* os)
{
    *os << c.name;
}

void writeInPlace(const QString& file, QIODevice::OpenMode mode, const QByteArray& bytes)
{
    QFile same(file);
    ASSERT_TRUE(same.open(mode));
    ASSERT_EQ(same.write(bytes), bytes.size());
}

// What an editor saving `bytes` over the file does.
void savedAs(const QString& file, const QByteArray& bytes)
{
    writeInPlace(file, QIODevice::WriteOnly | QIODevice::Truncate, bytes);
}

// `bytes` with one figure other, the same size.
QByteArray aFigureEdited(QByteArray bytes)
{
    const qsizetype five = bytes.indexOf('5');
    EXPECT_GE(five, 0);
    if (five >= 0)
        bytes[five] = '6';
    return bytes;
}

// The file's lines without their empty fields at the end, as an editor that trims trailing
// blanks saves them.
QByteArray trailingTabsTrimmed(QByteArray bytes)
{
    while (bytes.contains("\t\r\n"))
        bytes.replace("\t\r\n", "\r\n");
    return bytes;
}

const CopyChange kCopyChanges[] = {
    {"Deleted", [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); }, false},
    {"Renamed", [](const QString& file) { ASSERT_TRUE(QFile::rename(file, file + ".old")); }, false},
    {"AnotherFileRenamedOverIt",
     [](const QString& file) {
         WriteWholeFile(file + ".mine", "!TRNS\r\n");
         ASSERT_EQ(::rename(QFile::encodeName(file + ".mine").constData(), QFile::encodeName(file).constData()), 0);
     },
     false},
    {"NotesSavedAtItsNameAfterItWasDeleted",
     [](const QString& file) {
         ASSERT_TRUE(QFile::remove(file));
         writeInPlace(file, QIODevice::WriteOnly, "Ring the bakery on Monday.\r\n");
     },
     false},
    {"AnotherIifCopiedOverIt",
     [](const QString& file) {
         const std::optional<platform::FileIdentity> before = platform::fileIdentity(file);
         writeInPlace(file, QIODevice::WriteOnly | QIODevice::Truncate,
                      "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\r\n!ENDTRNS\r\nTRNS\tCASH SALE\t03/08/04\tCash\t4.00\r\n"
                      "ENDTRNS\r\n");
         ASSERT_EQ(platform::fileIdentity(file), before) << "a copy over a file keeps its inode";
     },
     false},
    {"ALineAppended", [](const QString& file) { writeInPlace(file, QIODevice::Append, "ENDTRNS\r\n"); }, true},
    {"LineEndsMadeLf",
     [](const QString& file) {
         writeInPlace(file, QIODevice::WriteOnly | QIODevice::Truncate, ReadWholeFile(file).replace("\r\n", "\n"));
     },
     true},
    {"SomeLineEndsMadeLfAndTheLastCut",
     [](const QString& file) {
         QByteArray bytes = ReadWholeFile(file).chopped(2);
         bytes.replace("!ENDTRNS\r\n", "!ENDTRNS\n");
         writeInPlace(file, QIODevice::WriteOnly | QIODevice::Truncate, bytes);
     },
     true},
    {"LineEndsMadeLfAndALineOfThePollCut",
     [](const QString& file) {
         QByteArray bytes = ReadWholeFile(file).replace("\r\n", "\n");
         const qsizetype spl = bytes.indexOf("\nSPL\t");
         ASSERT_GE(spl, 0);
         bytes.remove(spl, bytes.indexOf('\n', spl + 1) - spl);
         writeInPlace(file, QIODevice::WriteOnly | QIODevice::Truncate, bytes);
     },
     false},
    {"AFigureEditedInPlace",
     [](const QString& file) { writeInPlace(file, QIODevice::ReadWrite, aFigureEdited(ReadWholeFile(file))); }, false},
    {"TrailingEmptyFieldsTrimmed", [](const QString& file) { savedAs(file, trailingTabsTrimmed(ReadWholeFile(file))); },
     true},
    {"AByteOrderMarkPutBeforeItsFirstLine", [](const QString& file) { savedAs(file, "\xEF\xBB\xBF" + ReadWholeFile(file)); },
     true},
    {"LineEndsMadeCrAlone", [](const QString& file) { savedAs(file, ReadWholeFile(file).replace("\r\n", "\r")); }, true},
    {"TrailingEmptyFieldsTrimmedAndAFigureEdited",
     [](const QString& file) { savedAs(file, aFigureEdited(trailingTabsTrimmed(ReadWholeFile(file)))); }, false},
    {"TheSameBytesSavedAgain",
     [](const QString& file) {
         const QByteArray bytes = ReadWholeFile(file);
         ASSERT_TRUE(QFile::remove(file));
         WriteWholeFile(file + ".mine", "another file holds this inode now");
         writeInPlace(file, QIODevice::WriteOnly, bytes);
     },
     true},
};

class QbLostCopyTest : public QbTransferTest, public ::testing::WithParamInterface<CopyChange> {};

// Poll three's COFFEE written into x.iif, then again into y.iif; then x.iif is changed by
// hand. A file counts as holding the poll only while the poll's block the transfer wrote
// stands in it whole, whatever its inode. The repeat question names x.iif among the files it
// went into as changed since; poll five's BAGEL saved over y.iif is asked naming poll three
// (y.iif is its last copy) and x.iif; after it the repeat question names no file as holding
// poll three. A copy still holding it is its last one then: BAGEL saved over it is asked
// naming poll three; one changed since is asked naming poll three as written into it and
// changed since, never with the plain question.
TEST_P(QbLostCopyTest, ACopyChangedByHandHoldsNothingForEitherQuestion)
{
    const auto [three, five] = threeAndFive();
    const QString x = home.filePath("x.iif");
    const QString y = home.filePath("y.iif");
    TManualTransfer* screen = threeWrittenTwice(three, "x.iif", "y.iif");
    ASSERT_TRUE(screen);
    GetParam().change(x);
    const bool holds = GetParam().stillHolds;

    clickPoll(screen, three);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text,
              writeAgain(three, " through map \"Hot\" into " + (holds ? x + " and " + y : y + ", and into " + x +
                                                                                          ", deleted, renamed or changed since"),
                         "Hot"));

    chooseMap(screen, "Bakery");
    clickPoll(screen, five);
    answerFile(y);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    const QString replace = "The file specified already exists. Click Yes to overwrite the file.";
    EXPECT_EQ(dialogs.messages.constLast().text,
              holds ? replace
                    : replace + "\nNo other file holds what was written of poll " + QString::number(three) +
                          ": once the file is overwritten, those sales are in the books only if QuickBooks imported it "
                          "already, as no transfer writes them again by itself.\nThe file " + x + " held what was "
                          "written of poll " + QString::number(three) + " too, but has been deleted, renamed or changed "
                          "since.");
    EXPECT_EQ(ReadWholeFile(y), twoCoffees());
    clickPoll(screen, five);
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "y.iif"), threeBagels());

    chooseMap(screen, "Hot");
    clickPoll(screen, three);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text,
              writeAgain(three,
                         holds ? " through map \"Hot\" into " + x
                               : " through map \"Hot\" into files deleted, renamed or changed since (" + x + " and " + y + ")",
                         "Hot"));
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);

    if (!QFile::exists(x))
        return;
    const QByteArray changed = ReadWholeFile(x);
    chooseMap(screen, "Bakery");
    clickPoll(screen, five);
    dialogs.answerMessage(platform::MessageButton::Yes);   // five again through "Bakery"
    answerFile(x);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text, replace + (holds ? onlyHere("poll " + QString::number(three))
                                                                  : changedHere("poll " + QString::number(three))));
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_EQ(ReadWholeFile(x), changed);
}

INSTANTIATE_TEST_SUITE_P(Ways, QbLostCopyTest, ::testing::ValuesIn(kCopyChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The automatic transfer's file, the only one holding two polls, with a line the user appended
// and then with a figure of the second poll edited: the question before it is replaced, by
// the automatic transfer or by hand, names the polls whose blocks stand in it whole, and the
// one it alone held and holds no more as written, and No
// keeps it.
TEST_F(QbTransferTest, AFileTheUserAddedToStillHoldsThePollsWhoseBlocksStandInItWhole)
{
    const auto [first, second] = twoPollsOnlyInAuto();
    const QString automatic = home.filePath("auto.iif");
    const QString replace = "The file specified already exists, click Yes to Overwrite or No to \ncancel.";

    writeInPlace(automatic, QIODevice::Append, "ENDTRNS\r\n");
    click("Transfer", 1);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text,
              replace + onlyHere("polls " + QString::number(first) + " and " + QString::number(second)));
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);

    QByteArray edited = ReadWholeFile(automatic);
    edited.replace("03/09/04", "03/19/04");
    writeInPlace(automatic, QIODevice::WriteOnly | QIODevice::Truncate, edited);
    click("Transfer", 1);   // Enter: No
    const QString firstHeld = onlyHere("poll " + QString::number(first)) + changedHere("poll " + QString::number(second));
    EXPECT_EQ(dialogs.messages.constLast().text, replace + firstHeld);
    EXPECT_EQ(ReadWholeFile(automatic), edited);

    // Yes, by hand through "Hot": the first poll is in no file now.
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, first);
    dialogs.answerMessage(platform::MessageButton::Yes);   // write it again
    dialogs.answerMessage(platform::MessageButton::Yes);   // over the file
    const qsizetype before = dialogs.messages.size();
    EXPECT_EQ(transfer(screen, "auto.iif"), hotSale());
    const QStringList asked = askedSince(before);
    ASSERT_EQ(asked.size(), 2) << asked.join('|').toStdString();
    EXPECT_EQ(asked[1], "The file specified already exists. Click Yes to overwrite the file." + firstHeld);
}

// A transfer stopped after its file took its name, before it marked its poll, left the poll in
// auto.iif; then auto.iif is changed by hand. Only while the poll's block that transfer wrote
// stands in it whole does it hold the poll: the question before it is replaced says so, and the poll is
// asked about before it is written by hand into another file. Changed, it holds nothing of
// the transfer's: the poll is written without that question, whatever inode the file has.
class QbStoppedCopyTest : public QbTransferTest, public ::testing::WithParamInterface<CopyChange> {};

TEST_P(QbStoppedCopyTest, AFileAStoppedTransferLeftItsPollInHoldsItOnlyWhileItHoldsWhatItWrote)
{
    const qint64 poll = coffeeShopPollLeftByAStoppedTransfer();
    const QString automatic = home.filePath("auto.iif");
    GetParam().change(automatic);
    const bool holds = GetParam().stillHolds;
    const QString id = QString::number(poll);

    // The automatic transfer again: the question before auto.iif is replaced (No, the default).
    if (QFile::exists(automatic)) {
        choose(TMainApp::Ledgrin);
        press("Transfer");
        const qsizetype before = dialogs.messages.size();
        click("Transfer", 1);
        const QString replace = "The file specified already exists, click Yes to Overwrite or No to \ncancel.";
        EXPECT_EQ(askedSince(before), QStringList{holds ? replace + "\nThe file already holds poll " + id + ", written by "
                                                                    "a transfer that was stopped before it could "
                                                                    "record it."
                                                        : replace});
    }

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    const qsizetype before = dialogs.messages.size();
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "hand.iif"), hotSale());
    EXPECT_EQ(askedSince(before),
              holds ? QStringList{leftInAuto(poll) + "\nWrite poll " + id + " through \"Hot\" again?"} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, QbStoppedCopyTest, ::testing::ValuesIn(kCopyChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfer stopped after its file took its name left the poll in auto.iif unmarked. Every
// question about the poll says what the record knows of it: unmarked, the stopped transfer
// alone; once written by hand through "Hot", the map and the file it went into beside the
// stopped transfer's file, asked through "Hot" again or through another map, and by the
// automatic transfer into another file.
TEST_F(QbTransferTest, EveryQuestionAboutAPollAStoppedTransferLeftSaysWhatTheRecordKnows)
{
    const qint64 poll = coffeeShopPollLeftByAStoppedTransfer();
    const QString id = QString::number(poll);
    const QString inAuto = leftInAuto(poll);
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    qsizetype before = dialogs.messages.size();
    dialogs.answerMessage(platform::MessageButton::Yes);
    EXPECT_EQ(transfer(screen, "hand.iif"), hotSale());
    EXPECT_EQ(askedSince(before), QStringList{inAuto + "\nWrite poll " + id + " through \"Hot\" again?"});

    const QString throughHot = alreadyThrough(poll, " through map \"Hot\" into " + home.filePath("hand.iif"));
    for (const char* map : {"Hot", "Bakery"}) {
        SCOPED_TRACE(map);
        chooseMap(screen, map);
        clickPoll(screen, poll);
        before = dialogs.messages.size();
        QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
        EXPECT_EQ(askedSince(before),
                  QStringList{throughHot + "\n" + inAuto + "\nWrite poll " + id + " through \"" + map + "\" again?"});
    }

    const QString other = home.filePath("other.iif");
    ASSERT_TRUE(qb::writeAutoTransferSettings({other, false, 1}));
    press("Transfer");
    before = dialogs.messages.size();
    click("Transfer", 1);   // Enter: No
    EXPECT_EQ(askedSince(before),
              QStringList{throughHot + "\n" + inAuto + "\nWrite it into " + other + " as well? No leaves it out of this "
                                                                                     "transfer."});
    EXPECT_FALSE(QFile::exists(other));
}

// What a write killed before its file took its name left beside it goes at the start of every
// move that may write an IIF file, also one that stops before it writes: the item file
// refused or declined, a transfer by hand with nothing chosen, declined or cancelled, the
// automatic transfer declined, with its settings refused or missing. The user's file at the
// name stays as it was.
TEST_F(QbTransferTest, EveryMoveThatMayWriteRemovesWhatAKilledWriteLeftAlsoWhenItStops)
{
    const qint64 poll = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    oneItemReady();
    const QString file = home.filePath("auto.iif");
    WriteWholeFile(file, "mine\r\n");
    const auto leftovers = [this] { return QDir(home.path()).entryList({"auto.iif.norva-*"}, QDir::Files); };
    // Poll written through "Hot" already: through "Hot" again is asked first.
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    ASSERT_EQ(transfer(screen, "hand.iif"), hotSale());
    // `fileAnswer`: the file chosen in the save dialog, empty for Cancel; unset: none is shown.
    const auto manual = [&](const char* map, bool choosePoll, const std::optional<QString>& fileAnswer) {
        screen = openManual();
        ASSERT_TRUE(screen);
        chooseMap(screen, map);
        if (choosePoll)
            clickPoll(screen, poll);
        if (fileAnswer)
            answerFile(*fileAnswer);
        QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    };
    const auto automaticTransfer = [&] {
        choose(TMainApp::Ledgrin);
        press("Transfer");
        click("Transfer", 1);   // Enter: No
    };
    const auto itemFile = [&](const QString& fileAnswer) {
        TQBSetupArea* setup = openItemTab();
        ASSERT_TRUE(setup);
        answerFile(fileAnswer);
        QTest::mouseClick(setup->btnCreateQBFile, Qt::LeftButton);   // Enter: No
    };
    struct Move {
        const char* what;
        std::function<void()> run;
        QString told;   // the last message: the move's own, so it stopped where it should
    };
    const Move moves[] = {
        {"item file, No to replacing the file", [&] { itemFile(file); },
         "The file you are creating already exists. Click Yes to overwrite it."},
        {"item file, the file dialog cancelled", [&] { itemFile(""); }, ""},
        {"by hand, no poll chosen", [&] { manual("Hot", false, std::nullopt); }, "Please select report(s) to transfer."},
        {"by hand, No to writing the poll again", [&] { manual("Hot", true, std::nullopt); },
         alreadyThrough(poll, " through map \"Hot\" into " + home.filePath("hand.iif")) + "\nWrite poll " +
             QString::number(poll) + " through \"Hot\" again?"},
        {"by hand, the file dialog cancelled", [&] { manual("Bakery", true, ""); }, ""},
        {"by hand, No to replacing the file", [&] { manual("Bakery", true, file); },
         "The file specified already exists. Click Yes to overwrite the file."},
        {"automatically, No to replacing the file", automaticTransfer,
         "The file specified already exists, click Yes to Overwrite or No to \ncancel."},
        {"automatically, its settings refused",
         [&] {
             WriteWholeFile(qb::autoTransferFilePath(), file.toUtf8() + "\r\nQ\r\n1\r\n");
             automaticTransfer();
         },
         "AutoTransfer.txt, line 2: \"Q\" is neither X nor Z. Please Set Up the Auto Transfer area again; nothing was "
         "transferred."},
        {"automatically, its settings missing",
         [&] {
             ASSERT_TRUE(QFile::remove(qb::autoTransferFilePath()));
             automaticTransfer();
         },
         "Please Set Up the Auto Transfer area before using this option."},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        ASSERT_TRUE(dialogs.allAnswersUsed());
        stopATransferBeforeItsCommit(file);
        ASSERT_EQ(leftovers().size(), 1);
        const qsizetype before = dialogs.messages.size();
        move.run();
        EXPECT_TRUE(leftovers().isEmpty()) << qPrintable(leftovers().join(' '));
        EXPECT_EQ(ReadWholeFile(file), "mine\r\n");
        if (!move.told.isEmpty()) {
            ASSERT_GT(dialogs.messages.size(), before);
            EXPECT_EQ(dialogs.messages.constLast().text, move.told);
        } else {
            EXPECT_EQ(dialogs.messages.size(), before);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));
}

// The program killed while it wrote an IIF file left its temporary beside the file: the next
// start removes it, before any screen writes there.
TEST_F(QbTransferTest, WhatAWriteKilledWithTheProgramLeftGoesAtTheNextStart)
{
    const QString file = home.filePath("auto.iif");
    stopATransferBeforeItsCommit(file);
    const auto besideIt = [this] { return QDir(home.path()).entryList({"auto.iif*"}, QDir::Files, QDir::Name); };
    ASSERT_EQ(besideIt().size(), 1);
    form.reset();
    form = std::make_unique<TfrmMainMenu>(programOptions(nullptr));
    form->show();
    EXPECT_TRUE(besideIt().isEmpty()) << qPrintable(besideIt().join(' '));
}

// The record as a version before this one wrote it: a line named the file written last only,
// a map's row every file it wrote the poll into, and nothing said which of them were written
// over since. Poll three written into a.iif, then again into b.iif: the question over b.iif
// does not say no other file holds poll three (a.iif may), and the repeat question names
// b.iif as holding it and a.iif as perhaps holding it.
TEST_F(QbTransferTest, ARecordOfAnEarlierVersionIsReadAsItWasWritten)
{
    const auto [three, five] = threeAndFive();
    const QString a = home.filePath("a.iif");
    const QString b = home.filePath("b.iif");
    ASSERT_TRUE(threeWrittenTwice(three, "a.iif", "b.iif"));
    // Another screen in its place: the manual screen lets its table go.
    press("Machine");
    click("Machine", 1);
    // As the earlier version left it.
    {
        platform::Table lines(qb::moduleFolder(), qb::kTransferredLines);
        lines.open();
        for (bool more = lines.first(); more; more = lines.next()) {
            lines.edit();
            lines.setValue("OutFile", b);
            lines.setValue("AllFiles", QVariant());
            lines.post();
        }
        platform::Table maps(qb::moduleFolder(), qb::kTransferredMaps);
        maps.open();
        for (bool more = maps.first(); more; more = maps.next()) {
            ASSERT_EQ(maps.value("OutFile").toString(), a + "\n" + b);
            maps.edit();
            maps.setValue("AllFiles", QVariant());
            maps.post();
        }
    }
    ASSERT_TRUE(QFile::remove(qb::moduleFolder() + "/TransferFiles.dat")) << qPrintable(QDir(qb::moduleFolder()).entryList().join(' '));

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Bakery");
    clickPoll(screen, five);
    answerFile(b);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text,
              "The file specified already exists. Click Yes to overwrite the file.\nAn earlier version wrote poll " +
                  QString::number(three) + " into " + a + " too, which holds it still unless that version wrote over it "
                  "since: it did not record that.");
    EXPECT_EQ(ReadWholeFile(b), twoCoffees());

    chooseMap(screen, "Hot");
    clickPoll(screen, three);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No
    EXPECT_EQ(dialogs.messages.constLast().text,
              writeAgain(three, " through map \"Hot\" into " + b + " and perhaps " + a + " (an earlier version wrote it "
                         "there and did not record whether it wrote over it since)", "Hot"));
}

// A transfer stopped after its file took its name, before it marked its polls (auto.iif
// whole, nothing marked): the poll is in auto.iif. Written by hand into another file, or by an
// automatic transfer into another file, it is asked about first, No the default, so that
// QuickBooks is not given it twice without a word.
TEST_F(QbTransferTest, APollAStoppedTransferLeftInItsFileIsAskedAboutBeforeItGoesElsewhere)
{
    const qint64 poll = coffeeShopPollLeftByAStoppedTransfer();
    ASSERT_TRUE(transferred().isEmpty());
    const QString id = QString::number(poll);
    const QString inAuto = leftInAuto(poll);

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    const qsizetype before = dialogs.messages.size();
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);   // Enter: No; no file is asked for
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.messages.constLast().text, inAuto + "\nWrite poll " + id + " through \"Hot\" again?");
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_FALSE(QFile::exists(home.filePath("hand.iif")));
    EXPECT_TRUE(transferred().isEmpty());

    // The automatic transfer into another file: asked too; No leaves the poll out.
    const QString other = home.filePath("other.iif");
    ASSERT_TRUE(qb::writeAutoTransferSettings({other, false, 1}));
    press("Transfer");
    click("Transfer", 1);
    EXPECT_EQ(dialogs.messages.at(before + 1).text,
              inAuto + "\nWrite it into " + other + " as well? No leaves it out of this transfer.");
    EXPECT_EQ(dialogs.messages.at(before + 1).defaultButton, platform::MessageButton::No);
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(transferred().isEmpty());

    // Yes writes it there.
    dialogs.answerMessage(platform::MessageButton::Yes);
    click("Transfer", 1);
    EXPECT_EQ(ReadWholeFile(other), bakerySale() + coldSale() + hotSale());
    EXPECT_EQ(transferred(), QSet<qint64>{poll});
}

// A temporary a killed transfer left beside its file goes with the next transfer, also one
// that writes nothing (nothing waiting).
TEST_F(QbTransferTest, ATransferThatWritesNothingStillRemovesWhatAKilledOneLeft)
{
    coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    const QString automatic = autoTransfer();
    const QByteArray whole = bakerySale() + coldSale() + hotSale();
    ASSERT_EQ(ReadWholeFile(automatic), whole);
    const auto besideIt = [this] { return QDir(home.path()).entryList({"auto.iif*"}, QDir::Files, QDir::Name); };
    stopATransferBeforeItsCommit(automatic);
    ASSERT_EQ(besideIt().size(), 2) << qPrintable(besideIt().join(' '));
    expectNothingWaiting(automatic, whole);
    EXPECT_EQ(besideIt(), QStringList{"auto.iif"});
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));
}

// Poll three's COFFEE written by hand through "Hot" into a.iif, then again into b.iif; then
// poll five's BAGEL through "Bakery" saved over b.iif, then over a.iif. Each question before
// a file is replaced names exactly the polls only that file holds, and the repeat question
// only the files that still hold the poll.
TEST_F(QbTransferTest, ACopyWrittenAgainByHandThenEachCopyOverwrittenIsAskedAsTheFilesHoldIt)
{
    hotColdBakery();
    const qint64 three = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
    addPluRow(three, 1, 2, 2.5);
    const qint64 five = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 9), QTime(21, 15)), "Z", 1);
    addPluRow(five, 4, 3, 5.25);
    const QString a = home.filePath("a.iif");
    const QString b = home.filePath("b.iif");
    const QString c = home.filePath("c.iif");
    // Worked by hand: COFFEE 2 for 2.50, BAGEL 3 for 5.25 on 9 March, no tax.
    const QByteArray coffee = noTaxSale("2.50", "SPL\t1\tSales\t-2.5\tCoffee Sales\t-2\tCoffee\tY\t\t\t\r\n");
    const QByteArray bagel = noTaxSale("5.25", "SPL\t1\tSales\t-5.25\tBagel Sales\t-3\tBagel\tN\t\t\t\r\n")
                                 .replace("03/08/04", "03/09/04");
    const QString replace = "The file specified already exists. Click Yes to overwrite the file.";
    const QString onlyThree = "\nNo other file holds what was written of poll " + QString::number(three) +
                              ": once the file is overwritten, those sales are in the books only if QuickBooks "
                              "imported it already, as no transfer writes them again by itself.";
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    // The questions one run of the screen asked (Yes or No), the closing message left out.
    qsizetype before = 0;
    const auto asked = [&] {
        QStringList texts;
        for (qsizetype i = before; i < dialogs.messages.size(); ++i)
            if (dialogs.messages[i].buttons.testFlag(platform::MessageButton::No))
                texts << dialogs.messages[i].text;
        return texts;
    };
    const auto transferAnswering = [&](const QString& name, QList<platform::MessageButton> answers) {
        before = dialogs.messages.size();
        for (const platform::MessageButton answer : answers)
            dialogs.answerMessage(answer);
        return transfer(screen, name);
    };

    chooseMap(screen, "Hot");
    clickPoll(screen, three);
    EXPECT_EQ(transferAnswering("a.iif", {}), coffee);
    clickPoll(screen, three);
    EXPECT_EQ(transferAnswering("b.iif", {platform::MessageButton::Yes}), coffee);
    EXPECT_EQ(asked(), QStringList{writeAgain(three, " through map \"Hot\" into " + a, "Hot")});

    // Over b.iif: a.iif still holds poll three, so the question alone.
    chooseMap(screen, "Bakery");
    clickPoll(screen, five);
    EXPECT_EQ(transferAnswering("b.iif", {platform::MessageButton::Yes}), bagel);
    EXPECT_EQ(asked(), QStringList{replace});

    // Over a.iif: the only copy of poll three's coffee.
    clickPoll(screen, five);
    EXPECT_EQ(transferAnswering("a.iif", {platform::MessageButton::Yes, platform::MessageButton::Yes}), bagel);
    EXPECT_EQ(asked(), (QStringList{writeAgain(five, " through map \"Bakery\" into " + b, "Bakery"), replace + onlyThree}));
    EXPECT_EQ(dialogs.messages[before + 1].defaultButton, platform::MessageButton::No);
    EXPECT_EQ(writtenAt(three, "PLU 1"), QStringList{"Hot -> "}) << "written, in no file now";

    // The repeat question names no file that no longer holds the coffee; No, the default.
    chooseMap(screen, "Hot");
    clickPoll(screen, three);
    before = dialogs.messages.size();
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text, writeAgain(three, " through map \"Hot\" into files overwritten since", "Hot"));
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_EQ(ReadWholeFile(a), bagel);

    // Yes writes it into c.iif, which alone holds it then: both questions say so, and Enter
    // keeps the file.
    clickPoll(screen, three);
    EXPECT_EQ(transferAnswering("c.iif", {platform::MessageButton::Yes}), coffee);
    clickPoll(screen, three);
    EXPECT_EQ(transferAnswering("c.iif", {platform::MessageButton::Yes}), coffee);
    EXPECT_EQ(asked(), (QStringList{writeAgain(three, " through map \"Hot\" into " + c, "Hot"), replace + onlyThree}));

    // Poll five is in a.iif and b.iif: replacing either asks the question alone.
    chooseMap(screen, "Bakery");
    clickPoll(screen, five);
    EXPECT_EQ(transferAnswering("b.iif", {platform::MessageButton::Yes}), bagel);
    EXPECT_EQ(asked(), (QStringList{writeAgain(five, " through map \"Bakery\" into " + b + " and " + a, "Bakery"), replace}));
}

// The item list written over a transfer's file replaces it too: its question names the polls
// only that file holds, No its default; after Yes the record knows the file holds them no more.
TEST_F(QbTransferTest, TheItemListWrittenOverATransferFileIsAskedAndTheRecordFollows)
{
    hotColdBakery();
    const qint64 three = addPoll("tEcrRptSam4s7000PLU", QDateTime(QDate(2004, 3, 8), QTime(21, 15)), "Z", 1);
    addPluRow(three, 1, 2, 2.5);
    const QByteArray coffee = noTaxSale("2.50", "SPL\t1\tSales\t-2.5\tCoffee Sales\t-2\tCoffee\tY\t\t\t\r\n");
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, three);
    EXPECT_EQ(transfer(screen, "a.iif"), coffee);
    const QString a = home.filePath("a.iif");

    oneItemReady();
    TQBSetupArea* setup = openItemTab();
    ASSERT_TRUE(setup);
    const QString question = "The file you are creating already exists. Click Yes to overwrite it.\nNo other file holds "
                             "what was written of poll " + QString::number(three) + ": once the file is overwritten, "
                             "those sales are in the books only if QuickBooks imported it already, as no transfer "
                             "writes them again by itself.";
    answerFile(a);
    QTest::mouseClick(setup->btnCreateQBFile, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text, question);
    EXPECT_EQ(dialogs.messages.constLast().defaultButton, platform::MessageButton::No);
    EXPECT_EQ(ReadWholeFile(a), coffee);

    answerFile(a);
    dialogs.answerMessage(platform::MessageButton::Yes);
    QTest::mouseClick(setup->btnCreateQBFile, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text, "QuickBooks File Creation Successful (" + a + ").");
    EXPECT_EQ(ReadWholeFile(a), "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tPURCHASEDESC\tACCNT\tASSETACCNT\tCOGSACCNT\tPRICE\t"
                                "TAXABLE\r\nINVITEM\t4011\tINVENTORY\tBANANAS\tBANANAS\tSales\tInventory Asset\tCost of "
                                "Goods Sold\t1.5\tY\r\n");
    EXPECT_EQ(writtenAt(three, "PLU 1"), QStringList{"Hot -> "});

    // Written over again, the item list is asked the question alone.
    answerFile(a);
    QTest::mouseClick(setup->btnCreateQBFile, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text, "The file you are creating already exists. Click Yes to overwrite it.");

    // The repeat question knows no file holds the coffee now.
    press("Transfer");
    click("Transfer", 0);
    screen = shown<TManualTransfer>();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, three);
    QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.constLast().text, writeAgain(three, " through map \"Hot\" into a file overwritten since", "Hot"));
}

// A transfer stopped before its file took its name (the program killed) leaves its temporary
// beside the file; the next transfer removes it, and only it: the user's files named like a
// temporary stay.
TEST_F(QbTransferTest, WhatAStoppedTransferLeftBesideItsFileTheNextOneRemoves)
{
    const qint64 poll = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    const QString automatic = home.filePath("auto.iif");
    for (const char* mine : {"auto.iif.JdvJmh", "auto.iif.norva-Ab12Cd"})
        WriteWholeFile(home.filePath(mine), "");
    const auto besideIt = [this] { return QDir(home.path()).entryList({"auto.iif*"}, QDir::Files, QDir::Name); };
    stopATransferBeforeItsCommit(automatic);
    ASSERT_EQ(besideIt().size(), 3) << qPrintable(besideIt().join(' '));

    EXPECT_EQ(autoTransfer(), automatic);
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + coldSale() + hotSale());
    EXPECT_EQ(besideIt(), (QStringList{"auto.iif", "auto.iif.JdvJmh", "auto.iif.norva-Ab12Cd"}));

    // Stopped again; this time a transfer by hand into another file comes next.
    stopATransferBeforeItsCommit(automatic);
    ASSERT_EQ(besideIt().size(), 4);
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    dialogs.answerMessage(platform::MessageButton::Yes);   // write it again
    EXPECT_EQ(transfer(screen, "hand.iif"), hotSale());
    EXPECT_EQ(besideIt(), (QStringList{"auto.iif", "auto.iif.JdvJmh", "auto.iif.norva-Ab12Cd"}));
}

// A map included after the automatic transfer went over a poll does not write it
// automatically: ticking "Include" says so, naming the poll; Manual Transfer writes it
// through the map, only the line no map wrote (SCONE), not the coffee "Hot" wrote.
TEST_F(QbTransferTest, AMapIncludedLateNamesThePollsItPassesOverAndWritesOnlyNewLinesByHand)
{
    const qint64 poll = coffeeShopPoll();
    addPluRow(poll, 5, 2, 3);   // SCONE 2 for 3.00, mapped nowhere yet
    item("Iced Tea", "Drink Sales", "2", false);
    item("Scone", "Sales", "1.5", false);
    hotColdBakery();
    const QString automatic = autoTransfer();
    EXPECT_EQ(ReadWholeFile(automatic), bakerySale() + coldSale() + hotSale());

    makeMap(qb::PluMap, "Late", qb::PluMapItemColumns::kLayout, {{"DepAcct", "Undeposited Funds"}},
            {{{"PLUCode", 1}, {"Description", "Coffee"}, {"QBItem", "Coffee"}},
             {{"PLUCode", 5}, {"Description", "Scone"}, {"QBItem", "Scone"}}},
            4);
    append(pollingReports(), qb::kAutoTransfer,
           {{"MapName", "Late"}, {"MapType", qb::PluMap}, {"MachineId", machineId}, {"ModelName", "ER - 7000"},
            {"ReportName", qb::reportClass("ER - 7000", "", qb::PluMap)}, {"Include", false}});
    include("Late", true);
    const QString id = QString::number(poll);
    EXPECT_EQ(dialogs.messageTexts().constLast(),
              "The automatic transfer went over poll " + id + " before map \"Late\" was included: it writes through "
              "\"Late\" only the polls after it. \"Manual Transfer\" writes it through \"Late\", leaving out the lines "
              "written already.");

    expectNothingWaiting(automatic, bakerySale() + coldSale() + hotSale());

    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Late");
    clickPoll(screen, poll);
    const qsizetype before = dialogs.messages.size();
    EXPECT_EQ(transfer(screen, "late.iif"), noTaxSale("3.00", "SPL\t1\tSales\t-3\tScone Sales\t-2\tScone\tN\t\t\t\r\n"));
    EXPECT_EQ(dialogs.messages.size(), before + 1);   // "Late" never wrote it: nothing asked
}

// The output file's folder cannot be written (a disk mounted read-only): the message names
// the system's cause and what helps; nothing is written or marked.
TEST_F(QbTransferTest, AnOutputFolderThatCannotBeWrittenIsNamedWithItsCause)
{
    const qint64 poll = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    const QString folder = home.filePath("readonly");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString output = folder + "/auto.iif";
    ASSERT_TRUE(qb::writeAutoTransferSettings({output, false, 1}));
    choose(TMainApp::Ledgrin);
    press("Transfer");
    {
        const platform::ReadOnlyFolder readOnly(folder);
        if (!readOnly.ok())
            GTEST_SKIP() << readOnly.why().toStdString();
        click("Transfer", 1);
        EXPECT_EQ(dialogs.messageTexts().constLast(),
                  "AutoTransfer.txt, line 1: the folder of the output file \"" + platform::startOf(output) +
                      "\" cannot be written: " +
                      readOnly.refusal() + ". Choose a file in a folder that can be written (page \"Setup Options\", "
                      "tab \"Auto Transfer Options\", \"Browse\"), or make that folder writable for this user; nothing "
                      "was transferred.");
    }
    EXPECT_FALSE(QFile::exists(output));
    qb::updateManualTransfer();
    EXPECT_TRUE(transferred().isEmpty());
    EXPECT_NE(poll, 0);
}

// A transfer killed at each moment of its write: its name listed, its temporary made, the
// temporary listed, or its file in place before the marks are saved. The next automatic and
// by-hand transfers leave no temporary of ours beside the user's files, and the question
// before a file a stopped transfer put in place says the file holds its polls already.
class QbStoppedTransferTest : public QbTransferTest, public ::testing::WithParamInterface<platform::WriteStep> {
protected:
    // Runs `transfer` in a child that ends, as a killed program does, at the step under test.
    void stopped(const std::function<void()>& transfer)
    {
        ASSERT_TRUE(platform::testing::runStoppedAt(GetParam(), transfer));
    }
    QStringList beside(const QString& file) const
    {
        return QDir(home.path()).entryList({file + "*"}, QDir::Files, QDir::Name);
    }
    bool put() const { return GetParam() == platform::WriteStep::Renamed; }
};

TEST_P(QbStoppedTransferTest, NoTemporaryOutlivesTheNextTransferAndAFileInPlaceSaysItsPolls)
{
    const qint64 poll = coffeeShopPoll();
    item("Iced Tea", "Drink Sales", "2", false);
    hotColdBakery();
    const QString automatic = home.filePath("auto.iif");
    WriteWholeFile(home.filePath("auto.iif.norva-Ab12Cd"), "");   // the user's, named as ours are
    ASSERT_TRUE(qb::writeAutoTransferSettings({automatic, false, 1}));
    const QByteArray whole = bakerySale() + coldSale() + hotSale();
    stopped([&] { qb::runAutoTransfer(qb::readAutoTransferFile().settings); });
    EXPECT_EQ(QFile::exists(automatic), put());
    EXPECT_TRUE(transferred().isEmpty());
    const QString holds = "\nThe file already holds poll " + QString::number(poll) +
                          ", written by a transfer that was stopped before it could record it.";

    // The automatic transfer: the question (when the file is in place) says what it holds.
    if (put())
        dialogs.answerMessage(platform::MessageButton::Yes);
    const qsizetype before = dialogs.messages.size();
    EXPECT_EQ(autoTransfer(), automatic);
    if (put())
        EXPECT_EQ(dialogs.messages.at(before).text,
                  "The file specified already exists, click Yes to Overwrite or No to \ncancel." + holds);
    EXPECT_EQ(ReadWholeFile(automatic), whole);
    EXPECT_EQ(beside("auto.iif"), (QStringList{"auto.iif", "auto.iif.norva-Ab12Cd"}));
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));
    EXPECT_EQ(transferred(), QSet<qint64>{poll});

    // By hand through "Hot", written again.
    const QString hand = home.filePath("hand.iif");
    stopped([&] {
        qb::updateManualTransfer();
        QList<qb::TransferPoll> polls;
        for (const qb::TransferPoll& row : qb::readManualTransfer())
            if (row.pollId == poll)
                polls << row;
        qb::transferPolls(mapChoice(qb::PluMap, "Hot"), polls, hand, {poll});
    });
    EXPECT_EQ(QFile::exists(hand), put());
    TManualTransfer* screen = openManual();
    ASSERT_TRUE(screen);
    chooseMap(screen, "Hot");
    clickPoll(screen, poll);
    dialogs.answerMessage(platform::MessageButton::Yes);   // write it again
    if (put())
        dialogs.answerMessage(platform::MessageButton::Yes);
    const qsizetype byHand = dialogs.messages.size();
    EXPECT_EQ(transfer(screen, "hand.iif"), hotSale());
    if (put())
        EXPECT_EQ(dialogs.messages.at(byHand + 1).text,
                  "The file specified already exists. Click Yes to overwrite the file." + holds);
    EXPECT_EQ(beside("hand.iif"), QStringList{"hand.iif"});
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));

    // Written and recorded, the file holds nothing unrecorded (and auto.iif holds the poll
    // too): the question alone.
    clickPoll(screen, poll);
    dialogs.answerMessage(platform::MessageButton::Yes);   // write it again; Enter on the question
    EXPECT_EQ(transfer(screen, "hand.iif"), hotSale());
    EXPECT_EQ(dialogs.messages.constLast().text, "The file specified already exists. Click Yes to overwrite the file.");
}

INSTANTIATE_TEST_SUITE_P(Moments, QbStoppedTransferTest, ::testing::ValuesIn(platform::testing::kEveryWriteStep),
                         [](const auto& info) { return platform::testing::writeStepName(info.param); });

}  // namespace
