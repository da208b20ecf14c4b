#pragma once
// Programming files and reports declared as data. A file or report class declares its table
// columns once, each with where it sits in the register's record and how it is coded
// (FieldSpec), and the bases answer the table definitions, the record size and the moves
// between records and rows from that declaration. Records decode into and encode from a
// plain RecordRow, so one record can be checked against its bytes without a table.
//
//   constexpr FieldSpec kDeptFields[] = {
//       field::Number("DeptNumber", 0, 2).key(),
//       field::Text("Description", 2, 12),
//       field::Signed("Price", 14, 4).cents(),
//   };
//   constexpr IndexSpec kDeptIndexes[] = {{"", "DeptNumber", IndexOption::Primary}};
//   constexpr FileSpec kDept{.className = "tEcrPrgTestDept", .prgName = "Department",
//                            .layout = {kDeptFields, kDeptIndexes, 18}, .recordsPerBlock = 3};
//
// The family's field codec (a value type deriving from FieldCodec) turns one field's bytes
// into a number, bits or text and back; DecodeFields/EncodeFields run a whole record
// through it.
#include "engine/tableschema.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVariant>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform { class Table; }

// How a field's bytes hold its value.
enum class Codec : quint8 {
    Number,   // unsigned number of the family's number format
    Signed,   // signed number
    Hex,      // hexadecimal number
    Bits,     // `bits` bits from bit `bit` of the field (read-modify-write on encode)
    Flag,     // one bit, a Boolean column
    Text,     // fixed-width text
    Time,     // HHMM as an unsigned number, a Time column
    Zeros,    // bytes no column holds, written as number 0
    Custom,   // its hooks move it, or else the class's own DecodeRecord/EncodeRecord
};

struct FieldSpec;
// A field's own reader and writer, for quirks the codecs do not cover (field::Hook).
using FieldReader = QVariant (*)(const QByteArray& buffer, int pos, const FieldSpec& field);
using FieldWriter = void (*)(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value);

// Which way a field travels; the other way leaves it alone.
enum class Direction : quint8 { Both, SendOnly, ReceiveOnly };

struct FieldSpec {
    const char* column = nullptr;   // nullptr: record bytes no column holds
    FieldType type = FieldType::Integer;
    int size = 0;                   // length of a String column
    int offset = -1;                // first byte (character) in the record; -1: kept on the PC only
    int width = 0;                  // bytes (characters) in the record
    Codec codec = Codec::Number;
    quint8 bit = 0, bits = 1;       // Bits, Flag, and a Custom field that owns bits only
    bool invert = false;            // Flag: the bit is clear for True
    bool ownsBits = false;          // Custom: its hooks move bits `bit`.. only (field::BitHook)
    quint8 decimals = 0;            // the record holds value x 10^decimals
    Direction direction = Direction::Both;
    bool required = false;
    bool isSecret = false;          // a sign-on or access code: kept out of traces and exports
    FieldReader read = nullptr;    // Custom: decodes through it when set
    FieldWriter write = nullptr;   // Custom: encodes through it when set

    constexpr QLatin1String name() const { return QLatin1String(column); }
    constexpr bool inRecord() const { return offset >= 0; }
    constexpr bool isBitField() const { return codec == Codec::Bits || codec == Codec::Flag || ownsBits; }
    constexpr bool decodes() const
    {
        return inRecord() && column && direction != Direction::SendOnly && codec != Codec::Zeros &&
               (codec != Codec::Custom || read);
    }
    constexpr bool encodes() const
    {
        return inRecord() && direction != Direction::ReceiveOnly && (codec != Codec::Custom || write);
    }

