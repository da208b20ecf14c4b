#pragma once
// The commands a PC sends a Sharp register, as values of the file or report and the machine:
// the status request, the program save and send, the program RJE, the report request, the
// consolidation and the report RJE. They know nothing of lines or conversations, so every
// Sharp module (serial or TCP/IP) builds the same fields.
#include <QByteArray>
#include <QList>
#include <QString>

class tEcrPrg;
class tEcrRpt;

namespace sharp {

// A command: "cmd-sub" and its fields F1..F5 (F4 may carry "/0100", one more field), or a
// fixed body sent as it stands, with the fixed digit "0" in it.
struct Request {
    QByteArray cmd;
    QByteArray sub;
    QList<QByteArray> fields;
    QByteArray body;
    bool operator==(const Request&) const = default;
};

// What a report's requests need of the machine: its model (2 Sharp 600, 3 Sharp 700), its
// SRV parameters, the registers chosen and the in-line satellites chosen.
struct RequestLine {
    int model = 0;
    bool inLine = false;          // SRV "InLineSystem"
    bool registerIsZero = false;  // SRV "RegisterIs" 0: a stand-alone master
    int selection = 0;            // the registers chosen (a bit per in-line position on a 600/700)
    QString satellites;           // the chosen satellites' register numbers, "," between
    bool model600or700() const { return model >= 2; }
};

// An entry of an in-line system's preset (the satellites table, in its order).
struct InLineEntry {
    int registerNumber = 0;
    int terminalNumber = 0;
};
// Where the registers stand in the report options' register list after "Master as
// standalone" (1) and "All" (2): the master at position 3, the other entries at 4 on, in the
// preset's order. The master is the entry on the master's terminal (`masterTerminal`; the
// first entry while the master's terminal is not known, 0); an index into the entries, -1
// for a master the preset does not list.
struct InLinePositions {
    int master = -1;
    QList<int> satellites;   // position 4 + i: entry satellites[i]
    // The entry standing at list position `position` (3 to 16); -1 for none.
    int entryAt(int position) const
    {
        return position == 3 ? master : position >= 4 ? satellites.value(position - 4, -1) : -1;
    }
};
InLinePositions inLinePositions(const QList<InLineEntry>& entries, int masterTerminal);

// `text` padded with "0" to `length` characters; longer stays whole.
QString padRequestParam(const QString& text, int length);

Request statusRequest(int model, bool reportJob);
// The status check over TCP/IP: "99-00" with no fields, after a program job or a report.
Request tcpStatusRequest();
// The save of `prg`: "20-00" with its file number and field mask, or "90-00" for the
// file-allocation file.
Request saveRequest(const tEcrPrg& prg, bool fileAlloc);
// The send of `prg`: "10-01" for a whole file, "10-00" for a part of one.
Request sendRequest(const tEcrPrg& prg);
// Tells an in-line master to pass file `fileCode` on to its satellites.
Request programRjeRequest(const QString& fileCode, int model);
// The same over TCP/IP: "31-00" with the file code and "00" as the fifth field.
Request tcpProgramRjeRequest(const QString& fileCode);
Request reportRequest(const tEcrRpt& report, const RequestLine& line);
Request consolidationRequest(const tEcrRpt& report, const RequestLine& line);
// After a read: the report's reset or print. On a Sharp 410/420 the print type must have
// been through rjePrintType first.
Request reportRjeRequest(const tEcrRpt& report, const RequestLine& line);
// A Sharp 410/420's print type as its report RJE counts it.
int rjePrintType(int printType);

// --- the reports of a Sharp 600/700 over TCP/IP ----------------------------------------------
// The read: "20" with the sub-command "00", or "02" for "Non-zero Items" with its text in F5;
// F1 the file number, F2 the request terminal (option 8), F3 always empty, F4 the parameter of
// the report's request-parameter length (a report's own shorter one padded with "0" like the
// built ones), F5 the text. The parameter says what to read: "1010" the registers chosen
// after a consolidation, "101" none chosen, else "108" (area 2) or "11" (area 1).
//
// A register tells a read from a program save by F4: a read always carries a parameter of
// the digits 0, 1 and 8 only; a save carries the file's field mask there, which is empty
// (the Department, file 01, both a program and a report, is saved with "/20-00/01/") or
// holds another character (the PLU file's "F400..."). The simulator follows this rule.
Request tcpReportRequest(const tEcrRpt& report, const RequestLine& line);
// True when `f4` of a "20" command is a report read's parameter by the rule above.
bool isTcpReportParameter(const QByteArray& f4);
// The registers a TCP/IP read runs on: the chosen ones, none chosen (kNoneChosen, so an in-line
// system still consolidates and reads "101"), or nothing at all for "Server", which is read
// from the register polled alone.
constexpr int kNoneChosen = 1;   // bit 0: no in-line position has it
int tcpTerminalSet(const tEcrRpt& report, int selection);
// The RJE after a TCP/IP read: "32-<PrintType><Mode>", F1 the place, F3 "0001-9999" and F5
// "08" for "GLU" (F5 "07" for every other), F4 the satellites unless the RJE mode (option
// ConsolidateType, 1 for "Server") is odd, the system is not in line, or the register is a
// stand-alone master. "T-LOG" is framed like every other command: "/31-00/5999////07/" on
// a Sharp 600, "08" on a 700.
Request tcpReportRjeRequest(const tEcrRpt& report, const RequestLine& line);
// Whether a TCP/IP read is followed by its RJE: whenever the report has a job code. An X
// read not printed at the register (print type 3, mode 0) goes as "32-30", the command the
// consolidation uses too: both ask for totals neither printed nor reset.
bool tcpReportRjeWanted(const tEcrRpt& report);

}  // namespace sharp
