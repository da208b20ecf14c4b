// The Casio 6500 PLU sale and template tables: declared as kept on the PC, and each new row
// numbered one past the highest with the defaults it starts from.
#include "registers/casio6500/programming/plutables.h"

#include "engine/testing/ecrtestbed.h"
#include "platform/table/table.h"

namespace casio6500plutablestest {

// The test bed supplies the data folder in which the tests create their tables.
class Casio6500PluTables : public EcrTestBed {};

TEST_F(Casio6500PluTables, AreKeptOnThePcOnly)
{
    tEcrPrgCasio6500PluSale sales;
    tEcrPrgCasio6500PLUTemplate templates;
    EXPECT_EQ(sales.GetPrgName(), "PLU Sale");
    EXPECT_EQ(sales.GetPrgNumber(), 24);
    EXPECT_EQ(templates.GetPrgName(), "PLU/UPC Template");
    EXPECT_EQ(templates.GetPrgNumber(), 25);
    // The list type is spelled out because the two pointers differ in type and the loop needs
    // their common base.
    for (tEcrPrg* prg : std::initializer_list<tEcrPrg*>{&sales, &templates}) {
        EXPECT_EQ(prg->GetCapabilities(), 4);
        // No record and no register file number: both stay 0 for a table that is never
        // transferred.
        EXPECT_EQ(prg->GetRecordSize(), 0);
        EXPECT_EQ(prg->GetFileNumber(), 0);
    }
    EXPECT_FALSE(sales.DefaultsPerRecord());
    QStringList items;
    for (const platform::FieldDef& def : sales.GetDetailFieldDefs())
        items << def.name;
    EXPECT_EQ(items, (QStringList{"SaleNumber", "PluCode", "Description", "Price", "SalePrice"}));
    EXPECT_EQ(sales.GetDetailIndexDefs().front().fields, (QStringList{"SaleNumber", "PluCode"}));
    const FieldDefs fields = templates.GetFieldDefs();
    // 48 columns listed in the template's own table, 25 from the two shared macros and the three
    // that close it.
    ASSERT_EQ(fields.size(), 76);
    EXPECT_EQ(fields[0].name, "TemplateCode");
    // This column comes from the shared macros, so its position also guards against a change in
    // their length or order.
    EXPECT_EQ(fields[61].name, "KPText1");
    EXPECT_EQ(fields[61].size, 12);
    EXPECT_EQ(fields[75].name, "Changed");
    const IndexDefs indexes = templates.GetIndexDefs();
    ASSERT_EQ(indexes.size(), 4);
    EXPECT_EQ(indexes[0].fields, (QStringList{"TemplateCode", "Type", "PluIndex"}));
    // Descending and case-insensitive together.
    EXPECT_EQ(int(indexes[1].options), 12);
}

// A sale in a table of 4 is "Sale 5", numbered past the highest, running from now to now.
TEST_F(Casio6500PluTables, ANewSaleIsNamedByTheCountAndNumberedPastTheHighest)
{
    tEcrPrgCasio6500PluSale sales;
    // The gap between 3 and 9 sets the count, 4, apart from the highest number, so a mix-up of the
    // two would show.
    auto table = FilePrgTable(sales, dataFolder(), {"SaleNumber", "Description"}, {{1, "A"}, {2, "B"}, {3, "C"}, {9, "D"}});
    // A second of slack, in case the stored time is coarser than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    table->open();
    table->append();
    // The defaults go into the appended row before it is posted; the count must still be 4 here
    // for the name to be "Sale 5".
    sales.InsertDefaults(*table);
    table->post();
    // The new row is the last one both by number and by order of entry.
    table->last();
    EXPECT_EQ(table->value("SaleNumber").toInt(), 10);
    EXPECT_EQ(table->value("Description").toString(), "Sale 5");
    const QDateTime start(table->value("StartDate").toDate(), table->value("StartTime").toTime());
    const QDateTime end(table->value("EndDate").toDate(), table->value("EndTime").toTime());
    EXPECT_GE(start, before);
    // Exact equality holds because both ends come from a single clock reading.
    EXPECT_EQ(start, end);
    table->close();
}

// Template 1 is PLU0001 / PL00001; the codes go on past the highest, and a five-digit code
// is used as it is.
TEST_F(Casio6500PluTables, ANewTemplateStartsFromItsDefaults)
{
    tEcrPrgCasio6500PLUTemplate templates;
    auto table = FilePrgTable(templates, dataFolder(), {}, {});
    table->open();
    // The first pass numbers a row in an empty table, the second one after an existing row.
    for (int i = 0; i < 2; ++i) {
        table->append();
        templates.InsertDefaults(*table);
        table->post();
    }
    table->append();
    templates.InsertDefaults(*table);
    // The defaults have already run with code 3, so changing the code afterwards leaves KPText1 at
    // PL00003, as the third expected row shows.
    table->setValue("TemplateCode", 12344.0);   // so the next is 12345
    table->setValue("Description", "HIGH");
    table->post();
    // Numbering goes on from the edited code, not from the number of rows: the fourth template is
    // 12345.
    table->append();
    templates.InsertDefaults(*table);
    table->post();
    table->close();
    const QVariant none;
    // The last three columns have no default and must read as null, unlike Taxable1, which is an
    // explicit false.
    EXPECT_EQ(ReadRows(*table, {"TemplateCode", "Type", "PluIndex", "Description", "KPText1", "Price1", "DeptNumber",
                                "AmtEntryType", "ZeroPrice1", "ZeroPrice6", "CouponPLU", "Taxable1", "OnSale",
                                "KPText2", "UserGroup1"}),
              (Rows{{1, 0, 1, "PLU0001", "PL00001", 0, 1, 2, 1, 0, 0, false, none, none, none},
                    {2, 0, 1, "PLU0002", "PL00002", 0, 1, 2, 1, 0, 0, false, none, none, none},
                    {12344, 0, 1, "HIGH", "PL00003", 0, 1, 2, 1, 0, 0, false, none, none, none},
                    {12345, 0, 1, "PLU12345", "PL12345", 0, 1, 2, 1, 0, 0, false, none, none, none}}));
}

}  // namespace casio6500plutablestest
