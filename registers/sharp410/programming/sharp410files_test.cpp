// The Sharp 410 block format and the scale tare file against the register's own blocks:
// headers, data blocks as sent, received frames into rows, and what fails a send or a save.
#include "registers/sharp410/programming/scaletare.h"

#include "engine/ecrregistry.h"
#include "registers/sharp410/testing/sharp410filetest.h"

namespace sharp410filestest {

// A file of the department's shape: file 1, 90-character records in the field groups of
// 2, 14, 0, 6, 32, 0, 0, 0, 18, 18 characters.
constexpr FieldSpec kDeptFields[] = {
    field::Number("DeptNumber", 0, 2).key(),
    field::Number("Price", 16, 6).cents(),
    field::Text("Description", 22, 32, 16),
};
constexpr IndexSpec kDeptIndexes[] = {{"", "DeptNumber", IndexOption::Primary}};
constexpr FileSpec kDept{.className = "tEcrPrgSharp410TestDept", .prgName = "Test Department",
                         .layout = {kDeptFields, kDeptIndexes, 90}, .fileNumber = 1};
// The groups add up to the 90-character record: 2 + 14 + 6 + 32 + 18 + 18, with empty groups kept
// as 0 because the header lists them too.
constexpr qint16 kDeptSections[] = {2, 14, 0, 6, 32, 0, 0, 0, 18, 18};

class TestDept : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override { return &kDept; }

protected:
    std::span<const qint16> Sections() const override { return kDeptSections; }
};

// Rows numbered from 1 with the same price and text, so that records differ by number alone.
QList<QList<QPair<QString, QVariant>>> depts(int count)
{
    QList<QList<QPair<QString, QVariant>>> rows;
    for (int n = 1; n <= count; ++n)
        rows.append({{"DeptNumber", n}, {"Price", 1.25}, {"Description", "SODA"}});
    return rows;
}

// The expected 90 characters: number, a 14-character gap, 1.25 as 000125 cents, SODA as eight hex
// digits with zeros filling its 32, then 36 that no field covers.
QByteArray deptRecord(int n)
{
    return QByteArray::number(n).rightJustified(2, '0') + QByteArray(14, '0') + "000125" + "534F4441" + QByteArray(24, '0')
           + QByteArray(36, '0');
}

// DA hex is file number 218. It stands after a 00, where an ordinary file has its number directly
// behind /HDR1/.
const QByteArray kTareHeader = "/HDR1/00DA" + QByteArray(46, '0');

} // namespace sharp410filestest

using namespace sharp410filestest;

// Tries the block boundary from both sides: eleven rows fill one block exactly, and the twelfth
// needs another.
TEST_F(Sharp410FileTest, AnOrdinaryFileGoesOutAsHeaderAndFullDataBlocks)
{
    TestDept dept;
    EXPECT_EQ(dept.GetRecordsPerBlock(), 11);
    // From character 24 on come the field groups, halved and in hex: 14 is 07 and 32 is 10.
    const QByteArray header = "/HDR1/01000000000000010101070003100000000909000000000000";

    const QList<QByteArray> eleven = sent(dept, *tableOf(dept, depts(11)));
    ASSERT_EQ(eleven.size(), 2);
    EXPECT_EQ(eleven[0], header);
    // An 8-character prefix and 11 x 90 = 990 of data.
    EXPECT_EQ(eleven[1].size(), 998);
    // 0B hex is eleven records, and the closing 01 marks the last block.
    EXPECT_EQ(eleven[1].left(8), "00000B01");
    EXPECT_EQ(eleven[1].mid(8, 90), deptRecord(1));

    const QList<QByteArray> twelve = sent(dept, *tableOf(dept, depts(12)));
    ASSERT_EQ(twelve.size(), 3);
    // The same full block now ends its prefix in 00, since one more follows.
    EXPECT_EQ(twelve[1].left(8), "00000B00");
    EXPECT_EQ(twelve[2], "00000101" + deptRecord(12));

    EXPECT_EQ(sent(dept, *tableOf(dept, {})), QList<QByteArray>{header}) << "an empty table: the header alone";
}

