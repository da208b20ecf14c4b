#pragma once
// The messages a PC sends a TEC 1595 over TCP/IP and the fields of its replies, as values:
// they know nothing of sockets or conversations, and the time they carry is handed in, so a
// test (or a second module) builds the same bytes.
//
// Common head (0-based offsets):
//   0   "T C"               3   three command bytes      6   three digits
//   9   counter, 4 digits   13  date-time, 6 bytes       19  frame letter
//   20  "40000"             25  three blanks             28  0x00      29  blank
//   30  length of what follows byte 31, big-endian word  32  the message's own bytes
//
// The points the register's documents leave open are settled here, once:
//   - the closing frame of a send carries the letter "O" (as the message table has it);
//   - every length is a big-endian word (the report request's 78 bytes give 00 2E either way);
//   - the program request keeps its fixed counter "0001" and date bytes 04 06 09 14 19 03;
//   - an error reply is byte 3 "4" and byte 25 "N"; its code is bytes 26 and 27 as they come
//     (the register's ASCII digits, as the error table keys them);
//   - "Consolidate Report Only" (ConsolidateType 2): the report request carries 0x00 at 33 and
//     is answered without data; a next-terminal request for each chosen terminal after the
//     first gathers them, then one more whose answer, awaited and acknowledged, is block 1
//     of the reading; the consolidation request's answer is block 2 and its data follow.
//     One pass, its AllPolls row the consolidated one (99).
#include "platform/line/packetreader.h"
#include "protocols/tec/teccodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace tec {

constexpr int kHeadBytes = 32;        // bytes up to and with the length word
constexpr int kCommandEnd = 9;        // bytes up to and with the command bytes and digits
constexpr int kMaxMessage = 4096;     // a reply longer than this fails the job
using TerminalMap = std::array<bool, 16>;

// --- fields ------------------------------------------------------------------------------------
// The counter as four digits; a value above 9999 counts as 1.
QByteArray CounterText(int counter);
// The year less 2000 as a binary byte, then month, day, hour, minute, second as packed BCD.
QByteArray DateTimeBytes(const QDateTime& when);
// `value` as `width` bytes of packed BCD at `pos`; TecRangeError when it needs more digits.
void BcdPack(QByteArray& message, int pos, int width, qint64 value);
// 0x40 for each terminal selected, 0x00 for the others.
QByteArray TerminalMapBytes(const TerminalMap& terminals);
// The request letter's index: 2 x (Mode not 0) + (AreaToPoll 1). TecRangeError for an area
// other than 0 or 1 (the request would go out with its letter unset).
int RequestIndex(int mode, int areaToPoll);
// The report request's range: From and To as two 7-byte BCD numbers, or one cashier's number
// and seven zero bytes; nothing chosen is 14 zero bytes.
QByteArray RangeFromTo(qint64 from, qint64 to);
QByteArray RangeCashier(int cashier);

// The records a data frame announces for a block of `bytes` of the file named `prgName`:
// bytes div the record size, but for the files the register counts in its own units
// ("Age Limit" 2, "Negative Amt Entry Limit" 6, whatever the block holds).
int AnnouncedRecords(const QString& prgName, int bytes, int recordSize);

// --- messages the PC sends ---------------------------------------------------------------------
QByteArray Acknowledgement();
// The save of the file with these command bytes ("4P5").
QByteArray ProgramRequest(const QByteArray& command, char letter = 'O');
QByteArray StatusRequest(int counter, const QDateTime& now);

struct ReportRequestValues {
    char requestLetter = 'X';
    char reportLetter = 'A';
    bool consolidateType2 = false;
    QByteArray range = QByteArray(14, '\0');
    TerminalMap terminals{};
};
QByteArray ReportRequest(const ReportRequestValues& values, int counter, const QDateTime& now);
QByteArray NextTerminalRequest(char requestLetter, char reportLetter, int counter, const QDateTime& now);
QByteArray ConsolidationRequest(int counter, const QDateTime& now);
// The clear after a Z reading always carries counter 1.
QByteArray ClearCommand(char requestLetter, char reportLetter, const QDateTime& now);

// A send: the opening frame, the data frames, a next-terminal frame per further terminal and
// the closing frame.
QByteArray OpeningFrame(const QByteArray& command, const TerminalMap& terminals, int counter, const QDateTime& now);
QByteArray ClosingFrame(const QByteArray& command, const TerminalMap& terminals, int counter, const QDateTime& now);
// Letter "O" for a file of one block, else "S".
QByteArray FirstDataFrame(const QByteArray& command, const TerminalMap& terminals, char letter, int recordsInBlock,
                          int recordsInFile, const QByteArray& data, int counter, const QDateTime& now);
// Letter "M", the last one "E".
QByteArray FurtherDataFrame(const QByteArray& command, char letter, int recordsInBlock, const QByteArray& data,
                            int counter, const QDateTime& now);
QByteArray NextTerminalFrame(const QByteArray& command, int counter, const QDateTime& now);

// --- replies -----------------------------------------------------------------------------------
// The register's text for an error code, or nothing for a code it does not know.
std::optional<QString> ErrorText(quint8 first, quint8 second);

struct Reply {
    QByteArray bytes;
    bool isError() const;
    quint8 errorFirst() const;
    quint8 errorSecond() const;
    char letter() const;               // byte 19
    int length() const;                // bytes 30-31
    int programRecords() const;        // bytes 35-36
    int programTotal() const;          // bytes 41-42, first reply of a save
    // Whether this reply answers `request`: the register answers with the command bytes and
    // digits of the message it answers (3-8; an error reply has its "4" at 3). Its counter
    // (9-12) is the register's to choose, and says nothing: a register may number its own
    // reply blocks.
    bool answers(const QByteArray& request) const;
    // "3XA800 0001": what a log line names a reply by.
    QString name() const;
};

// Takes the register's replies off a packet reader by the length word at 30-31, however the
// network cuts or joins them: the packet is a 32-byte head, then sized to the body the head
// announces, then a head again.
class ReplyFramer {
public:
    // The packet the replies come through (sized by the framer).
    static platform::PacketSpec Packet();
    // Sizes packet `id` of `reader` from now on; the next packet is a head.
    void attach(platform::PacketReader& reader, int id);
    // The next packet: the whole reply once its body is in, else nothing. A head announcing
    // more than kMaxMessage bytes in all throws TecRangeError (the next packet is a head).
    std::optional<Reply> take(const QByteArray& packet);
    // Drops a reply begun: the next packet is a head.
    void reset();

private:
    platform::PacketReader* m_reader = nullptr;
    int m_id = -1;
    QByteArray m_head;   // the head of a reply whose body is on the way
};

}  // namespace tec
