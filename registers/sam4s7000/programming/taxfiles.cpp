/*
 * Describes two register files as tables of fields and adds the one conversion the tables cannot
 * express, between absolute break amounts and the steps from one to the next. The base class
 * converts the declared fields first, because the counts and the untaxed amount it delivers steer
 * the work on the breaks. One routine, writeSteps, both checks a row and writes its steps, so that
 * the check on a row and the send apply the same rules. Amounts are handled as whole cents
 * throughout.
 */
#include "registers/sam4s7000/programming/taxfiles.h"

#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"
#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"

#include <array>
#include <cmath>

namespace {

// The positions follow on from each other: 100 steps of 2 bytes from 11 end at 211, the first sum
// of 3 bytes ends at 214, and the second at 217, where HighHold starts. Changing the number of
// breaks or a width moves all that lies behind.
constexpr int kFirstStep = 11;
constexpr int kNoRepeatTotal = 211;
constexpr int kRepeatTotal = 214;
constexpr int kStepWidth = 2;
static_assert(tEcrPrgSam4s7000TaxTable::kMostStepCents == 9999, "a step's two BCD bytes");
constexpr int kTotalWidth = 3;

// "Break0" .. "Break99", kept for the column names.
struct BreakNames {
    // Eight characters hold the longest name, "Break99", and its closing zero, which the zero
    // initialiser supplies.
    char names[tEcrPrgSam4s7000TaxTable::kBreaks][8] = {};
};
constexpr BreakNames makeBreakNames()
{
    BreakNames b;
    for (int n = 0; n < tEcrPrgSam4s7000TaxTable::kBreaks; ++n) {
        const char prefix[] = "Break";
        int i = 0;
        for (; prefix[i]; ++i)
            b.names[n][i] = prefix[i];
        // The tens digit is written from 10 up only, giving "Break7" and "Break42", never
        // "Break07".
        if (n >= 10)
            b.names[n][i++] = char('0' + n / 10);
        b.names[n][i] = char('0' + n % 10);
    }
    return b;
}
// The field table points into these names instead of owning copies, so they have to live as long
// as the program does.
constexpr BreakNames kBreakNames = makeBreakNames();

// Must equal the number of fields listed ahead of the breaks below. If it were smaller, the loop
// would overwrite the last of them; if larger, empty fields would be left in between.
constexpr int kLeadingFields = 15;
// The breaks are moved by the class (steps, not amounts); the two sums come in as the
// register sends them and go out as worked from the breaks.
constexpr auto kTaxTableFields = [] {
    std::array<FieldSpec, kLeadingFields + tEcrPrgSam4s7000TaxTable::kBreaks> f{
        field::PcOnly("Number", FieldType::Integer),
        field::Number("Rate", 0, 3).scaled(3),
        field::Bits("Type", 3, 1, 5, 2),
        field::Flag("Taxable1", 3, 1, 4),
        field::Flag("Taxable2", 3, 1, 2),
        field::Flag("Taxable3", 3, 1, 1),
        field::Flag("Taxable4", 3, 1, 0),
        field::Flag("Taxable5", 4, 1, 6),
        field::Number("FirstTaxAmt", 5, 2).scaled(2),
        field::Number("NoTaxAmt", 7, 2).scaled(2),
        field::Number("NumOfNoRepeat", 9, 1),
        field::Number("NumOfRepeat", 10, 1),
        field::Number("NoRepeatTtl", kNoRepeatTotal, kTotalWidth).scaled(2).receiveOnly(),
        field::Number("RepeatTtl", kRepeatTotal, kTotalWidth).scaled(2).receiveOnly(),
        field::Number("HighHold", 217, 5).scaled(2),
    };
    // Break n lies at 11 + 2n, so Break0 is at 11 and Break99 at 209. The class itself fills in
    // these columns after the declared fields have been converted.
    for (int n = 0; n < tEcrPrgSam4s7000TaxTable::kBreaks; ++n)
        f[size_t(kLeadingFields + n)] =
            field::Custom(kBreakNames.names[n], FieldType::Currency, kFirstStep + kStepWidth * n, kStepWidth);
    return f;
}();
constexpr IndexSpec kTaxNumberIndex[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kTaxTable{.className = "tEcrPrgSam4s7000TaxTable",
                             .prgName = "Tax Table",
                             .layout = {kTaxTableFields, kTaxNumberIndex, 222},
                             .recordsPerBlock = 5,
                             .fileNumber = 29,
                             .defaultsPerRecord = false};

constexpr int kDefaultTaxes = 6;

qint64 taxCents(const QVariant& value)
{
    // Rounding takes off the noise of binary fractions: 0.29 * 100 comes out just under 29 and
    // would be cut to 28 without it. An empty amount counts as 0.
    return value.isNull() ? 0 : platform::legacy::bankersRound(value.toDouble() * 100);
}

QString breakName(int n)
{
    return QLatin1String(kBreakNames.names[n]);
}

constexpr FieldSpec kTaxOptionFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("Rounding", 0, 1, 5, 2),
    field::Flag("Vat", 0, 1, 4),
    field::Flag("TaxableRJ", 0, 1, 2),
    field::Flag("DispTaxStat", 0, 1, 1),
    field::Flag("PrintTaxStat", 0, 1, 0),
    field::Flag("TaxAmtTender", 1, 1, 6),
    field::Flag("TaxAmtSeperate", 1, 1, 5),
    field::Flag("TaxCombine", 1, 1, 4),
    field::Flag("TaxExempt", 1, 1, 2),
    field::Flag("FoodStamp", 1, 1, 1),
    field::Flag("SubTtl", 1, 1, 0),
    field::Number("ExemptQty", 2, 1),
    field::Zeros(3, 30),
};
constexpr FileSpec kTaxOption{.className = "tEcrPrgSam4s7000TaxOption",
                              .prgName = "Tax Option",
                              .layout = {kTaxOptionFields, kTaxNumberIndex, 33},
                              .recordsPerBlock = 1,
                              .fileNumber = 4,
                              .defaultsPerRecord = false};
const tEcrPrgSam4s7000OneRecord::Default kTaxOptionDefaults[] = {
    {"DispTaxStat", true}, {"PrintTaxStat", true}, {"TaxAmtTender", true}};

}  // namespace

