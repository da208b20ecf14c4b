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

    // Why `row` cannot be written as the register's record ("DeptNumber 100: more than 2
    // digits"), or nothing. Screens ask before a post, imports for every row, a send for
    // every row before its first byte.
    virtual QString CheckRow(const RecordRow& row) const;
    QString CheckTableRow(const platform::Table& table) const override;

protected:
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
    QString faultOf(const RecordRow& out) const;
    [[noreturn]] void rowError(int row, const QString& fault) const;
    // Writes the record of list entry `position`: the table's current row when it holds that
    // entry (moving past it), else a blank record.
    void encodeListEntry(QByteArray& block, int& offset, platform::Table& dataSet, int position);

    int m_received = 0;   // records decoded in this receive
    int m_sent = 0;       // records written in this send
};

// What the TEC module asks of a TEC 1595 report, until the report base exists. A reply of a
// report is a 48-byte head (the letter "E" at 19 in the last one, the length after byte 31
// at 30-31) and 16-byte records from 48; a block shorter than a record holds none, and a
// part record at the end is left out.
class tEcrRptTEC1595 : public tEcrRpt {
public:
    static constexpr int kHeadBytes = 48;
    static constexpr int kRecordBytes = 16;

    // The request letter of index k (2 x (Mode not 0) + (AreaToPoll 1)): X, R, Z, V.
    virtual char GetRequestCode(int k) const;
    // The register's letter of this report.
    virtual char GetReportCode() const = 0;
    static qint64 ReadBinNumber(const QByteArray& block, int pos, int count) { return tec::TecCodec::readBinNumber(block, pos, count); }

    qint64 ReadDecimal(const QByteArray& data, int pos, int width) const override;
    QString ReadText(const QByteArray& data, int pos, int width) const override;
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    // The declared fields through the TEC codecs.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;
};
