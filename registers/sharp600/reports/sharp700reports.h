#pragma once
// The Sharp 700's reports. The 700 sends the same reports in the same records as the 600, so
// each of its report classes is the twin of a Sharp 600 class: the same decoding, table
// layout, column lists, name, job code, options, template and graph, with three differences:
// the programming tables it reads while decoding (file allocation, options, departments,
// groups, PLUs, dynamic UPCs, servers, function texts) and its Z counters are the machine's
// Sharp 700 tables, and it keeps its polls in a table of its own. Key Capture alone shares
// the Sharp 600's table ("tEcrRptSharp600KeyCapture"), as the register's key-capture file
// is one. The dynamic UPC and transactions twins live beside their Sharp 600 classes.
//
// "PLU/UPC Stock" and "T-LOG" of a 700 are the twins of the 600's decoders too, so a stored
// 700 poll of them reads and decodes like a 600's.
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/reports/plu.h"
#include "registers/sharp600/reports/server.h"
#include "registers/sharp600/reports/textreports.h"
#include "registers/sharp600/reports/tlog.h"

#include <algorithm>
#include <cstddef>

namespace sharp700 {

// A class or table name as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr bool empty() const { return text[0] == '\0'; }
};

// The Sharp 700 twin `ClassName` of `Twin600`, keeping its polls in `Table` (empty: the
// twin's rule, which names the table after the class unless the twin fixes a name).
template <class Twin600, Name ClassName_, Name Table = "">
class Twin final : public Twin600 {
public:
    QString ClassName() const override { return QLatin1String(ClassName_.text); }
    QString GetTableName() const override
    {
        return Table.empty() ? Twin600::GetTableName() : QString(QLatin1String(Table.text));
    }
    int Model() const override { return 3; }
};

}  // namespace sharp700

using tEcrRptSharp700Daily = sharp700::Twin<tEcrRptSharp600Daily, "tEcrRptSharp700Daily">;
using tEcrRptSharp700Hourly = sharp700::Twin<tEcrRptSharp600Hourly, "tEcrRptSharp700Hourly">;
using tEcrRptSharp700Dept = sharp700::Twin<tEcrRptSharp600Dept, "tEcrRptSharp700Dept">;
using tEcrRptSharp700DeptGrp = sharp700::Twin<tEcrRptSharp600DeptGrp, "tEcrRptSharp700DeptGrp">;
using tEcrRptSharp700DeptMarkDown =
    sharp700::Twin<tEcrRptSharp600DeptMarkDown, "tEcrRptSharp700DeptMarkDown", "tEcrRptSharp700DeptMarkDown">;
using tEcrRptSharp700Plu = sharp700::Twin<tEcrRptSharp600Plu, "tEcrRptSharp700Plu", "tEcrRptSharp700Plu">;
using tEcrRptSharp700PluByDept =
    sharp700::Twin<tEcrRptSharp600PluByDept, "tEcrRptSharp700PluByDept", "tEcrRptSharp700PluByDept">;
using tEcrRptSharp700PluStck = sharp700::Twin<tEcrRptSharp600PluStock, "tEcrRptSharp700PluStck">;
using tEcrRptSharp700Server = sharp700::Twin<tEcrRptSharp600Server, "tEcrRptSharp700Server", "tEcrRptSharp700Server">;
using tEcrRptSharp700CustSales = sharp700::Twin<tEcrRptSharp600CustSales, "tEcrRptSharp700CustSales">;
using tEcrRptSharp700CustSales1 = sharp700::Twin<tEcrRptSharp600CustSales1, "tEcrRptSharp700CustSales1">;
using tEcrRptSharp700Glu = sharp700::Twin<tEcrRptSharp600Glu, "tEcrRptSharp700Glu">;
using tEcrRptSharp700GluClsd = sharp700::Twin<tEcrRptSharp600GluClsd, "tEcrRptSharp700GluClsd">;
using tEcrRptSharp700KeyCapture = sharp700::Twin<tEcrRptSharp600KeyCapture, "tEcrRptSharp700KeyCapture">;
using tEcrRptSharp700TLog = sharp700::Twin<tEcrRptSharp600TLog, "tEcrRptSharp700TLog">;
