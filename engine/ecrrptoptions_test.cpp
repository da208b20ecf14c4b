/*
 * Checks the path of a report's options from mask to report: the choices a mask and its owning
 * family offer, the INI round trip per report class, the reading of range texts, and the values
 * ApplyTo leaves in a report. A stub report supplies just a class name and a mask, the two inputs
 * that decide ownership and offers. Tests that touch the INI file use a fixture pointing the
 * program's home at a temporary folder. Family lookups go through a shared registry, which has to
 * be filled before a report is asked for its choices.
 */
#include "engine/ecrrptoptions.h"

#include "engine/ecrfamily.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "platform/ini/inifile.h"
#include "platform/testing/scopedenv.h"
#include "registers/families.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Items = QList<RptOptItem>;

// A report with no polling behind it. The class name decides which family owns it, so a test picks
// a family by the name it passes.
class OptionsReport final : public tEcrRpt {
public:
    OptionsReport(QString cls, quint32 mask) : m_class(std::move(cls)), m_mask(mask) {}
    QString ClassName() const override { return m_class; }
    QString GetReportName() const override { return QStringLiteral("Sales"); }
    quint32 GetReportOptions() const override { return m_mask; }

private:
    QString m_class;
    quint32 m_mask;
};

// Turns bit numbers into a mask: {PrintNone, PrintJournal} is 1<<5 | 1<<7, so 32 + 128 = 160. Each
// number must be below 32, the width of the mask.
constexpr quint32 bits(std::initializer_list<unsigned> list)
{
    quint32 mask = 0;
    for (const unsigned b : list)
        mask |= 1u << b;
    return mask;
}

class RptOptionsTest : public testing::Test {
protected:
    // Must stay declared before env: members are built in order and env takes this folder's path.
    // They go in reverse, so env is destroyed while the folder still exists.
    QTemporaryDir home;
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
};

}  // namespace

TEST(RptOptChoicesTest, OffersWhatTheMaskAllowsInTheFamilysOrder)
{
    using namespace RptOptBit;
    // The Sharp 600 and TEC rows share this mask, so their differences come from the family alone:
    // "Receipt" stands for 1 with the first and 3 with the second.
    const quint32 prints = bits({PrintNone, PrintReceiptJournal, PrintJournal, PrintReceipt});
    const struct {
        const char* cls;
        quint32 mask;
        int maker;   // the family that owns the report; 0 none
        Items prints, modes, areas;
        QStringList retrieve;
    } cases[] = {
        {"tEcrRptSharp600Dept", prints, 2,
         {{"Print Report on Receipt and Journal", 0}, {"Print Report on Receipt", 1}, {"Print Report on Journal", 2},
          {"Do NOT Print Report at the Register", 3}},
         {}, {}, {"All Items", "Non-zero Items"}},
        {"tEcrRptSharp700Hourly", bits({PrintNone, PrintJournal}), 2,
         {{"Print Report on Journal", 2}, {"Do NOT Print Report at the Register", 3}}, {}, {}, {"All Items", "Non-zero Items"}},
        {"tEcrRptTEC1595Cashier", prints, 3,
         {{"Do NOT Print Report at the Register", 0}, {"Print Report on Receipt and Journal", 1},
          {"Print Report on Journal", 2}, {"Print Report on Receipt", 3}},
         {}, {}, {"Zero Skip", "All Items"}},
        {"tEcrRptSam4s7000Daily", bits({ModeReset, AreaPtd, AreaPeriodic4}), 1, {},
         {{"Reset Reports (Z)", 1}}, {{"PTD       ( X2/Z2 )", 1}, {"Periodic  ( X4/Z4 )", 3}}, {"Zero Skip", "All Items"}},
        {"tEcrRptTestSales", bits({ModeRead, ModeReset, AreaDaily}), 0, {},
         {{"Read Reports  (X)", 0}, {"Reset Reports (Z)", 1}}, {{"Daily      ( X1/Z1 )", 0}}, {"Zero Skip", "All Items"}},
    };
    EcrFamilies().clear();   // the program's families only
    // Needed before the first FromReport, which finds a report's owner in this registry; rows with
    // a maker would otherwise get no family.
    RegisterFamilies();
    for (const auto& c : cases) {
        // The report is a temporary that ends with this statement, so the choices may not refer
        // back to it.
        const RptOptChoices choices = RptOptChoices::FromReport(OptionsReport(c.cls, c.mask));
        EXPECT_EQ(choices.family, c.maker ? EcrFamilies().find(c.maker) : nullptr) << c.cls;
        EXPECT_EQ(choices.prints, c.prints) << c.cls;
        EXPECT_EQ(choices.modes, c.modes) << c.cls;
        EXPECT_EQ(choices.areas, c.areas) << c.cls;
        EXPECT_EQ(choices.retrieveItems, c.retrieve) << c.cls;
    }

    const RptOptChoices groups = RptOptChoices::FromMask(
        bits({RegisterRange, Custom, RegisterType, Consolidate, ConsRegisterOnly, ConsConsolidateOnly, Floating}));
    EXPECT_TRUE(groups.registerRange && groups.custom && groups.registerType && groups.consolidate && groups.floating);
    EXPECT_FALSE(groups.retrieve || groups.zOptions);
    // The values keep their gap when the middle option is not offered: value 2 sits at index 1, so
    // value and index are not interchangeable.
    EXPECT_EQ(groups.consolidations, (Items{{"Register Reports Only", 0}, {"Consolidate Report Only", 2}}));
    // A remembered value finds its item wherever the item sits.
    EXPECT_EQ(IndexOfValue(groups.consolidations, 2), 1);
    // No item here stands for 1, so the first one is taken.
    EXPECT_EQ(IndexOfValue(groups.consolidations, 1), 0);
    EXPECT_EQ(IndexOfValue({}, 1), -1);
}

