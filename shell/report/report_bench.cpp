// Lays out a 10,000-row report with one group level over a table and writes it to PDF, and
// reads the same rows with a plain SELECT straight from the file (the library under the
// table layer, so the layer's own cost counts against the report). Prints the times per
// 1,000 rows and their ratios; the goal is the layout within three times the reading (the
// PDF writing is mostly Qt's own compression and text output).
#include "shell/report/reportdatasource.h"
#include "platform/testing/benchsize.h"
#include "shell/report/reportengine.h"
#include "shell/report/reportpainter.h"
#include "shell/report/salesreportfixture.h"

#include "platform/table/tablefiles.h"
#include "platform/testing/benchtimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace salesfixture;

namespace {

const int kRows = platform::benchSize(10000, 300);
const int kRuns = platform::benchSize(5, 1);

ReportTemplate letterTemplate()
{
    ReportTemplate t = reportTemplate();
    t.page.width = 215.9;
    t.page.height = 279.4;
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    std::vector<Sale> sales;
    sales.reserve(kRows);
    for (int i = 0; i < kRows; ++i)   // 100 departments of 100 rows
        sales.push_back({i / 100 + 1, QStringLiteral("Item %1").arg(i, 5, 10, QLatin1Char('0')), (i % 997) * 0.25});
    createTable(dir.path(), sales);
    platform::Table table(dir.path(), QStringLiteral("Sales"));
    table.open();

    double checksum = 0;
    const double read = platform::medianMillis(kRuns, [&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-read"));
            db.setDatabaseName(platform::tablefiles::filePath(dir.path(), QStringLiteral("Sales")));
            db.open();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT \"Dept\", \"Item\", \"Amount\" FROM data ORDER BY \"Id\", \"_rid\""));
            while (q.next()) {
                checksum += q.value(0).toInt();
                checksum += q.value(1).toString().size();
                checksum += q.value(2).toLongLong() / 10000.0;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw-read"));
    });

    ReportDocument doc;
    const double layout = platform::medianMillis(kRuns, [&] {
        table.refresh();
        TableDataSource source(table);
        ReportEngine engine(letterTemplate());
        engine.setPipeline(QStringLiteral("DBPipeline"), &source);
        doc = engine.run();
    });
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    const double write = platform::medianMillis(kRuns, [&] { ReportPainter::writePdf(doc, pdf); });

    const double per = 1000.0 / kRows;
    std::printf("report bench: %d rows, %d pages, one group level (median of %d runs)\n", kRows, doc.pageCount(), kRuns);
    std::printf("  reading the rows (SELECT) %8.2f ms per 1,000 rows\n", read * per);
    std::printf("  layout                    %8.2f ms per 1,000 rows\n", layout * per);
    std::printf("  PDF writing               %8.2f ms per 1,000 rows\n", write * per);
    std::printf("  layout + PDF              %8.2f ms per 1,000 rows\n", (layout + write) * per);
    std::printf("  ratio layout / reading:         %.2f (goal <= 3)\n", layout / read);
    std::printf("  ratio (layout + PDF) / reading: %.2f\n", (layout + write) / read);
    return checksum > 0 ? 0 : 1;
}
