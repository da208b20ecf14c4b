#pragma once
// What the TEC protocol module asks of the TEC 1595 programming files, and the block format
// they share. A file names itself to the register by three command characters ("4", then two
// of its own) and travels as binary records (teccodec.h).
//
// A reply block as the module stores it in the work file:
//   0   35 bytes   the reply header
//   35  2          records in this block, big-endian
//   37  4          first block only: not read
//   41  2          first block only: records in the whole file
//   43 (first block) or 37 (later blocks): the records, back to back
// Blocks built for a send hold the records only; the module frames them.
//
// A receive decodes every record into a new row; a list file (texts, names) numbers its
// entries by their place in the file, the k-th record received being entry k. A send writes
// one record a row in the order of the primary index; a list file writes each row at its own
// entry, a blank record where no row holds one. A row that cannot be written as the
// register's record fails the whole send before any byte goes out, naming row and field.
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "protocols/tec/teccodec.h"

class tEcrPrgTEC1595 : public tEcrPrg {
public:
    static constexpr int kFirstBlockHead = 43;   // bytes before the records of the first reply block
    static constexpr int kLaterBlockHead = 37;

    tEcrPrgTEC1595();

    // The file's three command characters ("4P5"); empty for files kept on the PC only.
    virtual QByteArray CommandBytes() const { return {}; }
    char GetCommandByte1() const { return commandByte(0); }
    char GetCommandByte2() const { return commandByte(1); }
    char GetCommandByte3() const { return commandByte(2); }

    int GetBlockOverhead() const override { return kFirstBlockHead; }
    // Records the send puts into sent block `blockNo` (0 for the first): the records per
    // block unless the file sends fewer.
    virtual int RecordsInSentBlock(int blockNo) const;

    // --- field codecs --------------------------------------------------------------------------
    qint64 ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const override;
    void WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const override;
    qint64 ReadHex(const QByteArray& buffer, int pos, int width) const override;
    void WriteHex(QByteArray& buffer, int pos, int width, qint64 value) const override;
    qint64 ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const override;
    void WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const override;
    bool GetBit(const QByteArray& buffer, int pos, int bit) const override;
    void SetBit(QByteArray& buffer, int pos, int bit, bool value) const override;
    QString ReadText(const QByteArray& buffer, int pos, int width) const override;
    void WriteText(QByteArray& buffer, int pos, int width, const QString& text) const override;
    static qint64 ReadBinNumber(const QByteArray& block, int pos, int count);
    static void WriteBinNumber(QByteArray& block, int pos, int width, qint64 value);
    static qint64 ReadHexPairs(const QByteArray& block, int pos, int count);
    static void WriteDecimalText(QByteArray& block, int pos, int width, qint64 value);
    static qint64 ReadScaledValue(const QByteArray& block, int pos);
    static void WriteScaledValue(QByteArray& block, int pos, qint64 value);

