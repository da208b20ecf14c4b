// The templates of the Sharp 410's department, cashier, hourly, PBLU, PLU and transaction
// reports.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::addPollReport;
using DefaultTemplates::Column;

const QString kMoney = DefaultTemplates::moneyFormat();

Column text(const char* field, const char* title, double width)
{
    return DefaultTemplates::textColumn(field, title, width);
}

const auto number = DefaultTemplates::numberColumn;

Column amount(const char* title = "Amount", double width = 32)
{
    return DefaultTemplates::summedColumn("Amount", title, width, kMoney);
}

Column quantity(double width = 25, const char* field = "Quantity", const char* title = "Quantity")
{
    return DefaultTemplates::summedColumn(field, title, width, QStringLiteral("#,##0.###"));
}

Column levelTwoAmount()
{
    return DefaultTemplates::summedColumn("L2Amount", "Level 2", 32, kMoney);
}

// The poll report with a calculated "Avg./Customer" column (ppVariable1, filled by the
// print window's ppVariable1Calc) and "Total Hourly Sales:" ahead of the totals.
ReportTemplate hourly(bool consolidated)
{
    const double avgWidth = 32;
    ReportTemplate t = DefaultTemplates::pollReport(
        QStringLiteral("Hourly"), {text("Description", "Descriptor", 50), amount(), quantity(), number("Hour", "Avg./Customer", avgWidth)},
        consolidated);
    for (ReportItem& item : t.detail.items) {
        if (item.name == QLatin1String("txtHour")) {
            item.kind = ItemKind::Calc;
            item.name = QStringLiteral("ppVariable1");
            item.field.clear();
            item.function = CalcFunction::None;
            item.reset = CalcReset::Report;
            item.format = kMoney;
        }
    }
    for (ReportItem& item : t.pageHeader.items)
        if (item.name == QLatin1String("lblHour"))
            item.name = QStringLiteral("lblAverage");
    for (ReportItem& item : t.summary.items) {
        if (item.name == QLatin1String("lblTotal"))
            item.text = QStringLiteral("Total Hourly Sales:");
        else if (item.name == QLatin1String("calcTotalAmount"))
            item.format = kMoney;
    }
    return t;
}

// Detail items of `t` on the column `placeholder` read `field` of "DBPipeline2" instead.
void fromLookup(ReportTemplate& t, const char* placeholder, const char* field)
{
    for (ReportItem& item : t.detail.items)
        if (item.field == QLatin1String(placeholder)) {
            item.field = QString::fromLatin1(field);
            item.pipeline = QStringLiteral("DBPipeline2");
        }
}

// The PLU sales; consolidated, each item with its price from the PLU table of the polls'
// machine the print links as "DBPipeline2".
ReportTemplate pluSales(bool consolidated)
{
    QList<Column> columns{number("PLUCode", "PLU Code", 30), text("Description", "Description", 40), amount(), quantity(),
                          levelTwoAmount(), quantity(25, "L2Quantity", "L2 Qty")};
    if (consolidated)
        columns.insert(2, Column(QStringLiteral("PluPrice"), QStringLiteral("Price"), 25, kMoney,
                                 TextAlign::Right));
    ReportTemplate t = DefaultTemplates::pollReport(QStringLiteral("PLU"), columns, consolidated);
    fromLookup(t, "PluPrice", "Price1");
    return t;
}

// PLU lines by department, each with its department's name from the department table the
// print links as "DBPipeline2".
ReportTemplate pluByDepartment(bool consolidated)
{
    ReportTemplate t = DefaultTemplates::pollReport(
        QStringLiteral("PLU By Department"),
        {number("DeptNumber", "Dept", 15), text("DeptName", "Department", 35), number("PLUCode", "PLU Code", 30),
         text("Description", "Description", 40), amount(), quantity(), levelTwoAmount(), quantity(25, "L2Quantity", "L2 Qty")},
        consolidated);
    fromLookup(t, "DeptName", "Description");
    return t;
}

// The transaction totals, without a total line (the grand totals do not add up with the
// rest); consolidated, the grand-total rows show those of the last poll summed.
ReportTemplate transactions(bool consolidated)
{
    return DefaultTemplates::transactionReport(
        QStringLiteral("Transaction"),
        {text("Description", "Description", 60),
         Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 36, kMoney, TextAlign::Right),
         Column(QStringLiteral("Quantity"), QStringLiteral("Quantity"), 25, QStringLiteral("#,##0"), TextAlign::Right)},
        consolidated);
}

}  // namespace

void RegisterSharp410SalesReportTemplates(TemplateCatalog& catalog)
{
    const QList<Column> departments{number("Department", "Dept", 15), text("Description", "Description", 60), amount(),
                                    quantity()};
    addPollReport(catalog, "Sharp410Dept.rtm", "Department", departments);
    addPollReport(catalog, "Sharp410DeptZero.rtm", "Dept Zero Sales", departments);
    addPollReport(catalog, "Sharp410Cashier.rtm", "Cashier",
                  {number("Cashier", "Cashier", 16), text("CashierName", "Name", 25), text("Description", "Description", 45),
                   amount(), quantity()});
    addPollReport(catalog, "Sharp410PBLU.rtm", "PBLU",
                  {number("PBLU", "PBLU", 14), text("CashierName", "Cashier", 22), text("Description", "Total", 50),
                   amount(), quantity()});
    catalog.add(QStringLiteral("Sharp410Hourly.rtm"), hourly, true);

    const Column pluCode = number("PLUCode", "PLU Code", 30);
    const Column pluText = text("Description", "Description", 40);
    catalog.add(QStringLiteral("Sharp410PLU.rtm"), pluSales, true);
    addPollReport(catalog, "Sharp410PLUPriceCat.rtm", "PLU Price Category",
                  {pluCode, pluText, text("Category", "Price Level", 22), amount(), quantity()});
    addPollReport(catalog, "Sharp410PLUZero.rtm", "PLU Zero Sales", {pluCode, pluText, amount(), quantity()});
    addPollReport(catalog, "Sharp410PLUStock.rtm", "PLU Stock", {pluCode, pluText, quantity(30, "Stock", "Stock")});
    catalog.add(QStringLiteral("Sharp410PLUbyDept.rtm"), pluByDepartment, true);
    catalog.add(QStringLiteral("Sharp410Trans.rtm"), transactions, true);
}
