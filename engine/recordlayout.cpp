/*
 * Turns a declared layout into table definitions and moves values between tables, rows and the
 * numbers a register record holds. The Validate functions check a declaration and throw BadLayout
 * at the first fault. LoadRow fills a RecordRow from a table and StoreRow writes one back; the
 * header's EncodeFields and DecodeFields carry the row to and from bytes and come here for scaling
 * and times. The FinerThan functions report in words what rawValue would refuse with an exception,
 * so a caller can ask before anything is encoded.
 */
#include "engine/recordlayout.h"

#include "engine/ecrerrors.h"
#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

QString nameOf(const FieldSpec& f)
{
    return f.column ? QStringLiteral("\"%1\"").arg(QLatin1String(f.column))
                    : QStringLiteral("the filler at %1").arg(f.offset);
}

// Compares byte ranges whose end is exclusive: a field at offset 2 of width 12 ends at 14, so one
// starting at 14 does not clash with it.
bool overlap(const FieldSpec& a, const FieldSpec& b)
{
    if (a.offset >= b.offset + b.width || b.offset >= a.offset + a.width)
        return false;
    // Bit fields share their bytes with each other, never their bits.
    if (a.isBitField() && b.isBitField() && a.offset == b.offset && a.width == b.width)
        return a.bit < b.bit + b.bits && b.bit < a.bit + a.bits;
    // Bit fields reach this too when their offset or width differs: their bit numbers then count
    // within different byte ranges and cannot be compared.
    return true;
}

// List entries are looked up as written, without trimming, so a space after a ";" makes a column
// unknown.
void checkColumns(const RecordLayout& layout, const QString& owner, const char* what, const char* list)
{
    for (const QString& column : ColumnList(list))
        if (layout.columnIndex(column) < 0)
            throw BadLayout(QStringLiteral("%1: its %2 name the column \"%3\", which it does not declare")
                                .arg(owner, QLatin1String(what), column));
}

}  // namespace

