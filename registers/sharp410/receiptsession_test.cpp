// A Sharp 410's receipt files through the queue over a pseudo-terminal against the simulated
// register of each ROM: the stack report list and both graphic logos saved as the register
// holds them, changed, sent, the register's copy holding what was sent, and saved back
// unchanged.
#include "registers/sharp410/programming/graphiclogo.h"
#include "registers/sharp410/programming/stackreport.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

#include "engine/testing/recordgolden.h"

namespace receiptsessiontest {

const QStringList kReceiptListColumns{"Index", "Report", "StartRange", "EndRange", "Memory"};

class ReceiptSessionTest : public Sharp410SessionBed {
protected:
    tCommList shop(bool secondRom)
    {
        setRom(secondRom ? tEcrSharp410::kSecondRom : 0);
        return list(false, secondRom ? "RCC2A" : "RCC1A",
                    sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/sharp410-receipt-%1.txt").arg(secondRom ? "rcc2a" : "rcc1a")));
    }

    // Each call makes a new object, because a job takes ownership of the one it is given and it
    // could not then serve the next job or rowsOf.
    static std::unique_ptr<tEcrPrg> stack(bool secondRom)
    {
        if (secondRom)
            return std::make_unique<tEcrPrgSharp410StackReport2A>();
        return std::make_unique<tEcrPrgSharp410StackReport>();
    }
};

} // namespace receiptsessiontest

using namespace receiptsessiontest;

TEST_F(ReceiptSessionTest, TheStackReportListSavedSentAndSavedBack)
{
    // Memory is the number of bytes an entry takes in sentRecord, two hex digits to a byte. Report
    // 16 is just "10", 1 byte. Report 32 with its range is F6, 20, 000001 and 000999, 16 digits or
    // 8 bytes; the second ROM has FE and 14-digit limits, 32 digits or 16 bytes. FF ends the list.
    const struct {
        bool secondRom;
        Rows held;
        QByteArray sentRecord;   // the list after the PC's change, as the register keeps it
    } roms[] = {
        {false, {{1, 0, 0, 0, 1}, {2, 16, 0, 0, 1}, {3, 32, 1, 999, 8}, {4, 96, 8, 17, 8}},
         "00" "10" "F6" "20" "000001" "000999" "F6" "60" "000008" "000017" "70" "FF"},
        {true, {{1, 0, 0, 0, 1}, {2, 16, 0, 0, 1}, {3, 32, 1, 999, 16}},
         "00" "10" "FE" "20" "00000000000001" "00000000000999" "70" "FF"},
    };
    for (const auto& r : roms) {
        SCOPED_TRACE(r.secondRom ? "RCC2A" : "RCC1A");
        tCommList l = shop(r.secondRom);
        l.Items.push_back(saveJob(stack(r.secondRom)));
        runOk(l);
        EXPECT_EQ(rowsOf(*stack(r.secondRom), kReceiptListColumns), r.held);

        {
            auto table = OpenMachinePrgTable(*machine(), *stack(r.secondRom));
            table->append();
            // Report 112 is hex 70, the last entry of sentRecord. Index goes one past the rows
            // held: 5 on the first ROM, 4 on the second.
            for (const auto& [column, value] : ColumnValues{{"Index", int(r.held.size()) + 1}, {"Report", 112}, {"StartRange", 0},
                                                            {"EndRange", 0}, {"Memory", 1}})
                table->setValue(column, value);
            table->post();
        }
        // Read before the jobs run, because the save that follows the send stores the register's
        // list in this same table.
        const Rows sent = rowsOf(*stack(r.secondRom), kReceiptListColumns);
        l = again();
        l.Items.push_back(sendJob(stack(r.secondRom)));
        l.Items.push_back(saveJob(stack(r.secondRom)));
        runOk(l);
        const QByteArray held = core->fixture().blocks("file-D3").value(1);
        // The list fills the 142 characters after the block's first ten. Either ROM's list comes
        // to 40 characters here, so 102 characters of F must follow. A missing block gives an
        // empty array and fails the comparison.
        EXPECT_EQ(held.mid(10), r.sentRecord + QByteArray(142 - r.sentRecord.size(), 'F')) << held.constData();
        EXPECT_EQ(rowsOf(*stack(r.secondRom), kReceiptListColumns), sent);

        // the list emptied on the PC empties the register's
        OpenMachinePrgTable(*machine(), *stack(r.secondRom))->emptyTable();
        l = again();
        l.Items.push_back(sendJob(stack(r.secondRom)));
        runOk(l);
        EXPECT_EQ(core->fixture().blocks("file-D3").value(1).mid(10), "FF" + QByteArray(140, 'F'));
    }
}

TEST_F(ReceiptSessionTest, BothLogosSavedDrawnOnSentAndSavedBack)
{
    auto dots = [](int at, char value) {
        QByteArray data(36, '\0');
        data[at] = value;
        return data;
    };
    tCommList l = shop(true);
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410GraphicLogo1>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410GraphicLogo2>()));
    runOk(l);
    const Rows first = rowsOf(tEcrPrgSharp410GraphicLogo1(), {"Line", "Data"});
    ASSERT_EQ(first.size(), 140);
    // The first and last dots of the logo, the high bit of byte 0 and the low bit of byte 35, show
    // up a reversed bit or byte order.
    EXPECT_EQ(first[0], (QVariantList{1, dots(0, char(0x80))}));
    EXPECT_EQ(first[1], (QVariantList{2, QByteArray(36, '\0')}));
    EXPECT_EQ(first[139], (QVariantList{140, dots(35, char(0x01))}));
    ASSERT_EQ(rowsOf(tEcrPrgSharp410GraphicLogo2(), {"Line"}).size(), 140);

    // a dot on the second logo's line 70, dot 9 (byte 1, second-highest bit)
    {
        auto table = OpenMachinePrgTable(*machine(), tEcrPrgSharp410GraphicLogo2());
        ASSERT_TRUE(table->findKey({70}));
        table->edit();
        table->setValue("Data", dots(1, char(0x40)));
        table->post();
    }
    // Taken after the edit, while the first logo is still compared with its rows from the first
    // save: changing one logo must leave the other alone.
    const Rows second = rowsOf(tEcrPrgSharp410GraphicLogo2(), {"Line", "Data"});
    l = again();
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410GraphicLogo1>()));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSharp410GraphicLogo2>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410GraphicLogo1>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp410GraphicLogo2>()));
    runOk(l);
    // line 70 is characters 6624 to 6719 of the register's stream: block 7 from 684
    const QByteArray held = core->fixture().blocks("file-EF").value(7);
    // The 69 lines before it take 69 * 96 = 6624 characters, of which blocks 1 to 6 carry 6 * 990
    // = 5940, leaving 684. Within the line the changed byte, 40, stands at characters 24 and 25,
    // and the rest is 0.
    EXPECT_EQ(held.mid(10 + 684, 96), QByteArray(22, '0') + "0040" + QByteArray(70, '0')) << held.left(10).constData();
    EXPECT_EQ(rowsOf(tEcrPrgSharp410GraphicLogo1(), {"Line", "Data"}), first);
    EXPECT_EQ(rowsOf(tEcrPrgSharp410GraphicLogo2(), {"Line", "Data"}), second);
}
