// The Casio 6500 PLU file: its record byte by byte at the edges of each field, run-length
// packing as the register sends it, values the record cannot hold refused by name, and
// receives numbering PLUs through the file and keeping the PC's own columns.
#include "registers/casio6500/programming/plu.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/casio/testing/casiofiles.h"
#include "registers/casio6500/testing/casio6500files.h"

namespace casio6500plutest {

using casiotest::hex;

// Every column a decoded record fills, at `set` and the others clear (flags false, PLU 0:
// the golden records are decoded as record 0).
ColumnValues recordColumns(const ColumnValues& set)
{
    ColumnValues row = {{"PLUCode", 0}, {"Description", QString(16, ' ')}, {"LinkPLU", 0}, {"UnitQuantity", 0},
                        {"Price1", 0}, {"Random", 0}};
    for (const char* f : {"Condiment", "Preparation", "RFMode", "Reg2Mode", "Reg1Mode", "ZeroPrice1", "NegativePrice",
                          "Hash", "OneValidPrt", "OpenPLU", "Commission1", "Commission2", "Printer1", "Printer2",
                          "Printer3"})
        row << qMakePair(QString::fromLatin1(f), QVariant(false));
    return casiotest::Overlay(row, set);
}

TEST(Casio6500Plu, DeclaresThePluFiles)
{
    tEcrPrgCasio6500Plu plu;
    tEcrPrgCasio6500PLUAppend append;
    tEcrPrgCasio6500PluChangesOnly changes;
    const struct {
        tEcrPrgCasio6500Plu& prg;
        const char* name;
        int number;
        int capabilities;
    } files[] = {{plu, "PLU", 20, 6}, {append, "PLU/UPC Append", 22, 4}, {changes, "PLU/UPC Changes Only", 23, 4}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.prg.GetPrgName(), f.name);
        EXPECT_EQ(f.prg.GetPrgNumber(), f.number);
        EXPECT_EQ(f.prg.GetCapabilities(), f.capabilities);
        EXPECT_EQ(f.prg.GetFileNumber(), 17);
        EXPECT_EQ(f.prg.GetRecordSize(), 45);
        EXPECT_EQ(f.prg.GetRecordsPerBlock(), 22);
        EXPECT_TRUE(f.prg.KeepSavedCopy());
    }
    const FieldDefs fields = plu.GetFieldDefs();
    QStringList names;
    for (const TSamFieldDef& f : fields) {
        names << f.name;
        EXPECT_FALSE(f.required) << f.name.toStdString();
    }
    EXPECT_EQ(names.join(','), "PLUCode,Description,Condiment,Preparation,RFMode,Reg2Mode,Reg1Mode,ZeroPrice1,"
                               "NegativePrice,Hash,OneValidPrt,OpenPLU,Commission1,Commission2,LinkPLU,UnitQuantity,"
                               "Price1,Random,SetLinkTable,Halo,DblBon,PrtColor,Printer1,Printer2,Printer3,UserGroup1,"
                               "UserGroup2,UserGroup3,DtModified,DtDeleted,DtAdded,Changed");
    EXPECT_EQ(fields[0].type, FieldType::Float);
    EXPECT_EQ(fields[1].type, FieldType::String);
    EXPECT_EQ(fields[1].size, 16);
    EXPECT_EQ(fields[16].type, FieldType::Currency);
    EXPECT_EQ(fields[17].type, FieldType::Float);
    const IndexDefs indexes = plu.GetIndexDefs();
    ASSERT_EQ(indexes.size(), 4);
    EXPECT_EQ(indexes[0].fields, QStringList{"PLUCode"});
    EXPECT_EQ(indexes[3].name, "UserGroup3");
    EXPECT_EQ(indexes[3].fields, (QStringList{"UserGroup3", "PLUCode"}));
    EXPECT_EQ(int(indexes[3].options), 12);
}