TEST_F(Sharp410FileTest, ReceivedBlocksBecomeRowsOrFailTheSaveLeavingTheTable)
{
    TestDept dept;
    auto table = tableOf(dept, depts(2));
    const QByteArray header = "/HDR1/01000000000000010101070003100000000909000000000000";
    // Departments 4 to 6 replace the stored 1 and 2: a good save empties the table first.
    receive(dept, *table, {header, "00000301" + deptRecord(4) + deptRecord(5) + deptRecord(6)});
    EXPECT_EQ(rowsOf(*table, {"DeptNumber", "Price", "Description"}).size(), 3);
    EXPECT_EQ(rowsOf(*table, {"DeptNumber", "Price"}).first(), (QVariantList{4, 1.25}));

    // Each case spoils one thing: a data length that is no whole number of records, the count at
    // characters 10 to 13, the first field group, or the header's length. They share one table, so
    // a case that altered it would upset those after it.
    const struct {
        const char* what;
        QList<QByteArray> blocks;
        const char* message;
    } bad[] = {
        {"a partial record", {header, "00000101" + QByteArray(100, '0')}, "Block Size Mismatch, got: 100  expecting: 990"},
        {"a record count of 8000 hex", {"/HDR1/01008000" + header.mid(14), "00000101" + deptRecord(1)}, "32768 records"},
        {"another layout", {header.left(24) + "02" + header.mid(26), "00000101" + deptRecord(1)}, "layout"},
        {"a header cut short", {"/HDR1/01"}, "outside the block"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        try {
            receive(dept, *table, b.blocks);
            ADD_FAILURE() << "the save passed";
        } catch (const std::exception& e) {
            // Only a part of the message is compared, as the cases fail with different exceptions
            // and wordings.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(b.message)) << e.what();
        }
        EXPECT_EQ(rowsOf(*table, {"DeptNumber"}), (QList<QVariantList>{{4}, {5}, {6}})) << "the table stays as it was";
    }
}

TEST_F(Sharp410FileTest, ARowTheRegisterCannotHoldFailsTheSendNamingRowAndField)
{
    TestDept dept;
    auto rows = depts(13);
    // Index 12 is the thirteenth row, past the first block of eleven, so the row in the message
    // must count across blocks.
    rows[12][1].second = 12345.67;   // seven digits of cents in a six-digit field
    try {
        sent(dept, *tableOf(dept, rows));
        ADD_FAILURE() << "the send passed";
    } catch (const sharp::SharpRangeError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Test Department, row 13: Price 12345.67 does not fit the register's 6 digits");
    }
}

TEST_F(Sharp410FileTest, TaresTravelAsOneRamRecordByTheirNumber)
{
    tEcrPrgSharp410ScaleTare tare;
    // The register's block could take 27 records of 36 characters, though this file sends just
    // one.
    EXPECT_EQ(tare.GetRecordsPerBlock(), 27);
    // Four digits for each tare: 0.05 is 0005, 1.5 is 0150 and 12.25 is 1225, with tares 4 to 9 as
    // zeros.
    const QByteArray golden = "000501501225" + QByteArray(24, '0');
    const QList<QByteArray> out =
        sent(tare, *tableOf(tare, {{{"TareNumber", 1}, {"Tare", 0.05}},
                                   {{"TareNumber", 2}, {"Tare", 1.5}},
                                   {{"TareNumber", 3}, {"Tare", 12.25}},
                                   {{"TareNumber", 4}, {"Tare", 0}}}));
    // This file's data prefix is ten characters long, against eight for an ordinary file.
    EXPECT_EQ(out, (QList<QByteArray>{kTareHeader, "0000001201" + golden}));

    // a gap and the order of the rows: each weight goes to its tare's place, a missing one is 0
    const QList<QByteArray> gap = sent(tare, *tableOf(tare, {{{"TareNumber", 9}, {"Tare", 99.99}},
                                                              {{"TareNumber", 2}, {"Tare", 0.1}}}));
    // Tare 2 lands at character 4 and tare 9 at 32, although 9 came first in the table.
    EXPECT_EQ(gap.value(1), "0000001201" + QByteArray("00000010") + QByteArray(24, '0') + "9999");

    // weights the register cannot hold fail the send
    for (const double weight : {100.0, -0.5}) {
        SCOPED_TRACE(weight);
        EXPECT_THROW(sent(tare, *tableOf(tare, {{{"TareNumber", 5}, {"Tare", weight}}})), sharp::SharpRangeError);
    }
}

// Fills the nine default rows, describes one, then saves from the register, whose blocks carry
// weights but no descriptions.
TEST_F(Sharp410FileTest, ASavedTareTableKeepsItsDescriptions)
{
    tEcrPrgSharp410ScaleTare tare;
    auto table = tableOf(tare, {});
    table->open();
    tare.InsertDefaults(*table);
    tare.InsertDefaults(*table);   // a second call on a full table adds nothing
    ASSERT_EQ(table->recordCount(), 9);
    ASSERT_TRUE(table->locate({"TareNumber"}, {3}));
    table->edit();
    table->setValue("Description", "Small tray");
    table->post();
    table->close();

    // 0250 lies at character 8, the place of tare 3, and reads back as 2.5.
    receive(tare, *table, {kTareHeader, "0000001201" + QByteArray("000000000250") + QByteArray(24, '0')});
    const QList<QVariantList> rows = rowsOf(*table, {"TareNumber", "Description", "Tare"});
    ASSERT_EQ(rows.size(), 9);
    // The description has to find its row again by tare number, since the save writes the rows
    // anew.
    EXPECT_EQ(rows[2], (QVariantList{3, "Small tray", 2.5}));
    EXPECT_EQ(rows[8][0], 9);
    // Compared as text, so a null and an empty description both pass.
    EXPECT_EQ(rows[8][1].toString(), "");
    EXPECT_EQ(rows[8][2], 0.0);
}
