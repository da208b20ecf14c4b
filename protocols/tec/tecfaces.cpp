/*
 * Turns the table rows of a TEC 1595 programming file into register records and back, and turns
 * the register's report replies into report rows. A receive goes through DecodeBlock to
 * DecodeRecord. A send calls EncodeBlock again and again until it gives length 0, and each row
 * passes CheckRow before its bytes are written. The counters m_received and m_sent and the table's
 * cursor carry on between those calls, so blocks must come in order. A report poll stamps its poll
 * row, then RptFlToTbl resets the reading's state, and each block goes through checkBlock and
 * TakesBlock before its records are decoded.
 */
#include "protocols/tec/tecfaces.h"

#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/registersread.h"
#include "platform/table/table.h"

#include <cmath>
#include <limits>

namespace {

const tec::TecCodec kCodec;

// A value as a message names it, quoted as the user typed it: amounts as written ("100000",
// not 1e+05), with every decimal it holds ("1.23456", never cut to 1.2346).
QString shown(const QVariant& value)
{
    return QLatin1Char('"') + ShownValue(value) + QLatin1Char('"');
}

// `number` in units of its `decimals`-th decimal; nothing past what 64 bits count.
std::optional<qint64> unitsOf(double number, int decimals)
{
    double scaled = number;
    for (int d = 0; d < decimals; ++d)
        scaled *= 10;
    // The limit lies just under 2^63 (about 9.22e18), past which llround has no defined result.
    // NaN and infinity are turned away by the same test.
    if (!std::isfinite(scaled) || std::abs(scaled) >= 9.2e18)
        return std::nullopt;
    // Rounding takes out the binary error of the multiplication: 12.34 with 2 decimals counts as
    // 1234 even if the product lands a hair beside it. It also hides finer decimals (1.5 with 0
    // decimals gives 2), so a caller that must refuse those has to test for them itself.
    return std::llround(scaled);
}

// A scaled byte keeps an amount's leading digit and its count of digits: 5.00, 30.00, 400.00.
bool isScaledAmount(const FieldSpec& f)
{
    return f.codec == Codec::Custom && f.write == &tec::field::writeScaledAmount;
}

// Strips trailing zeros and sees whether one digit is left: 3000 shrinks to 3 and passes, 1250
// stops at 125 and fails. Zero passes, and so would a negative number, so the range has to be
// tested first.
bool oneDigitAndZeros(qint64 units)
{
    while (units >= 10 && units % 10 == 0)
        units /= 10;
    return units < 10;
}

}  // namespace

tEcrPrgTEC1595::tEcrPrgTEC1595()
{
    TransferMode = 2;   // raw bytes
}

// A file with fewer than three command characters, or none, answers a zero byte for each missing
// one instead of reading past the array.
char tEcrPrgTEC1595::commandByte(int index) const
{
    const QByteArray bytes = CommandBytes();
    return index < bytes.size() ? bytes[index] : '\0';
}

int tEcrPrgTEC1595::RecordsInSentBlock(int) const { return GetRecordsPerBlock(); }

qint64 tEcrPrgTEC1595::ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    return kCodec.readNumber(buffer, pos, width, isSigned);
}

void tEcrPrgTEC1595::WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const
{
    kCodec.writeNumber(buffer, pos, width, value, isSigned);
}

qint64 tEcrPrgTEC1595::ReadHex(const QByteArray& buffer, int pos, int width) const
{
    return kCodec.readHex(buffer, pos, width);
}

void tEcrPrgTEC1595::WriteHex(QByteArray& buffer, int pos, int width, qint64 value) const
{
    kCodec.writeHex(buffer, pos, width, value);
}

qint64 tEcrPrgTEC1595::ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const
{
    // The 1 is the width in bytes handed to the codec, here and in the other bit methods: their
    // bit positions count within the single byte at `pos`.
    return kCodec.readBits(buffer, pos, 1, startBit, bitCount);
}

