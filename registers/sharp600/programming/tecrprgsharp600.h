#pragma once
// The block format of every Sharp 600 and 700 programming file, in both transfer modes. A
// file declares its record once, in bytes (FileSpec; field::Number is packed BCD, Hex
// big-endian); over serial and modem lines (TransferMode 3) every byte travels as two hex
// characters, over TCP/IP (TransferMode 2) as it is. The engine's drivers (TblToPrgFl,
// PrgFlToTbl) move the file; the blocks are the mode's:
//
//                 ASCII (characters)                       binary (bytes)
//   header        184: "/HDR1/", file 6, table 8, records  95: "/HDR1/", file 6, table 7,
//   (table file)  10-13, "000000", first and last block    records 8-9, 0 at 10-12, first and
//                 "01" at 20 and 22, field i's size at     last block 1 at 13 and 14, field i's
//                 24 + 2i                                  size at 15 + i (i < 79)
//   header (RAM)  "/HDR1/" "00", the file number at 8      zeros, "/HDR1/", the number at 7
//   data (table)  "0000" <count 2> <last "01"/"00">        00 00 <count BE16> <records>
//                 <records>
//   data (RAM)    <byte offset 4> <byte count 4> <last>    <offset BE16> <count BE16>
//                 <extra> <records>                        <extra> <records>
//
// with min(992 div size, records per block) records (binary: 1493). A table file (number
// below 192) takes its table number, record count and field sizes from the machine's file
// allocation (tEcrPrgSharp600FileAlloc), which must have been saved from the register: a
// send without it is refused before the line opens. A received block comes as the register
// framed it: two characters ahead and three behind (ASCII), six bytes ahead of the binary
// header and nothing around binary data.
//
// Faults are refused, not passed on: a row a field cannot hold fails the send before any
// byte goes out, naming the row and field; received sizes the class cannot place, or a block
// that is not a whole number of records, fail the save and the table stays as it was.
#include "protocols/sharp/sharpbytecodecs.h"
#include "platform/clock/wallclock.h"
#include "protocols/sharp/sharpfaces.h"

#include <array>
#include <span>

class tEcrPrgSharp600 : public tEcrPrgSharp {
public:
    static constexpr int kFirstRamFile = 192;
    static constexpr int kFieldCount = 80;
    static constexpr int kAsciiHeaderChars = 184;
    static constexpr int kBinaryHeaderBytes = 95;
    static constexpr int kAsciiBlockData = 992;
    static constexpr int kBinaryBlockData = 1493;

    tEcrPrgSharp600();

    // The model whose allocation the file's header is built from: 2 Sharp 600, 3 Sharp 700.
    virtual int Model() const { return 2; }
    bool Binary() const { return TransferMode == 2; }
    bool IsRamFile() const { return GetFileNumber() >= kFirstRamFile; }

    // Sizes of the register file's fields 0..79 (entry 80 answers a field mask's last bit
    // and stays 0), in the mode's unit: characters in ASCII mode, bytes in binary mode.
    std::array<qint16, kFieldCount + 1> FieldSizes{};
    // A field's size in bytes, whatever the mode.
    int FieldBytes(int field) const { return Binary() ? FieldSizes[size_t(field)] : FieldSizes[size_t(field)] / 2; }

    // --- layout ----------------------------------------------------------------------------
    // Characters in ASCII mode, bytes in binary mode.
    int GetRecordSize() const override;
    // Bytes of one record: the declaration's, unless the file's record follows its sizes.
    virtual int RecordBytes() const;
    int GetFirstDataBlock() const override { return 2; }
    int GetHeaderLength() const { return Binary() ? 92 : kAsciiHeaderChars; }
    // The RAM-file mark of the last block is read at this value + 7 (1-based: + 8).
    int GetValue64() const override { return 4; }
    // The field mask of the save request and of the header: hex digit k, bits 8/4/2/1, picks
    // fields 4(k-1)+1 .. +4, field 0 always; empty: fields 0 to 7.
    QString GetFieldMask() const override { return {}; }
    // The PLU and combo-meal headers write field 20's size once more at its own place.
    virtual bool HeaderRepeatsField20() const { return false; }
    // Also refuses a field mask that names field 80, which no allocation row has.
    void CheckSpec() const override;
    // Why the field sizes cannot be placed by this class's record, naming the field, or
    // nothing. `received`: the sizes of a header from the register (all 80), else those of
    // the allocation row for a send. The base: a send needs sizes at all; a received table
    // file's sizes must add up to the declared record.
    virtual QString CheckFieldSizes(bool received) const;
    int CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const override;

