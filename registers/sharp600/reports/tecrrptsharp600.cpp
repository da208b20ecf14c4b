/*
 * Turns the blocks of a Sharp 600 or 700 report poll into table rows, for the text and the binary
 * encoding alike. ProcessBlock takes block 1 as the header and fills FieldWidthBytes from it; the
 * first data block then makes PollLayout build and check the record layout, which DecodeRecord and
 * the later records reuse. The header therefore has to come before the data, and a new header or a
 * change of TransferMode makes the layout stale. The remaining methods find the programming tables
 * of the report's machine and complete the poll's row.
 */
#include "registers/sharp600/reports/tecrrptsharp600.h"

#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "engine/registersread.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpbytecodecs.h"
#include "registers/sharp/sharplabeltexts.h"
#include "registers/sharp600/tecrsharp600.h"


namespace {

// The counter a reset raises, by report and area (0 daily, 1 period-to-date).
constexpr tEcrRptSharp::ZCounterRule kZCounterRules[] = {
    {"Transactions", 0, "TransZ1"}, {"Transactions", 1, "TransZ2"}, {"Hourly", 0, "Hourly"},
    {"PLU/UPC", 0, "Plu"},          {"Department", 0, "DeptZ1"},    {"Department", 1, "DeptZ2"},
    {"Server", 0, "Server"},        {"GLU", 0, "Glu"},              {"Daily Net", 1, "Daily"},
};

// Guards a read of `width` bytes at `pos`; a field ending exactly at the block's end passes. The
// sum is made in qsizetype so that on a 64-bit build two large ints cannot wrap to a negative
// number and slip through.
void requireBytes(const QByteArray& data, int pos, int width)
{
    if (pos < 0 || width < 0 || qsizetype(pos) + width > data.size())
        throw sharp::SharpRangeError(
            QStringLiteral("A field of %1 bytes at %2 lies outside the block of %3").arg(width).arg(pos).arg(data.size()), pos);
}

}  // namespace

namespace sharp600 {

// Adds up the digits from the high nibble down. The bytes 00 00 12 34 5D, signed, give 1234 after
// four bytes, then 12345, and the D makes it -12345. Unsigned, the last low nibble is one more
// digit and has to be 0 to 9.
qint64 ReadBCD(const QByteArray& data, int pos, int width, bool isSigned)
{
    requireBytes(data, pos, width);
    // The message names the offending byte, while the exception carries the start of the field.
    const auto digit = [pos](int nibble, int at) {
        if (nibble > 9)
            throw sharp::SharpRangeError(
                QStringLiteral("The byte at %1 is no packed decimal (nibble %2)").arg(at).arg(QString::number(nibble, 16).toUpper()), pos);
        return nibble;
    };
    qint64 value = 0;
    for (int i = 0; i < width; ++i) {
        const auto byte = quint8(data[pos + i]);
        value = value * 10 + digit(byte >> 4, pos + i);
        // The sign nibble does not go through digit(): B and D negate, and any other value leaves
        // the number positive.
        if (isSigned && i == width - 1) {
            const int sign = byte & 0x0F;
            return sign == 0x0B || sign == 0x0D ? -value : value;
        }
        value = value * 10 + digit(byte & 0x0F, pos + i);
    }
    return value;
}

qint64 BinaryReportCodec::readHex(const QByteArray& b, int pos, int width) const
{
    return qint64(sharp::SharpBinaryCodec::readBinary(b, pos, width));
}

QString BinaryReportCodec::readText(const QByteArray& b, int pos, int width) const
{
    return sharp::SharpBinaryCodec::readBinaryText(b, pos, width);
}

// Reads from the one byte at `pos`, bit 0 being the lowest; the width is ignored. For the byte B4
// with bit 4 and two bits, the shift gives 1011 and the mask leaves 3.
qint64 BinaryReportCodec::readBits(const QByteArray& b, int pos, int, int bit, int bits) const
{
    requireBytes(b, pos, 1);
    return (quint8(b[pos]) >> bit) & ((1 << bits) - 1);
}

}  // namespace sharp600

// An index outside the 80 widths throws std::out_of_range from at().
int tEcrRptSharp600::FieldWidth(int index) const
{
    const int bytes = FieldWidthBytes.at(size_t(index));
    return Binary() ? bytes : 2 * bytes;
}

const RecordLayout& tEcrRptSharp600::RecordDeclaration() const
{
    const ReportSpec* spec = Spec();
    if (!spec)
        throw std::logic_error("a Sharp 600 report without a declaration");
    return spec->layout;
}

int tEcrRptSharp600::RecordBytes() const
{
    return RecordDeclaration().size;
}

int tEcrRptSharp600::GetRecordSize() const
{
    return Binary() ? RecordBytes() : 2 * RecordBytes();
}

// Counts whole records only. A header can size the record 0, which gives 0 here instead of a
// division by zero.
int tEcrRptSharp600::RecordsPerBlock() const
{
    const int size = GetRecordSize();
    return size > 0 ? kBlockRecordSpace / size : 0;
}

