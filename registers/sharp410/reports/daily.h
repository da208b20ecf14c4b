#pragma once
// "Daily Net" (report file 113, job "70"): the register's period-to-date days, one 22-character
// record a day: year, month and day (two digits each; 2000 + year), the net amount in cents
// (9 digits and a sign) and the count (5 digits and a sign). Rows are numbered by their place
// in the report ("Day" 1 on); a date the register could not have had is stored as
// 1 January 2000. Printed through "Sharp410Daily.rtm", graphed as a pie of the days.
#include "registers/sharp410/reports/tecrrptsharp410.h"

class tEcrRptSharp410Daily : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("70"); }
    QString GetRequestParam() const override { return QStringLiteral("0100"); }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
};
