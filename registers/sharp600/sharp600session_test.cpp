// Whole sessions of a Sharp 600 and a Sharp 700 (the Sharp test model) against the simulated
// register over a pseudo-terminal, through the queue: the file allocation saved, a file sent
// and saved back on its sizes, and the sends the allocation cannot carry refused before any
// byte goes out.
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/screens/tfrmplu.h"
#include "platform/desktop/scripteddialogs.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include "registers/sharp600/programming/keyboard.h"
#include "registers/sharp600/screens/tfrmkeyboard.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/maint/testing/maintsandbox.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plusale.h"
#include "registers/sharp600/programming/datetime.h"
#include "registers/sharp600/programming/server.h"
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp600/programming/taxtable.h"
#include "registers/sharp600/programming/totals.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp/sharpinline.h"
#include "registers/sharp600/reports/plu.h"
#include "registers/sharp600/testing/sharp600reportbed.h"
#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/reports/trans.h"
#include "registers/sharp600/testing/sharp600sessionbed.h"

#include "engine/folders.h"
#include "engine/pendingtables.h"
#include "engine/pollaftersave.h"
#include "engine/tdmpending.h"
#include "protocols/sharp/testing/sharptestfiles.h"

#include <QScopeGuard>
#include <tuple>

// Tests here set up REG1's tables on the PC, start a simulated register from a fixture, run jobs
// against it and compare job statuses, the PC's rows and the commands and blocks the simulator
// recorded. The direct tests fill a tCommList made by listFor and pass it to run, which leaves its
// outcome in record and sessionLog. The queued tests use listFor for the register and its port,
// then write jobs with QueueJobs, run them through TdmPending and read the history. Register state
// outlives a session when core->fixture() is handed to the next listFor, while the PC's tables
// simply stay on REG1 between sessions.
void RegisterSharpFamily();

using namespace sharp600test;

namespace {

// The helpers here choose between the two models' program classes: model number 2 is the 600 and 3
// is the 700, and the tests tell them apart by that number or by the name used in class and
// fixture names.
class Sharp600SessionTest : public Sharp600SessionBed {
protected:
    // REG1 as Sharp model `model` on a simulated register of that model holding `fixture`.
    tCommList listFor(const Model& model, sim::Fixture fixture)
    {
        // REG1's row and the simulator must be the same model, so the number goes into the row
        // before the machine object is fetched and the register started.
        EXPECT_TRUE(setRegisterRow({{"Model", model.number}}));
        tCommList list;
        list.Machine = machine();
        // The fixture parameter is taken by value, so a call such as listFor(m, core->fixture())
        // holds its own copy of the register's contents before startModel runs.
        startModel(model, std::move(fixture));
        // The direct tests reach the register through this port on the machine object. A queued
        // test does not use this list, so it must also write the same port into REG1's row as
        // CommPort.
        list.Machine->CommPort = core->openPty();
        return list;
    }

    // A register holding the allocation and none of the running files. Tests use it when they send
    // the contents themselves, or when a save must find nothing, as with the grand totals further
    // down.
    static sim::Fixture allocationOf(const Model& model)
    {
        return sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-alloc.txt").arg(model.name));
    }

    // The allocation and the store's running files (servers, totals, counters, clock, taxes).
    static sim::Fixture storeOf(const Model& model)
    {
        sim::Fixture fixture = allocationOf(model);
        fixture.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-running.txt").arg(model.name)));
        return fixture;
    }

    // The class of `file` for the model ("tEcrPrgSharp600Server" or the 700's).
    static std::unique_ptr<tEcrPrg> file(const Model& m, const char* name)
    {
        // The class name is put together at run time, so a misspelt file name compiles and shows
        // up only when the test runs. For the 700 and "Server" the name asked for is
        // tEcrPrgSharp700Server.
        return EcrPrgClasses().create(QStringLiteral("tEcrPrgSharp%1%2").arg(m.name, name));
    }

    // The model's SRV parameters on REG1, emptied and filled with their defaults.
    static std::unique_ptr<platform::Table> defaultSrvParameters(const Model& m, const tCommList& list)
    {
        // The table is emptied first so that options left by an earlier case cannot stand beside
        // the defaults. It is returned open for a caller that wants to change single options; such
        // a caller goes to the first row and edits it there.
        auto srv = OpenMachinePrgTable(*list.Machine, *file(m, "SrvParameters"));
        srv->emptyTable();
        file(m, "SrvParameters")->InsertDefaults(*srv);
        return srv;
    }

    // The test items file serves as the send that must be refused: the allocation gives it records
    // of 128 bytes while the program builds 88.
    std::unique_ptr<tEcrPrg> items(const Model& m)
    {
        // The two make_unique results are pointers to different classes, and the conditional
        // operator needs one type for both branches. Naming the base pointer in the first branch
        // lets the second convert to it.
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700TestItems>())
                             : std::make_unique<tEcrPrgSharp600TestItems>();
    }
};

// The same tare send stands in the list twice, before and after the allocation save, and fails the
// first time and succeeds the second. That shows both that a job uses what an earlier job of the
// same session saved and that a failed job does not stop those after it.
TEST_F(Sharp600SessionTest, AllocationSavedThenAFileSentAndSavedBackOnItsSizes)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        tCommList list = listFor(m, allocationOf(m));
        {
            auto table = OpenMachinePrgTable(*list.Machine, *tares(m));
            table->emptyTable();
            // Two tares that fill different digits: in the block checked below 0.35 travels as
            // 0035 and 1.2 as 0120.
            for (const auto& [number, tare] : {std::pair{1, 0.35}, std::pair{2, 1.2}}) {
                table->append();
                table->setValue("TareNumber", number);
                table->setValue("Tare", tare);
                table->post();
            }
        }
        // This must fail in the second pass too, when the 600's allocation has already been saved.
        // So the 700 may not fall back on the 600's allocation; the two models keep separate
        // tables.
        list.Items.push_back(sendJob(tares(m)));                       // no allocation yet
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(tares(m)));
        list.Items.push_back(saveJob(tares(m)));
        list.Items.push_back(sendJob(items(m)));                       // 128-byte records allocated
        run(list);
        // The two failures have different causes, so the log is searched for both texts: no
        // allocation at all for the first job, a record size that does not fit for the last.
        EXPECT_EQ(record.statuses, (QList<int>{kBad, kGood, kGood, kGood, kBad})) << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("Save File Allocations from the register first"));
        EXPECT_TRUE(sessionLog.contains("are 128 bytes, this program's 88"));

        // one row an entry, in the model's own table
        const Rows alloc = rows(*MakeSharpFileAlloc(m.number), {"FileNumber", "TableName", "Records"});
        EXPECT_EQ(alloc.size(), m.entries);
        // The allocation lists files by decimal number, while the simulator names them in
        // hexadecimal: file 17 here is the file-11 whose blocks the PLU test reads.
        EXPECT_TRUE(alloc.contains(QVariantList{17, "PLU/UPC", m.pluRecords}));
        // the refused sends sent no byte: one send reached the register, with its header
        const QStringList sends = dialect->commands().filter("/10-01/");
        // Three sends were queued and two refused, so exactly one send command may be on record.
        EXPECT_EQ(sends.size(), 1);
        EXPECT_TRUE(dialect->commands().filter("/90-00/").size() == 1);
        const QList<QByteArray> stored = core->fixture().stored("file-B4");
        // A sent file is kept as two blocks, the header first and the data second. The size is
        // asserted because both are indexed below.
        ASSERT_EQ(stored.size(), 2);
        // The 28 characters compared are 8 for the header's start and file code, 2 that differ
        // between the models, then 16 and 2 that both share.
        EXPECT_EQ(stored[0].left(28), QByteArray("/HDR1/B4") + (m.number == 2 ? "0F" : "0E") + "0009000000010101" "02");
        // After the eight leading characters come six digits a record, two for the tare number and
        // four for the tare in hundredths: 01 0035 and 02 0120.
        EXPECT_EQ(stored[1], "00000201" "010035" "020120");
        EXPECT_EQ(rows(*tares(m), {"TareNumber", "Tare"}), (Rows{{1, 0.35}, {2, 1.2}}));
    }
}

