#pragma once
// A Sharp register's reports, kept in the fixture by report file number and area:
// "report-<F1>" holds the daily totals (X1/Z1), "report-<F1>-2" the period-to-date ones
// (X2/Z2).
//   Sharp 410/420  each list is the blocks the register sends (a "/HDR1/" header, then data
//                  blocks "0000" <records, 2 hex> <last "01"/"00"> <records>)
//   Sharp 600/700  each list is the report's header widths (its first block: the bytes of
//                  field widths 0 to 79, those not given 0), then its records, a block each,
//                  as the register keeps them in bytes; an empty block ("") starts the next
//                  markdown key. The blocks a read gets are built from them
//                  (sharp600reportblocks.h), in text on a serial line, in bytes over TCP/IP.
//   read   "20" with a parameter (F4): "11.." and the PLU reports' "01000100.." ask for
//          area 1, "108." and "0080.." for area 2, "1010" (or "101") on an in-line master
//          for what its last consolidation gathered, and a report's fixed parameter ("0100"
//          daily net ...) for the area it has; a parameter that is no number is a
//          programming file's field mask (a save, "F400.." of the PLU file); on a 410 a
//          further field "0100" asks for the items without sales ("report-<F1>[-2]-zero"), the
//          parameter "1400" for the stock the sales report's file keeps ("report-<F1>-stock");
//          on a 600 the sub-command "02" asks for the records with sales only ("Non-zero Items");
//          the files a 600 only reports from (the journal 136, GLU 145 and 146, key capture
//          169, customer sales 175) are read as reports whatever the parameter ("8000..");
//          a field mask that picks field 1 (a PLU or Dynamic UPC program save, "F4...") asks
//          for the program file ("file-<F1>"), never the report
//   consolidation  "32-30" with F1 = "1<area><job>" and F4 the chosen registers on an
//          in-line master (consolidate below)
//   reset  RJE "32-<print><mode>" with F1 = selection, area digit, job code: mode 1 leaves
//          that report's area empty and raises the register's Z counters in the current-Z
//          file (200) it holds, as the register's own reset does
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharp600reportblocks.h"

#include <optional>

namespace sim {

namespace sharpreports {

// The 600 and 700 keep their reports alike; the 410 and 420 alike.
enum class Family { Sharp410, Sharp600 };

// Whether a Sharp 600/700 "20" with `f4` asks for a report rather than a program file: a
// report's parameter is there and leaves bit 8 of its first digit clear, while a program's
// field mask is empty (a whole file) or picks field 1 ("F4.." of the PLU and Dynamic UPC
// files). The one rule both lines of the simulated register go by.
bool asksForReport(const QByteArray& f4);

// The fixture name of report file `fileF1` (two hex digits) for the read parameter `f4`
// and the field after it; nothing when the fixture holds no such report. A parameter the
// module built from the poll options begins with "1": "11.." asks for area 1, a third
// character "8" ("1080", "1180") for area 2, and on a 410 "0100" after it for the items
// without sales. A report's own fixed parameter (Daily Net's "0100") asks for the area the
// report has; the field after it is the retrieval text ("All Items"), which asks for nothing
// more.
std::optional<QString> readKey(const Fixture& fixture, const QByteArray& fileF1, const QByteArray& f4,
                               const QByteArray& afterF4);
// A reset RJE's work (`sub` "<print><mode>", `f1` "<sel><area><job>"); what it did, for the log.
QString reset(Fixture& fixture, Family family, const QByteArray& sub, const QByteArray& f1);

// A consolidation ("32-30", `f1` "1<area><job>", `f4` the chosen registers' six-digit
// numbers, "," between, or empty for all of them) on an in-line master: the chosen
// registers' totals of the job's reports in that area, summed, are what the next
// consolidated read gets; the daily net's go into its file 121. What it did, for the log;
// empty for no consolidation (a stand-alone register's "32-30" is an RJE only).
QString consolidate(Fixture& fixture, const QByteArray& sub, const QByteArray& f1, const QByteArray& f4);

// How a PLU/UPC record lies (see the PLU layouts in the .cpp).
enum class PluLayout { Short, Long, Compact };

// A Sharp 600/700 report as its register holds it.
class Sharp600Report {
public:
    // The report a read asks for (`fields` F1..F5 of a "20" command, `sub` its sub-command)
    // on a serial line or, `binary`, over TCP/IP; nothing when the fixture holds no such
    // report. The PLU report comes in the layout its allocation and the read ask for.
    static std::optional<Sharp600Report> forRead(const Fixture& fixture, const QList<QByteArray>& fields,
                                                 const QByteArray& sub, bool binary);
    // Report file `file`, area `area` (1 or 2) of the fixture.
    static std::optional<Sharp600Report> load(const Fixture& fixture, int file, int area);
    // Report file `file` held under `name`.
    static std::optional<Sharp600Report> loadNamed(const Fixture& fixture, int file, const QString& name);
    // The registers' reports of one file added up record by record (by the record's key);
    // a report the register does not add up is the first one's.
    static Sharp600Report sum(const QList<Sharp600Report>& reports);

    int file() const { return m_file; }
    // The records, a list a section (the markdown's ten keys; one section for the others).
    const QList<QList<QByteArray>>& sections() const { return m_sections; }
    // The report without the records whose totals are all zero (an unknown file keeps all).
    Sharp600Report withSalesOnly() const;
    // The same widths without records.
    Sharp600Report emptied() const;
    // The PLU report's records in `layout`, without those that sold nothing when `salesOnly`.
    Sharp600Report inPluLayout(PluLayout layout, bool salesOnly) const;
    // The fixture's form: the widths, then the records, "" between sections.
    QList<QByteArray> held() const;

    // What a serial read gets: the header, then the data blocks, the last marked. The
    // markdown sends each key as a header and one data block, then an empty last block.
    QList<QByteArray> texts() const;
    // What a TCP/IP read gets, the same in bytes: the header body, then the data bodies (the
    // markdown: a header and a data body a key).
    QList<QByteArray> bodies() const;

private:
    int recordCount() const;
    // The header and data blocks in text (`text`) or in bytes: one walk for both lines.
    QList<QByteArray> blocks(bool text) const;

    int m_file = 0;
    sharp600::Widths m_widths{};
    QList<QList<QByteArray>> m_sections;
};

} // namespace sharpreports

} // namespace sim