// `dataBytes` still includes the 13 characters of head, check and CR. A block of 45 records of 22
// characters has 1003, and the base must count from 990.
int tEcrRptSharp600::GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    return tEcrRptSharp::GetRecordCount(dataBytes - kTextBlockFrame, recordSize, recordsPerBlock);
}

QString tEcrRptSharp600::ModelPrgClass(const char* file) const
{
    return (Model() == tEcrSharp700::kModel ? QStringLiteral("tEcrPrgSharp700") : QStringLiteral("tEcrPrgSharp600"))
         + QLatin1String(file);
}

std::unique_ptr<tEcrPrg> tEcrRptSharp600::CreateZCounterObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("CurrentZ"));
}

// Both models' program lists are searched by the Sharp 600 class, so callers pass that name for a
// 700 as well; the name and class to open then come from the model. Entries without such a class
// are passed over.
std::unique_ptr<platform::Table> tEcrRptSharp600::OpenModelTable(const char* class600) const
{
    // the table's name and class as the model's own list gives them
    const std::unique_ptr<tEcrSharp600> model =
        Model() == tEcrSharp700::kModel ? std::make_unique<tEcrSharp700>(0) : std::make_unique<tEcrSharp600>(0);
    for (int index = 0; index < model->ProgramCount(); ++index) {
        const char* rowClass = model->Program(index)->class600;
        if (rowClass && qstrcmp(rowClass, class600) == 0)
            return OpenLookupTable(model->ProgramName(index), model->ModelClassName(class600));
    }
    return nullptr;
}

std::span<const tEcrRptSharp::ZCounterRule> tEcrRptSharp600::ZCounterRuleTable()
{
    return kZCounterRules;
}

QHash<int, QString> tEcrRptSharp600::FunctionTexts() const
{
    return sharp::LabelTexts(OpenModelTable("tEcrPrgSharp600FunctionText"));
}

std::unique_ptr<platform::Table> tEcrRptSharp600::OpenSrvParameters() const
{
    return OpenModelTable("tEcrPrgSharp600SrvParameters");
}

// Only the table's first row is looked at; an empty table counts as 0, like a missing one.
qint64 tEcrRptSharp600::ZCounterValue(const QString& field)
{
    const std::unique_ptr<platform::Table> counters = OpenModelTable("tEcrPrgSharp600CurrentZ");
    return counters && counters->first() ? counters->value(field).toLongLong() : 0;
}

// Numbers and names are collected side by side because the text may use either. Flag 3 is the
// master, so satellites start at flag 4 as "Sat2" and end at flag 16 as "Sat14".
QString tEcrRptSharp600::RegistersRead(const std::function<bool(int)>& flag)
{
    QStringList names;
    QList<int> terminals;
    for (int n = 1; n <= 16; ++n) {
        if (!flag(n))
            continue;
        terminals << n;
        names << (n == 1   ? QStringLiteral("Master/Stand Alone")
                  : n == 2 ? QStringLiteral("All Registers")
                  : n == 3 ? QStringLiteral("Master")
                           : QStringLiteral("Sat%1").arg(n - 2));
    }
    return registersread::Text(terminals, names, QStringLiteral(","));
}

void tEcrRptSharp600::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                       int machineNumber, int familyValue)
{
    // The base has to write the poll's row first; the lines below only add Data2 to it.
    tEcrRptSharp::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
    const QString read = RegistersRead([this](int n) { return GetConsolidateFlag(n) != 0; });
    platform::Table& poll = AllPollsRow();
    poll.edit();
    poll.setValue(AllPollsColumns::Data2.name(), read);
    poll.post();
}

// An override has to call this one: the ordinal is reset nowhere else, and line numbers would run
// on from the previous poll.
void tEcrRptSharp600::StartPoll()
{
    StartPollLookups();
    m_ordinal = 0;
    m_layoutReady = false;
}

// The widths start at byte 21 in binary form and at character 26 in text form, two hex digits
// each, so width 4 is at character 34. Binary widths past the block's end read as 0.
void tEcrRptSharp600::readHeader(const QByteArray& block)
{
    if (Binary()) {
        for (int i = 0; i < kWidthCount; ++i)
            FieldWidthBytes[size_t(i)] = 21 + i < block.size() ? quint8(block[21 + i]) : 0;
    } else {
        // A header shorter than its last width reads zeros there.
        const QByteArray header = block.leftJustified(26 + 2 * kWidthCount, '0');
        const sharp600::TextReportCodec codec;
        for (int i = 0; i < kWidthCount; ++i)
            FieldWidthBytes[size_t(i)] = quint8(codec.readHex(header, 26 + 2 * i, 2));
    }
    // The header may move or resize fields, so the layout built from the previous widths must not
    // be used again.
    m_layoutReady = false;
}

