// The listings of the Sharp 410's department, cashier and link PLU tables (their screens'
// print). The cashiers' sign-on codes are secrets and stay off the paper.
#include "shell/report/defaulttemplates.h"
#include "shell/report/templatecatalog.h"

void RegisterSharp410StoreListings(TemplateCatalog& catalog)
{
    using DefaultTemplates::Column;
    catalog.add(QStringLiteral("tEcrPrgSharp410Dept.rtm"), [](bool) {
        return DefaultTemplates::listing(
            QStringLiteral("Departments"),
            {Column(QStringLiteral("DeptNumber"), QStringLiteral("Dept"), 14, {}, TextAlign::Right),
             Column(QStringLiteral("Description"), QStringLiteral("Description"), 42),
             Column(QStringLiteral("Price1"), QStringLiteral("Price"), 22, DefaultTemplates::moneyFormat(), TextAlign::Right),
             Column(QStringLiteral("Group1"), QStringLiteral("Group"), 14, {}, TextAlign::Right),
             Column(QStringLiteral("HALO"), QStringLiteral("HALO"), 14, {}, TextAlign::Right),
             Column(QStringLiteral("AmtEntry"), QStringLiteral("Entry"), 14, {}, TextAlign::Right),
             Column(QStringLiteral("Sign"), QStringLiteral("Sign"), 12, {}, TextAlign::Right),
             Column(QStringLiteral("TareTable"), QStringLiteral("Tare"), 12, {}, TextAlign::Right),
             Column(QStringLiteral("Taxable1"), QStringLiteral("Tax 1"), 14), Column(QStringLiteral("Taxable2"), QStringLiteral("Tax 2"), 14),
             Column(QStringLiteral("Taxable3"), QStringLiteral("Tax 3"), 14), Column(QStringLiteral("Taxable4"), QStringLiteral("Tax 4"), 14)});
    });
    catalog.add(QStringLiteral("tEcrPrgSharp410Cashier.rtm"), [](bool) {
        return DefaultTemplates::listing(QStringLiteral("Cashiers"),
                                         {Column(QStringLiteral("CashierNumber"), QStringLiteral("Cashier"), 25, {}, TextAlign::Right),
                                          Column(QStringLiteral("Name"), QStringLiteral("Name"), 60),
                                          Column(QStringLiteral("Drawer"), QStringLiteral("Drawer"), 25, {}, TextAlign::Right)});
    });
    catalog.add(QStringLiteral("tEcrPrgSharp410LinkPLU.rtm"), [](bool) {
        QList<Column> columns{Column(QStringLiteral("TableNumber"), QStringLiteral("Table"), 14, {}, TextAlign::Right),
                              Column(QStringLiteral("PluCode"), QStringLiteral("PLU Code"), 30, {}, TextAlign::Right)};
        for (int n = 1; n <= 5; ++n)
            columns << Column(QStringLiteral("LinkPlu%1").arg(n), QStringLiteral("Link PLU %1").arg(n), 30, {}, TextAlign::Right);
        return DefaultTemplates::listing(QStringLiteral("Link PLU"), columns);
    });
}
