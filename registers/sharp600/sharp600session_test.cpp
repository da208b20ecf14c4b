// Whole sessions of a Sharp 600 and a Sharp 700 (the Sharp test model) against the simulated
// register over a pseudo-terminal, through the queue: the file allocation saved, a file sent
// and saved back on its sizes, and the sends the allocation cannot carry refused before any
// byte goes out.
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plusale.h"
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/programming/screens/tfrmplu.h"
#include "platform/desktop/scripteddialogs.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp/sharpinline.h"
#include "registers/sharp600/programming/testing/sharp600testfiles.h"

#include "engine/testing/commtestbed.h"
#include "engine/testing/recordgolden.h"
#include "platform/clock/scopedtickspeed.h"
#include "protocols/sharp/testing/sharptestbed.h"
#include "protocols/sharp/testing/sharptestmodel.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTest>
#include <tuple>

void RegisterSharp600Family();

using namespace sharp600test;

namespace {

constexpr int kWaitMs = 30000;
const int kGood = int(CommStatus::Successful);
const int kBad = int(CommStatus::Failed);

struct Model {
    int number;            // 2 Sharp 600, 3 Sharp 700
    const char* name;
    int entries;           // in the simulator's allocation
    int pluRecords;
};
const Model kModels[] = {{2, "600", 17, 1000}, {3, "700", 16, 500}};

class Sharp600SessionTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        tables = std::make_shared<SandboxSharpTables>(dataPath("Polling"));
        RegisterSharpTestFamily(tables);
        RegisterSharp600Family();
    }

    // REG1 as Sharp model `model` on a simulated register of that model holding `fixture`.
    tCommList listFor(const Model& model, sim::Fixture fixture)
    {
        platform::Table machines(dataPath("Polling"), "Machine");
        machines.open();
        EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Model", model.number);
        machines.post();
        tCommList list;
        list.Machine = machine();
        auto sharpRegister = std::make_unique<sim::SharpDialect>();
        EXPECT_EQ(sharpRegister->setModel(model.name, {}), QString());
        dialect = sharpRegister.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(sharpRegister), std::move(fixture));
        list.Machine->CommPort = core->openPty();
        return list;
    }

    static sim::Fixture allocationOf(const Model& model)
    {
        return sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-alloc.txt").arg(model.name));
    }

    void run(tCommList& list)
    {
        record = {};
        ASSERT_TRUE(DoComm(&list, record.onMachine(), record.onItem(), {}));
        QObject::connect(CurSession.get(), &tCommSession::finished, [this] {
            record.finished = true;
            sessionLog = CurSession->SessionMachine->CommLog.join('\n');
        });
        EXPECT_TRUE(QTest::qWaitFor([this] { return record.finished; }, kWaitMs)) << logText().toStdString();
    }

    Rows rows(const tEcrPrg& prg, const QStringList& columns)
    {
        auto table = OpenMachinePrgTable(*CurSession->SessionMachine, prg);
        return ReadRows(*table, columns);
    }

    std::unique_ptr<tEcrPrg> tares(const Model& m)
    {
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700TestTares>())
                             : std::make_unique<tEcrPrgSharp600TestTares>();
    }
    std::unique_ptr<tEcrPrg> items(const Model& m)
    {
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700TestItems>())
                             : std::make_unique<tEcrPrgSharp600TestItems>();
    }

    platform::ScopedTickSpeed speed{10};
    std::shared_ptr<SandboxSharpTables> tables;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::SharpDialect* dialect = nullptr;
    QString sessionLog;
};

