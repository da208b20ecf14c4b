#include "registers/sam4s7000/programming/functionkeys.h"

#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kRecordBytes = 20;
constexpr int kFlagBits[] = {6, 5, 4, 2, 1, 0};   // an option byte's switches, in order

constexpr const char* kFlags[] = {"bValue1",  "bValue2",  "bValue3",  "bValue4",  "bValue5",
                                  "bValue6",  "bValue7",  "bValue8",  "bValue9",  "bValue10",
                                  "bValue11", "bValue12", "bValue13", "bValue14", "bValue15",
                                  "bValue16", "bValue17", "bValue18", "bValue19", "bValue20"};
constexpr const char* kNumbers[] = {"iValue1", "iValue2", "iValue3", "iValue4", "iValue5"};

bool between(int key, int first, int last) { return key >= first && key <= last; }
bool oneOf(int key, std::initializer_list<int> keys)
{
    for (int k : keys)
        if (k == key)
            return true;
    return false;
}

// What each of the key-dependent bytes holds for a key.
enum class Byte16 { Flags, Bits456, Bcd };
enum class Byte18 { Flags, TwoFlagsAndBits, Bcd };
struct Form {
    bool mills = false;   // the limit in thousandths
    Byte16 byte16 = Byte16::Flags;
    bool bcd17 = false;
    Byte18 byte18 = Byte18::Flags;
    bool bcd19 = false;

    int index() const { return (((int(mills) * 3 + int(byte16)) * 2 + int(bcd17)) * 3 + int(byte18)) * 2 + int(bcd19); }
};
constexpr int kForms = 2 * 3 * 2 * 3 * 2;

Form formOf(int key)
{
    Form f;
    f.mills = between(key, 157, 166);
    f.byte16 = key == 23 ? Byte16::Bits456 : key == 190 ? Byte16::Bcd : Byte16::Flags;
    f.bcd17 = between(key, 26, 30) || between(key, 136, 145);
    if (oneOf(key, {18, 38, 39, 147, 223}) || between(key, 26, 30) || between(key, 136, 145))
        f.byte18 = Byte18::Bcd;
    else if (key == 21 || between(key, 119, 134))
        f.byte18 = Byte18::TwoFlagsAndBits;
    f.bcd19 = between(key, 119, 134) || between(key, 197, 200) || between(key, 214, 217);
    return f;
}

// The columns in table order, each placed as `form` places it or kept on the PC.
std::vector<FieldSpec> fieldsOf(const Form& form)
{
    std::vector<FieldSpec> fields{
        field::PcOnly("KeyNum", FieldType::Integer),
        field::Text("Description", 0, 12),
        field::Number("Halo", 12, 4).scaled(form.mills ? 3 : 2),
    };
    const auto flag = [](int n, int byte, int bit) { return field::Flag(kFlags[n - 1], byte, 1, bit); };
    const auto pcFlag = [](int n) { return field::PcOnly(kFlags[n - 1], FieldType::Boolean); };
    for (int n = 1; n <= 20; ++n) {
        const int slot = (n - 1) % 6;
        if (n <= 6)
            fields.push_back(form.byte16 == Byte16::Flags ? flag(n, 16, kFlagBits[slot]) : pcFlag(n));
        else if (n <= 12)
            fields.push_back(!form.bcd17 ? flag(n, 17, kFlagBits[slot]) : pcFlag(n));
        else if (n <= 18)
            fields.push_back(form.byte18 == Byte18::Flags || (form.byte18 == Byte18::TwoFlagsAndBits && n <= 14)
                                 ? flag(n, 18, kFlagBits[slot])
                                 : pcFlag(n));
        else
            fields.push_back(!form.bcd19 ? flag(n, 19, n == 19 ? 6 : 5) : pcFlag(n));
    }
    fields.push_back(form.byte16 == Byte16::Bits456 ? field::Bits(kNumbers[0], 16, 1, 4, 3)
                     : form.byte16 == Byte16::Bcd   ? field::Number(kNumbers[0], 16, 1)
                                                    : field::PcOnly(kNumbers[0], FieldType::Integer));
    fields.push_back(form.bcd17 ? field::Number(kNumbers[1], 17, 1) : field::PcOnly(kNumbers[1], FieldType::Integer));
    fields.push_back(form.byte18 == Byte18::Bcd               ? field::Number(kNumbers[2], 18, 1)
                     : form.byte18 == Byte18::TwoFlagsAndBits ? field::Bits(kNumbers[2], 18, 1, 0, 3)
                                                              : field::PcOnly(kNumbers[2], FieldType::Integer));
    fields.push_back(form.bcd19 ? field::Number(kNumbers[3], 19, 1) : field::PcOnly(kNumbers[3], FieldType::Integer));
    fields.push_back(field::PcOnly(kNumbers[4], FieldType::Integer));
    return fields;
}

constexpr IndexSpec kIndexes[] = {{"", "KeyNum", IndexOption::Primary}};

