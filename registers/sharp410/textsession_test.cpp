// A Sharp 410's (and 420's) texts and device tables through the queue over a pseudo-terminal
// against the simulated register of each ROM: saved as the register holds them, changed,
// sent, the register's copy holding what was sent, and saved back unchanged.
#include "registers/sharp410/programming/devicetables.h"
#include "registers/sharp410/programming/texts.h"
#include "registers/sharp410/tecrsharp420.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

#include "engine/testing/recordgolden.h"

namespace textsessiontest {

// Drives save and send jobs between REG1's tables and a simulated register, then compares three
// things: the table, the register's own copy and the table saved back. A test first sets up
// machine and simulator together, runs its saves, edits the tables, and opens a new session to the
// same simulator for the sends and the second save. The simulator keeps its data between sessions,
// which is what makes the second save a real check of what was sent. The register's copy is worth
// reading only after a run has sent to it.
class TextSessionTest : public Sharp410SessionBed {
protected:
    // REG1 as `model` (0: 410, 1: 420) on `rom`, the simulated register holding the texts.
    tCommList shop(int model, bool secondRom)
    {
        // Replaces the ROM 0 row that SetUp wrote. The machine row, the simulator's ROM and the
        // fixture must agree: 2 goes with RCC2A and its texts, 0 with RCC1A.
        EXPECT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}, {"Model", model}, {"ROM Version", secondRom ? 2 : 0}}));
        startSimulator(model == 1 ? "420" : "410", secondRom ? "RCC2A" : "RCC1A",
                       sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-texts-%1.txt").arg(secondRom ? "rcc2a" : "rcc1a")));
        // The list comes back on a fresh pseudo-terminal and without jobs; the test adds them.
        return again();
    }

    void change(const tEcrPrg& prg, const QVariantList& key, const ColumnValues& values)
    {
        auto table = OpenMachinePrgTable(*machine(), prg);
        // An empty key means the first row, for the tables used as a single row. A failed ASSERT
        // leaves only this helper: the test itself goes on with the table unchanged.
        ASSERT_TRUE(key.isEmpty() ? table->first() : table->findKey(key));
        table->edit();
        for (const auto& [column, value] : values)
            table->setValue(column, value);
        table->post();
    }

    // The register's copy of file `key` as a save would get its data, the block heads left out.
    QByteArray held(const QString& key)
    {
        QByteArray data;
        const QList<QByteArray> blocks = core->fixture().blocks(key);
        // Block 0 is skipped and ten characters are cut from each later one. The pieces are
        // joined, so an offset counts from the file's first record even when the data spans
        // several blocks. With no block beyond the first the result is empty.
        for (int i = 1; i < blocks.size(); ++i)
            data += blocks[i].mid(10);
        return data;
    }
};

} // namespace textsessiontest

using namespace textsessiontest;

TEST_F(TextSessionTest, MessagesAndSlipLogoSavedChangedSentAndSavedBack)
{
    // Two pairings are run, the 410 on the first ROM and the 420 on the second, so one pass covers
    // both models and both ROMs but not every combination.
    for (const auto& [model, secondRom] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE(model == 1 ? "Sharp 420, RCC2A" : "Sharp 410, RCC1A");
        // Each job takes over the program object it is given, so these lambdas make a new one per
        // call. Both branches are wrapped as the base pointer to give the conditional one type.
        auto message = [model] { return model == 1 ? std::unique_ptr<tEcrPrg>(new tEcrPrgSharp420MessageText)
                                                   : std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410MessageText); };
        auto slip = [model] { return model == 1 ? std::unique_ptr<tEcrPrg>(new tEcrPrgSharp420SlipLogoText)
                                                : std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410SlipLogoText); };
        tCommList l = shop(model, secondRom);
        l.Items.push_back(saveJob(message()));
        l.Items.push_back(saveJob(slip()));
        runOk(l);
        const Rows messages = rowsOf(*message(), {"Number", "Message"});
        // Fatal on purpose: the checks below index up to row 98 and would read past the end of a
        // shorter list.
        ASSERT_EQ(messages.size(), 99);
        EXPECT_EQ(messages[0], (QVariantList{1, "ENTRY ERROR"}));
        // A text the register holds empty is expected as null in the table, not as an empty
        // string.
        EXPECT_EQ(messages[3], (QVariantList{4, QVariant()}));
        EXPECT_EQ(messages[19], (QVariantList{20, secondRom ? QVariant("OFF LINE") : QVariant()}));
        EXPECT_EQ(messages[98], (QVariantList{99, "THANK YOU"}));
        EXPECT_EQ(rowsOf(*slip(), {"Number", "Text"}),
                  (Rows{{1, "  ~C~O~R~N~E~R"}, {2, "   SHOP"}, {3, "  12 HIGH STREET"}, {4, QVariant()}, {5, "THANK YOU"},
                        {6, "~S~E~E ~Y~O~U"}}));

        // Row 4 is empty in both files on either ROM, so the characters looked for after the send
        // can only come from this edit.
        change(*message(), {4}, {{"Message", "COFFEE TIME"}});
        change(*slip(), {4}, {{"Text", "~O~P~E~N 7-22"}});
        // Taken after the edit and before the second run, whose saves write to the same tables.
        const Rows sentMessages = rowsOf(*message(), {"Number", "Message"});
        const Rows sentSlip = rowsOf(*slip(), {"Number", "Text"});
        l = again();
        l.Items.push_back(sendJob(message()));
        l.Items.push_back(sendJob(slip()));
        // The saves are queued behind the sends, so they fetch what the register has just taken.
        l.Items.push_back(saveJob(message()));
        l.Items.push_back(saveJob(slip()));
        runOk(l);
        // A message takes 24 digits here, so number 4 starts at 3 x 24 = 72. The 11 characters of
        // "COFFEE TIME" fill 22 digits and 00 fills the rest.
        EXPECT_EQ(held("file-DC").mid(72, 24), "434F464645452054494D4500");
        EXPECT_EQ(held("file-D2").mid(144, 48), "FD4FFD50FD45FD4E20372D3232" + QByteArray(22, '0'));
        // Whole tables are compared, so a send that disturbed a row other than 4 would show as
        // well.
        EXPECT_EQ(rowsOf(*message(), {"Number", "Message"}), sentMessages);
        EXPECT_EQ(rowsOf(*slip(), {"Number", "Text"}), sentSlip);
    }
}

