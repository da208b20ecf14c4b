// The department, group, PLU group and PLU reports decoded from records worked by hand from
// the register's layouts, on a machine without programming tables (the fallback names) and
// with its department table (the names it keeps). An empty text is stored as no value.
#include "registers/tec1595/reports/deptreports.h"
#include "registers/tec1595/reports/plureports.h"

#include "registers/tec1595/testing/tec1595reportbed.h"

namespace tec1595salesreports {

QByteArray rec(const char* hex) { return QByteArray::fromHex(hex); }

class Tec1595SalesReportsTest : public Tec1595ReportBed {};

const QVariant kNone;

}  // namespace tec1595salesreports

using namespace tec1595salesreports;

// Department 7's heading on a machine whose tables do not name it, a major group total that
// steps the section on, a count line, the customer count and a special line the report does
// not know; 28 lines more fill the block, so the second block's first row is number 30; a
// second reading starts with no section.
TEST_F(Tec1595SalesReportsTest, DepartmentSectionsAndSpecialLines)
{
    tEcrRptTEC1595Dept dept;
    QList<QByteArray> first{
        rec("33FE0000" "07" "00000012345C" "000000200C"),
        rec("31000100" "00" "00000012345C" "000000200C"),
        rec("36000000" "00" "000000000120" "0000000000"),
        rec("31FE0000" "52" "00000000000C" "000000008C"),
        rec("31FE0000" "99" "00000000500C" "000000001C"),
    };
    while (first.size() < 29)
        first << rec("31FE0000" "5A" "00000000100D" "000000100D");
    read(dept, {TecReportReply(first, 'M'), TecReportReply({rec("31000300" "02" "00000000050C" "000000050C")})});
    const QStringList columns{"Number", "DeptId", "DeptName", "Description", "Amount", "Quantity", "Type"};
    const Rows got = rows(dept, columns);
    ASSERT_EQ(got.size(), 30);
    EXPECT_EQ(got[0], (QVariantList{1.0, 7, "Dept 7", "GS", 123.45, 2.0, "Department"}));
    EXPECT_EQ(got[1], (QVariantList{2.0, 8, "Totals", "MGP TOTAL", 123.45, 2.0, "Department"}));
    EXPECT_EQ(got[2], (QVariantList{3.0, 8, kNone, kNone, 0.0, 120.0, "Department"})) << "the count as read";
    EXPECT_EQ(got[3], (QVariantList{4.0, 8, kNone, "Customer Count", 0.0, 8.0, "Department"})) << "not divided";
    EXPECT_EQ(got[4], (QVariantList{5.0, 8, kNone, kNone, kNone, kNone, "Department"}));
    EXPECT_EQ(got[5], (QVariantList{6.0, 8, kNone, "S. CPN", -1.0, -1.0, "Department"}));
    EXPECT_EQ(got[29], (QVariantList{30.0, 9, "Totals", "DP TOTAL", 0.5, 0.5, "Department"}));

    tEcrRptTEC1595Dept again;
    read(again, {TecReportReply({rec("31000300" "0F" "00000000050C" "000000050C")})});
    EXPECT_EQ(rows(again, columns).last(), (QVariantList{1.0, 0, "Totals", "-DP TOTAL", 0.5, 0.5, kNone}))
        << "a reading carries nothing of the one before";
}

