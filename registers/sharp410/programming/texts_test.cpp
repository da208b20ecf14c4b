// The message, currency and slip logo texts and the barcode reader and kitchen printer
// tables against the register's own records, through a send and a save, and the values no
// register field can hold.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/devicetables.h"
#include "registers/sharp410/programming/texts.h"
#include "registers/sharp410/testing/sharp410filebed.h"

#include "registers/sharp/sharpfamily.h"

namespace textstest {

// One empty kitchen printer name as it travels: 12 blanks, 24 hex digits.
const QByteArray kBlanks12 = QByteArray("20").repeated(12);

class TextFileTest : public Sharp410FileBed {
protected:
    // Why `prg` refuses a row holding `values`; empty when it takes it.
    static QString refusal(const tEcrPrgSharp410& prg, const ColumnValues& values)
    {
        // CheckRow works on a row in memory, so no table is needed and a test names only the
        // columns it cares about.
        return prg.CheckRow(RowOf(prg.NewRow(), values));
    }

    // The whole default table of `prg` for the selected machine.
    Rows defaults(tEcrPrg& prg, const QStringList& columns)
    {
        // Starts from a table without rows, so what is read back comes from InsertDefaults alone.
        auto table = FilePrgTable(prg, dataFolder(), {}, {});
        table->open();
        prg.InsertDefaults(*table);
        return ReadRows(*table, columns);
    }
};

} // namespace textstest

using namespace textstest;

// Covers a text shorter than the field, one that fills it, the empty one and a double-width
// letter, then the refusals just outside the limits.
TEST_F(TextFileTest, MessagesAtTheirEdges)
{
    tEcrPrgSharp410MessageText text;
    // A record is one character, so the size is 1 and a block holds 990 of them.
    EXPECT_EQ((QList<int>{text.GetFileNumber(), text.GetPrgNumber(), text.GetRecordSize(), text.GetRecordsPerBlock()}),
              (QList<int>{220, 28, 1, 990}));
    // "~S" is two characters on the PC and two bytes on the register, FD for the mark and 53 for
    // the letter.
    ExpectGoldenRecords(text, {
        {"ENTRY ERROR", "454E54525920455252" "4F5200", {{"Message", "ENTRY ERROR"}}},
        {"twelve characters", "434C4F534520445241574552", {{"Message", "CLOSE DRAWER"}}},
        {"empty: one blank, then NULs", "20" + QByteArray(22, '0'), {{"Message", ""}}},
        {"double width", "FD53" + QByteArray(20, '0'), {{"Message", "~S"}}},
    });
    // This is the text of default message 9 at its full 13 characters: typed by a user it is
    // refused, while FillDefaults cuts it.
    EXPECT_EQ(refusal(text, {{"Number", 1}, {"Message", "NO AUNTHORITY"}}),
              "Message \"NO AUNTHORITY\" is longer than the register's 12 characters");
    EXPECT_EQ(refusal(text, {{"Number", 100}, {"Message", "A"}}), "Number 100 is not between 1 and 99");
    EXPECT_EQ(refusal(text, {{"Number", 0}, {"Message", "A"}}), "Number 0 is not between 1 and 99");
}

