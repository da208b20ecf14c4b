#pragma once
// The Sharp 600's reports that come in text form only, each record read at fixed character
// positions (their fields do not fall on whole bytes):
//   "Customer Sales 1/2"  file 175: per customer a header, a charge record and the
//                         customer's dated, department and item records
//   "GLU"                 file 145: header, total and item records under GLU codes
//   "GLU Closed"          file 146: a record a closed GLU code (table, server, amount)
//   "Key Capture"         file 169: capture headers (table, date, time, CC, clerk) and the
//                         entries captured at the keys
//   "T-LOG"               file 136: the electronic journal (tlog.h)
// No model offers them for polling: they are made by name for stored polls. Their tables
// carry "PollId" first (the poll browser filters, exports and deletes by it) and the
// register's own column names beside it ("Poll Id", with the same value). A record's
// running number counts the records of the whole poll, whatever blocks they came in. They
// have no printout and do not consolidate.
#include "registers/sharp600/reports/tecrrptsharp600.h"

// A record of a text-form report: numbers and texts at character positions from its start.
class SharpTextRecord {
public:
    SharpTextRecord(const QByteArray& data, int start, int size) : m_data(data), m_start(start), m_size(size) {}
    // Decimal digits (signed: the last character is the sign, "B" or "D" negative).
    qint64 number(int pos, int width, bool isSigned = false) const;
    // Hexadecimal digits (flag bytes).
    qint64 hex(int pos, int width) const;
    // Hex pairs, a character each.
    QString text(int pos, int width) const;
    // The record's characters as they came.
    QByteArray raw(int pos, int width) const;

private:
    void require(int pos, int width) const;

    const QByteArray& m_data;
    int m_start;
    int m_size;
};

class tEcrRptSharp600TextReport : public tEcrRptSharp600 {
public:
    bool ReadsBinary() const override { return false; }
    bool CanConsolidate() const override { return false; }
    QString GetTemplateName() const override { return {}; }
    // These reports have no printout.
    void PrintReport(int destination, const PollContext& poll) override;
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // "m/d/yyyy" (leading zeros dropped) of a year within the century.
    static QString ShortDate(int yy, int mm, int dd);
    // "h:mm".
    static QString ShortTime(int hh, int mm);

protected:
    // The record's fields into `row` (PollId, "Poll Id" and the running number are the base's).
    virtual void DecodeText(RecordRow& row, const SharpTextRecord& record) = 0;
    // The column that takes the record's running number (from 1); none when empty.
    virtual const char* OrdinalColumn() const { return nullptr; }
};

class tEcrRptSharp600CustSales : public tEcrRptSharp600TextReport {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("89"); }
    QString GetRequestParam() const override { return QStringLiteral("800000000000"); }

protected:
    void StartPoll() override;
    void DecodeText(RecordRow& row, const SharpTextRecord& record) override;
    const char* OrdinalColumn() const override { return "Index"; }

private:
    qint64 m_customer = -1;
    bool m_headerSeen = false;
    bool m_items = false;
};

class tEcrRptSharp600CustSales1 : public tEcrRptSharp600CustSales {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("85"); }
};

class tEcrRptSharp600Glu : public tEcrRptSharp600TextReport {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("80"); }
    // "801000000000" when poll option 7 is even and not 0, else "800000000000".
    QString GetRequestParam() const override;
    // An item record's quantity: its tenths rounded to a whole number, halves to even (the
    // register's own rule: 2.5 sells as 2).
    static qint64 WholeQuantity(qint64 tenths);

protected:
    void DecodeText(RecordRow& row, const SharpTextRecord& record) override;
    const char* OrdinalColumn() const override { return "Rec Num"; }
};

class tEcrRptSharp600GluClsd : public tEcrRptSharp600Glu {
public:
    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override { return QStringLiteral("82"); }

protected:
    void DecodeText(RecordRow& row, const SharpTextRecord& record) override;
};

class tEcrRptSharp600KeyCapture : public tEcrRptSharp600TextReport {
public:
    const ReportSpec* Spec() const override;
    QString GetTableName() const override { return QStringLiteral("tEcrRptSharp600KeyCapture"); }
    QString GetRequestParam() const override { return QStringLiteral("800000000000"); }
    // 0 "Inhibit", 2 "Character", any other "Numeric".
    static QString EntryType(int type);

protected:
    void DecodeText(RecordRow& row, const SharpTextRecord& record) override;
    const char* OrdinalColumn() const override { return "Index"; }
};
