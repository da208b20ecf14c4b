// The "PLU" file: its record at each number of price levels against the register's bytes,
// the values no record can hold, the blocks a send writes and a save reads, and what a save
// keeps of the PC's own columns.
#include "registers/sam4s7000/programming/plu.h"

#include "engine/ecrerrors.h"
#include "engine/logfiles.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace sam4splutest {

// plus() fills its rows in this order and the tests reach into them by position: index 1 is
// PLUCode and index 4 is Price1. A column moved or inserted here shifts both.
const QStringList kPluColumns{"Number", "PLUCode", "Description", "Group1", "Price1", "PriceLevel1", "Price2"};

// The bytes of the first 33 of a record: code 7, description 16, group, status group, WLU,
// count, recipe, flags.
QByteArray fixedPart(const char* code, const char* text, const char* rest)
{
    // The parts make 7 + 16 + 10 bytes. leftJustified pads with NUL but does not cut, so a text
    // over 16 characters would make the part longer than 33 bytes.
    return QByteArray::fromHex(code) + QByteArray(text).leftJustified(16, '\0') + QByteArray::fromHex(rest);
}

// Numbers run from 1 without a gap and codes from 101, so number and code can't be mistaken for
// each other. PLU 31 gets code 131, Price1 0.31 at level 1 and Price2 0.50; its second level is
// not in the columns.
Rows plus(int count)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        rows << QVariantList{n, 100 + n, QStringLiteral("PLU%1").arg(n), 1, n / 100.0, 1, 0.5};
    return rows;
}

class Sam4sPluTest : public Sam4sFileBed {
protected:
    // Lays `values` over a row that has a code and a description, then returns the row check's
    // message. An empty string means the row was accepted.
    std::string refusal(const ColumnValues& values)
    {
        RecordRow row = RowOf(plu.NewRow(), {{"PLUCode", 1}, {"Description", "X"}});
        for (const auto& [column, value] : values)
            row.setValue(column, value);
        return plu.CheckRow(row).toStdString();
    }