// 99 messages of 24 digits are 2376 digits, which split into blocks of 990, 990 and 396.
TEST_F(TextFileTest, TheDefaultMessagesTravelAsThreeBlocksOfTheRegistersStream)
{
    const QStringList columns{"Number", "Message"};
    for (const int rom : {0, 2}) {
        SCOPED_TRACE(rom);
        // The machine must be selected before the defaults are made, because FillDefaults reads
        // its ROM version to choose the texts.
        selectMachineAs("REG1", kSharpMfg, 0, rom);
        tEcrPrgSharp410MessageText text;
        const Rows rows = defaults(text, columns);
        ASSERT_EQ(rows.size(), 99);
        EXPECT_EQ(rows[0], (QVariantList{1, "ENTRY ERROR"}));
        EXPECT_EQ(rows[3], (QVariantList{4, QVariant()})) << "an empty message";
        EXPECT_EQ(rows[8], (QVariantList{9, "NO AUNTHORIT"})) << "the register's field keeps 12 characters";
        EXPECT_EQ(rows[19], (QVariantList{20, rom == 2 ? QVariant("OFF LINE") : QVariant()})) << "a message of the second ROM only";
        EXPECT_EQ(rows[61], (QVariantList{62, rom == 2 ? QVariant("PRICE -> DEP") : QVariant()}));
        EXPECT_EQ(rows[98], (QVariantList{99, QVariant()}));

        const QList<QByteArray> blocks = sent(text, columns, rows);
        // The header and three data blocks.
        ASSERT_EQ(blocks.size(), 4);
        // 00DC is file number 220 in hex.
        EXPECT_EQ(blocks[0], "/HDR1/00DC" + QByteArray(46, '0'));
        // The ten digits before the data are the start (4), the length (4) and a last-block mark
        // (2). Both count bytes, not digits: 01EF is 495 bytes or 990 digits. The third block
        // starts at 03DE, 990 bytes in, holds 00C6, 198 bytes or 396 digits, and carries the mark
        // 01.
        EXPECT_EQ(blocks[1].left(10), "000001EF00");
        EXPECT_EQ(blocks[2].left(10), "01EF01EF00");
        EXPECT_EQ(blocks[3].left(10), "03DE00C601");
        // A message may run across a block boundary (990 is no multiple of 24), so the stream is
        // joined before it is looked at.
        const QByteArray stream = blocks[1].mid(10) + blocks[2].mid(10) + blocks[3].mid(10);
        ASSERT_EQ(stream.size(), 2376);
        EXPECT_EQ(stream.left(24), "454E54525920455252" "4F5200");
        // Message n starts at 24 x (n - 1), so message 4 is at 72.
        EXPECT_EQ(stream.mid(72, 24), "20" + QByteArray(22, '0')) << "message 4, empty";

        receive(text, blocks);
        EXPECT_EQ(rowsOf(text, columns), rows) << "99 rows numbered 1 to 99, no other";
    }
}

// The save must fail as a whole: the four complete messages in the stream may not reach the table
// either.
TEST_F(TextFileTest, AMessageStreamThatStopsInsideAMessageStoresNothing)
{
    const QStringList columns{"Number", "Message"};
    tEcrPrgSharp410MessageText text;
    const Rows held{{1, "ENTRY ERROR"}, {2, "MISOPERATION"}};
    // Puts two rows in the table first, so that a save which wrongly cleared or changed it would
    // show.
    ASSERT_EQ(roundTrip(text, columns, held), held);
    // four whole messages and two characters of a fifth
    const QByteArray stream = QByteArray("41" + QByteArray(22, '0')).repeated(4) + "42";
    // 98 digits are 49 bytes, the 0031 in the block below. The block is therefore sound in itself,
    // and only the message boundary is wrong: 98 = 4 x 24 + 2.
    ASSERT_EQ(stream.size(), 98);
    const QList<QByteArray> blocks{"/HDR1/00DC" + QByteArray(46, '0'), "00000031" "01" + stream};
    EXPECT_THROW(receive(text, blocks), ERecMismatch);
    EXPECT_EQ(rowsOf(text, columns), held) << "the table stays as it was";
}

// Two rows go out and three come back, because the stream has no way to say that a number had no
// row.
TEST_F(TextFileTest, AGapInTheMessagesGoesOutEmptyAndComesBackEmpty)
{
    tEcrPrgSharp410MessageText text;
    const QStringList columns{"Number", "Message"};
    const QList<QByteArray> blocks = sent(text, columns, {{1, "A"}, {3, "C"}});
    ASSERT_EQ(blocks.size(), 2);
    // The stream ends with the highest number in the table, not with 99: three messages are 72
    // digits, 36 bytes, hex 24. The middle one is the blank and NULs of an empty message.
    EXPECT_EQ(blocks[1], "00000024" "01" "41" + QByteArray(22, '0') + "20" + QByteArray(22, '0') + "43" + QByteArray(22, '0'));
    receive(text, blocks);
    EXPECT_EQ(rowsOf(text, columns), (Rows{{1, "A"}, {2, QVariant()}, {3, "C"}}));
}

