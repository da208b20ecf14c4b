/*
 * Defines three report files and supplies what their raw records lack. The financial and employee
 * reports share a one-byte record of two flags; its line name never travels, so it is put back
 * from the line number after each decode and when default rows are made. The custom report carries
 * its own text and needs no such step. In both cases filling defaults adds only the lines a table
 * lacks, so rows already there keep their settings.
 */
#include "registers/sam4s7000/programming/reportlines.h"

#include "platform/table/table.h"
#include "registers/sam4s7000/programming/reportmessages.h"


namespace {

// Both flag reports use this table. `Number` and `Description` stay on the PC, which leaves a
// record of one byte: 40 hex for a printed line, 60 for one printed in red.
constexpr FieldSpec kFlagFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::Flag("Print", 0, 1, 6),
    field::Flag("Red", 0, 1, 5),
};
constexpr IndexSpec kFinancialFlagIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr IndexSpec kEmployeeFlagIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"Description", "Description", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive}};
constexpr FileSpec kFinancialReport{.className = "tEcrPrgSam4s7000FinancialReport",
                                    .prgName = "Financial Report",
                                    .layout = {kFlagFields, kFinancialFlagIndexes, 1},
                                    .recordsPerBlock = 200,
                                    .fileNumber = 50,
                                    .defaultsPerRecord = false};
constexpr FileSpec kEmployeeReport{.className = "tEcrPrgSam4s7000EmployeeReport",
                                   .prgName = "Employee Report",
                                   .layout = {kFlagFields, kEmployeeFlagIndexes, 1},
                                   .recordsPerBlock = 118,
                                   .fileNumber = 51,
                                   .group = "Employee",
                                   .defaultsPerRecord = false};

// The fields fill 17 + 1 + 2 + 1 = 21 bytes, the size given below. `Red` and `NonAdd` share byte
// 20: red with add rule 2 is 40 + 20 = 60 hex.
constexpr FieldSpec kCustomLineFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 17),
    field::Number("RptNum", 17, 1),
    field::Number("TotalNum", 18, 2),
    field::Flag("Red", 20, 1, 6),
    field::Bits("NonAdd", 20, 1, 4, 2),
};
constexpr IndexSpec kCustomLineIndexes[] = {{"", "Number", IndexOption::Primary}};
// One block carries the whole file, 50 lines of 21 bytes or 1050 bytes. Taking the count from
// `kLines` keeps it in step with the number of default lines.
constexpr FileSpec kCustomReport{.className = "tEcrPrgSam4s7000CustomReport",
                                 .prgName = "Custom Report",
                                 .layout = {kCustomLineFields, kCustomLineIndexes, 21},
                                 .recordsPerBlock = tEcrPrgSam4s7000CustomReport::kLines,
                                 .fileNumber = 41,
                                 .defaultsPerRecord = false};

}  // namespace

// Report flags -------------------------------------------------------------------------------

void tEcrPrgSam4s7000ReportFlags::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    row.setValue("Description", StandardName(RowNumber(recIndex)));
}

void tEcrPrgSam4s7000ReportFlags::FillDefaults(platform::Table& table)
{
    // The callback sets each column except `Number`. `DefaultName` is virtual, which lets the
    // employee report use its factory names while the financial one falls back to the standard
    // names.
    InsertMissingLines(table, DefaultRows(), [&](int line) {
        table.setValue(QStringLiteral("Description"), DefaultName(line));
        table.setValue(QStringLiteral("Print"), true);
        table.setValue(QStringLiteral("Red"), false);
    });
}

const FileSpec* tEcrPrgSam4s7000FinancialReport::Spec() const
{
    return &kFinancialReport;
}

QString tEcrPrgSam4s7000FinancialReport::StandardName(int line) const
{
    return Sam4sFinancialLineName(line);
}

const FileSpec* tEcrPrgSam4s7000EmployeeReport::Spec() const
{
    return &kEmployeeReport;
}

QString tEcrPrgSam4s7000EmployeeReport::StandardName(int line) const
{
    return Sam4sEmployeeLineName(line);
}

// The register's factory names, which spell some lines otherwise than the standard ones.
QString tEcrPrgSam4s7000EmployeeReport::DefaultName(int line) const
{
    if (line >= 15 && line <= 20)
        return QStringLiteral("XMPTTAX%1 SALES").arg(line - 14);
    if (line >= 24 && line <= 33)
        return QStringLiteral("%%1").arg(line - 23);
    if (line == 57)
        return QStringLiteral("P/0 4");
    if (line >= 86 && line <= 88)
        return QStringLiteral("DRAWER %1 TOTAL").arg(line - 85);
    // Lines outside these ranges have no spelling of their own.
    return StandardName(line);
}

// Custom report -------------------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000CustomReport::Spec() const
{
    return &kCustomReport;
}

void tEcrPrgSam4s7000CustomReport::FillDefaults(platform::Table& table)
{
    // The line number is ignored because all new lines are alike: no text, no report, no total,
    // not red and non-add.
    InsertMissingLines(table, kLines, [&](int) {
        table.setValue(QStringLiteral("Description"), QString());
        table.setValue(QStringLiteral("RptNum"), 0);
        table.setValue(QStringLiteral("TotalNum"), 0);
        table.setValue(QStringLiteral("Red"), false);
        table.setValue(QStringLiteral("NonAdd"), 0);
    });
}
