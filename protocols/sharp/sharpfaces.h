#pragma once
// What the Sharp protocol module asks of the Sharp programming and report classes. The
// model classes derive from these; until they exist, tests use small doubles.
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "protocols/sharp/sharpcodec.h"

#include <QString>
#include <array>
#include <memory>

namespace platform {
class Table;
}

// A Sharp programming file: records in the Sharp character format (sharpcodec.h), blocks
// of at most 1000 data characters and 13 of framing and block head.
class tEcrPrgSharp : public tEcrPrg {
public:
    tEcrPrgSharp();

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

    // Extra characters of the length field in the data blocks of RAM files (192 and up).
    virtual int RAMFileExtraBytes() const { return 0; }
    virtual int GetHeaderValue63() const { return 0; }

    // The fields of the header block last read or written. Sections are field-group
    // lengths in characters (the header carries bytes).
    qint16 HeaderFileNumber = 0;
    qint16 HeaderTableNumber = 0;
    qint16 HeaderRecords = 0;
    qint16 HeaderFirstBlock = 0;
    qint16 HeaderMaxBlock = 0;
    std::array<qint16, 48> HeaderSections{};
    // Four-digit code that has an in-line master pass the file on; empty for most files.
    virtual QString GetFileCodeText() const { return {}; }
    // Where the last-block mark sits for file numbers of 192 and above (mark at byte +8).
    virtual int GetValue64() const { return 0; }
    // The file-allocation file itself: every block after the first counts as the last.
    virtual bool IsFileAlloc() const { return false; }
    // The register allocates this file only on request: its number in the allocation
    // table; 0 for files that always exist.
    virtual int AllocFileNumber() const { return 0; }
};

// A Sharp report.
class tEcrRptSharp : public tEcrRpt {
public:
    using tEcrRpt::tEcrRpt;
    virtual int RequestParamLength() const { return 4; }   // 4 or 20
    virtual QString GetReportJobCode() const { return {}; } // empty: no report RJE
    virtual QString GetRequestTerminal() const { return {}; }
    virtual QString GetRequestParam() const { return {}; }
    virtual QString GetRequestText() const { return {}; }
};

// The tables of a Sharp 600/700 the jobs consult: SRV parameters (fields "InLineSystem",
// "RegisterIs", "BroadcastComm"), the file-allocation table (field "FileNumber") and the
// in-line satellites (field "RegisterNumber", row k is satellite k). Each returns an open
// table or nullptr when it cannot be opened.
class SharpModelTables {
public:
    virtual ~SharpModelTables() = default;
    virtual std::unique_ptr<platform::Table> OpenSrvParameters(int model) = 0;
    virtual std::unique_ptr<platform::Table> OpenFileAlloc(int model) = 0;
    virtual std::unique_ptr<platform::Table> OpenInlineSatellites(int model) = 0;
};
