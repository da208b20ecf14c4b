#pragma once
// "Hourly" (report file 97, job "60"): one 18-character record a half hour of the day: the
// period (1 to 48), the amount in cents (9 digits and a sign) and the count (5 digits and a
// sign). Each period is labelled with its time span, on a 12-hour clock when the register's
// preset options ask for an hourly report type other than 0. Printed through its own window
// (an average per customer), graphed as bars.
#include "registers/sharp410/reports/tecrrptsharp410.h"

#include <optional>

class tEcrRptSharp410Hourly : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("60"); }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
    void OpenLookupTables() override;
    void CloseLookupTables() override { m_twelveHour.reset(); }

    // "0:00 - 0:30" .. "23:30 - 24:00", or "12:00 - 12:30 AM" .. "11:30 - 12:00 PM".
    static QString PeriodLabel(int period, bool twelveHour);

protected:
    // The preset options class whose table holds the hourly report type.
    virtual QString PresetOptionsClass() const { return ModelPrgClass("PresetOptions"); }

private:
    std::optional<bool> m_twelveHour;
};

// The second ROM's: its own table, the second ROM's preset options.
class tEcrRptSharp410Hourly2A : public tEcrRptSharp410Hourly {
public:
    const ReportSpec* Spec() const override;

protected:
    QString PresetOptionsClass() const override { return ModelPrgClass("PresetOptions2A"); }
};
