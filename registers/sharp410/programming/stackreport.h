#pragma once
// "Stack Report" (RAM file 211): the reports the register prints one after another on a
// single command. The register keeps the list in 70 bytes, the whole list one record of 142
// characters: each entry in list order, then FF, then F to the end. An entry without a range
// is the report's code (two hex digits, one byte); one with a range is the byte 238 + its
// bytes (F6 for 8, FE for 16), the code, and the first and last item in bytes - 2 decimal
// digits each. A range takes 8 bytes (six-digit items), 16 for the PLU/UPC report on the
// second ROM (fourteen-digit codes).
//
// The PC keeps one row per entry (Index 1 upwards, the report code, the range and the bytes
// the entry takes; the range items are Float columns, as fourteen-digit codes outgrow an
// Integer). Each entry's bytes follow from its report and range, so a row whose
// Memory column disagrees (an import) still goes out as its report and range say. A report
// the register does not know, a range on a report that takes none, a range that does not
// rise, items the digits cannot hold and a list beyond 70 bytes are refused at the post,
// the import and the send. A save reads within the record only: an entry cut off by the
// record's end, or characters that are no entry, fail the save and the table stays.
#include "registers/sharp410/programming/tecrprgsharp410.h"

class tEcrPrgSharp410StackReport : public tEcrPrgSharp410 {
public:
    static constexpr int kMemory = 70;   // bytes of the register's list
    static constexpr int kRecordChars = 142;

    struct Report {
        int code;
        const char* name;
        bool ranged;
    };
    // The reports a list may hold, in the order the screen lists them.
    static std::span<const Report> Reports();
    static const Report* FindReport(int code);
    // The refusal of a range item (`column` "StartRange" or "EndRange") of `value` on an
    // entry of report `code` that takes no range; nothing where it may be held. A rule of the
    // report chosen, not of the item's own: the item is named as the list shows it.
    static QString NoRangeRefusal(int code, QLatin1String column, qint64 value);

    const FileSpec* Spec() const override;
    int MaxRows() const override { return kMemory; }
    // An empty list still goes out as its record (FF and F to the end), so the register's
    // list is emptied too rather than kept.
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    // Report 0 ("General"), no range.
    void FillDefaults(platform::Table& table) override;
    QString CheckRow(const RecordRow& row) const override;
    // Also "Memory Limit Exceeded" when the row would take the list past 70 bytes.
    QString CheckTableRow(const platform::Table& table) const override;

    // The bytes an entry takes: 1 without a range (both items 0), 8 with one, 16 for a
    // ranged PLU/UPC report on the second ROM.
    int EntryMemory(int report, qint64 start, qint64 end) const;
    // The digits of each range item of an entry of `memory` bytes.
    static int RangeDigits(int memory) { return memory - 2; }

protected:
    virtual bool SecondRom() const { return false; }
    // The index lies in 1 to 70; a range item has at most the digits of the longest range.
    std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const override;
    int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount) override;
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;

private:
    QString listTooLong(int memory) const;
};

class tEcrPrgSharp410StackReport2A : public tEcrPrgSharp410StackReport {
public:
    const FileSpec* Spec() const override;

protected:
    bool SecondRom() const override { return true; }
};

class tEcrPrgSharp420StackReport : public tEcrPrgSharp410StackReport {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420StackReport2A : public tEcrPrgSharp410StackReport2A {
public:
    const FileSpec* Spec() const override;
};

void RegisterSharp410StackReportClasses();
