/*
 * Turns the register's department, group and PLU group report blocks into table rows, one decoder
 * and one ReportSpec for each report. A decoder walks the records of a block and chooses by record
 * type. A heading sets the current id, and the lines after it take that id until another heading
 * or a total changes it. The id is a member, so it carries over from block to block, and blocks
 * must be decoded in the order they arrive. The lookup tables must be open while decoding, since
 * the headings take their names from them.
 */
#include "registers/tec1595/reports/deptreports.h"

#include "platform/table/table.h"

namespace {

// Daily and period-to-date, read and reset, register type, the three consolidation choices.
constexpr quint32 kRptReadResetOptions = 953347;
// The same, read only.
constexpr quint32 kRptReadOptions = 951299;

// The decoder below fills these columns by name, so a column renamed here must be renamed in its
// setValue call too. PollId is not set in the decoders.
constexpr FieldSpec kRptDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),   field::PcOnly("Number", FieldType::Float),
    field::PcOnly("DeptId", FieldType::Integer),   field::PcOnly("DeptName", FieldType::String, 16),
    field::PcOnly("Description", FieldType::String, 16), field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),   field::PcOnly("Type", FieldType::String, 16),
};
// Number has to be in the key: a department's heading and the lines under it share one DeptId, so
// that id alone would not tell the rows apart.
constexpr IndexSpec kRptDeptIndexes[] = {{"", "PollId;Number;DeptId", IndexOption::Primary}};
// The register's key list names Number twice, first and last; once is enough.
constexpr ReportSpec kRptDept{.className = "tEcrRptTEC1595Dept",
                           .reportName = "Department",
                           .layout = {kRptDeptFields, kRptDeptIndexes, 16},
                           .recordsPerBlock = 29,
                           .keyFields = "Number;DeptId;DeptName;Description",
                           .displayFields = "Number;DeptId;DeptName;Description;Amount;Quantity;Type",
                           .sumFields = "Amount;Quantity",
                           .templateName = "TEC1595Department.rtm",
                           .options = kRptReadResetOptions};

constexpr FieldSpec kRptGroupFields[] = {
    field::PcOnly("PollId", FieldType::Integer),      field::PcOnly("Number", FieldType::Float),
    field::PcOnly("GroupId", FieldType::Integer),     field::PcOnly("Type", FieldType::String, 16),
    field::PcOnly("GroupName", FieldType::String, 16), field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Amount", FieldType::Currency),     field::PcOnly("Quantity", FieldType::Float),
};
// Type is in the key because a group and a major group can have the same number.
constexpr IndexSpec kRptGroupIndexes[] = {{"", "PollId;Number;GroupId;Type", IndexOption::Primary}};
// The group report is offered read only, while the other two can also be reset.
constexpr ReportSpec kRptGroup{.className = "tEcrRptTEC1595Group",
                            .reportName = "Group",
                            .layout = {kRptGroupFields, kRptGroupIndexes, 16},
                            .recordsPerBlock = 29,
                            .keyFields = "Number;GroupId;Type;GroupName;Description",
                            .displayFields = "Number;GroupId;Type;GroupName;Description;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .templateName = "TEC1595Group.rtm",
                            .options = kRptReadOptions};

constexpr FieldSpec kRptPluGroupFields[] = {
    field::PcOnly("PollId", FieldType::Integer),  field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("GroupId", FieldType::Integer), field::PcOnly("GroupName", FieldType::String, 16),
    field::PcOnly("Amount", FieldType::Currency), field::PcOnly("Quantity", FieldType::Float),
};
// PLU groups have a single kind of heading, so neither the key nor the table needs a Type.
constexpr IndexSpec kRptPluGroupIndexes[] = {{"", "PollId;Number;GroupId", IndexOption::Primary}};
constexpr ReportSpec kRptPluGroup{.className = "tEcrRptTEC1595PLUGroup",
                               .reportName = "PLU Group",
                               .layout = {kRptPluGroupFields, kRptPluGroupIndexes, 16},
                               .recordsPerBlock = 29,
                               .keyFields = "Number;GroupId;GroupName",
                               .displayFields = "Number;GroupId;GroupName;Amount;Quantity",
                               .sumFields = "Amount;Quantity",
                               .templateName = "TEC1595PLUGroup.rtm",
                               .options = kRptReadResetOptions};

