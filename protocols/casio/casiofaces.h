#pragma once
// What the Casio protocol modules ask of the Casio programming and report classes: the field codecs
// (casiocodec.h), the four-digit file code a request names, the header the register puts
// before the records of its first packet, and, for the Casio 8500, the block format of a
// send and a receive and the allocation update after a receive.
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "protocols/casio/casiocodec.h"

#include <QHash>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace platform { class Table; }

// "the field takes 0 to 99" when `v` lies outside what number field `f` takes (in the
// column's own unit: 0.00 to 999999.99 for cents); nothing for other fields and values.
template <class C>
std::optional<QString> OutsideRange(const FieldSpec& f, const QVariant& v, const C& codec)
{
    if (f.codec != Codec::Number && f.codec != Codec::Signed)
        return std::nullopt;
    const casio::NumberRange range = codec.numberRange(f.width, f.codec == Codec::Signed);
    const qint64 raw = recordcodec::rawValue(v, f);
    if (raw >= range.least && raw <= range.most)
        return std::nullopt;
    const auto shown = [&](qint64 n) {
        return f.decimals ? QString::number(recordcodec::scaledValue(n, f).toDouble(), 'f', f.decimals) : QString::number(n);
    };
    return QStringLiteral("the field takes %1 to %2").arg(shown(range.least), shown(range.most));
}

// Why `row` cannot go to the register: its first field the record cannot hold, named with
// its value (in the words of the field's own writer, where they name the field); nothing
// when every field fits. The record is tried in a scratch buffer of `blank` characters.
template <class C>
QString CheckCasioRow(const RecordRow& row, const C& codec, char blank)
{
    const RecordLayout& layout = *row.layout();
    QByteArray scratch(layout.size, blank);
    bool bitsFit = true;
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        const qint64 v = row.at(i).toLongLong();
        bitsFit = bitsFit && (f.codec != Codec::Bits || (v >= 0 && v < (qint64(1) << f.bits)));
    }
    if (bitsFit) {
        try {   // most rows fit: one pass; a row that does not is gone through field by field
            EncodeFields(layout, codec, row, scratch, 0);
            return {};
        } catch (const std::exception&) {
        }
    }
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (!f.encodes() || !f.column)
            continue;
        const QVariant& v = row.at(i);
        if (f.codec == Codec::Bits && (v.toLongLong() < 0 || v.toLongLong() >= (qint64(1) << f.bits)))
            return QStringLiteral("%1 %2 is more than the register keeps (at most %3)")
                .arg(f.name(), ShownValue(v))
                .arg((qint64(1) << f.bits) - 1);
        const RecordLayout one{std::span<const FieldSpec>(&f, 1), {}, layout.size};
        RecordRow single(one);
        single[0] = v;
        try {
            EncodeFields(one, codec, single, scratch, 0);
        } catch (const std::exception& e) {
            // a field's own writer that names the field has said what it takes
            const QString said = QString::fromStdString(e.what());
            if (said.startsWith(f.name() + QLatin1Char(' ')))
                return said;
            return QStringLiteral("%1 %2 cannot go to the register: %3")
                .arg(f.name(), ShownValue(v), OutsideRange(f, v, codec).value_or(said));
        }
    }
    return {};
}

// A Casio programming file: records in a 4,096-byte buffer, fields by the Casio codecs.
class tEcrPrgCasio : public tEcrPrg {
public:
    tEcrPrgCasio();

    qint64 ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const override;
    void WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const override;
    qint64 ReadHex(const QByteArray& buffer, int pos, int width) const override;
    void WriteHex(QByteArray& buffer, int pos, int width, qint64 value) const override;
    qint64 ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const override;
    void WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const override;
    bool GetBit(const QByteArray& buffer, int pos, int bit) const override;
    void SetBit(QByteArray& buffer, int pos, int bit, bool value) const override;
    QString ReadText(const QByteArray& buffer, int pos, int width) const override;
    void WriteText(QByteArray& buffer, int pos, int width, const QString& text) const override;

    // Packed BCD (the Casio 8500's numbers): unsigned, or with the sign in the last nibble.
    qint64 ReadSignedNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const;
    void WriteSignedNumber(QByteArray& buffer, int pos, int width, qint64 value) const;

    // The code a request names ("0005"); empty: the register cannot be asked for the file.
    virtual QString GetFileCodeText() const { return {}; }
    virtual QByteArray GetFileDescriptor() const { return {}; }
    virtual QByteArray GetFileHeader() const { return {}; }
    // Bytes before the first record in the register's first packet of the file.
    virtual int GetHeaderSize() const { return 0; }
};

