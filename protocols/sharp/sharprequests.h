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

}  // namespace sharp
