/*
 * Turns the register's list of its own files into table rows, one a file. DecodeBlock works out
 * from the block's length how many entries it holds and passes that count to DecodeRecords;
 * DecodeRecord then reads a single entry and moves the offset past it. Both transfer modes share
 * one field table, and only the codec and the starting point differ. TransferMode and BlockLength
 * therefore have to be right before a block is decoded. The file's name is not in the entry but is
 * looked up from its number once the fields are read.
 */
#include "registers/sharp600/programming/fileallocation.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpbytecodecs.h"

#include <QHash>

namespace {

// The names of the register's files are kept in 16 characters, though some are longer
// ("Currency Descriptor Text"): those are stored cut to the column, as they always were.
constexpr int kTableNameColumn = 16;

// Positions in bytes of the entry's hex image, counted from the two characters ahead of it.
constexpr FieldSpec kEntryFields[] = {
    field::Hex("FileNumber", 4, 1).receiveOnly(),
    field::Hex("TableNumber", 5, 1).receiveOnly(),
    field::PcOnly("TableName", FieldType::String, kTableNameColumn),
    field::Hex("Records", 6, 2).receiveOnly(),
    field::Hex("FirstBlock", 11, 1).receiveOnly(),
    field::Hex("MaxBlock", 12, 1).receiveOnly(),
    field::Hex("Field00", 13, 1).receiveOnly(),
    field::Hex("Field01", 14, 1).receiveOnly(),
    field::Hex("Field02", 15, 1).receiveOnly(),
    field::Hex("Field03", 16, 1).receiveOnly(),
    field::Hex("Field04", 17, 1).receiveOnly(),
    field::Hex("Field05", 18, 1).receiveOnly(),
    field::Hex("Field06", 19, 1).receiveOnly(),
    field::Hex("Field07", 20, 1).receiveOnly(),
    field::Hex("Field08", 21, 1).receiveOnly(),
    field::Hex("Field09", 22, 1).receiveOnly(),
    field::Hex("Field10", 23, 1).receiveOnly(),
    field::Hex("Field11", 24, 1).receiveOnly(),
    field::Hex("Field12", 25, 1).receiveOnly(),
    field::Hex("Field13", 26, 1).receiveOnly(),
    field::Hex("Field14", 27, 1).receiveOnly(),
    field::Hex("Field15", 28, 1).receiveOnly(),
    field::Hex("Field16", 29, 1).receiveOnly(),
    field::Hex("Field17", 30, 1).receiveOnly(),
    field::Hex("Field18", 31, 1).receiveOnly(),
    field::Hex("Field19", 32, 1).receiveOnly(),
    field::Hex("Field20", 33, 1).receiveOnly(),
    field::Hex("Field21", 34, 1).receiveOnly(),
    field::Hex("Field22", 35, 1).receiveOnly(),
    field::Hex("Field23", 36, 1).receiveOnly(),
    field::Hex("Field24", 37, 1).receiveOnly(),
    field::Hex("Field25", 38, 1).receiveOnly(),
    field::Hex("Field26", 39, 1).receiveOnly(),
    field::Hex("Field27", 40, 1).receiveOnly(),
    field::Hex("Field28", 41, 1).receiveOnly(),
    field::Hex("Field29", 42, 1).receiveOnly(),
    field::Hex("Field30", 43, 1).receiveOnly(),
    field::Hex("Field31", 44, 1).receiveOnly(),
    field::Hex("Field32", 45, 1).receiveOnly(),
    field::Hex("Field33", 46, 1).receiveOnly(),
    field::Hex("Field34", 47, 1).receiveOnly(),
    field::Hex("Field35", 48, 1).receiveOnly(),
    field::Hex("Field36", 49, 1).receiveOnly(),
    field::Hex("Field37", 50, 1).receiveOnly(),
    field::Hex("Field38", 51, 1).receiveOnly(),
    field::Hex("Field39", 52, 1).receiveOnly(),
    field::Hex("Field40", 53, 1).receiveOnly(),
    field::Hex("Field41", 54, 1).receiveOnly(),
    field::Hex("Field42", 55, 1).receiveOnly(),
    field::Hex("Field43", 56, 1).receiveOnly(),
    field::Hex("Field44", 57, 1).receiveOnly(),
    field::Hex("Field45", 58, 1).receiveOnly(),
    field::Hex("Field46", 59, 1).receiveOnly(),
    field::Hex("Field47", 60, 1).receiveOnly(),
    field::Hex("Field48", 61, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field49", 62, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field50", 63, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field51", 64, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field52", 65, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field53", 66, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field54", 67, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field55", 68, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field56", 69, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field57", 70, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field58", 71, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field59", 72, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field60", 73, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field61", 74, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field62", 75, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field63", 76, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field64", 77, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field65", 78, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field66", 79, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field67", 80, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field68", 81, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field69", 82, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field70", 83, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field71", 84, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field72", 85, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field73", 86, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field74", 87, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field75", 88, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field76", 89, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field77", 90, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field78", 91, 1).as(FieldType::Float).receiveOnly(),
    field::Hex("Field79", 92, 1).as(FieldType::Float).receiveOnly(),
};
// One row a file number: a save that brings the same file twice fails and leaves the table as it
// was.
constexpr IndexSpec kEntryIndexes[] = {{"", "FileNumber", IndexOption::Primary}};
// Field00 lies at byte 13 and Field79 at byte 92, so the image ends at 93. Written as hex that is
// 186 characters, the whole ASCII entry.
constexpr int kEntryBytes = 13 + 80;
// The file number at byte 4 of the image is thus at byte 12 of a binary entry. Of the 102 bytes, 8
// lead and 93 image leave one spare byte at the end.
constexpr int kBinaryLead = 8;   // a binary entry's fields lie this many bytes further on

// Both models read the same layout and differ only in the class name. The table's name is built
// with it, so each model keeps its own allocation and saving one does not touch the other's.
constexpr FileSpec allocationSpec(const char* className)
{
    return {.className = className,
            .prgName = "File Allocations",
            .layout = {kEntryFields, kEntryIndexes, kEntryBytes},
            .recordsPerBlock = 1,
            .capabilities = tEcrPrgSharpFileAlloc::kCapabilities,
            .defaultsPerRecord = false};
}

// Constants of the whole program, since Spec() hands out their addresses.
constexpr FileSpec kAlloc600 = allocationSpec("tEcrPrgSharp600FileAlloc");
constexpr FileSpec kAlloc700 = allocationSpec("tEcrPrgSharp700FileAlloc");

} // namespace