// PLUs sent whole with a running sale's price as level 1, a changes-only send right after
// finding nothing to send, and the file saved back with the PC's classes and sale state.
TEST_F(Sharp600SessionTest, PlusSentWithTheirSaleAndSavedBackWithTheirClasses)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        tCommList list = listFor(m, allocationOf(m));
        const auto plu = [&m]() -> std::unique_ptr<tEcrPrgSharp600PLU> {
            // No base pointer is named here, unlike in items above: the 700's PLU class derives
            // from the 600's, so one branch converts to the other. The lambda makes a new program
            // on each call because a job takes ownership of the one it gets.
            return m.number == 3 ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        };
        {
            auto table = OpenMachinePrgTable(*list.Machine, *plu());
            table->emptyTable();
            for (const auto& [code, name, price] : {std::tuple{7.0, "TEA", 1.5}, std::tuple{8.0, "COFFEE", 2.49}}) {
                table->append();
                table->setValue("PLUCode", code);
                table->setValue("Type", 0);
                // Both rows are given index 1, yet COFFEE is expected with index 2 after the save.
                // The index in the final rows therefore comes from the save and not from what was
                // typed here.
                table->setValue("PluIndex", 1);
                table->setValue("Description", name);
                table->setValue("Price1", price);
                // COFFEE gets a class and TEA none, so the save has to keep the value 4 for one
                // and leave the other null rather than turn it into 0.
                if (code == 8.0)
                    table->setValue("UserGroup1", 4);
                table->post();
            }
            // A sale lies in two tables: its number and period in the sale program's own table,
            // its items with their prices in a detail table. SaleNumber 1 ties the two together.
            const std::unique_ptr<tEcrPrg> sale = plu()->CreateSalePrg();
            auto sales = OpenMachinePrgTable(*list.Machine, *sale);
            sales->append();
            sales->setValue("SaleNumber", 1);
            // From yesterday at 0:00 to tomorrow at 23:59, so the sale is still running if the
            // test passes midnight between here and the send.
            sales->setValue("StartDate", QDate::currentDate().addDays(-1));
            sales->setValue("StartTime", QTime(0, 0));
            sales->setValue("EndDate", QDate::currentDate().addDays(1));
            sales->setValue("EndTime", QTime(23, 59));
            sales->post();
            const QString itemsName = sale->GetDetailTableName();
            // The detail table may not exist yet, and it is opened directly below, so it is
            // created from the sale program's own field and index definitions first.
            ASSERT_TRUE(CreateOrRestructureTable(dataPath("Polling"), sale->GetDetailFieldDefs(), sale->GetDetailIndexDefs(), itemsName));
            platform::Table items(dataPath("Polling"), itemsName);
            items.open();
            items.append();
            items.setValue("SaleNumber", 1);
            items.setValue("PluCode", 8.0);
            items.setValue("SalePrice", 1.99);
            items.post();
        }
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(plu()));
        // The full send just before has brought the register up to date, so this job finds no
        // changed row. That counts as success with a "No Data" line in the log, not as a failure.
        list.Items.push_back(sendJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PluChangesOnly>())
                                                   : std::make_unique<tEcrPrgSharp600PluChangesOnly>()));
        list.Items.push_back(saveJob(plu()));
        run(list);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood, kGood})) << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("No Data for: PLU/UPC Changes Only"));
        const QList<QByteArray> stored = core->fixture().stored("file-11");
        ASSERT_EQ(stored.size(), 2);
        // Length of one PLU record in hex characters, two a byte: 247 bytes on the 600 and 84 on
        // the 700. Level 1's price starts 104 characters into a record, and 8 characters precede
        // the first one.
        const int recordChars = m.number == 2 ? 494 : 168;
        EXPECT_EQ(stored[1].left(8), "00000201");
        // COFFEE is the second record, so its price starts at 8 + 494 + 104 = 606 on the 600 and
        // at 8 + 168 + 104 = 280 on the 700. It must read 1.99 although the PC's Price1 is 2.49.
        EXPECT_EQ(stored[1].mid(8 + recordChars + 104, 6), "000199");   // COFFEE's level 1: the sale price
        EXPECT_EQ(stored[1].mid(8 + 104, 6), "000150");
        // The register now holds 1.99 as COFFEE's level 1 price, but the save must not write that
        // over the regular price: Price1 stays 2.49, with 1.99 in SalePrice and OnSale set. TEA,
        // which is in no sale, keeps nulls in both sale columns.
        EXPECT_EQ(rows(*plu(), {"PLUCode", "PluIndex", "Price1", "OnSale", "SalePrice", "UserGroup1"}),
                  (Rows{{7.0, 1, 1.5, QVariant(), QVariant(), QVariant()}, {8.0, 2, 2.49, true, 1.99, 4}}));

        // a new PLU appended: the register merges the file by code, and a save brings all three
        {
            auto table = OpenMachinePrgTable(*CurSession->SessionMachine, *plu());
            table->append();
            table->setValue("PLUCode", 9.0);
            table->setValue("Type", 0);
            table->setValue("PluIndex", 3);
            table->setValue("Description", "MILK");
            table->setValue("Price1", 0.8);
            table->post();
        }
        // The new register starts with what the first session left in the old one. Without those
        // two PLUs the append would have nothing to merge with, and the save would bring back MILK
        // alone.
        tCommList again = listFor(m, core->fixture());
        again.Items.push_back(sendJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLUAppend>())
                                                    : std::make_unique<tEcrPrgSharp600PLUAppend>()));
        again.Items.push_back(saveJob(plu()));
        run(again);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        // An append goes out under a different command from the whole-file sends, which the other
        // tests look for under /10-01/.
        EXPECT_TRUE(dialect->commands().filter("/10-00/").size() == 1);
        EXPECT_EQ(rows(*plu(), {"PLUCode", "Description", "UserGroup1"}),
                  (Rows{{7.0, "TEA", QVariant()}, {8.0, "COFFEE", 4}, {9.0, "MILK", QVariant()}}));
    }
}

// The register's options and PLUs of either layout saved (the 600's stock in thousandths, as
// its options say), and a 600's dynamic bar codes once allocated.
TEST_F(Sharp600SessionTest, PlusOfBothLayoutsSavedFromTheRegister)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-plu.txt").arg(m.name));
        // the 600 also keeps its Dynamic UPC report under the same file number: a program
        // save asks for the file's own fields and gets them, not the report's
        if (m.number == 2)
            fixture.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-reports.txt")));
        tCommList list = listFor(m, fixture);
        tables->define(false, 0, 0, {50}, {});
        const std::unique_ptr<tEcrPrgSharp600PLU> plu =
            m.number == 3 ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        // The options are saved ahead of the PLUs because they tell how the stock is scaled. With
        // the order reversed, the PLU save would have to scale stock by whatever options REG1 held
        // before.
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700SrvParameters>())
                                                   : std::make_unique<tEcrPrgSharp600SrvParameters>()));
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLU>())
                                                   : std::make_unique<tEcrPrgSharp600PLU>()));
        if (m.number == 2)
            list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600DynUPC>()));
        run(list);
        // Three jobs for the 600 and two for the 700, for which no Dynamic UPC save is queued.
        EXPECT_EQ(record.statuses, QList<int>(m.number == 2 ? 3 : 2, kGood)) << sessionLog.toStdString();
        const bool six = m.number == 2;
        // the 600 is an in-line master counting stock in thousandths; the 700 stands alone
        const SharpInlineSetup setup = ReadSharpInlineSetup("REG1", m.number == 3);
        EXPECT_EQ(setup.inlineSystem, six);
        EXPECT_EQ(setup.registerIs, six ? 2 : 0);
        // Rows come in code order while PluIndex runs 1, 3, 2, so the two must not be confused.
        // The stock values 0.12 and -0.003 stand for 120 and -3 thousandths; the second would be
        // lost at a scale of hundredths.
        EXPECT_EQ(rows(*plu, {"PLUCode", "Type", "PluIndex", "Description", "Price1", "PriceName2", "Price2", "StockQuantity",
                              "AmtEntryType", "Taxable1", "KPText1", "KPText2"}),
                  (Rows{{1.0, 0, 1, "COFFEE", 1.25, six ? "LARGE" : "", six ? 1.75 : 0.0, six ? 0.12 : 0.0, 2, true, "COFFEE", ""},
                        {20.0, 0, 3, "CAKE", 2.5, "", 0.0, 0.0, 3, true, "CAKE", six ? "SLICE" : ""},
                        {4006381333931.0, 1, 2, "WATER 0.5L", 0.99, "", 0.0, six ? -0.003 : 0.0, 2, false, "", ""}}));
        if (six) {
            // The fixture also holds a report under this file number. Getting the item's type,
            // name and price of 3.1 back shows that the save read the program file.
            EXPECT_EQ(rows(tEcrPrgSharp600DynUPC(), {"PLUCode", "Type", "Description", "Price1"}),
                      (Rows{{12345678905.0, 3, "MAGAZINE", 3.1}}));
        }
    }
}

// An entry block the register cut short fails the save: the allocation saved before stays.
TEST_F(Sharp600SessionTest, ABrokenEntryBlockChangesNothing)
{
    const Model& m = kModels[0];
    tCommList list = listFor(m, allocationOf(m));
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    run(list);
    ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    const Rows before = rows(*MakeSharpFileAlloc(m.number), {"FileNumber", "Records"});

    sim::Fixture broken = allocationOf(m);
    // blocks gives a list that is changed here and then put back with setBlocks. Cutting two
    // characters off the fourth block leaves the three before it whole, so the save meets good
    // entries before the bad one.
    QList<QByteArray> entries = broken.blocks("file-alloc");
    entries[3].chop(2);
    broken.setBlocks("file-alloc", entries);
    list = listFor(m, broken);
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    run(list);
    EXPECT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
    // The entries ahead of the cut one were readable, and still none of them may have replaced a
    // row: a save is stored as a whole or not at all.
    EXPECT_EQ(rows(*MakeSharpFileAlloc(m.number), {"FileNumber", "Records"}), before);
}

