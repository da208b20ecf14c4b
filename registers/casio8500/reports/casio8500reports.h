#pragma once
// The Casio 8500's five reports: departments ("0015"), fixed totalizers ("0011") and groups
// ("0016"), one record a line of a quantity (ten-thousandths) and an amount (cents, signed),
// the departments also their stock; and PLUs ("0014"), a first section of a record a PLU
// (quantity, amount, waste, refund and promotion amounts), 64 bytes the PC does not read,
// then a second section of a record a PLU again with its amounts at price levels 2 to 8.
// "PLU By Department" is the same report under each PLU's department. Every line is named
// from the machine's programming table, or "Undefined".
#include "protocols/casio/casiofaces.h"

class tEcrRptCasio8500Dept final : public tEcrRptCasio8500 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportCode() const override { return QStringLiteral("0015"); }
    int GetHeaderSize() const override { return 69; }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
};

class tEcrRptCasio8500FixedTotalizer final : public tEcrRptCasio8500 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportCode() const override { return QStringLiteral("0011"); }
    int GetHeaderSize() const override { return 51; }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
};

class tEcrRptCasio8500Group final : public tEcrRptCasio8500 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportCode() const override { return QStringLiteral("0016"); }
    int GetHeaderSize() const override { return 51; }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
};

class tEcrRptCasio8500Plu : public tEcrRptCasio8500 {
public:
    static constexpr int kFirstRecord = 25;
    static constexpr int kSecondRecord = 70;
    static constexpr int kGap = 64;

    const ReportSpec* Spec() const override;
    QString GetReportCode() const override { return QStringLiteral("0014"); }
    int GetHeaderSize() const override { return 91; }
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;

protected:
    // Both sections; the rows are stored once the second is read, each with its levels.
    void DecodeStream(platform::Table& table, const QByteArray& stream) override;
    // What a row takes from the PLU programming table beside its description.
    virtual void Describe(RecordRow& row, qint64 code);

    struct PluLine {
        QString description;
        int department = 0;
    };
    QHash<qint64, PluLine> m_plus;
};

// Each PLU under the department the PLU table gives it (0 for a PLU the table lacks) with the
// department's name.
class tEcrRptCasio8500PLUByDept final : public tEcrRptCasio8500Plu {
public:
    const ReportSpec* Spec() const override;

protected:
    void DecodeStream(platform::Table& table, const QByteArray& stream) override;
    void Describe(RecordRow& row, qint64 code) override;

private:
    QHash<qint64, QString> m_departments;
};

// By class (the model's report list) and by the name stored with a poll.
void RegisterCasio8500Reports();
