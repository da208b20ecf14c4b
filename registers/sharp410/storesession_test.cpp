// A Sharp 410's store files through the queue over a pseudo-terminal against the simulated
// register, on both ROMs: saved from a register set up in the shop, sent and saved back
// unchanged, a department append, and the PC's own columns kept over a save.
#include "registers/sharp410/programming/cashier.h"
#include "registers/sharp410/programming/dept.h"
#include "registers/sharp410/programming/fileallocations.h"
#include "registers/sharp410/programming/taxtable.h"
#include "registers/sharp410/programming/transtext.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

#include "engine/testing/recordgolden.h"
#include "tools/simulator/sharpheldfile.h"

namespace storesessiontest {

// DeptPrintStation is a column of the PC alone: it is null for a department first seen in a save,
// and a later save must keep what was filed. PrintOnRpt below is kept in the same way.
const QStringList kDeptColumns{"DeptNumber", "Description", "Price1", "Taxable1", "DeptPrintStation"};
const QStringList kCashierColumns{"CashierNumber", "Name", "Code", "Drawer"};
const QStringList kTextColumns{"Number", "Label", "DefaultDescription", "Description", "PrintOnRpt"};
const QStringList kTaxColumns{"Number", "Type", "Rate", "Cycle", "LowerLimit", "InitialTax", "BreakPoint1", "BreakPoint2",
                              "BreakPoint3"};

class StoreSessionTest : public Sharp410SessionBed {
protected:
    // These are factories and not objects because each job takes ownership of the program it is
    // given, while the same file is needed again to open its table.
    struct Files {
        std::function<std::unique_ptr<tEcrPrg>()> dept, cashier, text, tax, allocations, code;
    };

    Files files(bool secondRom)
    {
        // The initializers fill Files by position, so their order has to be that of its members.
        // secondRom is captured by value, as the factories outlive this call, and the return type
        // is spelled out because the two branches make pointers to different classes.
        return {[secondRom]() -> std::unique_ptr<tEcrPrg> {
                    if (secondRom)
                        return std::make_unique<tEcrPrgSharp410Dept2A>();
                    return std::make_unique<tEcrPrgSharp410Dept>();
                },
                [] { return std::make_unique<tEcrPrgSharp410Cashier>(); },
                [] { return std::make_unique<tEcrPrgSharp410TransText>(); },
                [] { return std::make_unique<tEcrPrgSharp410TaxTable>(); },
                [secondRom]() -> std::unique_ptr<tEcrPrg> {
                    if (secondRom)
                        return std::make_unique<tEcrPrgSharp410FileAllocations2A>();
                    return std::make_unique<tEcrPrgSharp410FileAllocations>();
                },
                [] { return std::make_unique<tEcrPrgSharp410PGM2Code>(); }};
    }

    // REG1 on ROM `secondRom ? RCC2A : RCC1A`, the register set up as its fixture says.
    tCommList shop(bool secondRom)
    {
        setRom(secondRom ? tEcrSharp410::kSecondRom : 0);
        return list(false, secondRom ? "RCC2A" : "RCC1A",
                    sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-store-%1.txt")
                                           .arg(secondRom ? "rcc2a" : "rcc1a")));
    }

    Rows rowsOf(const tEcrPrg& prg, const QStringList& columns)
    {
        auto table = OpenMachinePrgTable(*machine(), prg);
        return ReadRows(*table, columns);
    }

    template <class Prg>
    void setRows(Prg&& prg, const QStringList& columns, const Rows& rows)
    {
        FilePrgTable(prg, dataFolder(), columns, rows);
    }

    // One status is expected for each job, so a job that never ran fails this as well as one that
    // went bad.
    void runOk(tCommList& l, int jobs)
    {
        run(l);
        EXPECT_EQ(record.statuses, QList<int>(jobs, kGood)) << sessionLog.toStdString();
    }
};

} // namespace storesessiontest

using namespace storesessiontest;

