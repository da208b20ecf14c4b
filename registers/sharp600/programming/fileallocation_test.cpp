// The Sharp 600/700 file allocation: entries worked by hand from the register's header layout
// in both modes, whole saves that replace the table or leave it alone, the 700's own table, and
// the request the Sharp module makes of it.
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/testing/sharp600filebed.h"

#include "protocols/sharp/sharprequests.h"
#include "registers/sharp410/programming/fileallocations.h"

namespace {

const QStringList kColumns{"FileNumber", "TableNumber", "TableName", "Records", "Field00", "Field36"};

// Every column of an entry: `values` over zero sizes, first and last block 1.
ColumnValues entryRow(const ColumnValues& values)
{
    ColumnValues row{{"FirstBlock", 1}, {"MaxBlock", 1}};
    for (int i = 0; i < 80; ++i)
        row << qMakePair(QStringLiteral("Field%1").arg(i, 2, 10, QLatin1Char('0')), QVariant(0));
    for (const auto& [column, value] : values) {
        auto it = std::find_if(row.begin(), row.end(), [&](const auto& p) { return p.first == column; });
        if (it != row.end())
            it->second = value;
        else
            row << qMakePair(column, value);
    }
    return row;
}

// The sizes of file 17 (fields 0-6, 21 and 36) as hex pairs, then zeros to field 79.
QByteArray pluSizes()
{
    QByteArray sizes = "07012C12600908" + QByteArray(28, '0') + "01" + QByteArray(28, '0') + "48";
    return sizes + QByteArray(160 - sizes.size(), '0');
}

const ColumnValues kPlu{{"FileNumber", 17}, {"TableNumber", 2}, {"TableName", "PLU/UPC"}, {"Records", 1000},
                        {"Field00", 7},     {"Field01", 1},     {"Field02", 44},           {"Field03", 18},
                        {"Field04", 96},    {"Field05", 9},     {"Field06", 8},            {"Field21", 1},
                        {"Field36", 72}};

// An ASCII entry as received: start character and sequence digit ahead of a header layout.
QByteArray asciiEntry(const QByteArray& fileTableRecords, const QByteArray& sizes)
{
    return "\x02" "0" "/HDR1/" + fileTableRecords + "000000" "0101" + sizes;
}

// A binary entry: six lead bytes, the binary header layout, a spare byte.
QByteArray binaryEntry(const QByteArray& fileTableRecordsHex, const QByteArray& sizesHex)
{
    return QByteArray(6, '\0') + "/HDR1/" + QByteArray::fromHex(fileTableRecordsHex + "000000" "0101" + sizesHex) + '\0';
}

class FileAllocationTest : public Sharp600FileBed {};

TEST_F(FileAllocationTest, EntriesInBothModes)
{
    tEcrPrgSharp600FileAlloc alloc;
    ExpectGoldenRecords(alloc, {
        {"PLU/UPC", asciiEntry("110203E8", pluSizes()), entryRow(kPlu), GoldenWay::DecodeOnly},
        // a file the name table does not know keeps its row, with no name
        {"unknown", asciiEntry("63070005", "0A" + QByteArray(158, '0')),
         entryRow({{"FileNumber", 99}, {"TableNumber", 7}, {"TableName", ""}, {"Records", 5}, {"Field00", 10}}),
         GoldenWay::DecodeOnly},
    });
    alloc.TransferMode = 2;
    ExpectGoldenRecords(alloc, {{"binary", binaryEntry("110203E8", pluSizes()), entryRow(kPlu), GoldenWay::DecodeOnly}});
    EXPECT_EQ(binaryEntry("110203E8", pluSizes()).size(), 102);
}

TEST_F(FileAllocationTest, ASaveReplacesTheTableAndABrokenOneLeavesIt)
{
    tEcrPrgSharp600FileAlloc alloc;
    receive(alloc, {asciiEntry("110203E8", pluSizes()) + "XX\r", asciiEntry("01010063", "0112" + QByteArray(156, '0')) + "XX\r"});
    EXPECT_EQ(rowsOf(alloc, kColumns), (Rows{{1, 1, "Department", 99, 1, 0}, {17, 2, "PLU/UPC", 1000, 7, 72}}));

    // binary: entries one after another, a block of 102 bytes one row, of 204 two
    alloc.TransferMode = 2;
    const QByteArray dept = binaryEntry("01010063", "0112" + QByteArray(156, '0'));
    const QByteArray scale = binaryEntry("B4050009", "0102" + QByteArray(156, '0'));
    receive(alloc, {binaryEntry("110203E8", pluSizes()), dept + scale});
    const Rows saved{{1, 1, "Department", 99, 1, 0}, {17, 2, "PLU/UPC", 1000, 7, 72}, {180, 5, "Scale Table", 9, 1, 0}};
    EXPECT_EQ(rowsOf(alloc, kColumns), saved);

    // a block that is not whole entries fails the save: nothing of it is stored
    for (const QList<QByteArray>& broken : {QList<QByteArray>{dept, scale.chopped(1)}, QList<QByteArray>{dept + dept}}) {
        EXPECT_ANY_THROW(receive(alloc, broken));
        EXPECT_EQ(rowsOf(alloc, kColumns), saved);
    }
    alloc.TransferMode = 3;
    EXPECT_ANY_THROW(receive(alloc, {asciiEntry("01010063", "0112" + QByteArray(156, '0')) + "XX"}));
    EXPECT_EQ(rowsOf(alloc, kColumns), saved);
}

TEST_F(FileAllocationTest, TheSharp700KeepsItsOwnTable)
{
    tEcrPrgSharp600FileAlloc alloc600;
    tEcrPrgSharp700FileAlloc alloc700;
    receive(alloc600, {asciiEntry("110203E8", pluSizes()) + "XX\r"});
    receive(alloc700, {asciiEntry("01010063", "0112" + QByteArray(156, '0')) + "XX\r"});
    EXPECT_TRUE(alloc700.GetTableName().endsWith(".tEcrPrgSharp700FileAlloc.dat"));
    EXPECT_EQ(rowsOf(alloc600, {"FileNumber"}), (Rows{{17}}));
    EXPECT_EQ(rowsOf(alloc700, {"FileNumber"}), (Rows{{1}}));
    EXPECT_EQ(MakeSharpFileAlloc(3)->ClassName(), "tEcrPrgSharp700FileAlloc");
    EXPECT_EQ(MakeSharpFileAlloc(2)->ClassName(), "tEcrPrgSharp600FileAlloc");
}

// The module knows an allocation file by its kind, not its name: the Sharp 410's "File
// Allocations" is an ordinary file and asked for as one.
TEST_F(FileAllocationTest, TheModuleAsksForTheAllocationByItsKind)
{
    const tEcrPrgSharp700FileAlloc alloc;
    EXPECT_EQ(sharp::saveRequest(alloc, alloc.IsFileAlloc()), (sharp::Request{"90", "00", {}, {}}));
    EXPECT_EQ(alloc.GetCapabilities(), kCapSave | kCapMaintainList);
    const tEcrPrgSharp410FileAllocations sharp410;
    EXPECT_FALSE(sharp410.IsFileAlloc());
    EXPECT_EQ(sharp410.GetPrgName(), alloc.GetPrgName());
    EXPECT_EQ(sharp::saveRequest(sharp410, sharp410.IsFileAlloc()), (sharp::Request{"20", "00", {"F4", {}, {}, {}}, {}}));
}

} // namespace