    constexpr FieldSpec key() const { FieldSpec f = *this; f.required = true; return f; }
    // A secret the register must get in clear but the PC shows nobody else.
    constexpr FieldSpec secret() const { FieldSpec f = *this; f.isSecret = true; return f; }
    constexpr FieldSpec sendOnly() const { FieldSpec f = *this; f.direction = Direction::SendOnly; return f; }
    constexpr FieldSpec receiveOnly() const { FieldSpec f = *this; f.direction = Direction::ReceiveOnly; return f; }
    // A Flag that is True when its bit is clear.
    constexpr FieldSpec inverted() const { FieldSpec f = *this; f.invert = true; return f; }
    // A Currency column whose record holds cents (half-even rounding on encode).
    constexpr FieldSpec cents() const { return scaled(2, FieldType::Currency); }
    // A Float (or `type`) column whose record holds value x 10^decimals.
    constexpr FieldSpec scaled(int places, FieldType as = FieldType::Float) const
    {
        FieldSpec f = *this;
        f.decimals = quint8(places);
        f.type = as;
        return f;
    }
    constexpr FieldSpec as(FieldType columnType, int columnSize = 0) const
    {
        FieldSpec f = *this;
        f.type = columnType;
        f.size = columnSize;
        return f;
    }
};

// The declarations' building blocks: offsets and widths in bytes (characters for families
// whose records travel as text).
namespace field {
constexpr FieldSpec Number(const char* column, int offset, int width)
{
    return {.column = column, .offset = offset, .width = width, .codec = Codec::Number};
}
constexpr FieldSpec Signed(const char* column, int offset, int width)
{
    return {.column = column, .offset = offset, .width = width, .codec = Codec::Signed};
}
constexpr FieldSpec Hex(const char* column, int offset, int width)
{
    return {.column = column, .offset = offset, .width = width, .codec = Codec::Hex};
}
constexpr FieldSpec Bits(const char* column, int offset, int width, int bit, int bits)
{
    return {.column = column, .offset = offset, .width = width, .codec = Codec::Bits, .bit = quint8(bit),
            .bits = quint8(bits)};
}
constexpr FieldSpec Flag(const char* column, int offset, int width, int bit)
{
    return {.column = column, .type = FieldType::Boolean, .offset = offset, .width = width, .codec = Codec::Flag,
            .bit = quint8(bit)};
}
// A String column as long as the field unless `size` says otherwise.
constexpr FieldSpec Text(const char* column, int offset, int width, int size = 0)
{
    return {.column = column, .type = FieldType::String, .size = size > 0 ? size : width, .offset = offset,
            .width = width, .codec = Codec::Text};
}
constexpr FieldSpec Time(const char* column, int offset, int width)
{
    return {.column = column, .type = FieldType::Time, .offset = offset, .width = width, .codec = Codec::Time};
}
constexpr FieldSpec Zeros(int offset, int width)
{
    return {.offset = offset, .width = width, .codec = Codec::Zeros};
}
constexpr FieldSpec Custom(const char* column, FieldType type, int offset, int width, int size = 0)
{
    return {.column = column, .type = type, .size = size, .offset = offset, .width = width, .codec = Codec::Custom};
}
// A field moved by its own reader and writer (either may be nullptr: that way is skipped).
constexpr FieldSpec Hook(const char* column, FieldType type, int offset, int width, FieldReader read,
                         FieldWriter write, int size = 0)
{
    FieldSpec f = Custom(column, type, offset, width, size);
    f.read = read;
    f.write = write;
    return f;
}
// A field moved by its own reader and writer that owns only bits `bit`..`bit + bits - 1` of
// its bytes, sharing the others with bit fields (a number stored with an offset, say).
constexpr FieldSpec BitHook(const char* column, FieldType type, int offset, int width, int bit, int bits,
                            FieldReader read, FieldWriter write)
{
    FieldSpec f = Hook(column, type, offset, width, read, write);
    f.bit = quint8(bit);
    f.bits = quint8(bits);
    f.ownsBits = true;
    return f;
}
// A column only the PC keeps (not in the record).
constexpr FieldSpec PcOnly(const char* column, FieldType type, int size = 0)
{
    return {.column = column, .type = type, .size = size};
}
}  // namespace field

// An index: `fields` as AddIndexDef takes them ("A;B", "*" after a descending column).
struct IndexSpec {
    const char* name;   // "": the primary index
    const char* fields;
    IndexOptions options = {};
};

// A table's columns in table order, its indexes, and the register record they fill.
struct RecordLayout {
    std::span<const FieldSpec> fields;
    std::span<const IndexSpec> indexes;
    int size = 0;   // bytes (characters) of one record

