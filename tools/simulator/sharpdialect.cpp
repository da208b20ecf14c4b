/*
 * Plays the register's side of a conversation, over either a serial line or a TCP connection. On a
 * serial line, onFrame checks each frame and lets the current phase decide its meaning: a log-on
 * opens the conversation, a command selects the work, and later frames are blocks of a file being
 * sent. Single control bytes go to onControl, which starts the answer, moves it on block by block
 * or closes a received file. On TCP the framing and answers come from SharpTcpRegister, and this
 * code just passes bytes in and writes the replies out. Both draw on the link's fixture.
 */
#include "tools/simulator/sharpdialect.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/link.h"
#include "tools/simulator/sharpheldfile.h"
#include "tools/simulator/sharpreportstore.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace sim {

// Returns an empty string on success, otherwise the message to show; a refused model or ROM leaves
// the earlier choice in place.
QString SharpDialect::setModel(const QString& model, const QString& rom)
{
    static const QStringList models{QStringLiteral("410"), QStringLiteral("420"), QStringLiteral("600"), QStringLiteral("700")};
    if (!model.isEmpty() && !models.contains(model))
        return QStringLiteral("no Sharp model \"%1\" (410, 420, 600 or 700)").arg(model);
    // A ROM needs one of these two models named with it, so "RCC1A" with "600" or with an empty
    // model is refused.
    const bool twoRoms = model == QLatin1String("410") || model == QLatin1String("420");
    if (!rom.isEmpty() && !(twoRoms && (rom == QLatin1String("RCC1A") || rom == QLatin1String("RCC2A"))))
        return QStringLiteral("no ROM \"%1\" for the Sharp %2").arg(rom, model.isEmpty() ? QStringLiteral("register") : model);
    m_model = model;
    m_secondRom = rom == QLatin1String("RCC2A");
    return {};
}

// Without a link there is no fixture to look in, so every file counts as lacking. On a 410 or 420
// with the first ROM the three listed files are lacking even when the fixture holds them.
bool SharpDialect::lacks(int number) const
{
    static const QList<int> secondRomFiles{203, 219, 241};
    const bool firstRom = (m_model == QLatin1String("410") || m_model == QLatin1String("420")) && !m_secondRom;
    return !m_link || !m_link->fixture().has(SharpHeldFile::key(number)) || (firstRom && secondRomFiles.contains(number));
}

// A register with no model set is treated as the 410 family.
sharpreports::Family SharpDialect::reportFamily() const
{
    return m_model == QLatin1String("600") || m_model == QLatin1String("700") ? sharpreports::Family::Sharp600
                                                                                : sharpreports::Family::Sharp410;
}

// Needs m_fields and m_sub of the current command and a live link. Fields the command left out
// read as empty through value(), so a short command does not index past the list.
std::optional<QList<QByteArray>> SharpDialect::reportRead() const
{
    const Fixture& fixture = m_link->fixture();
    if (reportFamily() == sharpreports::Family::Sharp600) {
        const auto report = sharpreports::Sharp600Report::forRead(fixture, m_fields, m_sub, false);
        return report ? std::optional(report->texts()) : std::nullopt;
    }
    const std::optional<QString> name = sharpreports::readKey(fixture, m_fields.value(0), m_fields.value(3), m_fields.value(4));
    return name ? std::optional(fixture.blocks(*name)) : std::nullopt;
}

