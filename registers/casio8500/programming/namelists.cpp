/*
 * Describes eight register files whose records hold one text and nothing else: 16 bytes for the
 * fixed totalizers, groups and order characters, 24 bytes for the five arrange tables. Each file
 * is pure data: a field table and an index form its layout, and a spec joins that layout to a
 * program number, file code, header size and descriptor. Each class only returns its own spec, so
 * the differences between files lie in these constants. A file's number appears in several of
 * them, which have to be changed together.
 */
#include "registers/casio8500/programming/namelists.h"

namespace {

constexpr quint8 kCapsNameList = kCapSend | kCapSave | kCapMaintainList;

// Only Description has a place in the record and fills all 16 bytes of it. RecNumber and
// DefaultDesc live in the PC's table alone, so the record's bytes don't say which totalizer they
// belong to.
constexpr FieldSpec kFixedTotalizerFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::Text("Description", 0, 16),
    field::PcOnly("DefaultDesc", FieldType::String, 16),
};
constexpr IndexSpec kFixedTotalizerIndexes[] = {{"", "RecNumber", IndexOption::Primary}};

constexpr FieldSpec kGroupFields[] = {
    field::PcOnly("GroupNumber", FieldType::Integer),
    field::Text("Description", 0, 16),
};
constexpr IndexSpec kGroupIndexes[] = {{"", "GroupNumber", IndexOption::Primary}};

constexpr FieldSpec kOrderCharFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::Text("OrderChar", 0, 16),
};
constexpr IndexSpec kOrderCharIndexes[] = {{"", "RecNumber", IndexOption::Primary}};

constexpr FieldSpec kArrangeFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("StringLst", 0, 24),
};
// The key is the pair of columns, so one Number may have several rows as long as their StringLst
// differs. The other lists here allow one row for each number.
constexpr IndexSpec kArrangeIndexes[] = {{"", "Number;StringLst", IndexOption::Primary}};

constexpr quint8 kFixedTotalizerDescriptor[] = {0x0D, 0x00, 0x01, 0x00, 0x03, 0x01, 0x00, 0x02, 0x06, 0x10, 0x01, 0x05, 0x02,
                                                0x05, 0x46, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x01};
constexpr quint8 kGroupDescriptor[] = {0x0D, 0x00, 0x06, 0x00, 0x03, 0x01, 0x00, 0x02, 0x06, 0x10, 0x01, 0x05, 0x02,
                                       0x05, 0x46, 0x00, 0x06, 0x01, 0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x0A};
constexpr quint8 kOrderCharDescriptor[] = {0x09, 0x00, 0x41, 0x00, 0x01, 0x01, 0x00, 0x00, 0x06, 0x10, 0x46,
                                           0x00, 0x41, 0x01, 0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x0A};
// The arrange tables differ in their file number (bytes 1-2 and 11-12) and default count.
#define CASIO_ARRANGE_DESCRIPTOR(hi, lo, count) \
    {0x09, hi, lo, 0x00, 0x01, 0x01, 0x00, 0x00, 0x06, 0x18, 0x46, hi, lo, 0x01, 0x00, 0x01, 0x00, 0x18, 0x00, 0x01, 0x00, count}
// The first two arguments are the high and low byte of the file number: 0x01, 0x52 gives 1 x 256 +
// 82 = 338 for table 4. The result must equal the number and code passed to arrangeSpec for the
// same table. The count is 0xC8 = 200 for table 1 and 0x64 = 100 for the other four.
constexpr quint8 kArrange1Descriptor[] = CASIO_ARRANGE_DESCRIPTOR(0x00, 0x26, 0xC8);
constexpr quint8 kArrange2Descriptor[] = CASIO_ARRANGE_DESCRIPTOR(0x00, 0x8A, 0x64);
constexpr quint8 kArrange3Descriptor[] = CASIO_ARRANGE_DESCRIPTOR(0x00, 0xEE, 0x64);
constexpr quint8 kArrange4Descriptor[] = CASIO_ARRANGE_DESCRIPTOR(0x01, 0x52, 0x64);
constexpr quint8 kArrange5Descriptor[] = CASIO_ARRANGE_DESCRIPTOR(0x01, 0xB6, 0x64);
#undef CASIO_ARRANGE_DESCRIPTOR

// The register's first packet of the group file has 48 bytes before its records by the
// system that defined the file, though its descriptor has the fixed totalizer's layout
// (whose header is 51). Kept at 48 until a register's own packet says otherwise.
constexpr int kGroupHeaderSize = 48;