// These are record types. A heading opens a section, a total line carries either a total or a
// department's special figure, and a count line has a quantity but no amount.
constexpr int kRptTotalLine = 31, kRptHeading = 33, kRptCountLine = 36;
// Found in byte 1 of a record, this marks a heading or total line as belonging to a department;
// without it the line is about a group, a major group or a total.
constexpr quint8 kRptDepartmentMark = 0xFE;
// Found in byte 2 of a heading, this means a group; a heading of any other level is taken as a
// major group.
constexpr quint8 kRptGroupLevel = 2;

// The name `table` keeps for `number`, else `fallback` followed by the number.
QString rptNameOr(platform::Table* table, int number, const char* fallback)
{
    // An empty name is replaced so that the row can still be told apart: department 7 without a
    // name becomes "Dept 7". The fallback text must therefore end in its own blank.
    const QString name = tEcrRptTEC1595::LookupName(table, number);
    return name.isEmpty() ? QLatin1String(fallback) + QString::number(number) : name;
}

// The amount and the quantity in hundredths of a heading or a total line.
void rptSetTotals(RecordRow& row, const tEcrRptTEC1595::Record& r)
{
    row.setValue("Amount", r.amount());
    row.setValue("Quantity", r.count100());
}

}  // namespace

const ReportSpec* tEcrRptTEC1595Dept::Spec() const { return &kRptDept; }
const ReportSpec* tEcrRptTEC1595Group::Spec() const { return &kRptGroup; }
const ReportSpec* tEcrRptTEC1595PLUGroup::Spec() const { return &kRptPluGroup; }

// --- Department and Group --------------------------------------------------------------------

void tEcrRptTEC1595Sections::OpenLookupTables()
{
    m_groups = OpenLookup("tEcrPrgTEC1595Group");
    m_majorGroups = OpenLookup("tEcrPrgTEC1595MajorGroupName");
}

void tEcrRptTEC1595Sections::CloseLookupTables()
{
    m_groups.reset();
    m_majorGroups.reset();
}

void tEcrRptTEC1595Sections::StartReading()
{
    // Without this, lines that come before the first heading would be filed under the last id and
    // type of the report read before.
    m_currentId = 0;
    m_currentType.clear();
}

// Handles a group or major group heading for both reports. It sets the totals and the description
// in the row and moves the current id and type on, but only returns the name: the caller stores
// name, id and type in its own columns afterwards.
QString tEcrRptTEC1595Sections::groupHeading(RecordRow& row, const Record& r, const char* groupText, const char* majorText)
{
    m_currentId = r.number;
    rptSetTotals(row, r);
    const bool group = r.at(2) == kRptGroupLevel;
    row.setValue("Description", QLatin1String(group ? groupText : majorText));
    m_currentType = group ? QStringLiteral("Group") : QStringLiteral("Major Group");
    return group ? rptNameOr(m_groups.get(), r.number, "Group ") : rptNameOr(m_majorGroups.get(), r.number, "M.Group ");
}

void tEcrRptTEC1595Dept::OpenLookupTables()
{
    // The department report has group and major group headings among its departments, so it needs
    // the base class's two tables beside its own.
    tEcrRptTEC1595Sections::OpenLookupTables();
    m_depts = OpenLookup("tEcrPrgTEC1595Dept");
}

void tEcrRptTEC1595Dept::CloseLookupTables()
{
    tEcrRptTEC1595Sections::CloseLookupTables();
    m_depts.reset();
}

