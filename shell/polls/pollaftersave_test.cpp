// A job that asks for automatic export and print, run through the queue against the
// register simulator: the stored poll is written to its file and printed to PDF; a failed
// export marks the job's item.
#include "shell/polls/pollstestbed.h"
#include "shell/polls/tfrmallpolls.h"
#include "shell/queue/queuetestbed.h"

using namespace queuetest;

namespace {

class AutoExportTest : public QueueTestBed {
protected:
    void SetUp() override
    {
        QueueTestBed::SetUp();
        QDir().mkpath(home.filePath("Templates"));
        TemplateFile::save(home.filePath("Templates/TestSales.rtm"),
                           DefaultTemplates::pollReport("Sales", {{"Code", "Code", 30}, {"Amount", "Amount", 30}}));
        pdf = home.filePath("auto.pdf");
        Report::setPrinterSetup([this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        });
        reportWindowsSlot().install(&windows);
        installPollBrowser();
    }

    void TearDown() override
    {
        reportWindowsSlot().install(nullptr);
        Report::setPrinterSetup({});
        QueueTestBed::TearDown();
    }

    // Queues a poll of REG1 whose item asks for export to `file` and print.
    void queueAutoPoll(const QString& file)
    {
        queue("REG1", {{kPoll, 0}});
        Table items(dataFolder(), "PendingItems");
        items.open();
        ASSERT_TRUE(items.last());
        items.edit();
        items.setValue("AutoExport", true);
        items.setValue("AutoPrint", true);
        items.setValue("ExportAction", 1);
        items.setValue("ExportFileName", file);
        items.post();
    }

    PollReportWindows windows;
    QString pdf;
};

TEST_F(AutoExportTest, APolledReportIsExportedAndPrinted)
{
    simulate();
    queueAutoPoll(home.filePath("sales.txt"));
    ASSERT_TRUE(pending->RunPending(0));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].itemStatuses, QList<int>{kGood}) << h[0].log.toStdString();
    EXPECT_EQ(ReadWholeFile(home.filePath("sales.txt")), "PollId,Code,Amount,Quantity\r\n1,10,500,\r\n1,11,-20,\r\n");
    const QString text = pollstest::pdfText(pdf);
    EXPECT_TRUE(text.contains("500")) << text.toStdString();
}

TEST_F(AutoExportTest, AnExportThatFailsMarksTheItemWithItsReason)
{
    simulate();
    queueAutoPoll(home.filePath("no/such/folder/sales.txt"));
    ASSERT_TRUE(pending->RunPending(0));
    const QList<HistoryRow> h = history();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].itemStatuses, QList<int>{kFailed});
    EXPECT_TRUE(h[0].log.contains("Automatic export failed")) << h[0].log.toStdString();
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), 1);   // the poll itself is kept
}

}  // namespace
