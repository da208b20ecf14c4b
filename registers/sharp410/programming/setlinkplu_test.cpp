// Set and link PLUs of both ROMs against the register's records and blocks, and the codes the
// register's digits cannot hold.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/setlinkplu.h"

#include "registers/sharp410/testing/sharp410filebed.h"

namespace setlinkplutest {

// One unused code at each width, repeated below to fill the rest of a record.
const QByteArray kZeros6(6, '0');
const QByteArray kZeros14(14, '0');

// A row naming every column of the file: the number, then the codes in order (the others 0).
ColumnValues entry(const QStringList& columns, QList<qint64> values)
{
    ColumnValues row;
    // Values may be fewer than the columns: entry(set, {3, 1234, 5}) leaves TiedPLU2 to TiedPLU10
    // at 0.
    for (int i = 0; i < columns.size(); ++i)
        row << QPair<QString, QVariant>{columns[i], i < values.size() ? QVariant(values[i]) : QVariant(0)};
    return row;
}

// Twelve names in record order. The header test tells set files from link files by this count, as
// the link list has seven.
QStringList setColumns()
{
    QStringList columns{"Number", "PLUCode"};
    for (int n = 1; n <= 10; ++n)
        columns << QStringLiteral("TiedPLU%1").arg(n);
    return columns;
}

const QStringList kLinkColumns{"TableNumber", "PluCode", "LinkPlu1", "LinkPlu2", "LinkPlu3", "LinkPlu4", "LinkPlu5"};

class SetLinkPluTest : public Sharp410FileBed {};

} // namespace setlinkplutest

using namespace setlinkplutest;

// Checks single records against literal text, each code right-justified with zeros at its slot.
// The cases cover a typical entry, fields at their top value, an empty entry, and the last slot,
// which would show a wrong offset anywhere before it.
TEST_F(SetLinkPluTest, RecordsOfBothRoms)
{
    const QStringList set = setColumns();
    tEcrPrgSharp410SetPlu set1A;
    // The case with an A digit is decoded only, because 10 is written as 000010 and would not give
    // 00000A back.
    ExpectGoldenRecords(set1A, {
        {"set 3: PLU 1234 with PLU 5", "03" "001234" "000005" + kZeros6.repeated(9), entry(set, {3, 1234, 5})},
        {"every field at its top", "99" + QByteArray("999999").repeated(11),
         entry(set, {99, 999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999, 999999})},
        {"an empty entry", QByteArray(68, '0'), entry(set, {0})},
        {"a register's A digit counts ten", "01" "00000A" + kZeros6.repeated(10), entry(set, {1, 10}), GoldenWay::DecodeOnly},
    });
    tEcrPrgSharp410SetPlu2A set2A;
    // 49012345678904 is past 32 bits, so a code narrowed to an int on the way would show here.
    ExpectGoldenRecords(set2A, {
        {"fourteen digits in full", "03" "49012345678904" "00000000000005" + kZeros14.repeated(9),
         entry(set, {3, 49012345678904, 5})},
        {"the last tied PLU at its top", "12" + kZeros14.repeated(10) + "99999999999999",
         entry(set, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99999999999999})},
    });
    tEcrPrgSharp410LinkPlu link1A;
    ExpectGoldenRecords(link1A, {
        {"table 7: PLU 120 with 121 and 122", "07" "000120" "000121" "000122" + kZeros6.repeated(3),
         entry(kLinkColumns, {7, 120, 121, 122})},
        {"every field at its top", "99" + QByteArray("999999").repeated(6),
         entry(kLinkColumns, {99, 999999, 999999, 999999, 999999, 999999, 999999})},
    });
    tEcrPrgSharp410LinkPlu2A link2A;
    ExpectGoldenRecords(link2A, {
        {"fourteen-digit codes come back whole", "01" "20000001234567" "14901234567894" + kZeros14.repeated(3) + "00000000000001",
         entry(kLinkColumns, {1, 20000001234567, 14901234567894, 0, 0, 0, 1})},
    });

    // Two digits of number plus the codes: 2 + 11 x 6 = 68, 2 + 11 x 14 = 156, 2 + 6 x 6 = 38 and
    // 2 + 6 x 14 = 86.
    EXPECT_EQ((QList<int>{set1A.GetRecordSize(), set2A.GetRecordSize(), link1A.GetRecordSize(), link2A.GetRecordSize()}),
              (QList<int>{68, 156, 38, 86}));
    // Whole records only: fourteen of 68 take 952 characters, and a fifteenth would bring them to
    // 1020.
    EXPECT_EQ((QList<int>{set1A.GetRecordsPerBlock(), set2A.GetRecordsPerBlock(), link1A.GetRecordsPerBlock(),
                          link2A.GetRecordsPerBlock()}),
              (QList<int>{14, 6, 26, 11}));
    EXPECT_EQ(link1A.GetReportTemplate(), "tEcrPrgSharp410LinkPLU.rtm");
    // The part after the dot is the class's own name, which keeps the 420's table apart from the
    // 410's it derives from.
    EXPECT_EQ(tEcrPrgSharp420SetPLU2A().GetTableName().section('.', 1, 1), "tEcrPrgSharp420SetPLU2A");
}

