#pragma once
// What the Sharp protocol module asks of the Sharp programming and report classes. The
// model classes derive from these; until they exist, tests use small doubles.
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"

#include <QString>
#include <memory>

namespace platform {
class Table;
}

// A Sharp programming file.
class tEcrPrgSharp : public tEcrPrg {
public:
    using tEcrPrg::tEcrPrg;
    // Four-digit code that has an in-line master pass the file on; empty for most files.
    virtual QString GetFileCodeText() const { return {}; }
    // Where the last-block mark sits for file numbers of 192 and above (mark at byte +8).
    virtual int GetValue64() const { return 0; }
    // The file-allocation file itself: every block after the first counts as the last.
    virtual bool IsFileAlloc() const { return false; }
    // The register allocates this file only on request: its number in the allocation
    // table; 0 for files that always exist.
    virtual int AllocFileNumber() const { return 0; }
};

// A Sharp report.
class tEcrRptSharp : public tEcrRpt {
public:
    using tEcrRpt::tEcrRpt;
    virtual int RequestParamLength() const { return 4; }   // 4 or 20
    virtual QString GetReportJobCode() const { return {}; } // empty: no report RJE
    virtual QString GetRequestTerminal() const { return {}; }
    virtual QString GetRequestParam() const { return {}; }
    virtual QString GetRequestText() const { return {}; }
};

// The tables of a Sharp 600/700 the jobs consult: SRV parameters (fields "InLineSystem",
// "RegisterIs", "BroadcastComm"), the file-allocation table (field "FileNumber") and the
// in-line satellites (field "RegisterNumber", row k is satellite k). Each returns an open
// table or nullptr when it cannot be opened.
class SharpModelTables {
public:
    virtual ~SharpModelTables() = default;
    virtual std::unique_ptr<platform::Table> OpenSrvParameters(int model) = 0;
    virtual std::unique_ptr<platform::Table> OpenFileAlloc(int model) = 0;
    virtual std::unique_ptr<platform::Table> OpenInlineSatellites(int model) = 0;
};