// Servers and taxes saved from the register, changed, sent and saved back equal; a stored
// date sent and read back; a server the register cannot hold refused before any byte goes.
TEST_F(Sharp600SessionTest, ServersTaxesAndTheClockSentAndSavedBack)
{
    // GLU1 and GLU50 stand at the two ends of a long run of like columns, so a shift in the
    // record's layout would show in one of them.
    const QStringList serverColumns{"CashierNumber", "Name", "Code", "Drawer", "Rate", "GLU1", "GLU50", "Reg", "IRC", "TerminalNumber"};
    const QStringList taxColumns{"Number", "Type", "Rate", "Cycle", "LowerLimit", "BreakPoint1", "BreakPoint3", "BreakPoint4"};
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        tCommList list = listFor(m, storeOf(m));
        // The allocation goes first in this session because the sends further down are built on
        // its sizes, as the first test shows.
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(saveJob(file(m, "Server")));
        list.Items.push_back(saveJob(file(m, "TaxTable")));
        run(list);
        ASSERT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
        const Rows servers{{1, "ANN", 1234, 1, 12.5, 1234, 9999, true, 5, 2}, {2, "BOB", 0, 2, 0.0, 0, 0, false, 0, 1}};
        EXPECT_EQ(rows(*file(m, "Server"), serverColumns), servers);
        // Tax 1 works by its rate, tax 2 by its cycle and break points. Taxes 3 and 4 are unused
        // but still come back as rows of zeros, which is why tax 4 can be located and edited below
        // instead of being appended.
        EXPECT_EQ(rows(*file(m, "TaxTable"), taxColumns),
                  (Rows{{1, 1, 8.25, 0.0, 0.0, 0.0, 0.0, 0.0}, {2, 2, 0.0, 1.0, 0.1, 0.21, 0.49, 0.0},
                        {3, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {4, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}));
        // ANN's code and her GLU1 are both 1234, so the text would turn up here if either field
        // were written to the log.
        EXPECT_FALSE(sessionLog.contains("1234")) << "the secret code went into the log";

        // a third server, a type-3 tax, the clock set to a stored date
        {
            auto table = OpenMachinePrgTable(*CurSession->SessionMachine, *file(m, "Server"));
            table->append();
            // InsertDefaults fills the row that append has just opened, so the values particular
            // to this server are set after it; set earlier, they could be overwritten by defaults.
            file(m, "Server")->InsertDefaults(*table);
            table->setValue("CashierNumber", 3);
            table->setValue("Name", "CAT");
            table->setValue("GLU50", 77);
            table->post();
            auto taxes = OpenMachinePrgTable(*CurSession->SessionMachine, *file(m, "TaxTable"));
            ASSERT_TRUE(taxes->locate({"Number"}, {4}));
            taxes->edit();
            taxes->setValue("Type", 3);
            taxes->setValue("Cycle", 5.0);
            taxes->setValue("BreakPoint1", 1.0);
            taxes->setValue("BreakPoint2", 2.5);
            taxes->post();
            auto clock = OpenMachinePrgTable(*CurSession->SessionMachine, *file(m, "DateTime"));
            clock->append();
            // 2 sends the stored date and time below, whereas 1 sends the PC's clock. A fixed date
            // is needed here so that the bytes sent can be compared.
            clock->setValue("sendCurrent", 2);
            clock->setValue("registerDate", QDate(2010, 1, 1));
            clock->setValue("registerTime", QTime(23, 59));
            clock->post();
        }
        // Read after the edits and before the send, so the comparison after the round trip also
        // covers the defaults CAT was given, without listing them here.
        const Rows serversSent = rows(*file(m, "Server"), serverColumns);
        const Rows taxesSent = rows(*file(m, "TaxTable"), taxColumns);
        tCommList again = listFor(m, core->fixture());
        again.Items.push_back(sendJob(file(m, "Server")));
        again.Items.push_back(sendJob(file(m, "TaxTable")));
        again.Items.push_back(sendJob(file(m, "DateTime")));
        again.Items.push_back(saveJob(file(m, "Server")));
        again.Items.push_back(saveJob(file(m, "TaxTable")));
        again.Items.push_back(saveJob(file(m, "DateTime")));
        run(again);
        ASSERT_EQ(record.statuses, QList<int>(6, kGood)) << sessionLog.toStdString();
        EXPECT_EQ(serversSent.size(), 3);
        EXPECT_EQ(rows(*file(m, "Server"), serverColumns), serversSent);
        EXPECT_EQ(rows(*file(m, "TaxTable"), taxColumns), taxesSent);
        // Index 3 is the fourth row, tax 4. BreakPoint2 holds the value typed in and BreakPoint36,
        // never filled, must come back as 0 and not as leftover digits.
        EXPECT_EQ(rows(*file(m, "TaxTable"), {"BreakPoint2", "BreakPoint36"}).value(3), (QVariantList{2.5, 0.0}));
        // In the data, 10 01 01 is 1 January 2010 and 23 59 the time. The twelve digits are six
        // bytes, which is the 00000006 ahead of them.
        EXPECT_EQ(core->fixture().stored("file-D0").value(1), "0000000601" "100101052359");
        // The save puts sendCurrent back from 2 to 1, so a later send of this row would use the
        // PC's clock again rather than the old date.
        EXPECT_EQ(rows(*file(m, "DateTime"), {"registerDate", "registerTime", "sendCurrent"}),
                  (Rows{{QDate(2010, 1, 1), QTime(23, 59), 1}}));
        EXPECT_FALSE(sessionLog.contains("1234")) << "the secret code went into the log";

        // drawer 12: refused with the row, before the line carries a byte of the file
        {
            auto table = OpenMachinePrgTable(*CurSession->SessionMachine, *file(m, "Server"));
            ASSERT_TRUE(table->locate({"CashierNumber"}, {3}));
            table->edit();
            // The register takes drawers 0 to 9. The error has to name the row and the range, and
            // it has to come from checking the rows before the first command of the send.
            table->setValue("Drawer", 12);
            table->post();
        }
        // The count is taken before listFor starts the next register. That register inherits the
        // server file sent earlier, so its blocks are not expected to be empty, just no more than
        // before; the command list starts afresh and must hold no send.
        const qsizetype sendsBefore = core->fixture().stored("file-51").size();
        tCommList refused = listFor(m, core->fixture());
        refused.Items.push_back(sendJob(file(m, "Server")));
        run(refused);
        EXPECT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("Server, row 3: Drawer 12 is not between 0 and 9")) << sessionLog.toStdString();
        EXPECT_EQ(core->fixture().stored("file-51").size(), sendsBefore);
        EXPECT_TRUE(dialect->commands().filter("/10-01/").isEmpty());
    }
}

// The register's grand totals, consolidated totals and Z counters saved; an in-line
// master's clock send is passed on to its satellites with the file code.
TEST_F(Sharp600SessionTest, TotalsAndCountersSavedAndAnInLineClockPassedOn)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        // Set up as an in-line master, the same pair of values (in line, register 2) that the
        // 600's saved options give in the test of both PLU layouts.
        tables->define(true, 2, 0, {}, {});
        tCommList list = listFor(m, storeOf(m));
        {
            auto clock = OpenMachinePrgTable(*list.Machine, *file(m, "DateTime"));
            // Emptied so that this row is the one the clock send finds. A row with sendCurrent 2
            // would send a stored date instead.
            clock->emptyTable();
            clock->append();
            clock->setValue("sendCurrent", 1);   // the PC's clock
            clock->post();
        }
        list.Items.push_back(saveJob(file(m, "CurrentGT")));
        list.Items.push_back(saveJob(file(m, "ConsolidatedGT")));
        list.Items.push_back(saveJob(file(m, "CurrentZ")));
        list.Items.push_back(sendJob(file(m, "DateTime")));
        run(list);
        ASSERT_EQ(record.statuses, QList<int>(4, kGood)) << sessionLog.toStdString();
        const QStringList gts{"GT1", "GT2", "GT3", "TrainGT", "BalanceGT"};
        EXPECT_EQ(rows(*file(m, "CurrentGT"), gts), (Rows{{1234.56, -5.0, 0.0, 10.0, 99.99}}));
        EXPECT_EQ(rows(*file(m, "ConsolidatedGT"), gts), (Rows{{9876.54, 0.01, -0.02, 0.0, 0.0}}));
        // The eleven counters all differ, so two fields read in each other's place would fail the
        // comparison.
        EXPECT_EQ(rows(*file(m, "CurrentZ"), {"TransZ1", "TransConsZ1", "Server", "Hourly", "Plu", "Glu", "TransZ2",
                                              "TransConsZ2", "Daily", "DeptZ1", "DeptZ2"}),
                  (Rows{{12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2}}));
        const QStringList rje = dialect->commands().filter("/31-00/");
        // One pass-on command is expected although four jobs ran: the three saves are of no
        // concern to the satellites. Its last field differs by model, 07 for the 600 and 08 for
        // the 700.
        ASSERT_EQ(rje.size(), 1) << dialect->commands().join('|').toStdString();
        EXPECT_TRUE(rje[0].endsWith(m.number == 2 ? "0/31-00/4610////07/" : "0/31-00/4610////08/")) << rje[0].toStdString();
    }
}

