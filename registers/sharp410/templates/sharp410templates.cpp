// The Sharp 410's report templates as the program ships them ("Templates/"), each with its
// "Cons" form for consolidated polls. The reports of the Sharp 420 print through the same
// files.
#include "shell/report/defaulttemplates.h"
#include "shell/report/templatecatalog.h"

void RegisterSharp410PluListings(TemplateCatalog& catalog);
void RegisterSharp410StoreListings(TemplateCatalog& catalog);   // storelistings.cpp
void RegisterSharp410SalesReportTemplates(TemplateCatalog& catalog);   // salesreports.cpp

void RegisterSharp410Templates(TemplateCatalog& catalog)
{
    RegisterSharp410PluListings(catalog);
    RegisterSharp410StoreListings(catalog);
    RegisterSharp410SalesReportTemplates(catalog);
    using DefaultTemplates::Column;
    catalog.add(
        QStringLiteral("Sharp410Daily.rtm"),
        [](bool consolidated) {
            return DefaultTemplates::pollReport(QStringLiteral("Daily Net Sales"),
                                                {Column(QStringLiteral("Day"), QStringLiteral("Day"), 15, {}, TextAlign::Right),
                                                 Column(QStringLiteral("Date"), QStringLiteral("Date"), 30),
                                                 Column(QStringLiteral("Amount"), QStringLiteral("Net Amount"), 35,
                                                        DefaultTemplates::moneyFormat(), TextAlign::Right, true),
                                                 Column(QStringLiteral("Quantity"), QStringLiteral("Count"), 25,
                                                        QStringLiteral("#,##0"), TextAlign::Right, true)},
                                                consolidated);
        },
        true);
}