void tEcrPrgTEC1595::WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const
{
    kCodec.writeBits(buffer, pos, 1, startBit, bitCount, value);
}

bool tEcrPrgTEC1595::GetBit(const QByteArray& buffer, int pos, int bit) const
{
    return kCodec.getBit(buffer, pos, 1, bit);
}

// A clear flag leaves the byte as it is: the block is zero before it is filled.
void tEcrPrgTEC1595::SetBit(QByteArray& buffer, int pos, int bit, bool value) const
{
    if (value)
        kCodec.setBit(buffer, pos, 1, bit, true);
}

QString tEcrPrgTEC1595::ReadText(const QByteArray& buffer, int pos, int width) const
{
    return kCodec.readText(buffer, pos, width);
}

void tEcrPrgTEC1595::WriteText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    kCodec.writeText(buffer, pos, width, text);
}

qint64 tEcrPrgTEC1595::ReadBinNumber(const QByteArray& block, int pos, int count)
{
    return tec::TecCodec::readBinNumber(block, pos, count);
}

void tEcrPrgTEC1595::WriteBinNumber(QByteArray& block, int pos, int width, qint64 value)
{
    tec::TecCodec::writeBinNumber(block, pos, width, value);
}

qint64 tEcrPrgTEC1595::ReadHexPairs(const QByteArray& block, int pos, int count)
{
    return tec::TecCodec::readHexPairs(block, pos, count);
}

void tEcrPrgTEC1595::WriteDecimalText(QByteArray& block, int pos, int width, qint64 value)
{
    tec::TecCodec::writeDecimalText(block, pos, width, value);
}

qint64 tEcrPrgTEC1595::ReadScaledValue(const QByteArray& block, int pos)
{
    return tec::TecCodec::readScaledValue(block, pos);
}

void tEcrPrgTEC1595::WriteScaledValue(QByteArray& block, int pos, qint64 value)
{
    tec::TecCodec::writeScaledValue(block, pos, value);
}

void tEcrPrgTEC1595::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Blocks outside the file's data blocks add no rows and leave the record counter alone.
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    // The counter restarts with block 1 and then runs on through the later blocks, so a list
    // entry's number is its place in the whole file and not in its block.
    if (BlockNo == 1)
        m_received = 0;
    const int head = BlockNo == 1 ? kFirstBlockHead : kLaterBlockHead;
    // The count is worked out from the block's length after its head, the record size and the
    // records per block. The record counts the reply itself carries at 35 and 41 are not read
    // here.
    const int count = CheckRecordCount(BlockLength - head, GetRecordSize(), GetRecordsPerBlock());
    int offset = GetRecordStart() + head;
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        ++m_received;
        // Set after the decode, so the place in the file replaces whatever the record gave for
        // this column, and before ReceivedRow, so that hook already sees the entry number. The
        // counter was raised just above, which makes the first entry 1.
        if (const char* column = PositionColumn())
            row.setValue(QLatin1String(column), m_received);
        ReceivedRow(row);
        AppendRow(dataSet, row);
    }
}

void tEcrPrgTEC1595::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    const RecordLayout& layout = *row.layout();
    DecodeFields(layout, kCodec, buffer, offset, row);
    // Values in the row and fields in the layout share one index. A text field can be wider in the
    // record (`width`) than what the column keeps (`size`), and the cut is made on the decoded
    // text.
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (f.codec == Codec::Text && f.decodes() && f.size < f.width)
            row[i] = row.at(i).toString().left(f.size);
    }
    // Moves on by the whole record, including bytes no field covers, so that DecodeBlock's next
    // pass starts at the next record.
    offset += layout.size;
}

