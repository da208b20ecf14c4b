/*
 * Describes the record layouts of three small numbered tables and fills each with its default
 * rows. Each class hands out its constant FileSpec through Spec(), and FillDefaults writes rows
 * under the column names that spec declares, so the two must change together. The two switch
 * tables share insertSwitches, which turns a sparse map of bytes into a row for each of the 50
 * entries. The function keys start with ten empty steps each.
 */
#include "registers/tec1595/programming/keys.h"

#include "registers/tec1595/programming/numberedrows.h"

#include <map>

namespace {

// The step counts from 1 and the byte offset from 0: STEP(10) becomes column "Key10" at offset 9,
// the last byte of the 10-byte record.
#define STEP(k) field::Hex("Key" #k, k - 1, 1)
constexpr FieldSpec kFunctionKeyFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer),
    STEP(1), STEP(2), STEP(3), STEP(4), STEP(5), STEP(6), STEP(7), STEP(8), STEP(9), STEP(10),
};
#undef STEP
// Shared by the function keys and the key status, so both tables must keep a KeyNumber column.
constexpr IndexSpec kKeyNumberIndex[] = {{"", "KeyNumber", IndexOption::Primary}};
constexpr FileSpec kFunctionKeys{.className = "tEcrPrgTEC1595FunctionKeys",
                                 .prgName = "Function Key",
                                 .layout = {kFunctionKeyFields, kKeyNumberIndex, 10},
                                 .recordsPerBlock = 10,
                                 .defaultsPerRecord = false};

constexpr auto kKeyStatusFields = tec1595::EightSwitches("KeyNumber");
constexpr FileSpec kKeyStatus{.className = "tEcrPrgTEC1595KeyStatus",
                              .prgName = "Key Status",
                              .layout = {kKeyStatusFields, kKeyNumberIndex, 1},
                              .recordsPerBlock = 50,
                              .capabilities = kCapSend | kCapSave | kCapMaintainList,
                              .defaultsPerRecord = false};

constexpr auto kOptionFields = tec1595::EightSwitches("OptionNumber");
constexpr IndexSpec kOptionIndex[] = {{"", "OptionNumber", IndexOption::Primary}};
constexpr FileSpec kSystemOptions{.className = "tEcrPrgTEC1595SystemOptions",
                                  .prgName = "System Options",
                                  .layout = {kOptionFields, kOptionIndex, 1},
                                  .recordsPerBlock = 50,
                                  .capabilities = kCapSave | kCapMaintainList,
                                  .defaultsPerRecord = false};

// Both switch tables are filled to this count. The options class repeats it as a literal 50 in
// ListLength(), so a change here needs one there too.
constexpr int kEntries = 50;

// The switches set when the register leaves the factory, as each entry's byte (Bit1 is bit 0):
// key 3 Bit2 and Bit7 (0x42), key 17 Bit2, Bit5 and Bit8 (0x92), key 23 Bit3 to Bit7 (0x7C) ...
const std::map<int, quint8> kKeyStatusDefaults = {{3, 0x42},  {5, 0x81},  {7, 0x02},  {9, 0x90},  {10, 0x04},
                                                  {11, 0x90}, {12, 0x04}, {13, 0x80}, {15, 0x80}, {17, 0x92},
                                                  {18, 0x04}, {23, 0x7C}};
// option 1 Bit4 (0x08), option 4 Bit2 and Bit3 (0x06), option 44 Bit3 to Bit5 (0x1C) ...
const std::map<int, quint8> kOptionDefaults = {{1, 0x08},  {2, 0x01},  {4, 0x06},  {5, 0x11},  {7, 0x01},
                                               {27, 0x01}, {30, 0x04}, {32, 0x01}, {33, 0x21}, {34, 0x04},
                                               {35, 0x04}, {41, 0x01}, {44, 0x1C}, {46, 0x30}};

void insertSwitches(platform::Table& table, const char* numberColumn, const std::map<int, quint8>& defaults)
{
    tec1595::InsertNumberedRows(table, numberColumn, kEntries, [&defaults](platform::Table& t, int number) {
        // A number without a map entry still gets its row, with the byte 0. Key 3 finds 0x42, so
        // Bit2 and Bit7 are set; key 4 is not in the map and gets 0.
        const auto it = defaults.find(number);
        tec1595::SetSwitches(t, it == defaults.end() ? 0 : it->second);
    });
}

}  // namespace

const FileSpec* tEcrPrgTEC1595FunctionKeys::Spec() const { return &kFunctionKeys; }
const FileSpec* tEcrPrgTEC1595KeyStatus::Spec() const { return &kKeyStatus; }
const FileSpec* tEcrPrgTEC1595SystemOptions::Spec() const { return &kSystemOptions; }

void tEcrPrgTEC1595FunctionKeys::FillDefaults(platform::Table& table)
{
    tec1595::InsertNumberedRows(table, "KeyNumber", kKeys, [](platform::Table& t, int) {
        // The names built here, "Key1" to "Key10", must match the columns STEP declares.
        for (int step = 1; step <= 10; ++step)
            t.setValue(tec1595::NumberedColumn("Key", step), 0);
    });
}

void tEcrPrgTEC1595KeyStatus::FillDefaults(platform::Table& table)
{
    insertSwitches(table, "KeyNumber", kKeyStatusDefaults);
}

void tEcrPrgTEC1595SystemOptions::FillDefaults(platform::Table& table)
{
    insertSwitches(table, "OptionNumber", kOptionDefaults);
}