    // A log that can't be opened reads as empty, so a missing file shows up as a wrong line count.
    // The file is read as raw bytes, which is why callers split on an optional carriage return.
    QString logText(const char* name)
    {
        QFile f(logPath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Each test gets its own fixture and so its own object. Within one test the price levels stay
    // set until they are changed, and the log state carries from one transfer to the next.
    tEcrPrgSam4s7000PLU plu;
};

}  // namespace sam4splutest

using namespace sam4splutest;

TEST_F(Sam4sPluTest, TheRecordAtEachNumberOfPriceLevelsIsTheRegistersBytes)
{
    // Every pair is spelled out as zero, so a case needs to name only the pair values that differ.
    const ColumnValues noPairs{{"Price1", 0.0}, {"PriceLevel1", 0}, {"Price2", 0.0}, {"PriceLevel2", 0},
                               {"Price3", 0.0}, {"PriceLevel3", 0}, {"Price4", 0.0}, {"PriceLevel4", 0}};
    // Overwrites the columns `base` already has and appends the rest, so no column appears twice.
    // `base` is a copy: with(edges, noPairs) adds eight price columns and leaves `edges` as it
    // was.
    const auto with = [](ColumnValues base, const ColumnValues& more) {
        for (const auto& [column, value] : more)
            for (auto& [c, v] : base)
                if (c == column)
                    v = value;
        for (const auto& [column, value] : more)
            if (std::none_of(base.begin(), base.end(), [&](const auto& p) { return p.first == column; }))
                base.append({column, value});
        return base;
    };
    // The code has the full 14 digits, which a double still holds exactly. Inactive is 0x40 and
    // override 0x10, together the flag byte 50; `cola` has only preset, 0x20.
    const ColumnValues edges{{"Number", 1}, {"PLUCode", 99999999999999.0}, {"Description", "ABCDEFGHIJKLMNOP"},
                             {"Group1", 99}, {"StatusGroup", 9999}, {"LinkWLU", 10}, {"Count", 1234},
                             {"RecipeTable", 0}, {"Inactive", true}, {"Preset", false}, {"Override", true}};
    const ColumnValues cola{{"Number", 1}, {"PLUCode", 1}, {"Description", "COLA"}, {"Group1", 1},
                            {"StatusGroup", 1}, {"LinkWLU", 0}, {"Count", 0}, {"RecipeTable", 0},
                            {"Inactive", false}, {"Preset", true}, {"Override", false}};
    const QByteArray edgeBytes = fixedPart("99999999999999", "ABCDEFGHIJKLMNOP", "99" "9999" "0010" "1234" "0000" "50");
    const QByteArray colaBytes = fixedPart("00000000000001", "COLA", "01" "0001" "0000" "0000" "0000" "20");

    struct Level {
        int levels;
        std::vector<GoldenRecord> cases;
    };
    // A pair is eight price digits and two level digits: 999999.99 at level 1 is 99999999 01. Flag
    // byte 8F has bits 6, 5 and 4 clear, so all three flags decode as false. That case only
    // decodes, because a send writes the other bits as 0. Its literal is split after \xFD, since
    // the B would otherwise be read as another hex digit.
    const Level table[] = {
        {4,
         {{"every field at its top", edgeBytes + QByteArray::fromHex("9999999901" "0000000102" "0000123403" "0000000099"),
           with(with(edges, noPairs), {{"Price1", 999999.99}, {"PriceLevel1", 1}, {"Price2", 0.01}, {"PriceLevel2", 2},
                                       {"Price3", 12.34}, {"PriceLevel3", 3}, {"PriceLevel4", 99}})},
          // (a code with a fraction or a price finer than cents is refused, never rounded or
          // cut: see the refusals)
          {"1.15 is 115 hundredths", colaBytes + QByteArray::fromHex("0000011501" "0000000000" "0000000000" "0000000000"),
           with(with(cola, noPairs), {{"Price1", 1.15}, {"PriceLevel1", 1}}), GoldenWay::EncodeOnly},
          {"on sale: the sale price goes in pair 1", colaBytes + QByteArray::fromHex("0000015001" "0000000000" "0000000000" "0000000000"),
           with(with(cola, noPairs), {{"Price1", 2.0}, {"PriceLevel1", 1}, {"OnSale", true}, {"SalePrice", 1.5}}),
           GoldenWay::EncodeOnly},
          {"a tilde and the other flag bits", fixedPart("00000000000001", "A\xFD" "B", "01" "0001" "0000" "0000" "0000" "8F") +
                                                  QByteArray(20, '\0'),
           with(with(cola, noPairs), {{"Description", "A~B"}, {"Preset", false}}), GoldenWay::DecodeOnly}}},
        {2,
         {{"two pairs, the others empty", colaBytes + QByteArray::fromHex("0000015001" "0000020002"),
           with(with(cola, noPairs), {{"Price1", 1.5}, {"PriceLevel1", 1}, {"Price2", 2.0}, {"PriceLevel2", 2}})}}},
        {0, {{"no pair at all", colaBytes, with(cola, noPairs)}}},
        {5,
         {{"the fifth pair rides in its own column", colaBytes + QByteArray::fromHex("0000015001" "0000000002" "0000000003" "0000000004" "0000012305"),
           with(with(cola, noPairs), {{"Price1", 1.5}, {"PriceLevel1", 1}, {"PriceLevel2", 2}, {"PriceLevel3", 3},
                                      {"PriceLevel4", 4}, {"PricePair5", "0000012305"}})}}},
    };
    // One object is resized from case to case. Sizes are 53, 43, 33 and 58 bytes for 4, 2, 0 and 5
    // levels, which gives 24, 30, 39 and 22 records a block.
    for (const Level& level : table) {
        SCOPED_TRACE(level.levels);
        plu.SetPriceLevels(level.levels);
        ExpectGoldenRecords(plu, level.cases);
        EXPECT_EQ(plu.GetRecordSize(), 33 + 5 * level.levels);
        EXPECT_EQ(plu.GetRecordsPerBlock(), 1300 / (33 + 5 * level.levels));
    }
    EXPECT_EQ(plu.GetFileNumber(), 67);
    EXPECT_TRUE(plu.KeepSavedCopy());
    // The changes-only variant has its own name and capabilities but must keep file number 67,
    // because both sends write the same register file.
    tEcrPrgSam4s7000PLUChangesOnly changes;
    EXPECT_EQ(changes.GetPrgName(), "PLU Changes Only");
    EXPECT_EQ(changes.GetCapabilities(), 9);
    EXPECT_EQ(changes.GetFileNumber(), 67);
}

TEST_F(Sam4sPluTest, AValueNoRecordHoldsIsRefusedNamingItsField)
{
    // Set by hand, so the checks don't depend on an allocation stored for the machine. A malformed
    // PricePair5 is refused even at four levels.
    plu.SetPriceLevels(4);
    // `starts` is the beginning of the expected message, at least the column name, so a row
    // refused because of another field does not pass.
    const struct {
        const char* name;
        ColumnValues values;
        const char* starts;
    } refused[] = {
        {"a code of 15 digits", {{"PLUCode", 100000000000000.0}}, "PLUCode: "},
        {"a negative code", {{"PLUCode", -1}}, "PLUCode: -1 is below 0"},
        // never sent as PLU 2 or 101
        {"a code with a fraction", {{"PLUCode", 1.5}}, R"(PLUCode: "1.5" is not a whole number)"},
        {"a code just short of a whole", {{"PLUCode", 101.4}}, R"(PLUCode: "101.4" is not a whole number)"},
        {"a character beyond one byte", {{"Description", QStringLiteral("EURO \u20AC")}}, "Description: "},
        {"group 100", {{"Group1", 100}}, "Group1: "},
        {"status group 10000", {{"StatusGroup", 10000}}, "StatusGroup: "},
        {"a negative count", {{"Count", -3}}, "Count: -3 is below 0"},
        {"a price of a million", {{"Price1", 1000000.0}}, "Price1: 1000000 has more digits"},
        {"a negative price", {{"Price3", -0.01}}, "Price3: -0.01 is below 0"},
        {"level 100", {{"PriceLevel2", 100}}, "PriceLevel2: 100 is no level number"},
        {"a sale price of a million on sale", {{"OnSale", true}, {"SalePrice", 1000000.0}}, "SalePrice: "},
        // never cut to the cents the register keeps (2.34)
        {"a price finer than cents", {{"Price2", 2.345}}, R"(Price2: "2.345" has more decimals than the register keeps (2))"},
        {"a sale price finer than cents", {{"OnSale", true}, {"SalePrice", 1.005}},
         R"(SalePrice: "1.005" has more decimals than the register keeps (2))"},
        {"a fifth pair that is no hex", {{"PricePair5", "zz"}}, "PricePair5: "},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string fault = refusal(c.values);
        // rfind from position 0 matches only at the very start. An accepted row gives an empty
        // message and fails here too.
        EXPECT_EQ(fault.rfind(c.starts, 0), 0u) << fault;
    }
    EXPECT_EQ(refusal({{"OnSale", false}, {"SalePrice", 1000000.0}}), "") << "a sale price off sale never goes out";
    // Two BCD bytes end at 9999, so 10000 is refused above; 65535 is accepted as an exception,
    // being the value of two FF bytes.
    EXPECT_EQ(refusal({{"StatusGroup", 65535}}), "") << "FF FF holds 65535";

    // a send fails before its first block, naming row and field
    Rows rows = plus(3);
    // The third row's Price1. The message counts rows from 1, hence "row 3" below.
    rows[2][4] = -1.0;
    try {
        sent(plu, *tableOf(plu, kPluColumns, rows));
        FAIL() << "the send went out";
    } catch (const sam4s::RangeError& e) {
        EXPECT_STREQ(e.what(), "Got Exception Converting Data, Aborting: PLU, row 3, Price1: -1 is below 0");
    }
    // Built afresh, so the negative price of the case before can't be the fault that gets
    // reported.
    rows = plus(3);
    rows[1][1] = 101.5;
    try {
        sent(plu, *tableOf(plu, kPluColumns, rows));
        FAIL() << "the send went out";
    } catch (const sam4s::RangeError& e) {
        EXPECT_STREQ(e.what(), R"(Got Exception Converting Data, Aborting: PLU, row 2, PLUCode: "101.5" is not a whole number)");
    }
    rows = plus(3);
    rows[1][4] = 2.345;   // by Mass Update, an import or an older file
    try {
        sent(plu, *tableOf(plu, kPluColumns, rows));
        FAIL() << "the send went out";
    } catch (const sam4s::RangeError& e) {
        EXPECT_STREQ(e.what(),
                     R"(Got Exception Converting Data, Aborting: PLU, row 2, Price1: "2.345" has more decimals than the register keeps (2))");
    }
    // 1.15 times 100 comes to just under 115 in a double, so a plain cut would give 114 and a
    // strict comparison would refuse the price. The three rows fit into one block.
    rows[1][4] = 1.15;   // a double's own last bits are no finer part: 115 cents
    EXPECT_EQ(sent(plu, *tableOf(plu, kPluColumns, rows)).size(), 1);
}

TEST_F(Sam4sPluTest, ASendWritesAsManyRecordsAsABlockHoldsAndLogsEachPlu)
{
    plu.SetPriceLevels(2);
    // 31 PLUs are one more than a block holds, so the second block carries a single record.
    const QList<QByteArray> blocks = sent(plu, *tableOf(plu, kPluColumns, plus(31)));
    ASSERT_EQ(blocks.size(), 2) << "43-byte records, 30 a block";
    EXPECT_EQ(blocks[0].size(), 7 + 30 * 43);
    // Seven header bytes, low byte first: block 1, file 67 (hex 43), first record 0, last record
    // 29 (hex 1d). The second block says 2, then 30 and 30, and is not padded to full length.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 43 00 00 1d 00");
    EXPECT_EQ(blocks[1].toHex(' '),
              (QByteArray::fromHex("0200431E001E00") + fixedPart("00000000000131", "PLU31", "01000000000000000000") +
               QByteArray::fromHex("0000003101" "0000005000"))
                  .toHex(' '));
    const QStringList lines = logText("\\SendPlu.txt").split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[9], "      10     110               PLU10");

