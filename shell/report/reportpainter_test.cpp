#include "shell/report/reportpainter.h"

#include "shell/report/reportdatasource.h"
#include "shell/report/reportengine.h"
#include "shell/report/reporterror.h"
#include "shell/report/salesreportfixture.h"

#include <QProcess>
#include <QRegularExpression>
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

namespace {

// The dark dots of each column of a page, left to right.
QList<bool> inkColumns(const QImage& image)
{
    QList<bool> columns(image.width(), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height() && !columns[x]; ++y)
            columns[x] = qGray(image.pixel(x, y)) < 160;
    return columns;
}

// The runs of inked columns: one a glyph where the glyphs stand apart ("1111").
int inkRuns(const QList<bool>& columns)
{
    int runs = 0;
    for (int x = 0; x < columns.size(); ++x)
        runs += columns[x] && (x == 0 || !columns[x - 1]);
    return runs;
}

// One text in a box 20 mm wide from x = 10 mm, on a sheet 40 mm wide.
ReportDocument oneText(const QString& text, int align)
{
    ReportDocument doc;
    doc.paperSize = QSizeF(40, 10);
    doc.fonts = {QFont(QStringLiteral("Arial"), 9)};
    DrawOp op;
    op.rect = QRectF(10, 2, 20, 5);
    op.text = text;
    op.font = 0;
    op.flags = align | Qt::AlignVCenter;
    op.color = Qt::black;
    doc.pages.append(ReportPage{{op}});
    return doc;
}

}  // namespace

// Fourteen digits at 9 pt take about 25 mm: in a column of 20 mm they are drawn narrower to
// fill it, all fourteen (with a text the face lacks a glyph for too), and nothing runs into
// the next column, in the preview (4 dots a millimetre) as on paper; in the PDF the code is
// one word inside the column. A text that fits keeps its width and its alignment.
TEST(ReportPainter, ATextWiderThanItsBoxPrintsWholeInsideIt)
{
    const QString ones(14, u'1');
    EXPECT_GT(ReportPainter::textWidth(QFont("Arial", 9), ones), 20);
    for (double dotsPerMm : {4.0, 12.0}) {
        SCOPED_TRACE(dotsPerMm);
        const int left = int(10 * dotsPerMm) - 1;
        const int right = int(30 * dotsPerMm) + 1;
        for (const QString& text : {ones, ones + QStringLiteral("\u2603")})
            for (int align : {int(Qt::AlignRight), int(Qt::AlignLeft), int(Qt::AlignHCenter)}) {
                const QList<bool> ink = inkColumns(ReportPainter::renderPage(oneText(text, align), 0, dotsPerMm));
                if (dotsPerMm > 10)   // coarser, the anti-aliased glyphs run together
                    EXPECT_EQ(inkRuns(ink.mid(left, right - left + 1)), text.size()) << text.toStdString() << " " << align;
                EXPECT_EQ(inkRuns(ink.mid(0, left)) + inkRuns(ink.mid(right + 1)), 0) << text.toStdString() << " " << align;
            }
        const QList<bool> ink = inkColumns(ReportPainter::renderPage(oneText("12", Qt::AlignRight), 0, dotsPerMm));
        EXPECT_EQ(inkRuns(ink.mid(0, right - int(4 * dotsPerMm))), 0);
        EXPECT_EQ(inkRuns(ink.mid(right - int(4 * dotsPerMm))), 2);
    }

    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("code.pdf");
    ReportPainter::writePdf(oneText("30000000000001", Qt::AlignRight), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch word =
        QRegularExpression(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">30000000000001</word>)re")
            .match(html);
    ASSERT_TRUE(word.hasMatch()) << html.toStdString();
    EXPECT_GE(word.captured(1).toDouble() * 25.4 / 72, 9.7);
    EXPECT_LE(word.captured(2).toDouble() * 25.4 / 72, 30.3);
}