// Bytes as the register keeps them: 0-15 text, 23-25 link PLU, 26-27 unit quantity, 28-31
// price in hundredths, 32-34 random code, all packed BCD; 16-22 and 35-44 unread.
TEST(Casio6500Plu, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio6500Plu plu;
    const QByteArray blank(16, ' ');
    ExpectGoldenRecords(plu, {
        {"all clear", blank + hex("00000000000000" "000000" "0000" "00000000" "000000" "00000000000000000000"),
         recordColumns({})},
        {"a PLU", QByteArray("APPLE           ") + hex("00000000000000" "000123" "0012" "00001234" "000005" "00000000000000000000"),
         recordColumns({{"Description", "APPLE           "}, {"LinkPLU", 123}, {"UnitQuantity", 12}, {"Price1", 12.34},
                        {"Random", 5}})},
        {"every field at its top", QByteArray("ABCDEFGHIJKLMNOP") + hex("00000000000000" "999999" "9999" "99999999" "999999" "00000000000000000000"),
         recordColumns({{"Description", "ABCDEFGHIJKLMNOP"}, {"LinkPLU", 999999}, {"UnitQuantity", 9999},
                        {"Price1", 999999.99}, {"Random", 999999}})},
        {"a one in each field", blank + hex("00000000000000" "000001" "0001" "00000001" "000001" "00000000000000000000"),
         recordColumns({{"LinkPLU", 1}, {"UnitQuantity", 1}, {"Price1", 0.01}, {"Random", 1}})},
        // FE 07 stands for bytes 16-22, FE 0A for 35-44: 32 bytes make the 45
        {"packed as sent", QByteArray("APPLE           ") + hex("FE07" "000123" "0012" "00001234" "000005" "FE0A"),
         recordColumns({{"Description", "APPLE           "}, {"LinkPLU", 123}, {"UnitQuantity", 12}, {"Price1", 12.34},
                        {"Random", 5}}),
         GoldenWay::DecodeOnly},
        // FE 05 is five zero bytes and two bytes of the block; FE 00 is none; a last run may
        // run past the record
        {"runs of five, none and too many",
         blank + hex("FE05" "00" "FE00" "00" "000123" "0012" "00001234" "000005" "FE2F"),
         recordColumns({{"LinkPLU", 123}, {"UnitQuantity", 12}, {"Price1", 12.34}, {"Random", 5}}),
         GoldenWay::DecodeOnly},
    });
}

TEST(Casio6500Plu, ValuesTheRecordCannotHoldAreRefusedByName)
{
    tEcrPrgCasio6500Plu plu;
    const struct {
        const char* column;
        QVariant value;
    } refused[] = {
        {"LinkPLU", 1000000}, {"LinkPLU", -1}, {"UnitQuantity", 10000}, {"Price1", 1000000.00},
        {"Price1", -0.01}, {"Random", 1000000}, {"Description", QString::fromUtf8("PLU \u20AC")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.column);
        const QString why = plu.CheckRow(RowOf(plu.NewRow(), {{r.column, r.value}}));
        EXPECT_TRUE(why.startsWith(QLatin1String(r.column))) << why.toStdString();
    }
    EXPECT_EQ(plu.CheckRow(RowOf(plu.NewRow(), recordColumns({{"LinkPLU", 999999}, {"Price1", 999999.99}}))), "");
}

// A record as the register packs it: `name` (16 characters) and price `cents`, the rest 0.
QByteArray packed(const char* name, const char* cents)
{
    return QByteArray(name).leftJustified(16, ' ') + hex("FE0C") + hex(cents) + hex("FE0D");
}

const QStringList kColumns{"PLUCode", "Description", "Price1", "UserGroup1", "Hash", "Changed"};

class Casio6500PluReceive : public EcrTestBed {
protected:
    QString workPath() const { return dataFolder() + "/casio6500.wrk"; }
    tEcrPrgCasio6500Plu plu;
};