TEST_F(Sharp600SessionTest, AllocationSavedThenAFileSentAndSavedBackOnItsSizes)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        tCommList list = listFor(m, allocationOf(m));
        {
            auto table = OpenMachinePrgTable(*list.Machine, *tares(m));
            table->emptyTable();
            for (const auto& [number, tare] : {std::pair{1, 0.35}, std::pair{2, 1.2}}) {
                table->append();
                table->setValue("TareNumber", number);
                table->setValue("Tare", tare);
                table->post();
            }
        }
        list.Items.push_back(sendJob(tares(m)));                       // no allocation yet
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(tares(m)));
        list.Items.push_back(saveJob(tares(m)));
        list.Items.push_back(sendJob(items(m)));                       // 128-byte records allocated
        run(list);
        EXPECT_EQ(record.statuses, (QList<int>{kBad, kGood, kGood, kGood, kBad})) << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("Save File Allocations from the register first"));
        EXPECT_TRUE(sessionLog.contains("are 128 bytes, this program's 88"));

        // one row an entry, in the model's own table
        const Rows alloc = rows(*MakeSharpFileAlloc(m.number), {"FileNumber", "TableName", "Records"});
        EXPECT_EQ(alloc.size(), m.entries);
        EXPECT_TRUE(alloc.contains(QVariantList{17, "PLU/UPC", m.pluRecords}));
        // the refused sends sent no byte: one send reached the register, with its header
        const QStringList sends = dialect->commands().filter("/10-01/");
        EXPECT_EQ(sends.size(), 1);
        EXPECT_TRUE(dialect->commands().filter("/90-00/").size() == 1);
        const QList<QByteArray> stored = core->fixture().stored("file-B4");
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored[0].left(28), QByteArray("/HDR1/B4") + (m.number == 2 ? "0F" : "0E") + "0009000000010101" "02");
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
            return m.number == 3 ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        };
        {
            auto table = OpenMachinePrgTable(*list.Machine, *plu());
            table->emptyTable();
            for (const auto& [code, name, price] : {std::tuple{7.0, "TEA", 1.5}, std::tuple{8.0, "COFFEE", 2.49}}) {
                table->append();
                table->setValue("PLUCode", code);
                table->setValue("Type", 0);
                table->setValue("PluIndex", 1);
                table->setValue("Description", name);
                table->setValue("Price1", price);
                if (code == 8.0)
                    table->setValue("UserGroup1", 4);
                table->post();
            }
            const std::unique_ptr<tEcrPrg> sale = plu()->CreateSalePrg();
            auto sales = OpenMachinePrgTable(*list.Machine, *sale);
            sales->append();
            sales->setValue("SaleNumber", 1);
            sales->setValue("StartDate", QDate::currentDate().addDays(-1));
            sales->setValue("StartTime", QTime(0, 0));
            sales->setValue("EndDate", QDate::currentDate().addDays(1));
            sales->setValue("EndTime", QTime(23, 59));
            sales->post();
            const QString itemsName = sale->GetDetailTableName();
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
        list.Items.push_back(sendJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PluChangesOnly>())
                                                   : std::make_unique<tEcrPrgSharp600PluChangesOnly>()));
        list.Items.push_back(saveJob(plu()));
        run(list);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood, kGood})) << sessionLog.toStdString();
        EXPECT_TRUE(sessionLog.contains("No Data for: PLU/UPC Changes Only"));
        const QList<QByteArray> stored = core->fixture().stored("file-11");
        ASSERT_EQ(stored.size(), 2);
        const int recordChars = m.number == 2 ? 494 : 168;
        EXPECT_EQ(stored[1].left(8), "00000201");
        EXPECT_EQ(stored[1].mid(8 + recordChars + 104, 6), "000199");   // COFFEE's level 1: the sale price
        EXPECT_EQ(stored[1].mid(8 + 104, 6), "000150");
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
        tCommList again = listFor(m, core->fixture());
        again.Items.push_back(sendJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLUAppend>())
                                                    : std::make_unique<tEcrPrgSharp600PLUAppend>()));
        again.Items.push_back(saveJob(plu()));
        run(again);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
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
        tCommList list = listFor(m, fixture);
        tables->define(false, 0, 0, {50}, {});
        const std::unique_ptr<tEcrPrgSharp600PLU> plu =
            m.number == 3 ? std::make_unique<tEcrPrgSharp700PLU>() : std::make_unique<tEcrPrgSharp600PLU>();
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700SrvParameters>())
                                                   : std::make_unique<tEcrPrgSharp600SrvParameters>()));
        list.Items.push_back(saveJob(m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLU>())
                                                   : std::make_unique<tEcrPrgSharp600PLU>()));
        if (m.number == 2)
            list.Items.push_back(saveJob(std::make_unique<tEcrPrgSharp600DynUPC>()));
        run(list);
        EXPECT_EQ(record.statuses, QList<int>(m.number == 2 ? 3 : 2, kGood)) << sessionLog.toStdString();
        const bool six = m.number == 2;
        // the 600 is an in-line master counting stock in thousandths; the 700 stands alone
        const SharpInlineSetup setup = ReadSharpInlineSetup("REG1", m.number == 3);
        EXPECT_EQ(setup.inlineSystem, six);
        EXPECT_EQ(setup.registerIs, six ? 2 : 0);
        EXPECT_EQ(rows(*plu, {"PLUCode", "Type", "PluIndex", "Description", "Price1", "PriceName2", "Price2", "StockQuantity",
                              "AmtEntryType", "Taxable1", "KPText1", "KPText2"}),
                  (Rows{{1.0, 0, 1, "COFFEE", 1.25, six ? "LARGE" : "", six ? 1.75 : 0.0, six ? 0.12 : 0.0, 2, true, "COFFEE", ""},
                        {20.0, 0, 3, "CAKE", 2.5, "", 0.0, 0.0, 3, true, "CAKE", six ? "SLICE" : ""},
                        {4006381333931.0, 1, 2, "WATER 0.5L", 0.99, "", 0.0, six ? -0.003 : 0.0, 2, false, "", ""}}));
        if (six) {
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
    QList<QByteArray> entries = broken.blocks("file-alloc");
    entries[3].chop(2);
    broken.setBlocks("file-alloc", entries);
    list = listFor(m, broken);
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    run(list);
    EXPECT_EQ(record.statuses, QList<int>{kBad}) << sessionLog.toStdString();
    EXPECT_EQ(rows(*MakeSharpFileAlloc(m.number), {"FileNumber", "Records"}), before);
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
        tables->define(six, six ? 2 : 0, 0, six ? QList<int>{20} : QList<int>{}, {});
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
        EXPECT_EQ(record.statuses, QList<int>(7, kGood)) << sessionLog.toStdString();

        EXPECT_EQ(rows(*link(), linkColumns), linkRows);
        EXPECT_EQ(rows(*mix(), mixColumns), mixRows);
        const QList<QByteArray> linkSent = core->fixture().stored("file-12");
        ASSERT_EQ(linkSent.size(), 2);
        EXPECT_EQ(linkSent[1], "00000201" "07" "00000000012345" "01234567890123" + QByteArray(42, '0') + "08"
                                   "00000000000011" + QByteArray(56, '0'));
        EXPECT_EQ(dialect->commands().filter("0/31-00/4220////07/").size(), six ? 1 : 0);
        if (six) {
            EXPECT_EQ(rows(*cond(), condColumns), condRows);
            EXPECT_EQ(core->fixture().stored("file-14").value(1).left(8 + 30), "00000101" "03" "00000000012345" "01234567890123");
        } else {
            EXPECT_EQ(sessionLog.count("Condiment Table Not Allocated"), 2) << sessionLog.toStdString();
            EXPECT_TRUE(core->fixture().stored("file-14").isEmpty()) << "no byte of the file went out";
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
            tmpl->InsertDefaults(*table);
            table->setValue("TemplateCode", 1);
            table->setValue("Description", "SODA");
            table->setValue("Price1", 1.25);
            table->setValue("DeptNumber", 3);
            table->post();
            OpenMachinePrgTable(*list.Machine, *plu())->emptyTable();
        }
        {
            const QString savedPath = PollingDataPath;
            PollingDataPath = dataPath("Polling");
            platform::ScriptedDialogs dialogs;
            platform::ScopedDialogService installed{dialogs};
            CurrentEcrPrg = plu();
            CurrentEcrPrg->SetMachine(list.Machine->Context());
            {
                TfrmEcrPrgSharp600PLU screen(nullptr, nullptr);
                screen.show();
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
        EXPECT_EQ(rows(*plu(), {"PLUCode", "PluIndex", "Description", "DeptNumber", "Price1", "UserGroup1"}),
                  (Rows{{100.0, 1, "PLU 100", 3, 1.25, QVariant()},
                        {101.0, 2, "PLU 101", 3, 2.5, 4},
                        {102.0, 3, "PLU 102", 3, 1.25, QVariant()}}));
    }
}

} // namespace
