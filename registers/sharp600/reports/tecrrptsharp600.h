#pragma once
// The reports of the Sharp 600 (and, through their twins, the 700). The register sends one
// report in either of two encodings of the same bytes:
//
//   text   (serial, modem)  every byte as two hex characters, decimal numbers as digit
//                           characters; a block holds 10 characters of head, the records and
//                           3 of check and CR
//   binary (TCP/IP)         the raw bytes: packed decimal numbers (the last low nibble of a
//                           signed field is its sign, B or D negative), big-endian codes; a
//                           data block is the records and nothing else
//
// Block 1 of a poll is the register's header: the 80 field widths of the report file's
// record, which size fields such as the department description. A report declares its record
// once, in bytes (ReportSpec, offsets and widths of the binary record); the text form reads
// the same fields at twice the offset and width. Fields whose place depends on the header
// are moved by RecordFields once a poll.
#include "protocols/sharp/sharpfaces.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

class tWorkFile;

class tEcrRptSharp600 : public tEcrRptSharp {
public:
    // The options of the sales reports: areas X1/Z1 and X2/Z2, the four print choices, read
    // and reset, retrieve choice, register list.
    static constexpr quint32 kSalesOptions = 73187;
    static constexpr int kWidthCount = 80;
    // Bytes of records in a block at most (characters in text form).
    static constexpr int kBlockRecordSpace = 992;
    // Characters of a text data block that are not records.
    static constexpr int kTextBlockFrame = 13;

    // The header's field widths in bytes (the text form's widths are twice these).
    std::array<quint8, kWidthCount> FieldWidthBytes{};
    // Width `index` in the units of the current transfer mode.
    int FieldWidth(int index) const;
    bool Binary() const { return TransferMode == 2; }

    // The record in the current mode's units: the declared bytes, doubled in text form.
    int GetRecordSize() const override;
    // Bytes of one record; the declared layout's size unless the header sizes it.
    virtual int RecordBytes() const;
    int RequestParamLength() const override { return 20; }
    int RecordsPerBlock() const override;
    int GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const override;

    // 2 for the Sharp 600, 3 for a Sharp 700 twin: whose programming tables the report reads.
    virtual int Model() const { return 2; }
    // "tEcrPrgSharp600<file>", or the Sharp 700's twin for a report of the 700.
    QString ModelPrgClass(const char* file) const override;
    std::unique_ptr<tEcrPrg> CreateZCounterObject() const override;

    // The poll's row as the base writes it ("Z" when poll option 0 is set, the Z counter by
    // these rules), and the registers read in Data2.
    void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber, int machineNumber,
                          int familyValue) override;
    int PollTypeOption() const override { return ReportOption::Mode; }
    static std::span<const ZCounterRule> ZCounterRuleTable();
    std::span<const ZCounterRule> ZCounterRules() const override { return ZCounterRuleTable(); }
    // The registers whose consolidation flag is set (`flag(n)`, n = 1..16), by name, joined
    // with ","; by number ("TM 1-3, 5") where the names would pass Data2, whose 32 characters
    // would otherwise cut the list the print shows (registersread::Text).
    static QString RegistersRead(const std::function<bool(int)>& flag);

    // Both encodings: header blocks into FieldWidthBytes, data blocks into rows (a row comes
    // with each record; a header leaves none).
    void ProcessBlock(platform::Table& table, const QByteArray& block) override;
    // Whether the report decodes the binary form; a report that does not fails a poll over
    // TCP/IP at its header.
    virtual bool ReadsBinary() const { return true; }
    // A report that does not read the binary form is refused over TCP/IP before the register
    // is asked ("<name> cannot be read over TCP/IP"), not after its frames came.
    QString RequestFault() const override;
    // The TCP/IP module's way: the work file's blocks in binary form.
    void LoadSavedFile(tWorkFile& workFile, const QString& tableName);
    // The declared fields in the current mode; `offset` moves past the record.
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index) override;

protected:
    // The record as declared, in bytes: the report table's layout unless the record fills
    // another table's row (a summing report).
    virtual const RecordLayout& RecordDeclaration() const;
    // The number of `byteWidth` bytes at `bytePos` of the record at `recordStart`, in the
    // current mode (a field no column holds).
    qint64 ReadNumberAt(const QByteArray& data, int recordStart, int bytePos, int byteWidth, bool isSigned) const;
    // The declared fields, in bytes, for the header just read; a report moves those the
    // header places (`fields` holds the declaration's columns in order).
    virtual void RecordFields(std::vector<FieldSpec>& fields) const { (void)fields; }
    // A programming table of the report's machine by its Sharp 600 class ("tEcrPrgSharp600Dept"),
    // under the model's twin and name; nullptr when the machine keeps none.
    std::unique_ptr<platform::Table> OpenModelTable(const char* class600) const;
    std::unique_ptr<platform::Table> OpenSrvParameters() const override;
    // The counters are only looked at: a machine without them counts from 0.
    qint64 ZCounterValue(const QString& field) override;
    // The machine's function texts ("Description") by code ("Label"), the first row of a
    // code (a row without a numeric label names none); none when the machine keeps no table.
    QHash<int, QString> FunctionTexts() const;
    // What a report keeps for one poll is dropped: a new poll starts (block 1).
    virtual void StartPoll();
    // The records of this poll so far, the one being stored included (1 for the first),
    // whatever blocks they came in.
    int RecordOrdinal() const { return m_ordinal; }

    // The record of this poll in the current mode, checked against the header's widths
    // (a record the header sizes 0 or past a block, or a field past the record, fails the
    // poll naming the widths).
    const RecordLayout& PollLayout();

private:
    void readHeader(const QByteArray& block);

    std::vector<FieldSpec> m_fields;
    RecordLayout m_layout;
    bool m_layoutBinary = false;
    bool m_layoutReady = false;
    int m_ordinal = 0;   // records seen in this poll
};

// The report codecs of the two encodings (positions in the block).
namespace sharp600 {
// Packed decimal: two digits a byte, high nibble first; signed, the last byte holds one
// digit and the sign (B or D negative). A digit nibble above 9 is a SharpRangeError.
qint64 ReadBCD(const QByteArray& data, int pos, int width, bool isSigned);

struct TextReportCodec : sharp::SharpCodec {
    TextReportCodec() { mapFF = true; }
};

struct BinaryReportCodec {
    qint64 readNumber(const QByteArray& b, int pos, int width, bool isSigned) const { return ReadBCD(b, pos, width, isSigned); }
    qint64 readHex(const QByteArray& b, int pos, int width) const;   // big-endian
    QString readText(const QByteArray& b, int pos, int width) const; // raw, FD "~", FF "`"
    qint64 readBits(const QByteArray& b, int pos, int width, int bit, int bits) const;
    bool getBit(const QByteArray& b, int pos, int width, int bit) const { return readBits(b, pos, width, bit, 1) != 0; }
};
}  // namespace sharp600
