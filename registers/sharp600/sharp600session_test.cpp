// Whole sessions of a Sharp 600 and a Sharp 700 (the Sharp test model) against the simulated
// register over a pseudo-terminal, through the queue: the file allocation saved, a file sent
// and saved back on its sizes, and the sends the allocation cannot carry refused before any
// byte goes out.
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/keyboard.h"
#include "registers/sharp600/programming/screens/tfrmkeyboard.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/maint/testing/maintsandbox.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plusale.h"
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
const Model kModels[] = {{2, "600", 16, 1000}, {3, "700", 15, 500}};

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
        const QStringList looks{"KeyNumber", "KeyCode1", "Title", "Color", "FontName", "FontBold", "FontSize", "BtnType", "Picture"};
        Rows saved = rows(*keyboard(), looks);
        ASSERT_EQ(saved.size(), keyCount);
        EXPECT_EQ(saved[0].mid(0, 4), (QVariantList{1, 0x0100, QVariant(), 13619151}));
        EXPECT_EQ(saved[39][1], 0x7F00);

        // laid out in the designer
        {
            maint::testing::MaintSandbox box(dataPath("Polling"));
            CurrentEcrPrg = keyboard();
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            box.dialogs.answerDialog([&](QDialog& d) {
                KeyboardLayout& layout = dynamic_cast<TKeyboard&>(d).layout();
                for (int position : {0, 1}) {
                    const auto [section, cell] = layout.positionCell(position);
                    PepKey* key = layout.section(section).keyAt(cell);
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
                return int(QDialog::Accepted);
            });
            std::unique_ptr<TfrmEcrPrgSharp600Keyboard> screen =
                m.number == 3 ? std::make_unique<TfrmEcrPrgSharp700Keyboard>(nullptr, nullptr)
                              : std::make_unique<TfrmEcrPrgSharp600Keyboard>(nullptr, nullptr);
            screen->show();
            screen->btnKeyboardClick();
            EXPECT_TRUE(box.dialogs.allAnswersUsed());
            EXPECT_TRUE(box.dialogs.messages.isEmpty()) << box.dialogs.messageTexts().join('|').toStdString();
        }
        const Rows laidOut = rows(*keyboard(), looks);
        ASSERT_EQ(laidOut.size(), keyCount);
        EXPECT_EQ(laidOut[0].mid(0, 7), (QVariantList{1, 0x0100, "TOTAL", 14745600, "Arial", true, 8}));
        EXPECT_FALSE(laidOut[0][8].toByteArray().isEmpty());
        EXPECT_EQ(laidOut[1][2], QString(QChar(1)));
        EXPECT_EQ(laidOut[39][1], 0x7F00);

        tCommList again = listFor(m, core->fixture());
        again.Items.push_back(sendJob(keyboard()));
        again.Items.push_back(saveJob(keyboard()));
        run(again);
        EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        const QList<QByteArray> stored = core->fixture().stored("file-C3");
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored[1].left(14), QByteArray("0000") + (m.number == 3 ? "011C" : "00A4") + "01" "0100");
        EXPECT_EQ(rows(*keyboard(), looks), laidOut);
    }
}

} // namespace
