#pragma once
// "T-LOG" (file 136): the register's electronic journal, a record a journal line, in text form
// only. The record type (its first four digits) says what the line is and where its fields
// lie (TLogKinds): a transaction header with its date, time and flags, department and item
// lines, percent and minus lines, tenders, taxes, charges, change, non-add codes, received on
// account and paid out, customers. Each row keeps the line's kind in words (Descriptor) and
// the record's first 52 characters (Label); a type the table lacks gives a row with its type
// and Label only.
//
// No department, item or customer table is consulted: the register's journal names none
// the PC's tables would match for sure, so names read "Undefined" (and a customer line
// "Undefined" too). A record the decoder cannot read fails the poll with what failed: the
// record type ("Could not get record type") or the type's fields ("CASE Statement error on
// record type: <type>"); no row of the poll stays.
#include "registers/sharp600/reports/textreports.h"

#include <span>

class tEcrRptSharp600TLog : public tEcrRptSharp600TextReport {
public:
    // What the type's fields are, beyond the record type and the Label every line has.
    enum class Fields {
        None,            // no further field
        Header,          // date, time, counters and flags of a transaction
        Department,      // a department line
        Item,            // an item line, its code at 6 (six digits)
        UpcItem,         // an item line, its code at 53 (thirteen digits)
        Percent,         // a percent line (rate)
        Minus,           // a minus line (quantity and price)
        SubtotalMinus,   // amount, F2, F3
        Amount,          // amount only
        AmountF2,        // amount and F2
        Change,          // amount; the tender kind names the line
        NonAdd,          // a non-add code and its unscaled amount
        Employee,        // an employee code and an amount
        Customer,        // a customer code
    };
    struct Kind {
        int from;
        int to;
        // The Descriptor; "%1" takes the type less `base`. nullptr: none (Change, Customer
        // set theirs).
        const char* descriptor;
        Fields fields;
        int base = 0;
    };
    static std::span<const Kind> TLogKinds();
    // The kind of record type `type`; nullptr for a type the journal does not know.
    static const Kind* KindOf(int type);
    // month "/" day "/" year of two digits ("3/9/07", "11/30/12").
    static QString JournalDate(int yy, int mm, int dd);

    const ReportSpec* Spec() const override;
    QString GetReportJobCode() const override;

protected:
    void DecodeText(RecordRow& row, const SharpTextRecord& record) override;
    const char* OrdinalColumn() const override { return "Index"; }

private:
    void decodeFields(RecordRow& row, const SharpTextRecord& r, const Kind& kind, int type) const;
};
