// A number typed into a box of any of the register's files is read against the range and the
// decimals of its field in the register's record: that rule is what the post's own check of
// the row takes, end for end.
#include "engine/testing/numberrules.h"
#include "registers/casio6500/catalogue.h"

#include <gtest/gtest.h>

TEST(Casio6500NumberRules, EveryNumberFieldTakesWhatTheRegistersCheckTakes)
{
    RegisterCasio6500Family();
    // A PLU menu's entry keeps a PLU when it is marked FC (1) or is a PLU's (2), and holds one
    // when it is a PLU's; an empty entry (0) holds none.
    const auto entryInUse = [](const QString& className, const QString& column, qint64 units, platform::Table& table) {
        if (className.compare(QLatin1String("tEcrPrgCasio6500ReceiptMessage"), Qt::CaseInsensitive) != 0)
            return;
        if (column.startsWith(QLatin1String("PLU")))
            table.setValue(QStringLiteral("MenuType") + column.mid(3), 1);
        else if (column.startsWith(QLatin1String("MenuType")) && units != 0)
            table.setValue(QStringLiteral("PLU") + column.mid(8), 1);
    };
    EXPECT_GT(numberrules::ExpectEveryNumberRuleIsWhatTheRegisterTakes("tEcrPrgCasio6500", entryInUse), 0);
}
