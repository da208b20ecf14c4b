/*
 * Checks the files that stay on the PC: that blocks are refused both ways, that templates follow
 * the PLU file, and that new rows get free numbers. The tests open real tables in the test's data
 * folder and add rows as a screen would, with append, InsertDefaults and post. Where templates
 * must agree with PLUs, the expected value is asked of the PLU class itself, so these tests need
 * no change when a PLU field does.
 */
#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"

#include "registers/casio8500/testing/casio8500files.h"

#include <QDateTime>

using namespace casio8500test;

class Casio8500PcOnlyFiles : public EcrTestBed {};

TEST_F(Casio8500PcOnlyFiles, NoneTravelsAndEachIsOnTheMaintainPage)
{
    tEcrPrgCasio8500PLUTemplate templates;
    tEcrPrgCasio8500PluSale sales;
    tEcrPrgCasio8500SetMenuTable setMenus;
    // The list's type is written out because the three addresses have different types, from which
    // the loop could not deduce a common one.
    for (tEcrPrgCasio8500* prg : std::initializer_list<tEcrPrgCasio8500*>{&templates, &sales, &setMenus}) {
        SCOPED_TRACE(prg->ClassName().toStdString());
        EXPECT_EQ(prg->GetCapabilities(), kCapMaintainList);
        EXPECT_EQ(prg->GetRecordSize(), 0);
        EXPECT_TRUE(prg->GetFileDescriptor().isEmpty());
        auto table = FilePrgTable(*prg, dataFolder(), {}, {});
        QByteArray block(4096, '\0');
        int blockNo = 0, length = 0;
        EXPECT_THROW(prg->EncodeBlock(block, blockNo, *table, length), std::exception);
        // Number and length fit the four bytes of the call, so it looks like a normal first block
        // and is refused all the same.
        prg->BlockNo = 1;
        prg->BlockLength = 4;
        EXPECT_THROW(prg->DecodeBlock(*table, QByteArray("abcd")), std::exception);
    }
    EXPECT_EQ(templates.GetPrgName(), "PLU/UPC Template");
    EXPECT_EQ(sales.GetPrgName(), "PLU Sale");
    EXPECT_EQ(setMenus.GetPrgName(), "Set Menu Table");
    // a sale is never put into the PLUs before a send
    EXPECT_EQ(tEcrPrgCasio8500Plu().CreateSalePrg(), nullptr);
}

TEST_F(Casio8500PcOnlyFiles, TemplatesHaveThePluColumnsUnderTheirCode)
{
    tEcrPrgCasio8500PLUTemplate templates;
    QStringList names;
    for (const platform::FieldDef& def : templates.GetFieldDefs())
        names << def.name;
    QStringList plu;
    for (const platform::FieldDef& def : tEcrPrgCasio8500Plu().GetFieldDefs())
        plu << def.name;
    EXPECT_EQ(names.first(), "TemplateCode");
    // One name is skipped on the template's side and two on the PLU's, RecNumber and PLUCode; the
    // rest must agree in order as well as in name.
    EXPECT_EQ(names.mid(1), plu.mid(2));

    auto table = FilePrgTable(templates, dataFolder(), {}, {});
    table->open();
    // The first pass finds an empty table and gets code 0, the second gets 1.
    for (int i = 0; i < 2; ++i) {
        table->append();
        templates.InsertDefaults(*table);
        table->post();
    }
    table->first();
    table->remove();   // template 0 goes: the next code still does not collide
    // One row is left, with code 1. Numbering by the row count would give 1 again and break the
    // primary key; one past the highest gives 2.
    table->append();
    templates.InsertDefaults(*table);
    table->post();
    table->close();
    // UserGroup1 is expected to be null, not 0: the defaults fill the register's values and leave
    // the PC's group columns alone.
    EXPECT_EQ(ReadRows(*table, {"TemplateCode", "Description", "DeptNumber", "Group1", "RandomCode", "TaxStatus",
                                "OrderCharLink", "Price1", "Hash", "UserGroup1"}),
              (Rows{{1, "Template #", 1, 1, 99998, 1, 1, 0, false, QVariant()},
                    {2, "Template #", 1, 1, 99998, 1, 1, 0, false, QVariant()}}));
}