// How a Casio 8500 file travels, beside its declaration: the file code, the header of the
// register's first packet, the descriptor a send puts behind the common header (its last
// two bytes become the record count), and whether received records are run-length packed.
struct Casio8500FileSpec {
    FileSpec file;
    const char* fileCode = "";
    int headerSize = 61;
    std::span<const quint8> descriptor;
    bool runLength = true;
    bool sends = true;    // false: the register only ever gives the file
    // every byte but text is packed BCD, flags being bits of its digits (false: flags and
    // bits are the bytes' own bits)
    bool allBcd = true;
};

// Every Casio 8500 programming file. A send is the common header and the descriptor, then
// the records unpacked, at most 1,019 bytes a block; a receive is one block per packet,
// each holding whole run-length packed records, numbered through the file.
class tEcrPrgCasio8500 : public tEcrPrgCasio {
public:
    static constexpr int kBlockBytes = 1019;
    static constexpr int kMaxRows = 65535;   // the count field of the header

    // The declaration with its travel data; nothing for a class that answers itself.
    virtual const Casio8500FileSpec* CasioSpec() const { return nullptr; }
    const FileSpec* Spec() const override;

    QString GetFileCodeText() const override;
    QByteArray GetFileDescriptor() const override;
    QByteArray GetFileHeader() const override;   // "H", a blank, 11 zeros, 02 00 00 "I" 00
    int GetHeaderSize() const override;          // 61 unless declared
    int GetRecordsPerBlock() const override;     // of a later block: 1019 div the record size

    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // Why `row` cannot become the register's record ("Price1 10000.00 does not fit ..."), or
    // nothing. A send asks it of every row before its first byte.
    virtual QString CheckRow(const RecordRow& row) const;
    QString CheckTableRow(const platform::Table& table) const override;
    // A run of packed digits (casio8500::Digits) takes 0 to its digits' most, as every other
    // number field takes what its width holds.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;

    // After a receive: the allocation table's row of `fileNumber` holds `recordCount` and
    // `name`. Only the allocation file has a table to keep it; others throw std::logic_error.
    virtual void UpdateAllocation(int fileNumber, int recordCount, const QString& name);

    // Records decoded so far in this receive (from 1); a send's row count.
    qint32 RecordCounter = 0;

protected:
    // The ranges of the family's number fields: what its codec writes in a field's width.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // The column keyed by the record's place in the file, or -1 (declared: the primary
    // index's one column when it is an Integer or Float the record does not hold).
    virtual int PlaceKeyColumn() const;
    // Why `row` cannot be the register's record `place` (from 1) of a send, or nothing: with a
    // place key column, the key must be the place, as the register numbers its records
    // 1, 2, 3 ... without gaps.
    virtual QString CheckPlace(const RecordRow& row, int place) const;

private:
    // The packed bytes of a received record as the register reads them: a byte with a low
    // nibble above 9 carries into its high digit (1C is 22) while its value stays below 100,
    // so the flags of its digits read as the register's. Text bytes are left alone.
    void readAsTheRegister(QByteArray& record) const;
    // Each field on its own, after reading the record at once failed: a field that cannot
    // be read gets 0 (empty when it holds no number), and a note says which.
    void decodeFieldByField(RecordRow& row, const QByteArray& record, int recIndex);
    // A note for every field that read a byte of `received` (the record as it came) that is
    // no packed decimal, with the value the field got.
    void noteOddBytes(const RecordRow& row, const QByteArray& received, int recIndex);
    // Reads and checks every row of a send, in table order, into m_sendRows.
    void checkBeforeSend(platform::Table& dataSet);
    void expandRecord(const QByteArray& block, int& offset, QByteArray& record) const;

    std::vector<RecordRow> m_sendRows;
    size_t m_nextSendRow = 0;
};

namespace casio8500 {
QVariant readDigits(const QByteArray& buffer, int pos, const FieldSpec& field);
// CasioRangeError saying the range the digits take ("the field takes 0 to 9") for a value
// they cannot hold.
void writeDigits(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value);
// What a run of packed digits takes (0 to 9 for one, 0 to 999 for three); nothing for a
// field of another kind.
std::optional<casio::NumberRange> DigitsRange(const FieldSpec& field);
// An Integer column of `digits` BCD digits (nibbles) inside the `width` bytes at `offset`,
// its last digit ending `lowBit` bits above the end of those bytes: the digit runs of the
// Casio 8500 records, where one byte holds two values or a value spans two bytes.
constexpr FieldSpec Digits(const char* column, int offset, int width, int lowBit, int digits)
{
    return field::BitHook(column, FieldType::Integer, offset, width, lowBit, 4 * digits, readDigits, writeDigits);
}
template <int Digit>
QVariant readTensDigitIs(const QByteArray& buffer, int pos, const FieldSpec&)
{
    return (quint8(buffer[pos]) >> 4) == Digit;
}
template <int Digit>
void writeTensDigitIs(QByteArray& buffer, int pos, const FieldSpec&, const QVariant& value)
{
    buffer[pos] = char((quint8(buffer[pos]) & 0x0F) | (value.toBool() ? Digit << 4 : 0));
}
// A Boolean column that is the tens digit `Digit` of the byte at `offset` (any other tens
// digit reads false; false writes 0), whose units digit is another field's.
template <int Digit>
constexpr FieldSpec TensDigitFlag(const char* column, int offset)
{
    return field::BitHook(column, FieldType::Boolean, offset, 1, 4, 4, readTensDigitIs<Digit>, writeTensDigitIs<Digit>);
}
}  // namespace casio8500

