// The guide's steps for the tax, lookup, mix and match and product mix files: a Sam4s 7000
// entered on the machine setup screen, on the port the program settings map to the simulated
// register; the files checked in the communications selection, saved, then sent back.
#include "registers/sam4s7000/testing/sam4ssetupbed.h"

namespace sam4staxlookupsetuptest {

const QStringList kTaxLookupFiles{"Tax Table",         "Tax Option",        "NLU",
                                  "Non PLU",           "Mix and Match",     "Product Mix Group",
                                  "Product Mix Time Period", "Level/Modifier Option"};

class Sam4sTaxLookupSetupTest : public Sam4sSetupBed {};

}  // namespace sam4staxlookupsetuptest

using namespace sam4staxlookupsetuptest;

TEST_F(Sam4sTaxLookupSetupTest, TheFilesAreSavedAndSentBack)
{
    enterSam7();
    run(kSave, kTaxLookupFiles);
    const tMachineContext sam7 = tMachineContext::Of("SAM 7");
    auto taxes = sam7.OpenExistingPrgTable("Tax Table", "tEcrPrgSam4s7000TaxTable");
    ASSERT_TRUE(taxes) << historyLogs().toStdString();
    EXPECT_EQ(ReadRows(*taxes, {"Number", "Type", "NoTaxAmt", "Break0", "Break1", "Break2", "Break3", "Break4"}).at(1),
              (QVariantList{2, 1, 0.10, 0.22, 0.38, 0.55, 0.71, 0.88}));
    auto nlus = sam7.OpenExistingPrgTable("NLU", "tEcrPrgSam4s7000NLU");
    ASSERT_TRUE(nlus);
    EXPECT_EQ(ReadRows(*nlus, {"Number", "PLUorWLU"}).at(1), (QVariantList{2, 250000000002.0}));

    // the guide's edit: the last repeating break moved up
    taxes->open();
    ASSERT_TRUE(taxes->locate({"Number"}, {2}));
    taxes->edit();
    taxes->setValue("Break4", 0.90);
    taxes->post();
    taxes->close();

    run(kSend, kTaxLookupFiles);
    for (int file : {4, 17, 30, 70, 58, 59, 7}) {
        const QString name = QStringLiteral("sam4s-%1").arg(file);
        const QList<QByteArray> held = simulator->fixture().blocks(name);
        const QList<QByteArray> stored = simulator->fixture().stored(name);
        ASSERT_EQ(stored.size(), held.size()) << file << historyLogs().toStdString();
        for (int i = 0; i < held.size(); ++i)
            EXPECT_EQ(stored[i].mid(2).toHex(' '), held[i].toHex(' ')) << file << " block " << i;
    }
    // tax 2's last step is now 0.19 (0.90 - 0.71), the repeating sum 0.52
    const QList<QByteArray> taxBlocks = simulator->fixture().stored("sam4s-29");
    ASSERT_EQ(taxBlocks.size(), 1);
    const QByteArray tax2 = taxBlocks[0].mid(7 + 222, 222);
    EXPECT_EQ(tax2.mid(11, 10).toHex(' '), "00 12 00 16 00 17 00 16 00 19");
    EXPECT_EQ(tax2.mid(211, 6).toHex(' '), "00 00 28 00 00 52");
}