// A template's values become a PLU's record (Template Update, Mass Create): typed, each takes
// what the PLU's takes, and a template the PLU's record cannot hold is refused with the PLU's
// reason as it is posted, not when a PLU is made from it.
TEST_F(Casio8500PcOnlyFiles, TemplatesTakeWhatThePlusRecordTakes)
{
    tEcrPrgCasio8500PLUTemplate templates;
    const tEcrPrgCasio8500Plu plu;
    for (const char* column : {"Price1", "MinStock", "Stock", "Halo", "Lalo", "DeptNumber", "RandomCode", "ListLink1"}) {
        SCOPED_TRACE(column);
        const std::optional<platform::NumberRule> rule = templates.TypedNumberRule(QLatin1String(column));
        ASSERT_TRUE(rule);
        const platform::NumberRule plus = *plu.TypedNumberRule(QLatin1String(column));
        // Decimals, least and most are compared as one tuple, so a rule that differs in a single
        // part fails.
        EXPECT_EQ(std::tuple(rule->decimals, rule->least, rule->most), std::tuple(plus.decimals, plus.least, plus.most));
    }
    EXPECT_FALSE(templates.TypedNumberRule("TemplateCode")) << "its own code, no PLU's";
    auto table = FilePrgTable(templates, dataFolder(), {}, {});
    table->open();
    table->append();
    templates.InsertDefaults(*table);
    // The untouched defaults must pass first; after that, each refusal below can only come from
    // the one value changed.
    EXPECT_EQ(templates.CheckTableRow(*table), QString());
    // Each value is the first that no longer fits. Price1 and Stock have three bytes, six decimal
    // digits: 9999.99 and 999999 are the most, so 10000.00 and 1000000 fail. Lalo has one digit,
    // so 10 fails.
    for (const auto& [column, value] : {std::pair<const char*, QVariant>{"Price1", 10000.0}, {"Stock", 1000000}, {"Lalo", 10}}) {
        SCOPED_TRACE(column);
        const QVariant before = table->value(QLatin1String(column));
        table->setValue(QLatin1String(column), value);
        EXPECT_TRUE(templates.CheckTableRow(*table).startsWith(QLatin1String(column) + " "))
            << templates.CheckTableRow(*table).toStdString();
        // The old value goes back, or the next pass would be refused for this column instead of
        // its own.
        table->setValue(QLatin1String(column), before);
    }
    // The row was appended but never posted, so cancelling leaves the table empty.
    table->cancel();
}

TEST_F(Casio8500PcOnlyFiles, EachNewSaleHasANumberOfItsOwn)
{
    tEcrPrgCasio8500PluSale sales;
    // The gap between 2 and 7 separates the possible rules: filling it would give 3, counting rows
    // 4, one past the highest 8.
    auto table = FilePrgTable(sales, dataFolder(), {"SaleNumber", "Description"}, {{1, "A"}, {2, "B"}, {7, "C"}});
    // A second of slack on either side allows for a time column that keeps less than the clock
    // gives.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    table->open();
    table->append();
    sales.InsertDefaults(*table);
    table->post();   // no key violation: one past the highest
    table->last();
    EXPECT_EQ(table->value("SaleNumber").toInt(), 8);
    // Three rows were there before, and the row being added is not counted among them.
    EXPECT_EQ(table->value("Description").toString(), "Sale 4");
    const QDateTime start(table->value("StartDate").toDate(), table->value("StartTime").toTime());
    const QDateTime end(table->value("EndDate").toDate(), table->value("EndTime").toTime());
    EXPECT_GE(start, before);
    EXPECT_LE(start, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(start, end);
    table->close();
    EXPECT_EQ(sales.GetDetailIndexDefs().size(), 1u);
    QStringList items;
    for (const platform::FieldDef& def : sales.GetDetailFieldDefs())
        items << def.name;
    EXPECT_EQ(items, (QStringList{"SaleNumber", "PluCode", "Description", "Price", "SalePrice"}));
}