    FieldDefs fieldDefs() const;
    IndexDefs indexDefs() const;
    int columnIndex(QAnyStringView column) const;   // -1 when absent; ignores case
    // BadLayout naming `owner` and the field when a column is declared twice, a field runs
    // past the record or overlaps another where both are written (bit fields may share bytes,
    // not bits), or an index names a column the layout lacks.
    void validate(const QString& owner) const;
};

// A layout its class may not declare; thrown when the class is registered.
class BadLayout : public std::logic_error {
public:
    explicit BadLayout(const QString& message) : std::logic_error(message.toStdString()) {}
};

// One row of a layout's table as plain values (null: empty), in column order.
class RecordRow {
public:
    RecordRow() = default;
    explicit RecordRow(const RecordLayout& layout) : m_layout(&layout), m_values(layout.fields.size()) {}
    // A row reading its values where they stand (one pointer a layout field, none null)
    // instead of copying them, for checks that only read a table's current row. It holds
    // while those values do; copying it or changing a value copies the values first.
    static RecordRow viewing(const RecordLayout& layout, std::vector<const QVariant*> values);
    RecordRow(const RecordRow& other);
    RecordRow& operator=(const RecordRow& other);
    RecordRow(RecordRow&&) noexcept = default;
    RecordRow& operator=(RecordRow&&) noexcept = default;

    const RecordLayout* layout() const { return m_layout; }
    int size() const { return int(m_view.empty() ? m_values.size() : m_view.size()); }
    const QVariant& at(int index) const { return m_view.empty() ? m_values[size_t(index)] : *m_view[size_t(index)]; }
    QVariant& operator[](int index)
    {
        own();
        return m_values[size_t(index)];
    }
    // By column name; std::out_of_range naming the column when the layout lacks it.
    const QVariant& value(QAnyStringView column) const;
    void setValue(QAnyStringView column, const QVariant& value);
    // Same values column by column; numbers compare by value.
    bool operator==(const RecordRow& other) const;
    // "DeptNumber=1, Description=Bread, ..." for messages.
    QString toString() const;

private:
    int indexOf(QAnyStringView column) const;
    void own();   // a viewing row takes copies of its values

    const RecordLayout* m_layout = nullptr;
    std::vector<QVariant> m_values;
    std::vector<const QVariant*> m_view;   // a viewing row's values (m_values then empty)
};

// A programming file declared as data; tEcrPrg answers its definitions, names, record size
// and saved-copy merge from it.
struct FileSpec {
    const char* className = "";
    const char* prgName = "";   // display name, key of the machine's MachinePrgs row
    RecordLayout layout;
    // Records a block; a family whose blocks hold as many records as fit (the Sharp 410:
    // 1000 div the record size) works it out itself and leaves this alone.
    int recordsPerBlock = 1;
    quint8 fileNumber = 0;
    int prgNumber = 0;
    quint8 capabilities = 55;   // send, save, Maintain page, import, export
    const char* group = "N/A";
    const char* reportTemplate = "";
    // A receive keeps the PC-only columns of rows whose primary key comes back.
    bool keepSavedCopy = false;
    bool defaultsPerRecord = true;
    // The file holds the register's items (its PLUs, a Sharp's departments), not settings.
    bool itemProgram = false;
    // The PC-only columns the saved copy gives back (";"-separated); nullptr: all of them.
    const char* mergeColumns = nullptr;
};

// A report declared as data; tEcrRpt answers its definitions, names, column lists and
// record size from it. The layout holds "PollId" (set for every row) and every index
// begins with it. Column lists are ";"-separated.
struct ReportSpec {
    const char* className = "";
    const char* reportName = "";
    RecordLayout layout;
    int recordsPerBlock = 1;
    const char* keyFields = "";
    const char* displayFields = "";
    const char* sumFields = "";
    const char* graphFields = "";   // label;value, empty: no graph
    const char* templateName = "";
    quint8 fileNumber = 0;
    quint32 options = 0;            // the option screen's mask
    int rangeDigits = 0;
    // With Zero Skip a printout leaves out the rows where each of these is 0; empty:
    // "Amount;Quantity". They are every figure the report's print shows on a line: a line
    // with any of them is printed, and a line left out adds nothing to a total.
    const char* zeroSkipFields = "";
};