// A Transactions report of the register in its text blocks: the header, then one line a
// function code with its amount in cents and its count.
QList<QByteArray> transactionBlocks(const QList<std::tuple<int, qint64, qint64>>& lines)
{
    using namespace sharp600reportbed;
    QList<QByteArray> records;
    // A record is 11 bytes: the label as two bytes, the amount in five and the count in four.
    // Label 0x7001 becomes the digits 7001 and then the bytes 70 01; padding to four digits keeps
    // a shorter label at two bytes.
    for (const auto& [label, cents, count] : lines)
        records << QByteArray::fromHex(QByteArray::number(label, 16).rightJustified(4, '0')) + bcd(cents, 5) + bcd(count, 4);
    // The result is a header block and one data block, in that order. A test that breaks the data
    // relies on this and reuses element 0 as the header.
    return {unframed(textHeader({})), unframed(textData(records))};
}

// What happens to a stored poll, in order, with the totals the poll's rows hold by then.
class RecordingAfterSave : public IPollAfterSave {
public:
    // The totals are looked up at the moment of the call, so the recorded text shows whether they
    // were already in the poll's rows when the export began.
    void ExportPoll(tEcrRpt& report, int pollId, const QString& fileName, int) override
    {
        steps << QStringLiteral("export %1 to %2: %3").arg(pollId).arg(fileName, totals(report, pollId));
    }
    void PrintPoll(tEcrRpt& report, int pollId) override
    {
        steps << QStringLiteral("print %1: %2").arg(pollId).arg(totals(report, pollId));
    }
    // Finds the amounts of rows 996 to 999 for one poll and joins them with single spaces. A row
    // that does not exist gives a dash and a row with no amount gives empty text, so four empty
    // amounts come out as three spaces. The table is opened anew at each call and so shows what is
    // stored by then.
    QString totals(tEcrRpt& report, int pollId)
    {
        QString folder;
        GetReportPath(QStringLiteral("Polling"), folder);
        platform::Table table(folder, report.GetTableName());
        table.open();
        QStringList amounts;
        for (int function = 996; function <= 999; ++function)
            amounts << (table.locate({"PollId", "Function"}, {pollId, function}) ? table.value("Amount").toString()
                                                                                  : QStringLiteral("-"));
        return amounts.join(' ');
    }
    QStringList steps;
};

// A Transactions poll followed by the grand-totals save that completes it (as the job list
// queues them): the poll's rows 996 to 999 get GT 1 to 3 and the training total, and only
// then are the poll exported and printed. A save that brings nothing still lets them run,
// and the log says the totals are missing.
TEST_F(Sharp600SessionTest, ATransactionsPollGetsItsGrandTotalsBeforeItsExportAndPrint)
{
    RecordingAfterSave after;
    setPollAfterSave(&after);
    tables->define(false, 0, 0, {}, {});
    // The recorder is a local object behind a global pointer. The guard clears the pointer on
    // every way out, including a failed ASSERT, and being declared later it runs before the
    // recorder is destroyed.
    const auto restore = qScopeGuard([] { setPollAfterSave(nullptr); });
    const Model& m = kModels[0];
    // Adds the two jobs as a pair and returns the report of the first. The report belongs to the
    // list, so the reference is good as long as that list lives.
    const auto pollThenTotals = [&](tCommList& list) -> tEcrRpt& {
        auto poll = std::make_unique<tCommItem>();
        poll->ActionType = int(ActionType::PollRegister);
        poll->Rpt = std::make_unique<tEcrRptSharp600Trans>();
        poll->Rpt->AutoExport = true;
        poll->Rpt->ExportFileName = "trans.txt";
        poll->Rpt->AutoPrint = true;
        // Holds back the export and print that would otherwise follow the poll at once. The totals
        // save that comes next lets them run.
        poll->Rpt->HoldAfterSave = true;
        poll->TableName = poll->Rpt->GetTableName();
        std::unique_ptr<tCommItem> totals = saveJob(file(m, "CurrentGT"));
        // The save gets a plain pointer to the report whose rows it completes. The poll therefore
        // has to stay in the list, ahead of the save, until the save is done.
        totals->Prg->FillTransReport = poll->Rpt.get();
        // Taken before the poll is moved into the list, since the local pointer is null
        // afterwards.
        tEcrRpt& rpt = *poll->Rpt;
        list.Items.push_back(std::move(poll));
        list.Items.push_back(std::move(totals));
        return rpt;
    };
    const QList<QByteArray> transactions = transactionBlocks({{0x7001, 12345, 3}});
    sim::Fixture fixture = storeOf(m);
    fixture.setBlocks("file-31", transactions);
    tCommList list = listFor(m, fixture);
    const tEcrRpt& first = pollThenTotals(list);
    run(list);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    // GT 1 to 3 and the training total as the number's text writes them, without trailing zeros:
    // -5.0 becomes -5.
    const QString totals = "1234.56 -5 0 10";
    // The order matters as well as the amounts: the export comes first, then the print, and
    // neither may appear twice.
    EXPECT_EQ(after.steps, (QStringList{QString("export %1 to trans.txt: %2").arg(first.PollId).arg(totals),
                                        QString("print %1: %2").arg(first.PollId).arg(totals)}));

    // the register has no grand totals now: the save ends without them, the poll goes out anyway
    after.steps.clear();
    // A register with the allocation but no running files: the Transactions poll works while the
    // grand totals cannot be read.
    sim::Fixture without = allocationOf(m);
    without.setBlocks("file-31", transactions);
    // A list of its own rather than the old one reassigned, because first still refers to a report
    // that the old list owns.
    tCommList again = listFor(m, without);
    const tEcrRpt& second = pollThenTotals(again);
    run(again);
    ASSERT_EQ(record.statuses.size(), 2);
    EXPECT_EQ(record.statuses[0], kGood) << sessionLog.toStdString();
    EXPECT_NE(second.PollId, first.PollId);
    // Four spaces follow the colon: one from the recorder's text and three between the four empty
    // amounts. Empty rather than dashes means that rows 996 to 999 exist and just have no amounts.
    EXPECT_EQ(after.steps, (QStringList{QString("export %1 to trans.txt:    ").arg(second.PollId),
                                        QString("print %1:    ").arg(second.PollId)}));
    EXPECT_TRUE(sessionLog.contains(QString("Current GTs were not saved: the grand totals of poll %1 (rows 996 to 999) "
                                            "stay empty").arg(second.PollId)))
        << sessionLog.toStdString();
    // the first poll's totals stay its own
    EXPECT_EQ(after.totals(const_cast<tEcrRpt&>(first), first.PollId), totals);

    // a poll that fails to store (a block the records do not fill) hands the save after it
    // nothing to complete: no older poll gets its totals, nothing is exported or printed
    after.steps.clear();
    // This register does have its grand totals. The save after the failed poll thus has values at
    // hand, and the checks below show that they were not put into an older poll.
    sim::Fixture broken = storeOf(m);
    // The header stays good and the data block holds just the two bytes 10 01 where a record takes
    // eleven, so it is the storing of the poll that fails.
    broken.setBlocks("file-31", {transactions[0], "000001" "01" "1001"});
    tCommList failing = listFor(m, broken);
    pollThenTotals(failing);
    run(failing);
    ASSERT_EQ(record.statuses.size(), 2);
    EXPECT_EQ(record.statuses[0], kBad) << sessionLog.toStdString();
    EXPECT_TRUE(after.steps.isEmpty()) << after.steps.join('|').toStdString();
    // The second poll is the tempting wrong target: its four amounts are still empty and must stay
    // so.
    EXPECT_EQ(after.totals(const_cast<tEcrRpt&>(second), second.PollId), "   ");
    EXPECT_EQ(after.totals(const_cast<tEcrRpt&>(first), first.PollId), totals);
}