// The header size is 25 more than the descriptor's length: 26 + 25 = 51 here, 22 + 25 = 47 for the
// order characters and arrange tables. A descriptor that changes length therefore puts its header
// size in question too.
constexpr Casio8500FileSpec kFixedTotalizer{
    .file = {.className = "tEcrPrgCasio8500FixedTotalizer",
             .prgName = "Fixed Totalizer",
             .layout = {kFixedTotalizerFields, kFixedTotalizerIndexes, 16},
             .prgNumber = 1,
             .capabilities = kCapsNameList},
    .fileCode = "0001",
    .headerSize = 51,
    .descriptor = kFixedTotalizerDescriptor,
    .runLength = false};

constexpr Casio8500FileSpec kGroup{.file = {.className = "tEcrPrgCasio8500Group",
                                            .prgName = "Group",
                                            .layout = {kGroupFields, kGroupIndexes, 16},
                                            .prgNumber = 6,
                                            .capabilities = kCapsNameList},
                                   .fileCode = "0006",
                                   .headerSize = kGroupHeaderSize,
                                   .descriptor = kGroupDescriptor,
                                   .runLength = false};

// runLength isn't named here or in arrangeSpec, so these specs take the struct's default, while
// the two specs above set it to false.
constexpr Casio8500FileSpec kOrderChar{.file = {.className = "tEcrPrgCasio8500OrderChar",
                                                .prgName = "Order Character",
                                                .layout = {kOrderCharFields, kOrderCharIndexes, 16},
                                                .prgNumber = 65,
                                                .capabilities = kCapsNameList},
                                       .fileCode = "0065",
                                       .headerSize = 47,
                                       .descriptor = kOrderCharDescriptor};

// The arrange tables share one layout, so a change to kArrangeFields or the 24-byte size reaches
// all five. The descriptor is passed as a span, which doesn't copy the bytes, so it has to refer
// to an array that outlives the spec, as the constants above do.
constexpr Casio8500FileSpec arrangeSpec(const char* className, const char* prgName, int number, const char* code,
                                        std::span<const quint8> descriptor)
{
    return {.file = {.className = className,
                     .prgName = prgName,
                     .layout = {kArrangeFields, kArrangeIndexes, 24},
                     .prgNumber = number,
                     .capabilities = kCapsNameList},
            .fileCode = code,
            .headerSize = 47,
            .descriptor = descriptor};
}

constexpr Casio8500FileSpec kArrange1 = arrangeSpec("tEcrPrgCasio8500ArrangeTable1", "Arrange Table 1", 38, "0038", kArrange1Descriptor);
constexpr Casio8500FileSpec kArrange2 = arrangeSpec("tEcrPrgCasio8500ArrangeTable2", "Arrange Table 2", 138, "0138", kArrange2Descriptor);
constexpr Casio8500FileSpec kArrange3 = arrangeSpec("tEcrPrgCasio8500ArrangeTable3", "Arrange Table 3", 238, "0238", kArrange3Descriptor);
constexpr Casio8500FileSpec kArrange4 = arrangeSpec("tEcrPrgCasio8500ArrangeTable4", "Arrange Table 4", 338, "0338", kArrange4Descriptor);
constexpr Casio8500FileSpec kArrange5 = arrangeSpec("tEcrPrgCasio8500ArrangeTable5", "Arrange Table 5", 438, "0438", kArrange5Descriptor);

}  // namespace

// The specs are constants at namespace scope, so the returned pointers stay valid for the whole
// run, are shared by all objects of a class and must not be deleted.
const Casio8500FileSpec* tEcrPrgCasio8500FixedTotalizer::CasioSpec() const { return &kFixedTotalizer; }
const Casio8500FileSpec* tEcrPrgCasio8500Group::CasioSpec() const { return &kGroup; }
const Casio8500FileSpec* tEcrPrgCasio8500OrderChar::CasioSpec() const { return &kOrderChar; }
const Casio8500FileSpec* tEcrPrgCasio8500ArrangeTable1::CasioSpec() const { return &kArrange1; }
const Casio8500FileSpec* tEcrPrgCasio8500ArrangeTable2::CasioSpec() const { return &kArrange2; }
const Casio8500FileSpec* tEcrPrgCasio8500ArrangeTable3::CasioSpec() const { return &kArrange3; }
const Casio8500FileSpec* tEcrPrgCasio8500ArrangeTable4::CasioSpec() const { return &kArrange4; }
const Casio8500FileSpec* tEcrPrgCasio8500ArrangeTable5::CasioSpec() const { return &kArrange5; }
