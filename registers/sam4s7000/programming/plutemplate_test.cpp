// The PLU template table: its columns (the PLU's without the sale and the change mark), its
// key, and the defaults of new templates numbered one after the other.
#include "registers/sam4s7000/programming/plutemplate.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4splutemplatetest {

// The order here is the order of the values in the rows expected below, so a column added in one
// place needs its value in the same place in the other.
const QStringList kTemplateColumns{"Number", "TemplateCode", "Description", "Group1", "StatusGroup", "Preset", "Inactive",
                           "PriceLevel1", "PriceLevel4", "Price1", "Stock", "MinStock"};

class Sam4sPluTemplateTest : public Sam4sFileBed {
protected:
    void SetUp() override
    {
        Sam4sFileBed::SetUp();
        // The counter is static and outlives each fixture. Without this reset, a test would start
        // from whatever code the previous one left.
        tEcrPrgSam4s7000PLUTemplate::NextTemplateCode = 1;
    }

    // `count` new templates in `table`, each through the defaults.
    void insert(platform::Table& table, int count)
    {
        // Each row is posted before the next is appended, so the codes already taken are in the
        // table when the next code is chosen.
        for (int i = 0; i < count; ++i) {
            table.append();
            prg.InsertDefaults(table);
            table.post();
        }
    }

    tEcrPrgSam4s7000PLUTemplate prg;
};

}  // namespace sam4splutemplatetest

using namespace sam4splutemplatetest;

TEST_F(Sam4sPluTemplateTest, TheTableIsThePlusColumnsWithoutTheSaleUnderATemplateCode)
{
    const FieldDefs defs = prg.GetFieldDefs();
    ASSERT_EQ(defs.size(), 30);
    QStringList names;
    for (const auto& d : defs)
        names << d.name;
    // The template code stands directly after the number, and no PLUCode column remains beside it,
    // as the loop below checks.
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Number", "TemplateCode", "Description"}));
    EXPECT_EQ(names.last(), "UserGroup3Desc");
    for (const char* absent : {"OnSale", "SalePrice", "Changed", "PLUCode"})
        EXPECT_FALSE(names.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(defs[2].size, 12) << "a template's description holds 12 characters, a PLU's 16";
    const IndexDefs indexes = prg.GetIndexDefs();
    ASSERT_EQ(indexes.size(), 1);
    // The single index spans both columns, so the key is the pair and not the number alone.
    EXPECT_EQ(indexes[0].fields, (QStringList{"Number", "TemplateCode"}));
    EXPECT_EQ(prg.GetCapabilities(), kCapMaintainList | kCapImport | kCapExport) << "never sent or saved";
    EXPECT_EQ(prg.GetFileNumber(), 0);
    EXPECT_FALSE(prg.DefaultsPerRecord());
}

TEST_F(Sam4sPluTemplateTest, NewTemplatesTakeConsecutiveCodesAndStartTheirLevelsAtZero)
{
    // Starting at 7 shows that the codes come from the counter and not from the row count: two
    // inserts take 7 and 8 and leave it at 9.
    tEcrPrgSam4s7000PLUTemplate::NextTemplateCode = 7;
    auto table = tableOf(prg, kTemplateColumns, {});
    table->open();
    insert(*table, 2);
    EXPECT_EQ(ReadRows(*table, kTemplateColumns),
              (Rows{{7, 7, "Template #7", 0, 1, true, false, 0, 0, 0, 0, 0},
                    {8, 8, "Template #8", 0, 1, true, false, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(tEcrPrgSam4s7000PLUTemplate::NextTemplateCode, 9);
    table->first();
    EXPECT_TRUE(table->value("DtAdded").toDateTime().isValid());
    EXPECT_TRUE(table->value("DtModified").toDateTime().isValid());
}

TEST_F(Sam4sPluTemplateTest, ACodeTheTableHoldsIsNeverGivenAgainAndLongCodesKeepTheirName)
{
    // the counter at 1 (no template screen opened this run) over a table holding code 99
    auto table = tableOf(prg, {"Number", "TemplateCode", "Description"}, {{99, 99, "Template #99"}});
    // SetUp left the counter at 1, but the highest code held is 99, so the insert must skip to
    // 100. "Template #99" fills the 12 characters exactly, which makes 100 the first code to need
    // the short name.
    table->open();
    insert(*table, 1);
    table->last();
    EXPECT_EQ(table->value("TemplateCode"), 100);
    EXPECT_EQ(table->value("Description"), "Tmpl #100") << "\"Template #100\" is 13 characters";
}
