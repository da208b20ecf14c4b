#pragma once
// A Sharp 600/700 on TCP/IP: length-framed binary frames (its own parser and check, not the
// PC's), one command a frame, answered from the same fixture the serial dialect uses:
//   "20" read report <F1> with a report parameter in F4 (digits 0, 1 and 8 only; a save
//                         carries the file's field mask there, empty or with another
//                         character): 0x01, then the report from the report store
//                         (sharpreportstore.h) in bytes: 'C' with the header, 0x04 with
//                         more records, 'D' with the last (the markdown: 'C' and a data
//                         frame for each key; "Server", file 82: a data frame for each
//                         server its allocation gives file 81, the PC counts them). A
//                         report it lacks: 0x82, code 2.
//   "20" read file <F1>   0x01, then the file (sharpheldfile.h, frames()): 'C' with the
//                         header, 0x04 with more data, 'D' with the last (a file without
//                         records still ends with an empty 'D'; an allocated file it holds
//                         nothing of is such a file). A file it lacks: 0x82, code 2.
//   "90" allocation       0x01, then one 'C' holding every entry of "file-alloc": each the
//                         header layout in bytes and a spare byte, six zero bytes between
//                         entries (so that kept at offset 6 of a block they lie 102 apart);
//                         40 entries at most fill the 4,096 bytes a frame may have.
//   "10" program send     0x01; the burst (0x03 or 'C' first, 0x04 ..., 'D' last) is
//                         collected and kept as a held file ("10-01" replaces, "10-00"
//                         merges), then 0x01. Each frame as sent is recorded (stored()).
//   "31", "32"            RJE and consolidation: 0x81, recorded in commands(); "32-30" is
//                         the consolidation (or the RJE of an X read not printed, which
//                         asks for the same), another "32" of mode 1 ("32-<print>1") a
//                         reset: the report's area emptied and its Z counter raised
//   "99" status           0x87 whose data (after four bytes of head) is "00" and the status
//                         code in two digits (option "status", 0 by default)
// A frame whose length or check is wrong is answered with 0x82, code 2; every reply carries
// the PC's address octet, and the register's own sequence. Options: "busy" N answers every
// command with 0x82 code N (1: the register is busy); "rje" N every RJE ("31", a "32" but
// "32-30") with 0x82 code N, nothing reset.
#include "tools/simulator/sharpheldfile.h"
#include "tools/simulator/sharpreportstore.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace sim {

class Fixture;

class SharpTcpRegister {
public:
    static constexpr int kMaxAllocationEntries = 40;

    SharpTcpRegister(Fixture& fixture, QStringList& commands) : m_fixture(fixture), m_commands(commands) {}

    // The bytes the PC sent (any cut); returns the frames to send back, in order.
    QList<QByteArray> take(const QByteArray& bytes);

    // The register's check byte: ((s mod 255) - (s div 255)) mod 256 of the byte sum s.
    static quint8 check(const QByteArray& bytes);
    static QByteArray frame(quint8 address, quint8 seq, quint8 type, const QByteArray& body, quint8 code = 0);

    void setBusy(int code) { m_busy = code; }
    void setStatus(int code) { m_status = code; }
    void setRjeRefusal(int code) { m_rjeRefusal = code; }
    // The log of what it did ("Keeps file 180", "Bad frame ..."), for the simulator's log.
    QStringList takeLog() { return std::exchange(m_log, {}); }

private:
    void onFrame(quint8 address, quint8 seq, quint8 type, const QByteArray& body, QList<QByteArray>& out);
    void onCommand(const QByteArray& body, QList<QByteArray>& out);
    void sendFile(const QList<QByteArray>& bodies, bool allocation, QList<QByteArray>& out);
    void sendReport(const QList<QByteArray>& bodies, QList<QByteArray>& out);
    QList<QByteArray> serverBodies(const sharpreports::Sharp600Report& report) const;
    void keepSentFile();
    std::optional<SharpHeldFile> heldOrAllocated(int number) const;
    QByteArray reply(quint8 type, const QByteArray& body = {}, quint8 code = 0);

    Fixture& m_fixture;
    QStringList& m_commands;
    QByteArray m_held;                 // bytes of a frame still arriving
    quint8 m_address = 0;
    quint8 m_pcSeq = 0;
    bool m_receiving = false;          // a "10" was taken: the burst comes
    QByteArray m_sub;
    QList<QByteArray> m_incoming;      // the burst's bodies
    int m_busy = 0;
    int m_status = 0;
    int m_rjeRefusal = 0;
    QStringList m_log;
};

} // namespace sim
