// The Sharp 600's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls. The Sharp 700's reports print through the same files.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::addPollReport;
using DefaultTemplates::Column;

// Two sections, positive then negative: 1234.5 prints as $1,234.50 and -12.5 as ($12.50).
const QString kMoney = QStringLiteral("$#,0.00;($#,0.00)");
const QString kCount = QStringLiteral("#,##0.###");

Column col(const char* field, const char* title, double width, bool right = false)
{
    return DefaultTemplates::textColumn(field, title, width, right ? TextAlign::Right : TextAlign::Left);
}

// Amount columns share one width and format, so they line up from report to report; only the field
// and the heading vary. The column is totalled, so use it only where a sum makes sense.
Column money(const char* field = "Amount", const char* title = "Amount")
{
    return DefaultTemplates::summedColumn(field, title, 32, kMoney);
}

Column count(const char* field = "Quantity", const char* title = "Quantity")
{
    return DefaultTemplates::summedColumn(field, title, 25, kCount);
}

// The PLU lines: the item's name (ppDBText2) and, in its place, the price level's name
// (lblLevelDesc); the print window shows one of them a line.
ReportTemplate pluReport(const QString& title, const QList<Column>& columns, bool consolidated)
{
    ReportTemplate t = DefaultTemplates::pollReport(title, columns, consolidated);
    ReportItem levelName;
    for (ReportItem& item : t.detail.items)
        if (item.field == QLatin1String("Description")) {
            item.name = QStringLiteral("ppDBText2");
            // Copied here and appended after the loop, because appending to the list while the
            // loop holds references into it could leave them dangling. Without a Description
            // column the appended item would be a default one.
            levelName = item;
        }
    levelName.name = QStringLiteral("lblLevelDesc");
    // The copy keeps the field and the place of the Description item. It starts hidden, so the two
    // do not print over each other.
    levelName.visible = false;
    t.detail.items.append(levelName);
    return t;
}

void addPlu(TemplateCatalog& catalog, const char* fileName, const char* title, const QList<Column>& columns)
{
    // The title is captured as a bare pointer and read only when the template is built, so callers
    // must pass a string literal or other text that outlives the catalog. The columns are captured
    // by value.
    catalog.add(
        QLatin1String(fileName),
        [title, columns](bool consolidated) { return pluReport(QLatin1String(title), columns, consolidated); }, true);
}

}  // namespace

void RegisterSharp600Templates(TemplateCatalog& catalog)
{
    addPollReport(catalog, "Sharp600Dept.rtm", "Department",
        {col("Department", "Dept", 15, true), col("Description", "Description", 50), money(), count(), count("OIL", "OIL")});
    addPollReport(catalog, "Sharp600DeptGrp.rtm", "Department Group",
        {col("DeptGroupNum", "Group", 18, true), col("DeptGroupName", "Description", 60), money(), count()});
    addPollReport(catalog, "Sharp600DeptMrkDwn.rtm", "Dept. Markdown",
        {col("MarkdownId", "Key", 12, true), col("Description", "Markdown", 35), col("Department", "Dept", 15, true), money(),
         count()});
    addPollReport(catalog, "Sharp600Daily.rtm", "Daily Net", {col("Date", "Date", 30), money("Amount", "Net Amount"), count("Quantity", "Count")});
    addPollReport(catalog, "Sharp600Hourly.rtm", "Hourly",
        {col("Period", "Period", 15, true), col("Hour", "Hour", 20), money(), count(), count("GuestCount", "Guests")});
    addPollReport(catalog, "Sharp600Cashier.rtm", "Server",
        {col("Cashier", "Server", 15, true), col("CashierName", "Name", 25), col("Description", "Description", 45), money(),
         count()});
    // Column is used directly because money() and count() would give totalled columns. Their
    // widths, 32 and 25, and their formats are repeated to match the other reports.
    catalog.add(
        QStringLiteral("Sharp600Trans.rtm"),
        [](bool consolidated) {
            // No totals: the grand totals do not add up with the other lines.
            return DefaultTemplates::transactionReport(
                QStringLiteral("Transaction"),
                {col("Description", "Description", 50), Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 32, kMoney, TextAlign::Right),
                 Column(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 25, kCount, TextAlign::Right)},
                consolidated);
        },
        true);
    const QList<Column> plu{col("PLUCode", "PLU Code", 30, true), col("Description", "Description", 40), col("Level", "Level", 12, true),
                            col("Type", "Type", 15), money(), count()};
    addPlu(catalog, "Sharp600PLUTermAndEnhance.rtm", "PLU/UPC", plu);
    // The two leading columns widen the line from 154 to 199. The second reads Department, so
    // pluReport still finds just one Description item.
    addPlu(catalog, "Sharp600PluByDeptTermandEnhance.rtm", "PLU by Department",
        QList<Column>{col("DeptNumber", "Dept", 15, true), col("Department", "Department", 30)} + plu);
    // This report has a Level column too, but it goes through addPollReport and so gets no
    // lblLevelDesc item.
    addPollReport(catalog, "Sharp600DynUPC.rtm", "Dynamic UPC",
        {col("PLUCode", "Code", 30, true), col("Description", "Description", 40), col("Level", "Level", 12, true), money(),
         count(), money("NetAmount", "Net Amount"), count("NetQuantity", "Net Qty")});
}
