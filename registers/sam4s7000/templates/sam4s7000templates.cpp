// The Sam4s 7000's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls.
#include "shell/report/defaulttemplates.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

namespace {

using DefaultTemplates::Column;

const QString kMoney = QStringLiteral("$#,0.00;($#,0.00)");
const QString kCount = QStringLiteral("#,##0.##");

}  // namespace

void RegisterSam4s7000Templates(TemplateCatalog& catalog)
{
    // The financial totals count different things (sales, taxes, drawers, guests): no total line.
    catalog.add(
        QStringLiteral("Sam4s7000Financial.rtm"),
        [](bool consolidated) {
            return DefaultTemplates::pollReport(
                QStringLiteral("Financial"),
                {DefaultTemplates::textColumn("TotalNum", "No.", 15, TextAlign::Right),
                 DefaultTemplates::textColumn("Description", "Description", 55),
                 Column(QStringLiteral("Amount"), QStringLiteral("Amount"), 35, kMoney, TextAlign::Right),
                 Column(QStringLiteral("Quantity"), QStringLiteral("Count"), 25, kCount, TextAlign::Right)},
                consolidated);
        },
        true);
}
