/*
 * Describes the register's macro file as a list of fields with byte offsets, and fills an empty
 * table with starter macros. Spec() hands the inherited code one of two static descriptions that
 * differ in class name alone, so both classes share layout, file number and block size.
 * FillDefaults gets its step columns from StepColumn, so the names built there must keep matching
 * those in kMacroFields.
 */
#include "registers/sam4s7000/programming/macro.h"

#include "platform/table/table.h"

namespace {

// Step n sits at byte 2 * (n - 1): step 3 at 4, step 50 at 98. The steps so fill bytes 0 to 99 and
// the descriptor starts right behind them.
constexpr FieldSpec kMacroFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 100, 12),
    field::Flag("XOnly", 112, 1, 6),
    field::Number("FunctionKey01", 0, 2),
    field::Number("FunctionKey02", 2, 2),
    field::Number("FunctionKey03", 4, 2),
    field::Number("FunctionKey04", 6, 2),
    field::Number("FunctionKey05", 8, 2),
    field::Number("FunctionKey06", 10, 2),
    field::Number("FunctionKey07", 12, 2),
    field::Number("FunctionKey08", 14, 2),
    field::Number("FunctionKey09", 16, 2),
    field::Number("FunctionKey10", 18, 2),
    field::Number("FunctionKey11", 20, 2),
    field::Number("FunctionKey12", 22, 2),
    field::Number("FunctionKey13", 24, 2),
    field::Number("FunctionKey14", 26, 2),
    field::Number("FunctionKey15", 28, 2),
    field::Number("FunctionKey16", 30, 2),
    field::Number("FunctionKey17", 32, 2),
    field::Number("FunctionKey18", 34, 2),
    field::Number("FunctionKey19", 36, 2),
    field::Number("FunctionKey20", 38, 2),
    field::Number("FunctionKey21", 40, 2),
    field::Number("FunctionKey22", 42, 2),
    field::Number("FunctionKey23", 44, 2),
    field::Number("FunctionKey24", 46, 2),
    field::Number("FunctionKey25", 48, 2),
    field::Number("FunctionKey26", 50, 2),
    field::Number("FunctionKey27", 52, 2),
    field::Number("FunctionKey28", 54, 2),
    field::Number("FunctionKey29", 56, 2),
    field::Number("FunctionKey30", 58, 2),
    field::Number("FunctionKey31", 60, 2),
    field::Number("FunctionKey32", 62, 2),
    field::Number("FunctionKey33", 64, 2),
    field::Number("FunctionKey34", 66, 2),
    field::Number("FunctionKey35", 68, 2),
    field::Number("FunctionKey36", 70, 2),
    field::Number("FunctionKey37", 72, 2),
    field::Number("FunctionKey38", 74, 2),
    field::Number("FunctionKey39", 76, 2),
    field::Number("FunctionKey40", 78, 2),
    field::Number("FunctionKey41", 80, 2),
    field::Number("FunctionKey42", 82, 2),
    field::Number("FunctionKey43", 84, 2),
    field::Number("FunctionKey44", 86, 2),
    field::Number("FunctionKey45", 88, 2),
    field::Number("FunctionKey46", 90, 2),
    field::Number("FunctionKey47", 92, 2),
    field::Number("FunctionKey48", 94, 2),
    field::Number("FunctionKey49", 96, 2),
    field::Number("FunctionKey50", 98, 2),
};
constexpr IndexSpec kMacroIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec macroFile(const char* className)
{
    // 113 is 50 steps of 2 bytes, 12 bytes of descriptor and 1 flag byte; 11 such records make
    // 1,243 bytes a block.
    return FileSpec{.className = className,
                    .prgName = "Macro",
                    .layout = {kMacroFields, kMacroIndexes, 113},
                    .recordsPerBlock = 11,
                    .fileNumber = 27,
                    .defaultsPerRecord = false};
}
constexpr FileSpec kMacro = macroFile("tEcrPrgSam4s7000Macro");
constexpr FileSpec kMacro7040 = macroFile("tEcrPrgSam4s7040Macro");

}  // namespace

const FileSpec* tEcrPrgSam4s7000Macro::Spec() const
{
    return &kMacro;
}

QString tEcrPrgSam4s7000Macro::StepColumn(int step)
{
    // Pads to two digits, since the field names carry a leading zero: step 7 must give
    // "FunctionKey07", not "FunctionKey7".
    return QStringLiteral("FunctionKey%1").arg(step, 2, 10, QLatin1Char('0'));
}

void tEcrPrgSam4s7000Macro::FillDefaults(platform::Table& table)
{
    // Rows already there end the call, so a second call cannot add numbers 1 to 40 again under the
    // primary index on Number.
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= kDefaultMacros; ++number) {
        // Each macro is a row of its own, so append and post belong inside the loop.
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        table.setValue(QStringLiteral("Description"), QStringLiteral("MACRO%1").arg(number));
        table.setValue(QStringLiteral("XOnly"), false);
        for (int step = 1; step <= kSteps; ++step)
            table.setValue(StepColumn(step), 0);
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7040Macro::Spec() const
{
    return &kMacro7040;
}
