#pragma once
// The programming files of the test register family. The family's blocks are
// [block number: uint16 LE][records...]; numbers are binary little-endian, texts Latin-1
// padded with blanks. Each file ends with a block that holds the number only.
#include "engine/ecrprg.h"

// The family's field codec, shared by its files and its report.
struct TestFieldCodec : FieldCodec<TestFieldCodec> {
    qint64 readNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const;
    void writeNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const;
    qint64 readHex(const QByteArray& buffer, int pos, int width) const { return readNumber(buffer, pos, width, false); }
    void writeHex(QByteArray& buffer, int pos, int width, qint64 value) const { writeNumber(buffer, pos, width, value, false); }
    QString readText(const QByteArray& buffer, int pos, int width) const;
    void writeText(QByteArray& buffer, int pos, int width, const QString& text) const;
};

class tEcrPrgTest : public tEcrPrg {
public:
    tEcrPrgTest();

    qint64 ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const override;
    void WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const override;
    QString ReadText(const QByteArray& buffer, int pos, int width) const override;
    void WriteText(QByteArray& buffer, int pos, int width, const QString& text) const override;

    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    void TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool newFile) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;

private:
    bool m_encoding = false;   // rows are being walked
    bool m_ended = false;      // the closing block went out
};

// Department file: DeptNumber (uint16), Description (12), Price (int32); 3 records a block.
class tEcrPrgTestDept : public tEcrPrgTest {
public:
    const FileSpec* Spec() const override;
};

// PLU file: Code (uint32), Description (10), Price (int32); 3 records a block. "Notes" is
// kept on the PC only and survives a receive through the saved copy. The "Changes Only"
// variant is send-only and not listed on the Maintain page.
class tEcrPrgTestPlu : public tEcrPrgTest {
public:
    explicit tEcrPrgTestPlu(bool changesOnly = false) : m_changesOnly(changesOnly) {}
    const FileSpec* Spec() const override;

private:
    bool m_changesOnly;
};