void tEcrPrgTEC1595::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Block number 0 marks the start of a send: the counter and the cursor are reset here and
    // nowhere else. The caller must hand back the raised blockNo and leave the table where it
    // stands between calls.
    if (blockNo == 0) {
        m_sent = 0;
        dataSet.first();
    }
    // Length 0 tells the caller that the send is finished. An empty table gives it on the very
    // first call, and blockNo then stays as it was.
    if (dataSet.eof()) {
        length = 0;
        return;
    }
    const int most = RecordsInSentBlock(blockNo);
    int offset = GetRecordStart();
    for (int i = 0; i < most && !dataSet.eof(); ++i) {
        // One pass writes one record but need not use up a row: encodeListEntry keeps the cursor
        // in place while it fills a gap. With rows 1 and 4 the passes write entry 1, blanks for 2
        // and 3, then entry 4. Entries after the last row are not written.
        if (ListLength() > 0) {
            encodeListEntry(block, offset, dataSet, m_sent + 1);
        } else {
            EncodeRecord(block, ReadRow(dataSet), offset, i);
            dataSet.next();
        }
        // Raised after the record is written, so during the encoding m_sent + 1 is the number of
        // the record in hand, for the list position as well as for error messages.
        ++m_sent;
    }
    ++blockNo;
    length = offset;
}

void tEcrPrgTEC1595::encodeListEntry(QByteArray& block, int& offset, platform::Table& dataSet, int position)
{
    const RecordRow row = ReadRow(dataSet);
    const int number = row.value(QLatin1String(PositionColumn())).toInt();
    // The row belongs to a later entry, so a blank goes out and the row waits for the next call. A
    // number past the list's length is kept out of this branch: it would be padded with blanks
    // beyond the list's end. It falls through to EncodeRecord, where the list check refuses it.
    if (number > position && number <= ListLength()) {
        RecordRow blank = NewRow();
        blank.setValue(QLatin1String(PositionColumn()), position);
        // The blank takes the same path as a real row, so its default values must pass CheckRow
        // too.
        EncodeRecord(block, blank, offset, 0);
        return;
    }
    // Rows come in the order of their numbers, so a number behind the position means that entry
    // has already been written. With two rows numbered 2, the second is met at position 3 and
    // fails the send. Numbers below 1 are left to the list check in EncodeRecord.
    if (number < position && number >= 1)
        rowError(number, QStringLiteral("%1 %2 is held by another row too").arg(QLatin1String(PositionColumn())).arg(number));
    EncodeRecord(block, row, offset, 0);
    dataSet.next();
}

// A record the row check refuses fails the send naming row and field, before it is written.
void tEcrPrgTEC1595::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    const RecordLayout& layout = *row.layout();
    // A list file's messages name the entry number the user sees in the row; other files count the
    // rows sent so far.
    const int rowNumber = ListLength() > 0 ? row.value(QLatin1String(PositionColumn())).toInt() : m_sent + 1;
    // what the post refuses never goes out (a number the register takes less of than its
    // digits hold would go out as another value)
    if (const QString fault = CheckRow(row); !fault.isEmpty())
        rowError(rowNumber, fault);
    // CheckRow has tried the encoding on a scratch buffer. This one writes into the block itself,
    // and an exception from RegisterRow or the codec is rethrown with the file and row named.
    try {
        EncodeFields(layout, kCodec, RegisterRow(row), buffer, offset);
    } catch (const std::exception& e) {
        rowError(rowNumber, QString::fromUtf8(e.what()));
    }
    offset += layout.size;
}

QString tEcrPrgTEC1595::listFault(const RecordRow& row) const
{
    if (ListLength() <= 0)
        return {};
    const QVariant number = row.value(QLatin1String(PositionColumn()));
    // Text that is no number converts to 0 and is refused along with real zeros. Null is tested
    // apart so that the message can say "(empty)".
    if (!number.isNull() && number.toInt() >= 1 && number.toInt() <= ListLength())
        return {};
    return QStringLiteral("%1 %2 is not between 1 and %3")
        .arg(QLatin1String(PositionColumn()), number.isNull() ? QStringLiteral("(empty)") : number.toString())
        .arg(ListLength());
}

