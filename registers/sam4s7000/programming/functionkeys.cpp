/*
 * Function key rows share one set of columns, but the last four bytes of a key's 20-byte record
 * change meaning with the key number. keyFormOf turns a key into a form, KeyLayouts builds a
 * layout for every possible form once, and LayoutOf joins the two. Decoding, encoding and checking
 * each view the row through its key's layout and leave the work to the base class. Decoding takes
 * the key from the record's place, the other two from the row's KeyNum. The rest supplies the
 * default texts and switches that FillDefaults writes into an empty table.
 */
#include "registers/sam4s7000/programming/functionkeys.h"

#include "registers/sam4s7000/programming/namelist.h"

#include "platform/table/table.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kFunctionKeyBytes = 20;
constexpr int kOptionBits[] = {6, 5, 4, 2, 1, 0};   // an option byte's switches, in order

// Switch n is entry n - 1, here and in the number names below.
constexpr const char* kKeyFlags[] = {"bValue1",  "bValue2",  "bValue3",  "bValue4",  "bValue5",
                                  "bValue6",  "bValue7",  "bValue8",  "bValue9",  "bValue10",
                                  "bValue11", "bValue12", "bValue13", "bValue14", "bValue15",
                                  "bValue16", "bValue17", "bValue18", "bValue19", "bValue20"};
constexpr const char* kKeyNumbers[] = {"iValue1", "iValue2", "iValue3", "iValue4", "iValue5"};

// Both ends belong to the range.
bool keyBetween(int key, int first, int last) { return key >= first && key <= last; }
bool keyOneOf(int key, std::initializer_list<int> keys)
{
    for (int k : keys)
        if (k == key)
            return true;
    return false;
}

// What each of the key-dependent bytes holds for a key.
enum class KeyByte16 { Flags, Bits456, Bcd };
enum class KeyByte18 { Flags, TwoFlagsAndBits, Bcd };
struct KeyForm {
    bool mills = false;   // the limit in thousandths
    KeyByte16 byte16 = KeyByte16::Flags;
    bool bcd17 = false;
    KeyByte18 byte18 = KeyByte18::Flags;
    bool bcd19 = false;

    // Packs the five choices into one number, each multiplied by the count of values of the next:
    // key 27 (numbers in bytes 17 and 18) gives ((0 * 2 + 1) * 3 + 2) * 2 + 0 = 10, and key 160
    // (only the limit differs) gives 36. Distinct forms never share a number, and the largest is
    // 71.
    int index() const { return (((int(mills) * 3 + int(byte16)) * 2 + int(bcd17)) * 3 + int(byte18)) * 2 + int(bcd19); }
};
// The product of the choices in index(), 72. A value added to either enum has to change this, the
// factors in index() and the loops in KeyLayouts together, or forms collide or fall outside the
// arrays.
constexpr int kKeyForms = 2 * 3 * 2 * 3 * 2;

KeyForm keyFormOf(int key)
{
    // Each byte is decided on its own, so one key may differ in several: key 120 has a number in
    // byte 18 and another in byte 19. A key that no range names, 0 or 300 included, keeps form 0.
    KeyForm f;
    f.mills = keyBetween(key, 157, 166);
    f.byte16 = key == 23 ? KeyByte16::Bits456 : key == 190 ? KeyByte16::Bcd : KeyByte16::Flags;
    f.bcd17 = keyBetween(key, 26, 30) || keyBetween(key, 136, 145);
    if (keyOneOf(key, {18, 38, 39, 147, 223}) || keyBetween(key, 26, 30) || keyBetween(key, 136, 145))
        f.byte18 = KeyByte18::Bcd;
    else if (key == 21 || keyBetween(key, 119, 134))
        f.byte18 = KeyByte18::TwoFlagsAndBits;
    f.bcd19 = keyBetween(key, 119, 134) || keyBetween(key, 197, 200) || keyBetween(key, 214, 217);
    return f;
}

