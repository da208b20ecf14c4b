// A model made of tables: the answers at, before and past the ends of each list.
#include "engine/ecrmodeltables.h"

#include <gtest/gtest.h>

namespace {

// The second row leaves out class and screen, which then default to nullptr.
constexpr EcrEntry kFiles[] = {
    {"Department", "Dept", "TfrmDept"},
    {"Function Keys"},
};
constexpr EcrEntry kReports[] = {{"Daily", "Daily"}, {"Hourly"}};
constexpr const char* kRoms[] = {"A", "Skip", "B"};
constexpr const char* kRates[] = {"2400"};

// The smallest model the template accepts: a class name and its tables.
class TabledModel : public tEcrTabled<tEcr> {
public:
    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("TabledModel"); }

protected:
    const EcrModelTables& Tables() const override
    {
        // The values follow the member order of EcrModelTables: the empty text is `pastRoms`,
        // replacing its default "Skip", and `true` is `tcpIp`. `storedReports` keeps its empty
        // default.
        static const EcrModelTables tables{{kFiles, "tPrg"}, {kReports, "tRpt"}, kRoms, "", kRates, true};
        return tables;
    }
};

}  // namespace

TEST(EcrModelTablesTest, AnswersFromTheRowsAndNothingPastThem)
{
    const TabledModel model(0);
    EXPECT_EQ(model.ProgramCount(), 2);
    EXPECT_EQ(model.ReportCount(), 2);
    EXPECT_EQ(model.RomVersionCount(), 3);
    EXPECT_TRUE(model.SupportsTcpIp());
    EXPECT_EQ(model.BaudRateList(), QStringList{QStringLiteral("2400")});

    EXPECT_EQ(model.ProgramName(0), "Department");
    EXPECT_EQ(model.ProgramClassName(0), "tPrgDept") << "the catalogue's prefix goes before the row's class";
    EXPECT_EQ(model.ProgramScreenName(0), "TfrmDept");
    EXPECT_EQ(model.ReportClassName(0), "tRptDaily");

    // a row without a class gives no class (and so no object), not the bare prefix
    EXPECT_EQ(model.ProgramClassName(1), "");
    // A null QString equals "", so these comparisons accept null and empty alike; the loop below
    // asks for isNull() where the difference counts.
    EXPECT_EQ(model.ProgramScreenName(1), "");
    EXPECT_EQ(model.ReportClassName(1), "");
    EXPECT_EQ(model.CreateReport(1), nullptr);

    // With two rows, -1 and 2 are the nearest indexes on either side of the list, where an
    // off-by-one in the range check would show.
    for (int past : {-1, 2}) {
        EXPECT_TRUE(model.ProgramName(past).isNull()) << past;
        EXPECT_TRUE(model.ProgramClassName(past).isNull()) << past;
        EXPECT_TRUE(model.ReportName(past).isNull()) << past;
        EXPECT_TRUE(model.ReportClassName(past).isNull()) << past;
    }
    EXPECT_EQ(model.RomVersionName(1), "Skip");
    EXPECT_EQ(model.RomVersionName(2), "B");
    EXPECT_TRUE(model.RomVersionName(3).isNull()) << "an empty text past the ROM versions reads as none";
    EXPECT_TRUE(model.RomVersionName(-1).isNull());
}

// Indexes on both sides of the list give the fallback, which is "Unknown" unless the caller passes
// another text.
TEST(EcrModelTablesTest, NameAtAnIndexOrUnknown)
{
    static constexpr const char* names[] = {"410", "420"};
    EXPECT_EQ(EcrNameAt(names, 1), "420");
    EXPECT_EQ(EcrNameAt(names, 2), "Unknown");
    EXPECT_EQ(EcrNameAt(names, -1), "Unknown");
    EXPECT_EQ(EcrNameAt(names, 5, QStringLiteral("Skip")), "Skip");
}