// The table's current row as a row of `layout` / `row`'s columns that its record fills,
// and any other column the row holds a value for, into the table's current record (in
// Insert or Edit state).
RecordRow LoadRow(const platform::Table& table, const RecordLayout& layout);
void StoreRow(platform::Table& table, const RecordRow& row);

// The columns of a ";"-separated list.
QStringList ColumnList(const char* list);

// A field's value as a refusal names it: numbers in full ("1000000", never "1e+06").
QString ShownValue(const QVariant& value);

// The first number of `row` finer than its field of the register's record keeps, in words
// naming it and quoting the value as a box quotes the text typed ('Price1: "2.255" has more
// decimals than the register keeps (2)', 'LinkPLU: "12.5" is not a whole number'); empty when
// every number goes to the register as typed.
// A double's own last bits (1.15 is 114.99999999999999 hundredths) are no finer part.
QString FinerThanRecord(const RecordRow& row);
// The same for `value` of a number named `name` that the register keeps to `decimals` places
// (a price a family writes by its own hand): a send checks it before its first byte, and
// writes it only once it holds no finer part, never cut or rounded into another value.
QString FinerThan(const QString& name, const QVariant& value, int decimals);
// Whether `value` holds a part finer than `decimals` places (a family's own words tell it).
bool HoldsFinerPart(const QVariant& value, int decimals);
// The same for `value` of the one field `f`.
QString FinerThanField(const FieldSpec& f, const QVariant& value);
// The same for the field of `row` stored in `column` alone (the box a user leaves).
QString FinerThanRecord(const RecordRow& row, const QString& column);

// The least and most of a number of `digits` decimal digits (negative down to as many when
// `isSigned`), and of `bits` bits: what a family's number field of its width holds.
std::pair<qint64, qint64> DigitsRange(int digits, bool isSigned);
std::pair<qint64, qint64> BitsRange(int bits);

// Checks a declaration as its class's registration does (BadLayout on a fault).
void ValidateFileSpec(const FileSpec& spec);
void ValidateReportSpec(const ReportSpec& spec);

// The family's field codec: a value type deriving from FieldCodec<Itself> that gives at
// least the readers and writers its files use. Bits and flags default to masks over the
// hexadecimal number of the field's bytes. A codec the family lacks throws std::logic_error.
template <class Family>
struct FieldCodec {
    qint64 readNumber(const QByteArray&, int, int, bool) const { missing("readNumber"); }
    void writeNumber(QByteArray&, int, int, qint64, bool) const { missing("writeNumber"); }
    qint64 readHex(const QByteArray&, int, int) const { missing("readHex"); }
    void writeHex(QByteArray&, int, int, qint64) const { missing("writeHex"); }
    QString readText(const QByteArray&, int, int) const { missing("readText"); }
    void writeText(QByteArray&, int, int, const QString&) const { missing("writeText"); }

    qint64 readBits(const QByteArray& b, int pos, int width, int bit, int bits) const
    {
        return (quint64(self().readHex(b, pos, width)) >> bit) & mask(bits);
    }
    void writeBits(QByteArray& b, int pos, int width, int bit, int bits, qint64 value) const
    {
        const quint64 old = quint64(self().readHex(b, pos, width));
        self().writeHex(b, pos, width, qint64((old & ~(mask(bits) << bit)) | ((quint64(value) & mask(bits)) << bit)));
    }
    bool getBit(const QByteArray& b, int pos, int width, int bit) const { return self().readBits(b, pos, width, bit, 1) != 0; }
    void setBit(QByteArray& b, int pos, int width, int bit, bool value) const
    {
        self().writeBits(b, pos, width, bit, 1, value ? 1 : 0);
    }

private:
    const Family& self() const { return static_cast<const Family&>(*this); }
    static quint64 mask(int bits) { return bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1; }
    [[noreturn]] static void missing(const char* what) { NoFieldCodec(what); }
    [[noreturn]] static void NoFieldCodec(const char* what);
};