const FileSpec* tEcrPrgSam4s7000TaxTable::Spec() const
{
    return &kTaxTable;
}

void tEcrPrgSam4s7000TaxTable::FillDefaults(platform::Table& table)
{
    // A table that already has rows is left as it is, so calling this again adds no second set.
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= kDefaultTaxes; ++number) {
        table.append();
        for (const FieldSpec& f : kTaxTableFields)
            if (f.column)
                table.setValue(f.name(), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0));
        // Set after the loop, which puts 0 into the number column as well.
        table.setValue(QStringLiteral("Number"), number);
        table.post();
    }
}

QString tEcrPrgSam4s7000TaxTable::writeSteps(const RecordRow& row, QByteArray* record, int offset)
{
    // One walk does two jobs: with a null record it only looks for a fault, otherwise it writes as
    // it goes. With 0.10 untaxed and breaks at 0.22 and 0.38, the steps are 22 - 10 = 12 and 38 -
    // 22 = 16 cents.
    const qint64 noRepeat = row.value("NumOfNoRepeat").toLongLong();
    const qint64 repeat = row.value("NumOfRepeat").toLongLong();
    if (noRepeat < 0 || repeat < 0)
        return {};   // the count's own field refuses it
    if (noRepeat + repeat > kBreaks)
        return QStringLiteral("NumOfRepeat: %1 and %2 breaks make more than the %3 the register holds")
            .arg(noRepeat)
            .arg(repeat)
            .arg(kBreaks);
    qint64 sums[2] = {0, 0};
    qint64 previous = taxCents(row.value("NoTaxAmt"));
    for (int n = 0; n < kBreaks; ++n) {
        const int pos = offset + kFirstStep + kStepWidth * n;
        // Entries past the counted breaks are zeroed, and their columns are not looked at: a
        // leftover amount there is neither refused nor sent.
        if (n >= noRepeat + repeat) {
            if (record)
                sam4s::writeBcd(*record, pos, kStepWidth, 0, false);
            continue;
        }
        const qint64 amount = taxCents(row.value(breakName(n)));
        // the register keeps whole cents: a finer break would be sent as another amount
        if (QString finer = FinerThan(breakName(n), row.value(breakName(n)), 2); !finer.isEmpty())
            return finer;
        const qint64 step = amount - previous;
        // Two equal breaks pass, with a step of 0; only a fall is refused.
        if (step < 0)
            return QStringLiteral("%1: %2 is below the break before it").arg(breakName(n), row.value(breakName(n)).toString());
        if (step > kMostStepCents)
            return QStringLiteral("%1: %2 is more than 99.99 above the break before it")
                .arg(breakName(n), row.value(breakName(n)).toString());
        // A step counts towards the part its own break belongs to. With counts of 2 and 3 and
        // steps 12, 16, 17, 16, 17, the sums are 28 and 50; the first repeating step is still
        // measured from the last non-repeating break.
        sums[n < noRepeat ? 0 : 1] += step;
        if (record)
            sam4s::writeBcd(*record, pos, kStepWidth, step, false);
        previous = amount;
    }
    const char* const totals[] = {"NoRepeatTtl", "RepeatTtl"};
    for (int part = 0; part < 2; ++part) {
        if (!sam4s::fitsBcd(sums[part], kTotalWidth, false))
            return QStringLiteral("%1: the breaks span %2, more than 9999.99")
                .arg(QLatin1String(totals[part]))
                .arg(double(sums[part]) / 100, 0, 'f', 2);
        if (record)
            sam4s::writeBcd(*record, offset + (part ? kRepeatTotal : kNoRepeatTotal), kTotalWidth, sums[part], false);
    }
    return {};
}