// For "A" the sum is 65, the smallest larger power of two is 128, and 128 - 65 = 63 gives "3F". A
// sum of 300 needs nine bits: 512 - 300 = 212 gives "D4".
QByteArray SharpDialect::check(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    unsigned sum = 0;
    // Without the cast, bytes above 0x7F would count as negative where char is signed.
    for (char c : text)
        sum += uchar(c);
    unsigned bits = 0;
    while ((1u << bits) <= sum)
        ++bits;
    const unsigned value = ((1u << bits) - sum) & 0xFF;
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

namespace {

// The value named `name` among `named`, into `out`; false (and `out` as it was) for no such name.
template <typename T>
bool pickNamed(std::initializer_list<std::pair<const char*, T>> named, const QString& name, T& out)
{
    for (const auto& [text, value] : named) {
        if (name == QLatin1String(text)) {
            out = value;
            return true;
        }
    }
    return false;
}

} // namespace

// Returns an empty string when the option was taken, otherwise a message listing what is allowed.
QString SharpDialect::setOption(const QString& option, const QString& value)
{
    bool ok = false;
    // Parsed ahead for the numeric options; for a word such as "split" the parse fails, which
    // matters only in the branch that tests ok.
    const int number = value.toInt(&ok);
    if (option == QLatin1String("frames")) {
        if (!pickNamed({{"whole", Delivery::Whole}, {"split", Delivery::Split}, {"joined", Delivery::Joined}}, value,
                       m_delivery))
            return QStringLiteral("frames: whole, split or joined");
    } else if (option == QLatin1String("serial-rje")) {
        if (!pickNamed({{"ack", RjeAnswer::Ack}, {"eot", RjeAnswer::Eot}, {"nak", RjeAnswer::Nak}}, value, m_serialRje))
            return QStringLiteral("serial-rje: ack, eot or nak");
    } else if ((option == QLatin1String("busy") || option == QLatin1String("status") || option == QLatin1String("rje")) && ok
               && number >= 0 && number < 100) {
        (option == QLatin1String("busy") ? m_busy : option == QLatin1String("rje") ? m_rjeRefusal : m_status) = number;
    } else {
        return QStringLiteral("no sharp option \"%1\" of value \"%2\" (frames, busy 0-99, status 0-99, rje 0-99, serial-rje ack|eot|nak)")
            .arg(option, value);
    }
    // A connection already open takes the new numbers at once; otherwise beginTcp hands them over
    // when one starts.
    if (m_tcp)
        configureTcp();
    return {};
}

void SharpDialect::beginTcp(Link& link)
{
    m_tcp = std::make_unique<SharpTcpRegister>(link.fixture(), m_commands);
    configureTcp();
    platform::PacketSpec stream;   // the register frames by length itself
    stream.chunks = true;
    stream.autoEnable = true;
    stream.maxLength = 65536;
    // The handler uses m_tcp and m_link, so it may run only between begin and end. One chunk may
    // complete several frames or none, hence the list of replies.
    link.reader().add(stream, [this](const QByteArray& bytes) {
        const QList<QByteArray> frames = m_tcp->take(bytes);
        for (const QString& line : m_tcp->takeLog())
            m_link->log(line);
        sendTcp(frames);
    });
}

void SharpDialect::configureTcp()
{
    m_tcp->setBusy(m_busy);
    m_tcp->setStatus(m_status);
    m_tcp->setRjeRefusal(m_rjeRefusal);
}

// Delivery changes only how the bytes are spread over writes, not the bytes or their order. Joined
// sends seven frames as writes of 3, 3 and 1.
void SharpDialect::sendTcp(const QList<QByteArray>& frames)
{
    switch (m_delivery) {
    case Delivery::Whole:
        for (const QByteArray& f : frames)
            m_link->send(f);
        return;
    case Delivery::Split:
        for (const QByteArray& f : frames)
            for (char c : f)
                m_link->send(QByteArray(1, c));
        return;
    case Delivery::Joined:
        for (qsizetype i = 0; i < frames.size(); i += 3) {
            QByteArray joined;
            for (qsizetype k = i; k < std::min<qsizetype>(i + 3, frames.size()); ++k)
                joined += frames[k];
            m_link->send(joined);
        }
        return;
    }
}

// Starts each connection in Idle, but the model, the options, the recorded commands and a pending
// status pair carry over from the one before.
void SharpDialect::begin(Link& link)
{
    m_link = &link;
    m_phase = Phase::Idle;
    // Must go before the line kind is tested: setOption takes a non-null m_tcp to mean that a TCP
    // connection is being served.
    m_tcp.reset();
    if (link.kind() == LineKind::TcpIp)
        return beginTcp(link);
    platform::PacketSpec frames;
    frames.start = QByteArray(1, STX);
    frames.end = QByteArray(1, CR);
    frames.autoEnable = true;
    link.reader().add(frames, [this](const QByteArray& frame) { onFrame(frame); });
    for (char control : {ACK, NAK, EOT}) {
        platform::PacketSpec single;
        single.start = QByteArray(1, control);
        single.autoEnable = true;
        link.reader().add(single, [this](const QByteArray& bytes) { onControl(bytes.at(0)); });
    }
}

// Serial answers all pass here, so the line rate applies to a lone ACK, NAK or EOT as well as to
// blocks; sendTcp writes straight to the link.
void SharpDialect::reply(const QByteArray& bytes)
{
    m_paced.send(m_link, bytes);
}

void SharpDialect::onFrame(const QByteArray& frame)
{
    if (std::any_of(frame.begin(), frame.end(), [](char c) { return uchar(c) > 0x7F; })) {
        m_link->log(QStringLiteral("Refused a frame with a byte above 0x7F"));
        reply(QByteArray(1, NAK));
        return;
    }
    const qsizetype n = frame.size();
    // STX, one character of text, two check digits and CR make the least usable frame; the offsets
    // below rely on this.
    if (n < 5) {
        reply(QByteArray(1, NAK));
        return;
    }
    const QByteArray text = frame.mid(1, n - 4);
    if (check(text) != frame.mid(n - 3, 2)) {
        m_link->log(QStringLiteral("Bad check"));
        reply(QByteArray(1, NAK));
        return;
    }
    // Tested before the phase, so a log-on restarts the conversation at any point and is never
    // stored as a record. The six characters between the EOTs and ENQ are not compared with
    // anything.
    if (text.size() == 10 && text.startsWith(QByteArray(3, EOT)) && text.endsWith(ENQ)) {
        if (m_link->takeNak()) {
            reply(QByteArray(1, NAK));
            return;
        }
        m_phase = Phase::LoggedOn;
        reply(QByteArray(1, ACK));
        return;
    }
    if (m_phase == Phase::Receiving) {
        // A refused block is not added to m_incoming, so sending it again does not double it.
        if (m_link->takeNak()) {
            reply(QByteArray(1, NAK));
            return;
        }
        m_incoming << text.mid(1);   // the PC's sequence digit is not part of the record
        reply(QByteArray(1, ACK));
        return;
    }
    if (m_phase == Phase::LoggedOn) {
        onCommand(text);
        return;
    }
    m_link->log(QStringLiteral("Frame out of turn"));
    reply(QByteArray(1, NAK));
}

// "0/20-01/05/" splits into "0", "20-01", "05" and an empty last part, giving command "20", sub
// "01" and fields "05" and "".
void SharpDialect::onCommand(const QByteArray& text)
{
    // "d/CC-SS/F1/.../"
    const QList<QByteArray> parts = text.split('/');
    if (parts.size() < 3 || parts[1].size() != 5 || parts[1].at(2) != '-') {
        reply(QByteArray(1, EOT));   // a command the register does not know
        m_phase = Phase::Idle;
        return;
    }
    // The phase stays LoggedOn, so the PC can repeat the command without a new log-on; a command
    // refused here is not recorded.
    if (m_link->takeNak()) {
        reply(QByteArray(1, NAK));
        return;
    }
    // Recorded ahead of the refusals below, so commands() also shows a refused RJE or a read of a
    // file that is lacking.
    m_commands << QString::fromLatin1(text);
    if (refusesRje(parts[1].left(2)))
        return;
    m_command = parts[1].left(2);
    m_sub = parts[1].mid(3, 2);
    m_fields = parts.mid(2);
    if (m_command == "20") {
        bool hex = false;
        const int number = m_fields.value(0).toInt(&hex, 16);
        // Set anew for each read, so startAnswer cannot send the report of an earlier one. A
        // report found here is enough even where lacks() finds no file of that number.
        m_report = reportRead();
        if (!hex || (!m_report && lacks(number))) {
            refuse(4, 2);   // no such file here: the status check says why
            return;
        }
    }
    if (m_command == "90" && (m_model == QLatin1String("410") || m_model == QLatin1String("420"))) {
        reply(QByteArray(1, EOT));   // no allocation table on these models
        m_phase = Phase::Idle;
        return;
    }
    // After "10" the PC's frames are records and its EOT closes the file; after other commands its
    // EOT asks for the answer.
    m_phase = m_command == "10" ? Phase::Receiving : Phase::Commanded;
    // Drops blocks left from a send that a new log-on cut short.
    m_incoming.clear();
    reply(QByteArray(1, ACK));
}

// An RJE or consolidation command refused as the "serial-rje" option says: EOT, or NAK to
// each time it comes.
bool SharpDialect::refusesRje(const QByteArray& command)
{
    // NAK leaves the phase at LoggedOn so the command can come again, while EOT ends the
    // conversation and a new log-on is needed.
    if ((command != "31" && command != "32") || m_serialRje == RjeAnswer::Ack)
        return false;
    if (m_serialRje == RjeAnswer::Nak) {
        reply(QByteArray(1, NAK));
        return true;
    }
    reply(QByteArray(1, EOT));
    m_phase = Phase::Idle;
    return true;
}

void SharpDialect::onControl(char byte)
{
    // Control bytes that do not fit the phase are ignored.
    switch (m_phase) {
    case Phase::Commanded:
        if (byte == EOT)
            startAnswer();
        return;
    case Phase::Sending:
        if (byte == ACK) {
            // Only an ACK moves on; after a NAK m_sent is unchanged, so the repeated block carries
            // the same sequence digit. The ACK of the last block brings the closing EOT from
            // sendNext.
            ++m_sent;
            sendNext();
        } else if (byte == NAK) {
            sendNext();   // the same block again
        }
        return;
    case Phase::Receiving:
        if (byte == EOT) {
            keepSentFile();
            m_phase = Phase::Idle;
        }
        return;
    default: return;
    }
}

// The pair outlives this conversation and waits for the next status check.
void SharpDialect::refuse(int status1, int status2)
{
    m_status1 = status1;
    m_status2 = status2;
    reply(QByteArray(1, EOT));
    m_phase = Phase::Idle;
}

// A "status" fixture hides any refusal. Otherwise refuse(4, 2) reads as "04020000".
QByteArray SharpDialect::statusText() const
{
    const Fixture& fixture = m_link->fixture();
    if (fixture.has("status"))
        return fixture.blocks("status").value(0);
    if (m_status1 < 0)
        return "00000000";
    return QByteArray::number(m_status1).rightJustified(2, '0') + QByteArray::number(m_status2).rightJustified(2, '0')
           + "0000";
}

void SharpDialect::keepSentFile()
{
    if (m_incoming.isEmpty())
        return;
    Fixture& fixture = m_link->fixture();
    QString why;
    // The first block alone is enough to tell whether this is a Sharp header and which file it
    // names.
    std::optional<SharpHeldFile> file = SharpHeldFile::fromBlocks(m_incoming.mid(0, 1));
    if (!file) {
        // not a Sharp header: kept as sent, under its first two characters
        const QString name = QStringLiteral("file-") + QString::fromLatin1(m_incoming.first().left(2));
        fixture.setBlocks(name, m_incoming);
        for (const QByteArray& b : m_incoming)
            fixture.store(name, b);
        return;
    }
    const QString name = SharpHeldFile::key(file->number());
    // Records the blocks as sent before any merge, apart from the form the register keeps.
    for (const QByteArray& b : m_incoming)
        fixture.store(name, b);
    // Stays empty for a replacement, for a file not held yet and for held blocks that do not
    // parse; the sent blocks then stand as the whole file.
    std::optional<SharpHeldFile> held;
    if (m_sub == "00" && fixture.has(name))
        held = SharpHeldFile::fromBlocks(fixture.blocks(name));
    if (held ? held->merge(m_incoming, &why) : bool(file = SharpHeldFile::fromBlocks(m_incoming, &why))) {
        fixture.setBlocks(name, (held ? *held : *file).blocks());
        m_link->log(QStringLiteral("Keeps file %1").arg(file->number()));
    } else {
        m_link->log(QStringLiteral("File %1 not kept: %2").arg(file->number()).arg(why));
    }
}

void SharpDialect::startAnswer()
{
    Fixture& fixture = m_link->fixture();
    m_outgoing.clear();
    if (m_command == "99") {
        m_outgoing = {statusText()};
        // A refusal is reported once; the next check gives zeros unless another refusal comes
        // between.
        m_status1 = m_status2 = -1;
    } else if (m_command == "20") {
        const QString file = QString::fromLatin1(m_fields.value(0));
        m_outgoing = m_report ? *m_report : fixture.blocks(QStringLiteral("file-") + file);
    } else if (m_command == "90") {
        m_outgoing = fixture.blocks(QStringLiteral("file-alloc"));
    } else {
        // an RJE or consolidation command: the register goes off to do it and says no more
        if (m_command == "32") {
            // Consolidation comes before the reset below, because a reset empties the report.
            if (reportFamily() == sharpreports::Family::Sharp600)
                if (const QString done = sharpreports::consolidate(fixture, m_sub, m_fields.value(0), m_fields.value(3));
                    !done.isEmpty())
                    m_link->log(done);
            if (const QString done = sharpreports::reset(fixture, reportFamily(), m_sub, m_fields.value(0)); !done.isEmpty())
                m_link->log(done);
        }
        m_phase = Phase::Idle;
        return;
    }
    m_sent = 0;
    m_seq = 0;
    m_phase = Phase::Sending;
    sendNext();
}

// With nothing to send, EOT goes out at once without a block.
void SharpDialect::sendNext()
{
    if (m_sent >= m_outgoing.size()) {
        reply(QByteArray(1, EOT));
        m_phase = Phase::Idle;
        return;
    }
    // The digit wraps after 9, so the eleventh block is "0" again. An all-zero status goes out as
    // nine "0" characters: sum 432, 512 - 432 = 80, check "50".
    const QByteArray text = QByteArray::number((m_seq + m_sent) % 10) + m_outgoing[m_sent];
    reply(block(text));
}

} // namespace sim
