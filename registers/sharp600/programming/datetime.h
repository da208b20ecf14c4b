#pragma once
// "Date Time" (RAM file 208) of the Sharp 600 and 700: the register's clock as six two-digit
// numbers, year (from 2000), month, day, weekday (0 Sunday), hour and minute. A send sets the
// clock to the PC's at that moment ("sendCurrent" 1) or to the date and time stored in the
// row; a save reads the register's clock into the row, with the PC's time beside it. Over
// TCP/IP the send is followed by the file code "4610", which has the register take it.
#include "registers/sharp600/programming/tecrprgsharp600.h"

class tEcrPrgSharp600DateTime : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override;
    QString GetFileCodeText() const override { return QStringLiteral("4610"); }
    // Over serial lines the two places ahead of the record hold the last-block mark.
    int RAMFileExtraBytes() const override { return Binary() ? 0 : 2; }
    // The current row's stamp, date and time become now, "sendCurrent" 0 (not posted).
    void FillDefaults(platform::Table& table) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // A date or time the register cannot have had (30 February, 25 o'clock) reads as the
    // PC's; "ComputerTime" is the PC's time; "sendCurrent" becomes 1.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // A stored date outside 2000 to 2099 (the record keeps two digits of the year), or none.
    QString CheckRow(const RecordRow& row) const override;
};

class tEcrPrgSharp700DateTime : public tEcrPrgSharp600DateTime {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600DateTimeClasses();
