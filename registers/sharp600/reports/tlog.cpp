/*
 * Turns the register's electronic journal into rows of one wide table, a row for each journal
 * line. DecodeText reads the record type from the first four characters, KindOf finds the table
 * entry whose range holds it, and decodeFields fills the columns of that entry's field group,
 * leaving the others unset. A type without an entry is still kept, with its number and its raw
 * characters, while a field that fails to read normally fails the whole record. No state passes
 * from one record to the next.
 */
#include "registers/sharp600/reports/tlog.h"

#include <functional>
#include <stdexcept>

namespace {

using Fields = tEcrRptSharp600TLog::Fields;
// The journal carries codes without names; this fills "PLU Desc" on item lines and "Descriptor" on
// customer lines.
constexpr const char* kJournalNoName = "Undefined";

// clang-format off
constexpr tEcrRptSharp600TLog::Kind kJournalKinds[] = {
    {1,     1,     "Record Header",            Fields::Header},
    {100,   100,   "Department",               Fields::Department},
    {200,   200,   "PLU/SUB Dept",             Fields::Item},
    {211,   211,   "Link PLU Original",        Fields::Item},
    {212,   212,   "Link PLU Tide",            Fields::Item},
    {250,   250,   "Combo PLU Original",       Fields::Item},
    {251,   251,   "Combo PLU Tide",           Fields::Item},
    {280,   280,   "UPC Dept",                 Fields::UpcItem},
    {301,   309,   "% %1",                     Fields::Percent,       300},
    {401,   409,   "(-) %1",                   Fields::Minus,         400},
    {501,   509,   "Subtotal % %1",            Fields::Percent,       500},
    {601,   609,   "Subtotal (-) %1",          Fields::SubtotalMinus, 600},
    {1201,  1202,  "Cash %1",                  Fields::Amount,        1200},
    {1301,  1304,  "Check %1",                 Fields::Amount,        1300},
    {1311,  1314,  "Tax %1",                   Fields::Amount,        1310},
    {1401,  1408,  "Charge %1",                Fields::Amount,        1400},
    {1411,  1418,  "Charge %1 Refund",         Fields::Amount,        1410},
    {1420,  1420,  "Max Tax Gross (+)",        Fields::AmountF2},
    {1430,  1430,  "Man Tax Refund (-)",       Fields::AmountF2},
    {1501,  1508,  nullptr,                    Fields::Change,        1500},
    {1911,  1914,  "Cash 1 Conversion %1",     Fields::Amount,        1910},
    {1921,  1924,  "Cash 2 Conversion %1",     Fields::Amount,        1920},
    {2100,  2100,  "Non-Add Non Compulsory",   Fields::NonAdd},
    {2101,  2101,  "Non-Add Compulsory",       Fields::NonAdd},
    {2200,  2200,  "No Sale",                  Fields::None},
    {10001, 10002, "RA %1 (Direct)",           Fields::Amount,        10000},
    {10101, 10102, "RA %1 (Tend Total)",       Fields::Amount,        10100},
    {10301, 10302, "PO %1 (Direct)",           Fields::Amount,        10300},
    {10401, 10402, "PO %1 (Tend Total)",       Fields::Amount,        10400},
    {11800, 11800, "RA Empl Sales",            Fields::Employee},
    {11801, 11802, "RA %1 Empl Sales",         Fields::Employee,      11800},
    {12300, 12300, nullptr,                    Fields::Customer},
    {12500, 12500, nullptr,                    Fields::Customer},
};
// clang-format on

constexpr const char* kHeaderFlags32[] = {"Reorder", "Item On", "Final Key", "Print Tax Exists"};
// The place in the array is the bit number. Bit 0 has no column, so a null entry holds its place
// and the loop over these names must start at 1. A flag byte of 06 sets "Trans In" and "Trans
// Out".
constexpr const char* kHeaderFlags34[] = {nullptr, "Trans In", "Trans Out", "BT", "GC Rcpt", "Copy Rcpt", "Train Mode"};
// Tender kinds of a change line (position 48).
constexpr const char* kChangeKinds[] = {"Change Cash ", "Change Check ", "Change Charge ", "Change Conv "};

// The Boolean columns from "Reorder" to "Train Mode" are filled by the names in the two flag
// arrays above, so a column renamed here must be renamed there as well.
constexpr FieldSpec kTLogFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Poll Id", FieldType::Integer),
    field::PcOnly("Index", FieldType::Integer),
    field::PcOnly("Rec Type", FieldType::Integer),
    field::PcOnly("Descriptor", FieldType::String, 48),
    field::PcOnly("FMode", FieldType::Integer),
    field::PcOnly("Date", FieldType::String, 8),
    field::PcOnly("Week", FieldType::Integer),
    field::PcOnly("Time", FieldType::String, 5),
    field::PcOnly("MNo", FieldType::Integer),
    field::PcOnly("CCNo", FieldType::Integer),
    field::PcOnly("Clerk Num", FieldType::Integer),
    field::PcOnly("Reorder", FieldType::Boolean),
    field::PcOnly("Item On", FieldType::Boolean),
    field::PcOnly("Final Key", FieldType::Boolean),
    field::PcOnly("Print Tax Exists", FieldType::Boolean),
    field::PcOnly("Trans In", FieldType::Boolean),
    field::PcOnly("Trans Out", FieldType::Boolean),
    field::PcOnly("BT", FieldType::Boolean),
    field::PcOnly("GC Rcpt", FieldType::Boolean),
    field::PcOnly("Copy Rcpt", FieldType::Boolean),
    field::PcOnly("Train Mode", FieldType::Boolean),
    field::PcOnly("Employee Num", FieldType::Float),
    field::PcOnly("Not Calc", FieldType::Boolean),
    field::PcOnly("Dept Code", FieldType::Integer),
    field::PcOnly("PLU Code", FieldType::Float),
    field::PcOnly("PLU Desc", FieldType::String, 32),
    field::PcOnly("Combo Num", FieldType::Integer),
    field::PcOnly("Price Shift", FieldType::Integer),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("Price", FieldType::Currency),
    field::PcOnly("Rate", FieldType::Float),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("F2", FieldType::Integer),
    field::PcOnly("F3", FieldType::Integer),
    field::PcOnly("Non Add Code", FieldType::Float),
    field::PcOnly("Employee Code", FieldType::Float),
    field::PcOnly("Label", FieldType::String, 52),
};
// "Index" takes the record's running number, which keeps journal lines in their original order and
// must be unique within the poll.
constexpr IndexSpec kTLogIndexes[] = {{"", "PollId;Index", IndexOption::Primary}};

