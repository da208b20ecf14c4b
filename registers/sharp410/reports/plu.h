#pragma once
// The PLU sales reports (report file 17): "PLU" (job "20"), "PLU Price Category" ("29"),
// "PLU Zero Sales" ("27", the items without sales; printed whole whatever Zero Skip says)
// and "PLU Stock" ("24", parameter "1400"). A record gives an item's code, its 16 characters
// of text and its sales at the two price levels (amount in cents, count in thousandths when
// the register counts fractional quantities, its SRV parameters), or its stock.
//
// The first ROM's codes are six digits; the second ROM's ("2A") are 14 digits carrying the
// code type (plu.h, SplitTypedPluCode), so its tables key on the code and its type: a PLU
// 12345 and a UPC-E 012345 are two rows. "PLU Price Category" keeps one row ("Level 1") a
// record on the first ROM and two ("Level 1", "Level 2") on the second.
#include "registers/sharp410/reports/tecrrptsharp410.h"

#include <utility>

// The text and the sales at both price levels that follow an item's code, from character
// `at` (6 on the first ROM, 14 on the second).
#define SHARP410_PLU_SALES_FIELDS(at)                                                            \
    field::Text("Description", (at), 32, 16), field::Signed("Amount", (at) + 32, 10).cents(),     \
        field::Signed("Quantity", (at) + 42, 8).as(FieldType::Float),                              \
        field::Signed("L2Amount", (at) + 50, 10).cents(), field::Signed("L2Quantity", (at) + 60, 8).as(FieldType::Float)

class tEcrRptSharp410PLU : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("20"); }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
    // A consolidated "PLU" printout reads the PLU table of the poll's machine beside its rows
    // (by code, on the second ROM by code and type); the other PLU reports read none.
    std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const override;

protected:
    virtual QString ProgramClass() const { return ModelPrgClass("PLU"); }
    // A quantity field read as the register counts it.
    double Quantity(qint64 raw) { return CountsFractions() ? double(raw) / 1000 : double(raw); }
    // The code and its type from the 14 digits a second-ROM record starts with at `start`.
    std::pair<qint64, int> TypedCodeAt(const QByteArray& data, int start) const;
};

class tEcrRptSharp410PLUPriceCat : public tEcrRptSharp410PLU {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("29"); }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
};

class tEcrRptSharp410PLUZero : public tEcrRptSharp410ZeroSales<tEcrRptSharp410PLU> {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("27"); }
};

class tEcrRptSharp410PLUStock : public tEcrRptSharp410PLU {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("24"); }
    QString GetRequestParam() const override { return QStringLiteral("1400"); }
};

// The second ROM's: the 14-digit typed code, its own tables, the second ROM's SRV parameters.
class tEcrRptSharp410PLU2A : public tEcrRptSharp410PLU {
public:
    const ReportSpec* Spec() const override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    QString SrvParametersClass() const override { return ModelPrgClass("SrvParameters2A"); }
    QString ProgramClass() const override { return ModelPrgClass("PLU2A"); }
};

class tEcrRptSharp410PLUPriceCat2A : public tEcrRptSharp410PLU2A {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("29"); }

protected:
    // Each record: its "Level 1" row, then its "Level 2" row.
    void StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow) override;
};

class tEcrRptSharp410PLUZero2A : public tEcrRptSharp410ZeroSales<tEcrRptSharp410PLU2A> {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("27"); }
};

class tEcrRptSharp410PLUStock2A : public tEcrRptSharp410PLU2A {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("24"); }
    QString GetRequestParam() const override { return QStringLiteral("1400"); }
};