// Gives the first fault found. The list and range checks look at the row as typed, while the last
// one encodes what RegisterRow makes of it, so a value that hook changes is tested in both forms.
QString tEcrPrgTEC1595::CheckRow(const RecordRow& row) const
{
    if (const QString fault = listFault(row); !fault.isEmpty())
        return fault;
    if (const QString fault = rangeFault(row); !fault.isEmpty())
        return fault;
    return faultOf(RegisterRow(row));
}

QString tEcrPrgTEC1595::rangeFault(const RecordRow& row) const
{
    const RecordLayout& layout = *row.layout();
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        const QVariant& value = row.at(i);
        // An empty value is not a range fault, and fields without a column or not written to the
        // record have nothing the user could correct.
        if (!f.column || !f.encodes() || value.isNull())
            continue;
        const std::optional<platform::NumberRule> rule = TypedNumberRule(QLatin1String(f.column));
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (!rule || !isNumber)
            continue;   // (what is no number the codec names)
        const std::optional<qint64> units = unitsOf(number, rule->decimals);
        // A number too large to count in units gives no `units` at all and is refused with the
        // same message as one outside the range.
        if (!units || *units < rule->least || *units > rule->most)
            return QStringLiteral("%1 %2 is not between %3 and %4")
                .arg(QLatin1String(f.column), shown(value), platform::unitsText(rule->least, rule->decimals),
                     platform::unitsText(rule->most, rule->decimals));
        // a code or a count held as a fraction (1.5) would go out as another code (2), an amount
        // finer than the register keeps as another amount
        if (QString finer = FinerThan(QLatin1String(f.column), QVariant(number), rule->decimals); !finer.isEmpty())
            return finer;
        // Comes after the range test, which has already turned away negatives when the rule starts
        // at 0. 30.00 is 3000 units and passes; 12.50 is 1250 units and is refused.
        if (isScaledAmount(f) && !oneDigitAndZeros(*units))
            return QStringLiteral("%1 %2: the register keeps one digit followed by zeros, such as 5.00, 30.00 or 400.00")
                .arg(QLatin1String(f.column), shown(value));
    }
    return {};
}

// The narrowest rule wins: the list position first, then what the register takes in the field,
// then the base class's rule. A column the layout does not know, or a file without a spec, goes
// straight to the base.
std::optional<platform::NumberRule> tEcrPrgTEC1595::TypedNumberRule(const QString& column) const
{
    if (ListLength() > 0 && PositionColumn() && column.compare(QLatin1String(PositionColumn()), Qt::CaseInsensitive) == 0)
        return platform::numberRule(0, 1, ListLength());
    const FileSpec* spec = Spec();
    if (const int index = spec ? spec->layout.columnIndex(column) : -1; index >= 0)
        if (std::optional<platform::NumberRule> rule = RegisterRule(spec->layout.fields[size_t(index)]))
            return rule;
    return tEcrPrg::TypedNumberRule(column);
}

std::optional<platform::NumberRule> tEcrPrgTEC1595::RegisterRule(const FieldSpec& f) const
{
    // A field with a standard codec, or one that is not written, has no rule of its own here, so
    // the range of its digits applies.
    if (!f.encodes() || f.codec != Codec::Custom)
        return std::nullopt;
    if (isScaledAmount(f))
        return platform::numberRule(2, 0, 900'000'000);   // 9,000,000.00: nine digits of cents
    // Whole numbers up to 65535, the most that 16 bits can count.
    if (f.write == &tec::field::writeBinary)
        return platform::numberRule(0, 0, 65535);
    return std::nullopt;
}