    // --- records ---------------------------------------------------------------------------
    // Characters ahead of a received ASCII record's fields that the record skips.
    virtual int AsciiRecordLead() const { return 0; }
    // A received row numbered by its place in the file (1, 2, 3 ... counted through the
    // blocks as they come, whatever number of records each holds); the base leaves rows alone.
    virtual void NumberReceivedRow(RecordRow& row, int place) const;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // Why `row` cannot be written as the register's record, or nothing: a value its field
    // cannot hold, or one past the field's limit (NumberLimits).
    virtual QString CheckRow(const RecordRow& row) const;
    QString CheckTableRow(const platform::Table& table) const override;
    // The field's digits or bits, narrowed by its limit.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;

    // A number field the register takes less of than its digits or bits hold ("HALO" 0 to
    // 97, a kitchen printer 0 to 9), or a number the file places itself (a PLU's prices):
    // its least and most in units of its last decimal (as many as the record keeps), and,
    // where the register gives an end a meaning of its own, why ("the register's mark for no
    // key"). Declared once: the row check refuses past it and a box refuses past it as it is
    // left, in the same range.
    struct NumberLimit {
        const char* column;
        qint64 least;
        qint64 most;
        int decimals = 0;
        const char* why = nullptr;
    };
    // The file's limits; none in the base.
    virtual std::span<const NumberLimit> NumberLimits() const { return {}; }

    // --- blocks ----------------------------------------------------------------------------
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    // GetRecordCount rows of a new, empty register file (records of "0" characters).
    void CreateEmptyRecords(platform::Table& dataSet) override;

    // The clock defaults and receive stamps read (the system's unless set).
    void SetWallClock(const platform::WallClock& clock) { m_clock = &clock; }
    const platform::WallClock& WallClock() const { return *m_clock; }
    // What a save stamps its rows with: a minute before now, to the minute (at 00:00:30,
    // 23:59:00 of the day before).
    QDateTime ReceiveStamp() const;

protected:
    // The ranges of the family's number fields: what its codec writes in a field's width.
    std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const override;
    // The records of one block at `offset` (characters or bytes), decoded or encoded through
    // the declared fields; a file whose records are not its rows overrides these.
    virtual int EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount);
    virtual void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count);
    // `message` about the row being encoded, with its number.
    [[noreturn]] void RowError(int recIndex, const QString& message) const;
    // Records a data block holds at most in this mode.
    int PerBlock() const;
    // Runs `f` with the mode's field codec for the record at `origin` (characters or bytes):
    // positions and widths given to it are bytes of the record.
    template <class F>
    void WithRecordCodec(int origin, F&& f) const
    {
        if (Binary()) {
            sharp::SharpBinaryCodec codec = sharp::SharpBinaryCodec::at(origin);
            f(codec);
        } else {
            sharp::SharpHexImageCodec codec = sharp::SharpHexImageCodec::at(origin);
            f(codec);
        }
    }

private:
    void loadAllocation();
    void writeAsciiHeader(QByteArray& block);
    void writeBinaryHeader(QByteArray& block);
    void readAsciiHeader(const QByteArray& block);
    void readBinaryHeader(const QByteArray& block);
    void checkReceivedSizes() const;
    int lastField() const;

    const platform::WallClock* m_clock;
    int m_lastField = 7;     // the last field the allocation row loaded
    int m_rowsBefore = 0;    // rows of the blocks before the one being coded
    int m_rowsDecoded = 0;   // records of the file received so far
};