// The columns in table order, each placed as `form` places it or kept on the PC.
std::vector<FieldSpec> keyFieldsOf(const KeyForm& form)
{
    // Whatever the form, the result is the same 28 columns in the same order; only their placing
    // changes. The row views and the copy in DecodeRecord match values by position and would mix
    // up columns if a form left one out.
    std::vector<FieldSpec> fields{
        field::PcOnly("KeyNum", FieldType::Integer),
        field::Text("Description", 0, 12),
        field::Number("Halo", 12, 4).scaled(form.mills ? 3 : 2),
    };
    const auto flag = [](int n, int byte, int bit) { return field::Flag(kKeyFlags[n - 1], byte, 1, bit); };
    const auto pcFlag = [](int n) { return field::PcOnly(kKeyFlags[n - 1], FieldType::Boolean); };
    for (int n = 1; n <= 20; ++n) {
        // The switch's place among the six of its byte: switch 14 has slot 1, so bit 5 of byte 18.
        const int slot = (n - 1) % 6;
        if (n <= 6)
            fields.push_back(form.byte16 == KeyByte16::Flags ? flag(n, 16, kOptionBits[slot]) : pcFlag(n));
        else if (n <= 12)
            fields.push_back(!form.bcd17 ? flag(n, 17, kOptionBits[slot]) : pcFlag(n));
        else if (n <= 18)
            fields.push_back(form.byte18 == KeyByte18::Flags || (form.byte18 == KeyByte18::TwoFlagsAndBits && n <= 14)
                                 ? flag(n, 18, kOptionBits[slot])
                                 : pcFlag(n));
        else
            fields.push_back(!form.bcd19 ? flag(n, 19, n == 19 ? 6 : 5) : pcFlag(n));
    }
    // Bits takes three bits from bit 4 up, so 5 is stored as 50 hex and 7 is the largest value. As
    // one BCD byte the number may go to 99.
    fields.push_back(form.byte16 == KeyByte16::Bits456 ? field::Bits(kKeyNumbers[0], 16, 1, 4, 3)
                     : form.byte16 == KeyByte16::Bcd   ? field::Number(kKeyNumbers[0], 16, 1)
                                                    : field::PcOnly(kKeyNumbers[0], FieldType::Integer));
    fields.push_back(form.bcd17 ? field::Number(kKeyNumbers[1], 17, 1) : field::PcOnly(kKeyNumbers[1], FieldType::Integer));
    // Beside the two switches the number has bits 0 to 2: bValue13 with a 5 gives 45 hex.
    fields.push_back(form.byte18 == KeyByte18::Bcd               ? field::Number(kKeyNumbers[2], 18, 1)
                     : form.byte18 == KeyByte18::TwoFlagsAndBits ? field::Bits(kKeyNumbers[2], 18, 1, 0, 3)
                                                              : field::PcOnly(kKeyNumbers[2], FieldType::Integer));
    fields.push_back(form.bcd19 ? field::Number(kKeyNumbers[3], 19, 1) : field::PcOnly(kKeyNumbers[3], FieldType::Integer));
    fields.push_back(field::PcOnly(kKeyNumbers[4], FieldType::Integer));
    return fields;
}

constexpr IndexSpec kFunctionKeyIndexes[] = {{"", "KeyNum", IndexOption::Primary}};

// Every form's fields and layout, made once; form 0 (every switch placed, the limit in
// hundredths) is the file's declared layout.
struct KeyLayouts {
    std::array<std::vector<FieldSpec>, kKeyForms> fields;
    std::array<RecordLayout, kKeyForms> byForm;
    KeyLayouts()
    {
        for (int m = 0; m < 2; ++m)
            for (int b16 = 0; b16 < 3; ++b16)
                for (int b17 = 0; b17 < 2; ++b17)
                    for (int b18 = 0; b18 < 3; ++b18)
                        for (int b19 = 0; b19 < 2; ++b19) {
                            // The loops run through every value of the five choices, so each of
                            // the 72 slots is filled, including forms that no key takes.
                            const KeyForm form{bool(m), KeyByte16(b16), bool(b17), KeyByte18(b18), bool(b19)};
                            const int i = form.index();
                            fields[size_t(i)] = keyFieldsOf(form);
                            byForm[size_t(i)] = RecordLayout{fields[size_t(i)], kFunctionKeyIndexes, kFunctionKeyBytes};
                        }
    }
};

const KeyLayouts& keyLayouts()
{
    // Built on the first call and kept until the program ends, so references to a layout stay
    // valid and rows may hold on to them.
    static const KeyLayouts all;
    return all;
}