// The whole record is tried first; only a record that fails is tried field by field to name
// the field.
QString tEcrPrgTEC1595::faultOf(const RecordRow& out) const
{
    const RecordLayout& layout = *out.layout();
    // A throwaway record: the bytes written here are dropped, and what matters is whether the
    // encoding throws.
    QByteArray scratch(layout.size, '\0');
    try {
        EncodeFields(layout, kCodec, out, scratch, 0);
        return {};
    } catch (const std::exception&) {
    }
    for (int i = 0; i < out.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (!f.encodes() || !f.column)
            continue;
        // The one-field layout keeps the full record's size, so the field is written at its usual
        // place in the scratch record. The span points at the field in the original layout and
        // copies nothing.
        const RecordLayout one{std::span<const FieldSpec>(&f, 1), {}, layout.size};
        RecordRow single(one);
        single[0] = out.at(i);
        try {
            EncodeFields(one, kCodec, single, scratch, 0);
        } catch (const std::exception& e) {
            return QStringLiteral("%1 %2: %3").arg(QLatin1String(f.column), shown(out.at(i)), QString::fromUtf8(e.what()));
        }
    }
    // Reached when the record fails as a whole but no named field fails alone, for instance when
    // the failing field has no column and was passed over above.
    return QStringLiteral("the record cannot be written");
}

// Needs a file that has a spec, because the layout is read without asking. Fields outside the
// record keep their values.
void tEcrPrgTEC1595::SetRecordColumnsEmpty(platform::Table& table) const
{
    for (const FieldSpec& f : Spec()->layout.fields) {
        if (!f.column || !f.inRecord() || f.type == FieldType::String)
            continue;
        table.setValue(QLatin1String(f.column), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0));
    }
}

QString tEcrPrgTEC1595::CheckTableRow(const platform::Table& table) const
{
    // A file without a spec has no record to check against, so its rows pass.
    return Spec() ? CheckRow(ViewRow(table)) : QString();
}

// Does not return, and EncodeRecord and encodeListEntry rely on that: after a fault nothing more
// is written and the cursor does not move.
void tEcrPrgTEC1595::rowError(int row, const QString& fault) const
{
    throw tec::TecRangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2: %3")
                                 .arg(GetPrgName())
                                 .arg(row)
                                 .arg(fault));
}

char tEcrRptTEC1595::GetRequestCode(int k) const
{
    static const char kLetters[] = "XRZV";
    // The array also holds the string's closing zero at index 4, so the bound is 3, the last
    // letter.
    if (k < 0 || k > 3)
        throw tec::TecRangeError(QStringLiteral("no request letter %1").arg(k));
    return kLetters[k];
}

qint64 tEcrRptTEC1595::ReadDecimal(const QByteArray& data, int pos, int width) const
{
    return ReadBCD(data, pos, width, false);
}

qint64 tEcrRptTEC1595::ReadBCD(const QByteArray& data, int pos, int count, bool isSigned) const
{
    // Tested before the codec is called: the field must end within the data and within the first
    // 4096 bytes. Otherwise the exception ends the decoding instead of giving a number made from
    // missing bytes.
    if (pos < 0 || pos + count > std::min<qsizetype>(data.size(), kMaxBlockBytes))
        throw tec::TecRangeError(QStringLiteral("A report field at byte %1 (%2 bytes) lies past the block's %3 bytes")
                                     .arg(pos)
                                     .arg(count)
                                     .arg(data.size()));
    return kCodec.readNumber(data, pos, count, isSigned);
}

QString tEcrRptTEC1595::ReadText(const QByteArray& data, int pos, int width) const
{
    // The whole width must lie in the block, even where a zero byte would end the text sooner.
    if (pos < 0 || pos + width > data.size())
        throw tec::TecRangeError(QStringLiteral("A report text at byte %1 lies past the block").arg(pos));
    QString text;
    for (int i = pos; i < pos + width && data.at(i) != '\0'; ++i)
        text += quint8(data.at(i)) == 0xFD ? QLatin1Char('~') : QLatin1Char(data.at(i));
    return text;
}

bool tEcrRptTEC1595::TestBit(const QByteArray& data, int pos, int bit) const
{
    if (pos < 0 || pos >= data.size())
        throw tec::TecRangeError(QStringLiteral("A report flag at byte %1 lies past the block").arg(pos));
    // Bit 0 is the lowest bit of the byte.
    return (quint8(data.at(pos)) >> bit) & 1;
}