// Through the queue on the real models: a Transactions poll of an in-line satellite (SRV
// parameters: in line, register 1) brings the consolidated grand totals (file 198) after it,
// and the poll is exported and printed with them.
TEST_F(Sharp600SessionTest, AQueuedTransactionsPollOfASatelliteGetsTheConsolidatedTotals)
{
    // The queue works from REG1's maker and model and from positions in the model's report list,
    // so the real Sharp family has to be registered before jobs are queued.
    RegisterSharpFamily();
    RecordingAfterSave after;
    setPollAfterSave(&after);
    const auto restore = qScopeGuard([] { setPollAfterSave(nullptr); });
    constexpr int kTransactions = 17;   // the models' report list
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        // One recorder serves both models, so the 600's steps are dropped before the 700's poll.
        after.steps.clear();
        sim::Fixture fixture = storeOf(m);
        fixture.setBlocks("file-31", transactionBlocks({{0x7001, 12345, 3}}));
        tCommList list = listFor(m, fixture);
        {
            // The queue makes its own machine from REG1's row, so the maker and the simulator's
            // port must be stored there; setting them on the list's machine would not reach it.
            ASSERT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}, {"CommPort", list.Machine->CommPort}}));
            auto srv = defaultSrvParameters(m, list);
            srv->first();
            srv->edit();
            srv->setValue("InLineSystem", true);
            // 1 marks a satellite, where the master in the other tests has 2. With the in-line
            // option on, this is what turns the totals that follow the poll into the consolidated
            // ones.
            srv->setValue("RegisterIs", 1);
            srv->post();
        }
        QueueJobs(dataPath("Polling"), "REG1", {{ActionType::PollRegister, kTransactions}});
        {
            // The export and print options are set in the queued item's own row, after QueueJobs
            // has written it and before RunPending reads it.
            platform::Table items(dataPath("Polling"), "PendingItems");
            items.open();
            ASSERT_TRUE(items.first());
            items.edit();
            items.setValue("AutoExport", true);
            items.setValue("ExportFileName", "trans.txt");
            items.setValue("AutoPrint", true);
            items.post();
        }
        TdmPending pending;
        ASSERT_TRUE(pending.RunPending(0));
        platform::Table history(dataPath("Polling"), "History");
        history.open();
        // The history keeps the runs of both models, so the last row is the one for this pass.
        ASSERT_TRUE(history.last());
        const QString log = history.value("CommLog").toString();
        // A single poll was queued. The totals save in the log was added by the run itself, unlike
        // in the test before, which lists both jobs by hand.
        EXPECT_TRUE(log.contains("Saving Program Consolidated GTs")) << log.toStdString();
        const QStringList reads = dialect->commands().filter("/20-00/");
        // C6 is 198, the file of the consolidated totals. Being the last read, it shows that the
        // totals were asked for after the poll.
        EXPECT_EQ(reads.last(), "0/20-00/C6/") << dialect->commands().join('|').toStdString();
        ASSERT_EQ(after.steps.size(), 2) << log.toStdString();
        EXPECT_TRUE(after.steps[0].startsWith("export ")) << after.steps[0].toStdString();
        // These are the consolidated amounts of the fixture. Had the register's current totals
        // been used, the text would end in 1234.56 -5 0 10.
        EXPECT_TRUE(after.steps[0].endsWith("to trans.txt: 9876.54 0.01 -0.02 0")) << after.steps[0].toStdString();
        EXPECT_TRUE(after.steps[1].endsWith(": 9876.54 0.01 -0.02 0")) << after.steps[1].toStdString();
        // the register's line follows the four consolidated grand-total rows, named by no text
        platform::Table rows(reportPath("Polling"), m.number == 2 ? "tEcrRptSharp600Trans" : "tEcrRptSharp700Trans");
        // The register's line has label 28673, which is 0x7001, and its 12345 cents are stored as
        // 123.45. It is numbered 1 and listed after the four total rows, which have no quantity.
        EXPECT_EQ(RowTextsOf(ReadRows(rows, {"Function", "Label", "Description", "Amount", "Quantity"})),
                  "996 | 1 | CONS. GT 1 | 9876.54 | -\n997 | 2 | CONS. GT 2 | 0.01 | -\n998 | 3 | CONS. GT 3 | -0.02 | -\n"
                  "999 | 4 | CONS. TRAIN GT | 0 | -\n1 | 28673 | Undefined | 123.45 | 3");
    }
}

// A Dynamic UPC poll: the request follows the PLU file's allocation saved just before it, and
// each price level's pass of the register's list comes back as rows of its level. Without the
// PLU file in the allocation the poll fails before the register is asked anything.
TEST_F(Sharp600SessionTest, ADynamicUpcPollAsksByThePluAllocationAndStoresItsLevels)
{
    using namespace sharp600reportbed;
    tables->define(false, 0, 0, {}, {});
    const Model& m = kModels[0];
    // An item is 16 bytes: seven for the code, packed without a sign, then five for the amount and
    // four for the count. This matches the widths 7 and 9 in the header below.
    const auto item = [](qint64 code, qint64 cents, qint64 count) { return bcd(code, 7, false) + bcd(cents, 5) + bcd(count, 4); };
    sim::Fixture fixture = allocationOf(m);
    // the short layout (the allocation's PLU file has Field03 18): code and sales, 16 bytes
    fixture.setBlocks("file-32", {unframed(textHeader(widths({{0, 7}, {1, 9}}))),
                                  unframed(textData({item(777, 1000, 2), item(12345, 250, 1), item(777, 500, 1)}))});
    const auto dynamicUpc = [](tCommList& list) {
        auto poll = std::make_unique<tCommItem>();
        poll->ActionType = int(ActionType::PollRegister);
        poll->Rpt = std::make_unique<tEcrRptSharp600DynUpc>();
        // The request depends on the PLU row of this machine's allocation, so the report must know
        // its machine before the session starts.
        poll->Rpt->SetMachine(list.Machine->Context());
        poll->TableName = poll->Rpt->GetTableName();
        list.Items.push_back(std::move(poll));
    };
    tCommList list = listFor(m, fixture);
    // Saved in the same session just ahead of the poll, so the poll has to look the allocation up
    // when it runs and not when the list is built.
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    dynamicUpc(list);
    run(list);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    const QStringList reads = dialect->commands().filter("/20-00/32/");
    ASSERT_EQ(reads.size(), 1) << dialect->commands().join('|').toStdString();
    EXPECT_TRUE(reads[0].contains("01000100018000000000")) << reads[0].toStdString();
    platform::Table stored(reportPath("Polling"), "tEcrRptSharp600DynUPC");
    // The register sent 777, 12345 and 777 again. The list coming round to 777 starts level 2, so
    // the third item is stored with level 2 and Number 3. Number keeps the order of arrival
    // although the rows are listed by code.
    EXPECT_EQ(RowTextsOf(ReadRows(stored, {"PLUCode", "Level", "Number", "Amount", "Quantity", "NetAmount"})),
              "777 | 1 | 1 | 10 | 2 | 10\n777 | 2 | 3 | 5 | 1 | 5\n12345 | 1 | 2 | 2.5 | 1 | 2.5");

    {
        auto alloc = OpenMachinePrgTable(*CurSession->SessionMachine, *MakeSharpFileAlloc(m.number));
        // The allocation saved by the first run is still in REG1's table. Its PLU row, file 17, is
        // taken out so that the second poll has no layout to ask by.
        ASSERT_TRUE(alloc->locate({"FileNumber"}, {17}));
        alloc->remove();
    }
    tCommList without = listFor(m, fixture);
    dynamicUpc(without);
    run(without);
    EXPECT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("PLU/UPC is not in the file allocation; save File Allocations first"))
        << sessionLog.toStdString();
    // An error text alone could also follow a failed request. No read command on record shows that
    // the poll stopped before asking.
    EXPECT_TRUE(dialect->commands().filter("/20-00/").isEmpty()) << dialect->commands().join('|').toStdString();
}

