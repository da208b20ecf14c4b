#pragma once
// The programming-file bases of the Sam4s registers.
//
// tEcrPrgSam4s holds the family's field codecs (codec.h) in the slots of tEcrPrg and runs a
// file's declared fields through them. tEcrPrgSam4s7000 adds the binary codecs and the
// Sam4s 7000 block format:
//   sent      0 block number (LE16, from 1), 2 file number, 3 first and 5 last record index
//             (LE16, counted from 0 over the whole file), records from 7
//   received  the frame as the protocol module stores it: 2 bytes of frame start, the 7-byte
//             header, records from 9, frame end and check bytes behind (13 bytes besides the
//             records); the record count comes from the length, the header is not read
// A block holds at most 1,300 record bytes.
//
// A row that cannot be written as the register's record fails the whole send before any
// byte goes out ("Got Exception Converting Data, Aborting", the row and the field); a
// received block that does not add up fails the save and the table stays as it was.
#include "engine/ecrprg.h"

class tEcrPrgSam4s : public tEcrPrg {
public:
    tEcrPrgSam4s();

    virtual qint64 ReadBcd(const QByteArray& buffer, int pos, int width, bool isSigned) const;
    qint64 ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const override;
    void WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const override;
    qint64 ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const override;
    void WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const override;
    bool GetBit(const QByteArray& buffer, int pos, int bit) const override;
    void SetBit(QByteArray& buffer, int pos, int bit, bool value) const override;
    QString ReadText(const QByteArray& buffer, int pos, int width) const override;
    void WriteText(QByteArray& buffer, int pos, int width, const QString& text) const override;
    QTime ReadTime(const QByteArray& buffer, int pos, int width) const override;
    void WriteTime(QByteArray& buffer, int pos, int width, const QTime& time) const override;

    // The declared fields through the codecs; `offset` moves past the record. A field that
    // cannot be read or written fails naming the row and the field.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // Why `row` cannot become the register's record ("<field>: <reason>"), or nothing: the
    // record is written into scratch bytes, so a post, an import and a send refuse the same
    // values. A negative value in an unsigned number field is refused here too (the codec
    // would drop its sign).
    virtual QString CheckRow(const RecordRow& row) const;
    // The first number of `row` finer than its field keeps, a fraction in a code or a count
    // ('PLUCode: "1.5" is not a whole number') or an amount past its decimals, or nothing: a
    // check and a send refuse it rather than send another number.
    static QString FractionInWholeField(const RecordRow& row);
    // CheckRow of the table's current row, for the screens' posts and the imports.
    QString CheckTableRow(const platform::Table& table) const override;
    // Also a scaled number the family writes by its own hook (a quantity limit, an overtime
    // factor): two digits a byte, never below 0, the decimals the hook keeps.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;

protected:
    // The ranges of the family's number fields: what its codec writes in a field's width.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // The number of the row record `recIndex` of the block being moved stands for, from 1.
    virtual int RowNumber(int recIndex) const;
};

class tEcrPrgSam4s7000 : public tEcrPrgSam4s {
public:
    static constexpr int kMaxRecordBytes = 1300;
    static constexpr int kSentHeader = 7;
    static constexpr int kReceivedHead = 9;       // frame start and header
    static constexpr int kReceivedOverhead = 13;  // besides the records

    virtual qint64 ReadBinary(const QByteArray& buffer, int pos, int width) const;
    virtual void WriteBinary(QByteArray& buffer, int pos, int width, qint64 value) const;
    // ReadBinary that no file class can override (the keyboard and printer decoders).
    qint64 ReadBinaryDirect(const QByteArray& buffer, int pos, int width) const;

    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // The column a file numbers by the record's place (records a block x (block - 1) + index
    // + 1) rather than by anything in the record; nullptr when it has none. Such a file goes
    // out in the order of that number, which must run 1, 2, 3 ... without a gap.
    virtual const char* PlaceKey() const { return nullptr; }
    // The records the register holds, numbered from 1 by their place; 0 where the file sets no
    // bound. A received block reaching past it fails the save before any of its rows, and a
    // send holding records past it fails before its first byte (PastRegisterFault).
    virtual int RegisterRecords() const { return 0; }

protected:
    int RowNumber(int recIndex) const override;
    // Why block `blockNo`, whose `count` records follow the blocks done, reaches past the
    // register's records ("<file>: block <n> holds records past <last>, the register's
    // last"), or nothing: the one check of a save and a send.
    QString PastRegisterFault(int blockNo, int count) const;
    // The `count` records of a received block from `offset` into the table (DecodeRecords); a
    // file that stamps its rows or gives back what the PC kept does it here.
    virtual void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count);
    // Up to `maxCount` records from the table's current row into the block at `offset`
    // (EncodeRecords), their number back; a file whose record spans several rows moves them here.
    virtual int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount);

private:
    // A file whose records do not fit a block (none a block, or more than 1,300 bytes).
    void requireBlockShape() const;

    int m_blocksDone = 0;   // blocks sent before the one being built
};
