// What a received PLU row takes back from the saved copy, keyed by code alone or by code,
// type and place.
#include "engine/plusavedcopy.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/table/table.h"

namespace {

using field::PcOnly;

constexpr FieldSpec kFields[] = {
    PcOnly("PLUCode", FieldType::Float),         PcOnly("Type", FieldType::Integer),
    PcOnly("PluIndex", FieldType::Integer),      PcOnly("Price1", FieldType::Currency),
    PcOnly("OnSale", FieldType::Boolean),        PcOnly("SalePrice", FieldType::Currency),
    PcOnly("UserGroup1", FieldType::Integer),    PcOnly("UserGroup2", FieldType::Integer),
    PcOnly("UserGroup3", FieldType::Integer),    PcOnly("UserGroup1Desc", FieldType::String, 30),
    PcOnly("UserGroup2Desc", FieldType::String, 30), PcOnly("UserGroup3Desc", FieldType::String, 30),
    PcOnly("DtAdded", FieldType::DateTime),
};
constexpr IndexSpec kIndexes[] = {{"", "PLUCode;Type;PluIndex"}};
const RecordLayout kLayout{kFields, kIndexes};

class PluSavedCopyTest : public EcrTestBed {
protected:
    // The table "PLU" and its saved copy holding `saved` (code, type, place, group 1, price, on sale, sale price).
    void save(const QList<QVariantList>& saved)
    {
        for (const QString name : {"PLU", "PLU_Sav"})
            ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), kLayout.fieldDefs(), kLayout.indexDefs(), name));
        for (const QVariantList& r : saved)
            appendRow("PLU_Sav", {{"PLUCode", r[0]}, {"Type", r[1]}, {"PluIndex", r[2]}, {"UserGroup1", r[3]},
                                  {"UserGroup1Desc", r[3].isNull() ? QVariant() : QVariant("G" + r[3].toString())},
                                  {"Price1", r[4]}, {"OnSale", r[5]}, {"SalePrice", r[6]}});
    }
    // A row received as (code, type, place, price), after the saved copy gave it back what it kept.
    RecordRow received(const PluSavedKey& key, double code, int type, int place, double price)
    {
        platform::Table table(dataFolder(), "PLU");
        const auto saved = PluSavedCopy::Load(table, key);
        EXPECT_TRUE(saved);
        RecordRow row(kLayout);
        row.setValue("PLUCode", code);
        row.setValue("Type", type);
        row.setValue("PluIndex", place);
        row.setValue("Price1", price);
        if (saved)
            saved->apply(row);
        return row;
    }
};

}  // namespace

TEST_F(PluSavedCopyTest, TheRowAtItsOwnPlaceDecidesBetweenRowsOfOneCode)
{
    save({{7.0, 0, 1, 4, 2.0, true, 1.75}, {7.0, 0, 2, QVariant(), 3.0, false, QVariant()}, {7.0, 1, 3, 9, 1.0, false, 0}});
    const PluSavedKey byPlace{"Type", "PluIndex"};

    const RecordRow second = received(byPlace, 7, 0, 2, 1.75);
    EXPECT_TRUE(second.value("UserGroup1").isNull()) << "the row at place 2 kept no group";
    EXPECT_EQ(second.value("Price1"), 1.75) << "nor was it on sale";

    const RecordRow moved = received(byPlace, 7, 0, 5, 1.75);
    EXPECT_EQ(moved.value("UserGroup1"), 4) << "no row at place 5: the first of the code";
    EXPECT_EQ(moved.value("UserGroup1Desc"), "G4");
    EXPECT_EQ(moved.value("Price1"), 2.0) << "received at the sale price: the regular price comes back";
    EXPECT_EQ(moved.value("OnSale"), true);

    EXPECT_EQ(received(byPlace, 7, 1, 1, 1.0).value("UserGroup1"), 9) << "the type is part of the key";
    EXPECT_TRUE(received(byPlace, 8, 0, 1, 1.0).value("UserGroup1").isNull());
}

TEST_F(PluSavedCopyTest, TheFamilysCentsDecideWhetherThePriceIsTheSalePrice)
{
    save({{7.0, 0, 1, QVariant(), 2.0, true, 1.755}});
    // half a cent: rounded half to even it is 1.76, cut off 1.75
    EXPECT_EQ(received({}, 7, 0, 1, 1.75).value("Price1"), 1.75);
    const auto cutOff = [](const QVariant& price) { return qint64(price.toDouble() * 10000) / 100; };
    EXPECT_EQ(received({{}, {}, {}, cutOff}, 7, 0, 1, 1.75).value("Price1"), 2.0);
}