QString tEcrRptTEC1595::TerminalName(int terminal)
{
    if (terminal == 1)
        return QStringLiteral("Master");
    if (terminal == 2)
        return QStringLiteral("Backup Master");
    return QStringLiteral("Sat%1").arg(terminal);
}

QString tEcrRptTEC1595::TerminalText(int familyValue) const
{
    const int registerType = GetOption(ReportOption::RegisterType);
    if ((familyValue == 0 || familyValue == 99) && registerType == 0)
        return QStringLiteral("Stand Alone (TM1)");
    QStringList flagged;
    QList<int> numbers;
    // Both lists are filled in step and in rising order. The consolidation needs names and numbers
    // side by side, and the lookups below depend on the order.
    for (int t = 1; t <= 16; ++t)
        if (GetConsolidateFlag(t) != 0) {
            flagged << TerminalName(t);
            numbers << t;
        }
    if (familyValue == 99)
        return registersread::Text(numbers, flagged, QStringLiteral(", "));
    // A register type other than 0 and 1 gets no name for the first reading.
    if (familyValue == 0)
        return registerType == 1 ? flagged.value(0) : QString();
    // Counts back from the end. With terminals 1, 3 and 5 flagged, reading 1 is Sat5 and reading 2
    // is Sat3. A reading number larger than the list gives a negative index, for which value()
    // returns an empty text.
    return flagged.value(flagged.size() - familyValue);
}

void tEcrRptTEC1595::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                      int machineNumber, int familyValue)
{
    // The poll row is written before the reading's blocks are decoded, so clearing here leaves
    // just the notes that this reading adds in ProcessBlock.
    PollNotes.clear();
    tEcrRpt::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
    // The base class makes the row first, and this call then stamps it. The area is stored one
    // higher than the option, so AreaToPoll 0 becomes 1.
    StampPollRow(GetOption(ReportOption::Mode) == 0 ? QStringLiteral("X") : QStringLiteral("Z"),
                 GetOption(ReportOption::AreaToPoll) + 1, 0,
                 {{AllPollsColumns::Data2.name(), TerminalText(familyValue)}});
}

void tEcrRptTEC1595::RptFlToTbl(tWorkFile& workFile, const QString& tableName)
{
    // Block number, carried values and lookup tables are all reset before the base class walks the
    // blocks, so nothing is left over from the previous reading.
    BlockNo = 0;
    StartReading();
    CloseLookupTables();
    // Closes the lookup tables however the method ends. It is set up before they are opened, so an
    // exception halfway through the opening or in a block still closes those already open.
    struct Closer {
        tEcrRpt& rpt;
        ~Closer() { rpt.CloseLookupTables(); }
    } closer{*this};
    OpenLookupTables();
    tEcrRpt::RptFlToTbl(workFile, tableName);
}

void tEcrRptTEC1595::checkBlock(const QByteArray& block)
{
    // Must come first: the length is read from bytes 30 and 31, which a shorter block might not
    // have.
    if (block.size() < kHeadBytes)
        throw std::runtime_error(QStringLiteral("A report block of %1 bytes is shorter than its %2-byte head")
                                     .arg(block.size())
                                     .arg(kHeadBytes)
                                     .toStdString());
    const qint64 told = ReadBinNumber(block, kLengthAt, 2);
    // The length counts what follows byte 31. A block with two records has 48 + 32 = 80 bytes, so
    // it must say 48.
    if (told != block.size() - kLengthAt - 2)
        throw std::runtime_error(QStringLiteral("A report block says %1 bytes follow its head's byte 31 but holds %2")
                                     .arg(told)
                                     .arg(block.size() - kLengthAt - 2)
                                     .toStdString());
}