    // The same object sends again, so the log must start over for each transfer and not once per
    // object; otherwise 32 lines would be counted.
    sent(plu, *tableOf(plu, kPluColumns, plus(1)));
    EXPECT_EQ(logText("\\SendPlu.txt").count('\n'), 1) << "each send starts the log afresh";
}

TEST_F(Sam4sPluTest, ASaveKeepsWhatOnlyThePcHoldsForCodesStillInTheRegister)
{
    plu.SetPriceLevels(4);
    const QStringList pc{"PLUCode", "UserGroup1", "UserGroup1Desc", "Stock", "MinStock", "DtAdded"};
    const QDateTime added(QDate(2026, 1, 2), QTime(3, 4));
    // Code 101 comes back from the register and 999 does not, so one saved row is given back and
    // the other is dropped.
    auto table = tableOf(plu, pc, {{101, 7, "DRINKS", 12.5, 2.0, added}, {999, 8, "GONE", 1.0, 1.0, added}});
    const QByteArray record = fixedPart("00000000000101", "COFFEE", "01000100000000000020") +
                              QByteArray::fromHex("0000012501" "0000015002" "0000000003" "0000000004");
    const QByteArray head = QByteArray::fromHex("1002" "0001" "43" "0000" "0000");
    const QByteArray tail = QByteArray::fromHex("1003" "0000");
    // One second early, so a stored time that has lost its fraction of a second still doesn't
    // compare as earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The first frame holds no record but still takes up 24 places, so the second starts at PLU
    // 25. Both frames have the same header, so the numbers follow from the order of the frames.
    // Byte 6 is the last byte of the code, and changing it in a copy turns 101 into 102 while
    // `record` stays intact for later.
    receive(plu, *table, {head + tail, head + record + QByteArray(record).replace(6, 1, "\x02") + tail});
    EXPECT_EQ(ReadRows(*table, pc).value(0), (QVariantList{101, 7, "DRINKS", 12.5, 2.0, added}));
    const Rows rows = ReadRows(*table, {"Number", "PLUCode", "Price2", "PriceLevel2", "DtModified", "DtAdded", "Stock"});
    ASSERT_EQ(rows.size(), 2) << "PLU 999 is no longer in the register";
    EXPECT_EQ(rows[1].mid(0, 4), (QVariantList{26, 102, 1.5, 2})) << "record 1 of block 2 is PLU 26 (25 records a block)";
    EXPECT_GE(rows[1][4].toDateTime(), before) << "stamped as modified now";
    // Code 102 was not in the saved copy, so it keeps the stamp and the zero stock that decoding
    // gave it.
    EXPECT_GE(rows[1][5].toDateTime(), before) << "a new PLU is added now";
    EXPECT_EQ(rows[1][6], 0.0);
    EXPECT_GE(rows[0][4].toDateTime(), before);
    EXPECT_EQ(logText("\\SavePlu.txt").split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
              (QStringList{"      25     101              COFFEE", "      26     102              COFFEE"}));

    // a block one byte long fails the save and leaves the table as it was
    const Rows kept = ReadRows(*table, pc);
    // 54 data bytes are no multiple of the 53-byte record. The save must fail as a whole and not
    // keep the one complete record.
    EXPECT_THROW(receive(plu, *table, {head + record + "x" + tail}), ERecMismatch);
    EXPECT_EQ(ReadRows(*table, pc), kept);
}

