#pragma once
// What the Sharp protocol module asks of the Sharp programming and report classes. The
// model classes derive from these; until they exist, tests use small doubles.
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "protocols/sharp/sharpcodec.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace platform {
class Table;
}
class tMachineContext;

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

    // The whole default table of a file that holds a fixed set of rows, when `table` has no
    // row: `count` rows, each 0 in every number and flag (texts empty), then what
    // `fill(row, n)` sets for row n (1 to count).
    void InsertDefaultTable(platform::Table& table, int count,
                            const std::function<void(RecordRow&, int)>& fill = {}) const;

    // Before data block `blockNo` of a send: the table on its first row at the first data
    // block; false, with `length` 0 (the send ends), when no row is left.
    bool RowsLeftToSend(int blockNo, platform::Table& dataSet, int& length) const;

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

// A Sharp report: the register sends a header block and data blocks of ASCII characters
// (every byte as two), which the work file holds as received, framing included: the start
// character and sequence digit ahead, so a data block's records begin at 10.
//   block 1       the header, whatever it holds; it leaves one report row holding only the
//                 poll's id, which the first record of block 2 completes
//   '/' at 2      a further header: read, no row
//   otherwise     10 characters, then records of GetRecordSize one after another
// A declared report's records decode through the Sharp codecs (sharpcodec.h) into rows; a
// record that gives several rows overrides StoreRecord.
class tEcrRptSharp : public tEcrRpt {
public:
    using tEcrRpt::ReadDecimal;

    // The values of the last header block read: hex fields at 8, 10, 12 (four digits), 22 and
    // 24, and 48 field widths in characters (the header holds bytes) from 26 on.
    qint16 HeaderValue1 = 0, HeaderValue2 = 0, HeaderValue3 = 0, HeaderValue4 = 0, HeaderValue5 = 0;
    std::array<qint16, 48> HeaderFieldWidths{};

    // --- codecs (positions in the received block; outside it: SharpRangeError) ---------------
    qint64 ReadDecimal(const QByteArray& data, int pos, int width) const override;
    // Signed: the last character is the sign ("B" or "D" negative) and no digit.
    qint64 ReadDecimal(const QByteArray& data, int pos, int width, bool isSigned) const;
    virtual qint64 ReadHex(const QByteArray& data, int pos, int digits) const;
    qint64 ReadBits(const QByteArray& data, int pos, int startBit, int bitCount) const override;
    bool TestBit(const QByteArray& data, int pos, int bit) const override;
    // width/2 characters, nothing trimmed; FD reads "~" (FF stays as it is).
    QString ReadText(const QByteArray& data, int pos, int width) const override;
    // Raw big-endian bytes (the binary reports of the 600 and 700).
    static qint64 NumberFromRawBytes(const QByteArray& data, int pos, int count, bool isSigned);

    // The register's double-width marks as its texts read here (bytes FD and FF).
    QString PrinterMarks() const override { return QStringLiteral("~`"); }

    // --- block layout (the model bases give theirs) ------------------------------------------
    virtual int RequestParamLength() const { return 0; }   // the request parameter is padded to it
    virtual int BlockDataSize() const { return 0; }
    virtual int BlockOverhead() const { return 0; }
    virtual int RecordStart() const { return 0; }           // after the 10 leading characters
    virtual int RecordsPerBlock() const;                     // BlockDataSize div the record size

    // --- the request the protocol module sends -----------------------------------------------
    virtual QString GetReportJobCode() const { return {}; } // empty: no report RJE
    virtual QString GetRequestTerminal() const { return {}; }
    virtual QString GetRequestParam() const { return {}; }
    virtual QString GetRequestText() const { return {}; }
    // Why no request can be built for this report on its machine (a programming file the
    // request depends on was never saved); empty when it can. The module asks before it logs
    // on, and a fault fails the job with this text. By default: what stops GetRequestParam.
    virtual QString RequestFault() const;

    // --- a read over TCP/IP (the Sharp 600/700 reports answer theirs) ---------------------
    // Ticks the register takes to print `rows` rows after the report RJE: 36 a row.
    virtual int PrintWaitTicks(int rows) const { return 36 * rows; }
    // Where the register's frames of the report end: 0, with its last data frame ('D' or
    // 'E'); N, after N frames, the header's among them.
    virtual int ReadFrameCount() const { return 0; }
    // A report whose frames are counted by the register's file allocation: the file whose
    // "Records" + 1 frames the read takes; 0 for none.
    virtual int ReadFramesByAllocation() const { return 0; }

