// The stack report screen offscreen: opened from the Maintain page on either ROM, the report
// list by name, the footer's bytes, the range rules with their messages, the 70-byte limit
// and the renumbering after a delete; and the imports of the receipt and PLU group files.
#include "registers/sharp410/screens/tfrmstackreport.h"

#include "registers/sharp410/programming/setlinkplu.h"
#include "registers/sharp410/programming/stackreport.h"
#include "engine/tabletext.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "registers/sharp410/testing/sharp410screenbed.h"

#include <QFile>
#include <QLabel>

namespace stackreportscreentest {

// The stored fields the tests compare rows in; an expected row such as {3, 32, 1, 999, 8} gives
// them in this order, the last being the bytes worked out by the post.
const QStringList kStackScreenColumns{"Index", "Report", "StartRange", "EndRange", "Memory"};

class StackReportScreenTest : public Sharp410ScreenBed {
protected:
    // Adds an entry through the screen; why its post failed (empty: it was posted).
    static QString add(kit::DataTable& table, int report, qint64 start = 0, qint64 end = 0)
    {
        // append() leaves the table in Insert and a refused post keeps it there, so after a
        // failure the caller has to cancel or mend the entry before it adds another.
        table.append();
        // The report goes in before the range, because setting a report clears the range: in the
        // other order the start and end would be lost.
        table.setValue("Report", report);
        table.setValue("StartRange", start);
        table.setValue("EndRange", end);
        try {
            // A refusal comes as an exception; its words are handed back, so that a test can
            // compare them, and an empty string means the entry was stored.
            table.post();
        } catch (const platform::TableError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

} // namespace stackreportscreentest

using namespace stackreportscreentest;

TEST_F(StackReportScreenTest, AListBuiltOnTheScreenWithItsFooterAndRangeRules)
{
    auto screen = open<TfrmEcrPrgSharp410StackReport>(0, 25, std::make_unique<tEcrPrgSharp410StackReport>());
    ASSERT_TRUE(screen);
    expectFitsTheWindow(*screen);
    const QList<kit::GridColumn>& columns = screen->grdData->tableModel()->columns();
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ((QStringList{columns[0].title, columns[1].title, columns[2].title, columns[3].title}),
              (QStringList{"Report", "Start Range", "End Range", "Memory"}));
    // The text before the tab is what the list shows; the 32 after it is the code that the Report
    // field stores.
    EXPECT_EQ(columns[0].items.value(3), "PLU/UPC (Allows Range)\t32");
    EXPECT_EQ(columns[0].items.size(), 14);
    // The bytes come from the post, so the user cannot type them.
    EXPECT_TRUE(columns[3].readOnly);
    EXPECT_EQ(screen->lblAvailable->text(), "70");

    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(add(table, 0), "");
    // a range on a report that takes none, or one that does not rise, is refused and the entry
    // stays open as typed: never cleared and posted
    const auto refusedAsTyped = [&](qint64 start, qint64 end) {
        // Insert and not Browse shows that the refused entry was not posted; the cancel below then
        // drops it, so that the next add starts from a new row.
        EXPECT_EQ(table.state(), kit::DataTable::State::Insert);
        EXPECT_EQ((QVariantList{table.value("StartRange").toLongLong(), table.value("EndRange").toLongLong()}),
                  (QVariantList{start, end}));
        table.cancel();
    };
    EXPECT_EQ(add(table, 16, 5, 9), R"(Start Range "5": report 16 (Full Department) takes no range, only one marked "Allows Range")");
    refusedAsTyped(5, 9);
    EXPECT_EQ(add(table, 16), "");
    // A range makes this entry 8 bytes where the two before it take 1 each: 1 + 1 + 8 = 10 used
    // and 70 - 10 = 60 left, as the footer shows next.
    EXPECT_EQ(add(table, 32, 1, 999), "");
    EXPECT_EQ((QStringList{screen->lblAvailable->text(), screen->lblUsed->text()}), (QStringList{"60", "10"}));

    EXPECT_EQ(add(table, 96, 500, 100), "End Range must be greater than Start Range");
    refusedAsTyped(500, 100);
    // A report that may take a range does not need one: with start and end both 0 the same report
    // is stored, as 1 byte.
    EXPECT_EQ(add(table, 96), "");
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, kStackScreenColumns),
              (Rows{{1, 0, 0, 0, 1}, {2, 16, 0, 0, 1}, {3, 32, 1, 999, 8}, {4, 96, 0, 0, 1}}));

    // choosing another report clears the range
    table.last();
    table.edit();
    table.setValue("StartRange", 8);
    table.setValue("EndRange", 17);
    // Row 4 holds report 96 without a range; 8 to 17 is typed first, so that the zero read next
    // can only come from the change of report. The cancel leaves the row as stored, which the rows
    // and bytes checked after the delete rely on.
    table.setValue("Report", 36);
    EXPECT_EQ(table.value("StartRange").toInt(), 0);
    table.cancel();