// Unlike messages and slip lines, a symbol is filled with blanks, and the blanks are kept on a
// save.
TEST_F(TextFileTest, CurrencySymbolsAreBlankPaddedOnTheRegister)
{
    tEcrPrgSharp410CurrencyText currency;
    EXPECT_EQ((QList<int>{currency.GetFileNumber(), currency.GetPrgNumber(), currency.GetRecordSize(),
                          currency.GetRecordsPerBlock()}),
              (QList<int>{203, 27, 40, 25}));
    // The short symbols are tested for encoding only, since "$" comes back as "$" and three
    // blanks. The second case has the same digits with the padded values, which hold in both
    // directions.
    ExpectGoldenRecords(currency, {
        {"one character and three blanks", "24202020" "45555220" "55532420" "A3202020" "41424344",
         {{"DomesticCurr", "$"}, {"EX1Curr", "EUR"}, {"EX2Curr", "US$"}, {"EX3Curr", "\u00A3"}, {"EX4Curr", "ABCD"}},
         GoldenWay::EncodeOnly},
        {"read as four characters", "24202020" "45555220" "55532420" "A3202020" "41424344",
         {{"DomesticCurr", "$   "}, {"EX1Curr", "EUR "}, {"EX2Curr", "US$ "}, {"EX3Curr", "\u00A3   "}, {"EX4Curr", "ABCD"}}},
    });
    EXPECT_EQ(refusal(currency, {{"DomesticCurr", "EURO$"}}), "DomesticCurr \"EURO$\" is longer than the register's 4 characters");
    // The pound sign has a byte (A3) but the euro sign has none, and the message names the
    // character at fault.
    EXPECT_EQ(refusal(currency, {{"EX1Curr", "\u20AC"}}), "EX1Curr \"\u20AC\": the register has no character \"\u20AC\"");

    const QStringList columns{"DomesticCurr", "EX1Curr", "EX2Curr", "EX3Curr", "EX4Curr", "EX5Curr"};
    EXPECT_EQ(defaults(currency, columns), (Rows{{"$", "$", "$", "$", "$", "$"}}));
    // An empty symbol is sent as four blanks and so comes back as four blanks, not as empty.
    EXPECT_EQ(roundTrip(currency, columns, {{"$", "EUR", "", "A", "B", "YEN"}}),
              (Rows{{"$   ", "EUR ", "    ", "A   ", "B   ", QVariant()}}))
        << "EX5Curr stays on the PC: a save leaves it empty";
    EXPECT_EQ(refusal(currency, {{"EX5Curr", "EURO$"}}), "") << "never sent, so never refused for the register";
}

// Checks where each line lands in the single record, then what a save makes of it.
TEST_F(TextFileTest, SlipLogoLinesAtTheirPlaces)
{
    tEcrPrgSharp410SlipLogoText slip;
    // The record size is that of all six lines, 6 x 48.
    EXPECT_EQ((QList<int>{slip.GetFileNumber(), slip.GetPrgNumber(), slip.GetRecordSize(), slip.GetRecordsPerBlock()}),
              (QList<int>{210, 21, 288, 3}));
    const QStringList columns{"Number", "Text"};
    const Rows lines{{1, "TEN CHARS!"}, {2, "~S"}, {3, "ABCDEFGHIJKLMNOPQRSTUVWX"}, {4, QVariant()}, {5, "A"}, {6, " B "}};
    const QList<QByteArray> blocks = sent(slip, columns, lines);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0], "/HDR1/00D2" + QByteArray(46, '0'));
    const QByteArray record = "54454E20434841525321" + QByteArray(28, '0')   // ten characters, then 14 NULs
                              + "FD53" + QByteArray(44, '0')
                              + "4142434445464748494A4B4C4D4E4F505152535455565758"
                              + QByteArray(48, '0')                          // an empty line
                              + "41" + QByteArray(46, '0')
                              + "204220" + QByteArray(42, '0');
    ASSERT_EQ(record.size(), 288);
    // 0090 is 144 bytes, the record's 288 digits; it is the first block and also the last.
    EXPECT_EQ(blocks[1], "00000090" "01" + record);
    receive(slip, blocks);
    EXPECT_EQ(rowsOf(slip, columns), lines) << "each line up to its first NUL";

    // a line the table lacks goes out empty, not as a copy of another
    EXPECT_EQ(sent(slip, columns, {{1, "A"}, {2, "B"}}).value(1).mid(10 + 96), QByteArray(192, '0'));

    // There are six places in the record, so a seventh line would have nowhere to go.
    EXPECT_EQ(refusal(slip, {{"Number", 7}, {"Text", "A"}}), "Number 7 is not between 1 and 6");
    EXPECT_EQ(refusal(slip, {{"Number", 1}, {"Text", QString(25, 'A')}}),
              "Text \"" + QString(25, 'A') + "\" is longer than the register's 24 characters");
}