const FileSpec* tEcrPrgSharp600FileAlloc::Spec() const { return &kAlloc600; }
// Without this override the 700 would answer with the 600's class name and share its table.
const FileSpec* tEcrPrgSharp700FileAlloc::Spec() const { return &kAlloc700; }

// Only 3 gives the 700; every other number falls to the 600.
std::unique_ptr<tEcrPrgSharp600FileAlloc> MakeSharpFileAlloc(int model)
{
    return model == 3 ? std::make_unique<tEcrPrgSharp700FileAlloc>() : std::make_unique<tEcrPrgSharp600FileAlloc>();
}

// Works on the number alone, without an object or a table, so a name can be had before an
// allocation was ever saved.
QString tEcrPrgSharp600FileAlloc::FileName(int fileNumber)
{
    // Built at the first call and kept. The keys are decimal while the entry holds hex: an entry
    // with B4 is file 180, "Scale Table".
    static const QHash<int, const char*> names{
        {1, "Department"}, {2, "Department Markdown"}, {17, "PLU/UPC"}, {18, "Link PLU"}, {20, "Condiment Table"},
        {21, "Mix and Match"}, {49, "Trans"}, {50, "Dynamic UPC"}, {52, "PLU PGM Pick Up"},
        {53, "Dynamic UPC PGM Pick Up"}, {54, "PLU X/Z Pick Up"}, {55, "Dynamic PLU X/Z Pick Up"},
        {81, "Server Preset"}, {82, "Server Totalizer"}, {84, "Total Server"}, {97, "Hourly"},
        {113, "Daily Net Total"}, {118, "Online RJE Schedule"}, {121, "Daily Net Consol."}, {136, "T-Log Buffer"},
        {145, "GLU"}, {146, "Closed GLU"}, {161, "Logo Text"}, {162, "Function Text"}, {163, "Dept Group Text"},
        {164, "PLU Group Text"}, {166, "Currency Descriptor Text"}, {167, "Capture Key"},
        {168, "Capture Job Preset"}, {169, "Capture Job Sales"}, {170, "VP Text"}, {171, "PLU MENU"},
        {172, "Combo PLU"}, {174, "Customer Preset"}, {175, "Customer Sales"}, {176, "Macro Key Table"},
        {177, "KP"}, {179, "Direct Key Table"}, {180, "Scale Table"}, {181, "Auto Key Table"},
        {182, "Stacked Report Table"}, {186, "KP Message"}, {187, "Positive No."}, {188, "Charge Posting"},
        {191, "Negative No."},
    };
    // The "" given as default matters: without it an unknown number would yield a null pointer and
    // so a null string, where an empty one is wanted. File 99 keeps its row with an empty name.
    const char* name = names.value(fileNumber, "");
    return QLatin1String(name);
}

