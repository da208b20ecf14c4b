#pragma once
// The reports of the Sharp 410 (and, through their twins, the 420): data blocks of 13
// characters besides a whole number of records, at most 1000 characters of records a block;
// request parameters padded to 4 characters; the poll's AllPolls row typed by the poll's
// mode and, for a Z poll, stamped with the Z counter the register reaches with it.
//
// A report is a declaration (ReportSpec; the table's first column "PollId", its primary
// index "PollId;" and the report's keys) plus what the protocol module asks of it:
//
//   constexpr ReportSpec kDaily{.className = "tEcrRptSharp410Daily", .reportName = "Daily Net",
//                               .layout = {kFields, kIndexes, 22}, ...};
//   class tEcrRptSharp410Daily : public tEcrRptSharp410 {
//       const ReportSpec* Spec() const override { return &kDaily; }
//       QString GetReportJobCode() const override { return "70"; }
//   };
//
// Records decode through the declared fields; DecodeRecord (one row) or StoreRecord (rows
// of their own) take what the fields cannot say.
#include "engine/ecrrptzerosales.h"
#include "engine/pollcontext.h"
#include "protocols/sharp/sharpfaces.h"

#include <QHash>

#include <optional>

class tEcrRptSharp410 : public tEcrRptSharp {
public:
    // Characters of a data block that are not records: start, sequence and 8 of block head
    // ahead, check and CR behind.
    static constexpr int kBlockFrame = 13;

    int GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const override;
    int RecordsPerBlock() const override;   // 1000 div the record size
    int RequestParamLength() const override { return 4; }
    // The machine's current-Z file: the Sharp 420's for a class of the 420.
    std::unique_ptr<tEcrPrg> CreateZCounterObject() const override;
    // "tEcrPrgSharp410<file>", or "tEcrPrgSharp420<file>" for a report of the Sharp 420.
    QString ModelPrgClass(const char* file) const override;

    // Polls are typed "X" or "Z" by the mode (poll option 0); a reset is stamped with the
    // counter it reaches, by these rules (the base's CreatePollRecord).
    int PollTypeOption() const override { return ReportOption::Mode; }
    static std::span<const ZCounterRule> ZCounterRuleTable();
    std::span<const ZCounterRule> ZCounterRules() const override { return ZCounterRuleTable(); }

    // The header block of a poll lets go of what the last poll read from its lookup tables
    // (CloseLookupTables), so each poll reads them once, on its own machine.
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;

    // The cashier column of the reports that name cashiers: a name of the machine's cashier
    // table as it stands (blank-padded as the register keeps it) cut to the 8 characters the
    // register prints, or "Undefined" whole. A name of blanks only is no name: empty.
    static constexpr int kCashierNameColumn = 9;
    static QString CashierNameOf(const QString& name) { return name.trimmed().isEmpty() ? QString() : name.left(8); }

protected:
    // The SRV parameters class whose FractionalQuantity the report's counts follow
    // (CountsFractions): the first ROM's; a second-ROM report names its own.
    virtual QString SrvParametersClass() const { return ModelPrgClass("SrvParameters"); }
    std::unique_ptr<platform::Table> OpenSrvParameters() const override;
    // The machine's transaction texts by function code (the first row of a code); empty when
    // the machine keeps none.
    QHash<int, QString> TransactionTexts() const;
};

// The Sharp 410's zero sales reports print every row (ecrrptzerosales.h).
template <class Report>
using tEcrRptSharp410ZeroSales = EcrRptZeroSales<Report>;