const FileSpec& functionKeysSpec()
{
    // Made at run time, as the field lists are vectors. Asking keyLayouts() here has the layouts
    // built before the spec, whichever is wanted first.
    static const FileSpec file{.className = "tEcrPrgSam4s7000FunctionKeys",
                               .prgName = "Function Keys",
                               .layout = keyLayouts().byForm[0],
                               .recordsPerBlock = 65,
                               .fileNumber = 2,
                               .defaultsPerRecord = false};
    return file;
}

// `row`'s values read through `layout` (the same columns in the same order).
RecordRow keyViewedAs(const RecordLayout& layout, const RecordRow& row)
{
    // The view gets pointers to the row's values and not copies, so the row must outlive it and
    // keep its size meanwhile.
    std::vector<const QVariant*> values;
    values.reserve(size_t(row.size()));
    for (int i = 0; i < row.size(); ++i)
        values.push_back(&row.at(i));
    return RecordRow::viewing(layout, std::move(values));
}

int functionKeyOf(const RecordRow& row)
{
    const QVariant& key = row.value(u"KeyNum");
    // An empty KeyNum counts as key 0, which has form 0, so a row without a number can still be
    // checked.
    return key.isNull() ? 0 : int(key.toLongLong());
}

// The default texts from key 1 on.
constexpr NameRun kFunctionKeyNames[] = {
    {"", 10}, {"00"}, {"000"}, {"ADD CHECK"}, {"BACK SPACE"}, {"BOLD"}, {"CANCEL"}, {"CAPS"}, {"CASH"},
    {"TIP DECLARE"}, {""}, {"CHECK"}, {"CHECK CASH"}, {"CHECK ENDORSE"}, {"CLEAR"}, {"CONTINUE"}, {"CURR.CONV", 5},
    {"CUR DOWN"}, {"CUR LEFT"}, {"CUR RIGHT"}, {"CUR UP"}, {"."}, {"DELETE"}, {"DONE"}, {"DRIVE THRU"}, {"EAT IN"},
    {"EMPLPOYEE"}, {"EMPLOYEE", 10}, {"ENTER"}, {"ERR.CORR."}, {"FD/S SHIFT"}, {"FD/S SUBTL"}, {"FD/S TEND"},
    {"GUEST #"}, {"HOLD"}, {"INACTIVE"}, {"KEYBD LVL", 5}, {"LIST CHECK", 4}, {"MACRO OFF"}, {"MACRO P"},
    {"MACRO PAUSE"}, {"MACRO R"}, {"MACRO S"}, {"MACRO SET"}, {"MACRO VOID"}, {"MACRO X"}, {"MACRO Z"},
    {"Macro", 40}, {"MACRO #"}, {"MDSE RETURN"}, {"MISC TEND", 16}, {"MISC TEND #"}, {"MODIFIER", 10},
    {"NEXT RECORD"}, {"#/NS"}, {"P/BAL"}, {"PAGE DOWN"}, {"PAGE UP"}, {"PAID OUT", 5}, {"PAID RECALL"}, {"%", 10},
    {"PLU"}, {"PREV.RECORD"}, {"PRICE INQ"}, {"PRICE LVL", 20}, {"PRINT"}, {"PRINT CHECK"}, {"PRINT HOLD"},
    {"PROMO"}, {"PRT SCREEN"}, {"QUIT"}, {"RCPT ON/OFF"}, {"RECALL CHK", 4}, {"RECD ACCT", 5}, {"RECEIPT"},
    {"REPEAT"}, {"SCALE"}, {"SEAT #"}, {"SHIFT"}, {"SPLIT ITEM"}, {"SPLIT PAY"}, {"STOCK INQ"}, {"STORE CHK", 4},
    {"SUBTOTAL"}, {"TABLE 1"}, {"TABLE 2"}, {"TABLE 3"}, {"TABLE 4"}, {"TAKE OUT"}, {"TAX EXEMPT"},
    {"TAX SHIFT", 6}, {"TIME IN/OUT"}, {"TIP", 3}, {"TRANS CHK", 4}, {"TRAY SUBTL"}, {"VALID"}, {"VOID ITEM"},
    {"WASTE"}, {"WLU"}, {"X/TIME"}, {"YES/NO"}, {"PARK ORDER"}, {"SERVE ORDER"}, {"KP ROUTING"}, {"SPLIT CHECK"},
    {"ALPHA TEXT"}, {"NOTFOUND PLL"}, {"NEXT DOLLAR"}, {"PRINT ALL"},
};

