/*
 * Describes two register files as constant tables and fills each one's empty table with its
 * starting rows. A spec ties a class to its field list, record size, block size and file number,
 * and Spec() hands it out, so the layout is changed in the tables and not in the methods. Both
 * files are keyed on Number, which stays on the PC and takes no bytes in the record. FillDefaults
 * writes a whole set of rows at once and therefore acts only on a table that has none.
 */
#include "registers/sam4s7000/programming/sequencefiles.h"

#include "platform/table/table.h"

namespace {

// Step ii of 24 at 3 (ii - 1): its mode, level and report number.
constexpr FieldSpec kStringReportFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 72, 25),
    field::Bits("Mode01", 0, 1, 5, 2),
    field::Number("RptType01", 1, 1),
    field::Number("RptNum01", 2, 1),
    field::Bits("Mode02", 3, 1, 5, 2),
    field::Number("RptType02", 4, 1),
    field::Number("RptNum02", 5, 1),
    field::Bits("Mode03", 6, 1, 5, 2),
    field::Number("RptType03", 7, 1),
    field::Number("RptNum03", 8, 1),
    field::Bits("Mode04", 9, 1, 5, 2),
    field::Number("RptType04", 10, 1),
    field::Number("RptNum04", 11, 1),
    field::Bits("Mode05", 12, 1, 5, 2),
    field::Number("RptType05", 13, 1),
    field::Number("RptNum05", 14, 1),
    field::Bits("Mode06", 15, 1, 5, 2),
    field::Number("RptType06", 16, 1),
    field::Number("RptNum06", 17, 1),
    field::Bits("Mode07", 18, 1, 5, 2),
    field::Number("RptType07", 19, 1),
    field::Number("RptNum07", 20, 1),
    field::Bits("Mode08", 21, 1, 5, 2),
    field::Number("RptType08", 22, 1),
    field::Number("RptNum08", 23, 1),
    field::Bits("Mode09", 24, 1, 5, 2),
    field::Number("RptType09", 25, 1),
    field::Number("RptNum09", 26, 1),
    field::Bits("Mode10", 27, 1, 5, 2),
    field::Number("RptType10", 28, 1),
    field::Number("RptNum10", 29, 1),
    field::Bits("Mode11", 30, 1, 5, 2),
    field::Number("RptType11", 31, 1),
    field::Number("RptNum11", 32, 1),
    field::Bits("Mode12", 33, 1, 5, 2),
    field::Number("RptType12", 34, 1),
    field::Number("RptNum12", 35, 1),
    field::Bits("Mode13", 36, 1, 5, 2),
    field::Number("RptType13", 37, 1),
    field::Number("RptNum13", 38, 1),
    field::Bits("Mode14", 39, 1, 5, 2),
    field::Number("RptType14", 40, 1),
    field::Number("RptNum14", 41, 1),
    field::Bits("Mode15", 42, 1, 5, 2),
    field::Number("RptType15", 43, 1),
    field::Number("RptNum15", 44, 1),
    field::Bits("Mode16", 45, 1, 5, 2),
    field::Number("RptType16", 46, 1),
    field::Number("RptNum16", 47, 1),
    field::Bits("Mode17", 48, 1, 5, 2),
    field::Number("RptType17", 49, 1),
    field::Number("RptNum17", 50, 1),
    field::Bits("Mode18", 51, 1, 5, 2),
    field::Number("RptType18", 52, 1),
    field::Number("RptNum18", 53, 1),
    field::Bits("Mode19", 54, 1, 5, 2),
    field::Number("RptType19", 55, 1),
    field::Number("RptNum19", 56, 1),
    field::Bits("Mode20", 57, 1, 5, 2),
    field::Number("RptType20", 58, 1),
    field::Number("RptNum20", 59, 1),
    field::Bits("Mode21", 60, 1, 5, 2),
    field::Number("RptType21", 61, 1),
    field::Number("RptNum21", 62, 1),
    field::Bits("Mode22", 63, 1, 5, 2),
    field::Number("RptType22", 64, 1),
    field::Number("RptNum22", 65, 1),
    field::Bits("Mode23", 66, 1, 5, 2),
    field::Number("RptType23", 67, 1),
    field::Number("RptNum23", 68, 1),
    field::Bits("Mode24", 69, 1, 5, 2),
    field::Number("RptType24", 70, 1),
    field::Number("RptNum24", 71, 1),
};
// Shared by both files: Number is the primary key, so each row needs its own.
constexpr IndexSpec kSequenceIndexes[] = {{"", "Number", IndexOption::Primary}};
// 24 steps of 3 bytes end at 72, where the 25-byte name starts, which makes the record size of 97.
// A change to the field list has to keep the two in step.
constexpr FileSpec kStringReport{.className = "tEcrPrgSam4s7000StringReport",
                                 .prgName = "String Report",
                                 .layout = {kStringReportFields, kSequenceIndexes, 97},
                                 .recordsPerBlock = 4,
                                 .fileNumber = 28,
                                 .defaultsPerRecord = false};

constexpr FieldSpec kSuperMacroFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Number("KeyCode", 0, 2),
};
// The two bytes of a key code hold four decimal digits, so 9999 is the largest. A full block is
// 650 * 2 = 1,300 bytes of codes.
constexpr FileSpec kSuperMacro{.className = "tEcrPrgSam4s7000SuperMacro",
                               .prgName = "Super Macro",
                               .layout = {kSuperMacroFields, kSequenceIndexes, 2},
                               .recordsPerBlock = 650,
                               .fileNumber = 62,
                               .defaultsPerRecord = false};

// The order counts: the n-th code becomes row n, so 51 is step 4 and 1 is step 6. Repeated codes
// are separate steps.
constexpr int kFactoryKeyCodes[] = {31, 31, 31, 51, 24, 1, 24, 24, 24, 24};
constexpr int kDefaultStringReports = 4;

}  // namespace

const FileSpec* tEcrPrgSam4s7000StringReport::Spec() const
{
    return &kStringReport;
}

void tEcrPrgSam4s7000StringReport::FillDefaults(platform::Table& table)
{
    // One row is enough to leave the table alone. Without this a second call would append Numbers
    // 1 to 4 again, against the primary index.
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= kDefaultStringReports; ++number) {
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        // Sets the mode, level and report number of all 24 steps to 0, 72 fields taken from the
        // same list that defines the record. inRecord() leaves out Number, which is an integer too
        // and would otherwise go back to 0 after being set above; the name is text and stays null.
        for (const FieldSpec& f : kStringReportFields)
            if (f.type == FieldType::Integer && f.inRecord())
                table.setValue(f.name(), 0);
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7000SuperMacro::Spec() const
{
    return &kSuperMacro;
}

void tEcrPrgSam4s7000SuperMacro::FillDefaults(platform::Table& table)
{
    // A macro with even one step in it is kept as it is; the factory steps are not mixed into it.
    if (table.recordCount() > 0)
        return;
    int number = 0;
    for (const int code : kFactoryKeyCodes) {
        table.append();
        // Counts up before storing, so the steps run from 1 to 10.
        table.setValue(QStringLiteral("Number"), ++number);
        table.setValue(QStringLiteral("KeyCode"), code);
        table.post();
    }
}