// Sends one row more than a block holds, so that each file yields a header, a full block and a
// block of one record, then saves those blocks back.
TEST_F(SetLinkPluTest, HeadersAndBlocksAsTheRegisterReadsThem)
{
    // The last four header digits before the zeros are the two field groups, halved and in hex:
    // 0121 is 2 and 66 characters, 014D is 2 and 154. The file number comes after /HDR1/, 13 hex
    // for 19 and 12 hex for 18.
    const struct {
        const char* what;
        std::function<std::unique_ptr<tEcrPrg>()> make;
        QStringList columns;
        int rows, perBlock, codeDigits;
        QByteArray header;
    } files[] = {
        {"set 1A", [] { return std::make_unique<tEcrPrgSharp410SetPlu>(); }, setColumns(), 15, 14, 6,
         "/HDR1/13" + QByteArray(12, '0') + "0101" "0121" + QByteArray(28, '0')},
        {"set 2A", [] { return std::make_unique<tEcrPrgSharp410SetPlu2A>(); }, setColumns(), 7, 6, 14,
         "/HDR1/13" + QByteArray(12, '0') + "0101" "014D" + QByteArray(28, '0')},
        {"link 1A", [] { return std::make_unique<tEcrPrgSharp410LinkPlu>(); }, kLinkColumns, 27, 26, 6,
         "/HDR1/12" + QByteArray(12, '0') + "0101" "0112" + QByteArray(28, '0')},
        {"link 2A", [] { return std::make_unique<tEcrPrgSharp410LinkPlu2A>(); }, kLinkColumns, 12, 11, 14,
         "/HDR1/12" + QByteArray(12, '0') + "0101" "012A" + QByteArray(28, '0')},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        std::unique_ptr<tEcrPrg> prg = f.make();
        Rows rows;
        // The codes are doubles because their columns are Float; the rows saved back are compared
        // with these same values.
        for (int n = 1; n <= f.rows; ++n)
            rows << QVariantList{n, double(100 + n), double(200 + n)};
        const QList<QByteArray> blocks = sent(*prg, f.columns.mid(0, 3), rows);
        ASSERT_EQ(blocks.size(), 3);
        EXPECT_EQ(blocks[0], f.header);
        // All columns but the number: 11 codes for a set, 6 for a link table.
        const int codes = int(f.columns.size()) - 1;
        // For set 1A this is row 15: 15, 000115, 000215, then nine codes of zeros, 68 characters
        // in all.
        const QByteArray last = QByteArray::number(f.rows).rightJustified(2, '0') +
                                QByteArray::number(100 + f.rows).rightJustified(f.codeDigits, '0') +
                                QByteArray::number(200 + f.rows).rightJustified(f.codeDigits, '0') +
                                QByteArray(f.codeDigits * (codes - 2), '0');
        // The prefix holds the record count in hex, 14 as 0E, and then 00 while more blocks
        // follow.
        EXPECT_EQ(blocks[1].left(8), "0000" + QByteArray::number(f.perBlock, 16).toUpper().rightJustified(2, '0') + "00");
        // One record, and 01 to mark the last block.
        EXPECT_EQ(blocks[2], "0000" "01" "01" + last);

        // saved back: the same rows; a register laid out for the other ROM fails the save
        receive(*prg, blocks);
        Rows back = rowsOf(*prg, f.columns.mid(0, 3));
        EXPECT_EQ(back, rows);
        QList<QByteArray> otherRom = blocks;
        // Swaps the second group's size, at characters 26 and 27, for that of the other code
        // width: 21 and 4D for a set, 12 and 2A for a link table. The data blocks stay as they
        // were, so the header alone must cause the refusal.
        otherRom[0] = f.codeDigits == 6 ? QByteArray(f.header).replace(26, 2, f.columns.size() == 12 ? "4D" : "2A")
                                        : QByteArray(f.header).replace(26, 2, f.columns.size() == 12 ? "21" : "12");
        EXPECT_THROW(receive(*prg, otherRom), ERecMismatch);
        // The refusal must come before the table is emptied, or a failed save would lose the rows.
        EXPECT_EQ(rowsOf(*prg, f.columns.mid(0, 3)), rows) << "the table stays as it was";
    }
}