TEST_F(TextSessionTest, DeviceTablesAndCurrencyOfTheSecondRomSavedChangedSentAndSavedBack)
{
    const QStringList currencyColumns{"DomesticCurr", "EX1Curr", "EX2Curr", "EX3Curr", "EX4Curr"};
    const QStringList barcodeColumns{"DataBit", "ParityBit", "StopBit", "BaudRate"};
    const QStringList kitchenColumns{"KP1AutoCut", "KP1LogoText", "KP1QtyPrint", "KP1Printer", "SecondKP1", "KP1Name",
                                     "KP2TaxPrint", "KP2Printer", "SecondKP2", "KP2Name", "ChtTaxPrint", "ChtAmountPrint",
                                     "ChtCodePrint"};
    tCommList l = shop(0, true);
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410CurrencyText>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410BarcodeTable>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410KitchenPrinter>()));
    runOk(l);
    EXPECT_EQ(rowsOf(tEcrPrgSharp410CurrencyText(), currencyColumns), (Rows{{"$   ", "EUR ", "US$ ", "CHF ", "YEN "}}));
    EXPECT_EQ(rowsOf(tEcrPrgSharp410BarcodeTable(), barcodeColumns), (Rows{{0, 1, 1, 1}}));
    EXPECT_EQ(rowsOf(tEcrPrgSharp410KitchenPrinter(), kitchenColumns),
              (Rows{{true, true, true, 2, 2, "GRILL       ", true, 1, 1, "BAR         ", true, true, false}}));

    // These three tables are edited with an empty key, in their first row. "GBP" and "PIZZA" are
    // given without padding to see what the send and the save make of short texts.
    change(tEcrPrgSharp410CurrencyText(), {}, {{"EX4Curr", "GBP"}});
    change(tEcrPrgSharp410BarcodeTable(), {}, {{"BaudRate", 2}});
    change(tEcrPrgSharp410KitchenPrinter(), {}, {{"KP2Name", "PIZZA"}, {"ChtCodePrint", true}});
    l = again();
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410CurrencyText>()));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410BarcodeTable>()));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410KitchenPrinter>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410CurrencyText>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410BarcodeTable>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410KitchenPrinter>()));
    runOk(l);
    // Each symbol is four characters in eight digits, so "GBP" goes out with one blank (20) behind
    // it.
    EXPECT_EQ(held("file-CB"), "24202020" "45555220" "55532420" "43484620" "47425020");
    // Two digits for each of the four columns in order: 0, 1, 1 and the changed rate 2.
    EXPECT_EQ(held("file-DB"), "00010102");
    // A printer name fills 12 characters: "GRILL" and "PIZZA" have five each, followed by seven
    // blanks.
    EXPECT_EQ(held("file-F1"), "031A0202" "4752494C4C" + QByteArray("20").repeated(7) + "001F0101" "50495A5A41" +
                                  QByteArray("20").repeated(7) + "15");
    EXPECT_EQ(rowsOf(tEcrPrgSharp410CurrencyText(), currencyColumns), (Rows{{"$   ", "EUR ", "US$ ", "CHF ", "GBP "}}))
        << "the register keeps its symbols blank-padded";
    EXPECT_EQ(rowsOf(tEcrPrgSharp410BarcodeTable(), barcodeColumns), (Rows{{0, 1, 1, 2}}));
    // The name comes back with its blanks, so the saved row differs from the "PIZZA" that was
    // typed in.
    EXPECT_EQ(rowsOf(tEcrPrgSharp410KitchenPrinter(), kitchenColumns),
              (Rows{{true, true, true, 2, 2, "GRILL       ", true, 1, 1, "PIZZA       ", true, true, true}}));
}

TEST_F(TextSessionTest, TheFirstRomHasNoDeviceTables)
{
    tCommList l = shop(0, false);
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410BarcodeTable>()));
    // Plain run, not runOk: what counts here is the skip noted in the log, not a good end of the
    // job.
    run(l);
    EXPECT_TRUE(sessionLog.contains(" File Skipped ")) << sessionLog.toStdString();
    // The table can still be opened and read; it must hold no row, since the skipped file brought
    // no data.
    EXPECT_TRUE(rowsOf(tEcrPrgSharp410BarcodeTable(), {"DataBit"}).isEmpty());
}