// Group and major group headings with their fallback names, a group total stepping on; a
// PLU group report keeps its headings and other lines, never its total and count lines.
TEST_F(Tec1595SalesReportsTest, GroupAndPluGroupSections)
{
    tEcrRptTEC1595Group group;
    read(group, {TecReportReply({rec("33000200" "03" "00000000375C" "000000300C"),
                                 rec("31000200" "00" "00000000375C" "000000300C"),
                                 rec("33000100" "01" "00000001000D" "000000100D")})});
    EXPECT_EQ(rows(group, {"Number", "GroupId", "Type", "GroupName", "Description", "Amount", "Quantity"}),
              (Rows{{1.0, 3, "Group", "Group 3", "GP GS", 3.75, 3.0},
                    {2.0, 4, "Group", "Totals", "GP TOTAL", 3.75, 3.0},
                    {3.0, 1, "Major Group", "M.Group 1", "MGP GS", -10.0, -1.0}}));

    tEcrRptTEC1595PLUGroup pluGroup;
    read(pluGroup, {TecReportReply({rec("33000000" "05" "00000000500C" "000000400C"),
                                    rec("31000000" "00" "00000000500C" "000000400C"),
                                    rec("36000000" "00" "000000000002" "0000000000"),
                                    rec("35000000" "00" "00000000000C" "000000000C")})});
    EXPECT_EQ(rows(pluGroup, {"Number", "GroupId", "GroupName", "Amount", "Quantity"}),
              (Rows{{1, 5, "Group 5", 5.0, 4.0}, {4, 5, "Group 5", kNone, kNone}}));
}

// A PLU record with code 00 00 00 00 00 12 34 then two sales lines: two rows of PLU 1234 under
// the sales lines' numbers and the PLU record's department; a count line and a sales line
// before any PLU record are no rows; a block marked neither "E" nor "M" is not read. By
// department the same rows sort by department first.
TEST_F(Tec1595SalesReportsTest, PluSalesLinesFollowTheirPluRecord)
{
    const QList<QByteArray> records{
        rec("31000000" "00" "00000000100C" "000000100C"),
        rec("34000000" "03" "00000000" "00000000001234"),
        rec("31000000" "00" "00000000400C" "000000200C"),
        rec("36000000" "00" "000000000002" "0000000000"),
        rec("31000000" "00" "00000000200D" "000000100D"),
        rec("34000000" "01" "00000000" "12345678901234"),
        rec("31000000" "00" "00000001000C" "000000100C"),
    };
    const QByteArray opening = TecReportReply({rec("34000000" "09" "00000000" "00000000000077"),
                                               rec("31000000" "00" "00000000100C" "000000100C")},
                                              'O');
    tEcrRptTEC1595PLU plu;
    read(plu, {opening, TecReportReply(records)});
    EXPECT_EQ(rows(plu, {"PLUCode", "Number", "DeptId", "Amount", "Quantity", "Description", "DeptName"}),
              (Rows{{1234.0, 32, 3, 4.0, 2.0, kNone, kNone},
                    {1234.0, 34, 3, -2.0, -1.0, kNone, kNone},
                    {12345678901234.0, 36, 1, 10.0, 1.0, kNone, kNone}}))
        << "numbered as the second block's lines 3, 5 and 7";
    platform::Table all(reportFolder(), "AllPolls");
    EXPECT_EQ(ReadRows(all, {"EcrClass"}), (Rows{{"N/A"}})) << "the module names the PLU file; this reading did not";

    tEcrRptTEC1595PLUByDept byDept;
    read(byDept, {TecReportReply(records)});
    EXPECT_EQ(rows(byDept, {"DeptId", "PLUCode", "Number"}),
              (Rows{{1, 12345678901234.0, 7}, {3, 1234.0, 3}, {3, 1234.0, 5}}));
}

// The names of the machine's department and PLU tables, and every report offered by the
// model under its name with the request letters X R Z V.
TEST_F(Tec1595SalesReportsTest, ReportsAreOfferedByTheModelWithTheirLetters)
{
    const Tec1595OfferedReport reports[] = {
        {"Department", "tEcrRptTEC1595Dept", '5', 953347, "TEC1595Department.rtm"},
        {"Group", "tEcrRptTEC1595Group", '4', 951299, "TEC1595Group.rtm"},
        {"PLU Group", "tEcrRptTEC1595PLUGroup", 'J', 953347, "TEC1595PLUGroup.rtm"},
        {"PLU", "tEcrRptTEC1595PLU", '7', 568323, "TEC1595PLU.rtm"},
        {"PLU By Department", "tEcrRptTEC1595PLUByDept", '7', 568323, "TEC1595PLUByDept.rtm"},
    };
    ExpectOfferedByTheModel(reports, "XRZV");
}