TEST_F(Sam4sPluTest, WhatASendWritesComesBackFromTheRegistersFramesUnchanged)
{
    // Three levels make 48-byte records, 27 a block, so 40 PLUs cross a block boundary.
    plu.SetPriceLevels(3);
    auto table = tableOf(plu, kPluColumns, plus(40));
    QList<QByteArray> frames;
    for (const QByteArray& block : sent(plu, *table))
        frames << RegisterFrame(block);
    // Received into a table without rows, so what is compared below comes from the frames and not
    // from the rows that were sent. The numbers match because plus() counts without gaps and a
    // save numbers records by their place.
    table = tableOf(plu, kPluColumns, {});
    receive(plu, *table, frames);
    EXPECT_EQ(ReadRows(*table, kPluColumns), plus(40));
}

TEST_F(Sam4sPluTest, ANewRowTakesTheNextNumberAndTheDefaults)
{
    auto table = tableOf(plu, kPluColumns, {{7, 7, "SEVEN", 1, 1.0, 1, 0.0}});
    table->open();
    table->append();
    // Called between append and post, while the new row is still being edited. The highest number
    // and code are both 7, so the row gets 8 for each and the name PLU8.
    plu.InsertDefaults(*table);
    table->post();
    const Rows rows = ReadRows(*table, {"Number", "PLUCode", "Description", "Group1", "StatusGroup", "Preset",
                                        "PriceLevel1", "PriceLevel4", "Price4", "Stock"});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (QVariantList{8, 8, "PLU8", 1, 1, true, 1, 4, 0, 0}));
}

