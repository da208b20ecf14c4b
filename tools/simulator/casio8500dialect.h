#pragma once
// A Casio 8500 register on an 8N1 serial line. Blocks are SOH (128-byte payload) or STX
// (1,024), the number, its complement, the payload (L little-endian, kind, 00, position,
// text or data, SUB padding) and a CRC-16/XMODEM of the payload, high byte first.
//   idle      "C" every readyInterval (none while silent).
//   command   an SOH block "c:P<code>:" (save), "c:X<code>:" (report) or "n:S0000:" (send):
//             ACK (NAK while commandNaks last, or for a block failing its check); then the
//             PC's EOT gets ACK.
//   save/read on the PC's "C": the blocks of fixture "file-<code>" or "report-<code>", numbered
//             from 1, each after the PC's ACK of the one before, then EOT (answered ACK).
//             The first block's data begin with a header of H - 8 bytes (H the file's or
//             report's header size); a report's header ends in its record count (big-endian),
//             worked out from the records of its fixture lines, written unpacked (the PLU
//             report "0014": records of 25 bytes, 64 bytes, records of 70).
//             A file or report the register lacks: EOT at once. NAK or "C" from the PC sends
//             the block out again. Each line of a fixture is one block's data: whole records,
//             run-length packed (FE n: n zero bytes) except in "0001" and "0006".
//   send      after the ACK of the PC's EOT the register asks with "C"; every good STX
//             block gets ACK (a bad one NAK; the same block again only ACK), EOT gets ACK.
//             The data (reassembled by each payload's L) are the common header (18 bytes),
//             the descriptor (first byte + 13 bytes; the file number at 1 and 2, its record
//             size at 14 + 2P, P its field count) and the records; they become "file-<code>" as a save gives them
//             back, and the upload is kept in the fixture's stored("file-<code>").
// Faults: a block going out with a bad CRC, a block sent twice, a pause inside a block,
// NAKs of commands, silence (no "C"). Paced, the register answers no sooner than what it
// got and what it sends would take at the line's rate.
#include "tools/simulator/dialect.h"
#include "tools/simulator/pacedreplies.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QTimer>

namespace sim {

class Casio8500Dialect : public Dialect {
public:
    static constexpr char SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x0F, SUB = 0x1A, READY = 'C';

    Casio8500Dialect();
    QString name() const override { return QStringLiteral("casio8500"); }
    void begin(Link& link) override;
    void end() override;

    static quint16 crc16(const QByteArray& bytes);
    // A whole block of `data` (kind 02) at `position`.
    static QByteArray dataBlock(quint8 number, quint8 position, const QByteArray& data);
    // Zero runs as FE n.
    static QByteArray packRecord(const QByteArray& record);
    // The header size of a file or report code the register knows; 0 for others.
    static int headerSize(const QString& code, bool report);

    void setReadyInterval(int ms);
    void setSilent(bool silent) { m_silent = silent; }
    void setCommandNaks(int count) { m_commandNaks = count; }
    // Block `n` (from 1) of the next save or read goes out with a bad CRC once.
    void setBadCrcBlock(int n) { m_badCrcBlock = n; }
    // Block `n` of the next save or read goes out twice (the first time it goes out good).
    void setRepeatBlock(int n) { m_repeatBlock = n; }
    // Every block of a save or read goes out in two halves `ms` apart.
    void setPauseInBlock(int ms) { m_pauseMs = ms; }
    void setBytesPerSecond(int rate) { m_paced.setBytesPerSecond(rate); }
    // The commands the PC sent ("c:P0005:"), in order.
    const QStringList& commands() const { return m_commands; }
    // The blocks the register got from the PC with a bad check, and sends it took twice.
    int badBlocks() const { return m_badBlocks; }
    int repeatedBlocks() const { return m_repeatedBlocks; }

private:
    enum class Phase { Idle, Commanded, AwaitReady, Sending, EndSent, Receiving };
    static constexpr int kQuietMs = 10000;   // without a byte from the PC: back to idle

    void onBlock(const QByteArray& block);
    void onByte(char code);
    void onCommand(const QString& text);
    void startSending();
    void sendCurrent();
    void takeUpload();
    QList<QByteArray> outgoing(const QString& code, bool report) const;
    void reply(const QByteArray& bytes);

    Link* m_link = nullptr;
    QTimer m_ready;
    Phase m_phase = Phase::Idle;
    QChar m_kind;              // 'P' save, 'X' report, 'S' send
    QString m_code;
    QList<QByteArray> m_out;   // the blocks of a save or read
    int m_next = 0;            // the block out (index into m_out)
    int m_extraAcks = 0;       // ACKs of blocks sent twice, not moving on
    QElapsedTimer m_heard;     // since the PC's last byte
    QByteArray m_upload;       // a send's data
    QByteArray m_lastIn;       // the last block taken of a send
    bool m_silent = false;
    int m_commandNaks = 0;
    int m_badCrcBlock = 0;
    int m_repeatBlock = 0;
    int m_pauseMs = 0;
    int m_badBlocks = 0;
    int m_repeatedBlocks = 0;
    QStringList m_commands;
    PacedReplies m_paced;
    QObject m_guard;
};

} // namespace sim
