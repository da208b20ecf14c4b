// The Sharp 600's texts, combo meals, direct keys, auto keys and capture jobs against the
// simulated shop register over a pseudo-terminal: each file saved from the register's own
// records (written by hand in the fixture), then sent back, and the register's copy compared
// with what it held.
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/functiontext.h"
#include "registers/sharp600/testing/sharp600sessionbed.h"

#include "engine/ecrregistry.h"

using namespace sharp600test;

namespace {

class Sharp600PeripheryTest : public Sharp600SessionBed {
protected:
    // REG1 as a Sharp 600 on the simulated shop register.
    tCommList shopList()
    {
        EXPECT_TRUE(setRegisterRow({{"Model", 2}}));
        tCommList list;
        list.Machine = machine();
        startModel(kModels[0], sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-store.txt")));
        list.Machine->CommPort = core->openPty();
        return list;
    }

    // The fixture's section of `name`'s file ("file-A2").
    static QString section(const char* name)
    {
        return QStringLiteral("file-") + QStringLiteral("%1").arg(file(name)->GetFileNumber(), 2, 16, QLatin1Char('0')).toUpper();
    }

    static std::unique_ptr<tEcrPrg> file(const char* name)
    {
        return EcrPrgClasses().create(QStringLiteral("tEcrPrgSharp600%1").arg(QLatin1String(name)));
    }

    // Each of `files` saved, then sent back: the saves' rows are `expected`, and each file's
    // data blocks reach the register as it sent them. `allocated`: the files the register
    // holds only on request that it has.
    void saveThenSend(const QList<const char*>& files, const QList<QStringList>& columns, const QList<Rows>& expected,
                      const QList<int>& allocated = {})
    {
        tables->define(false, 0, 0, allocated, {});
        tCommList list = shopList();
        QMap<QString, QList<QByteArray>> held;
        for (const char* name : files)
            held[QLatin1String(name)] = core->fixture().blocks(section(name));
        list.Items.push_back(saveJob(MakeSharpFileAlloc(2)));
        for (const char* name : files)
            list.Items.push_back(saveJob(file(name)));
        for (const char* name : files)
            list.Items.push_back(sendJob(file(name)));
        run(list);
        EXPECT_EQ(record.statuses, QList<int>(1 + 2 * files.size(), kGood)) << sessionLog.toStdString();
        for (int i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i]);
            EXPECT_EQ(rows(*file(files[i]), columns[i]), expected[i]);
            const QList<QByteArray> before = held[QLatin1String(files[i])];
            const QList<QByteArray> after = core->fixture().stored(section(files[i]));
            ASSERT_FALSE(before.isEmpty());
            ASSERT_EQ(after.size(), before.size());
            EXPECT_EQ(after.mid(1), before.mid(1)) << "the register's records as it held them";
        }
    }
};

} // namespace

TEST_F(Sharp600PeripheryTest, TextsSavedAndSentBackAsTheRegisterHeldThem)
{
    saveThenSend({"FunctionText", "LogoText", "VPText"},
                 {{"FunctionNumber", "Label", "Description", "Default"}, {"Number", "Text"}, {"VPNumber", "VPText"}},
                 {{{1, 0x1001, "`%`1", "`%`1"}, {2, 0x5100, "NO SALE", "`%`2"}, {3, 0xF31F, "SUBTOTAL", "`%`3"},
                   {4, 0xF358, "THANKS", "`%`4"}},
                  {{1, "WELCOME"}, {2, "`B`E`S`T"}},
                  {{1, ""}, {2, ""}, {3, "FOR DEPOSIT ONLY"}}});
}

TEST_F(Sharp600PeripheryTest, ComboMealsSavedAndSentBackWithTheirKpText)
{
    saveThenSend({"ComboMealTable"},
                 {{"ComboNumber", "Description", "CondimentTblNumber", "CondimentEntry", "PriorityGroup", "KpNumber1",
                   "KpNumber2", "KpNumber3", "ChitReceipt", "Modified", "PLU1", "Price1", "Price21", "PLU2", "Price2",
                   "Price22", "PLU3", "KeyEntry", "CVM", "KPText"}},
                 {{{1, "BURGER MEAL", 1, 1, 1, 1, 2, 0, true, false, 7.0, 5.0, 4.5, 20.0, 1.25, 1.0, 0.0, 0, 0, "NO ONION"}}},
                 {172});
}

TEST_F(Sharp600PeripheryTest, DirectKeysAutoKeysAndCaptureJobsSavedAndSentBack)
{
    saveThenSend({"DirectKey", "AutoKey", "CaptureJob"},
                 {{"Number", "KeyPos", "KeyType", "DeptNumber", "Level1", "Level2", "Level3", "Level4", "Level5"},
                  {"AutoKeyNumber", "Key1", "Key2", "Key3", "Key50"},
                  {"CaptureNumber", "DataEntry1", "PrintCapture1", "Max1", "Min1", "Text1", "DataEntry2", "PrintCapture2",
                   "Max2", "Min2", "Text2", "DataEntry3", "PrintCapture3"}},
                 {{{1, 1, 2, QVariant(), 7.0, 0.0, 20.0, 0.0, 0.0},
                   {2, 2, 1, 1, QVariant(), 0.0, 0.0, 0.0, 0.0},
                   {3, 3, 3, QVariant(), 1.0, 0.0, 0.0, 0.0, 0.0}},
                  {{1, 256, 266, 0, 0}, {2, 11011, 0, 0, 0}},
                  {{1, 2, true, 12, 4, "TABLE", 1, false, 20, 1, "NAME", 0, false}}});
}

// The shop register's place in its in-line system, written by hand in the fixture: the
// settings in one row, the two satellites in theirs, and the machine counting both.
TEST_F(Sharp600PeripheryTest, TheInlinePresetIsSavedFromTheShopRegister)
{
    tCommList list = shopList();
    list.Items.push_back(saveJob(MakeSharpFileAlloc(2)));
    list.Items.push_back(saveJob(file("InlinePreset")));
    run(list);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(rows(*file("InlinePreset"), {"IpAddressHigh", "SelfTermNumber", "MasterTermNumber", "BackupTermNumber",
                                           "Retry", "Lookup", "Positive", "Negative", "ExecEndFlag", "IPMaskAddress"}),
              (Rows{{192168001.0, 1, 1, 2, 0, 1, 0, 0, true, 255255255000.0}}));
    const std::unique_ptr<tEcrPrg> preset = file("InlinePreset");
    preset->SetMachine(machine()->Context());
    platform::Table satellites(dataFolder(), preset->GetDetailTableName());
    satellites.open();
    EXPECT_EQ(ReadRows(satellites, {"SatelliteNumber", "RegisterNumber", "TerminalNumber"}), (Rows{{1, 2, 2}, {2, 3, 3}}));
    platform::Table machines(dataFolder(), "Machine");
    machines.open();
    ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
    EXPECT_EQ(machines.value("NumberSatellites").toInt(), 2);
}
