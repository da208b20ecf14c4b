#pragma once
// Where the register prints and shows its orders and receipts:
//   "KP Routing" (file 46)               per register, kitchen printer time period (1 to 4) and
//                                        route (1 to 10): the system printer and kitchen
//                                        printers 1 to 9, a byte each; a register's 40 rows
//                                        are one record of 400 bytes (period by period, route
//                                        by route), 3 a block, the register its place
//   "KP Time Period" (file 18)           four periods, start and end as hour and minute bytes;
//                                        a disabled period is 99 99 99 99
//   "KP/KV Option" (file 9)              one record of kitchen printer and video switches
//   "KV Routing" (file 47)               one record: the kitchen video router
//   "Receipt Printer Routing" (file 48)  per register, receipt printers 1 to 5, 32 a block
#include "registers/sam4s7000/programming/onerecordfile.h"
#include "registers/sam4s7000/programming/switchedperiod.h"

class tEcrPrgSam4s7000KPRouting : public tEcrPrgSam4s7000 {
public:
    static constexpr int kRegisters = 32, kPeriods = 4, kRoutes = 10;
    static constexpr int kRowsPerRegister = kPeriods * kRoutes;

    const FileSpec* Spec() const override;
    // A register's record, not a row's 10-byte entry.
    int GetRecordSize() const override { return 10 * kRowsPerRegister; }
    // A register's record for each of the 32, no more.
    int RegisterRecords() const override { return kRegisters; }
    // 1280 rows of printer 0: registers 1 to 32, periods 1 to 4, routes 1 to 10; into an empty
    // table.
    void FillDefaults(platform::Table& table) override;

protected:
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;
    // A register's 40 rows in table order make its record; a register short of a row, or a row
    // standing in another's place, fails the send rather than shifting the routes after it.
    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;
};

class tEcrPrgSam4s7000KPTimePeriod : public tEcrPrgSam4s7000SwitchedPeriod {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Period"; }
    // Periods 1 to 4, disabled, into an empty table.
    void FillDefaults(platform::Table& table) override;

protected:
    int PeriodOffset() const override { return 0; }
    const char* SwitchColumn() const override { return "Enabled"; }
};

class tEcrPrgSam4s7000KPKVOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    // The row being inserted: seat and order numbers, sorting by print group, like items
    // combined and voided orders printed; every other switch off, no feed.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000KVRouting : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;
    // The row being inserted: "Router 1", register, backup and port 0.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000ReceiptRouting : public tEcrPrgSam4s7000 {
public:
    static constexpr int kRegisters = 32;

    const FileSpec* Spec() const override;
    int RegisterRecords() const override { return kRegisters; }
    const char* PlaceKey() const override { return "Number"; }
    // Registers 1 to 32, every printer 0, into an empty table.
    void FillDefaults(platform::Table& table) override;
};