QStringList ColumnList(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

FieldDefs RecordLayout::fieldDefs() const
{
    FieldDefs defs;
    defs.reserve(fields.size());
    // Counts columns, not fields, so bytes without a column leave no gap in the numbering.
    int number = 0;
    for (const FieldSpec& f : fields)
        if (f.column)
            AddFieldDef(++number, QLatin1String(f.column), f.type, f.type == FieldType::String ? f.size : 0, f.required,
                        defs);
    return defs;
}

IndexDefs RecordLayout::indexDefs() const
{
    IndexDefs defs;
    int number = 0;
    for (const IndexSpec& i : indexes)
        AddIndexDef(++number, QLatin1String(i.name), QLatin1String(i.fields), i.options, defs);
    return defs;
}

int RecordLayout::columnIndex(QAnyStringView column) const
{
    // Case folds one code unit of Latin-1 or UTF-16 to one: a name of another length never
    // matches, and a check looking up its columns on every row of a batch skips the folding
    // compare with each name before it.
    const qsizetype length = column.visit([](auto name) {
        // UTF-8 may take several bytes for one character, so its length proves nothing; -1 turns
        // the length shortcut off.
        return std::is_same_v<decltype(name), QUtf8StringView> ? qsizetype(-1) : name.size();
    });
    // The first match wins; validate relies on this to find a column declared twice.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].column && (length < 0 || qsizetype(std::strlen(fields[i].column)) == length)
            && QAnyStringView::compare(column, QLatin1String(fields[i].column), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void RecordLayout::validate(const QString& owner) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldSpec& f = fields[i];
        if (f.column && !*f.column)
            throw BadLayout(QStringLiteral("%1: field %2 has an empty column name").arg(owner).arg(i + 1));
        if (!f.column && f.codec != Codec::Zeros)
            throw BadLayout(QStringLiteral("%1: field %2 has no column").arg(owner).arg(i + 1));
        // The lookup returns the first field of that name, so a repeat at a later place gets a
        // smaller index than its own. Names differing only in case count as repeats.
        if (f.column && columnIndex(QLatin1String(f.column)) != int(i))
            throw BadLayout(QStringLiteral("%1: the column %2 is declared twice").arg(owner, nameOf(f)));
        if (f.type == FieldType::String && f.size <= 0)
            throw BadLayout(QStringLiteral("%1: the text column %2 has no length").arg(owner, nameOf(f)));
        // A column kept on the PC only has offset -1 and no bytes, so the remaining checks do not
        // apply.
        if (!f.inRecord())
            continue;
        // A field may end exactly at the record's end: offset 14 and width 4 fit a record of 18.
        if (f.width <= 0 || f.offset + f.width > size)
            throw BadLayout(QStringLiteral("%1: the field %2 (offset %3, width %4) runs past the record of %5")
                                .arg(owner, nameOf(f))
                                .arg(f.offset)
                                .arg(f.width)
                                .arg(size));
        if (f.isBitField() && (f.bits == 0 || f.bit + f.bits > 64))
            throw BadLayout(QStringLiteral("%1: the bit field %2 has no bits that fit").arg(owner, nameOf(f)));
        // Only what is written can clash: a field that is only read may share its bits.
        for (size_t j = 0; j < i; ++j)
            if (f.encodes() && fields[j].encodes() && overlap(fields[j], f))
                throw BadLayout(QStringLiteral("%1: the field %2 overlaps %3").arg(owner, nameOf(f), nameOf(fields[j])));
    }
    // The "*" that marks a descending column is not part of its name and is taken off before the
    // lookup.
    for (const IndexSpec& index : indexes)
        for (const QString& column : ColumnList(index.fields))
            if (columnIndex(QString(column).remove(QLatin1Char('*')).trimmed()) < 0)
                throw BadLayout(QStringLiteral("%1: the index \"%2\" names the column \"%3\", which it does not declare")
                                    .arg(owner, QLatin1String(index.name), column));
}

RecordRow RecordRow::viewing(const RecordLayout& layout, std::vector<const QVariant*> values)
{
    RecordRow row;
    row.m_layout = &layout;
    row.m_view = std::move(values);
    return row;
}

// Copying a viewing row yields an owning one: its m_values is empty, so the values pushed here
// land at their column indexes, and m_view stays empty.
RecordRow::RecordRow(const RecordRow& other) : m_layout(other.m_layout), m_values(other.m_values)
{
    for (const QVariant* value : other.m_view)
        m_values.push_back(*value);
}

RecordRow& RecordRow::operator=(const RecordRow& other)
{
    // The copy is built first and then moved in, so an exception while copying leaves this row
    // unchanged.
    if (this != &other)
        *this = RecordRow(other);
    return *this;
}

// Must run before a value is handed out for writing: at() reads through m_view as long as it holds
// anything, and the pointers lead to values the row does not own.
void RecordRow::own()
{
    if (m_view.empty())
        return;
    m_values.reserve(m_view.size());
    for (const QVariant* value : m_view)
        m_values.push_back(*value);
    m_view.clear();
}

const QVariant& RecordRow::value(QAnyStringView column) const
{
    return at(indexOf(column));
}

void RecordRow::setValue(QAnyStringView column, const QVariant& value)
{
    (*this)[indexOf(column)] = value;
}

int RecordRow::indexOf(QAnyStringView column) const
{
    const int index = m_layout ? m_layout->columnIndex(column) : -1;
    // A default-constructed row has no layout and ends here for every name.
    if (index < 0)
        throw std::out_of_range(QStringLiteral("The row has no column \"%1\"").arg(column.toString()).toStdString());
    return index;
}

bool RecordRow::operator==(const RecordRow& other) const
{
    if (size() != other.size())
        return false;
    for (int i = 0; i < size(); ++i) {
        const QVariant& a = at(i);
        const QVariant& b = other.at(i);
        // Nulls are settled first: two nulls are equal whatever their types, and a null never
        // equals a 0 or an empty text.
        if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
            return false;
    }
    return true;
}

// Text is quoted, so the text "1" can be told from the number 1, and a null shows as null rather
// than as empty text.
QString RecordRow::toString() const
{
    QStringList parts;
    for (int i = 0; i < size(); ++i) {
        const char* column = m_layout ? m_layout->fields[size_t(i)].column : nullptr;
        if (!column)
            continue;
        const QVariant& v = at(i);
        parts << QStringLiteral("%1=%2").arg(QLatin1String(column),
                                            v.isNull() ? QStringLiteral("null")
                                            : v.typeId() == QMetaType::QString ? QLatin1Char('"') + v.toString() + QLatin1Char('"')
                                                                              : v.toString());
    }
    return parts.join(QStringLiteral(", "));
}

// Columns kept on the PC only are read as well; fields without a column keep an invalid value, so
// row and layout indexes stay in step.
RecordRow LoadRow(const platform::Table& table, const RecordLayout& layout)
{
    RecordRow row(layout);
    for (int i = 0; i < row.size(); ++i)
        if (const char* column = layout.fields[size_t(i)].column)
            row[i] = table.value(QLatin1String(column));
    return row;
}

// The row must have a layout. A field that decodes is stored even when null, which overwrites the
// old value; for other columns a null leaves the table as it is.
void StoreRow(platform::Table& table, const RecordRow& row)
{
    const auto& fields = row.layout()->fields;
    // Values a class's own decoder set (PC-only and custom columns) go in as well.
    for (int i = 0; i < row.size(); ++i)
        if (fields[size_t(i)].decodes() || (fields[size_t(i)].column && !row.at(i).isNull()))
            table.setValue(QLatin1String(fields[size_t(i)].column), row.at(i));
}

void ValidateFileSpec(const FileSpec& spec)
{
    const QString owner = QLatin1String(spec.className);
    spec.layout.validate(owner);
    if (spec.recordsPerBlock < 1)
        throw BadLayout(QStringLiteral("%1: a block must hold at least one record").arg(owner));
    // The primary index is the one with an empty name, and it has to stand first in the list.
    if (spec.keepSavedCopy && (spec.layout.indexes.empty() || *spec.layout.indexes[0].name))
        throw BadLayout(QStringLiteral("%1: a saved copy is merged by the primary index, which it does not declare first")
                            .arg(owner));
    checkColumns(spec.layout, owner, "saved-copy columns", spec.mergeColumns ? spec.mergeColumns : "");
}

void ValidateReportSpec(const ReportSpec& spec)
{
    const QString owner = QLatin1String(spec.className);
    spec.layout.validate(owner);
    if (spec.recordsPerBlock < 1)
        throw BadLayout(QStringLiteral("%1: a block must hold at least one record").arg(owner));
    if (spec.layout.columnIndex(u"PollId") < 0)
        throw BadLayout(QStringLiteral("%1: a report table needs the column \"PollId\"").arg(owner));
    // An index without columns yields an empty string from value(0) and is refused too. Comparing
    // only the start lets a descending "PollId*" pass.
    for (const IndexSpec& index : spec.layout.indexes)
        if (!ColumnList(index.fields).value(0).startsWith(QLatin1String("PollId"), Qt::CaseInsensitive))
            throw BadLayout(QStringLiteral("%1: the index \"%2\" does not begin with \"PollId\"")
                                .arg(owner, QLatin1String(index.name)));
    checkColumns(spec.layout, owner, "key fields", spec.keyFields);
    checkColumns(spec.layout, owner, "display fields", spec.displayFields);
    checkColumns(spec.layout, owner, "sum fields", spec.sumFields);
    checkColumns(spec.layout, owner, "graph fields", spec.graphFields);
}

namespace recordcodec {

void recordOutsideBuffer(int offset, int size, qsizetype bufferSize)
{
    throw std::out_of_range(QStringLiteral("A record of %1 at offset %2 does not fit a buffer of %3")
                                .arg(size)
                                .arg(offset)
                                .arg(bufferSize)
                                .toStdString());
}

namespace {
// The product stays exact up to 10^22, the largest power of ten a double holds exactly; 0 places
// give 1.
double power10(int places)
{
    double p = 1;
    for (int i = 0; i < places; ++i)
        p *= 10;
    return p;
}
}  // namespace

QVariant scaledValue(qint64 raw, const FieldSpec& f)
{
    // Dividing by a power of ten, rather than multiplying by an inexact 0.01, keeps the result
    // closest to the decimal: 255 with 2 decimals gives 2.55.
    return QVariant(double(raw) / power10(f.decimals));
}

qint64 rawValue(const QVariant& value, const FieldSpec& f)
{
    // a value finer than the field keeps goes to the register as typed or not at all: never
    // rounded into another code or amount. Only a double's own last bits are rounded away.
    if (const QString finer = FinerThan(f.name(), value, f.decimals); !finer.isEmpty())
        throw EConvertError(finer);
    // Skips the floating-point step, so integers beyond 2^53 keep all their digits.
    if (!f.decimals)
        return integerValue(value);
    // 1.15 with 2 decimals arrives as 114.99999999999999 and has to become 115; cutting it off
    // would send 114.
    return platform::legacy::bankersRound(value.toDouble() * power10(f.decimals));
}

// 930 gives 9:30 and 0 gives midnight, while 1260 is refused for its 60 minutes. The message pads
// to four digits, so 65 is named as 0065.
QTime hhmm(qint64 value)
{
    const QTime time(int(value / 100), int(value % 100));
    if (value < 0 || !time.isValid())
        throw EConvertError(QStringLiteral("%1 is not a valid time").arg(value, 4, 10, QLatin1Char('0')));
    return time;
}

}  // namespace recordcodec

bool HoldsFinerPart(const QVariant& value, int decimals)
{
    // Only a double is examined; a number held as text or as an integer type counts as having no
    // finer part.
    if (value.typeId() != QMetaType::Double)
        return false;
    const double scaled = value.toDouble() * recordcodec::power10(decimals);
    constexpr double kNoise = 1e-6;
    // The fixed tolerance serves small numbers; beyond about 5.6e8 the relative one takes over, as
    // a double's own spacing grows with its size. 2.255 at 2 places gives 225.5, half a unit off,
    // and is reported; infinity and NaN are not.
    return std::isfinite(scaled)
           && std::abs(scaled - std::nearbyint(scaled)) > std::max(kNoise, std::abs(scaled) * 8 * std::numeric_limits<double>::epsilon());
}

QString FinerThan(const QString& name, const QVariant& value, int decimals)
{
    if (!HoldsFinerPart(value, decimals))
        return {};
    // the value quoted as a box quotes what is typed, so that a screen telling it names the text
    const QString quoted = QLatin1Char('"') + ShownValue(value) + QLatin1Char('"');
    return decimals ? QStringLiteral("%1: %2 has more decimals than the register keeps (%3)").arg(name, quoted).arg(decimals)
                    : QStringLiteral("%1: %2 is not a whole number").arg(name, quoted);
}

QString FinerThanField(const FieldSpec& f, const QVariant& value)
{
    // These are the codecs EncodeFields passes through rawValue, so a fault told here is one that
    // would throw there.
    const bool number = f.codec == Codec::Number || f.codec == Codec::Signed || f.codec == Codec::Hex;
    if (!f.encodes() || !f.column || !number)
        return {};
    return FinerThan(f.name(), value, f.decimals);
}

// Stops at the first fault in column order; a row without a layout has nothing to check against
// and reports none.
QString FinerThanRecord(const RecordRow& row)
{
    if (!row.layout())
        return {};
    for (int i = 0; i < row.size(); ++i)
        if (QString fault = FinerThanField(row.layout()->fields[size_t(i)], row.at(i)); !fault.isEmpty())
            return fault;
    return {};
}

QString FinerThanRecord(const RecordRow& row, const QString& column)
{
    if (!row.layout())
        return {};
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = row.layout()->fields[size_t(i)];
        if (f.column && column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
            if (QString fault = FinerThanField(f, row.at(i)); !fault.isEmpty())
                return fault;
    }
    return {};
}

// 4 digits give 9999, or -9999 to 9999 when signed. Nineteen nines exceed a qint64, so more than
// 18 digits are capped at its maximum, whose negative still fits.
std::pair<qint64, qint64> DigitsRange(int digits, bool isSigned)
{
    qint64 most = 0;
    for (int d = 0; d < std::min(digits, 18); ++d)
        most = most * 10 + 9;
    if (digits > 18)
        most = std::numeric_limits<qint64>::max();
    return {isSigned ? -most : 0, most};
}

std::pair<qint64, qint64> BitsRange(int bits)
{
    // 7 bits give 127. From 63 bits on the shift would leave the positive range of a qint64, so
    // the maximum stands in.
    return {0, bits >= 63 ? std::numeric_limits<qint64>::max() : (qint64(1) << bits) - 1};
}

QString ShownValue(const QVariant& value)
{
    // The C locale keeps the decimal point a dot on every machine, and the shortest form shows
    // 2.255 without the double's trailing digits.
    return value.typeId() == QMetaType::Double
               ? QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest)
               : value.toString();
}
