// The listing of the Sam4s 7000's PLU table (the PLU screen's print): a PLU a line with what
// the screen's first pages show of it.
#include "shell/report/defaulttemplates.h"
#include "shell/report/templatecatalog.h"

// Registers the PLU table's print layout under the PLU file's class name plus ".rtm", with a
// builder that puts the columns together when it is called.
void RegisterSam4s7000PluListing(TemplateCatalog& catalog)
{
    using DefaultTemplates::Column;
    // The flag is ignored, as the listing looks the same either way; the money format is fetched
    // on each build.
    catalog.add(QStringLiteral("tEcrPrgSam4s7000PLU.rtm"), [](bool) {
        const QString money = DefaultTemplates::moneyFormat();
        QList<Column> columns{Column(QStringLiteral("Number"), QStringLiteral("No."), 14, QStringLiteral("0"), TextAlign::Right),
                              Column(QStringLiteral("PLUCode"), QStringLiteral("PLU Code"), 32, QStringLiteral("0"),
                                     TextAlign::Right),
                              Column(QStringLiteral("Description"), QStringLiteral("Description"), 40),
                              Column(QStringLiteral("Group1"), QStringLiteral("Group"), 12, {}, TextAlign::Right),
                              Column(QStringLiteral("StatusGroup"), QStringLiteral("Status"), 14, {}, TextAlign::Right),
                              Column(QStringLiteral("LinkWLU"), QStringLiteral("WLU"), 12, {}, TextAlign::Right)};
        // Adds Price1 to Price4. The six columns before them are 124 wide, so the prices bring the
        // line to 124 + 4 * 22 = 212, and Stock to 234.
        for (int n = 1; n <= 4; ++n)
            columns << Column(QStringLiteral("Price%1").arg(n), QStringLiteral("Price %1").arg(n), 22, money, TextAlign::Right);
        columns << Column(QStringLiteral("Stock"), QStringLiteral("Stock"), 22, QStringLiteral("#,##0.##"), TextAlign::Right);
        return DefaultTemplates::listing(QStringLiteral("PLU"), columns);
    });
}