    // The programming object of the register's current Z counters; nothing here.
    virtual std::unique_ptr<tEcrPrg> CreateZCounterObject() const { return nullptr; }
    // The model's programming class of `file` ("tEcrPrgSharp410" + "CurrentZ" ...); none here.
    virtual QString ModelPrgClass(const char* file) const { return {}; }

    // --- the poll's Z counter ----------------------------------------------------------------
    // A reset (mode 1) of `reportName` in `area` (0 daily, 1 period-to-date) reaches the
    // counter `field` had before it plus `step` (0 where another reset of the area counts).
    struct ZCounterRule {
        const char* reportName;
        int area;
        const char* field;
        int step = 1;
    };
    // The model's rules; none here, so every poll stamps 0.
    virtual std::span<const ZCounterRule> ZCounterRules() const { return {}; }
    // The rule of `reportName` in `area`, or nullptr.
    static const ZCounterRule* ZCounterRuleFor(std::span<const ZCounterRule> rules, const QString& reportName, int area);
    // The counter a poll of `reportName`, `mode` and `area` stamps, from the counters before
    // it (`counter` by field name); nothing where no rule applies.
    static std::optional<qint64> ZCounterFor(std::span<const ZCounterRule> rules, const QString& reportName, int mode,
                                             int area, const std::function<qint64(const QString&)>& counter);

    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    // The poll's row with dates now, "X" or "Z" by PollTypeOption(), the area (option 1 + 1)
    // and the Z counter by the model's rules: 0 where none applies, the counter a reset
    // reaches from the current Z counters saved just ahead of the poll, or empty, with a note
    // in PollNotes, when that save did not bring them in this session.
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
    // The poll option whose 0 makes a poll "X": option 5 here; the models type polls by their
    // mode (option 0).
    virtual int PollTypeOption() const { return ReportOption::RetrievalType; }
    // The declared fields through the Sharp codecs; `offset` moves past the record.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    // A programming table of the machine the poll comes from (`prgName` the file's display
    // name), read while decoding: open when the machine keeps one, nullptr when it does not
    // or the report has no machine. A report only looks: nothing is created.
    std::unique_ptr<platform::Table> OpenLookupTable(const QString& prgName, const QString& className) const;
    // Why the save of `prgClass` that runs ahead of this poll did not bring the file in this
    // session; empty when it did.
    QString SaveAheadFault(const QString& prgClass) const;
    // Field `field` of the first row of the register's current Z counters (0 without a row):
    // here the table of CreateZCounterObject, which must exist; a model may read it otherwise.
    virtual qint64 ZCounterValue(const QString& field);
    // Whether the register counts quantities in thousandths: FractionalQuantity of the first
    // row of its SRV parameters (OpenSrvParameters); false without them. Read once a poll.
    bool CountsFractions();
    // The machine's SRV parameters, read only; nullptr when it keeps none.
    virtual std::unique_ptr<platform::Table> OpenSrvParameters() const;
    // A new poll begins (its header block): what the last poll read of the lookup tables goes.
    void StartPollLookups();

    void ReadSharpHeader(const QByteArray& block);
    // Record `index` of the current data block at `offset` into the report table: into the
    // row the header left when `intoHeaderRow`, else a new row.
    virtual void StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow);
    // `row` into the report table with this poll's PollId, as StoreRecord places it.
    void StoreReportRow(platform::Table& table, const RecordRow& row, bool intoHeaderRow);

private:
    qint64 m_headerRow = -1;   // the row block 1 left
    std::optional<bool> m_fractional;
};

// The tables of a Sharp 600/700 the jobs consult: SRV parameters (fields "InLineSystem",
// "RegisterIs", "BroadcastComm"), the file-allocation table (field "FileNumber") and the
// in-line satellites (field "RegisterNumber", row k is satellite k). Each is the job's
// machine's own (its model, and its program id in the table's name); an open table, or
// nullptr when it cannot be opened.
class SharpModelTables {
public:
    virtual ~SharpModelTables() = default;
    virtual std::unique_ptr<platform::Table> OpenSrvParameters(const tMachineContext& machine) = 0;
    virtual std::unique_ptr<platform::Table> OpenFileAlloc(const tMachineContext& machine) = 0;
    virtual std::unique_ptr<platform::Table> OpenInlineSatellites(const tMachineContext& machine) = 0;
    // The in-line preset's one row (field "MasterTermNumber"); nullptr where it is not kept.
    virtual std::unique_ptr<platform::Table> OpenInlinePreset(const tMachineContext& machine);
};
