#pragma once
// "Time Keeping ( IRC )" (report file 193): a record an employee (clerk = its place among the
// poll's records, from 1) of 48 + 5 x T bytes, T the allocation's time entries (250 at most:
// more fails the poll before anything is read). All numbers unsigned BCD:
//   0  + 3(j-1)   regular hours of job j (3 bytes, hundredths)        j = 1 to 6
//   18 + 3(j-1)   overtime of job j: hours (2 bytes), hundredths of an hour (1 byte)
//   36 pay (5, hundredths)   41 tips (5, hundredths)   46 in/out count (2; FF FF is 65535)
//   48 + 5(e-1)   entry e: in hour, in minute, out hour, out minute, flags
// Three tables: the report's (a row a clerk, named from the Employee file, "Undefined"
// without a row or name; ReportType 0 for area X1/Z1, else 1), JobInfo (six rows a clerk, the
// job named from the Job Code file by the employee's JobCode<j>, blank without either row;
// overtime as hours + minutes / 100, the hundredths turned into minutes and rounded) and
// EntryInfo (T rows a clerk, times as "HH:MM"). An entry's flag byte is a break (bit 7) and
// its job number (bits 2 to 6: bit 7 is the break, not part of the number). Nothing goes to
// the ".err" file: a refused row fails the poll with nothing kept. The report is not
// consolidated (its rows are people's hours and pay, not sums).
#include "registers/sam4s7000/reports/prglookup.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"

class tEcrRptSam4s7000TimeKeeping : public tEcrRptSam4s7000 {
public:
    static constexpr int kJobs = 6;
    static constexpr int kFixedBytes = 48;
    static constexpr int kEntryBytes = 5;

    tEcrRptSam4s7000TimeKeeping();
    const ReportSpec* Spec() const override;
    int GetRecordSize() const override;
    bool CanConsolidate() const override { return false; }
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    FieldDefs GetDetail2FieldDefs() const override;
    IndexDefs GetDetail2IndexDefs() const override;
    QString GetDetailTableName() const override;
    QString GetDetail2TableName() const override;
    void OpenLookupTables() override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset) override;

    // Fixes the time entries an employee instead of reading the allocation.
    void SetTimeEntries(int entries) { m_entries = entries; }
    int TimeEntries() const;
    // Overtime of `hours` and `hundredths` of an hour as hours + minutes / 100.
    static double OvertimeHoursMinutes(qint64 hours, qint64 hundredths);
    // The entry flags' job number and break.
    static int EntryJob(quint8 flags) { return (flags >> 2) & 0x1F; }
    static bool EntryBreak(quint8 flags) { return flags & 0x80; }

private:
    void storeJobs(int clerk, const QByteArray& data, int record);
    void storeEntries(int clerk, const QByteArray& data, int record);

    int m_entries = -1;
    Sam4sPrgLookup m_employees;
    Sam4sPrgLookup m_jobs{"Job Code", "tEcrPrgSam4s7000JobCode", {QStringLiteral("Description")}, "JobCode"};
};
