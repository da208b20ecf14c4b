// The one reading of a number a screen reads itself: kept exactly as typed or refused in words
// naming the box, saying the rule broken and quoting the text; and the names of a grid's cells.
#include "shell/kit/numberreader.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

TEST(NumberReaderTest, ANumberIsKeptExactlyAsTypedOrRefusedSayingTheRuleBroken)
{
    const kit::NumberRule cents = kit::centsFromZero();
    const kit::NumberRule difference = kit::numberRule(0, 0, 99, "Amount must be between 0 and 99");
    const kit::NumberRule signedCents = kit::numberRule(2);
    const struct {
        const char* typed;
        kit::NumberRule rule;
        std::optional<qint64> units;
        QString refusal;   // after "Break, row 7: "
    } cases[] = {
        {"0.80", cents, 80, {}},
        {"0.800", cents, 80, {}},                       // a 0 past the cents is no finer amount
        {".5", cents, 50, {}},
        {"  12 ", cents, 1200, {}},
        {"$1,234.50", cents, 123450, {}},               // as the cells show an amount
        {"1,234,567", cents, 123456700, {}},
        {"", cents, 0, {}},                             // an empty cell: no amount, 0
        {"0.805", cents, {}, R"("0.805" has more decimals than the register keeps (2))"},
        {"0.004", cents, {}, R"("0.004" has more decimals than the register keeps (2))"},
        {"0.991", cents, {}, R"("0.991" has more decimals than the register keeps (2))"},
        {"-0.5", cents, {}, R"("-0.5" is below 0.00, the least the register takes)"},
        {"-0.5", signedCents, -50, {}},
        {"12,50", cents, {}, R"("12,50" is not an amount such as 12.50)"},
        {"1e5", cents, {}, R"("1e5" is not an amount such as 12.50)"},
        {"0.4x8", cents, {}, R"("0.4x8" is not an amount such as 12.50)"},
        {"$", cents, {}, R"("$" is not an amount such as 12.50)"},
        {"1234567890123456789", cents, {}, R"("1234567890123456789" is more than the register can hold)"},
        {"99", difference, 99, {}},
        {"99.0", difference, 99, {}},
        {"5.5", difference, {}, R"("5.5" is not a whole number)"},
        {"100", difference, {}, "Amount must be between 0 and 99"},
        {"-1", difference, {}, "Amount must be between 0 and 99"},
        {"five", difference, {}, R"("five" is not a whole number)"},
        {"100", kit::numberRule(0, 1, 32), {}, R"("100" is above 32, the most the register takes)"},
        {"1.23456", kit::numberRule(4, 0), {}, R"("1.23456" has more decimals than the register keeps (4))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const kit::TypedNumber read = kit::readNumber(QString::fromUtf8(c.typed), c.rule, "Break, row 7");
        EXPECT_EQ(read.units, c.units);
        EXPECT_EQ(read.refusal, c.refusal.isEmpty() ? QString() : "Break, row 7: " + c.refusal);
    }
    EXPECT_DOUBLE_EQ(kit::readNumber(u"$1,234.50", cents, {}).value(), 1234.5);
    EXPECT_TRUE(kit::readNumber(u" ", cents, {}).empty);
    EXPECT_EQ(kit::readNumber(u"0.5x", cents, kit::boxName("Increase/Decrease By")).refusal,
              R"("Increase/Decrease By": "0.5x" is not an amount such as 12.50)");
    EXPECT_EQ(kit::unitsText(-5, 2), "-0.05");
    EXPECT_EQ(kit::unitsText(std::numeric_limits<qint64>::min(), 0), "-9223372036854775808");
}

// A cell is named by its column's title and its row as the grid shows it: the number in the
// row's header, or where there is none the row's caption the user cannot change.
TEST(NumberReaderTest, ACellIsNamedAsTheGridShowsIt)
{
    QTableWidget numbered(3, 2);
    numbered.setHorizontalHeaderLabels({"Tax", "Break"});
    EXPECT_EQ(kit::cellName(&numbered, numbered.model()->index(1, 1)), "Break, row 2");

    QTableWidget captioned(2, 2);
    captioned.setHorizontalHeaderLabels({"Description", "Difference"});
    captioned.verticalHeader()->hide();
    for (int row = 0; row < 2; ++row) {
        auto* caption = new QTableWidgetItem(QStringLiteral("Actual Values(0%1)").arg(row + 1));
        caption->setFlags(Qt::ItemIsEnabled);
        captioned.setItem(row, 0, caption);
        captioned.setItem(row, 1, new QTableWidgetItem("0"));
    }
    EXPECT_EQ(kit::cellName(&captioned, captioned.model()->index(1, 1)), "Difference, Actual Values(02)");
}

}  // namespace
