/*
 * Plays the register's side of the message protocol. Incoming bytes are cut into messages by their
 * length word, each message is logged and matched to a handler by its command bytes, and the
 * replies come back as a list, with scripted failures checked before a handler answers and
 * scripted delays applied afterwards. Saves and readings are conversations: a request sets a head
 * and a list of records, and each acknowledgement then draws the next block until the head is
 * cleared. A send works the other way, gathering records until its closing frame stores them.
 */
#include "tools/simulator/tecregister.h"

#include "tools/simulator/keyedrecords.h"

namespace sim {

namespace {

const QByteArray kPlu = QByteArrayLiteral("4P7");
const QByteArray kPluChanges = QByteArrayLiteral("4QN");

// Thirty bytes of header plus the two-byte length word; the body starts right after.
constexpr int kHead = 32;

// High byte first: 300 becomes 0x01 0x2C, which wordAt() reads back as 1 * 256 + 44.
QByteArray word(int value)
{
    return QByteArray(1, char((value >> 8) & 0xFF)) + QByteArray(1, char(value & 0xFF));
}

// Gives -1 when the two bytes are not both there, so callers can tell a short message from a count
// of zero.
int wordAt(const QByteArray& bytes, int pos)
{
    return pos + 1 < bytes.size() ? quint8(bytes[pos]) * 256 + quint8(bytes[pos + 1]) : -1;
}

}  // namespace

// The record size checks and cuts what the PC sends; the records per reply cut what a save
// returns. A command that is not listed can be neither saved nor sent.
const QHash<QByteArray, TecRegister::FileShape>& TecRegister::Shapes()
{
    static const QHash<QByteArray, FileShape> shapes = {
        {"4P5", {32, 14}}, {"4QU", {5, 99}},  {"4P7", {53, 8}},  {"4QN", {54, 8}},  {"4P4", {12, 39}},
        {"4P3", {12, 39}}, {"4Px", {16, 29}}, {"4PF", {32, 7}},  {"4Pp", {13, 36}},  {"4Pu", {7, 67}},
        // the one-record option files; the age limits count as two records of one byte
        {"4p<", {1, 2}},   {"4PN", {3, 1}},   {"4P0", {10, 1}},  {"4Q5", {1, 1}},   {"4QP", {199, 1}},
        {"4Pr", {91, 1}},  {"4Pk", {42, 1}},  {"4PQ", {42, 1}},  {"4Pv", {19, 1}},
        // the negative-amount limits count as six records of three bytes
        {"4Q2", {3, 6}},   {"4Q0", {4, 10}},  {"4QO", {1, 15}},  {"4QI", {30, 1}},  {"4PE", {2, 24}},
        {"4QC", {20, 5}},  {"4QD", {20, 5}},  {"4PH", {7, 67}},  {"4Pg", {12, 100}}, {"4p;", {4, 99}},
        {"4PI", {12, 39}}, {"4Q6", {12, 39}}, {"4Pw", {1, 120}}, {"4Q1", {10, 10}}, {"4Ps", {1, 50}},
        {"4PB", {1, 50}},
        // texts, cashiers, check tracks, refused cards
        {"4PJ", {12, 39}}, {"4Py", {32, 10}}, {"4Pq", {12, 12}}, {"4Pn", {16, 29}}, {"4Pz", {16, 4}},
        {"4PG", {16, 29}}, {"4PD", {18, 25}}, {"4PW", {28, 16}}, {"4PY", {11, 42}},
        // the keyboard, the terminals (saved only), the memory (saved only), the rates
        {"4PA", {1, 255}}, {"4QS", {8, 16}},  {"4!J", {73, 1}},  {"4QX", {281, 1}},
    };
    return shapes;
}

// Copies the fixture's sections, so later changes to the fixture do not reach this store.
// "prg-4P7" becomes file "4P7" of terminal 1; the other terminals start empty and gain files only
// from sends. "rpt-XA-T3" is kept under "XA-T3".
TecRegister::TecRegister(const Fixture& fixture)
{
    for (const QString& name : fixture.names()) {
        if (name.startsWith(QLatin1String("prg-")))
            m_files[1][name.mid(4).toLatin1()] = fixture.blocks(name);
        if (name.startsWith(QLatin1String("rpt-")))
            m_reports[name.mid(4).toLatin1()] = fixture.blocks(name);
    }
}

QList<QByteArray> TecRegister::records(int terminal, const QByteArray& command) const
{
    return m_files.value(terminal).value(command);
}

// Bytes may arrive in pieces of any size, so an incomplete message stays in m_held for the next
// call, and one call may answer several messages. An opening frame with length word 0x13, for
// example, is complete at 32 + 19 = 51 bytes.
QList<QByteArray> TecRegister::take(const QByteArray& bytes)
{
    m_held += bytes;
    QList<QByteArray> out;
    while (m_held.size() >= kHead) {
        const int total = kHead + wordAt(m_held, 30);
        if (m_held.size() < total)
            break;
        const QByteArray message = m_held.left(total);
        m_held.remove(0, total);
        out += answer(message);
    }
    return out;
}

// The reply starts as a copy of the message's first 30 bytes, padded with zeros if short, so
// whatever is not overwritten here is echoed, the counter at bytes 9-12 among it.
QByteArray TecRegister::reply(const QByteArray& message, char letter, const QByteArray& body)
{
    QByteArray head = message.left(30).leftJustified(30, '\0');
    ++m_replies;
    // The own counter has four digits and runs from 0001 to 9999: reply 9999 gives 9999 and reply
    // 10000 gives 0001 again, never 0000. m_replies also grows while the counter is echoed.
    if (m_ownCounter)
        head.replace(9, 4, QByteArray::number((m_replies - 1) % 9999 + 1).rightJustified(4, '0'));
    head[19] = letter;
    head.replace(20, 6, "40000 ");   // byte 25 stays blank: a good reply
    return head + word(int(body.size())) + body;
}

// Built from a normal reply, so it uses up a counter value too. The 'N' replaces the blank at byte
// 25 that marks a good reply, and a code shorter than two characters is filled with '0'.
QByteArray TecRegister::errorReply(const QByteArray& message, const QByteArray& code)
{
    QByteArray error = reply(message, 'O', QByteArray(16, '\0'));
    error[3] = '4';
    error[25] = 'N';
    error[26] = code.size() > 0 ? code[0] : '0';
    error[27] = code.size() > 1 ? code[1] : '0';
    return error;
}

// True means the message is dealt with and the caller must return without acting on it; out then
// holds an error reply, or nothing when the code is empty and the message is to go unanswered.
bool TecRegister::failing(const QString& kind, const QByteArray& message, QList<QByteArray>& out)
{
    const bool opening = kind == QLatin1String("status") || kind == QLatin1String("save") || kind == QLatin1String("open");
    // A refusal comes before the scripted failures and leaves their counts alone, so a failure set
    // for the same kind waits for the next message of that kind that is not refused.
    if (opening && m_refuse && m_refuse()) {
        out << errorReply(message, "33");   // no code of the error table: the PC asks again
        return true;
    }
    auto it = m_failures.find(kind);
    if (it == m_failures.end())
        return false;
    // Copied first, because erasing the entry would invalidate the iterator.
    const QByteArray code = it->first;
    if (--it->second <= 0)
        m_failures.erase(it);
    if (!code.isEmpty())
        out << errorReply(message, code);
    return true;
}

// Names a message for the delay table, so its tests have to agree with the branches of respond()
// and sendFrame(): a kind changed in one place only would delay the wrong answers. A next-terminal
// message is "next" in a reading and in a send alike.
QString TecRegister::kindOf(const QByteArray& message)
{
    if (message.startsWith("T CCJAC0"))
        return QStringLiteral("ack");
    const QByteArray command = message.mid(3, 6);
    const QByteArray body = message.mid(kHead);
    if (command == "DGE800")
        return QStringLiteral("consolidation");
    if (command == "DG7D00")
        return QStringLiteral("status");
    if (message.size() > 12 && message[3] == '4' && message.mid(6, 7) == "8000001")
        return QStringLiteral("save");
    if (message.size() > 8 && message[3] == '3' && message.mid(6, 3) == "800") {
        if (body.startsWith(QByteArray::fromHex("0002")))
            return QStringLiteral("clear");
        return body.startsWith(QByteArray::fromHex("0001")) ? QStringLiteral("next") : QStringLiteral("report");
    }
    if (message.mid(6, 3) == "700") {
        if (body.size() == 19 && wordAt(message, 30) == 0x13)
            return body[1] == '\x02' ? QStringLiteral("close") : QStringLiteral("open");
        return body == QByteArray::fromHex("000100") ? QStringLiteral("next") : QStringLiteral("data");
    }
    return {};
}

QList<QByteArray> TecRegister::answer(const QByteArray& message)
{
    // The message is acted on before the delay is looked up, so the register's state moves on even
    // when the answer comes late or is lost.
    QList<QByteArray> out = respond(message);
    auto it = m_delays.find(kindOf(message));
    // A message without an answer does not use up a delay: one set for "data" passes over the
    // unanswered frames and takes the frame that is answered.
    if (it == m_delays.end() || out.isEmpty())
        return out;
    const int ticks = it->first;
    if (--it->second <= 0)
        m_delays.erase(it);
    for (const QByteArray& reply : out)
        if (ticks > 0)
            m_late << std::pair{ticks, reply};
    return {};
}

QList<QByteArray> TecRegister::respond(const QByteArray& message)
{
    // Logged before anything can fail, so refused and silenced messages appear in the log too.
    m_log << QString(QLatin1Char(message.size() > 19 ? message[19] : '?')) + QLatin1Char(' ') +
                 QString::fromLatin1(message.mid(3, 6));
    m_messages << message;
    QList<QByteArray> out;
    if (message.startsWith("T CCJAC0")) {   // an acknowledgement: the next block of a save
        if (failing(QStringLiteral("ack"), message, out))
            return out;
        // A save under way goes before a reading. Once the last block has cleared its head, the
        // acknowledgement of that block finds nothing to send and gets no answer.
        if (!m_saveHead.isEmpty())
            out << nextSaveBlock();
        else if (!m_reportHead.isEmpty())
            out << nextReportBlock();
        return out;
    }
    if (message.mid(3, 6) == "DGE800") {   // the consolidation of the reading in hand
        if (failing(QStringLiteral("consolidation"), message, out))
            return out;
        m_reportHead = message;
        // The head is changed before the reply is built from it, so the answer and the data blocks
        // after it carry the same command bytes.
        if (m_consolidationAsReport && !m_reportRequest.isEmpty())
            m_reportHead.replace(3, 6, m_reportRequest.mid(3, 6));
        m_gathering = false;
        startReport("-C");
        // Only the request is answered here; the first records go out with the next
        // acknowledgement.
        out << reply(m_reportHead, 'O', QByteArray(16, '\0'));
        return out;
    }
    if (message.mid(3, 6) == "DG7D00") {
        if (!failing(QStringLiteral("status"), message, out))
            out << reply(message, 'O', QByteArray(16, '\0'));
        return out;
    }
    if (message[3] == '4' && message.mid(6, 7) == "8000001")
        return save(message);
    if (message[3] == '3' && message.mid(6, 3) == "800") {   // a reading (its clear carries counter 1 too)
        const QByteArray body = message.mid(kHead);
        const QByteArray key = message.mid(4, 2);
        // Tested before the other readings, because a clear has the same command bytes as the
        // request it follows and differs only in the body's first two bytes.
        if (body.size() >= 2 && body.left(2) == QByteArray::fromHex("0002")) {   // the clear
            if (!failing(QStringLiteral("clear"), message, out)) {
                const QByteArray readKey = QByteArray(1, key[0] == 'V' ? 'R' : 'X') + key[1];
                // a pass of its own (a terminal of several, a cashier) resets what it served;
                // a reading of the register or of the consolidation resets every terminal's too
                const bool ownPass = !m_reportServed.endsWith("-C") &&
                                     (m_reportServed.contains("-K") || m_reportTerminals.size() > 1);
                // Sections are emptied, not removed. After "XA-T3" is cleared, a new reading of
                // terminal 3 still finds it and gets no records, instead of falling back to the
                // plain "XA". A clear that is not for a pass of its own, say with key "ZA",
                // empties every section starting with "ZA" or "XA".
                for (auto it = m_reports.begin(); it != m_reports.end(); ++it)
                    if (ownPass ? it.key() == m_reportServed : it.key().startsWith(key) || it.key().startsWith(readKey))
                        it->clear();
                out << reply(message, 'O', QByteArray(16, '\0'));
            }
            return out;
        }
        if (body.size() >= 2 && body.left(2) == QByteArray::fromHex("0001")) {   // the next terminal
            if (!failing(QStringLiteral("next"), message, out)) {
                ++m_reportTerminal;
                // While gathering, no records are chosen and no head is set, so acknowledgements
                // draw no report data until the consolidation request.
                if (m_gathering) {
                    if (m_reportTerminal < m_reportTerminals.size())
                        m_log << QStringLiteral("gathered %1").arg(m_reportTerminals[m_reportTerminal]);
                    out << reply(message, 'O', QByteArray(16, '\0'));
                    return out;
                }
                m_reportHead = message;
                startReport(QByteArrayLiteral("-T") + QByteArray::number(m_reportTerminals.value(m_reportTerminal)));
                out << reply(message, 'O', QByteArray(16, '\0'));
            }
            return out;
        }
        if (failing(QStringLiteral("report"), message, out))
            return out;
        m_reportRequest = message;
        m_reportHead = message;
        m_reportKey = key;
        m_reportTerminals.clear();
        // The map is one byte per terminal from body byte 30: 0x40 at byte 32 selects terminal 3.
        // The size test lets a short body select none.
        for (int t = 0; t < 16; ++t)
            if (body.size() > 30 + t && body[30 + t] == '\x40')
                m_reportTerminals << t + 1;
        m_reportTerminal = 0;
        m_gathering = body.size() > 1 && body[1] == '\0';
        if (m_gathering) {
            m_log << QStringLiteral("gathered %1").arg(m_reportTerminals.value(0, 1));
            // An earlier reading may have left its head behind; clearing it keeps a later
            // acknowledgement from sending old records.
            m_reportHead.clear();
            out << reply(message, 'O', QByteArray(16, '\0'));
            return out;
        }
        // a cashier's reading names the cashier in the first 7 bytes of the range (BCD)
        const QByteArray cashier = body.mid(16, 7).toHex().toInt() > 0 ? body.mid(16, 7).toHex() : QByteArray();
        // The seven bytes are read as 14 decimal digits, so 00 00 00 00 00 00 05 serves "-K5".
        // Zero, a non-decimal digit or a number too large for an int counts as no cashier, and the
        // first selected terminal is served, or terminal 1 when the map selects none.
        if (!cashier.isEmpty())
            startReport(QByteArrayLiteral("-K") + QByteArray::number(cashier.toInt()));
        else
            startReport(QByteArrayLiteral("-T") + QByteArray::number(m_reportTerminals.value(0, 1)));
        out << reply(message, 'O', QByteArray(16, '\0'));
        return out;
    }
    if (message.mid(6, 3) == "700")
        return sendFrame(message);
    out << errorReply(message, "70");   // a command it does not know
    return out;
}

QList<QByteArray> TecRegister::save(const QByteArray& message)
{
    QList<QByteArray> out;
    const QByteArray command = message.mid(3, 3);
    if (failing(QStringLiteral("save"), message, out))
        return out;
    // Saves look at terminal 1 only, so records sent to it earlier come back here. A file that
    // exists but is empty is no error: it gives one block "E" with count 0.
    if (!Shapes().contains(command) || !m_files.value(1).contains(command)) {
        out << errorReply(message, "21");
        return out;
    }
    m_saveHead = message;
    m_saveRecords = m_files.value(1).value(command);
    m_saveSent = 0;
    out << nextSaveBlock();
    return out;
}

// Twenty PLU records at 8 per reply go out as 8, 8 and 4 with letters M, M and E. With exactly 16
// the second block is already the last, so no empty block follows.
QByteArray TecRegister::nextSaveBlock()
{
    const FileShape shape = Shapes().value(m_saveHead.mid(3, 3));
    const bool first = m_saveSent == 0;
    const QList<QByteArray> part = m_saveRecords.mid(m_saveSent, shape.perReply);
    m_saveSent += int(part.size());
    const bool last = m_saveSent >= m_saveRecords.size();
    QByteArray body = QByteArray(3, '\0') + word(int(part.size()));   // bytes 32-34, count at 35
    // Four filler bytes take offsets 37-40, which puts the total at 41; in later blocks the
    // records follow the count directly.
    if (first)
        body += QByteArray(4, '\0') + word(int(m_saveRecords.size()));
    const QByteArray block = reply(m_saveHead, last ? 'E' : 'M', body + part.join());
    if (last)
        m_saveHead.clear();
    return block;
}

// A reset reads what a read would (the register's totals) when it holds no reset of its own.
void TecRegister::startReport(const QByteArray& suffix)
{
    const QByteArray key = m_reportKey;
    const char request = key.isEmpty() ? 'X' : key[0];
    const QByteArray readKey = QByteArray(1, request == 'Z' ? 'X' : request == 'V' ? 'R' : request) + key.mid(1);
    m_reportServed.clear();
    m_reportRecords.clear();
    // The most specific section wins. For "ZA" and "-T3" the order is "ZA-T3", "XA-T3", "ZA",
    // "XA". If none exists the records stay empty and the reading is a single block "E" without
    // data.
    for (const QByteArray& k : {key + suffix, readKey + suffix, key, readKey})
        if (m_reports.contains(k)) {
            m_reportRecords = m_reports.value(k);
            m_reportServed = k;
            break;
        }
    m_reportSent = 0;
}

QByteArray TecRegister::nextReportBlock()
{
    constexpr int kPerReply = 29;
    const QList<QByteArray> part = m_reportRecords.mid(m_reportSent, kPerReply);
    m_reportSent += int(part.size());
    const bool last = m_reportSent >= m_reportRecords.size();
    // The 16 zero bytes follow the 32-byte head, so records start at byte 48. Sixty records go out
    // as 29, 29 and 2.
    const QByteArray block = reply(m_reportHead, last ? 'E' : 'M', QByteArray(16, '\0') + part.join());
    if (last)
        m_reportHead.clear();
    return block;
}

void TecRegister::keepSent(int terminal, const QByteArray& command)
{
    // Other files are replaced whole, so a send without records leaves the terminal an empty file.
    if (command != kPluChanges) {
        m_files[terminal][command] = m_sendRecords;
        return;
    }
    constexpr int kCodeBytes = 7;
    const int pluSize = Shapes().value(kPlu).recordSize;
    QList<QByteArray> records;   // the PLU record, without the byte the changes-only one adds
    // Each changes-only record has 54 bytes and a PLU record 53, so the last byte is cut off
    // before the records are merged.
    for (const QByteArray& sent : m_sendRecords)
        records << sent.left(pluSize);
    applyByKey(m_files[terminal][kPlu], records, kCodeBytes);
}

QList<QByteArray> TecRegister::sendFrame(const QByteArray& message)
{
    QList<QByteArray> out;
    const QByteArray command = message.mid(3, 3);
    const char letter = message.size() > 19 ? message[19] : '?';
    const int length = wordAt(message, 30);
    const QByteArray body = message.mid(kHead);
    const FileShape shape = Shapes().value(command, FileShape{0, 0});
    if (length == 0x13 && body.size() == 19) {   // opening (00) or closing (02) frame
        const bool closing = body[1] == '\x02';
        if (failing(closing ? QStringLiteral("close") : QStringLiteral("open"), message, out))
            return out;
        // Opening drops what an unfinished send had gathered. Nothing reaches the files until a
        // closing frame with the same command; a closing frame for another command is answered but
        // stores nothing.
        if (!closing) {
            m_sendCommand = command;
            m_sendMap = body.mid(3, 16);
            m_sendRecords.clear();
        } else if (command == m_sendCommand) {
            for (int t = 0; t < 16; ++t)
                if (t < m_sendMap.size() && m_sendMap[t] == '\x40')
                    keepSent(t + 1, command);
            // With no command in hand, a data frame that comes after the close is turned away with
            // "81".
            m_sendCommand.clear();
        }
        out << reply(message, 'O', QByteArray(16, '\0'));
        return out;
    }
    if (length == 3 && body == QByteArray::fromHex("000100")) {   // next terminal
        if (!failing(QStringLiteral("next"), message, out))
            out << reply(message, 'O', QByteArray(16, '\0'));
        return out;
    }
    // a data frame: the first carries the map and both counts, the others their count
    const bool firstFrame = letter == 'O' || letter == 'S';
    // In a first frame the count follows the 19 bytes that hold the map, and the records start at
    // body byte 27. Two PLU records make 106 bytes of data, so that body has 133 bytes, and a
    // later frame's has 111.
    const int count = wordAt(body, firstFrame ? 19 : 3);
    const QByteArray data = body.mid(firstFrame ? 27 : 5);
    // Checked before anything is gathered, so a frame with a wrong size adds no records. A body
    // too short for its count gives -1 and ends here too.
    if (command != m_sendCommand || shape.recordSize == 0 || count < 0 || data.size() != count * shape.recordSize) {
        out << errorReply(message, "81");   // header abnormal
        return out;
    }
    for (int i = 0; i < count; ++i)
        m_sendRecords << data.mid(i * shape.recordSize, shape.recordSize);
    // "O" is a send in one frame and "E" the last of several. "S" and "M" frames go unanswered, so
    // a failure scripted for "data" waits for one of these two.
    if (letter == 'O' || letter == 'E') {
        if (!failing(QStringLiteral("data"), message, out))
            out << reply(message, 'O', QByteArray(16, '\0'));
    }
    return out;
}

}  // namespace sim
