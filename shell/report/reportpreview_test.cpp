#include "shell/report/reportpreview.h"

#include "platform/desktop/scripteddialogs.h"
#include "shell/report/report.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reportengine.h"
#include "shell/report/salesreportfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

ReportDocument threePages()
{
    QList<QVariantList> rows;
    for (int i = 0; i < 8; ++i)
        rows.append({i, 1 + i / 3, QString("Item %1").arg(i), 1.0});
    RowsDataSource data({"Id", "Dept", "Item", "Amount"}, rows);
    ReportEngine engine(salesfixture::reportTemplate());
    engine.setPipeline("DBPipeline", &data);
    return engine.run();
}

QToolButton* button(ReportPreview& p, const char* name)
{
    return p.findChild<QToolButton*>(name);
}

}  // namespace

TEST(ReportPreview, PagesZoomAndPrint)
{
    ReportPreview preview(threePages());
    ASSERT_EQ(preview.document().pageCount(), 3);
    preview.resize(800, 400);   // wider than the 100 x 60 mm page is tall
    preview.show();

    struct Step {
        const char* button;
        int page;
        bool priorEnabled, nextEnabled;
    };
    const Step steps[] = {
        {"btnNext", 1, true, true}, {"btnLast", 2, true, false}, {"btnNext", 2, true, false},
        {"btnPrior", 1, true, true}, {"btnFirst", 0, false, true},
    };
    for (const Step& s : steps) {
        button(preview, s.button)->click();
        EXPECT_EQ(preview.currentPage(), s.page) << s.button;
        EXPECT_EQ(button(preview, "btnPrior")->isEnabled(), s.priorEnabled) << s.button;
        EXPECT_EQ(button(preview, "btnNext")->isEnabled(), s.nextEnabled) << s.button;
    }

    // It opens at page width; the whole page is smaller, 200 % of the screen larger.
    EXPECT_EQ(preview.zoom(), ReportPreview::Zoom::PageWidth);
    const double pageWidth = preview.dotsPerMm();
    EXPECT_EQ(preview.pageImage().width(), qRound(100 * pageWidth));
    preview.setZoom(ReportPreview::Zoom::WholePage);
    EXPECT_LT(preview.dotsPerMm(), pageWidth);
    auto* zoom = preview.findChild<QComboBox*>("cbxZoom");
    EXPECT_EQ(zoom->currentText(), "Whole Page");
    preview.setZoom(ReportPreview::Zoom::Percent, 200);
    EXPECT_NEAR(preview.dotsPerMm(), 2 * preview.logicalDpiX() / 25.4, 1e-9);

    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService scoped(dialogs);
    QTemporaryDir dir;
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("out.pdf"));
    });
    dialogs.answerPrint(true);
    button(preview, "btnPrint")->click();
    Report::setPrinterSetup({});
    EXPECT_GT(QFileInfo(dir.filePath("out.pdf")).size(), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Opened as a report opens it, with no resize after: the page is drawn at page width at once,
// not at the size the page area had before its first layout.
TEST(ReportPreview, OpensDrawnAtPageWidth)
{
    ReportPreview preview(threePages());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QWidget* room = preview.findChild<QScrollArea*>()->viewport();
    EXPECT_GT(preview.pageImage().width(), room->width() * 3 / 4) << "room " << room->width();
    EXPECT_LE(preview.pageImage().width(), room->width());
    EXPECT_EQ(preview.findChild<QLabel*>("lblPage")->width(), preview.pageImage().width());
}

// Without a printer Qt prints to a PDF file that has no name. The preview's Print offers the
// print dialog, whose PDF file output prints; a dialog left without a file, and a print
// straight to the printer (which may run unattended), say that no printer is installed.
TEST(ReportPreview, PrintWithNoPrinterOffersAPdfFileOrSaysWhy)
{
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService scoped(dialogs);
    QTemporaryDir dir;
    Report::setPrinterSetup([](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName({});
    });
    ReportPreview preview(threePages());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QToolButton* print = button(preview, "btnPrint");

    dialogs.answerPrint([&](QPrinter& p) {
        p.setOutputFileName(dir.filePath("chosen.pdf"));
        return true;
    });
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    EXPECT_GT(QFileInfo(dir.filePath("chosen.pdf")).size(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    dialogs.answerPrint(true);
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().text, "No printer is installed: choose to print to a PDF file in the print dialog.");

    try {
        Report::printDocument(threePages(), false);
        ADD_FAILURE() << "printed nowhere";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith("No printer is installed: the report was not printed.")) << e.message().toStdString();
    }
    EXPECT_TRUE(dialogs.allAnswersUsed());
    Report::setPrinterSetup({});
}
