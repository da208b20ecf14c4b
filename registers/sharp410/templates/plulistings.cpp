// The listings of the Sharp 410's (and 420's) PLU tables, printed from their screens.
#include "shell/report/defaulttemplates.h"
#include "shell/report/templatecatalog.h"

// Adds one PLU listing per ROM version to the catalog, each under the name of its programming
// class with ".rtm". Each entry is a function that builds its column list and hands it to
// DefaultTemplates::listing when it is called.
void RegisterSharp410PluListings(TemplateCatalog& catalog)
{
    using DefaultTemplates::Column;
    for (const bool secondRom : {false, true}) {
        // The flag is captured by value because the loop variable ends with each pass. The
        // function's own bool argument is ignored, so the listing is the same for either value.
        catalog.add(secondRom ? QStringLiteral("tEcrPrgSharp410PLU2A.rtm") : QStringLiteral("tEcrPrgSharp410PLU.rtm"),
                    [secondRom](bool) {
                        QList<Column> columns{Column(QStringLiteral("PLUCode"), QStringLiteral("PLU Code"), 30, QStringLiteral("0"),
                                                     TextAlign::Right)};
                        // Only the second ROM's listing has this column, and it must be added at
                        // this point to stand between the code and the description.
                        if (secondRom)
                            columns << Column(QStringLiteral("Type"), QStringLiteral("Type"), 10, {}, TextAlign::Right);
                        columns << Column(QStringLiteral("Description"), QStringLiteral("Description"), 40)
                                << Column(QStringLiteral("DeptNumber"), QStringLiteral("Dept"), 12, {}, TextAlign::Right)
                                << Column(QStringLiteral("Price1"), QStringLiteral("Price"), 22, DefaultTemplates::moneyFormat(),
                                          TextAlign::Right)
                                << Column(QStringLiteral("Price2"), QStringLiteral("Price 2"), 22, DefaultTemplates::moneyFormat(),
                                          TextAlign::Right)
                                << Column(QStringLiteral("StockQuantity"), QStringLiteral("Stock"), 25, QStringLiteral("#,##0.###"),
                                          TextAlign::Right)
                                << Column(QStringLiteral("MixMatchTable"), QStringLiteral("Mix & Match"), 21, {}, TextAlign::Right);
                        return DefaultTemplates::listing(QStringLiteral("PLU"), columns);
                    });
    }
}