// Through the queue on the Sharp 600, against the simulator's report fixture: the file allocation
// saved, then the Dynamic UPC and Transactions reports polled. The
// items get their levels and names, the Transactions lines their numbers and, from the grand
// totals saved after the poll, rows 996 to 999; with Non-zero Items a line without sales
// leaves no row.
TEST_F(Sharp600SessionTest, QueuedDynamicUpcAndTransactionsPollsOfTheSimulatedRegister)
{
    RegisterSharpFamily();
    const Model& m = kModels[0];
    sim::Fixture fixture = storeOf(m);
    fixture.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-reports.txt")));
    tCommList list = listFor(m, fixture);
    {
        ASSERT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}, {"CommPort", list.Machine->CommPort}}));
        // the fixture's shop counts fractions: its sales quantities come in thousandths
        auto srv = defaultSrvParameters(m, list);
        ASSERT_TRUE(srv->first());
        srv->edit();
        // Tells the poll that quantities come in thousandths, so that 2000 is stored as 2. With
        // the option off, the quantities expected below would be a thousand times larger.
        srv->setValue("FractionalQuantity", true);
        srv->post();
        // the machine's Dynamic UPC file names the fixture's UPC-A item
        auto dynamicUpc = OpenMachinePrgTable(*list.Machine, *file(m, "DynUPC"));
        dynamicUpc->emptyTable();
        dynamicUpc->append();
        dynamicUpc->setValue("PLUCode", 12345678905.0);
        dynamicUpc->setValue("Type", 3);
        dynamicUpc->setValue("PluIndex", 1);
        dynamicUpc->setValue("Description", "MAGAZINE");
        dynamicUpc->post();
    }
    constexpr int kFileAllocations = 17;               // the model's file list
    constexpr int kDynamicUpc = 6, kTransactions = 17;   // its report list
    // The allocation save stands first because the Dynamic UPC poll fails without it. The grand
    // totals are not queued here; the run adds them after the Transactions poll.
    QueueJobs(dataPath("Polling"), "REG1",
              {{ActionType::SaveProgram, kFileAllocations}, {ActionType::PollRegister, kDynamicUpc},
               {ActionType::PollRegister, kTransactions}});
    TdmPending pending;
    ASSERT_TRUE(pending.RunPending(0));
    platform::Table history(dataPath("Polling"), "History");
    history.open();
    ASSERT_TRUE(history.last());
    const QString log = history.value("CommLog").toString();

    platform::Table items(reportPath("Polling"), "tEcrRptSharp600DynUPC");
    ASSERT_TRUE(items.exists()) << log.toStdString();
    // The one Dynamic UPC row names its code on level 1. Code 777, which the file does not hold,
    // and level 2 of the named code both show Undefined, and their amounts are stored all the
    // same.
    EXPECT_EQ(RowTextsOf(ReadRows(items, {"PLUCode", "Level", "Number", "Description", "Amount", "Quantity", "NetAmount"})),
              "777 | 1 | 1 | Undefined | 5 | 2 | 5\n"
              "12345678905 | 1 | 2 | MAGAZINE | 9.3 | 3 | 5.7\n"
              "12345678905 | 2 | 3 | Undefined | 2.5 | 1 | 2.5")
        << log.toStdString();
    platform::Table lines(reportPath("Polling"), "tEcrRptSharp600Trans");
    // The lines follow the four total rows in the register's own order, so their function numbers
    // run 2, 1, 4, 5, 3 and are not sorted.
    EXPECT_EQ(RowTextsOf(ReadRows(lines, {"Function", "Description", "Amount", "Quantity"})),
              "996 | CUR. GT 1 | 1234.56 | -\n997 | CUR. GT 2 | -5 | -\n998 | CUR. GT 3 | 0 | -\n999 | CUR. TRAIN GT | 10 | -\n"
              "2 | Undefined | 98.76 | 0\n1 | Undefined | 1234.56 | 42\n4 | Undefined | 0 | 0\n5 | Undefined | 0 | 3\n"
              "3 | Undefined | 1135.8 | 40")
        << log.toStdString();

    // Non-zero Items: ITEM VOID (no amount, no count) leaves no row
    QueueJobs(dataPath("Polling"), "REG1", {{ActionType::PollRegister, kTransactions, {{"RetrievalType", 1}}}});
    TdmPending again;
    ASSERT_TRUE(again.RunPending(0));
    const Rows all = ReadRows(lines, {"Label"});
    // The report table holds both polls. The first left nine rows, four totals and five lines; the
    // second adds eight, since one of its five lines has neither amount nor count.
    EXPECT_EQ(all.size(), 9 + 8) << RowTextsOf(all);
    // Label 0x4100 is the line without sales. Its single row is from the first poll, so the second
    // left it out.
    EXPECT_EQ(all.count(QVariantList{0x4100}), 1) << RowTextsOf(all);
}

// The keyboard saved from the register, laid out in the designer (a title, a colour, a bold
// font and a picture on key 1, key 2's title cleared), sent and saved back as it was: the
// register keeps only the codes, the PC the rest, and the key no list knows keeps its code.
TEST_F(Sharp600SessionTest, AKeyboardLaidOutSentAndSavedBackWithItsLayout)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        const int keyCount = m.number == 3 ? 142 : 82;
        const auto keyboard = [&m]() -> std::unique_ptr<tEcrPrgSharp600Keyboard> {
            return m.number == 3 ? std::make_unique<tEcrPrgSharp700Keyboard>() : std::make_unique<tEcrPrgSharp600Keyboard>();
        };
        tCommList list = listFor(m, sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-store.txt").arg(m.name)));
        list.Items.push_back(saveJob(keyboard()));
        run(list);
        ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
        // The register holds the key codes; the other columns, apart from the key's number,
        // describe the key's look and live on the PC alone.
        const QStringList looks{"KeyNumber", "KeyCode1", "Title", "Color", "FontName", "FontBold", "FontSize", "BtnType", "Picture"};
        Rows saved = rows(*keyboard(), looks);
        ASSERT_EQ(saved.size(), keyCount);
        EXPECT_EQ(saved[0].mid(0, 4), (QVariantList{1, 0x0100, QVariant(), 13619151}));
        // Key 40 has a code that no list knows. It is checked here, after the designer and again
        // after the round trip, because each step could replace it.
        EXPECT_EQ(saved[39][1], 0x7F00);

        // laid out in the designer
        {
            maint::testing::MaintSandbox box(dataPath("Polling"));
            // The screen works on the program in this global, so it is set before the screen is
            // made.
            CurrentEcrPrg = keyboard();
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            // The answer is prepared before the button is pressed, since the layout dialog is
            // handled inside btnKeyboardClick. The reference cast throws if a different dialog
            // opens.
            box.dialogs.answerDialog([&](QDialog& d) {
                KeyboardLayout& layout = dynamic_cast<TKeyboard&>(d).layout();
                for (int position : {0, 1}) {
                    const auto [section, cell] = layout.positionCell(position);
                    PepKey* key = layout.section(section).keyAt(cell);
                    // Starts from a copy of the key's present properties, so what is not changed
                    // here, such as the font's name and size, goes back as it was.
                    TButtonProps chosen = key->props();
                    chosen.Title = position == 0 ? QStringLiteral("TOTAL") : QString();
                    if (position == 0) {
                        chosen.Color = 14745600;
                        chosen.Font.Bold = true;
                        chosen.Picture = picture;
                        chosen.HasPicture = true;
                    }
                    EXPECT_TRUE(layout.modifyKey(section, key->id, chosen, true));
                }
                // Accepting the dialog is what makes the screen keep the changed layout.
                return int(QDialog::Accepted);
            });
            std::unique_ptr<TfrmEcrPrgSharp600Keyboard> screen =
                m.number == 3 ? std::make_unique<TfrmEcrPrgSharp700Keyboard>(nullptr, nullptr)
                              : std::make_unique<TfrmEcrPrgSharp600Keyboard>(nullptr, nullptr);
            screen->show();
            screen->btnKeyboardClick();
            // Shows that the dialog really opened. Otherwise the edits above would not have run
            // and the failures further down would be hard to explain.
            EXPECT_TRUE(box.dialogs.allAnswersUsed());
            EXPECT_TRUE(box.dialogs.messages.isEmpty()) << box.dialogs.messageTexts().join('|').toStdString();
        }
        const Rows laidOut = rows(*keyboard(), looks);
        ASSERT_EQ(laidOut.size(), keyCount);
        // The font is still Arial in size 8: switching bold on must not disturb the rest of the
        // font.
        EXPECT_EQ(laidOut[0].mid(0, 7), (QVariantList{1, 0x0100, "TOTAL", 14745600, "Arial", true, 8}));
        EXPECT_FALSE(laidOut[0][8].toByteArray().isEmpty());
        // A title the user cleared is stored as the character with code 1, which keeps it apart
        // from the null title of a key nobody has edited.
        EXPECT_EQ(laidOut[1][2], QString(QChar(1)));
        EXPECT_EQ(laidOut[39][1], 0x7F00);

        tCommList again = listFor(m, core->fixture());
        again.Items.push_back(sendJob(keyboard()));
        again.Items.push_back(saveJob(keyboard()));
        run(again);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        const QList<QByteArray> stored = core->fixture().stored("file-C3");
        ASSERT_EQ(stored.size(), 2);
        // The length is in hexadecimal and counts two bytes a key: 82 keys give 164, which is
        // 00A4, and 142 keys give 284, which is 011C. The first key's code, 0100, follows the 01.
        EXPECT_EQ(stored[1].left(14), QByteArray("0000") + (m.number == 3 ? "011C" : "00A4") + "01" "0100");
        // The save brings codes from the register and must leave title, colour, font and picture
        // as laid out, including the cleared title of key 2.
        EXPECT_EQ(rows(*keyboard(), looks), laidOut);
    }
}

