#pragma once
// What the TEC 1595 prints on receipts and reports:
//   "Print Line Item Name" (4 P I): the 12-character texts of 100 receipt and journal lines;
//     two default texts hold the register's own characters, which travel as they are.
//   "Read/Reset Report Name" (4 Q 6): the 12-character titles of its read and reset reports.
//     The default list numbers them as the register's report numbers do, with gaps; the
//     register holds them one after the other (63 of them), so a send writes the rows in
//     order and a save numbers them by their place.
//   "Report Item Print/Non-Print" (4 P w): whether each of 120 report items is printed; only
//     the flag is the register's (1: not printed), the item names are the PC's and come
//     back with every save.
// The text files send 37 records a block, the flags 120.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595PrintLineItem final : public tEcrPrgTEC1595 {
public:
    static constexpr int kItems = 100;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PI"; }
    int RecordsInSentBlock(int) const override { return 37; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return kItems; }
};

class tEcrPrgTEC1595ReadResetReport final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Q6"; }
    int RecordsInSentBlock(int) const override { return 37; }
    void FillDefaults(platform::Table& table) override;

protected:
    const char* PositionColumn() const override { return "Number"; }
};

class tEcrPrgTEC1595ReportItemPrint final : public tEcrPrgTEC1595 {
public:
    static constexpr int kItems = 120;
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4Pw"; }
    void FillDefaults(platform::Table& table) override;
    // The name of report item `number` ("GT", "NET GT" ... "Not Used").
    static QString ItemName(int number);

protected:
    const char* PositionColumn() const override { return "Number"; }
    int ListLength() const override { return kItems; }
    void ReceivedRow(RecordRow& row) override;
};
