/*
 * Builds the commands for a Sharp register as plain values and sends nothing itself; the report
 * and status jobs hand the results to their sendRequest. A report's own terminal, parameter and
 * text come first; only when it has none are the fields built from its options. Particular report
 * names then overwrite single characters or whole fields, so later steps win over earlier ones and
 * their order matters. The serial and TCP/IP builders share the helpers but keep separate field
 * rules.
 */
#include "protocols/sharp/sharprequests.h"

#include "engine/commbase.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "protocols/sharp/sharpfaces.h"

#include <QStringList>

namespace sharp {

namespace {

// Only the low byte survives the mask: 5 gives "05" and 300 gives "2C".
QByteArray hex2(int value)
{
    return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Positions count from 1, as in the field layouts. A string too short for the position stays as it
// is, so callers need not check the length, and an empty field stays empty.
void setChar(QString& s, int pos1, QChar c)
{
    if (s.size() >= pos1)
        s[pos1 - 1] = c;
}

// Two zero bounds mean no range was set, which leaves the field empty. With four digits, 1 and 250
// give "0001-0250".
QString range(const tEcrRpt& report)
{
    const qint64 from = report.GetRangeValue(0), to = report.GetRangeValue(1);
    if (from == 0 && to == 0)
        return {};
    return ZeroPadded(int(from), report.GetRangeDigits()) + "-" + ZeroPadded(int(to), report.GetRangeDigits());
}

// Empty fields are kept in the list, because a field's place in it is its number: dropping an
// empty F3 would turn F4 into F3.
Request command(const char* cmd, const QByteArray& sub, const QList<QString>& fields)
{
    Request r{cmd, sub, {}, {}};
    for (const QString& f : fields)
        r.fields << f.toLatin1();
    return r;
}

// Null for a report that is not a Sharp one, so each caller needs a fallback.
const tEcrRptSharp* sharpOf(const tEcrRpt& report) { return dynamic_cast<const tEcrRptSharp*>(&report); }

QString jobCode(const tEcrRpt& report)
{
    const tEcrRptSharp* sharp = sharpOf(report);
    return sharp ? sharp->GetReportJobCode() : QString();
}

}  // namespace

// With terminals 5, 1, 7 and master terminal 1, the master is entry 1 and the satellites are
// entries 0 and 2. The search stops at the first match, so a second entry on the same terminal
// counts as a satellite. If nothing matches, the master stays -1 and all entries are satellites.
InLinePositions inLinePositions(const QList<InLineEntry>& entries, int masterTerminal)
{
    InLinePositions at;
    if (!entries.isEmpty() && masterTerminal == 0)
        at.master = 0;
    for (qsizetype i = 0; i < entries.size() && at.master < 0; ++i)
        if (entries[i].terminalNumber == masterTerminal)
            at.master = int(i);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (int(i) != at.master)
            at.satellites << int(i);
    return at;
}

// Padding goes on the right, since each character's position carries meaning: "11" at length 4
// becomes "1100".
QString padRequestParam(const QString& text, int length)
{
    return text.size() >= length ? text : text + QString(length - text.size(), QLatin1Char('0'));
}

// Maps 0, 1, 2, 3 to 3, 0, 2, 1 and passes other values through. Apply it once per value: 0
// becomes 3, and a second pass would make that 1.
int rjePrintType(int printType)
{
    static const int kMap[] = {3, 0, 2, 1};
    return printType >= 0 && printType <= 3 ? kMap[printType] : printType;
}

// Sub-command "01" needs both a Sharp 600/700 and a report job; every other case asks with "00".
Request statusRequest(int model, bool reportJob)
{
    return {"99", model >= 2 && reportJob ? "01" : "00", {}, {}};
}

Request tcpStatusRequest()
{
    return {"99", "00", {}, {}};
}

// The file-allocation save takes nothing from `prg`. Otherwise the mask must sit in F4, with F2
// and F3 left empty to hold its place.
Request saveRequest(const tEcrPrg& prg, bool fileAlloc)
{
    if (fileAlloc)
        return {"90", "00", {}, {}};
    return {"20", "00", {hex2(prg.GetFileNumber()), {}, {}, prg.GetFieldMask().toLatin1()}, {}};
}

Request sendRequest(const tEcrPrg& prg)
{
    return {"10", prg.GetPartialSend() != tEcrPrg::PartialSend::None ? "00" : "01", {}, {}};
}

// The result is a fixed body, so the slashes for the empty fields are written out: code "01" on
// model 2 gives "0/31-00/01////07/".
Request programRjeRequest(const QString& fileCode, int model)
{
    return {{}, {}, {}, "0/31-00/" + fileCode.toLatin1() + (model == 2 ? "////07/" : "////08/")};
}

Request tcpProgramRjeRequest(const QString& fileCode)
{
    return {"31", "00", {fileCode.toLatin1(), {}, {}, {}, "00"}, {}};
}

Request reportRequest(const tEcrRpt& p, const RequestLine& line)
{
    const QString name = p.GetReportName();
    if (name == "T-LOG")
        return {{}, {}, {}, "0/20-00/88/"};
    if (name == "Key Capture")
        return {{}, {}, {}, "0/20-00/A9/"};
    const tEcrRptSharp* sp = sharpOf(p);
    const int paramLength = sp ? sp->RequestParamLength() : 4;
    const int opt1 = p.GetOption(ReportOption::AreaToPoll);
    const int opt5 = p.GetOption(5);
    const bool model67 = line.model600or700();
    const bool masterSelected = p.GetConsolidateFlag(1) != 0;
    const bool plu67 = model67 && (name == "PLU/UPC" || name == "PLU/UPC By Dept" || name == "Server");
    QString f2 = sp ? sp->GetRequestTerminal() : QString();
    QString f3;
    QString f4 = sp ? sp->GetRequestParam() : QString();
    QString f5 = sp ? sp->GetRequestText() : QString();
    // Brings a report's own 12-character parameter up to the 20 this report's request needs.
    if (paramLength == 20 && f4.size() == 12)
        f4 += QStringLiteral("00000000");
    // One value of the report's own is enough to skip this block: option 8, the range and the
    // built parameter are then left out.
    if (f2.isEmpty() && f4.isEmpty() && f5.isEmpty()) {
        const int terminal = p.GetOption(8);
        if (terminal != 0)
            f2 = QString::fromLatin1(hex2(terminal));
        const QString cls = p.ClassName();
        if (cls != "tEcrRptSharp600DeptMarkDown" && cls != "tEcrRptSharp700DeptMarkDown")
            f3 = range(p);
        const QString all = opt1 != 0 ? QStringLiteral("108") : QStringLiteral("11");
        // "1010" reads what a consolidation gathered, so it takes an in-line system, registers
        // chosen and the master not among them. The PLU/UPC and Server reports of a 600/700 keep
        // the ordinary parameter.
        const bool consolidated = line.inLine && !masterSelected && line.selection != 0;
        f4 = padRequestParam(consolidated && !plu67 ? QStringLiteral("1010") : all, paramLength);
    }
    static const QStringList kWhole = {"Server", "Department Group", "Department", "Transactions", "PLU",
                                       "PLU By Department", "PLU Price Category", "PLU Stock", "PLU Zero Sales"};
    // F5 is copied before either string changes, and both then get "1" in second place: "1080"
    // yields "1180" in F4 and F5.
    if (opt5 == 1 && opt1 == 1 && !kWhole.contains(name)) {
        f5 = f4;
        setChar(f5, 2, '1');
        setChar(f4, 2, '1');
    } else if (!f5.isEmpty()) {
        setChar(f5, 2, '0');
    }
    // Positions beyond a short parameter are skipped. With option 1 equal to 1 the Server and
    // PLU/UPC steps below replace F4 whole, so these marks last only for other non-zero values.
    if (plu67 && opt1 != 0)
        for (int pos : {2, 6, 10})
            setChar(f4, pos, '1');
    QByteArray sub = "00";
    // Replaces any F5 set so far with a fixed text chosen by the area. PLU/UPC is left out here
    // because it sets its own "02" further down.
    if (model67 && opt5 == 1 && name != "Server" && name != "Cashier" && name != "PLU/UPC" && name != "PLU/UPC By Dept"
        && !(name == "Transactions" && opt1 == 1)) {
        sub = "02";
        f5 = opt1 != 0 ? QStringLiteral("00800000000000000000") : QStringLiteral("01000000000000000000");
    }
    // Runs after the "02" step so that its F5 wins. In area 1, F4 is forced to start "110", even
    // if it was "1010", and F5 is the same with a leading "0": "1100" and "0100".
    if (name == "Dept. Markdown") {
        if (opt1 != 0) {
            setChar(f4, 2, '0');
        } else {
            setChar(f4, 1, '1');
            setChar(f4, 2, '1');
            setChar(f4, 3, '0');
        }
        f5 = f4;
        setChar(f5, 1, '0');
    }
    if (name == "Server" && opt1 == 1)
        f4 = QStringLiteral("10800000000000000000");
    // Whatever F4 held, area 2 uses this fixed parameter. F5 repeats it for option 5 equal to 1
    // and is emptied otherwise, which also drops the report's own text.
    if ((name == "PLU/UPC" || name == "PLU/UPC By Dept") && opt1 == 1) {
        f4 = QStringLiteral("00800080008000000000");
        if (opt5 == 1) {
            f5 = f4;
            sub = "02";
        } else {
            f5.clear();
        }
    }
    // The slash opens one more field between F4 and F5. It has to come last, since the steps above
    // address or replace the bare parameter.
    if (p.ClassName().contains(QLatin1String("Zero")))
        f4 += QStringLiteral("/0100");
    return command("20", sub, {QString::fromLatin1(hex2(p.GetFileNumber())), f2, f3, f4, f5});
}

// F1 is a place digit, an area digit and the job code. An in-line system without the master
// chosen, reading area 1 with job code "05", sends "1105". The satellites are named only while
// consolidate flag 2 is unset.
Request consolidationRequest(const tEcrRpt& report, const RequestLine& line)
{
    const bool masterSelected = report.GetConsolidateFlag(1) != 0;
    const QString f1 = QString(!line.inLine || masterSelected ? "0" : "1")
                       + (report.GetOption(ReportOption::AreaToPoll) != 0 ? "2" : "1") + jobCode(report);
    QString f3, f4, f5;
    if (line.model600or700() && line.inLine && report.GetConsolidateFlag(2) == 0)
        f4 = line.satellites;
    if (line.model600or700()) {
        f5 = QStringLiteral("07");
        if (report.GetReportName() == "PLU" || report.GetReportName() == "PLU/UPC")
            f3 = QStringLiteral("000000000001-999999999999");
    }
    return command("32", "30", {f1, {}, f3, f4, f5});
}

// A 410/420 and a 600/700 part ways after F1: the former sends four fields with the report's range
// in F3, the latter five, with F3 filled only for "GLU".
Request reportRjeRequest(const tEcrRpt& p, const RequestLine& line)
{
    const bool model67 = line.model600or700();
    const QString name = p.GetReportName();
    if (name == "T-LOG") {
        QByteArray body = "0/31-00/5999/";
        if (line.model == 2)
            body += "///07/";
        else if (line.model == 3)
            body += "///08/";
        return {{}, {}, {}, body};
    }
    static const QStringList kNoRange = {"tEcrRptSharp410Dept", "tEcrRptSharp410Dept2A", "tEcrRptSharp410Hourly",
                                         "tEcrRptSharp410Hourly2A", "tEcrRptSharp420Dept", "tEcrRptSharp420Dept2A",
                                         "tEcrRptSharp420Hourly", "tEcrRptSharp420Hourly2A"};
    // Print type and option 0 are written side by side, so 3 and 0 give "30". Each must be a
    // single digit to keep the sub-command at two characters.
    const QByteArray sub = QByteArray::number(p.GetOption(ReportOption::PrintType)) + QByteArray::number(p.GetOption(0));
    const int sel = line.selection;
    QString satellites;
    // Satellites are listed only for an even consolidate type; odd types leave F4 empty.
    if (model67 && line.inLine && p.GetOption(ReportOption::ConsolidateType) % 2 == 0 && !line.registerIsZero)
        satellites = line.satellites;
    QString f1;
    if (!model67)
        f1 = (sel & 1) || sel == 0 ? "0" : "1";
    else
        f1 = !line.inLine || line.registerIsZero ? "0" : "1";
    f1 += p.GetOption(ReportOption::AreaToPoll) != 0 ? "2" : "1";
    f1 += jobCode(p);
    if (!model67)
        return command("32", sub, {f1, {}, kNoRange.contains(p.ClassName()) ? QString() : range(p), satellites});
    QString f3, f5 = QStringLiteral("07");
    if (name == "PLU/UPC")
        f5 = QStringLiteral("08");
    if (name == "GLU") {
        f3 = QStringLiteral("0001-9999");
        f5 = QStringLiteral("08");
    }
    if (name == "Server" && satellites == "000000")
        satellites.clear();
    return command("32", sub, {f1, {}, f3, satellites, f5});
}

namespace {

const QString kZeroSkipTextArea1 = QStringLiteral("01000000000000000000");
const QString kZeroSkipTextArea2 = QStringLiteral("00800000000000000000");

// These reports keep the "108" or "11" parameter even on an in-line system, instead of "1010" or
// "101".
bool readAsAlone(const QString& name)
{
    return name == "PLU/UPC" || name == "PLU/UPC By Dept" || name == "Dynamic UPC" || name == "Server";
}

}  // namespace

int tcpTerminalSet(const tEcrRpt& report, int selection)
{
    if (report.GetReportName() == "Server")
        return 0;
    return selection != 0 ? selection : kNoneChosen;
}

// Only the part before a slash is judged, so an appended "/0100" does not matter: "1010/0100"
// passes, "F400" fails on its first character, and an empty field is no read.
bool isTcpReportParameter(const QByteArray& f4)
{
    if (f4.isEmpty())
        return false;
    const QByteArray param = f4.left(f4.indexOf('/') < 0 ? f4.size() : f4.indexOf('/'));
    for (char c : param)
        if (c != '0' && c != '1' && c != '8')
            return false;
    return true;
}

Request tcpReportRequest(const tEcrRpt& p, const RequestLine& line)
{
    const QString name = p.GetReportName();
    const tEcrRptSharp* sp = sharpOf(p);
    const int paramLength = sp ? sp->RequestParamLength() : 20;
    const int area = p.GetOption(ReportOption::AreaToPoll);
    const int retrieval = p.GetOption(ReportOption::RetrievalType);
    const int terminals = tcpTerminalSet(p, line.selection);
    const bool masterChosen = p.GetConsolidateFlag(1) != 0;
    QString terminal = sp ? sp->GetRequestTerminal() : QString();
    QString param = sp ? sp->GetRequestParam() : QString();
    QString text = sp ? sp->GetRequestText() : QString();
    if (!param.isEmpty())
        param = padRequestParam(param, paramLength);
    const QString whole = padRequestParam(area != 0 ? QStringLiteral("108") : QStringLiteral("11"), paramLength);
    if (terminal.isEmpty() && param.isEmpty() && text.isEmpty()) {
        if (const int t = p.GetOption(8); t != 0)
            terminal = QString::fromLatin1(hex2(t));
        if (line.inLine && !masterChosen && terminals != 0 && !readAsAlone(name))
            param = padRequestParam(terminals == kNoneChosen ? QStringLiteral("101") : QStringLiteral("1010"), paramLength);
        else
            param = whole;
    }
    // The report's own text has counted only towards skipping the built fields; from here F5
    // depends on the retrieval type alone.
    text.clear();
    // This copy survives for "Server" and for area 2 of "Transactions"; other reports have it
    // replaced below.
    if (retrieval == 1) {
        text = param;
        setChar(text, 1, '0');
    }
    QByteArray sub = "00";
    if (name != "Server" && retrieval == 1 && !(name == "Transactions" && area == 1)) {
        sub = "02";
        text = area != 0 ? kZeroSkipTextArea2 : kZeroSkipTextArea1;
    }
    // Comes last because it overrides both fields, while the sub-command "02" set above for
    // retrieval type 1 stays in force.
    if ((name == "PLU/UPC" || name == "PLU/UPC By Dept") && area == 1) {
        param = QStringLiteral("00800080008000000000");
        text = retrieval == 1 ? param : QString();
    }
    return command("20", sub, {QString::fromLatin1(hex2(p.GetFileNumber())), terminal, {}, param, text});
}

Request tcpReportRjeRequest(const tEcrRpt& p, const RequestLine& line)
{
    const QString name = p.GetReportName();
    if (name == "T-LOG")
        return command("31", "00", {QStringLiteral("5999"), {}, {}, {}, line.model == 3 ? QStringLiteral("08") : QStringLiteral("07")});
    // Treating "Server" as mode 1, an odd one, keeps the satellites out of its RJE whatever its
    // option says.
    const int mode = name == "Server" ? 1 : p.GetOption(ReportOption::ConsolidateType);
    const QByteArray sub = QByteArray::number(p.GetOption(ReportOption::PrintType)) + QByteArray::number(p.GetOption(ReportOption::Mode));
    const QString satellites = !line.inLine || mode % 2 != 0 || line.registerIsZero ? QString() : line.satellites;
    const QString place = QString(line.inLine && !line.registerIsZero ? "1" : "0")
                        + (p.GetOption(ReportOption::AreaToPoll) != 0 ? "2" : "1") + jobCode(p);
    const bool glu = name == "GLU";
    return command("32", sub, {place, {}, glu ? QStringLiteral("0001-9999") : QString(), satellites,
                               glu ? QStringLiteral("08") : QStringLiteral("07")});
}

// A report that is not a Sharp one has an empty job code and so gets no RJE.
bool tcpReportRjeWanted(const tEcrRpt& p)
{
    return !jobCode(p).isEmpty();
}

}  // namespace sharp
