// The "Memory and Version" record against the register's bytes, and the sizes its
// dependants read from it.
#include "registers/sam4s7000/programming/memallocation.h"

#include "engine/machinecontext.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4smemalloctest {

// The factory allocation as the register sends it, worked out field by field.
QByteArray factoryRecord()
{
    // Byte 0 is "c", the Mode. The version text has 18 characters and is padded to 20, so the next
    // field starts at byte 21.
    QByteArray r = QByteArray::fromHex("63") + QByteArray("SER-7000 1.37 MAR.").leftJustified(20, '\0');
    r += QByteArray::fromHex("0001048576");   // 21 RAMSize, BCD
    // From here the numbers are binary with the high byte first, not BCD: 6B is 107 PLUs, 18 is 24
    // time entries, 32 is 50 lines.
    r += QByteArray::fromHex("0008" "0006" "0000006B" "000A" "0004" "000A" "0018" "0032" "0001");   // 26 .. 45
    r += QByteArray::fromHex("00000014" "00000014" "00000014" "00000014");                         // 46 MaxChecks
    r += QByteArray::fromHex("0030" "0014" "0018" "000A" "001C" "000A" "0019");                    // 62 .. 75
    r += QByteArray::fromHex("00000000" "0000" "000A" "0064");                                     // 76 .. 85
    // 10 is bit 4 of byte 86, ChkTracking. 60 is bits 6 and 5, levels 1 and 2 of a Z group. Byte
    // 88, ZGrpTimePeriod, has no level set, and byte 92 belongs to no field.
    r += QByteArray::fromHex("10" "00" "00" "60" "60" "60" "00" "60" "60" "60");                   // 86 .. 95
    r += QByteArray::fromHex("0005");                                                              // 96 MandM
    // The fields end at byte 97; 12 more bytes make the 110.
    return r + QByteArray(12, '\0');
}

// F1 is file number 241, and the four zero bytes behind it give record 0 as both first and last.
QByteArray frameOf(const QByteArray& record)
{
    return QByteArray::fromHex("1002" "0001" "F1" "0000" "0000") + record + QByteArray::fromHex("1003" "0000");
}

class Sam4sMemAllocTest : public Sam4sFileBed {
protected:
    // A row of the table holding the defaults, as a row of the layout.
    RecordRow defaultRow()
    {
        auto table = tableOf(alloc, {}, {});
        table->open();
        table->append();
        // The defaults go into the row being inserted, so it must be appended before this call and
        // posted after it.
        alloc.InsertDefaults(*table);
        table->post();
        EXPECT_EQ(table->recordCount(), 1) << "the defaults fill the one new row";
        return alloc.ReadRow(*table);
    }

    RecordRow decoded(const QByteArray& bytes)
    {
        RecordRow row = alloc.NewRow();
        // DecodeRecord takes the offset by reference, so it needs a variable even when starting at
        // 0.
        int offset = 0;
        alloc.DecodeRecord(row, bytes, offset, 0);
        return row;
    }

    // Goes through the receive path into the machine's table, which is where MemAlloc::Read looks.
    void store(const QByteArray& record)
    {
        auto table = tableOf(alloc, {}, {});
        receive(alloc, *table, {frameOf(record)});
    }

    tEcrPrgSam4s7000MemAllocation alloc;
};

}  // namespace sam4smemalloctest

using namespace sam4smemalloctest;

TEST_F(Sam4sMemAllocTest, TheFactoryAllocationIsTheRegistersBytesBothWays)
{
    ASSERT_EQ(factoryRecord().size(), 110);
    RecordRow row = defaultRow();
    // Starts as zeros, so the bytes no field writes compare equal to the zeros in factoryRecord().
    QByteArray bytes(110, '\0');
    int offset = 0;
    alloc.EncodeRecord(bytes, row, offset, 0);
    EXPECT_EQ(bytes.toHex(' ').toStdString(), factoryRecord().toHex(' ').toStdString());

    // The defaults leave this column unset while decoding fills it from the record, so it is set
    // by hand before the rows are compared.
    row.setValue("RegisterPriceLvls", 4);
    const RecordRow back = decoded(factoryRecord());
    EXPECT_TRUE(back == row) << back.toString().toStdString();
    // These two stand in the field list in the opposite order to their offsets; reading them by
    // list order would swap 5 and 100.
    EXPECT_EQ(back.value("MandM"), 5);
    EXPECT_EQ(back.value("LinesTrans"), 100);

    QByteArray noise = factoryRecord();
    noise[92] = char(0xFF);
    noise.replace(98, 12, QByteArray(12, char(0xFF)));
    EXPECT_TRUE(decoded(noise) == back) << "bytes 92 and 98 to 109 are not read";
    EXPECT_EQ(alloc.GetCapabilities(), kCapSave | kCapMaintainList);
    EXPECT_EQ(alloc.GetFieldDefs().size(), 76u) << "the register's 75 columns and its own price level count";
}

