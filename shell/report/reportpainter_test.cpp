#include "shell/report/reportpainter.h"

#include "shell/report/reportdatasource.h"
#include "shell/report/reportengine.h"
#include "shell/report/reporterror.h"
#include "shell/report/salesreportfixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text of one page of a PDF as poppler reads it.
QString pdfPageText(const QString& path, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

ReportDocument salesDocument()
{
    RowsDataSource rows({"Id", "Dept", "Item", "Amount"},
                        {{1, 1, "Apples", 10.0}, {2, 1, "Bread", 20.5}, {3, 1, "Cheese", -5.25},
                         {4, 2, "Dates", 1000.0}, {5, 2, "Eggs", 2.0}, {6, 2, "Figs", 3.0}, {7, 2, "Grapes", 4.0},
                         {8, 3, "Honey", 7.75}});
    ReportEngine engine(salesfixture::reportTemplate());
    engine.setPipeline("DBPipeline", &rows);
    return engine.run();
}

}  // namespace

TEST(ReportPainter, PdfHoldsEachPageWithItsTotalsAndNumbers)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sales.pdf");
    const ReportDocument doc = salesDocument();
    ReportPainter::writePdf(doc, pdf);

    struct PageCase {
        QStringList present;
        QStringList absent;
    };
    const std::vector<PageCase> pages = {
        {{"Sales by Department", "Page 1 of 3", "Apples", "(5.25)", "Department total", "25.25", "Page 1"},
         {"Dates", "Grand total"}},
        {{"Page 2 of 3", "Dates", "1,000.00", "Grapes", "1,009.00"}, {"Apples", "Honey"}},
        {{"Page 3 of 3", "Honey", "7.75", "Grand total", "1,042.00"}, {"Grapes"}},
    };
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString text = pdfPageText(pdf, int(p) + 1);
        for (const QString& s : pages[p].present)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << " not in:\n" << text.toStdString();
        for (const QString& s : pages[p].absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    EXPECT_TRUE(pdfPageText(pdf, 4).isEmpty() || pdfPageText(pdf, 4).startsWith("<pdftotext failed"));
}

TEST(ReportPainter, PreviewPageIsDrawnAtTheAskedResolution)
{
    const ReportDocument doc = salesDocument();
    const QImage page = ReportPainter::renderPage(doc, 0, 4.0);
    EXPECT_EQ(page.size(), QSize(400, 240));   // 100 x 60 mm
    // The header rule under the title crosses the page at 5 + 7 mm.
    int dark = 0;
    for (int x = 40; x < 360; ++x)
        dark += qGray(page.pixel(x, 48)) < 128;
    EXPECT_GT(dark, 300);
    EXPECT_NE(page.pixel(30, 60), page.pixel(390, 230));   // some text on a white page
}

TEST(ReportPainter, UnwritablePdfIsAnOutputError)
{
    try {
        ReportPainter::writePdf(salesDocument(), "/nonexistent-folder/x.pdf");
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Output);
    }
}