// After a receive of `received` whose table now holds `recordCount` rows: the allocation
// file of the same machine (found by its class name, "tEcrPrgCasio8500Allocations") keeps
// the count under the file's number and name. Its failures go on to the caller.
void RecordCasio8500Allocation(const tEcrPrgCasio8500& received, int recordCount);

// A Casio report: the four-character code a read names ("c:X0011:") and the bytes in front
// of its data in the register's first block.
class tEcrRptCasio : public tEcrRpt {
public:
    virtual QString GetReportCode() const { return {}; }
    virtual int GetHeaderSize() const { return 0; }
};

// A Casio 8500 report: the register's first block ends its header with the count of
// records that follow (big-endian, the two bytes before the data); the protocol module
// stores it here before the blocks are decoded. The blocks are one stream: a record (or the
// gap between two sections) may run on from one block into the next, so the records are read
// once the last block is in, run-length packed (FE n: n zero bytes), exactly RecordCount of
// them (bytes after them are the register's padding). A stream that ends before them, or a
// field byte that is no packed decimal, fails the poll with its reason and stores nothing.
//
// A declared report reads its fields through the report codec below (casio8500::ReportNumber)
// and gets its number column (the primary index's second column) from the record's place;
// its description comes from the machine's programming table (CreateProgramObject), or is
// "Undefined".
class tEcrRptCasio8500 : public tEcrRptCasio {
public:
    // Areas Daily and PTD, modes Read (X) and Reset (Z).
    static constexpr quint32 kReportOptions = 3075;

    // The `width` bytes at `pos` (from 0) as an unsigned big-endian number; CasioRangeError
    // outside `buffer`.
    static quint64 ReadBinary(const QByteArray& buffer, int pos, int width);
    // A packed-decimal field of `width` bytes, two digits a byte; signed: its first byte is the
    // sign (F0 negative, anything else positive) and no digit. CasioRangeError outside `data`
    // or for a byte with a nibble above 9.
    static qint64 ReadNumberField(const QByteArray& data, int pos, int width, bool isSigned);

    // The poll's AllPolls row: polled now, "X" or "Z" by the mode, area + 1, Z counter 0 (the
    // register's answer names none). The register's request carries neither mode nor area, so
    // a Z poll notes that the register was not asked to reset (PollNotes).
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void EndDecode(platform::Table& table) override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    qint32 RecordCount = 0;
    qint32 RecordCounter = 0;   // records read so far in this poll

protected:
    // The rows of the whole stream (records from its first byte). Declared reports: RecordCount
    // records of GetRecordSize bytes, record n the row of number n.
    virtual void DecodeStream(platform::Table& table, const QByteArray& stream);
    // Record `index` (from 1, the RecordCounter from now on), `size` bytes expanded from
    // `stream` at `offset`, which moves past it; CasioRangeError when the stream ends first.
    QByteArray NextRecord(const QByteArray& stream, int& offset, int size, int index);
    // The Description of each row of `prg`'s table on this report's machine by its primary
    // key; nothing (and a note) when the table cannot be read.
    QHash<qint64, QString> DescriptionsOf(std::unique_ptr<tEcrPrg> prg);

private:
    QByteArray m_stream;
};

namespace casio8500 {
QVariant readReportNumber(const QByteArray& buffer, int pos, const FieldSpec& field);
// A report's five-byte packed field at `offset`: unsigned, or signed (`invert` marks it),
// its record value divided by 10^decimals (.scaled / .cents); an Integer column gets the
// value rounded half to even.
constexpr FieldSpec ReportNumber(const char* column, int offset, bool isSigned)
{
    FieldSpec f = field::Hook(column, FieldType::Float, offset, 5, readReportNumber, nullptr);
    f.invert = isSigned;
    return f;
}
}  // namespace casio8500
