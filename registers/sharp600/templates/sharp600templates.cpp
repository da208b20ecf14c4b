// The Sharp 600's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls. The Sharp 700's reports print through the same files.
#include "shell/report/defaulttemplates.h"
#include "shell/report/displayformat.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::Column;

// A single poll's print says which registers it read ("Register Range:", the poll row's
// Data2), so a reading the register consolidated names every register it summed.
constexpr auto kHeader = DefaultTemplates::PollHeader::Register;

void addSharpReport(TemplateCatalog& catalog, const char* fileName, const char* title, const QList<Column>& columns)
{
    DefaultTemplates::addPollReport(catalog, fileName, title, columns, kHeader);
}

const QString kMoney = DefaultTemplates::moneyFormat();
const QString kCount = QStringLiteral("#,##0.###");

Column col(const char* field, const char* title, double width, bool right = false)
{
    return DefaultTemplates::textColumn(field, title, width, right ? TextAlign::Right : TextAlign::Left);
}

// Widths of the item reports' many counters.
constexpr double kItemMoney = 19;
constexpr double kItemCount = 13;

Column money(const char* field = "Amount", const char* title = "Amount", double width = 32)
{
    return DefaultTemplates::summedColumn(field, title, width, kMoney);
}

Column count(const char* field = "Quantity", const char* title = "Quantity", double width = 25)
{
    return DefaultTemplates::summedColumn(field, title, width, kCount);
}

// An item report's counters: sales, combo, waste, refund and coupon, each amount with its
// count beside it.
QList<Column> itemCounters(bool combo)
{
    QList<Column> columns{money("Amount", "Amount", kItemMoney), count("Quantity", "Qty", kItemCount)};
    if (combo)
        columns << money("ComboAmount", "Combo", kItemMoney) << count("ComboQuantity", "Qty", kItemCount);
    columns << money("WasteAmount", "Waste", kItemMoney)
            << count(combo ? "Waste" : "WasteQuantity", "Qty", kItemCount)
            << money("RefundAmount", "Refund", kItemMoney) << count("RefundQuantity", "Qty", kItemCount)
            << money("CouponAmount", "Coupon", kItemMoney) << count("CouponQuantity", "Qty", kItemCount);
    return columns;
}

// The PLU lines: the item's name (ppDBText2) and, in its place, the price level's name
// (lblLevelDesc); the print window shows one of them a line.
ReportTemplate pluReport(const QString& title, const QList<Column>& columns, bool consolidated)
{
    ReportTemplate t = DefaultTemplates::pollReport(title, columns, consolidated, kHeader);
    ReportItem levelName;
    for (ReportItem& item : t.detail.items)
        if (item.field == QLatin1String("Description")) {
            item.name = QStringLiteral("ppDBText2");
            levelName = item;
        }
    levelName.name = QStringLiteral("lblLevelDesc");
    levelName.visible = false;
    t.detail.items.append(levelName);
    return t;
}

void addPlu(TemplateCatalog& catalog, const char* fileName, const char* title, const QList<Column>& columns)
{
    catalog.add(
        QLatin1String(fileName),
        [title, columns](bool consolidated) { return pluReport(QLatin1String(title), columns, consolidated); }, true);
}

// A report of lines of unlike kinds (sales, taxes, tenders ...), which add up to nothing:
// its amounts and counts without a total.
Column lineMoney()
{
    return Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 32, kMoney, TextAlign::Right);
}

// A function's code as the register and its guide write it: four hexadecimal digits.
Column functionCode()
{
    return Column(QStringLiteral("Label"), QStringLiteral("Code"), 16, QLatin1String(DisplayFormat::kHexCode),
                  TextAlign::Right);
}

Column lineCount()
{
    return Column(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 25, kCount, TextAlign::Right);
}

