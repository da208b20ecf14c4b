/*
 * Describes the capture job's 65-byte record as a field table and leaves the encoding, decoding
 * and checking to the shared Sharp 600 base. The two classes differ here only in their spec, and
 * FillDefaults prepares a new row whose column names must match the table's.
 */
#include "registers/sharp600/programming/capturejob.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// clang-format off
#define CAPTURE_ENTRY(n)                                                                     \
    field::Bits("DataEntry" #n, 1 + 3 * (n - 1), 1, 4, 2),                                   \
    field::Flag("PrintCapture" #n, 1 + 3 * (n - 1), 1, 2).inverted(),                        \
    field::Number("Max" #n, 2 + 3 * (n - 1), 1),                                             \
    field::Number("Min" #n, 3 * n, 1),                                                       \
    field::Text("Text" #n, 13 * n, 13, 12)

// The three-byte entries come first and the prompts after them. Entry 2 has its flags at byte 4,
// Max at 5, Min at 6 and its prompt at 26; prompt 4 starts at 52 and ends the record at 65.
constexpr FieldSpec kCaptureFields[] = {
    field::Number("CaptureNumber", 0, 1),
    CAPTURE_ENTRY(1), CAPTURE_ENTRY(2), CAPTURE_ENTRY(3), CAPTURE_ENTRY(4),
};
#undef CAPTURE_ENTRY
// clang-format on
constexpr IndexSpec kCaptureIndexes[] = {{"", "CaptureNumber", IndexOption::Primary}};

// 22 jobs a binary block; in text form 992 characters hold 7.
constexpr FileSpec captureSpec(const char* className)
{
    return {.className = className,
            .prgName = "Capture Job Preset",
            .layout = {kCaptureFields, kCaptureIndexes, 65},
            .recordsPerBlock = 22,
            .fileNumber = 168};
}
constexpr FileSpec kCapture600 = captureSpec("tEcrPrgSharp600CaptureJob");
constexpr FileSpec kCapture700 = captureSpec("tEcrPrgSharp700CaptureJob");

} // namespace

const FileSpec* tEcrPrgSharp600CaptureJob::Spec() const { return &kCapture600; }
const FileSpec* tEcrPrgSharp700CaptureJob::Spec() const { return &kCapture700; }

void tEcrPrgSharp600CaptureJob::FillDefaults(platform::Table& table)
{
    // Fills the row the caller has already opened, with no append or post. PrintCapture is stored
    // inverted, so the false set below goes out as a set bit: an untouched entry is 04 00 00, not
    // zeros.
    table.setValue(QStringLiteral("CaptureNumber"), 0);
    for (int n = 1; n <= 4; ++n) {
        table.setValue(QStringLiteral("DataEntry%1").arg(n), 0);
        table.setValue(QStringLiteral("PrintCapture%1").arg(n), false);
        table.setValue(QStringLiteral("Max%1").arg(n), 0);
        table.setValue(QStringLiteral("Min%1").arg(n), 0);
        table.setValue(QStringLiteral("Text%1").arg(n), QLatin1String(""));
    }
}

void RegisterSharp600CaptureJobClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600CaptureJob>();
    EcrPrgClasses().add<tEcrPrgSharp700CaptureJob>();
}