TEST_F(Sam4sPluTest, TheRecordFollowsTheMachinesAllocationAndRefusesOneNoRecordHolds)
{
    tEcrPrgSam4s7000MemAllocation alloc;
    const QStringList levelColumns{"PriceLvls", "RegisterPriceLvls"};
    // The second case stores 4 and 5 and expects 58 bytes, 33 + 5 x 5, so the register's own level
    // count decides the size and not PriceLvls.
    const struct {
        int stored, registerLevels;
        int size;   // 0: refused
    } allocations[] = {{2, 2, 43}, {4, 5, 58}, {4, 6, 0}};
    for (const auto& a : allocations) {
        SCOPED_TRACE(a.registerLevels);
        // Only the stored row matters here, so the returned table is dropped.
        tableOf(alloc, levelColumns, {{a.stored, a.registerLevels}});
        // A new object for each case and no SetPriceLevels, so the levels have to come from the
        // allocation just stored.
        tEcrPrgSam4s7000PLU fromMachine;
        auto table = tableOf(fromMachine, kPluColumns, plus(2));
        if (a.size > 0) {
            EXPECT_EQ(fromMachine.GetRecordSize(), a.size);
            EXPECT_EQ(sent(fromMachine, *table).value(0).size(), 7 + 2 * a.size);
        } else {
            EXPECT_THROW(sent(fromMachine, *table), sam4s::RangeError) << "a send fails before its first block";
        }
    }
}