// The department screen's print: each value named as the screen names it (its lists'
// entries, its ticks).
ReportTemplate departmentListing()
{
    QList<Column> columns{
        Column(QStringLiteral("DeptNumber"), QStringLiteral("Dept Number"), 22, {}, TextAlign::Right),
        Column(QStringLiteral("Description"), QStringLiteral("Description"), 40),
        Column(QStringLiteral("Price1"), QStringLiteral("Price"), 22, kMoney, TextAlign::Right),
        Column(QStringLiteral("Group1"), QStringLiteral("Group"), 13, {}, TextAlign::Right),
        Column(QStringLiteral("HALO"), QStringLiteral("Halo"), 13, {}, TextAlign::Right),
        Column(QStringLiteral("AmtEntry"), QStringLiteral("Amt Entry"), 22,
               DisplayFormat::choicePicture({"Inhibit", "Open", "Preset", "Open/Preset"})),
        Column(QStringLiteral("Sign"), QStringLiteral("Sign"), 17, DisplayFormat::choicePicture({"Positive", "Negative"})),
        Column(QStringLiteral("TareTable"), QStringLiteral("Tare Table"), 18, {}, TextAlign::Right)};
    columns << DefaultTemplates::tickColumns("Taxable", "Taxable", 4, 17);
    return DefaultTemplates::listing(QStringLiteral("Departments"), columns);
}

}  // namespace

void RegisterSharp600Templates(TemplateCatalog& catalog)
{
    catalog.add(QStringLiteral("tEcrPrgSharp600Dept.rtm"), [](bool) { return departmentListing(); });
    addSharpReport(catalog, "Sharp600Dept.rtm", "Department",
        {col("Department", "Dept", 15, true), col("Description", "Description", 50), money(), count(), count("OIL", "OIL")});
    addSharpReport(catalog, "Sharp600DeptGrp.rtm", "Department Group",
        {col("DeptGroupNum", "Group", 18, true), col("DeptGroupName", "Description", 60), money(), count()});
    addSharpReport(catalog, "Sharp600DeptMrkDwn.rtm", "Dept. Markdown",
        {col("MarkdownId", "Key", 12, true), col("Description", "Markdown", 35), col("Department", "Dept", 15, true), money(),
         count()});
    addSharpReport(catalog, "Sharp600Daily.rtm", "Daily Net", {col("Date", "Date", 30), money("Amount", "Net Amount"), count("Quantity", "Count")});
    addSharpReport(catalog, "Sharp600Hourly.rtm", "Hourly",
        {col("Period", "Period", 15, true), col("Hour", "Hour", 20), money(), count(), count("GuestCount", "Guests")});
    // Each line with its function's code: lines the function texts do not name ("Undefined")
    // stay told apart.
    addSharpReport(catalog, "Sharp600Cashier.rtm", "Server",
        {col("Cashier", "Server", 15, true), col("CashierName", "Name", 22), functionCode(),
         col("Description", "Description", 45), lineMoney(), lineCount()});
    catalog.add(
        QStringLiteral("Sharp600Trans.rtm"),
        [](bool consolidated) {
            // the register's line number and the function's code before each line
            return DefaultTemplates::transactionReport(
                QStringLiteral("Transaction"),
                {col("Function", "Line", 12, true), functionCode(), col("Description", "Description", 50),
                 lineMoney(), lineCount()},
                consolidated);
        },
        true);
    // Room for the 14 digits of a code without a form, the longest form ("EAN_13") and the
    // column titles in bold. With the department's two columns in front the item's name
    // gives up what the line needs to stay across Letter paper.
    const auto plu = [](double descriptionWidth) {
        return QList<Column>{col("PLUCode", "PLU Code", 27, true), col("Description", "Description", descriptionWidth),
                             col("Level", "Level", 11, true), col("Type", "Type", 14)}
               + itemCounters(true);
    };
    addPlu(catalog, "Sharp600PLUTermAndEnhance.rtm", "PLU/UPC", plu(30));
    addPlu(catalog, "Sharp600PluByDeptTermandEnhance.rtm", "PLU by Department",
        QList<Column>{col("DeptNumber", "Dept", 10, true), col("Department", "Department", 20)} + plu(24));
    addSharpReport(catalog, "Sharp600DynUPC.rtm", "Dynamic UPC",
        QList<Column>{col("PLUCode", "Code", 28, true), col("Description", "Description", 34), col("Level", "Level", 11, true)}
            + itemCounters(false)
            + QList<Column>{money("NetAmount", "Net Amount", 24), count("NetQuantity", "Net Qty", 16)});
}