// Every record gives a row, also one of a type or level not handled here; such a row has its
// number, the current id and type, and an empty name.
void tEcrRptTEC1595Dept::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        RecordRow row = NewRow();
        row.setValue("Number", PositionNumber(i));
        QString name;
        // The mark has to be tested before the plain total line. In the other order a department's
        // discount or void line would be read as a total, and its bytes 2 and 4 taken for level
        // and kind.
        if (r.type == kRptTotalLine && r.at(1) == kRptDepartmentMark) {
            struct Special {
                quint8 code;
                const char* text;
                bool inHundredths;
            };
            // The codes differ, so at most one entry matches. The flag tells whether the quantity
            // is in hundredths or a plain count, as for customers. A code not listed leaves
            // description, amount and quantity unset.
            static constexpr Special kSpecials[] = {{0x10, "DISC", false}, {0x52, "Customer Count", false},
                                                    {0x5A, "S. CPN", true},  {0x63, "RTN", true},
                                                    {0x67, "VOID/CORR", false}};
            for (const Special& s : kSpecials)
                if (r.at(4) == s.code) {
                    row.setValue("Description", QLatin1String(s.text));
                    row.setValue("Amount", r.amount());
                    row.setValue("Quantity", s.inHundredths ? r.count100() : double(r.count));
                }
        } else if (r.type == kRptTotalLine) {
            rptSetTotals(row, r);
            // A total that steps on gets an id of its own: after department 12, "DP TOTAL" is
            // filed under 13 and a "GS TOTAL" next under 14, while "-DP TOTAL" stays with the id
            // before it. The type is not changed and remains that of the last heading.
            const auto total = [&](const char* text, bool stepsOn) {
                row.setValue("Description", QLatin1String(text));
                m_currentId += stepsOn ? 1 : 0;
                name = QStringLiteral("Totals");
            };
            // Level 3 covers several lines, told apart by byte 4. "REG-" is no total: it does not
            // step the id and has no name.
            const quint8 level = r.at(2), kind = r.at(4);
            if (level == 1)
                total("MGP TOTAL", true);
            else if (level == 2)
                total("GS TOTAL", true);
            else if (level == 3 && kind == 0x61)
                row.setValue("Description", QStringLiteral("REG-"));
            else if (level == 3 && kind == 0x02)
                total("DP TOTAL", true);
            else if (level == 3 && kind == 0x0F)
                total("-DP TOTAL", false);
        } else if (r.type == kRptHeading && r.at(1) == kRptDepartmentMark) {
            // A department heading is tested before the general one, which would otherwise look
            // its number up among the groups or major groups.
            m_currentId = r.number;
            rptSetTotals(row, r);
            name = rptNameOr(m_depts.get(), r.number, "Dept ");
            row.setValue("Description", QStringLiteral("GS"));
            m_currentType = QStringLiteral("Department");
        } else if (r.type == kRptHeading) {
            name = groupHeading(row, r, "(GP) GS", "(MGP) GS");
        } else if (r.type == kRptCountLine) {
            row.setValue("Amount", 0.0);
            // The quantity is read from the block itself, 5 bytes into record i, counted from
            // behind the block's head.
            row.setValue("Quantity", double(ReadBCD(block, kHeadBytes + i * kRecordBytes + 5, 6, false)));
        }
        // These come after the branches because a heading or total changes the id and type, and
        // its own row must already show the new ones.
        row.setValue("DeptId", m_currentId);
        row.setValue("DeptName", name);
        row.setValue("Type", m_currentType);
        AppendRow(table, row);
    }
}

// --- Group ---------------------------------------------------------------------------------

void tEcrRptTEC1595Group::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        RecordRow row = NewRow();
        row.setValue("Number", PositionNumber(i));
        QString name;
        // Here total lines are judged by level alone, with no department mark. A level other than
        // 1 or 2 keeps its figures but gets no description or name, and does not step the id.
        if (r.type == kRptTotalLine) {
            rptSetTotals(row, r);
            const quint8 level = r.at(2);
            if (level == 1 || level == 2) {
                row.setValue("Description", level == 1 ? QStringLiteral("MGP TOTAL") : QStringLiteral("GP TOTAL"));
                // The total moves one past the last heading's id, so it is not counted as part of
                // that group: after group 5 it is filed under 6.
                ++m_currentId;
                name = QStringLiteral("Totals");
            }
        } else if (r.type == kRptHeading) {
            name = groupHeading(row, r, "GP GS", "MGP GS");
        }
        row.setValue("GroupId", m_currentId);
        row.setValue("GroupName", name);
        row.setValue("Type", m_currentType);
        AppendRow(table, row);
    }
}

// --- PLU Group -------------------------------------------------------------------------------

void tEcrRptTEC1595PLUGroup::OpenLookupTables() { m_names = OpenLookup("tEcrPrgTEC1595PLUGroupName"); }
void tEcrRptTEC1595PLUGroup::CloseLookupTables() { m_names.reset(); }

void tEcrRptTEC1595PLUGroup::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        // Totals and count lines give no row in this report, unlike the other two. The index i
        // still counts them, so PositionNumber is given each record's place in the block, not the
        // number of rows made.
        if (r.type == kRptTotalLine || r.type == kRptCountLine)
            continue;
        RecordRow row = NewRow();
        row.setValue("Number", PositionNumber(i));
        // Only a heading has amount and quantity set here; a record of another type still gives a
        // row, under the current group.
        if (r.type == kRptHeading) {
            m_currentId = r.number;
            rptSetTotals(row, r);
        }
        row.setValue("GroupId", m_currentId);
        // The name is looked up for every row, not just the heading's, so lines under a heading
        // show their group too. Group 4 without a name shows as "Group 4".
        row.setValue("GroupName", rptNameOr(m_names.get(), m_currentId, "Group "));
        AppendRow(table, row);
    }
}