const std::vector<QString>& functionKeyNames()
{
    // Indexed by the key itself; DefaultDescription does not use entry 0.
    static const std::vector<QString> names = ExpandNames(kFunctionKeyNames);
    return names;
}

// The switches a default key has on.
std::vector<int> functionKeyFlags(int key)
{
    // Switch numbers from 1. The key groups do not overlap, so the order of the tests does not
    // matter. The numbers returned lie in 1 to 10, bytes 16 and 17, and the keys listed hold
    // switches in the bytes concerned, so no default switch is lost on the way to the register.
    if (keyOneOf(key, {16, 242}))
        return {3};
    if (keyOneOf(key, {18, 21, 55}) || keyBetween(key, 119, 134))
        return {7};
    if (keyBetween(key, 136, 145))
        return {3, 4, 5};
    if (key == 147)
        return {1, 2, 4};
    if (key == 191)
        return {2};
    if (keyOneOf(key, {193, 224}))
        return {1, 2, 3, 4, 5, 6};
    if (keyBetween(key, 197, 200))
        return {3, 7, 8, 9, 10};
    if (keyBetween(key, 214, 217))
        return {9, 10};
    if (keyBetween(key, 232, 234))
        return {2, 3, 4, 5, 6, 7};
    return {};
}

}  // namespace

const FileSpec* tEcrPrgSam4s7000FunctionKeys::Spec() const
{
    return &functionKeysSpec();
}

const RecordLayout& tEcrPrgSam4s7000FunctionKeys::LayoutOf(int key)
{
    // index() stays within 0 to 71 for any key, so no range check is needed.
    return keyLayouts().byForm[size_t(keyFormOf(key).index())];
}

void tEcrPrgSam4s7000FunctionKeys::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The record does not carry its key number, so the form follows from its place: recIndex 149
    // is key 150.
    const RecordLayout& layout = LayoutOf(RowNumber(recIndex));
    if (&layout == row.layout())
        return tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    // The view sees the row's values as const, so what is decoded lands in the view and has to be
    // copied back, column by column.
    RecordRow keyed = keyViewedAs(layout, row);
    tEcrPrgSam4s7000::DecodeRecord(keyed, buffer, offset, recIndex);
    for (int i = 0; i < keyed.size(); ++i)
        row[i] = keyed.at(i);
}

void tEcrPrgSam4s7000FunctionKeys::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The form comes from the row's own KeyNum and not from recIndex, the reverse of decoding.
    tEcrPrgSam4s7000::EncodeRecord(buffer, keyViewedAs(LayoutOf(functionKeyOf(row)), row), offset, recIndex);
}

QString tEcrPrgSam4s7000FunctionKeys::CheckRow(const RecordRow& row) const
{
    // Checks through the layout that encoding uses. A 100 in iValue1 is refused on key 190, whose
    // byte 16 holds two digits, but passes on key 1, whose record has no place for iValue1.
    return tEcrPrgSam4s7000::CheckRow(keyViewedAs(LayoutOf(functionKeyOf(row)), row));
}

QString tEcrPrgSam4s7000FunctionKeys::DefaultDescription(int key)
{
    const std::vector<QString>& names = functionKeyNames();
    // the register's own text "CHECK ENDORSE" is one character longer than the key's 12;
    // the register cuts it so, and the table holds what the register holds
    return key >= 1 && key < int(names.size()) ? names[size_t(key)].left(12) : QString();
}

void tEcrPrgSam4s7000FunctionKeys::ClearFunctionKeyRow(platform::Table& table)
{
    // KeyNum and Description keep what they have; the caller sets those.
    table.setValue(QStringLiteral("Halo"), 0.0);
    for (const char* flag : kKeyFlags)
        table.setValue(QLatin1String(flag), false);
    for (const char* number : kKeyNumbers)
        table.setValue(QLatin1String(number), 0);
}

void tEcrPrgSam4s7000FunctionKeys::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    for (int key = 1; key <= kKeys; ++key) {
        table.append();
        table.setValue(QStringLiteral("KeyNum"), key);
        table.setValue(QStringLiteral("Description"), DefaultDescription(key));
        // Has to come before the switches below, as it would turn them off again.
        ClearFunctionKeyRow(table);
        for (int flag : functionKeyFlags(key))
            table.setValue(QLatin1String(kKeyFlags[flag - 1]), true);
        table.post();
    }
}
