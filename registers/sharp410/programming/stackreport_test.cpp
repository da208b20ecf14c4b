// The stack report list against the register's one record: entries with and without a range
// on both ROMs, the 70-byte limit, a received list into rows, and what a send or save refuses.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/stackreport.h"

#include "registers/sharp410/testing/sharp410filebed.h"

namespace stackreporttest {

const QStringList kStackColumns{"Index", "Report", "StartRange", "EndRange", "Memory"};
const QByteArray kStackHeader = "/HDR1/00D3" + QByteArray(46, '0');

// The data block of a list whose record is `entries`, then FF and F to 142 characters.
QByteArray listBlock(const QByteArray& entries)
{
    return "0000" "0047" "01" + entries + "FF" + QByteArray(142 - entries.size() - 2, 'F');
}

class StackReportTest : public Sharp410FileBed {};

} // namespace stackreporttest

using namespace stackreporttest;

TEST_F(StackReportTest, EntriesAsTheRegisterReadsThemOnBothRoms)
{
    tEcrPrgSharp410StackReport first;
    tEcrPrgSharp410StackReport2A second;
    EXPECT_EQ(first.GetRecordSize(), 142);
    const Rows list{{1, 0, 0, 0, 1}, {2, 16, 0, 0, 1}, {3, 32, 1, 999, 8}};
    EXPECT_EQ(sent(first, kStackColumns, list),
              (QList<QByteArray>{kStackHeader, listBlock("00" "10" "F6" "20" "000001" "000999")}));
    Rows list2A = list;
    list2A[2][4] = 16;
    EXPECT_EQ(sent(second, kStackColumns, list2A),
              (QList<QByteArray>{kStackHeader, listBlock("00" "10" "FE" "20" "00000000000001" "00000000000999")}));
    EXPECT_EQ(sent(second, kStackColumns, {{1, 96, 1, 48, 8}}).value(1), listBlock("F6" "60" "000001" "000048"))
        << "only the PLU/UPC report takes sixteen bytes";

    // a ranged report without a range is its bare code; the bytes follow from the report and
    // range whatever Memory says
    EXPECT_EQ(sent(first, kStackColumns, {{1, 128, 0, 0, 8}, {2, 96, 8, 17, 0}}).value(1),
              listBlock("80" "F6" "60" "000008" "000017"));

    // an empty list empties the register's: its record is FF and F to the end
    const QList<QByteArray> empty = sent(first, kStackColumns, {});
    EXPECT_EQ(empty, (QList<QByteArray>{kStackHeader, listBlock("")}));
    receive(first, empty);
    EXPECT_EQ(rowsOf(first, kStackColumns), Rows{});

    // seventy plain reports fill the record to its FF
    Rows seventy;
    for (int n = 1; n <= 70; ++n)
        seventy << QVariantList{n, 0, 0, 0, 1};
    const QList<QByteArray> full = sent(first, kStackColumns, seventy);
    EXPECT_EQ(full.value(1), "0000" "0047" "01" + QByteArray("00").repeated(70) + "FF");
    receive(first, full);
    EXPECT_EQ(rowsOf(first, kStackColumns), seventy);
}

TEST_F(StackReportTest, AReceivedListBecomesOneRowAnEntry)
{
    tEcrPrgSharp410StackReport stack;
    receive(stack, {kStackHeader, listBlock("00" "60" "F6" "60" "000008" "000017")});
    EXPECT_EQ(rowsOf(stack, kStackColumns), (Rows{{1, 0, 0, 0, 1}, {2, 96, 0, 0, 1}, {3, 96, 8, 17, 8}}));

    tEcrPrgSharp410StackReport2A second;
    receive(second, {kStackHeader, listBlock("FE" "20" "00000000000001" "49012345678904" "70")});
    EXPECT_EQ(rowsOf(second, kStackColumns), (Rows{{1, 32, 1, 49012345678904LL, 16}, {2, 112, 0, 0, 1}}));

    // what is no list fails the save and leaves the rows
    const QByteArray cutOff = "0000" "0047" "01" + QByteArray("00").repeated(66) + "F6" "20" "000001";
    ASSERT_EQ(cutOff.size(), 10 + 142);
    const QByteArray notHex = listBlock("00" "ZZ");
    for (const QByteArray& block : {cutOff, notHex}) {
        SCOPED_TRACE(block.constData());
        EXPECT_THROW(receive(stack, {kStackHeader, block}), ERecMismatch);
        EXPECT_EQ(rowsOf(stack, kStackColumns).size(), 3);
    }
}

TEST_F(StackReportTest, WhatTheRegistersListCannotHoldIsRefusedByRowAndField)
{
    tEcrPrgSharp410StackReport first;
    tEcrPrgSharp410StackReport2A second;
    Rows nineRanges;
    for (int n = 1; n <= 9; ++n)
        nineRanges << QVariantList{n, 96, 1, 2, 8};
    Rows seventyOne;
    for (int n = 1; n <= 71; ++n)
        seventyOne << QVariantList{n, 0, 0, 0, 1};
    expectRefused({
        {&first, kStackColumns, {{1, 1, 0, 0, 0}}, "Stack Report, row 1: Report 1 is no report of the register's list"},
        {&first, kStackColumns, {{1, 0, 0, 0, 1}, {2, 16, 1, 5, 8}}, R"(Stack Report, row 2: Start Range "1": report 16 (Full Department) takes no range, only one marked "Allows Range")"},
        {&first, kStackColumns, {{1, 96, 500, 100, 8}}, "Stack Report, row 1: End Range must be greater than Start Range"},
        {&first, kStackColumns, {{1, 32, 1, 1000000, 8}}, "Stack Report, row 1: EndRange 1000000 is not between 0 and 999999"},
        {&second, kStackColumns, {{1, 32, 1, 100000000000000LL, 16}},
         "Stack Report, row 1: EndRange 100000000000000 is not between 0 and 99999999999999"},
        // on the second ROM only the PLU/UPC report's range holds fourteen digits
        {&second, kStackColumns, {{1, 96, 1, 1000000, 8}}, R"(Stack Report, row 1: EndRange "1000000": this report's range takes at most 6 digits)"},
        {&first, kStackColumns, {{1, 32, -5, 10, 8}}, "Stack Report, row 1: StartRange -5 is not between 0 and 999999"},
        {&first, kStackColumns, {{1, 32, 1.5, 10, 8}}, "Stack Report, row 1: StartRange 1.5 is not a whole number from 0 to 999999"},
        {&first, kStackColumns, {{0, 0, 0, 0, 1}}, "Stack Report, row 1: Index 0 is not between 1 and 70"},
        {&first, kStackColumns, nineRanges, "Memory Limit Exceeded: the list takes 72 of the register's 70 bytes"},
        {&first, kStackColumns, seventyOne, "Stack Report keeps 70 rows at most: the table holds 71"},
    });

    // a row that would take the list past 70 bytes is refused before it is posted or imported
    auto table = FilePrgTable(first, dataFolder(), kStackColumns, nineRanges.mid(0, 8));
    table->open();
    table->append();
    table->setValue("Index", 9);
    table->setValue("Report", 0);
    EXPECT_EQ(first.CheckTableRow(*table), "") << "65 bytes";
    table->setValue("Report", 36);
    table->setValue("StartRange", 1);
    table->setValue("EndRange", 2);
    EXPECT_EQ(first.CheckTableRow(*table), "Memory Limit Exceeded: the list takes 72 of the register's 70 bytes");
    table->cancel();
}
