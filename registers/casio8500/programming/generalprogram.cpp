/*
 * Maps a 444-byte record onto named settings by byte offset, using constant tables instead of
 * parsing code. The field table and its index make up the layout, the spec joins that layout to
 * the file code and header size, and CasioSpec returns the spec for the base class to work from.
 * Data goes one way, from the record into the table.
 */
#include "registers/casio8500/programming/generalprogram.h"

namespace {

using casio8500::Digits;

// The consecutive number goes back to its initial value when byte 14 is exactly 10.
QVariant readResetToInitial(const QByteArray& buffer, int pos, const FieldSpec&)
{
    // A BCD byte holds two decimal digits, so 0x10 reads as 10 and gives true, while 0x01 reads as
    // 1 and gives false.
    return casio::readBcd(buffer, pos, 1) == 10;
}

// Several settings share a byte: OrderDate and AddMode both name byte 0 and are told apart only by
// the 4 and the 0.
constexpr FieldSpec kGeneralFields[] = {
    field::Number("MachineNumber", 10, 2),
    Digits("OrderDate", 0, 1, 4, 1),
    Digits("AddMode", 0, 1, 0, 1),
    field::Hook("ResetConsectoInitVal", FieldType::Boolean, 14, 1, readResetToInitial, nullptr),
    Digits("InitialValue", 17, 1, 0, 1),
    Digits("CountryRounding", 19, 1, 4, 1),
    Digits("TaxSystem", 19, 1, 0, 1),
    Digits("BakedGoodsTax", 21, 1, 4, 1),
    field::Flag("DisableAmountTender", 20, 1, 5),
    field::Bits("VLDCompulsory", 20, 1, 6, 1),
    Digits("FoodStamp", 18, 1, 0, 1),
    Digits("LeftDigMax", 22, 1, 4, 1),
    Digits("AlarmLimNumZeros", 22, 1, 0, 1),
    field::Flag("DeptDiscAreaStock", 37, 1, 4),
    field::Flag("DisplayOperGuid", 30, 1, 6),
    field::Bits("SeqRandNum", 35, 1, 2, 1),
    field::Bits("NetTotalIncTax", 32, 1, 4, 1),
    field::Bits("NetTotalIncComm", 32, 1, 1, 1),
    field::Flag("PMFollowsTax", 30, 1, 0).inverted(),
    field::Flag("PMInItemTTL", 32, 1, 0),
};

constexpr IndexSpec kGeneralIndexes[] = {{"", "MachineNumber", IndexOption::Primary}};

// As sends is false, the descriptor stays empty and the hook field has no writer.
constexpr Casio8500FileSpec kGeneralProgram{.file = {.className = "tEcrPrgCasio8500GeneralProgram",
                                                     .prgName = "General Program",
                                                     .layout = {kGeneralFields, kGeneralIndexes, 444},
                                                     .prgNumber = 22,
                                                     .capabilities = kCapSave | kCapMaintainList},
                                            .fileCode = "0022",
                                            .headerSize = 47,
                                            .descriptor = {},
                                            .sends = false,
                                            .allBcd = false};

}  // namespace

const Casio8500FileSpec* tEcrPrgCasio8500GeneralProgram::CasioSpec() const { return &kGeneralProgram; }
