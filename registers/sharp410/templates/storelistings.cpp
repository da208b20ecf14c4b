// The listings of the Sharp 410's department, cashier and link PLU tables (their screens'
// print). The cashiers' sign-on codes are secrets and stay off the paper. A listing names
// each value as the screen does (its lists' entries, its ticks).
#include "shell/report/defaulttemplates.h"
#include "shell/report/displayformat.h"
#include "shell/report/pollreportcolumns.h"
#include "shell/report/templatecatalog.h"

// Adds three listing layouts to the catalog, each under its own .rtm name. An entry is a builder
// that captures nothing and makes its columns afresh when called, then hands them with a title to
// DefaultTemplates::listing. The builders ignore the flag that the daily report takes as
// consolidated, so the layout is the same for either value.
void RegisterSharp410StoreListings(TemplateCatalog& catalog)
{
    using DefaultTemplates::Column;
    catalog.add(QStringLiteral("tEcrPrgSharp410Dept.rtm"), [](bool) {
        // Keep the choice texts of AmtEntry and Sign in the wording and order of the screen's
        // lists, or paper and screen would name the same value differently.
        QList<Column> columns{
            Column(QStringLiteral("DeptNumber"), QStringLiteral("Dept"), 14, {}, TextAlign::Right),
            Column(QStringLiteral("Description"), QStringLiteral("Description"), 42),
            Column(QStringLiteral("Price1"), QStringLiteral("Price"), 22, DefaultTemplates::moneyFormat(), TextAlign::Right),
            Column(QStringLiteral("Group1"), QStringLiteral("Group Number"), 27, {}, TextAlign::Right),
            Column(QStringLiteral("HALO"), QStringLiteral("HALO"), 14, {}, TextAlign::Right),
            Column(QStringLiteral("AmtEntry"), QStringLiteral("Entry Type"), 24,
                   DisplayFormat::choicePicture({"Inhibit", "Open", "Preset", "Open & Preset"})),
            Column(QStringLiteral("Sign"), QStringLiteral("Sign"), 16, DisplayFormat::choicePicture({"Plus (+)", "Minus (-)"})),
            Column(QStringLiteral("TareTable"), QStringLiteral("Tare Table"), 18, {}, TextAlign::Right)};
        // Appended after the fixed columns, so the tax ticks stand behind Tare Table.
        columns << DefaultTemplates::tickColumns("Taxable", "Taxable", 4, 17);
        return DefaultTemplates::listing(QStringLiteral("Departments"), columns);
    });
    catalog.add(QStringLiteral("tEcrPrgSharp410Cashier.rtm"), [](bool) {
        // Columns are named one by one, and this alone keeps the sign-on code out. A list built
        // from the table's fields would print it.
        return DefaultTemplates::listing(QStringLiteral("Cashiers"),
                                         {Column(QStringLiteral("CashierNumber"), QStringLiteral("Cashier"), 25, {}, TextAlign::Right),
                                          Column(QStringLiteral("Name"), QStringLiteral("Name"), 60),
                                          Column(QStringLiteral("Drawer"), QStringLiteral("Drawer"), 25, {}, TextAlign::Right)});
    });
    catalog.add(QStringLiteral("tEcrPrgSharp410LinkPLU.rtm"), [](bool) {
        QList<Column> columns{Column(QStringLiteral("TableNumber"), QStringLiteral("Table"), 14, {}, TextAlign::Right),
                              Column(QStringLiteral("PluCode"), QStringLiteral("PLU Code"), 30, {}, TextAlign::Right)};
        // Field and heading take the same number: n = 3 gives LinkPlu3 under "Link PLU 3". The
        // count runs from 1, as the field names do.
        for (int n = 1; n <= 5; ++n)
            columns << Column(QStringLiteral("LinkPlu%1").arg(n), QStringLiteral("Link PLU %1").arg(n), 30, {}, TextAlign::Right);
        return DefaultTemplates::listing(QStringLiteral("Link PLU"), columns);
    });
}