// Builds the layout once per header and mode, then returns the kept one. RecordFields works in
// bytes, so it has to run before the offsets and widths are doubled for text.
const RecordLayout& tEcrRptSharp600::PollLayout()
{
    if (m_layoutReady && m_layoutBinary == Binary())
        return m_layout;
    const RecordLayout& declared = RecordDeclaration();
    m_fields.assign(declared.fields.begin(), declared.fields.end());
    RecordFields(m_fields);
    const int bytes = RecordBytes();
    const int size = GetRecordSize();
    const QString widths = QStringLiteral("field width 0 is %1, field width 4 is %2").arg(FieldWidthBytes[0]).arg(FieldWidthBytes[4]);
    // The limit applies to the size in the current mode, so a text record may have at most 496
    // bytes before doubling.
    if (bytes <= 0 || size > kBlockRecordSpace)
        throw sharp::SharpRangeError(QStringLiteral("The register's header gives the %1 report records of %2 %3, "
                                                    "which a block of %4 cannot hold (%5)")
                                         .arg(GetReportName())
                                         .arg(size)
                                         .arg(Binary() ? QStringLiteral("bytes") : QStringLiteral("characters"))
                                         .arg(kBlockRecordSpace)
                                         .arg(widths),
                                     0);
    if (!Binary())
        for (FieldSpec& f : m_fields)
            if (f.inRecord()) {
                f.offset *= 2;
                f.width *= 2;
            }
    m_layout = RecordLayout{m_fields, declared.indexes, size};
    // The widths came from the register, so a layout that fails the check is reported as a data
    // error together with them.
    try {
        m_layout.validate(ClassName());
    } catch (const BadLayout& e) {
        throw sharp::SharpRangeError(QStringLiteral("The register's header does not fit the %1 report (%2): %3")
                                         .arg(GetReportName(), widths, QString::fromUtf8(e.what())),
                                     0);
    }
    // Reached only after the checks pass; after a failure the next call builds and checks again.
    m_layoutBinary = Binary();
    m_layoutReady = true;
    return m_layout;
}

// Sorts blocks into headers and data. Data blocks share the running ordinal, so line numbers go on
// across block borders.
void tEcrRptSharp600::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    if (BlockCount == 1) {
        if (Binary() && !ReadsBinary())
            throw std::runtime_error(QStringLiteral("%1 cannot be read over TCP/IP").arg(GetReportName()).toStdString());
        StartPoll();
        readHeader(block);
        return;
    }
    // A later text block with "/" as its third character is another header. It replaces the widths
    // but does not start a new poll, so the ordinal is kept.
    if (!Binary() && block.size() > 2 && block.at(2) == '/') {
        readHeader(block);
        return;
    }
    // Called for its checks: a record sized 0 or too large throws here, before the size is used as
    // a divisor.
    PollLayout();
    const int size = GetRecordSize();
    if (Binary()) {
        // Bytes after the last whole record are no record.
        const int count = BlockLength / size;
        // The index handed to StoreRecord counts from 1 here but from 0 in text form, hence the i
        // - 1 in the offset.
        for (int i = 1; i <= count; ++i) {
            ++m_ordinal;
            StoreRecord(table, block, size * (i - 1), i, false);
        }
        return;
    }
    const int count = GetRecordCount(BlockLength - BlockOverhead(), size, RecordsPerBlock());
    for (int i = 0; i < count; ++i) {
        ++m_ordinal;
        // The 10 characters of head come before the records: with a RecordStart of 0, the third
        // record of 22 characters begins at 54.
        StoreRecord(table, block, size * i + 10 + RecordStart(), i, false);
    }
}

QString tEcrRptSharp600::RequestFault() const
{
    if (Binary() && !ReadsBinary())
        return QStringLiteral("%1 cannot be read over TCP/IP").arg(GetReportName());
    return tEcrRptSharp::RequestFault();
}

void tEcrRptSharp600::LoadSavedFile(tWorkFile& workFile, const QString& tableName)
{
    // The mode must be set before the file is read, since the record size, header positions and
    // codec all follow from it. It is not set back here.
    TransferMode = 2;
    RptFlToTbl(workFile, tableName);
}

void tEcrRptSharp600::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    const RecordLayout& layout = PollLayout();
    if (Binary())
        DecodeFields(layout, sharp600::BinaryReportCodec{}, data, offset, row);
    else
        DecodeFields(layout, sharp600::TextReportCodec{}, data, offset, row);
    // Moves on by the whole record, not by the fields read, so bytes that no column holds are
    // skipped too. The size is already in the units of the current mode.
    offset += layout.size;
}

// `recordStart` is in the block's own units, while the position and width are in bytes and are
// doubled for text: 4 bytes at byte 7 become 8 characters at character 14 of the record.
qint64 tEcrRptSharp600::ReadNumberAt(const QByteArray& data, int recordStart, int bytePos, int byteWidth, bool isSigned) const
{
    if (Binary())
        return sharp600::ReadBCD(data, recordStart + bytePos, byteWidth, isSigned);
    return sharp600::TextReportCodec().readNumber(data, recordStart + 2 * bytePos, 2 * byteWidth, isSigned);
}