TEST_F(RptOptionsTest, ChoicesAreRememberedPerReportClass)
{
    // Nothing has been written in this test's fresh folder, so every key is missing and Read must
    // fall back without throwing.
    const RptOptions defaults = RptOptions::Read("tEcrRptNeverPolled");
    EXPECT_EQ(defaults.retrieval, 1);
    EXPECT_EQ(defaults.floating, 1);
    EXPECT_EQ(defaults.fromRegister, 1);
    EXPECT_EQ(defaults.registers, QList<bool>(kRegisterMemoryLength, false));
    EXPECT_EQ(defaults.cashiers, QList<bool>(kCashierCount, false));

    RptOptions dept;
    dept.mode = 1;
    dept.area = 3;
    dept.printType = 2;
    dept.fromRegister = 2;
    dept.toRegister = 9;
    dept.custom = 1;
    dept.fromRange = "100";
    dept.toRange = "250";
    dept.registers = {true, false, true};
    dept.exportToFile = true;
    dept.exportFileName = "/tmp/dept.csv";
    dept.exportFileOptions = 2;
    dept.floating = 0;
    dept.cashiers[4] = true;
    // Differs from dept in other fields, and both are written before either is read, so a value
    // leaking between the sections would show in one of them.
    RptOptions plu;
    plu.retrieval = 0;
    plu.consolidateType = 2;
    dept.Write("tEcrRptSharp600Dept");
    plu.Write("tEcrRptSharp600Plu");

    const RptOptions back = RptOptions::Read("tEcrRptSharp600Dept");
    EXPECT_EQ(back.mode, 1);
    EXPECT_EQ(back.area, 3);
    EXPECT_EQ(back.printType, 2);
    EXPECT_EQ(back.toRegister, 9);
    EXPECT_EQ(back.custom, 1);
    EXPECT_EQ(back.toRange, QStringLiteral("250"));
    // The fourth place was never set; it comes from the padding Read adds.
    EXPECT_EQ(back.registers.mid(0, 4), (QList<bool>{true, false, true, false}));
    EXPECT_EQ(back.registers.size(), kRegisterMemoryLength);
    EXPECT_TRUE(back.exportToFile);
    EXPECT_EQ(back.exportFileName, QStringLiteral("/tmp/dept.csv"));
    EXPECT_EQ(back.exportFileOptions, 2);
    EXPECT_EQ(back.floating, 0);
    EXPECT_TRUE(back.cashiers[4]);
    EXPECT_EQ(back.retrieval, 1);   // the other report's choice stays with it

    const RptOptions other = RptOptions::Read("tEcrRptSharp600Plu");
    EXPECT_EQ(other.retrieval, 0);
    EXPECT_EQ(other.consolidateType, 2);
    EXPECT_EQ(other.mode, 0);

    // The file keeps the legacy keys and texts.
    const platform::IniFile ini(programIniPath());
    // One character per register, in list order, without padding: {true, false, true} is kept as
    // "101". The 255 places exist only after reading.
    EXPECT_EQ(ini.readString("tEcrRptSharp600Dept", "Registers"), QStringLiteral("101"));
    EXPECT_EQ(ini.readString("tEcrRptSharp600Dept", "Cashiers").size(), kCashierCount);
    EXPECT_EQ(ini.readString("tEcrRptSharp600Dept", "PrntOpt"), QStringLiteral("2"));
}

