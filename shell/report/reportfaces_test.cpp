#include "shell/report/reportfaces.h"

#include "shell/report/reportengine.h"

#include <QFontInfo>
#include <gtest/gtest.h>

// The families templates and screens name are drawn in their Liberation twins whatever other
// faces the PC has: the test environment's font configuration holds only the faces the build
// installs and no alias of its own, so only our mapping can lead "Arial" there.
TEST(ReportFaces, NamedFamiliesResolveToTheirLiberationTwins)
{
    const struct {
        const char* named;
        const char* drawnIn;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& c : cases) {
        for (const bool bold : {false, true}) {
            QFont font(QString::fromLatin1(c.named), 10);
            font.setBold(bold);
            EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.drawnIn)) << c.named << (bold ? " bold" : "");
        }
    }
}

TEST(ReportFaces, AReportInArialIsLaidOutInLiberationSans)
{
    ReportTemplate tpl;
    ReportItem caption;
    caption.name = QStringLiteral("lblCaption");
    caption.text = QStringLiteral("Custom Number");
    caption.rect = QRectF(0, 0, 40, 5);
    caption.font.bold = true;
    ASSERT_EQ(caption.font.family, QLatin1String("Arial"));
    tpl.titleBand.items.append(caption);
    tpl.titleBand.height = 10;
    tpl.titleBand.present = true;
    ReportEngine engine(tpl);
    const ReportDocument doc = engine.run();
    ASSERT_EQ(doc.fonts.size(), 1);
    EXPECT_EQ(QFontInfo(doc.fonts.first()).family(), QLatin1String("Liberation Sans"));
}
