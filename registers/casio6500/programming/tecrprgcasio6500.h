#pragma once
// The base of every Casio 6500 programming file. Records are characters (decimal and hex
// digits, a byte as two hex characters, text) read and written with the Casio 6500 codec at
// the places each file declares. A received block is cut into records from its first
// character, one after the other, numbered on from block to block (from 1 at block 1 of a
// receive). Zero bytes after the last record are padding, no record; a block that ends
// inside a record still gives that record, the characters it lacks read as the register's
// empty record has them (texts blank, the rest its blank character), and the receive notes
// it. A record that cannot be read fails the save naming block and record.
//
// The register takes no file from the PC: a send of any Casio 6500 file stops before its
// first block with the reason (a work file announcing a block it does not hold would be
// worse). The register's own empty records are never made up on the PC.
#include "protocols/casio/casiofaces.h"

class tEcrPrgCasio6500 : public tEcrPrgCasio {
public:
    static constexpr int kHeaderSize = 184;   // the register's header; nothing asks for it
    static constexpr int kFirstDataBlock = 2;

    int RecordCounter = 0;   // the number the next received record gets

    int GetFirstDataBlock() const override { return kFirstDataBlock; }
    int GetHeaderSize() const override { return kHeaderSize; }
    // The framing characters of a transfer block do not count as records.
    int CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const override;

    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // Every character of the record is written: the ones no field holds as "0".
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;

    // Why a row cannot go into the register's record, naming the field; nothing when it can.
    virtual QString CheckRow(const RecordRow& row) const;
    QString CheckTableRow(const platform::Table& table) const override;

protected:
    // The ranges of the family's number fields: what its codec writes in a field's width.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // What the register writes where a record holds nothing: the character "0" in the files
    // of digits. Its texts it pads with blanks.
    virtual char BlankCharacter() const { return '0'; }
    // A record holding nothing, as the register keeps it: blanks over every text, the blank
    // character elsewhere. It stands for the characters of a record its block cuts off.
    QByteArray BlankRecord() const;
    // What follows the `filled` characters of a block so that its last record is whole: the
    // blank record's characters from where the block cut it. A file whose records are not
    // of one width completes a cut record itself and adds nothing.
    virtual QByteArray CutRecordRest(int filled) const;
    // What a received row gets beyond its record (a receive's stamps), before it is stored.
    virtual void CompleteReceivedRow(platform::Table&, RecordRow&) {}
    // One past the highest of `column` in `table` (1 in an empty table): a new row numbered
    // so that a second one does not collide with the first.
    static qint64 NextNumber(platform::Table& table, const QString& column);
};
