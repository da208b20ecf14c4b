#pragma once
// A Casio 6500 register on an 8N1 serial line. Frames: AA FD 01, a little-endian length of
// the bytes after it (the check included), the payload, and the XOR of every byte before the
// check. A frame failing its check, or of an impossible length, goes unanswered; bytes
// outside a frame are skipped.
//   enquiry        (payload 04 00 01)                      acknowledged;
//   file request   (command 09 00, naming "FILE0004   ")   acknowledged;
//   data request   (command 02 00)                         acknowledged;
//   block request  (command 03 00, sequence s, 03 to 09)   block s - 3 of fixture
//                  "file-FILE0004": payload 04 00 s, inner length, 03 00, 81 and the block;
//                  a block the fixture lacks goes unanswered;
//   closing frame  (command 04 00)                         not answered.
// An acknowledgement is the 9-byte frame AA FD 01 09 00 04 00 02 03 00 00 00 81 and its check.
// Faults of its own: a block going out with a bad check once, a stray byte before a block,
// a block cut short once, and no answer to the file request.
#include "tools/simulator/dialect.h"

#include <QByteArray>
#include <QStringList>

namespace sim {

class Casio6500Dialect : public Dialect {
public:
    QString name() const override { return QStringLiteral("casio6500"); }
    void begin(Link& link) override;
    void end() override { m_link = nullptr; }

    static QByteArray frame(const QByteArray& payload);
    static QByteArray ack();
    static QByteArray block(quint8 sequence, const QByteArray& data);

    // Block `n` (0 to 6) goes out with a bad check, once.
    void setBadCheckBlock(int n) { m_badCheckBlock = n; }
    // A stray byte goes out before block `n`.
    void setStrayByteBlock(int n) { m_strayBlock = n; }
    // Block `n` goes out without its last bytes, once.
    void setShortBlock(int n) { m_shortBlock = n; }
    void setIgnoreFileRequest(bool ignore) { m_ignoreFileRequest = ignore; }
    // What the PC sent, in order: "enquiry", "file", "data", "block 03" ..., "close".
    const QStringList& requests() const { return m_requests; }
    int badFrames() const { return m_badFrames; }

private:
    void onBytes(const QByteArray& bytes);
    void onFrame(const QByteArray& payload);
    void sendBlock(quint8 sequence);

    Link* m_link = nullptr;
    QByteArray m_held;
    QStringList m_requests;
    int m_badFrames = 0;
    int m_badCheckBlock = -1;
    int m_strayBlock = -1;
    int m_shortBlock = -1;
    bool m_ignoreFileRequest = false;
};

} // namespace sim
