/*
 * Describes three record layouts as constant tables and hands each to its class through Spec(), so
 * the classes hold no encoding code of their own. Card numbers are the exception: a pair of hook
 * functions joins and splits them, and both rely on the same half sizes, so reading and writing
 * must change together. Each FillDefaults sets values in the table's current row and neither
 * appends nor posts it.
 */
#include "registers/tec1595/programming/cashiers.h"

#include "platform/table/table.h"
#include "registers/tec1595/programming/numberedrows.h"

namespace {

// A byte carries two decimal digits, so the digits of a half must stay twice its bytes.
constexpr int kCasHalfDigits = 10;
constexpr int kCasHalfBytes = 5;
constexpr int kCasCardDigits = 2 * kCasHalfDigits;

// The card number of the two halves: the first without leading zeros, the second with its
// own when the first is not 0.
QVariant casReadCardNumber(const QByteArray& block, int pos, const FieldSpec&)
{
    const qint64 first = tec1595::kCodec.readNumber(block, pos, kCasHalfBytes, false);
    const qint64 last = tec1595::kCodec.readNumber(block, pos + kCasHalfBytes, kCasHalfBytes, false);
    // With nothing in the first half the second stands alone without padding, so ten zero bytes
    // read as "0" and not as an empty string.
    if (first == 0)
        return QString::number(last);
    // Halves of 12 and 34 give "120000000034". Without the padding to ten digits the second half
    // would close up and the result would be "1234".
    return QString::number(first) + QStringLiteral("%1").arg(last, kCasHalfDigits, 10, QLatin1Char('0'));
}

void casWriteCardNumber(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    const QString digits = value.toString();
    // The loop below would let an empty string through, so its length is tested here. Comparing
    // with '0' and '9' admits ASCII digits alone, where QChar::isDigit would also accept those of
    // other scripts.
    bool allDigits = !digits.isEmpty() && digits.size() <= kCasCardDigits;
    for (const QChar c : digits)
        allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!allDigits)
        throw tec::TecRangeError(QStringLiteral("not a card number of 1 to %1 digits").arg(kCasCardDigits));
    // "123456789012" is padded to twenty digits and splits into 0000000012 and 3456789012. A half
    // can reach 9999999999, which is past 32 bits, hence toLongLong.
    const QString padded = digits.rightJustified(kCasCardDigits, QLatin1Char('0'));
    tec1595::kCodec.writeNumber(block, pos, kCasHalfBytes, padded.left(kCasHalfDigits).toLongLong(), false);
    tec1595::kCodec.writeNumber(block, pos + kCasHalfBytes, kCasHalfBytes, padded.mid(kCasHalfDigits).toLongLong(), false);
}

constexpr FieldSpec kCasCashierFields[] = {
    field::Number("SecretCode", 0, 1).key(),
    field::Text("Name", 6, 12),
    field::Flag("Training", 4, 1, 0),
    field::Zeros(1, 3),
    field::Zeros(5, 1),
};
constexpr IndexSpec kCasCashierIndexes[] = {
    {"", "SecretCode", IndexOption::Primary},
    {"Name", "Name", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
constexpr FileSpec kCasCashier{.className = "tEcrPrgTEC1595Cashier", .prgName = "Cashier",
                               .layout = {kCasCashierFields, kCasCashierIndexes, 18}, .recordsPerBlock = 25};

// Six bytes make a code of up to twelve digits, too many for a 32-bit integer; a double holds it
// exactly.
constexpr FieldSpec kCasCheckTrackFields[] = {
    field::Number("FieldCode", 0, 6).as(FieldType::Float).key(),
    field::Text("Name", 6, 16),
    field::Signed("Amount", 22, 6).cents(),
};
constexpr IndexSpec kCasCheckTrackIndexes[] = {{"", "FieldCode", IndexOption::Primary}};
constexpr FileSpec kCasCheckTrack{.className = "tEcrPrgTEC1595CheckTrack", .prgName = "Check Track",
                                  .layout = {kCasCheckTrackFields, kCasCheckTrackIndexes, 28}, .recordsPerBlock = 16};

constexpr FieldSpec kCasCardNegFields[] = {
    field::Hook("CardNumber", FieldType::String, 0, 2 * kCasHalfBytes, casReadCardNumber, casWriteCardNumber, kCasCardDigits).key(),
    field::Number("ErrorStatus", 10, 1),
};
constexpr IndexSpec kCasCardNegIndexes[] = {{"", "CardNumber", IndexOption::Primary}};
constexpr FileSpec kCasCardNeg{.className = "tEcrPrgTEC1595CreditCardNeg", .prgName = "Credit Card No. Neg. Check",
                               .layout = {kCasCardNegFields, kCasCardNegIndexes, 11}, .recordsPerBlock = 42};

}  // namespace

const FileSpec* tEcrPrgTEC1595Cashier::Spec() const { return &kCasCashier; }
const FileSpec* tEcrPrgTEC1595CheckTrack::Spec() const { return &kCasCheckTrack; }
const FileSpec* tEcrPrgTEC1595CreditCardNeg::Spec() const { return &kCasCardNeg; }

void tEcrPrgTEC1595Cashier::FillDefaults(platform::Table& table)
{
    table.setValue("SecretCode", table.recordCount() + 1);
    table.setValue("Name", QString(""));
    table.setValue("Training", false);
}

void tEcrPrgTEC1595CheckTrack::FillDefaults(platform::Table& table)
{
    table.setValue("FieldCode", double(table.recordCount() + 1));
    table.setValue("Name", QString(""));
    table.setValue("Amount", 0);
}

void tEcrPrgTEC1595CreditCardNeg::FillDefaults(platform::Table& table)
{
    table.setValue("CardNumber", QString(""));
    table.setValue("ErrorStatus", 0);
}