    // --- records and blocks --------------------------------------------------------------------
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    // The declared fields; a text kept shorter than its field keeps its first characters.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // RegisterRow(row) through the declared fields; TecRangeError "Got Exception Converting
    // Data, Aborting" naming row and field for a value its field cannot hold.
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // Why `row` cannot be written as the register's record ("DeptNumber \"100\" is not
    // between 0 and 99"), or nothing. Screens ask before a post, imports for every row, a send
    // for every row before its first byte. A number is checked against the field's typed rule
    // (TypedNumberRule), so the post refuses exactly what a box refuses, in words of the same
    // range.
    virtual QString CheckRow(const RecordRow& row) const;
    QString CheckTableRow(const platform::Table& table) const override;
    // What a number typed into `column` must be: the entry number of a list file 1 to its
    // length, a field the register takes less of than its digits hold (RegisterRule) by that
    // rule, else what the field's digits hold.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;

protected:
    // The ranges of the family's number fields: what its codec writes in a field's width.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // What the register takes in field `f` where that is not what its digits hold: an hour of
    // the day, a byte its hooks move, a scaled amount (one digit and zeros). Nothing: the
    // digits' range (RawNumberRange) holds. One declaration, read by the typed rule and the
    // row check alike.
    virtual std::optional<platform::NumberRule> RegisterRule(const FieldSpec& f) const;
    // The column a receive numbers by the record's place in the file; nullptr: none.
    virtual const char* PositionColumn() const { return nullptr; }
    // The entries a list file's register holds (1 to ListLength, one record each; 0: not a
    // list file). A number past it is refused; what a save received must stay within it.
    virtual int ListLength() const { return 0; }
    // A decoded row before it is stored (stamps, what the saved copy gives back).
    virtual void ReceivedRow(RecordRow&) {}
    // `row` as the register gets it (a price chosen, values rounded).
    virtual RecordRow RegisterRow(const RecordRow& row) const { return row; }
    // Every column the record holds set off or 0 in the table's current row (texts left
    // empty), as the files' default rows begin.
    void SetRecordColumnsEmpty(platform::Table& table) const;

private:
    char commandByte(int index) const;
    QString listFault(const RecordRow& row) const;
    // The first number of `row` its field's typed rule does not take; empty when none.
    QString rangeFault(const RecordRow& row) const;
    QString faultOf(const RecordRow& out) const;
    [[noreturn]] void rowError(int row, const QString& fault) const;
    // Writes the record of list entry `position`: the table's current row when it holds that
    // entry (moving past it), else a blank record.
    void encodeListEntry(QByteArray& block, int& offset, platform::Table& dataSet, int position);

    int m_received = 0;   // records decoded in this receive
    int m_sent = 0;       // records written in this send
};

// The base of the TEC 1595 reports. The module asks a report with its request letter (read or
// reset, daily or period-to-date) and its report letter, stores each reply of the register as
// one block of the work file, then has the poll's AllPolls row written (CreatePollRecord) and
// the blocks decoded into the report's table (RptFlToTbl), a reading a pass.
//
// A block is one reply: a 48-byte head (the mark at 19, "M" or "E" on the last reply of a
// report; at 30-31 the bytes after byte 31, big-endian) and 16-byte records from 48. Most
// records read
//   0 type (BCD, 31 to 36)   1-3 marks of the report   4 a number (BCD)
//   5-10 amount in cents (BCD, signed)   11-15 a count (BCD, signed)
// A signed BCD field keeps a digit and the sign in its last byte (0xD negative).
//
// Where the register's documents leave a choice or say what cannot be meant:
//   - a block must hold its head and the length its head gives (the work file refuses one of
//     more than 4096 bytes); anything else fails the poll with its reason and stores nothing
//     of that reading (the documents count a block shorter than its head as 9999 records).
//     Bytes after the last whole record (at most 15) are left out, and noted;
//   - a reading is stored whole or not at all: a failure in its middle keeps none of its rows
//     and no poll row, and it is neither exported nor printed (the documents keep what was
//     posted and export it);
//   - a block's records are counted from byte 48, where they start (the documents count
//     from 47, which takes a record one byte past a block of 47 + 16k bytes);
//   - the values a report carries from record to record (the section, the PLU) start anew
//     with each reading, so nothing of one terminal's reading lands under another's;
//   - each reading names its terminal in Data2 by the flagged terminals themselves (the
//     documents walk from terminal 2, which misnames every terminal when terminal 1 is not
//     flagged);
//   - "Consolidate Report Only": the two answers that start the reading hold no records and
//     are passed over; the first block after them is counted as block 3 - the report's
//     correction (2, or 1 for the Department, Group and Hourly reports: the Department's own
//     loop counts as the Group's does; the Financial and Media Sales/CID reports, whose loop
//     sets back by 1 and numbers from the block before, take 2: their first line is 1);
//   - Data2 keeps 32 characters, as every poll row does: where the names of the consolidated
//     terminals do not fit, it names them by number ("TM 1-5, 8, 10-16"), which always fits,
//     so the print names every terminal summed (the documents cut the names at 32).
class tEcrRptTEC1595 : public tEcrRpt {
public:
    static constexpr int kHeadBytes = 48;
    static constexpr int kRecordBytes = 16;
    static constexpr int kMaxBlockBytes = 4096;
    static constexpr int kMarkAt = 19;
    static constexpr int kLengthAt = 30;
    static constexpr int kRowsPerBlock = 29;   // the register's records a reply; rows are numbered by it