TEST_F(Sam4sMemAllocTest, FivePriceLevelsAreStoredAsFourAndKeptAsFive)
{
    // 4 and 5 lie on either side of the one case that is changed: both store 4, but the register's
    // own count stays 4 or 5.
    for (int levels : {1, 4, 5}) {
        QByteArray record = factoryRecord();
        // PriceLvls takes bytes 36 and 37, high byte first, so a small count goes into byte 37.
        record[37] = char(levels);
        const RecordRow row = decoded(record);
        EXPECT_EQ(row.value("PriceLvls"), std::min(levels, 4)) << levels;
        EXPECT_EQ(row.value("RegisterPriceLvls"), levels) << levels;
    }
    QByteArray five = factoryRecord();
    five[37] = 5;
    // Read through the table this time, to show that the 5 survives being stored and wins over the
    // 4 beside it.
    store(five);
    EXPECT_EQ(MemAlloc::Read(alloc.Machine()).PriceLevels(), 5) << "a PLU record of this register holds five pairs";
}

TEST_F(Sam4sMemAllocTest, DependantsReadZerosWithoutAnAllocationAndNoRowIsAdded)
{
    // Counted before the first read, so that a row added by reading would show in the comparison
    // below.
    const int prgRows = rowCount(dataFolder(), "MachinePrgs");
    const MemAlloc none = MemAlloc::Read(alloc.Machine());
    EXPECT_EQ(none.priceLvls, 0);
    EXPECT_EQ(none.digitRptTotals, 0);
    EXPECT_EQ(none.linesWLU, 0);
    EXPECT_EQ(rowCount(dataFolder(), "MachinePrgs"), prgRows) << "reading adds no MachinePrgs row";

    store(factoryRecord());
    const MemAlloc read = MemAlloc::Read(alloc.Machine());
    EXPECT_EQ(read.PriceLevels(), 4);
    EXPECT_EQ(read.digitRptTotals, 8);
    EXPECT_EQ(read.digitRptCtrs, 6);
    EXPECT_EQ(read.LinesPerWlu(), 28);
    // The getters return the stored counts unchanged while they are within their limits.
    EXPECT_EQ(read.TimeEntriesPerEmployee(), 24);
    EXPECT_EQ(read.pmixGroups, 20);
    EXPECT_EQ(read.pmixTimePeriods, 24);
}

TEST_F(Sam4sMemAllocTest, CountsNoRecordHoldsAreStoredButFailTheConversionThatAsks)
{
    QByteArray record = factoryRecord();
    // Each count is one past its limit of 5, 160 or 250. All three fit in the low byte of their
    // field, so the high byte stays 0.
    record[37] = 6;      // PriceLvls
    record[71] = char(161);   // LinesWLU
    record[41] = char(251);   // TimeEntries
    store(record);       // the allocation's own receive is not refused
    const MemAlloc read = MemAlloc::Read(alloc.Machine());
    // Gives the error's text, or "accepted" when nothing is thrown, so a missing refusal shows up
    // as a text that differs. An exception of another type is not caught here and fails the test.
    const auto message = [](const std::function<int()>& read) -> std::string {
        try {
            read();
        } catch (const sam4s::RangeError& e) {
            return e.what();
        }
        return "accepted";
    };
    // The whole text is compared, since the column, the value and the limit in it tell the user
    // which count to correct.
    EXPECT_EQ(message([&] { return read.PriceLevels(); }),
              "Memory and Version: PriceLvls 6 is more than the register's records hold (5 at most)");
    EXPECT_EQ(message([&] { return read.LinesPerWlu(); }),
              "Memory and Version: LinesWLU 161 is more than the register's records hold (160 at most)");
    EXPECT_EQ(message([&] { return read.TimeEntriesPerEmployee(); }),
              "Memory and Version: TimeEntries 251 is more than the register's records hold (250 at most)");
}
