#pragma once
// The Sharp 600's time-based totals:
//   "Daily Net"  a row per day (file 113 on the master or a stand-alone register, else 121):
//                the date as "MM/DD/YYYY" text, the amount and the count
//   "Hourly"     a row per half hour (file 97): the period, its time of day, amount,
//                quantity and guest count
#include "registers/sharp600/reports/tecrrptsharp600.h"

class tEcrRptSharp600Daily : public tEcrRptSharp600 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("70"); }
    int GetFileNumber() const override;
    QString GetRequestParam() const override;
    // The register prints its days in a fixed time, however many.
    int PrintWaitTicks(int) const override { return 180; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // "MM/DD/YYYY" of a day in the 21st century.
    static QString DateText(int yy, int mm, int dd);

private:
    bool forMaster() const { return GetConsolidateFlag(1) != 0; }
};

class tEcrRptSharp600Hourly : public tEcrRptSharp600 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("60"); }
    int PrintWaitTicks(int rows) const override { return 3 * rows; }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // Period 1 starts at 00:00, each later one half an hour on.
    static QTime PeriodStart(int period);
};