TEST_F(StoreSessionTest, AShopsRegisterSavedOnEitherRom)
{
    for (const bool secondRom : {false, true}) {
        SCOPED_TRACE(secondRom ? "RCC2A" : "RCC1A");
        Files f = files(secondRom);
        tCommList l = shop(secondRom);
        for (const auto& make : {f.dept, f.cashier, f.text, f.tax, f.allocations, f.code})
            l.Items.push_back(saveJob(make()));
        runOk(l, 6);
        // Texts come back padded with spaces, to 16 characters for a department and 8 for a
        // cashier. The print station is null because the test filed no department on the PC before
        // the save.
        EXPECT_EQ(rowsOf(*f.dept(), kDeptColumns),
                  (Rows{{1, "BREAD           ", 2.5, false, QVariant()}, {12, "SODA            ", 1.25, true, QVariant()}}));
        EXPECT_EQ(rowsOf(*f.cashier(), kCashierColumns), (Rows{{5, "JOE     ", 1234, 1}, {6, "ANN     ", 0, 2}}));
        const Rows texts = rowsOf(*f.text(), kTextColumns);
        // This has to stop the test, since the next line indexes the list: index 60 is text 61,
        // and mid(0, 4) leaves PrintOnRpt out of the comparison.
        ASSERT_EQ(texts.size(), 172);
        EXPECT_EQ(texts[60].mid(0, 4), (QVariantList{61, "28673", "~CASH   ", "~CASH   "}));
        EXPECT_EQ(rowsOf(*f.tax(), kTaxColumns),
                  (Rows{{1, 1, 8.25, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0}, {2, 2, 0.0, 0.25, 0.1, 0.05, 0.12, 0.37, 0.0},
                        {3, 3, 0.0, 3.0, 0.0, 0.0, 1.5, 3.0, 0.0}, {4, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}));
        const Rows allocations = rowsOf(*f.allocations(), {"Dept", "PLU", "PBLU", "Cashier"});
        EXPECT_EQ(allocations, (Rows{{30, 800, 60, 10}}));
        if (secondRom) {
            EXPECT_EQ(rowsOf(*f.allocations(), {"CashierOver", "KP"}), (Rows{{4, 8}}));
        }
        EXPECT_EQ(rowsOf(*f.code(), {"SecretCode"}), (Rows{{4321}}));
    }
}

TEST_F(StoreSessionTest, FilesSentAndSavedBackComeBackUnchangedWithThePcsOwnColumns)
{
    for (const bool secondRom : {false, true}) {
        SCOPED_TRACE(secondRom ? "RCC2A" : "RCC1A");
        Files f = files(secondRom);
        tCommList l = shop(secondRom);
        // The shop's register starts with departments 1 and 12 and cashiers 5 and 6. As 1, 5 and 6
        // are absent here, the comparisons at the end fail unless a send replaces the register's
        // file.
        setRows(*f.dept(), kDeptColumns, {{3, "TEA             ", 0.99, false, 2}, {12, "SODA            ", 1.35, true, 4}});
        setRows(*f.cashier(), kCashierColumns, {{7, "PAT     ", 4455, 0}});
        {
            auto texts = OpenMachinePrgTable(*machine(), *f.text());
            f.text()->InsertDefaults(*texts);
            // The fixture has text 61 as "~CASH", so finding "CASH IN " after the save shows that
            // the send reached the register.
            ASSERT_TRUE(texts->findKey({61}));
            texts->edit();
            texts->setValue("Description", "CASH IN ");
            texts->setValue("PrintOnRpt", false);
            texts->post();
        }
        setRows(*f.tax(), kTaxColumns, {{1, 2, 0.0, 0.25, 0.1, 0.05, 0.12, 0.37, 0.0}, {2, 1, 6.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
        setRows(*f.code(), {"SecretCode"}, {{1357}});
        // The expected rows are read from the tables before any job runs, because the saves write
        // into those same tables.
        const Rows depts = rowsOf(*f.dept(), kDeptColumns), cashiers = rowsOf(*f.cashier(), kCashierColumns),
                   texts = rowsOf(*f.text(), kTextColumns), taxes = rowsOf(*f.tax(), kTaxColumns),
                   codes = rowsOf(*f.code(), {"SecretCode"});

        // The sends all go ahead of the saves, so each save reads what its send left; five of each
        // make the ten statuses below. File allocations are not part of this round trip.
        for (const auto& make : {f.dept, f.cashier, f.text, f.tax, f.code})
            l.Items.push_back(sendJob(make()));
        for (const auto& make : {f.dept, f.cashier, f.text, f.tax, f.code})
            l.Items.push_back(saveJob(make()));
        runOk(l, 10);
        EXPECT_EQ(rowsOf(*f.dept(), kDeptColumns), depts) << "the print stations stay";
        EXPECT_EQ(rowsOf(*f.cashier(), kCashierColumns), cashiers);
        EXPECT_EQ(rowsOf(*f.text(), kTextColumns), texts) << "the report flags stay";
        EXPECT_EQ(rowsOf(*f.tax(), kTaxColumns), taxes);
        EXPECT_EQ(rowsOf(*f.code(), {"SecretCode"}), codes);
    }
}

TEST_F(StoreSessionTest, ADepartmentAppendAddsToTheRegistersFile)
{
    tCommList l = shop(false);
    // The register has department 12 at 1.25 and no department 20, so this one send covers both an
    // overwrite and an addition.
    setRows(tEcrPrgSharp410Dept(), kDeptColumns, {{12, "SODA            ", 1.35, true, 4}, {20, "MILK            ", 0.89, false, 1}});
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410DeptAppend>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410Dept>()));
    runOk(l, 2);
    // Characters 6 and 7 are the two digits right after "/HDR1/"; an append has 01 there.
    EXPECT_EQ(core->fixture().stored("file-01").value(0).mid(6, 2), "01");
    // Department 1 comes from the register alone and so has no print station. Department 12 is
    // there once, with the new price, and 12 and 20 keep the stations 4 and 1 filed on the PC.
    EXPECT_EQ(rowsOf(tEcrPrgSharp410Dept(), kDeptColumns),
              (Rows{{1, "BREAD           ", 2.5, false, QVariant()},
                    {12, "SODA            ", 1.35, true, 4},
                    {20, "MILK            ", 0.89, false, 1}}));
}

TEST_F(StoreSessionTest, ADepartmentNoRegisterHoldsSendsNoByteOfTheFile)
{
    tCommList l = shop(true);
    // The largest two-digit number is 99. Department 12 would fit, yet it is not sent either: row
    // 2 turns down the whole file.
    setRows(tEcrPrgSharp410Dept2A(), kDeptColumns, {{12, "SODA            ", 1.35, true, 4}, {100, "TOO FAR", 1.0, false, 0}});
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410Dept2A>()));
    run(l);
    EXPECT_EQ(record.statuses, QList<int>{kBad});
    EXPECT_TRUE(sessionLog.contains("Department, row 2: DeptNumber 100 does not fit the register's 2 digits"))
        << sessionLog.toStdString();
    EXPECT_TRUE(core->fixture().stored("file-01").isEmpty());
}