// Refuses the whole block before any row is made from it, so a damaged block cannot leave half an
// entry behind.
void tEcrPrgSharp600FileAlloc::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    const bool binary = TransferMode == 2;
    const int entry = binary ? kBinaryEntryBytes : kAsciiEntryChars;
    // Only what follows the entry is taken off here. The two characters ahead of "/HDR1/" belong
    // to the 186, as the field positions are counted from them. A received block of 189 characters
    // leaves 186, one entry.
    const int framing = binary ? 0 : 3;   // check and CR behind a received ASCII block
    const int data = BlockLength - framing;
    // The first test is needed beside the remainder: an empty binary block gives 0, which divides
    // evenly and would pass as a save of no entries, and a very short ASCII block gives a negative
    // length. In binary 204 bytes are two entries and 203 are refused; an ASCII block without its
    // CR leaves 185 and is refused too.
    if (data < entry || data % entry != 0)
        throw ERecMismatch(QStringLiteral("File Allocations: a block of %1 %2 is not a whole number of %3-%2 entries")
                               .arg(BlockLength)
                               .arg(binary ? QStringLiteral("bytes") : QStringLiteral("characters"))
                               .arg(entry));
    // The division is exact after the test above.
    DecodeRecords(dataSet, block, 0, data / entry);
}

// Expects `offset` at the start of an entry, in bytes or characters according to the mode, and
// leaves it at the start of the next.
void tEcrPrgSharp600FileAlloc::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    if (TransferMode == 2) {
        // Tested for the whole entry before the first field is read. An entry that ends exactly at
        // the buffer's end passes: offset 102 in a buffer of 204.
        if (offset + kBinaryEntryBytes > buffer.size())
            recordcodec::recordOutsideBuffer(offset, kBinaryEntryBytes, buffer.size());
        // The field positions stay as declared; shifting the codec's origin by the lead is all
        // that binary needs.
        DecodeFields(*row.layout(), sharp::SharpBinaryCodec::at(offset + kBinaryLead), buffer, 0, row);
        // The full 102 bytes, lead and spare byte included. Moving on by the 93 of the image would
        // put the next entry's fields in the wrong place.
        offset += kBinaryEntryBytes;
    } else {
        if (offset + kAsciiEntryChars > buffer.size())
            recordcodec::recordOutsideBuffer(offset, kAsciiEntryChars, buffer.size());
        // Here a position in bytes stands for a pair of characters: the file number at byte 4 is
        // read from characters 8 and 9, and "11" there gives 17.
        DecodeFields(*row.layout(), sharp::SharpHexImageCodec::at(offset), buffer, 0, row);
        offset += kAsciiEntryChars;
    }
    // Has to come after DecodeFields, which fills the FileNumber it looks up. Cut to 16
    // characters, file 166 is stored as "Currency Descrip".
    row.setValue("TableName", FileName(row.value("FileNumber").toInt()).left(kTableNameColumn));
}