// Area X2/Z2 only, the four print choices, read and reset, register list.
constexpr ReportSpec kTLogReport{.className = "tEcrRptSharp600TLog",
                           .reportName = "T-LOG",
                           .layout = {kTLogFields, kTLogIndexes, 33},
                           .fileNumber = 136,
                           .options = 69090};

// The amount at 38 (S10, cents) and the F2 and F3 at 48 and 50.
void amountF2F3(RecordRow& row, const SharpTextRecord& r, bool f3 = true)
{
    // Nine digits and a sign: 1250 is stored as 12.50. The amount stands at the same place in most
    // field groups, including those that read it without this helper.
    row.setValue("Amount", r.number(38, 10, true) / 100.0);
    row.setValue("F2", r.number(48, 2));
    if (f3)
        row.setValue("F3", r.number(50, 2));
}

// A number whose read fails counts 0 (a non-add line keeps its other field).
qint64 orZero(const std::function<qint64()>& read)
{
    // A failure caught here does not reach DecodeText, which would otherwise reject the whole
    // record because of one field.
    try {
        return read();
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::span<const tEcrRptSharp600TLog::Kind> tEcrRptSharp600TLog::TLogKinds()
{
    // The span looks into a constant table that lives as long as the program, so callers may keep
    // it.
    return kJournalKinds;
}

const tEcrRptSharp600TLog::Kind* tEcrRptSharp600TLog::KindOf(int type)
{
    // Both ends of a range belong to it, and the ranges do not overlap, so the order of the
    // entries does not matter. Types in the gaps, such as 310, give null. The pointer leads into
    // the constant table and stays valid.
    for (const Kind& k : kJournalKinds)
        if (type >= k.from && type <= k.to)
            return &k;
    return nullptr;
}

QString tEcrRptSharp600TLog::JournalDate(int yy, int mm, int dd)
{
    // The year keeps two digits, unlike in ShortDate: 24, 3 and 9 give "3/9/24". The longest
    // result, such as "12/31/24", just fills the column's 8 characters.
    return QStringLiteral("%1/%2/%3").arg(mm).arg(dd).arg(yy, 2, 10, QLatin1Char('0'));
}

const ReportSpec* tEcrRptSharp600TLog::Spec() const { return &kTLogReport; }

QString tEcrRptSharp600TLog::GetReportJobCode() const
{
    return GetOption(ReportOption::RetrievalType) == 1 ? QStringLiteral("5999") : QString();
}

void tEcrRptSharp600TLog::DecodeText(RecordRow& row, const SharpTextRecord& r)
{
    qint64 type = 0;
    try {
        type = r.number(0, 4);
    } catch (const std::exception&) {
        // Without a type no field can be placed, so the record fails here with a message of its
        // own, which replaces the reader's.
        throw std::runtime_error("Could not get record type");
    }
    // Written before the lookup, so a type that the table does not list still shows its number.
    row.setValue("Rec Type", type);
    if (const Kind* kind = KindOf(int(type))) {
        try {
            decodeFields(row, r, *kind, int(type));
        } catch (const std::exception&) {
            // The message names the record type but not the field, and the reader's own text is
            // dropped. Columns set before the failure remain in the row.
            throw std::runtime_error(QStringLiteral("CASE Statement error on record type: %1").arg(type).toStdString());
        }
    }
    // The first 52 characters are kept as they came, whether the type is known or not. This read
    // stands outside the handler above, so its range error reaches the caller unchanged.
    row.setValue("Label", QString::fromLatin1(r.raw(0, 52)));
}

void tEcrRptSharp600TLog::decodeFields(RecordRow& row, const SharpTextRecord& r, const Kind& kind, int type) const
{
    if (kind.descriptor) {
        const QString descriptor = QString::fromLatin1(kind.descriptor);
        // The base turns the type into the number of the key: 1312 with base 1310 gives "Tax 2",
        // and 305 with base 300 gives "% 5". Entries for a single type can lack a place for a
        // number, so their text is used as it is.
        row.setValue("Descriptor", kind.from == kind.to ? descriptor : descriptor.arg(type - kind.base));
    }
    // Shared by the groups that name a department and an item. Only the place and the width of the
    // item code vary; the department is always read at 4.
    const auto item = [&](int codeAt, int codeWidth) {
        row.setValue("Dept Code", r.number(4, 2));
        row.setValue("PLU Code", double(r.number(codeAt, codeWidth)));
        row.setValue("PLU Desc", kJournalNoName);
    };
    switch (kind.fields) {
    case Fields::None:
        break;
    case Fields::Header: {
        row.setValue("FMode", r.number(4, 2));
        row.setValue("Date", JournalDate(int(r.number(6, 2)), int(r.number(8, 2)), int(r.number(10, 2))));
        row.setValue("Week", r.number(12, 2));
        row.setValue("Time", ShortTime(int(r.number(14, 2)), int(r.number(16, 2))));
        row.setValue("MNo", r.number(18, 6));
        row.setValue("CCNo", r.number(24, 4));
        row.setValue("Clerk Num", r.number(28, 4));
        // Two hex digits make a byte whose bits match the array places: 05 at position 32 sets
        // "Reorder" and "Final Key" and clears the other two.
        const qint64 flags32 = r.hex(32, 2), flags34 = r.hex(34, 2);
        for (int bit = 0; bit < int(std::size(kHeaderFlags32)); ++bit)
            row.setValue(kHeaderFlags32[bit], ((flags32 >> bit) & 1) != 0);
        for (int bit = 1; bit < int(std::size(kHeaderFlags34)); ++bit)
            row.setValue(kHeaderFlags34[bit], ((flags34 >> bit) & 1) != 0);
        row.setValue("Employee Num", double(r.number(36, 12)));
        // Only the lowest bit of this byte is used; the others are ignored.
        row.setValue("Not Calc", (r.hex(48, 2) & 1) != 0);
        break;
    }
    case Fields::Department:
        // A department line has no item code, so the helper above does not fit: it would also read
        // a "PLU Code".
        row.setValue("Dept Code", r.number(4, 2));
        row.setValue("PLU Desc", kJournalNoName);
        // Seven digits and a sign, in thousandths: 1500 is stored as 1.5. Item and (-) lines store
        // the quantity the same way.
        row.setValue("Quantity", r.number(20, 8, true) / 1000.0);
        row.setValue("Price", r.number(28, 10, true) / 100.0);
        amountF2F3(row, r);
        break;
    case Fields::Item:
    case Fields::UpcItem:
        // A UPC needs 13 digits, more than the usual place holds, and stands at 53. It ends at 66,
        // the last character of the 33-byte record, so a record cut short fails here.
        if (kind.fields == Fields::Item)
            item(6, 6);
        else
            item(53, 13);
        row.setValue("Combo Num", r.number(12, 2));
        row.setValue("Price Shift", r.number(18, 2));
        row.setValue("Quantity", r.number(20, 8, true) / 1000.0);
        row.setValue("Price", r.number(28, 10, true) / 100.0);
        amountF2F3(row, r);
        break;
    case Fields::Percent:
        item(6, 6);
        // The rate stands where other lines have the price and also counts hundredths: 1050 is
        // 10.5.
        row.setValue("Rate", r.number(28, 10, true) / 100.0);
        amountF2F3(row, r);
        break;
    case Fields::Minus:
        item(6, 6);
        row.setValue("Quantity", r.number(20, 8, true) / 1000.0);
        row.setValue("Price", r.number(28, 10, true) / 100.0);
        amountF2F3(row, r);
        break;
    case Fields::SubtotalMinus:
        // Unlike the subtotal percent lines, which share the Percent group, these lines read no
        // department or item code.
        amountF2F3(row, r);
        break;
    case Fields::Amount:
        row.setValue("Amount", r.number(38, 10, true) / 100.0);
        break;
    case Fields::AmountF2:
        // These lines take F2 but leave F3 unset.
        amountF2F3(row, r, false);
        break;
    case Fields::Change: {
        // The tender kind only names the line; an unknown kind leaves it unnamed.
        const qint64 tender = r.number(48, 2);
        // Type 1502 with tender 1 becomes "Change Check 2". The table gives these types no
        // descriptor because the name depends on the record as well as on the type. The tender
        // stands where other lines have F2, so F2 stays unset.
        if (tender >= 0 && tender < qint64(std::size(kChangeKinds)))
            row.setValue("Descriptor", QString::fromLatin1(kChangeKinds[tender]) + QString::number(type - kind.base));
        row.setValue("Amount", r.number(38, 10, true) / 100.0);
        break;
    }
    case Fields::NonAdd:
        // The two reads are guarded separately, so a failure in one does not cost the other. Other
        // field groups have no such fallback.
        row.setValue("Non Add Code", double(orZero([&] { return r.number(4, 16); })));
        row.setValue("Amount", double(orZero([&] { return r.number(36, 10, true); })));
        break;
    case Fields::Employee:
        row.setValue("Employee Code", double(r.number(6, 10)));
        row.setValue("Amount", r.number(38, 10, true) / 100.0);
        break;
    case Fields::Customer:
        // The code is read (a record without one fails) but no customer table names it.
        r.number(5, 13);
        // The table has no descriptor for customer lines, so this is the only text the column
        // receives.
        row.setValue("Descriptor", kJournalNoName);
        break;
    }
}