// The condiment, link PLU and mix-and-match tables sent and saved back with the PC's own
// descriptions; the in-line 600 passes the link table on by its file code, and a 700 without
// condiment tables allocated skips them as done.
TEST_F(Sharp600SessionTest, CondimentLinkAndMixTablesSentAndSavedBackWithTheirDescriptions)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        const bool six = m.number == 2;
        tCommList list = listFor(m, allocationOf(m));
        // The 600 is set up as an in-line master and the 700 as a register standing alone, so the
        // link table is passed on in one pass of the loop and not in the other.
        tables->define(six, six ? 2 : 0, 0, six ? QList<int>{20} : QList<int>{}, {});
        // Both programs are built and the one for the other model is discarded on return.
        const auto twin = [six](std::unique_ptr<tEcrPrg> p600, std::unique_ptr<tEcrPrg> p700) {
            return six ? std::move(p600) : std::move(p700);
        };
        const auto cond = [&] { return twin(std::make_unique<tEcrPrgSharp600CondTbl>(), std::make_unique<tEcrPrgSharp700CondTbl>()); };
        const auto link = [&] { return twin(std::make_unique<tEcrPrgSharp600LinkPlu>(), std::make_unique<tEcrPrgSharp700LinkPlu>()); };
        const auto mix = [&] { return twin(std::make_unique<tEcrPrgSharp600MixMatch>(), std::make_unique<tEcrPrgSharp700MixMatch>()); };
        const QStringList condColumns{"TableNumber", "Description", "PLU1", "PLU2", "NextTableNum", "Repeat"};
        const QStringList linkColumns{"TableNumber", "Description", "LinkPlu1", "LinkPlu2"};
        const QStringList mixColumns{"TableNumber", "Description", "MatchCount", "AdjustAmount"};
        const Rows condRows{{3, "SIDES", 12345.0, 1234567890123.0, 4, 2}};
        const Rows linkRows{{7, "MEAL", 12345.0, 1234567890123.0}, {8, "KIDS", 11.0, 0.0}};
        const Rows mixRows{{1, "TWO FOR ONE", 3, 1.5}};
        // Columns and values are paired by position, so a row must list its values in the order of
        // the column names. The table is emptied first, which lets the same rows serve as the
        // expected result after the save.
        const auto fill = [&](const tEcrPrg& prg, const QStringList& columns, const Rows& rows) {
            auto table = OpenMachinePrgTable(*list.Machine, prg);
            table->emptyTable();
            for (const QVariantList& row : rows) {
                table->append();
                for (int i = 0; i < columns.size(); ++i)
                    table->setValue(columns[i], row[i]);
                table->post();
            }
        };
        fill(*cond(), condColumns, condRows);
        fill(*link(), linkColumns, linkRows);
        fill(*mix(), mixColumns, mixRows);
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(cond()));
        list.Items.push_back(sendJob(link()));
        list.Items.push_back(sendJob(mix()));
        list.Items.push_back(saveJob(cond()));
        list.Items.push_back(saveJob(link()));
        list.Items.push_back(saveJob(mix()));
        run(list);
        // All seven jobs count as good on the 700 too: a file that the allocation does not hold is
        // skipped and reported as done.
        EXPECT_EQ(record.statuses, QList<int>(7, kGood)) << sessionLog.toStdString();

        EXPECT_EQ(rows(*link(), linkColumns), linkRows);
        EXPECT_EQ(rows(*mix(), mixColumns), mixRows);
        const QList<QByteArray> linkSent = core->fixture().stored("file-12");
        ASSERT_EQ(linkSent.size(), 2);
        // A link record is a two-digit table number and five PLUs of 14 digits. Table 7 fills two
        // of them, leaving 3 x 14 = 42 zeros; table 8 fills one, leaving 4 x 14 = 56.
        EXPECT_EQ(linkSent[1], "00000201" "07" "00000000012345" "01234567890123" + QByteArray(42, '0') + "08"
                                   "00000000000011" + QByteArray(56, '0'));
        EXPECT_EQ(dialect->commands().filter("0/31-00/4220////07/").size(), six ? 1 : 0);
        if (six) {
            EXPECT_EQ(rows(*cond(), condColumns), condRows);
            // After the eight leading characters, 30 are compared: two for the table number and 14
            // for each of the first two PLUs.
            EXPECT_EQ(core->fixture().stored("file-14").value(1).left(8 + 30), "00000101" "03" "00000000012345" "01234567890123");
        } else {
            // Logged twice, once for the send and once for the save.
            EXPECT_EQ(sessionLog.count("Condiment Table Not Allocated"), 2) << sessionLog.toStdString();
            EXPECT_TRUE(core->fixture().stored("file-14").isEmpty()) << "no byte of the file went out";
            // A skipped save must leave the PC's rows alone and not empty the table because the
            // register sent nothing.
            EXPECT_EQ(rows(*cond(), condColumns), condRows);
        }
    }
}

// PLUs made on the screen from a template and edited there, sent as "PLU/UPC" and saved back
// as they were, their classes kept.
TEST_F(Sharp600SessionTest, PlusMassCreatedOnTheScreenSentAndSavedBack)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        const bool six = m.number == 2;
        tCommList list = listFor(m, allocationOf(m));
        const auto plu = [six]() -> std::unique_ptr<tEcrPrg> {
            if (six)
                return std::make_unique<tEcrPrgSharp600PLU>();
            return std::make_unique<tEcrPrgSharp700PLU>();
        };
        {
            const std::unique_ptr<tEcrPrg> tmpl = six ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp600PLUTemplate>())
                                                      : std::make_unique<tEcrPrgSharp700PLUTemplate>();
            auto table = OpenMachinePrgTable(*list.Machine, *tmpl);
            table->emptyTable();
            table->append();
            // The defaults go into the new row first, so that the template's own values set below
            // are not overwritten by them.
            tmpl->InsertDefaults(*table);
            table->setValue("TemplateCode", 1);
            table->setValue("Description", "SODA");
            table->setValue("Price1", 1.25);
            table->setValue("DeptNumber", 3);
            table->post();
            // The PLU table starts empty, so the three PLUs made on the screen get the indexes 1
            // to 3 and are the whole file.
            OpenMachinePrgTable(*list.Machine, *plu())->emptyTable();
        }
        {
            const QString savedPath = PollingDataPath;
            // The screen finds its tables through this global path, so it points to the test's
            // folder while the screen is in use and is put back afterwards.
            PollingDataPath = dataPath("Polling");
            platform::ScriptedDialogs dialogs;
            platform::ScopedDialogService installed{dialogs};
            CurrentEcrPrg = plu();
            CurrentEcrPrg->SetMachine(list.Machine->Context());
            {
                // The inner scope ends the screen before CurrentEcrPrg, which it works on, is
                // reset below.
                TfrmEcrPrgSharp600PLU screen(nullptr, nullptr);
                screen.show();
                // The answer has to be in place before the menu action is triggered, because the
                // dialog is opened and finished within that call. Index 0 is the one template made
                // above; start 100 and count 3 give codes 100, 101 and 102.
                dialogs.answerDialog([](QDialog& dialog) {
                    auto& mass = static_cast<TPLUMassCreate&>(dialog);
                    mass.show();
                    mass.cboTemplates->setCurrentIndex(0);
                    mass.edtStart->setText("100");
                    mass.edtCount->setText("3");
                    mass.btnOK->click();
                    return mass.result();
                });
                screen.MassCreate1->trigger();
                kit::DataTable& table = screen.tblToUse;
                // The middle PLU is edited, so the expected rows show that its neighbours keep the
                // template's price and stay without a class.
                ASSERT_TRUE(table.locate({"PLUCode"}, {101.0}));
                table.edit();
                table.setValue("Price1", 2.5);
                table.setValue("UserGroup1", 4);
                table.post();
                EXPECT_EQ(dialogs.messageTexts(), QStringList{});
            }
            CurrentEcrPrg.reset();
            PollingDataPath = savedPath;
        }
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(plu()));
        list.Items.push_back(saveJob(plu()));
        run(list);
        EXPECT_EQ(record.statuses, QList<int>(3, kGood)) << sessionLog.toStdString();
        // Department 3 and price 1.25 come from the template, but the descriptions are made from
        // the codes, "PLU 100" and not "SODA". The class of PLU 101 stays on the PC and must
        // survive the save.
        EXPECT_EQ(rows(*plu(), {"PLUCode", "PluIndex", "Description", "DeptNumber", "Price1", "UserGroup1"}),
                  (Rows{{100.0, 1, "PLU 100", 3, 1.25, QVariant()},
                        {101.0, 2, "PLU 101", 3, 2.5, 4},
                        {102.0, 3, "PLU 102", 3, 1.25, QVariant()}}));
    }
}

} // namespace

// --- PLU/UPC polls through the queue ---------------------------------------------------------------

namespace {

// A report as the simulator keeps it: the header's 80 field widths, then the records.
QList<QByteArray> pluReport(const std::map<int, int>& widths, const QList<QByteArray>& records)
{
    // The header is one byte a field, the field's number being the position and its width the
    // value. Fields not listed keep width 0.
    QByteArray w(80, '\0');
    for (const auto& [i, v] : widths)
        w[i] = char(v);
    return QList<QByteArray>{w} + records;
}

}  // namespace

