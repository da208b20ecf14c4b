#pragma once
// A Sam4s 7000 register on an 8-bit serial line. Every request and block is a frame of DLE
// STX, the body with each DLE doubled, DLE ETX and a CRC-16/ARC of the body and ETX (low byte
// first); a frame failing its check is answered DLE NAK. A request body is the command, its
// data, the store number (three BCD bytes) and the register range.
//   E0 <file>   save: the blocks of fixture "sam4s-<file>" (each: file number, first and
//               last record index, records), numbered in four BCD digits counting down to
//               1, each sent after the PC's DLE ACK of the one before, then DLE EOT. A file
//               the fixture lacks gets DLE EOT; one given a status (setStatus) a status block
//               with that code. File 241, the memory allocation, holds the factory
//               allocation unless the fixture says otherwise.
//   F0/F2/F3 <file>   send: DLE ACK, then each block acknowledged (its first two bytes must
//               count down to 0, its byte 2 name the file), then DLE EOT; the blocks replace
//               "sam4s-<file>" in the form a save gives back, and are recorded as sent. F2,
//               the PLU send (whole or changes only), applies its records by PLU code (the
//               record's first 7 bytes) instead: a code the register holds is replaced in its
//               place, a new one added after; the others stay.
//   A0          status check: a block whose body byte 2 is the status (0x20: ready; 0x80
//               while setBusy asks for busy answers).
//   C0/C1       consolidation (Z / X): DLE ACK; the 30 bytes are kept in consolidations().
//   D0/D1 <file>   report read: setWaitBlocks' wait blocks ("*" at body byte 2), then a
//               header block (header byte, the date 2026-10-03 10:03 and the Z counter, from
//               1003, all BCD; the header byte, which carries the report's flags, is 01
//               unless fixture "sam4s-report-<file>-flags" gives it as its one byte) and the blocks of fixture "sam4s-report-<file>", counted down
//               as a save's; DLE EOT when the fixture lacks the report. A read after a Z
//               consolidation (C0) or a D1 read raises the report's Z counter once it is over.
//               The electronic journal (84) sends its lines from the first block on, without
//               the header block.
//   B0          clear the report flag: DLE ACK.
// Requests are recorded in requests() as their un-doubled bodies; the fault plan's refusals
// (--nak) answer requests with DLE NAK. Faults of its own, each committed the given number of
// times and then gone, test how the PC counts: requests of one command refused or not
// answered, a block of a save or read (by its place, 0 the first, of one file) sent with a
// wrong check, sent again, the PC's ACK of it not heard or answered DLE NAK, a block left out,
// blocks the PC sends refused.
#include "tools/simulator/dialect.h"
#include "tools/simulator/pacedreplies.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>

namespace sim {

class Sam4sDialect : public Dialect {
public:
    static constexpr char DLE = 0x10, STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15;

    QString name() const override { return QStringLiteral("sam4s"); }
    void begin(Link& link) override;
    void end() override { m_link = nullptr; }

    static quint16 crc16(const QByteArray& bytes);
    static QByteArray frame(const QByteArray& body);
    // The body of a whole frame; empty when it is no frame or its check fails.
    static QByteArray bodyOf(const QByteArray& frame);
    // The register's factory memory allocation (file 241) as a save sends it, header included.
    static QByteArray factoryAllocation();

    // Answers a save of `file` with a status block of `code` ('E': no such file).
    void setStatus(int file, char code) { m_status[file] = code; }
    // The next `count` status checks find the register busy.
    void setBusy(int count) { m_busy = count; }
    const QList<QByteArray>& requests() const { return m_requests; }
    // Holds every reply back as long as its bytes take on a line of this rate (0: at once).
    void setBytesPerSecond(int rate) { m_paced.setBytesPerSecond(rate); }
    // The next report read sends `count` wait blocks first.
    void setWaitBlocks(int count) { m_waitBlocks = count; }
    // The next `count` requests of `command` are answered DLE NAK / not at all.
    void setRequestNaks(quint8 command, int count) { m_requestNaks[command] = count; }
    void setSilentRequests(quint8 command, int count) { m_silentRequests[command] = count; }
    // Block `index` of a save or read of `file` goes `count` times with a wrong check.
    void setBadBlocks(int file, int index, int count) { m_badBlocks[{file, index}] = count; }
    // The PC's DLE ACK of block `index` of `file` goes unheard `count` times (the PC's ACK after
    // its time-out is heard), or is answered DLE NAK `count` times.
    void setLostAcks(int file, int index, int count) { m_lostAcks[{file, index}] = count; }
    void setAckNaks(int file, int index, int count) { m_ackNaks[{file, index}] = count; }
    // Block `index` of `file` goes again after the PC's ACK of it, `count` times (as when the
    // register missed that ACK).
    void setRepeatedBlocks(int file, int index, int count) { m_repeatedBlocks[{file, index}] = count; }
    // Block `index` of the next save or read of `file` is left out: the one after it follows.
    void setLeftOutBlock(int file, int index) { m_leftOut[file] = index; }
    // The next `count` blocks the PC sends are answered DLE NAK.
    void setSentBlockNaks(int count) { m_sentBlockNaks = count; }
    int zCounter(int file) const { return m_zCounters.value(file, kFirstZCounter); }
    static constexpr int kFirstZCounter = 1003;
    static constexpr int kJournalFile = 84;

private:
    enum class Phase { Idle, Saving, Sending };

    void onFrame(const QByteArray& frame);
    void onControl(char code);
    void onRequest(const QByteArray& body);
    void onSentBlock(const QByteArray& body);
    // Whether `file` goes out under fixed block numbers rather than counting down.
    static bool fixedNumbers(int file);
    void sendSaveBlock();
    void startReport(int file, bool reset);
    QByteArray reportHeader(int file) const;
    void reply(const QByteArray& bytes);
    QList<QByteArray> heldFile(int file) const;
    static QList<QByteArray> appliedByCode(const QList<QByteArray>& held, const QList<QByteArray>& sent);
    void startBlocks(int file, QList<QByteArray> blocks);
    // One more of the faults left in `faults` at `key`: true (and one fewer) while any is.
    template <typename Key>
    static bool commit(QMap<Key, int>& faults, const Key& key);

    Link* m_link = nullptr;
    Phase m_phase = Phase::Idle;
    int m_file = 0;
    bool m_byCode = false;       // the send applies its records by PLU code (F2)
    int m_outFile = 0;           // the file of a save or read
    QList<QByteArray> m_out;     // a save's blocks
    int m_next = 0;              // the next of them to go
    QList<QByteArray> m_in;      // a send's blocks
    int m_busy = 0;
    QMap<int, char> m_status;
    QMap<int, int> m_zCounters;
    int m_waitBlocks = 0;
    bool m_zPending = false;     // the last consolidation was a Z one
    int m_resetOnEnd = -1;       // the report whose Z counter rises when its read is over
    PacedReplies m_paced;
    QList<QByteArray> m_requests;
    QMap<quint8, int> m_requestNaks, m_silentRequests;
    QMap<QPair<int, int>, int> m_badBlocks, m_lostAcks, m_ackNaks, m_repeatedBlocks;
    QMap<int, int> m_leftOut;
    int m_sentBlockNaks = 0;
};

} // namespace sim