namespace recordcodec {
[[noreturn]] void recordOutsideBuffer(int offset, int size, qsizetype bufferSize);
inline void requireRecord(const RecordLayout& layout, const QByteArray& buffer, int offset)
{
    if (offset < 0 || offset + layout.size > buffer.size())
        recordOutsideBuffer(offset, layout.size, buffer.size());
}
QVariant scaledValue(qint64 raw, const FieldSpec& f);   // decimals > 0 only
qint64 rawValue(const QVariant& value, const FieldSpec& f);
// value.toLongLong(), read straight from the integer and bool types a table hands over:
// toLongLong converts those through QMetaType, a cost a record check pays for every field of
// every row it posts. Other types go through toLongLong.
inline qint64 integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return *static_cast<const bool*>(value.constData()) ? 1 : 0;
    case QMetaType::Int:
        return *static_cast<const int*>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(value.constData());
    default:
        return value.toLongLong();
    }
}
QTime hhmm(qint64 value);   // EConvertError when it is no time of day
}  // namespace recordcodec

// The record at `offset` of `buffer` into `row` (the fields that decode; the others are left
// as they are). std::out_of_range when the record does not fit the buffer.
template <class C>
void DecodeFields(const RecordLayout& layout, const C& codec, const QByteArray& buffer, int offset, RecordRow& row)
{
    recordcodec::requireRecord(layout, buffer, offset);
    for (int i = 0, count = int(layout.fields.size()); i < count; ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (!f.decodes())
            continue;
        const int pos = offset + f.offset;
        switch (f.codec) {
        case Codec::Number:
        case Codec::Signed:
        case Codec::Hex: {
            const qint64 raw = f.codec == Codec::Hex ? codec.readHex(buffer, pos, f.width)
                                                     : codec.readNumber(buffer, pos, f.width, f.codec == Codec::Signed);
            row[i] = f.decimals ? recordcodec::scaledValue(raw, f) : QVariant(raw);
            break;
        }
        case Codec::Bits:
            row[i] = QVariant(codec.readBits(buffer, pos, f.width, f.bit, f.bits));
            break;
        case Codec::Flag:
            row[i] = QVariant(codec.getBit(buffer, pos, f.width, f.bit) != f.invert);
            break;
        case Codec::Text:
            row[i] = QVariant(codec.readText(buffer, pos, f.width));
            break;
        case Codec::Time:
            row[i] = QVariant(recordcodec::hhmm(codec.readNumber(buffer, pos, f.width, false)));
            break;
        case Codec::Custom:
            row[i] = f.read(buffer, pos, f);
            break;
        case Codec::Zeros:
            break;
        }
    }
}

// `row` into the record at `offset` of `buffer` (the fields that encode; empty values as 0,
// blank text, false). std::out_of_range when the record does not fit the buffer.
template <class C>
void EncodeFields(const RecordLayout& layout, const C& codec, const RecordRow& row, QByteArray& buffer, int offset)
{
    recordcodec::requireRecord(layout, buffer, offset);
    for (int i = 0, count = int(layout.fields.size()); i < count; ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (!f.encodes())
            continue;
        const int pos = offset + f.offset;
        const QVariant& v = row.at(i);
        switch (f.codec) {
        case Codec::Number:
        case Codec::Signed:
            codec.writeNumber(buffer, pos, f.width, recordcodec::rawValue(v, f), f.codec == Codec::Signed);
            break;
        case Codec::Hex:
            codec.writeHex(buffer, pos, f.width, recordcodec::rawValue(v, f));
            break;
        case Codec::Bits:
            codec.writeBits(buffer, pos, f.width, f.bit, f.bits, v.toLongLong());
            break;
        case Codec::Flag:
            codec.setBit(buffer, pos, f.width, f.bit, v.toBool() != f.invert);
            break;
        case Codec::Text:
            codec.writeText(buffer, pos, f.width, v.toString());
            break;
        case Codec::Time: {
            const QTime t = v.toTime();
            codec.writeNumber(buffer, pos, f.width, t.isValid() ? t.hour() * 100 + t.minute() : 0, false);
            break;
        }
        case Codec::Zeros:
            codec.writeNumber(buffer, pos, f.width, 0, false);
            break;
        case Codec::Custom:
            f.write(buffer, pos, f, v);
            break;
        }
    }
}

template <class Family>
void FieldCodec<Family>::NoFieldCodec(const char* what)
{
    throw std::logic_error(std::string("the family's field codec has no ") + what);
}