TEST_F(RptOptionsTest, ARangeTextThatIsNoNumberIsRefusedNotGuessed)
{
    {
        // Puts the bad text straight into the file. The inner scope ends this object before Read
        // opens the file.
        platform::IniFile ini(programIniPath());
        ini.writeString("tEcrRptX", "FromRange", "12a");
        ini.save();
    }
    EXPECT_EQ(RptOptions::Read("tEcrRptX").fromRange, QStringLiteral("0"));

    // A zero fraction still counts as whole, but exponents are refused even when the value is
    // whole, as in "1e2". The last text has 21 digits, more than a qint64 can hold.
    const struct {
        const char* text;
        std::optional<qint64> number;
    } cases[] = {{"42", 42}, {" 7 ", 7}, {"+1", 1}, {"-1", -1}, {"1234.0", 1234}, {"2.5", std::nullopt},
                 {"1234.5", std::nullopt}, {"0.005", std::nullopt}, {"", std::nullopt}, {"1,5", std::nullopt},
                 {"12,50", std::nullopt}, {"abc", std::nullopt}, {"1e2", std::nullopt}, {"1e30", std::nullopt},
                 {"123456789012345678901", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(RangeNumber(c.text), c.number) << c.text;
        RptOptions o;
        o.toRange = c.text;
        // fromRange keeps its valid "0", so the result hangs on toRange alone. The custom index is
        // still 0 (all), which shows the texts are checked even when no range is chosen.
        EXPECT_EQ(o.Problem().isEmpty(), c.number.has_value()) << c.text;
    }
}

TEST(RptOptionsApplyTest, WritesTheOptionsRangesAndFlagsTheReportReads)
{
    using namespace RptOptBit;
    const struct {
        const char* name;
        quint32 mask;
        int floating;
        QList<bool> registers;
        // Terminals count from 1 and the register list from 0: {true, false, true} gives terminals
        // 1 and 3. Of the 20 registers in "long list" only the first 16 have a flag.
        QList<int> consolidating;   // terminals with flag 1
        QList<int> floatingCashiers;
        int floatingOption;
    } cases[] = {
        {"registers", bits({Consolidate}), 0, {true, false, true}, {1, 3}, {}, 1},
        {"non-floating", bits({Consolidate, Floating}), 1, {false, true}, {2}, {}, 1},
        {"floating", bits({Consolidate, Floating}), 0, {false, true, true}, {1}, {2, 5}, 0},
        {"long list", bits({Consolidate}), 1, QList<bool>(20, true), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}, 1},
    };
    for (const auto& c : cases) {
        OptionsReport report("tEcrRptTestSales", c.mask);
        RptOptions o;
        o.mode = 1;
        o.area = 4;
        o.printType = 3;
        o.fromRegister = 2;
        o.toRegister = 5;
        o.retrieval = 0;
        o.custom = 1;
        o.fromRange = "10";
        o.toRange = "+12";
        o.zOptions = 1;
        o.registerType = 1;
        o.consolidateType = 2;
        // In "registers" the index is 0 but the mask does not offer floating, so the option must
        // still come out as 1.
        o.floating = c.floating;
        o.registers = c.registers;
        // Cashiers 2 and 5, checked in every row; they may become flags only in "floating", where
        // the register list is ignored and terminal 1 alone consolidates.
        o.cashiers[1] = o.cashiers[4] = true;
        o.ApplyTo(report, RptOptChoices::FromReport(report));

        using namespace ReportOption;
        // Indexed by option number, so it needs an entry for each option below Count. Mode, area
        // and print type are expected as set although these masks offer none of them.
        const QList<int> expected{1, 4, 3, 2, 5, 0, 1, 0, 0, 1, 1, 2, 0, 0, c.floatingOption, 0, 0};
        for (int i = 0; i < Count; ++i)
            EXPECT_EQ(report.GetOption(i), expected[i]) << c.name << " option " << i;
        EXPECT_EQ(report.GetRangeValue(0), 10) << c.name;
        EXPECT_EQ(report.GetRangeValue(1), 12) << c.name;
        for (int t = 1; t <= 16; ++t)
            EXPECT_EQ(report.GetConsolidateFlag(t), c.consolidating.contains(t) ? 1 : 0) << c.name << " terminal " << t;
        for (int i = 1; i <= kCashierCount; ++i)
            EXPECT_EQ(report.GetFloatingFlag(i), c.floatingCashiers.contains(i) ? 1 : 0) << c.name << " cashier " << i;
    }
}