    // The register's double-width mark as its texts read here (byte 0E).
    QString PrinterMarks() const override { return QStringLiteral("~"); }
    // The request letter of index k (2 x (Mode not 0) + (AreaToPoll 1)): X, R, Z, V.
    virtual char GetRequestCode(int k) const;
    // The register's letter of this report.
    virtual char GetReportCode() const = 0;
    static qint64 ReadBinNumber(const QByteArray& block, int pos, int count) { return tec::TecCodec::readBinNumber(block, pos, count); }

    qint64 ReadDecimal(const QByteArray& data, int pos, int width) const override;
    qint64 ReadBCD(const QByteArray& data, int pos, int count, bool isSigned) const;
    // The report's texts: up to the first zero byte, 0xFD read as "~".
    QString ReadText(const QByteArray& data, int pos, int width) const override;
    bool TestBit(const QByteArray& data, int pos, int bit) const override;

    // The AllPolls row of a reading: typed X or Z by the mode, its area, no Z counter (the
    // register's is not read), the register's date taken as now, and in Data2 the terminal
    // the reading holds (TerminalText).
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
    // "Master", "Backup Master", "Sat3" ... "Sat16".
    static QString TerminalName(int terminal);
    // What the reading `familyValue` holds: 0 the first (the first flagged terminal, or
    // "Stand Alone (TM1)" for a stand-alone register), 99 the consolidation (every flagged
    // terminal, ", " between, or their numbers in runs when the names pass Data2, as
    // registersread::Text gives them), k a further terminal (the one k from the end of the
    // flagged ones).
    QString TerminalText(int familyValue) const;

    // The reading's values start anew; the lookup tables are opened for it and closed after.
    void RptFlToTbl(tWorkFile& workFile, const QString& tableName) override;
    // Checks the block, then decodes its records unless the reading passes over it.
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    // The declared fields through the TEC codecs.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

    // One record of the common frame.
    struct Record {
        int type = 0;
        QByteArray bytes;        // the 16 bytes
        int number = 0;          // at 4
        qint64 amountCents = 0;  // at 5, signed
        qint64 count = 0;        // at 11, signed
        quint8 at(int i) const { return quint8(bytes.at(i)); }
        double amount() const { return double(amountCents) / 100; }
        double count100() const { return double(count) / 100; }
    };
    Record ReadRecord(const QByteArray& block, int index) const;
    // Records of a block of `bytes` bytes.
    static int RecordsIn(int bytes) { return bytes < kHeadBytes ? 0 : (bytes - kHeadBytes) / kRecordBytes; }

    int BlockNo = 0;   // the number the block being decoded counts as

    // The name `table` keeps in "Description" for `key` on its primary index; empty when it has
    // none (or there is no table).
    static QString LookupName(platform::Table* table, const QVariant& key);

protected:
    // How many blocks "Consolidate Report Only" sets the count back after the two it passes over.
    virtual int ConsolidationCorrection() const { return 2; }
    // Whether the block is decoded; sets BlockNo. The default passes over the two opening
    // answers of "Consolidate Report Only".
    virtual bool TakesBlock(const QByteArray& block);
    // The block's records into the table; the default stores each through ParseRecord.
    virtual void DecodeRecords(platform::Table& table, const QByteArray& block);
    // Clears the values the report carries from record to record.
    virtual void StartReading() {}
    // `Number` of record i of the block by its position: (BlockNo - 1) x 29 + i + 1.
    int PositionNumber(int index) const { return (BlockNo - 1) * kRowsPerBlock + index + 1; }
    // The machine's table of programming class `prgClass`, or nothing when it cannot be opened.
    std::unique_ptr<platform::Table> OpenLookup(const char* prgClass);

private:
    static void checkBlock(const QByteArray& block);
};