void tEcrRptTEC1595::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // Runs ahead of TakesBlock, so a damaged block fails the poll even if the reading would have
    // passed over it.
    checkBlock(block);
    if (!TakesBlock(block))
        return;
    // A block of 100 bytes has 52 after its head: three records of 16, and 4 bytes that go into
    // the note. The records are still decoded.
    if (const int spare = (int(block.size()) - kHeadBytes) % kRecordBytes; spare != 0)
        PollNotes << QStringLiteral("Block %1 of %2 ends in %3 bytes that make no record; they were left out")
                         .arg(BlockCount)
                         .arg(GetReportName())
                         .arg(spare);
    DecodeRecords(table, block);
}

bool tEcrRptTEC1595::TakesBlock(const QByteArray&)
{
    if (GetOption(ReportOption::ConsolidateType) != 2) {
        BlockNo = BlockCount;
        return true;
    }
    // The first two blocks are skipped and leave BlockNo untouched.
    if (BlockCount <= 2)
        return false;
    // Block 3 counts as block 1 with the default correction of 2, so PositionNumber starts at 1.
    // With a correction of 1 it counts as block 2, and the first record becomes (2 - 1) x 29 + 1 =
    // 30.
    BlockNo = BlockCount - ConsolidationCorrection();
    return true;
}

void tEcrRptTEC1595::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    const int count = RecordsIn(int(block.size()));
    // Starts at the first record and is not moved by the loop itself. DecodeRecord is what moves
    // an offset on, by the size of the row's layout.
    int offset = kHeadBytes;
    for (int i = 0; i < count; ++i)
        ParseRecord(table, block, i, offset);
}

// `index` counts from 0 and should stay below RecordsIn. A record cut short throws, because the
// count's five bytes from 11 run to the record's last byte, whereas mid() alone would quietly give
// fewer bytes and break Record::at.
tEcrRptTEC1595::Record tEcrRptTEC1595::ReadRecord(const QByteArray& block, int index) const
{
    const int at = kHeadBytes + index * kRecordBytes;
    Record r;
    r.type = int(ReadBCD(block, at, 1, false));
    r.bytes = block.mid(at, kRecordBytes);
    r.number = int(ReadBCD(block, at + 4, 1, false));
    r.amountCents = ReadBCD(block, at + 5, 6, true);
    r.count = ReadBCD(block, at + 11, 5, true);
    return r;
}

QString tEcrRptTEC1595::LookupName(platform::Table* table, const QVariant& key)
{
    if (!table || !table->isOpen() || !table->findKey({key}))
        return {};
    return table->value(QStringLiteral("Description")).toString();
}

std::unique_ptr<platform::Table> tEcrRptTEC1595::OpenLookup(const char* prgClass)
{
    // The programming object is made just to learn its file and class names and is gone when the
    // method returns. The caller owns the table it gets back.
    const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(QLatin1String(prgClass));
    if (!prg)
        return nullptr;
    return Machine().OpenExistingPrgTable(prg->GetPrgName(), prg->ClassName());
}

// Moves `offset` past the record, so that calls in a row read one record after another.
void tEcrRptTEC1595::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    DecodeFields(*row.layout(), kCodec, data, offset, row);
    offset += row.layout()->size;
}

// Packed BCD (signed: the last nibble the sign), binary for Hex.
std::optional<std::pair<qint64, qint64>> tEcrPrgTEC1595::RawNumberRange(const FieldSpec& f) const
{
    // At most 7 bytes, that is 56 bits: the unsigned range of 8 bytes would not fit the signed
    // 64-bit limits. A width of 2 gives the range of 16 bits.
    if (f.codec == Codec::Hex)
        return BitsRange(8 * std::min(f.width, 7));
    const bool isSigned = f.codec == Codec::Signed;
    // Two digits a byte, less one where the sign takes a nibble: 3 bytes hold 6 digits unsigned
    // and 5 signed.
    return DigitsRange(isSigned ? 2 * f.width - 1 : 2 * f.width, isSigned);
}