    // deleting the second renumbers the rest
    table.first();
    table.next();
    // The table stands on Index 2, report 16. With it gone, 3 becomes 2 and 4 becomes 3, while the
    // reports keep their order.
    table.remove();
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"Index", "Report"}), (Rows{{1, 0}, {2, 32}, {3, 96}}));
    // The four rows took 1 + 1 + 8 + 1 = 11 bytes, and the deleted one gives back 1.
    EXPECT_EQ(screen->lblUsed->text(), "10");
}

TEST_F(StackReportScreenTest, TheSeventyFirstByteIsRefusedAndTheSecondRomsPluRangeTakesSixteen)
{
    auto screen = open<TfrmEcrPrgSharp410StackReport>(2, 28, std::make_unique<tEcrPrgSharp410StackReport2A>());
    ASSERT_TRUE(screen);
    kit::DataTable& table = screen->tblToUse;
    // The end has fourteen digits; on this program the range entry takes 16 bytes, against the 8
    // of report 32 in the test before.
    EXPECT_EQ(add(table, 32, 1, 49012345678904), "");
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, kStackScreenColumns), (Rows{{1, 32, 1, 49012345678904.0, 16}}));
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(add(table, 96, 1, 2), "");
    // Six entries of 8 bytes follow the one of 16: 16 + 48 = 64, which leaves 6 of the 70.
    EXPECT_EQ(screen->lblAvailable->text(), "6");
    EXPECT_EQ(add(table, 41, 1, 2), "Memory Limit Exceeded");
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert) << "the row stays for the user to change";
    // The same open row is mended, not added again: without its range it takes 1 byte, so the post
    // passes and 64 + 1 = 65 are used.
    table.setValue("StartRange", 0);
    table.setValue("EndRange", 0);
    table.post();
    EXPECT_EQ(screen->lblUsed->text(), "65");
}

// An import is checked as a post is: one line the register cannot hold imports nothing.
TEST_F(StackReportScreenTest, AnImportOfWhatTheRegisterCannotHoldImportsNothing)
{
    // Each case pairs the lines with the one that must be named. In the list case a line takes 8
    // bytes, so eight lines make 64 and the ninth 72. In the tied PLU case the first line is good,
    // which shows that it is not kept when the second is refused.
    const struct {
        const char* what;
        std::function<std::unique_ptr<tEcrPrg>()> make;
        QStringList columns;
        QByteArray lines;
        const char* message;
    } imports[] = {
        {"a tied PLU of seven digits", [] { return std::make_unique<tEcrPrgSharp410SetPlu>(); }, {"Number", "PLUCode", "TiedPLU1"},
         "1,101,102\n2,103,1234567\n", "Line 2: TiedPLU1 1234567 does not fit the register's 6 digits. Nothing was imported."},
        {"a linked PLU below 0", [] { return std::make_unique<tEcrPrgSharp410LinkPlu2A>(); }, {"TableNumber", "PluCode", "LinkPlu1"},
         "1,12,-4\n", "Line 1: LinkPlu1 -4 does not fit the register's 14 digits. Nothing was imported."},
        {"a list past 70 bytes", [] { return std::make_unique<tEcrPrgSharp410StackReport>(); },
         {"Index", "Report", "StartRange", "EndRange"},
         "1,32,1,2\n2,32,1,2\n3,32,1,2\n4,32,1,2\n5,32,1,2\n6,32,1,2\n7,32,1,2\n8,32,1,2\n9,32,1,2\n",
         "Line 9: Memory Limit Exceeded: the list takes 72 of the register's 70 bytes. Nothing was imported."},
        {"a report the register does not know", [] { return std::make_unique<tEcrPrgSharp410StackReport>(); },
         {"Index", "Report"}, "1,33\n", "Line 1: Report 33 is no report of the register's list. Nothing was imported."},
    };
    for (const auto& i : imports) {
        SCOPED_TRACE(i.what);
        // The program is replaced for each case, since the table name, the import options and the
        // rows read back all come from it.
        CurrentEcrPrg = i.make();
        FilePrgTable(*CurrentEcrPrg, dataFolder(), {}, {});
        const QString file = dataFolder() + "/import.txt";
        QFile out(file);
        // The cases share one file name, so the lines of the case before have to go.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(i.lines);
        // Closing writes the buffered lines out before the import opens the file by name.
        out.close();
        tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get());
        options.format.delimiter = QLatin1Char(',');
        // The lines carry no heading; this list says which field each position fills.
        options.columns = i.columns;
        try {
            tabletext::importTable(dataFolder(), CurrentEcrPrg->GetTableName(), file, options);
            // Reached only when no exception came, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "the import passed";
        } catch (const tabletext::TransferError& e) {
            EXPECT_EQ(e.message(), i.message) << e.message().toStdString();
        }
        EXPECT_EQ(rowsOf(*CurrentEcrPrg, {i.columns[0]}), Rows{});
    }
}