// Three records in a block are PLUs 1 to 3, the next block goes on with 4; a PLU that comes
// back keeps the PC's own columns, a new one has them clear, and none is "Changed".
TEST_F(Casio6500PluReceive, NumbersPlusThroughTheFileAndKeepsThePcColumns)
{
    auto table = FilePrgTable(plu, dataFolder(), kColumns, {{2, "OLD", 1.00, 7, true, true}, {9, "GONE", 2.00, 3, true, true}});
    casiotest::ReceiveInto(plu, *table, workPath(),
                               {packed("ONE", "00000100") + packed("TWO", "00000200") + packed("THREE", "00001234"),
                                packed("FOUR", "99999999")});
    const QVariant none;
    EXPECT_EQ(ReadRows(*table, kColumns), (Rows{{1, "ONE             ", 1.00, none, false, none},
                                                {2, "TWO             ", 2.00, 7, true, none},
                                                {3, "THREE           ", 12.34, none, false, none},
                                                {4, "FOUR            ", 999999.99, none, false, none}}));
    // every PLU is modified now; PLU 2 keeps the added stamp it had (none)
    const Rows stamps = ReadRows(*table, {"PLUCode", "DtModified", "DtAdded"});
    ASSERT_EQ(stamps.size(), 4);
    for (const QVariantList& s : stamps) {
        EXPECT_TRUE(s[1].toDateTime().isValid()) << s[0].toInt();
        EXPECT_EQ(s[2].toDateTime().isValid(), s[0].toInt() != 2) << s[0].toInt();
    }
}

// A block that ends inside a record still gives that PLU, the rest of its record as the
// register keeps an empty one (the description blank, the numbers zero bytes), and the
// receive says so; zero bytes after the last record are no PLU.
TEST_F(Casio6500PluReceive, ACutRecordIsStillAPluAndZeroPaddingIsNone)
{
    const QString one = QString("ONE").leftJustified(16, ' ');
    const struct {
        const char* name;
        QList<QByteArray> blocks;
        Rows plus;   // code, description, price
        const char* note;
    } cases[] = {
        {"zero bytes after the last record", {packed("ONE", "00000100") + QByteArray(30, '\0')}, {{1, one, 1.00}}, nullptr},
        {"a block of zero bytes", {packed("ONE", "00000100"), QByteArray(1000, '\0')}, {{1, one, 1.00}}, nullptr},
        // 41 42 43 and the block's end: the description's other 13 characters are blanks
        {"cut inside the description", {packed("ONE", "00000100") + QByteArray("ABC")},
         {{1, one, 1.00}, {2, "ABC             ", 0.00}}, "PLU: block 1 ends inside record 2"},
        // "TWO", FE 0C and the price's first two bytes: the price's last two read as zero
        {"cut inside the price", {packed("ONE", "00000100") + packed("TWO", "12345678").left(20)},
         {{1, one, 1.00}, {2, "TWO             ", 123400.00}}, "PLU: block 1 ends inside record 2"},
        // sixteen characters and a run's FE without its count
        {"cut between a run and its count", {QByteArray("ABCDEFGHIJKLMNOP") + hex("FE")},
         {{1, "ABCDEFGHIJKLMNOP", 0.00}}, "PLU: block 1 ends inside record 1"},
        {"cut before the last run, on the second block", {packed("ONE", "00000100"), packed("TWO", "00001234").left(22)},
         {{1, one, 1.00}, {2, "TWO             ", 12.34}}, "PLU: block 2 ends inside record 2"},
        {"a block shorter than one record", {packed("ONE", "00000100").left(10)}, {{1, one, 0.00}},
         "PLU: block 1 ends inside record 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = FilePrgTable(plu, dataFolder(), kColumns, {});
        casiotest::ReceiveInto(plu, *table, workPath(), c.blocks);
        EXPECT_EQ(ReadRows(*table, {"PLUCode", "Description", "Price1"}), c.plus);
        casio6500test::ExpectReceiveNote(plu, c.note);
    }
}

// A run longer than the register writes fails the save with its reason and leaves the table
// as it was.
TEST_F(Casio6500PluReceive, ARunLongerThanTheRegisterWritesFailsTheSaveAndKeepsTheTable)
{
    const Rows before{{5, "KEPT            ", 1.50, 2, true, true}};
    auto table = FilePrgTable(plu, dataFolder(), kColumns, before);
    try {
        casiotest::ReceiveInto(plu, *table, workPath(), {QByteArray(16, ' ') + hex("FE30") + hex("FE1D")});
        ADD_FAILURE() << "received";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("longer than the register writes")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Block 1 of PLU, record 1")) << e.what();
    }
    EXPECT_EQ(ReadRows(*table, kColumns), before);
}

}  // namespace casio6500plutest
