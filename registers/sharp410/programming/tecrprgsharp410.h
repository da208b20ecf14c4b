#pragma once
// The block format of every Sharp 410 and 420 programming file. A file goes out as a header
// block and data blocks and comes back the same way:
//   header      "/HDR1/", the file number at 6 (a RAM file, number 192 and up: "00" at 6 and
//               the number at 8), first and last block "01" at 20 and 22 and the field-group
//               lengths in bytes at 24 + 2i (ordinary files only); 56 characters
//   data block  ordinary: "0000" <records, 2 hex> <last "01"/"00"> <records>
//               RAM:      <byte offset, 4 hex> <byte length, 4 hex> <last> <records>
// with 1000 div the record size records a block. A received block is the whole frame (start
// character and sequence digit ahead, check and CR behind), so every position there is 2 on.
//
// A row that cannot be written as the register's record fails the whole send before any
// byte goes out (the message names the row and field); a received block that does not add
// up fails the save and the table stays as it was.
#include "protocols/sharp/sharpfaces.h"

#include <functional>
#include <span>

class tEcrPrgSharp410 : public tEcrPrgSharp {
public:
    static constexpr int kFirstRamFile = 192;
    static constexpr int kHeaderChars = 56;

    int GetRecordsPerBlock() const override;
    int GetFirstDataBlock() const override { return 2; }
    int RAMFileExtraBytes() const override { return 2; }
    int GetValue64() const override { return 4; }
    // Zeroes the header's field groups and record count, then sets the file's groups.
    virtual void ResetHeaderSections();

    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // Why `row` cannot be written as the register's record ("Tare 100 does not fit ...",
    // "TableNumber 11 is not between 1 and 10"), or nothing. The screens check it before a
    // post, a send before its first byte.
    virtual QString CheckRow(const RecordRow& row) const;
    // The field's digits, narrowed to what ColumnRange says the register takes.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    // Also refuses a row beyond MaxRows being added.
    QString CheckTableRow(const platform::Table& table) const override;
    // The rows the register's file holds at most (0: no limit). A table with more is never
    // sent, a save of more fails, and a post or import of one more is refused.
    virtual int MaxRows() const { return 0; }

    // The machine's SRV parameters table (by its model and ROM version), open; nullptr when it
    // has none.
    std::unique_ptr<platform::Table> OpenSrvParameters() const;

    bool IsRamFile() const { return GetFileNumber() >= kFirstRamFile; }
    // The sum of the header's field groups: ours once a send has built the header, the
    // register's once a save has read it (a save whose groups differ from ours fails); 0
    // before either. The record size of the files whose register may lay them out otherwise.
    int HeaderSectionsSum() const;

protected:
    // The ranges of the family's number fields: what its codec writes in a field's width.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // The least and most `column` takes (in units of its field's last decimal) where the
    // register takes less than the field's digits hold, or where no codec sizes the column (a
    // place's number, a key code the file writes itself); nothing elsewhere. The one
    // declaration both the row check and a box typed into read, so the two refuse the same.
    virtual std::optional<std::pair<qint64, qint64>> ColumnRange(QLatin1String column) const;
    // The characters a block's records may take (990 for the files cut as a stream).
    virtual int BlockDataBase() const { return 1000; }
    // The field-group lengths (characters) the header announces; an ordinary file's groups
    // sum to its record size.
    virtual std::span<const qint16> Sections() const { return {}; }
    // The records of one data block from the table's current row on, moving past the rows
    // they hold; returns how many records. A file whose whole table is one record overrides.
    virtual int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount);
    virtual void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count);
    // `message` about the row being encoded, with its number.
    [[noreturn]] void RowError(int recIndex, const QString& message) const;

private:
    QString tooManyRows() const;
    void writeHeader(QByteArray& block);
    void readHeader(const QByteArray& block);
};