void tEcrPrgSam4s7000TaxTable::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Kept because the base call moves offset to the end of the record.
    const int start = offset;
    tEcrPrgSam4s7000::EncodeRecord(buffer, row, offset, recIndex);
    // A run without a record finds any fault before a single step is written, which is why the
    // result of the writing run below can be ignored.
    if (const QString fault = writeSteps(row, nullptr, start); !fault.isEmpty())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex))
                                    .arg(fault));
    writeSteps(row, &buffer, start);
}

QString tEcrPrgSam4s7000TaxTable::CheckRow(const RecordRow& row) const
{
    // The base goes first, so a count or amount that its own field cannot hold is reported under
    // that field before the breaks are compared.
    if (QString fault = tEcrPrgSam4s7000::CheckRow(row); !fault.isEmpty())
        return fault;
    return writeSteps(row, nullptr, 0);
}

void tEcrPrgSam4s7000TaxTable::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    // The counts are read from the row, so the base must have decoded it by now. Each is one byte
    // of two digits and can be valid alone while the two together pass 100, as 60 and 41 do.
    const qint64 counted = row.value("NumOfNoRepeat").toLongLong() + row.value("NumOfRepeat").toLongLong();
    if (counted > kBreaks)
        throw ERecMismatch(QStringLiteral("%1, record %2: %3 breaks, more than the %4 the record holds")
                               .arg(GetPrgName())
                               .arg(RowNumber(recIndex))
                               .arg(counted)
                               .arg(kBreaks));
    // The sum runs in whole cents and is divided only when stored, so no rounding error builds up
    // over 100 breaks. From 0.10 untaxed, steps of 12 and 16 give 22 and 38, stored as 0.22 and
    // 0.38.
    qint64 amount = taxCents(row.value("NoTaxAmt"));
    for (int n = 0; n < kBreaks; ++n) {
        // Step bytes past the counts are not even read, so whatever the register left there has no
        // effect.
        if (n >= counted) {
            row.setValue(breakName(n), 0.0);
            continue;
        }
        amount += sam4s::readBcd(buffer, start + kFirstStep + kStepWidth * n, kStepWidth, false);
        row.setValue(breakName(n), double(amount) / 100);
    }
}

const FileSpec* tEcrPrgSam4s7000TaxOption::Spec() const { return &kTaxOption; }
auto tEcrPrgSam4s7000TaxOption::Defaults() const -> std::span<const Default> { return kTaxOptionDefaults; }
