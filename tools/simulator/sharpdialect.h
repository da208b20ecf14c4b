#pragma once
// A Sharp register on a 7-bit serial line: a log-on frame with the register number, then one
// numbered command per conversation, acknowledged and answered after the PC's EOT.
//   "99" status check      one status block ("status" fixture, default all zeros), EOT
//   "20" read file <F1>    the blocks stored by a send of that file, else fixture "file-<F1>"
//   "90" allocation table  fixture "file-alloc"
//   "10" program send      data blocks (seq digit + text), each acknowledged, then EOT; kept
//                          under "file-<first two characters of the first block>"
//   "31", "32"             RJE and consolidation: acknowledged and recorded in commands()
// A frame with a byte above 0x7F is refused with NAK (a real line has seven data bits; a
// pseudo-terminal would pass it). Blocks go out paced when bytesPerSecond is set.
#include "tools/simulator/dialect.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QList>
#include <QStringList>

namespace sim {

class SharpDialect : public Dialect {
public:
    static constexpr char STX = 0x02, EOT = 0x04, ENQ = 0x05, ACK = 0x06, CR = 0x0D, NAK = 0x15;

    QString name() const override { return QStringLiteral("sharp"); }
    void begin(Link& link) override;
    void end() override { m_link = nullptr; }

    // The register's own check: two upper-case hex digits of (2^k - sum) mod 256, k the bit
    // length of the byte sum.
    static QByteArray check(const QByteArray& text);
    static QByteArray block(const QByteArray& text) { return STX + text + check(text) + CR; }

    // Holds every reply back as long as its bytes take on a line of this rate (960 for 9600
    // baud), as a real register's UART would; 0 sends at once.
    void setBytesPerSecond(int rate) { m_bytesPerSecond = rate; }

    // Command texts (between STX and the check) in the order they came.
    const QStringList& commands() const { return m_commands; }

private:
    enum class Phase { Idle, LoggedOn, Commanded, Sending, Receiving };

    void onFrame(const QByteArray& frame);
    void onControl(char byte);
    void onCommand(const QByteArray& text);
    void startAnswer();
    void sendNext();
    void reply(const QByteArray& bytes);

    Link* m_link = nullptr;
    QElapsedTimer m_since;
    QObject m_guard;   // paced replies die with the dialect
    Phase m_phase = Phase::Idle;
    QByteArray m_command;       // "20" ...
    QList<QByteArray> m_fields;
    QList<QByteArray> m_outgoing;   // blocks (texts without seq digit) still to send
    int m_sent = 0;
    int m_seq = 0;
    QList<QByteArray> m_incoming;
    QStringList m_commands;
    int m_bytesPerSecond = 0;
    qint64 m_lineFreeAtMs = 0;   // when the paced line has sent what it was given
};

} // namespace sim