// Runs the shared defaults on one set and one link file, whose column names differ, to show that
// they follow each file's own spec.
TEST_F(SetLinkPluTest, ANewRowIsAllZeros)
{
    tEcrPrgSharp410SetPlu2A set;
    tEcrPrgSharp410LinkPlu link;
    for (tEcrPrg* prg : {static_cast<tEcrPrg*>(&set), static_cast<tEcrPrg*>(&link)}) {
        auto table = FilePrgTable(*prg, dataFolder(), {}, {});
        table->open();
        // The defaults fill the row being added, so one has to be open before InsertDefaults.
        table->append();
        prg->InsertDefaults(*table);
        for (const FieldSpec& f : prg->Spec()->layout.fields)
            EXPECT_EQ(table->value(f.name()).toInt(), 0) << f.column;
        // Drops the row unsaved; only its values mattered.
        table->cancel();
        EXPECT_TRUE(prg->DefaultsPerRecord());
    }
}

// A code the register cannot hold fails the send before its first block, naming the row and
// field; the register would otherwise keep the low digits and tie another PLU.
TEST_F(SetLinkPluTest, CodesTheRegisterCannotHoldAreRefusedByRowAndField)
{
    tEcrPrgSharp410SetPlu set1A;
    tEcrPrgSharp410SetPlu2A set2A;
    tEcrPrgSharp410LinkPlu link1A;
    tEcrPrgSharp410LinkPlu2A link2A;
    // Messages count rows from 1. In the first case row 1 is good and row 2 carries seven digits,
    // so the right row must be named. The others try a number of three digits, negatives,
    // fractions, and 100000000000000, which has fifteen digits and is the first value past the
    // wider code.
    expectRefused({
        {&set1A, {"Number", "TiedPLU1"}, {{1, 5.0}, {2, 1234567.0}}, "Set PLU, row 2: TiedPLU1 1234567 does not fit the register's 6 digits"},
        {&set1A, {"Number", "PLUCode"}, {{100, 1.0}}, "Set PLU, row 1: Number 100 does not fit the register's 2 digits"},
        {&set1A, {"Number", "PLUCode"}, {{1, -5.0}}, "Set PLU, row 1: PLUCode -5 does not fit the register's 6 digits"},
        {&set1A, {"Number", "TiedPLU10"}, {{1, 12.5}}, "Set PLU, row 1: TiedPLU10 12.50 is no PLU code: not a whole number"},
        {&set2A, {"Number", "PLUCode"}, {{1, 100000000000000.0}},
         "Set PLU, row 1: PLUCode 100000000000000 does not fit the register's 14 digits"},
        {&link1A, {"TableNumber", "LinkPlu5"}, {{7, 1000000.0}}, "Link PLU, row 1: LinkPlu5 1000000 does not fit the register's 6 digits"},
        {&link1A, {"TableNumber"}, {{-1}}, "Link PLU, row 1: TableNumber -1 does not fit the register's 2 digits"},
        {&link2A, {"TableNumber", "PluCode"}, {{1, 0.5}}, "Link PLU, row 1: PluCode 0.50 is no PLU code: not a whole number"},
    });
}
