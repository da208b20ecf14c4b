// The Casio 8500's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::addPollReport;
using DefaultTemplates::Column;
using DefaultTemplates::textColumn;

const QString kMoney = QStringLiteral("$#,##0.00");

Column money(const char* field, const char* title, double width = 26)
{
    return DefaultTemplates::summedColumn(field, title, width, kMoney);
}

Column quantity()
{
    return DefaultTemplates::summedColumn("Quantity", "Quantity", 22, QStringLiteral("#,##0.####"));
}

Column right(const char* field, const char* title, double width)
{
    return textColumn(field, title, width, TextAlign::Right);
}

// The PLU lines: the sales, waste, refunds and promotions (the amounts at price levels 2 to
// 8 are kept in the table and exported, not printed).
QList<Column> pluColumns()
{
    return {right("PLUCode", "PLU Code", 18),          textColumn("Description", "Description", 40),
            money("Amount", "Amount"),                 quantity(),
            money("WasteAmount", "Waste", 20),         money("RefundAmount", "Refund", 20),
            money("PromoAmount", "Promo", 20)};
}

}  // namespace

void RegisterCasioTemplates(TemplateCatalog& catalog)
{
    const Column description = textColumn("Description", "Description", 45);
    addPollReport(catalog, "Casio8500Dept.rtm", "Department",
                  {right("DeptNumber", "Dept", 15), description, money("Amount", "Amount", 32), quantity(),
                   right("Stock", "Stock", 20)});
    addPollReport(catalog, "Casio8500FixedTotalizer.rtm", "Fixed Totalizer",
                  {right("RecNumber", "No.", 15), description, money("Amount", "Amount", 32), quantity()});
    addPollReport(catalog, "Casio8500Group.rtm", "Group",
                  {right("GroupNumber", "Group", 15), description, money("Amount", "Amount", 32), quantity()});
    addPollReport(catalog, "Casio8500PLU.rtm", "PLU", pluColumns());
    QList<Column> byDept = pluColumns();
    byDept.insert(0, textColumn("DeptName", "Department", 30));
    byDept.insert(0, right("DeptNumber", "Dept", 12));
    addPollReport(catalog, "Casio8500PLUByDept.rtm", "PLU By Department", byDept);
}
