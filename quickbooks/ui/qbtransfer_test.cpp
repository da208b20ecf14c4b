// The transfers as a user runs them from the mode's Transfer page: polls clicked on the
// manual screen and written through a map, and the automatic transfer of the same polls.
#include "quickbooks/ui/testing/qbmodebed.h"
#include "quickbooks/ui/tmanualtransfer.h"

#include "quickbooks/autotransferfile.h"
#include "quickbooks/testing/qbexportbed.h"

#include <QButtonGroup>
#include <QAbstractButton>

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
    QByteArray transfer(TManualTransfer* screen, const QString& name)
    {
        const QString path = home.filePath(name);
        answerFile(path);
        QTest::mouseClick(screen->btnTransfer, Qt::LeftButton);
        return ReadWholeFile(path);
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
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second}));

    // A plain click selects that poll alone; a transferred poll is written again after a notice.
    clickPoll(screen, first);
    EXPECT_EQ(transfer(screen, "again.iif"), kGoldenCashSale);
    EXPECT_TRUE(dialogs.messageTexts().contains("This report (PollId : " + QString::number(first) + ") has already been transferred."));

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
    EXPECT_EQ(transferred(), (QSet<qint64>{first, second}));

    // Again: the file exists; No keeps it and runs nothing.
    dialogs.answerMessage(platform::MessageButton::No);
    const qsizetype shown = dialogs.messages.size();
    click("Transfer", 1);
    ASSERT_EQ(dialogs.messages.size(), shown + 1);
    EXPECT_EQ(dialogs.messages.constLast().text, "The file specified already exists, click Yes to Overwrite or No to \ncancel.");
    EXPECT_EQ(ReadWholeFile(home.filePath("auto.iif")), kGoldenCashSale + later);
}

TEST_F(QbTransferTest, AutomaticTransferNeedsItsSettings)
{
    choose(TMainApp::Ledgrin);
    press("Transfer");
    click("Transfer", 1);
    EXPECT_EQ(dialogs.messageTexts().constLast(), "Please Set Up the Auto Transfer area before using this option.");
}

}  // namespace
