#pragma once
// The register's side of the TEC 1595 protocol over TCP/IP, for the simulator: it takes the
// PC's messages (framed by the length word at bytes 30-31) and answers from its store.
// Written from the register's message tables, not from the program's own message code, so a
// test of the program against it checks the bytes both ways.
//
// What it plays:
//   - a save (program request "T C<cmd>8000001..."): the file's records for terminal 1 in
//     reply blocks of the file's records per block, the next block after each
//     acknowledgement; the first block carries the file's total at 41, every block its count
//     at 35, the last the letter "E". A file it does not hold: error "21" (table nonexistent).
//   - a send: the opening frame is answered; data frames ("O", or "S", "M" ... "E") come
//     without answers until the last, which is answered; each next-terminal frame and the
//     closing frame are answered. The records replace the file of every terminal the map
//     selects (0x40), once the closing frame came; counts must match the bytes. A send of
//     "PLU Changes Only" ("4QN", the PLU record and one byte more) is applied to the PLU
//     file ("4P7") instead, by PLU code (the record's first 7 bytes): a code the terminal
//     holds is replaced in its place, a new one added after, the others stay.
//   - the status request ("DG7D00") is answered.
//   - a report request ("3", request letter, report letter, "800") is answered, then the
//     report's 16-byte records go in replies of 29 (48-byte head, "E" on the last), the next
//     after each acknowledgement; the clear command after a Z or V reading empties what the
//     pass served (a terminal of several, a cashier) or the whole report, and is answered. With several terminals in the request's map the first one's
//     records come first; each next-terminal request is answered and brings the next one's,
//     the consolidation request ("DGE800") the consolidated ones. A request of
//     "Consolidate Report Only" (0x00 at 33, not 0x10) is answered without data: the
//     register gathers that terminal, and one more on each next-terminal request, until the
//     consolidation request brings the consolidated records.
// Options of a register written apart from us: `setOwnCounter` numbers every reply with the
// register's own running counter (from 1 for the register's life) instead of the counter of
// the message it answers; `setConsolidationAsReport` sends the consolidated reading (and the
// answer to the consolidation request) under the report request's command bytes.
// The store starts from the fixture's "[prg-<cmd>]" sections, a record a line, and its
// "[rpt-<request letter><report letter>]" sections, a 16-byte record a line (a terminal's own
// "[rpt-XA-T3]", the consolidated "[rpt-XA-C]", a cashier's "[rpt-XD-K5]", else the plain
// section).
#include "tools/simulator/fixture.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace sim {

class TecRegister {
public:
    // Record size and records per reply block of the files it knows, by command bytes.
    struct FileShape {
        int recordSize;
        int perReply;
    };
    static const QHash<QByteArray, FileShape>& Shapes();

    explicit TecRegister(const Fixture& fixture);

    // The PC's next bytes; returns the replies to send now.
    QList<QByteArray> take(const QByteArray& bytes);

    // The records terminal `terminal` (1-16) holds for `command`.
    QList<QByteArray> records(int terminal, const QByteArray& command) const;
    // Every message taken so far, as "<letter> <command bytes><digits>" ("O 4P5700").
    // Terminals gathered for "Consolidate Report Only" show as "gathered <terminal>".
    QStringList log() const { return m_log; }
    // The same messages whole.
    QList<QByteArray> messages() const { return m_messages; }
    // The next `times` messages of `kind` ("save", "open", "data", "next", "close", "status",
    // "report", "clear", "consolidation", "ack") get the error code `code` (two characters) instead of their answer.
    void failNext(const QString& kind, const QByteArray& code, int times = 1) { m_failures[kind] = {code, times}; }
    // The next `times` messages of `kind` go unanswered (and are not acted on).
    void silenceNext(const QString& kind, int times = 1) { failNext(kind, QByteArray(), times); }
    // The next `times` messages of `kind` are acted on as ever, but their answer goes out
    // `ticks` later, or with `ticks` 0 never (the register moved on, its answer was lost).
    void delayNext(const QString& kind, int ticks, int times = 1) { m_delays[kind] = {ticks, times}; }
    // The answers held back since the last call, each with the ticks after which it is due
    // (the dialect sends them then).
    QList<std::pair<int, QByteArray>> takeLate() { return std::exchange(m_late, {}); }
    // Asked before each opening request (status request, program request, opening frame):
    // true refuses it with a code the register's error table does not list, which the PC
    // repeats (the simulator's --nak).
    void setRefusals(std::function<bool()> refuse) { m_refuse = std::move(refuse); }
    void setOwnCounter(bool own) { m_ownCounter = own; }
    void setConsolidationAsReport(bool asReport) { m_consolidationAsReport = asReport; }

private:
    QList<QByteArray> answer(const QByteArray& message);
    QList<QByteArray> respond(const QByteArray& message);
    // "save", "open", "data", "next", "close", "status", "report", "clear", "consolidation", "ack".
    static QString kindOf(const QByteArray& message);
    QList<QByteArray> save(const QByteArray& message);
    // The records of the send that closed into terminal `terminal`'s file of `command`.
    void keepSent(int terminal, const QByteArray& command);
    QList<QByteArray> sendFrame(const QByteArray& message);
    QByteArray reply(const QByteArray& message, char letter, const QByteArray& body);
    QByteArray errorReply(const QByteArray& message, const QByteArray& code);
    QByteArray nextSaveBlock();
    bool failing(const QString& kind, const QByteArray& message, QList<QByteArray>& out);

    QByteArray m_held;
    QMap<int, QHash<QByteArray, QList<QByteArray>>> m_files;   // terminal -> command -> records
    QStringList m_log;
    QList<QByteArray> m_messages;
    QHash<QString, QPair<QByteArray, int>> m_failures;
    QHash<QString, QPair<int, int>> m_delays;   // kind -> ticks late (0: lost), times
    QList<std::pair<int, QByteArray>> m_late;
    std::function<bool()> m_refuse;
    bool m_ownCounter = false;
    int m_replies = 0;   // replies sent, the own counter's last value
    bool m_consolidationAsReport = false;
    QByteArray m_reportRequest;   // the last report request
    // a save under way
    QByteArray m_saveHead;
    QList<QByteArray> m_saveRecords;
    int m_saveSent = 0;
    QByteArray nextReportBlock();
    // Starts serving the records under `suffix` ("-T3", "-C", "") of the reading in hand.
    void startReport(const QByteArray& suffix);
    QByteArray m_reportKey;       // "XA" of the reading in hand
    QList<int> m_reportTerminals; // the terminals its map selects
    int m_reportTerminal = 0;     // the one being served
    bool m_gathering = false;     // "Consolidate Report Only": answers carry no data
    QByteArray m_reportServed;    // the section the pass in hand serves ("XA-T3")
    // a reading under way
    QByteArray m_reportHead;
    QList<QByteArray> m_reportRecords;
    int m_reportSent = 0;
    QHash<QByteArray, QList<QByteArray>> m_reports;   // "<request><report>" -> records
    // a send under way
    QByteArray m_sendCommand;
    QByteArray m_sendMap;
    QList<QByteArray> m_sendRecords;
};

}  // namespace sim
