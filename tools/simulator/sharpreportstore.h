#pragma once
// A Sharp register's reports, kept in the fixture by report file number and area:
// "report-<F1>" holds the daily totals (X1/Z1), "report-<F1>-2" the period-to-date ones
// (X2/Z2), each as the blocks the register sends (a "/HDR1/" header, then data blocks
// "0000" <records, 2 hex> <last "01"/"00"> <records>).
//   read   "20" with a parameter (F4): "11.." asks for area 1, "108." for area 2, and a
//          report's fixed parameter ("0100" daily net ...) for the area it has; a further
//          field "0100" asks for the items without sales ("report-<F1>[-2]-zero"); the
//          parameter "1400" asks for the stock the sales report's file keeps
//          ("report-<F1>-stock")
//   reset  RJE "32-<print><mode>" with F1 = selection, area digit, job code: mode 1 leaves
//          that report's area empty and raises the register's Z counters in the current-Z
//          file (200) it holds, as the register's own reset does
#include "tools/simulator/fixture.h"

#include <optional>

namespace sim {

namespace sharpreports {

// The fixture name of report file `fileF1` (two hex digits) for the read parameter `f4`
// and the field after it; nothing when the fixture holds no such report. A parameter the
// module built from the poll options begins with "1": "11.." asks for area 1, a third
// character "8" ("1080", "1180") for area 2, and "0100" after it for the items without
// sales. A report's own fixed parameter (Daily Net's "0100") asks for the area the report
// has; the field after it is the retrieval text ("All Items"), which asks for nothing more.
std::optional<QString> readKey(const Fixture& fixture, const QByteArray& fileF1, const QByteArray& f4,
                               const QByteArray& afterF4);
// A reset RJE's work (`sub` "<print><mode>", `f1` "<sel><area><job>"); what it did, for the log.
QString reset(Fixture& fixture, const QByteArray& sub, const QByteArray& f1);

} // namespace sharpreports

} // namespace sim
