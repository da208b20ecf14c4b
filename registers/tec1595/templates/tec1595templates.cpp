// The TEC 1595's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls. The department and group reports hold their sections'
// totals beside the total lines the register adds itself, so their columns are not totalled
// again at the end. A reading's print says which terminals it holds (a consolidated reading
// every terminal summed), with the register's other header fields.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::Column;

constexpr auto kHeader = DefaultTemplates::PollHeader::Register;

void addPollReport(TemplateCatalog& catalog, const char* fileName, const char* title,
                   const QList<Column>& columns)
{
    DefaultTemplates::addPollReport(catalog, fileName, title, columns, kHeader);
}

const QString kMoney = DefaultTemplates::moneyFormat();
const QString kCount = QStringLiteral("#,##0.##");

Column text(const char* field, const char* title, double width)
{
    return DefaultTemplates::textColumn(field, title, width);
}

const auto number = DefaultTemplates::numberColumn;

Column amount(bool summed)
{
    return summed ? DefaultTemplates::summedColumn("Amount", "Amount", 32, kMoney)
                  : Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 32, kMoney, TextAlign::Right);
}

Column quantity(bool summed)
{
    return summed ? DefaultTemplates::summedColumn("Quantity", "Quantity", 25, kCount)
                  : Column(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 25, kCount, TextAlign::Right);
}

// The PLU sales, `leading` columns first; consolidated, each PLU with its price from the PLU
// table of the poll's machine the print links as "DBPipeline2".
ReportTemplate pluSales(const QString& title, QList<Column> columns, bool consolidated)
{
    columns << amount(true) << quantity(true);
    if (consolidated)
        columns.insert(columns.size() - 2, Column(QStringLiteral("PluPrice"), QStringLiteral("Price"), 25, kMoney,
                                                  TextAlign::Right));
    ReportTemplate t = DefaultTemplates::pollReport(title, columns, consolidated, kHeader);
    for (ReportItem& item : t.detail.items)
        if (item.field == QLatin1String("PluPrice")) {
            item.field = QStringLiteral("Price1");
            item.pipeline = QStringLiteral("DBPipeline2");
        }
    return t;
}

// The financial, cashier and salesperson lines, media lines and the sales by card, hour and
// check. The financial and media lines hold the register's own totals beside the lines they
// total, so only the sales by card, hour and check are totalled at the end.
void RegisterTec1595FinancialTemplates(TemplateCatalog& catalog)
{
    const Column line = number("Number", "Line", 14);
    addPollReport(catalog, "TEC1595Financial.rtm", "Financial",
                  {line, text("Description", "Description", 40), amount(false), quantity(false)});
    addPollReport(catalog, "TEC1595Cashier.rtm", "Cashier",
                  {number("CashierId", "Cashier", 16), text("CashierName", "Name", 36), line,
                   text("Description", "Description", 36), amount(false), quantity(false)});
    addPollReport(catalog, "TEC1595Salesperson.rtm", "Salesperson",
                  {number("SalesPId", "Salesperson", 21), text("SalesPName", "Name", 36), line,
                   text("Description", "Description", 36), amount(false), quantity(false)});
    addPollReport(catalog, "TEC1595MediaSales.rtm", "Media Sales/CID",
                  {line, text("Description", "Description", 44), amount(false), quantity(false)});
    addPollReport(catalog, "TEC1595AllMedia.rtm", "Media Sales/CID Total",
                  {line, text("Description", "Description", 44), amount(false), quantity(false)});
    addPollReport(catalog, "TEC1595CreditCard.rtm", "Credit Card Sales",
                  {number("CCId", "Card", 14), text("CCName", "Name", 40), amount(true), quantity(true)});
    addPollReport(catalog, "TEC1595Hourly.rtm", "Hourly",
                  {line, text("Description", "Time", 20), amount(true), quantity(true),
                   DefaultTemplates::summedColumn("CustCount", "Customers", 25, kCount)});
    addPollReport(catalog, "TEC1595CheckTrack.rtm", "Check Track",
                  {number("CheckTrackId", "Check Track", 30), text("Description", "Name", 40), amount(true)});
}
}  // namespace

void RegisterTec1595Templates(TemplateCatalog& catalog)
{
    RegisterTec1595FinancialTemplates(catalog);
    addPollReport(catalog, "TEC1595Department.rtm", "Department",
                  {number("DeptId", "Dept", 14), text("DeptName", "Name", 36), text("Description", "Line", 30),
                   amount(false), quantity(false), text("Type", "Section", 28)});
    addPollReport(catalog, "TEC1595Group.rtm", "Group",
                  {number("GroupId", "Group", 14), text("Type", "Section", 28), text("GroupName", "Name", 36),
                   text("Description", "Line", 30), amount(false), quantity(false)});
    addPollReport(catalog, "TEC1595PLUGroup.rtm", "PLU Group",
                  {number("GroupId", "Group", 14), text("GroupName", "Name", 40), amount(true), quantity(true)});
    catalog.add(
        QStringLiteral("TEC1595PLU.rtm"),
        [](bool consolidated) {
            return pluSales(QStringLiteral("PLU"),
                            {number("PLUCode", "PLU Code", 34), text("Description", "Description", 36),
                             number("DeptId", "Dept", 12), text("DeptName", "Department", 30)},
                            consolidated);
        },
        true);
    catalog.add(
        QStringLiteral("TEC1595PLUByDept.rtm"),
        [](bool consolidated) {
            return pluSales(QStringLiteral("PLU By Department"),
                            {number("DeptId", "Dept", 12), text("DeptName", "Department", 30),
                             number("PLUCode", "PLU Code", 34), text("Description", "Description", 36)},
                            consolidated);
        },
        true);
}
