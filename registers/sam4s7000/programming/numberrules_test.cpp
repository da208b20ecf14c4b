// A number typed into a box of any of the register's files is read against the range and the
// decimals of its field in the register's record: that rule is what the post's own check of
// the row takes, end for end.
#include "engine/testing/numberrules.h"
#include "registers/sam4s7000/tecrsam4s7000.h"

#include <gtest/gtest.h>

TEST(Sam4sNumberRules, EveryNumberFieldTakesWhatTheRegistersCheckTakes)
{
    RegisterSam4s7000Family();
    // a sale price goes to the register only while the PLU is on sale
    EXPECT_GT(numberrules::ExpectEveryNumberRuleIsWhatTheRegisterTakes(
                  "tEcrPrgSam4s",
                  [](const QString&, const QString& column, qint64, platform::Table& table) {
                      if (column.compare(QLatin1String("SalePrice"), Qt::CaseInsensitive) == 0)
                          table.setValue(QStringLiteral("OnSale"), true);
                  }),
              0);
}
