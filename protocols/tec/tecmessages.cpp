/*
 * Builds the byte messages a PC sends the register and takes apart the replies that come back.
 * Requests with a counter and a time go through head(), which lays out the first 30 bytes, and
 * message(), which adds the length word and the body; the acknowledgement and the program request
 * are spelled out whole. On the way back ReplyFramer cuts the incoming bytes into whole replies by
 * that same length word, and Reply reads its fields at fixed offsets. A year, a record count, a
 * report range or a reply field out of bounds throws TecRangeError.
 */
#include "protocols/tec/tecmessages.h"

namespace tec {

namespace {

// High byte first: 387 gives 01 83. Only the low 16 bits survive, so the data frame builders check
// their record counts before calling this.
QByteArray word(int value)
{
    return QByteArray(1, char((value >> 8) & 0xFF)) + QByteArray(1, char(value & 0xFF));
}

// Tens go in the high nibble, units in the low one: 59 gives 5 * 16 + 9 = 0x59. This holds for 0
// to 99.
quint8 bcdByte(int two)
{
    return quint8((two / 10) * 16 + two % 10);
}

// The common head up to and with byte 29; the length word and the rest follow.
QByteArray head(const QByteArray& command, const char* digits, int counter, const QDateTime& now, char letter)
{
    QByteArray m = QByteArray("T C") + command.left(3) + QByteArray(digits, 3) + CounterText(counter) +
                   DateTimeBytes(now) + letter + QByteArray("40000") + QByteArray(3, ' ') + QByteArray(1, '\0') + ' ';
    // The parts add up to 3 + 3 + 3 + 4 + 6 + 1 + 5 + 3 + 1 + 1 = 30. A command of fewer than
    // three bytes would pull every later field forward, the length word included.
    if (m.size() != 30)
        throw TecRangeError(QStringLiteral("a message head of %1 bytes").arg(m.size()));
    return m;
}

// `head` with its length word and `body`.
QByteArray message(const QByteArray& headBytes, const QByteArray& body)
{
    return headBytes + word(int(body.size())) + body;
}

QByteArray reportCommand(char requestLetter, char reportLetter)
{
    return QByteArray("3") + requestLetter + reportLetter;
}

}  // namespace

QByteArray CounterText(int counter)
{
    // rightJustified pads but does not cut, so a fifth digit or a minus sign would spoil the fixed
    // width. 10000 and -1 both become "0001"; 0 stays "0000".
    if (counter > 9999 || counter < 0)
        counter = 1;
    return QByteArray::number(counter).rightJustified(4, '0');
}

QByteArray DateTimeBytes(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // One byte holds 0 to 255, hence 2000 to 2255. An invalid date is refused here too, as QDate
    // gives it the year 0.
    if (d.year() < 2000 || d.year() > 2255)
        throw TecRangeError(QStringLiteral("the year %1 cannot be sent").arg(d.year()));
    QByteArray bytes(1, char(d.year() - 2000));
    for (int part : {d.month(), d.day(), t.hour(), t.minute(), t.second()})
        bytes += char(bcdByte(part));
    return bytes;
}

void BcdPack(QByteArray& message, int pos, int width, qint64 value)
{
    TecCodec().writeNumber(message, pos, width, value, false);
}

// A whole byte per terminal, not a bit: slots 0 and 2 set give 40 00 40 and thirteen zero bytes.
QByteArray TerminalMapBytes(const TerminalMap& terminals)
{
    QByteArray map(16, '\0');
    for (int i = 0; i < 16; ++i)
        if (terminals[size_t(i)])
            map[i] = 0x40;
    return map;
}

int RequestIndex(int mode, int areaToPoll)
{
    if (areaToPoll != 0 && areaToPoll != 1)
        throw TecRangeError(QStringLiteral("the area to poll %1 is neither 0 nor 1").arg(areaToPoll));
    // Every mode but 0 counts alike: mode 5 with area 1 gives 2 * 1 + 1 = 3.
    return 2 * (mode != 0 ? 1 : 0) + areaToPoll;
}

QByteArray RangeFromTo(qint64 from, qint64 to)
{
    QByteArray range(14, '\0');
    BcdPack(range, 0, 7, from);
    BcdPack(range, 7, 7, to);
    return range;
}

QByteArray RangeCashier(int cashier)
{
    QByteArray range(14, '\0');
    BcdPack(range, 0, 7, cashier);
    return range;
}

int AnnouncedRecords(const QString& prgName, int bytes, int recordSize)
{
    static const struct {
        const char* name;
        int records;
    } kFixedCounts[] = {{"Age Limit", 2}, {"Negative Amt Entry Limit", 6}};
    // The fixed counts are tried before the division, which would give 1 for an "Age Limit" block
    // of 2 bytes with 2-byte records. The name must match exactly, case included.
    for (const auto& fixed : kFixedCounts)
        if (prgName == QLatin1String(fixed.name))
            return fixed.records;
    // A partial record at the end is not counted, and a record size of 0 or less gives 0 instead
    // of a division by zero.
    return recordSize > 0 ? bytes / recordSize : 0;
}

QByteArray Acknowledgement()
{
    // 8 + 24 = 32 bytes, a bare head: the length word falls among the zeros and announces no body.
    return QByteArray("T CCJAC0") + QByteArray(24, '\0');
}

QByteArray ProgramRequest(const QByteArray& command, char letter)
{
    // "8000001" is the digits 800 and the counter 0001 in one. The last five bytes are the length
    // 3 and the body 01 00 00.
    return QByteArray("T C") + command.left(3) + QByteArray("8000001") + QByteArray::fromHex("040609141903") + letter +
           QByteArray("40000") + QByteArray(3, ' ') + QByteArray(1, '\0') + ' ' + QByteArray::fromHex("0003010000");
}

QByteArray StatusRequest(int counter, const QDateTime& now)
{
    return message(head("DG7", "D00", counter, now, 'O'), QByteArray(16, '\0'));
}

QByteArray ReportRequest(const ReportRequestValues& values, int counter, const QDateTime& now)
{
    // A range of another size would shift the terminal map behind it, and the length word would
    // agree with the wrong body.
    if (values.range.size() != 14)
        throw TecRangeError(QStringLiteral("a report range of %1 bytes").arg(values.range.size()));
    // 1 + 1 + 14 + 14 + 16 = 46 bytes, which puts the range at 48 and the terminal map at 62.
    const QByteArray body = QByteArray(1, '\0') + QByteArray(1, values.consolidateType2 ? '\0' : '\x10') +
                            QByteArray(14, '\0') + values.range + TerminalMapBytes(values.terminals);
    return message(head(reportCommand(values.requestLetter, values.reportLetter), "800", counter, now, 'O'), body);
}

QByteArray NextTerminalRequest(char requestLetter, char reportLetter, int counter, const QDateTime& now)
{
    return message(head(reportCommand(requestLetter, reportLetter), "800", counter, now, 'O'),
                   QByteArray::fromHex("0001") + QByteArray(14, '\0'));
}

QByteArray ConsolidationRequest(int counter, const QDateTime& now)
{
    return message(head("DGE", "800", counter, now, 'O'), QByteArray(16, '\0'));
}

QByteArray ClearCommand(char requestLetter, char reportLetter, const QDateTime& now)
{
    return message(head(reportCommand(requestLetter, reportLetter), "800", 1, now, 'O'),
                   QByteArray::fromHex("0002") + QByteArray(14, '\0'));
}

namespace {
QByteArray openOrClose(const QByteArray& command, const TerminalMap& terminals, int counter, const QDateTime& now,
                       char kind)
{
    return message(head(command, "700", counter, now, 'O'),
                   QByteArray(1, '\0') + QByteArray(1, kind) + QByteArray(1, '\0') + TerminalMapBytes(terminals));
}
}  // namespace

QByteArray OpeningFrame(const QByteArray& command, const TerminalMap& terminals, int counter, const QDateTime& now)
{
    return openOrClose(command, terminals, counter, now, '\0');
}

QByteArray ClosingFrame(const QByteArray& command, const TerminalMap& terminals, int counter, const QDateTime& now)
{
    return openOrClose(command, terminals, counter, now, '\x02');
}

QByteArray FirstDataFrame(const QByteArray& command, const TerminalMap& terminals, char letter, int recordsInBlock,
                          int recordsInFile, const QByteArray& data, int counter, const QDateTime& now)
{
    // word() would turn 65536 into 0 without complaint.
    if (recordsInBlock < 0 || recordsInBlock > 0xFFFF || recordsInFile < 0 || recordsInFile > 0xFFFF)
        throw TecRangeError(QStringLiteral("record counts %1 and %2 do not fit their words").arg(recordsInBlock).arg(recordsInFile));
    // 3 + 16 + 2 + 4 + 2 = 27 bytes come before the data, which therefore starts at byte 59.
    return message(head(command, "700", counter, now, letter),
                   QByteArray::fromHex("001000") + TerminalMapBytes(terminals) + word(recordsInBlock) +
                       QByteArray(4, '\0') + word(recordsInFile) + data);
}

QByteArray FurtherDataFrame(const QByteArray& command, char letter, int recordsInBlock, const QByteArray& data,
                            int counter, const QDateTime& now)
{
    if (recordsInBlock < 0 || recordsInBlock > 0xFFFF)
        throw TecRangeError(QStringLiteral("a record count of %1 does not fit its word").arg(recordsInBlock));
    // Without the terminal map and the file's total, the data starts at byte 37.
    return message(head(command, "700", counter, now, letter), QByteArray::fromHex("001000") + word(recordsInBlock) + data);
}

QByteArray NextTerminalFrame(const QByteArray& command, int counter, const QDateTime& now)
{
    return message(head(command, "700", counter, now, 'O'), QByteArray::fromHex("0001") + QByteArray(1, '\0'));
}

std::optional<QString> ErrorText(quint8 first, quint8 second)
{
    struct Entry {
        quint8 first;
        int second;   // -1: any other
        const char* text;
    };
    // The first match wins, so a -1 row must stay below the exact rows with the same first byte,
    // or it would hide them. 31 39 passes three rows and ends at the general one.
    static const Entry kTexts[] = {
        {0x31, 0x30, "Poll Failed, BUSY - General."},
        {0x31, 0x35, "Poll Failed, Resource not available in Execution.  Check RTR light on Register"},
        {0x31, 0x36, "Poll Failed, Post-Reset Condition Miscompare.  Register has sales data for this program"},
        {0x31, -1, "Poll Failed, Execution Condition Miscompare(General)."},
        {0x32, 0x30, "Poll Failed, Designated Data nonexistent.  Register may be in middle of sales transaction"},
        {0x32, 0x31, "Poll Failed, Designated Table nonexistent.  Register may be in middle of sales transaction"},
        {0x32, 0x32, "Poll Failed, Designated Code nonexistent in Table."},
        {0x32, 0x35, "Poll Failed, Table chock-full."},
        {0x32, 0x36, "Poll Failed, Data in use."},
        {0x32, -1, "Poll Failed, Data nonexistent."},
        {0x36, 0x31, "Poll Failed, Reservation Completed"},
        {0x36, 0x32, "Poll Failed, Collected Data existent"},
        {0x36, 0x33, "Poll Failed, Collected Data nonexistent"},
        {0x36, 0x34, "Poll Failed, Collected Data miscompare"},
        {0x36, -1, "Poll Failed, Errors as to BATCH Operation"},
        {0x37, 0x30, "Poll Failed, Error of Command/Procedure (general)"},
        {0x37, -1, "Poll Failed, Errors as to Command/Procedure"},
        {0x38, 0x31, "Poll Failed, APL Header abnormal"},
        {0x38, 0x32, "Poll Failed, SN Counter abnormal"},
        {0x38, -1, "Poll Failed, Errors as to Content of TEXT"},
        {0x39, 0x30, "Poll Failed, Error - General"},
        {0x39, -1, "Poll Failed, Line Trouble"},
    };
    for (const Entry& e : kTexts)
        if (e.first == first && (e.second == second || e.second < 0))
            return QString::fromLatin1(e.text);
    return std::nullopt;
}

namespace {
int byteAt(const QByteArray& bytes, int pos)
{
    // The text counts bytes from one: offset 30 is reported as byte 31.
    if (pos >= bytes.size())
        throw TecRangeError(QStringLiteral("a reply of %1 bytes has no byte %2").arg(bytes.size()).arg(pos + 1));
    return quint8(bytes[pos]);
}
}  // namespace

// Both marks are needed, since an ordinary reply to a command such as "4P5" also has "4" at byte
// 3.
bool Reply::isError() const { return bytes.size() > 25 && bytes[3] == '4' && bytes[25] == 'N'; }
quint8 Reply::errorFirst() const { return quint8(byteAt(bytes, 26)); }
quint8 Reply::errorSecond() const { return quint8(byteAt(bytes, 27)); }
char Reply::letter() const { return char(byteAt(bytes, 19)); }
int Reply::length() const { return byteAt(bytes, 30) * 256 + byteAt(bytes, 31); }
int Reply::programRecords() const { return byteAt(bytes, 35) * 256 + byteAt(bytes, 36); }
int Reply::programTotal() const { return byteAt(bytes, 41) * 256 + byteAt(bytes, 42); }

bool Reply::answers(const QByteArray& request) const
{
    if (bytes.size() < 9 || request.size() < 9)
        return false;
    // The error reply to "3XA800" starts "4XA800", so byte 3 is left out and the other five must
    // match.
    const int from = isError() ? 4 : 3;
    return bytes.mid(from, 9 - from) == request.mid(from, 9 - from);
}

QString Reply::name() const
{
    return QString::fromLatin1(bytes.mid(3, 6)) + QLatin1Char(' ') + QString::fromLatin1(bytes.mid(9, 4));
}

platform::PacketSpec ReplyFramer::Packet()
{
    platform::PacketSpec spec;
    spec.size = kHeadBytes;
    spec.autoEnable = true;
    spec.maxLength = kMaxMessage;
    return spec;
}

void ReplyFramer::attach(platform::PacketReader& reader, int id)
{
    // A plain pointer, so the reader must outlive its use here. It is set before reset(), which
    // sizes the packet only when a reader is known.
    m_reader = &reader;
    m_id = id;
    reset();
}

void ReplyFramer::reset()
{
    m_head.clear();
    if (m_reader)
        m_reader->setSize(m_id, kHeadBytes);
}

std::optional<Reply> ReplyFramer::take(const QByteArray& packet)
{
    // A head in hand means this packet is the body it announced.
    if (!m_head.isEmpty()) {
        // Joined before reset(), which clears m_head.
        Reply whole{m_head + packet};
        reset();
        return whole;
    }
    const int body = Reply{packet}.length();
    // The limit includes the head, so the longest body is 4096 - 32 = 4064 bytes.
    if (kHeadBytes + body > kMaxMessage) {
        reset();
        throw TecRangeError(QStringLiteral("The register sent a reply of %1 bytes, more than %2").arg(kHeadBytes + body).arg(kMaxMessage));
    }
    // m_head stays empty and the packet size stays 32, so the next packet is read as a head.
    if (body == 0)
        return Reply{packet};
    // The head and the new size belong together: a length of 00 25 asks for 37 bytes, and the next
    // call joins them to this head.
    m_head = packet;
    if (m_reader)
        m_reader->setSize(m_id, body);
    return std::nullopt;
}

}  // namespace tec
