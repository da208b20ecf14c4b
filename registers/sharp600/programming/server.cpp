/*
 * Describes one server record as tables of field positions and leaves the coding of those fields
 * to the base class tEcrPrgSharp600. The Sharp 600 and 700 share the layout and differ here in the
 * class name their specs carry. Two things lie outside the tables: EncodeRecord adds constant
 * bytes once the base class has written the row, and NumberLimits narrows Drawer further than its
 * bits do. FillDefaults prepares a row that its caller has already appended.
 */
#include "registers/sharp600/programming/server.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// Positions are byte offsets within the record, followed by a length in bytes. A number packs two
// decimal digits into a byte, so Code's two bytes hold 0 to 9999. GLU n starts at 17 + 2 x (n -
// 1), which puts GLU50 at 115. Bytes 5 to 13 belong to no field and are filled by EncodeRecord.
constexpr FieldSpec kServerFields[] = {
    field::Number("CashierNumber", 0, 2).key(),
    field::Text("Name", 120, 8),
    field::Number("Code", 2, 2).secret(),
    field::Bits("Drawer", 4, 1, 0, 4),
    field::Number("Rate", 14, 3).scaled(2),
    field::Number("GLU1", 17, 2),
    field::Number("GLU2", 19, 2),
    field::Number("GLU3", 21, 2),
    field::Number("GLU4", 23, 2),
    field::Number("GLU5", 25, 2),
    field::Number("GLU6", 27, 2),
    field::Number("GLU7", 29, 2),
    field::Number("GLU8", 31, 2),
    field::Number("GLU9", 33, 2),
    field::Number("GLU10", 35, 2),
    field::Number("GLU11", 37, 2),
    field::Number("GLU12", 39, 2),
    field::Number("GLU13", 41, 2),
    field::Number("GLU14", 43, 2),
    field::Number("GLU15", 45, 2),
    field::Number("GLU16", 47, 2),
    field::Number("GLU17", 49, 2),
    field::Number("GLU18", 51, 2),
    field::Number("GLU19", 53, 2),
    field::Number("GLU20", 55, 2),
    field::Number("GLU21", 57, 2),
    field::Number("GLU22", 59, 2),
    field::Number("GLU23", 61, 2),
    field::Number("GLU24", 63, 2),
    field::Number("GLU25", 65, 2),
    field::Number("GLU26", 67, 2),
    field::Number("GLU27", 69, 2),
    field::Number("GLU28", 71, 2),
    field::Number("GLU29", 73, 2),
    field::Number("GLU30", 75, 2),
    field::Number("GLU31", 77, 2),
    field::Number("GLU32", 79, 2),
    field::Number("GLU33", 81, 2),
    field::Number("GLU34", 83, 2),
    field::Number("GLU35", 85, 2),
    field::Number("GLU36", 87, 2),
    field::Number("GLU37", 89, 2),
    field::Number("GLU38", 91, 2),
    field::Number("GLU39", 93, 2),
    field::Number("GLU40", 95, 2),
    field::Number("GLU41", 97, 2),
    field::Number("GLU42", 99, 2),
    field::Number("GLU43", 101, 2),
    field::Number("GLU44", 103, 2),
    field::Number("GLU45", 105, 2),
    field::Number("GLU46", 107, 2),
    field::Number("GLU47", 109, 2),
    field::Number("GLU48", 111, 2),
    field::Number("GLU49", 113, 2),
    field::Number("GLU50", 115, 2),
    field::Flag("Reg", 117, 1, 1),
    field::Flag("IndClkZ1", 117, 1, 2),
    field::Hex("IRC", 118, 1),
    field::Hex("TerminalNumber", 119, 1),
};
constexpr IndexSpec kServerIndexes[] = {{"", "CashierNumber", IndexOption::Primary}};

constexpr FileSpec serverSpec(const char* className)
{
    // Designated initialisers must keep the order in which FileSpec declares its members; a member
    // left out keeps its default.
    return {.className = className,
            .prgName = "Server",
            .layout = {kServerFields, kServerIndexes, 128},
            .recordsPerBlock = 11,
            .fileNumber = 81,
            .prgNumber = 19,
            .capabilities = 15};   // send, save, Maintain page; the 8 is a flag nothing reads
}
constexpr FileSpec kServer600 = serverSpec("tEcrPrgSharp600Server");
constexpr FileSpec kServer700 = serverSpec("tEcrPrgSharp700Server");

// a drawer's four bits would hold up to 15; the register has nine
constexpr tEcrPrgSharp600::NumberLimit kServerLimits[] = {{"Drawer", 0, 9}};

} // namespace

const FileSpec* tEcrPrgSharp600Server::Spec() const { return &kServer600; }
const FileSpec* tEcrPrgSharp700Server::Spec() const { return &kServer700; }

void tEcrPrgSharp600Server::FillDefaults(platform::Table& table)
{
    for (const FieldSpec& f : Spec()->layout.fields) {
        if (f.type == FieldType::Boolean)
            table.setValue(f.name(), false);
        else if (f.type != FieldType::String)
            table.setValue(f.name(), 0);
    }
    // These two follow the loop because it passes over Name as a string and has just set Drawer to
    // 0.
    table.setValue(QStringLiteral("Name"), QString());
    table.setValue(QStringLiteral("Drawer"), 1);
}

void tEcrPrgSharp600Server::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call takes offset by reference, so the record's start is kept for the writes below,
    // whose positions count from it.
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);
    WithRecordCodec(origin, [&buffer](auto& codec) {
        // The three writes cover bytes 5 to 8, 9 and 10 to 13 without a gap. No row value enters
        // them, so a record received with other bytes there goes back with these.
        codec.writeHex(buffer, 5, 4, 0x00000100);
        codec.writeHex(buffer, 9, 1, 0x01);
        codec.writeHex(buffer, 10, 4, 0x99999999);
    });
}

std::span<const tEcrPrgSharp600::NumberLimit> tEcrPrgSharp600Server::NumberLimits() const
{
    // The span points at a constant array with static storage, so it stays valid after the call.
    return kServerLimits;
}

void RegisterSharp600ServerClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600Server>();
    EcrPrgClasses().add<tEcrPrgSharp700Server>();
}