// Every form's fields and layout, made once; form 0 (every switch placed, the limit in
// hundredths) is the file's declared layout.
struct Layouts {
    std::array<std::vector<FieldSpec>, kForms> fields;
    std::array<RecordLayout, kForms> layouts;
    Layouts()
    {
        for (int m = 0; m < 2; ++m)
            for (int b16 = 0; b16 < 3; ++b16)
                for (int b17 = 0; b17 < 2; ++b17)
                    for (int b18 = 0; b18 < 3; ++b18)
                        for (int b19 = 0; b19 < 2; ++b19) {
                            const Form form{bool(m), Byte16(b16), bool(b17), Byte18(b18), bool(b19)};
                            const int i = form.index();
                            fields[size_t(i)] = fieldsOf(form);
                            layouts[size_t(i)] = RecordLayout{fields[size_t(i)], kIndexes, kRecordBytes};
                        }
    }
};

const Layouts& layouts()
{
    static const Layouts all;
    return all;
}

const FileSpec& spec()
{
    static const FileSpec file{.className = "tEcrPrgSam4s7000FunctionKeys",
                               .prgName = "Function Keys",
                               .layout = layouts().layouts[0],
                               .recordsPerBlock = 65,
                               .fileNumber = 2,
                               .defaultsPerRecord = false};
    return file;
}

// `row`'s values read through `layout` (the same columns in the same order).
RecordRow viewedAs(const RecordLayout& layout, const RecordRow& row)
{
    std::vector<const QVariant*> values;
    values.reserve(size_t(row.size()));
    for (int i = 0; i < row.size(); ++i)
        values.push_back(&row.at(i));
    return RecordRow::viewing(layout, std::move(values));
}

int keyOf(const RecordRow& row)
{
    const QVariant& key = row.value(u"KeyNum");
    return key.isNull() ? 0 : int(key.toLongLong());
}

// The default texts from key 1 on: a name, or a run of `count` names numbered from 1.
struct Names {
    const char* text;
    int count = 0;
};
constexpr Names kDefaultNames[] = {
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

const std::vector<QString>& defaultNames()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> out{QString()};   // no key 0
        for (const Names& n : kDefaultNames) {
            if (n.count == 0)
                out.push_back(QLatin1String(n.text));
            for (int i = 1; i <= n.count; ++i)
                out.push_back(QLatin1String(n.text) + QString::number(i));
        }
        return out;
    }();
    return names;
}

// The switches a default key has on.
std::vector<int> defaultFlags(int key)
{
    if (oneOf(key, {16, 242}))
        return {3};
    if (oneOf(key, {18, 21, 55}) || between(key, 119, 134))
        return {7};
    if (between(key, 136, 145))
        return {3, 4, 5};
    if (key == 147)
        return {1, 2, 4};
    if (key == 191)
        return {2};
    if (oneOf(key, {193, 224}))
        return {1, 2, 3, 4, 5, 6};
    if (between(key, 197, 200))
        return {3, 7, 8, 9, 10};
    if (between(key, 214, 217))
        return {9, 10};
    if (between(key, 232, 234))
        return {2, 3, 4, 5, 6, 7};
    return {};
}

}  // namespace

const FileSpec* tEcrPrgSam4s7000FunctionKeys::Spec() const
{
    return &spec();
}

const RecordLayout& tEcrPrgSam4s7000FunctionKeys::LayoutOf(int key)
{
    return layouts().layouts[size_t(formOf(key).index())];
}

void tEcrPrgSam4s7000FunctionKeys::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const RecordLayout& layout = LayoutOf(RowNumber(recIndex));
    if (&layout == row.layout())
        return tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    RecordRow keyed = viewedAs(layout, row);
    tEcrPrgSam4s7000::DecodeRecord(keyed, buffer, offset, recIndex);
    for (int i = 0; i < keyed.size(); ++i)
        row[i] = keyed.at(i);
}

void tEcrPrgSam4s7000FunctionKeys::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    tEcrPrgSam4s7000::EncodeRecord(buffer, viewedAs(LayoutOf(keyOf(row)), row), offset, recIndex);
}

QString tEcrPrgSam4s7000FunctionKeys::CheckRow(const RecordRow& row) const
{
    return tEcrPrgSam4s7000::CheckRow(viewedAs(LayoutOf(keyOf(row)), row));
}

QString tEcrPrgSam4s7000FunctionKeys::DefaultDescription(int key)
{
    const std::vector<QString>& names = defaultNames();
    // the register's own text "CHECK ENDORSE" is one character longer than the key's 12;
    // the register cuts it so, and the table holds what the register holds
    return key >= 1 && key < int(names.size()) ? names[size_t(key)].left(12) : QString();
}

void tEcrPrgSam4s7000FunctionKeys::ClearFunctionKeyRow(platform::Table& table)
{
    table.setValue(QStringLiteral("Halo"), 0.0);
    for (const char* flag : kFlags)
        table.setValue(QLatin1String(flag), false);
    for (const char* number : kNumbers)
        table.setValue(QLatin1String(number), 0);
}

void tEcrPrgSam4s7000FunctionKeys::InsertDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    platform::Transaction transaction = table.session().transaction();
    for (int key = 1; key <= kKeys; ++key) {
        table.append();
        table.setValue(QStringLiteral("KeyNum"), key);
        table.setValue(QStringLiteral("Description"), DefaultDescription(key));
        ClearFunctionKeyRow(table);
        for (int flag : defaultFlags(key))
            table.setValue(QLatin1String(kFlags[flag - 1]), true);
        table.post();
    }
    transaction.commit();
}
