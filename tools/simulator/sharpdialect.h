#pragma once
// A Sharp register on a 7-bit serial line: a log-on frame with the register number, then one
// numbered command per conversation, acknowledged and answered after the PC's EOT.
//   "99" status check      one status block: the "status" fixture, else the status pair (two
//                          digits each) of a refusal just made, else all zeros
//   "20" read file <F1>    fixture "file-<F1>" (F1 two hex digits): the register-side blocks of
//                          a program file or report; a file it lacks gets EOT, and the next
//                          status check says (4, 2). A report read (one with a parameter, F4)
//                          takes the report's area from its store (sharpreportstore.h) first;
//                          a 600 or 700 builds the report's blocks from the records it holds.
//   "90" allocation table  fixture "file-alloc" (a 410 or 420 knows no such command: EOT)
//   "10" program send      data blocks (seq digit + text), each acknowledged, then EOT. A file
//                          with a "/HDR1/" header is kept under its own number, in the form
//                          the register answers a save with (sharpheldfile.h): "10-01"
//                          replaces it, "10-00" adds the records (Append, Changes Only).
//                          Other blocks are kept as sent under their first two characters.
//                          Every block as sent is also recorded under that name (stored()).
//   "31", "32"             RJE and consolidation: acknowledged and recorded in commands(); a
//                          report reset ("32", mode 1) empties the report and raises its Z
//                          counter in file 200. Option "serial-rje" "eot" or "nak" refuses
//                          each of them instead (recorded all the same)
// A frame with a byte above 0x7F is refused with NAK (a real line has seven data bits; a
// pseudo-terminal would pass it). Blocks go out paced when bytesPerSecond is set.
//
// On a TCP connection a Sharp 600 or 700 speaks its binary frames instead
// (sharptcpregister.h), from the same fixture: a file sent on one line is saved back on the
// other. Options there: "frames" whole (each reply its own write), split (a byte a write) or
// joined (three replies a write); "busy" N (every command refused with code N); "status" N;
// "rje" N (every RJE refused with code N, the consolidation still taken).
#include "tools/simulator/dialect.h"
#include "tools/simulator/pacedreplies.h"
#include "tools/simulator/sharpreportstore.h"
#include "tools/simulator/sharptcpregister.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

namespace sim {

class SharpDialect : public Dialect {
public:
    static constexpr char STX = 0x02, EOT = 0x04, ENQ = 0x05, ACK = 0x06, CR = 0x0D, NAK = 0x15;

    QString name() const override { return QStringLiteral("sharp"); }
    void begin(Link& link) override;
    void end() override
    {
        m_link = nullptr;
        m_tcp.reset();
    }

    // The register's own check: two upper-case hex digits of (2^k - sum) mod 256, k the bit
    // length of the byte sum.
    static QByteArray check(const QByteArray& text);
    static QByteArray block(const QByteArray& text) { return STX + text + check(text) + CR; }

    // Holds every reply back as long as its bytes take on a line of this rate (960 for 9600
    // baud), as a real register's UART would; 0 sends at once.
    void setBytesPerSecond(int rate) { m_paced.setBytesPerSecond(rate); }

    // Command texts (between STX and the check) in the order they came.
    const QStringList& commands() const { return m_commands; }

    // "410", "420", "600" or "700" with ROM "RCC1A" or "RCC2A" (410 and 420 only; empty
    // means RCC1A). A Sharp 410 or 420 on the first ROM lacks the second ROM's files
    // (currency text 203, barcode reader 219, kitchen printer 241).
    QString setModel(const QString& model, const QString& rom) override;
    QString setOption(const QString& option, const QString& value) override;
    // Whether a save of file `number` finds nothing to give.
    bool lacks(int number) const;

private:
    enum class Phase { Idle, LoggedOn, Commanded, Sending, Receiving };
    enum class Delivery { Whole, Split, Joined };
    enum class RjeAnswer { Ack, Eot, Nak };

    void beginTcp(Link& link);
    void configureTcp();
    void sendTcp(const QList<QByteArray>& frames);

    void onFrame(const QByteArray& frame);
    void onControl(char byte);
    void onCommand(const QByteArray& text);
    void startAnswer();
    void sendNext();
    void reply(const QByteArray& bytes);
    void keepSentFile();
    void refuse(int status1, int status2);
    bool refusesRje(const QByteArray& command);
    QByteArray statusText() const;
    sharpreports::Family reportFamily() const;
    // The blocks of the report the read just commanded asks for; nothing when it is no
    // report read or the register holds no such report.
    std::optional<QList<QByteArray>> reportRead() const;

    Link* m_link = nullptr;
    Phase m_phase = Phase::Idle;
    QByteArray m_command;       // "20" ...
    QByteArray m_sub;           // "01" ...
    QList<QByteArray> m_fields;
    std::optional<QList<QByteArray>> m_report;   // the blocks of the report a read asks for
    QList<QByteArray> m_outgoing;   // blocks (texts without seq digit) still to send
    int m_sent = 0;
    int m_seq = 0;
    QList<QByteArray> m_incoming;
    QString m_model;
    bool m_secondRom = false;
    int m_status1 = -1, m_status2 = -1;   // the pair the next status check reports, -1: none
    QStringList m_commands;
    PacedReplies m_paced;
    std::unique_ptr<SharpTcpRegister> m_tcp;   // while a TCP connection is served
    Delivery m_delivery = Delivery::Whole;
    int m_busy = 0;
    int m_status = 0;
    int m_rjeRefusal = 0;
    RjeAnswer m_serialRje = RjeAnswer::Ack;
};

} // namespace sim