TEST_F(TextFileTest, SlipLogoDefaultsNameTheirOwnModel)
{
    const QStringList columns{"Number", "Text"};
    tEcrPrgSharp410SlipLogoText slip410;
    const Rows rows = defaults(slip410, columns);
    EXPECT_EQ(rows, (Rows{{1, "     ~S~H~A~R~P"}, {2, "    PRESENTS THE"}, {3, "    ~E~R~-~A~4~1~0"},
                          {4, "      ~S~H~A~R~P"}, {5, "        ~I~S"}, {6, "      ~T~H~E ~B~E~S~T"}}));
    tEcrPrgSharp420SlipLogoText slip420;
    EXPECT_EQ(defaults(slip420, columns).value(2), (QVariantList{3, "    ~E~R~-~A~4~2~0"}));
}

// The columns hold the register's codes, not the quantities: DataBit 0 means 8 data bits and
// StopBit 0 means 2 stop bits.
TEST_F(TextFileTest, BarcodeReaderSettingsAreTwoDigitCodes)
{
    tEcrPrgSharp410BarcodeTable barcode;
    EXPECT_EQ((QList<int>{barcode.GetFileNumber(), barcode.GetPrgNumber(), barcode.GetRecordSize(), barcode.GetRecordsPerBlock()}),
              (QList<int>{219, 26, 8, 125}));
    ExpectGoldenRecords(barcode, {
        {"7 data bits, odd parity, 1 stop bit, 4800 baud", "01010100",
         {{"DataBit", 1}, {"ParityBit", 1}, {"StopBit", 1}, {"BaudRate", 0}}},
        {"8 data bits, no parity, 2 stop bits, 19200 baud", "00020002",
         {{"DataBit", 0}, {"ParityBit", 2}, {"StopBit", 0}, {"BaudRate", 2}}},
    });
    const QStringList columns{"DataBit", "ParityBit", "StopBit", "BaudRate"};
    EXPECT_EQ(defaults(barcode, columns), (Rows{{1, 1, 1, 0}}));
    // Each row puts one column just outside its range.
    const struct {
        ColumnValues row;
        const char* message;
    } refused[] = {
        {{{"DataBit", 2}}, "DataBit 2 is not between 0 and 1"},
        {{{"ParityBit", 3}}, "ParityBit 3 is not between 0 and 2"},
        {{{"StopBit", -1}}, "StopBit -1 is not between 0 and 1"},
        {{{"BaudRate", 3}}, "BaudRate 3 is not between 0 and 2"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(refusal(barcode, r.row), r.message);
    // The same refusal through a send of the table, where the text also names the file and the
    // row.
    expectRefused({{&barcode, columns, {{1, 1, 1, 3}}, "Barcode Reader Table, row 1: BaudRate 3 is not between 0 and 2"}});
}

TEST_F(TextFileTest, KitchenPrinterFlagsCodesAndNames)
{
    tEcrPrgSharp410KitchenPrinter kitchen;
    // The 66 digits are, for each of two printers, four two-digit codes and a name of 24 digits,
    // and then two digits for the chit: 2 x 32 + 2.
    EXPECT_EQ((QList<int>{kitchen.GetFileNumber(), kitchen.GetRecordSize(), kitchen.GetRecordsPerBlock()}),
              (QList<int>{241, 66, 15}));
    // The row a record without any flag or code decodes to. The names are 12 blanks and not empty,
    // because a save keeps the padding.
    const ColumnValues nothing{
        {"KP1AutoCut", false}, {"KP1LogoText", false}, {"KP1AmountPrint", false}, {"KP1PricePrint", false},
        {"KP1CodePrint", false}, {"KP1QtyPrint", false}, {"KP1TaxPrint", false}, {"KP1Printer", 0}, {"SecondKP1", 0},
        {"KP1Name", QString(12, ' ')}, {"KP2AutoCut", false}, {"KP2LogoText", false}, {"KP2AmountPrint", false},
        {"KP2PricePrint", false}, {"KP2CodePrint", false}, {"KP2QtyPrint", false}, {"KP2TaxPrint", false},
        {"KP2Printer", 0}, {"SecondKP2", 0}, {"KP2Name", QString(12, ' ')}, {"ChtAmountPrint", false},
        {"ChtPricePrint", false}, {"ChtCodePrint", false}, {"ChtQtyPrint", false}, {"ChtTaxPrint", false}};
    // Copies the row and overwrites the columns named in `changes`. A name that is not in the row
    // is passed over silently, so a misspelt column would leave the default in place.
    auto with = [&nothing](const ColumnValues& changes) {
        ColumnValues row = nothing;
        for (const auto& c : changes)
            for (auto& r : row)
                if (r.first == c.first)
                    r.second = c.second;
        return row;
    };
    // Flags share a byte as separate bits. Auto cut alone is 02, and with the logo it is 03; on
    // the chit, amount is 10 and code is 04. All five print flags together give 1F. Each printer's
    // two flag bytes come first, then its printer code and its backup.
    ExpectGoldenRecords(kitchen, {
        {"auto cut on KP 1, amount on the chit", "02" "00" "00" "00" + kBlanks12 + "00" "00" "00" "00" + kBlanks12 + "10",
         with({{"KP1AutoCut", true}, {"ChtAmountPrint", true}})},
        {"KP 2 prints everything on a TM-T88 with logo, backed up by KP 1",
         "00" "00" "00" "00" + kBlanks12 + "03" "1F" "03" "01" "4752494C4C" + QByteArray("20").repeated(7) + "00",
         with({{"KP2LogoText", true}, {"KP2AutoCut", true}, {"KP2AmountPrint", true}, {"KP2PricePrint", true},
               {"KP2CodePrint", true}, {"KP2QtyPrint", true}, {"KP2TaxPrint", true}, {"KP2Printer", 3},
               {"SecondKP2", 1}, {"KP2Name", "GRILL       "}})},
        {"KP 1 tax and quantity, printer 1, backed up by KP 2", "00" "03" "01" "02" + kBlanks12 + "00" "00" "00" "00" + kBlanks12 + "04",
         with({{"KP1TaxPrint", true}, {"KP1QtyPrint", true}, {"KP1Printer", 1}, {"SecondKP1", 2}, {"ChtCodePrint", true}})},
    });
    const QStringList columns{"KP1Name", "KP2Name", "KP1Printer"};
    EXPECT_EQ(roundTrip(kitchen, columns, {{"BAR", "", 2}}), (Rows{{"BAR         ", QString(12, ' '), 2}}))
        << "a short name arrives blank-padded";
    EXPECT_EQ(refusal(kitchen, {{"KP1Name", "FIFTEEN LETTERS"}}),
              "KP1Name \"FIFTEEN LETTERS\" is longer than the register's 12 characters");
    EXPECT_EQ(refusal(kitchen, {{"KP2Printer", 4}}), "KP2Printer 4 is not between 0 and 3");
    EXPECT_EQ(refusal(kitchen, {{"SecondKP1", 3}}), "SecondKP1 3 is not between 0 and 2");
    // Each choice list is indexed by code, and the same code 1 has a different caption in the
    // first and the third list.
    const QList<sharp410::CodeChoice>& choices = sharp410::KitchenPrinterChoices();
    EXPECT_EQ(choices[0].captions.value(1), "TM-U230");
    EXPECT_EQ(choices[2].captions.value(1), "TM-U300");
}

// The limit is checked on a row still being added, before it is posted; cancel then drops that
// row.
TEST_F(TextFileTest, OneRowFilesRefuseASecondRow)
{
    tEcrPrgSharp410BarcodeTable barcode;
    auto table = FilePrgTable(barcode, dataFolder(), {}, {});
    table->open();
    barcode.InsertDefaults(*table);
    table->append();
    EXPECT_EQ(barcode.CheckTableRow(*table), "Barcode Reader Table keeps one row only");
    table->cancel();
}