// A Sharp 600 polled for PLU/UPC in each layout (the file allocation's PLU row asks for it),
// as a read and as a reset, and By Dept; a machine whose allocation lacks the PLU row is not
// asked at all.
TEST_F(Sharp600SessionTest, PluPollsInEachLayoutAndWithoutTheAllocationRow)
{
    RegisterSharpFamily();
    const Model& m = kModels[0];
    constexpr int kPlu = 12, kPluByDept = 13;   // the model's report list
    // Items: PLU 1234 and UPC-E 1234 once a level; sales 12.34 x 2, refund -1.00 x -1.
    const QByteArray sales = QByteArray::fromHex("000001234C0000002C");
    // The last hex digit of each number is its sign, C for plus and D for minus. The five bytes
    // 000000100D are -100 cents and the four bytes 0000001D a count of -1.
    const QByteArray refund = QByteArray::fromHex("000000100D0000001D");
    const QByteArray zero9(9, '\0');
    const QByteArray text16 = "ITEM TEXT       ";
    // Both codes are 1234 in 14 digits and differ in the first one, 0 or 6, which is all that
    // tells the PLU from the UPC-E.
    const QByteArray plu = QByteArray::fromHex("00000000001234"), upcE = QByteArray::fromHex("60000000001234");
    struct Case {
        const char* name;
        // field03 and field56 go into the allocation's PLU row, area and mode into the queued job;
        // report picks the plain poll or the one by department.
        int field03, field56, area, mode, report;
        std::map<int, int> widths;
        // A plain function pointer, so the record makers below cannot capture anything; what they
        // need is passed in.
        QByteArray (*record)(const QByteArray& code, const QByteArray& text, const QByteArray& sales, const QByteArray& refund);
        const char* param;
    };
    const Case cases[] = {
        {"short, X", 4, 0, 0, 0, kPlu, {{0, 7}, {1, 27}, {56, 9}, {72, 9}},
         [](const QByteArray& code, const QByteArray&, const QByteArray& s, const QByteArray& r) {
             // The pieces must add up to the widths: the sales and 18 zero bytes fill the 27 of
             // field 1, the refund fills field 56 and nine zero bytes field 72. With the code that
             // makes 52 bytes.
             return code + s + QByteArray(18, '\0') + r + QByteArray(9, '\0');
         },
         "010001000180"},
        {"compact, Z", 0, 0, 0, 1, kPlu, {{0, 7}, {4, 16}, {1, 27}, {56, 9}, {72, 9}},
         [](const QByteArray& code, const QByteArray& t, const QByteArray& s, const QByteArray& r) {
             return code + t + s + QByteArray(18, '\0') + r + QByteArray(9, '\0');
         },
         "010001000100"},
        {"long, period to date", 0, 4, 1, 0, kPlu, {{0, 7}, {4, 16}, {1, 54}, {56, 18}, {72, 18}},
         [](const QByteArray& code, const QByteArray& t, const QByteArray& s, const QByteArray& r) {
             // Here the fields are twice as wide and the wanted numbers stand in second place. The
             // bytes in front are filled with 0x11 and not zeros, so reading the wrong half would
             // change the amounts. The record is 7 + 16 + 54 + 18 + 18 = 113 bytes.
             const QByteArray unread(9, '\x11');
             return code + t + unread + s + QByteArray(36, '\0') + unread + r + QByteArray(18, '\0');
         },
         "00800080008000000000"},
        {"By Dept, compact", 0, 0, 0, 0, kPluByDept, {{0, 7}, {4, 16}, {1, 27}, {56, 9}, {72, 9}},
         [](const QByteArray& code, const QByteArray& t, const QByteArray& s, const QByteArray& r) {
             return code + t + s + QByteArray(18, '\0') + r + QByteArray(9, '\0');
         },
         "010001000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> records;
        // Four records, both codes for level 1 and then both for level 2, so a code seen again
        // belongs to the next level.
        for (int level = 1; level <= 2; ++level)
            for (const QByteArray& code : {plu, upcE})
                records << c.record(code, text16, sales, refund);
        sim::Fixture fixture = storeOf(m);
        // The period-to-date report is kept under a name of its own. If the job's area were
        // ignored, the poll would not find these records.
        fixture.setBlocks(c.area == 1 ? "report-11-2" : "report-11", pluReport(c.widths, records));
        tCommList list = listFor(m, fixture);
        {
            ASSERT_TRUE(setRegisterRow({{"Mfg", kSharpMfg}, {"CommPort", list.Machine->CommPort}}));
            // The returned table is not needed; the call is made for the default options it leaves
            // on REG1.
            defaultSrvParameters(m, list);
            auto alloc = OpenMachinePrgTable(*list.Machine, *MakeSharpFileAlloc(m.number));
            // The allocation is written directly instead of being saved from the register, so that
            // each case can choose the layout. One row is enough, since the poll looks up file 17.
            alloc->emptyTable();
            alloc->append();
            alloc->setValue("FileNumber", 17);
            alloc->setValue("Field03", c.field03);
            alloc->setValue("Field04", 0);
            alloc->setValue("Field56", c.field56);
            alloc->post();
            auto items = OpenMachinePrgTable(*list.Machine, *file(m, "PLU"));
            items->emptyTable();
            // The same code is entered twice with different types, names and departments. A lookup
            // by code alone would give both forms the same name and fail the comparison below.
            for (const auto& [type, name, dept] : {std::tuple{0, "COFFEE", 3}, std::tuple{4, "MUFFIN", 5}}) {
                items->append();
                items->setValue("PLUCode", 1234);
                items->setValue("Type", type);
                items->setValue("PluIndex", type + 1);
                items->setValue("Description", name);
                items->setValue("DeptNumber", dept);
                items->post();
            }
        }
        QueueJobs(dataPath("Polling"), "REG1",
                  {{ActionType::PollRegister, c.report, {{"Mode", c.mode}, {"AreaToPoll", c.area}}}});
        TdmPending pending;
        ASSERT_TRUE(pending.RunPending(0));
        const HistoryRun run = LastHistoryRun(dataPath("Polling"));
        ASSERT_EQ(run.itemStatuses.value(run.itemStatuses.size() - 1), kGood) << run.commLog.toStdString();
        const QStringList reads = dialect->commands().filter("/20-");
        ASSERT_FALSE(reads.isEmpty()) << dialect->commands().join('|').toStdString();
        // The last read is the report itself, and its parameter must be the one that fits the
        // layout set in the allocation.
        EXPECT_TRUE(reads.last().contains(QString("/11///%1").arg(c.param))) << reads.last().toStdString();

        platform::Table polls(reportPath("Polling"), "AllPolls");
        polls.open();
        ASSERT_TRUE(polls.last());
        const int pollId = polls.value("PollId").toInt();
        EXPECT_EQ(polls.value("PollType").toString(), c.mode == 1 ? "Z" : "X");
        if (c.mode == 1) {
            // The counters were not queued by the test, so their row comes from the run itself.
            // The fixture's PLU counter is 6, and the poll must be recorded as 7, the reset it has
            // just made.
            const Rows counters = ReadRows(*OpenMachinePrgTable(*list.Machine, *file(m, "CurrentZ")), {"Plu"});
            ASSERT_EQ(counters.size(), 1);
            EXPECT_EQ(polls.value("ZCounter").toInt(), counters[0][0].toInt() + 1);
        }
        const bool byDept = c.report == kPluByDept;
        platform::Table report(reportPath("Polling"), byDept ? "tEcrRptSharp600PluByDept" : "tEcrRptSharp600Plu");
        report.open();
        // The report table gathers the polls of all the cases, so the rows are narrowed to the
        // poll just made.
        report.setFilter(platform::Filter::eq("PollId", pollId));
        // The ninth column is the department for the poll by department. The other report repeats
        // the level in its place, so both kinds of row have the same shape and one helper can
        // build them.
        const Rows got = ReadRows(report, {"Level", "PLUCode", "Type", "Description", "Amount", "Quantity", "RefundAmount",
                                           "RefundQuantity", byDept ? "DeptNumber" : "Level"});
        const auto row = [&](int level, const char* type, const char* name, int dept) {
            return QVariantList{level, 1234.0, type, name, 12.34, 2.0, -1.0, -1.0, byDept ? dept : level};
        };
        // One code in two forms on two levels: four rows, each form its own name and department.
        EXPECT_EQ(got, (Rows{row(1, "PLU", "COFFEE", 3), row(2, "PLU", "COFFEE", 3), row(1, "UPC_E", "MUFFIN", 5),
                             row(2, "UPC_E", "MUFFIN", 5)}))
            << RowTextsOf(got) << run.commLog.toStdString();
    }

    // Without the PLU row in the allocation the job fails before the log-on: nothing is asked.
    tCommList list = listFor(m, storeOf(m));
    {
        ASSERT_TRUE(setRegisterRow({{"CommPort", list.Machine->CommPort}}));
        // The loop above left a PLU row in the allocation. It is removed so that the poll has
        // nothing to take its layout from.
        OpenMachinePrgTable(*list.Machine, *MakeSharpFileAlloc(m.number))->emptyTable();
    }
    QueueJobs(dataPath("Polling"), "REG1", {{ActionType::PollRegister, kPlu}});
    TdmPending pending;
    // The result is not asserted because the job is meant to fail; the history tells how it ended.
    pending.RunPending(0);
    const HistoryRun run = LastHistoryRun(dataPath("Polling"));
    EXPECT_EQ(run.itemStatuses, QList<int>{kBad}) << run.commLog.toStdString();
    EXPECT_TRUE(run.commLog.contains(tEcrRptSharp600Plu::kNoAllocation)) << run.commLog.toStdString();
    // The register itself could answer such a poll, so the absence of a read command shows that
    // the refusal came from the PC.
    EXPECT_TRUE(dialect->commands().filter("/20-").isEmpty()) << dialect->commands().join('|').toStdString();
}
