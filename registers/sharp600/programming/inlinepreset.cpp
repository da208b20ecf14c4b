/*
 * Reads the register's single inline record into one row of the program's table and a separate
 * list of satellites. DecodeBlock gathers the record, from one block in binary or three in text,
 * and DecodeRecord splits it into the row's fields and m_satellites. EndDecode then replaces the
 * stored list and records its count. The members carry state from block to block, so block 1 must
 * come first to reset them, and EndDecode must follow the last block.
 */
#include "registers/sharp600/programming/inlinepreset.h"

#include "engine/ecrerrors.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

namespace {

// Byte offsets in the binary record. From 8 to 769 there is room for 254 three-byte register
// numbers, and from 770 to 1023 for 254 one-byte terminal numbers, just before the end flag. The
// four mask bytes run from 1025 to 1028.
constexpr int kOptionByte = 6;
constexpr int kFirstRegisterByte = 8;
constexpr int kFirstTerminalByte = 770;
constexpr int kEndFlagByte = 1024;
constexpr int kMaskByte = 1025;
// In text form the first 12 characters of a block are not part of the record. The record's
// characters follow, split over three blocks.
constexpr int kAsciiShareStart = 12;
constexpr int kAsciiBlocks = 3;

// DecodeRecord fills these columns by hand. Retry, Lookup, Positive and Negative share one byte, a
// bit each, so their offsets are the same on purpose.
constexpr FieldSpec kInlineFields[] = {
    field::Custom("IpAddressHigh", FieldType::Float, 0, 3),
    field::Custom("SelfTermNumber", FieldType::Integer, 3, 1),
    field::Custom("MasterTermNumber", FieldType::Integer, 4, 1),
    field::Custom("BackupTermNumber", FieldType::Integer, 5, 1),
    field::Custom("Retry", FieldType::Integer, kOptionByte, 1),
    field::Custom("Lookup", FieldType::Integer, kOptionByte, 1),
    field::Custom("Positive", FieldType::Integer, kOptionByte, 1),
    field::Custom("Negative", FieldType::Integer, kOptionByte, 1),
    field::Custom("ExecEndFlag", FieldType::Boolean, kEndFlagByte, 1),
    field::Custom("IPMaskAddress", FieldType::Float, kMaskByte, 4),
};
constexpr IndexSpec kInlineIndexes[] = {{"", "IpAddressHigh", IndexOption::Primary}};

constexpr FileSpec inlineSpec(const char* className)
{
    return {.className = className,
            .prgName = "Inline Preset",
            .layout = {kInlineFields, kInlineIndexes, tEcrPrgSharp600InlinePreset::kRecordBytes},
            .fileNumber = 240,
            .prgNumber = 10,
            .capabilities = kCapSave | kCapMaintainList};
}
constexpr FileSpec kInline600 = inlineSpec("tEcrPrgSharp600InlinePreset");
constexpr FileSpec kInline700 = inlineSpec("tEcrPrgSharp700InlinePreset");

// These columns have no place in a register record. Their rows are built from the two number runs
// inside the main record.
constexpr FieldSpec kSatelliteFields[] = {
    field::PcOnly("SatelliteNumber", FieldType::Integer),
    field::PcOnly("RegisterNumber", FieldType::Integer),
    field::PcOnly("TerminalNumber", FieldType::Integer),
};
constexpr IndexSpec kSatelliteIndexes[] = {{"", "SatelliteNumber", IndexOption::Primary}};
constexpr RecordLayout kSatelliteLayout{kSatelliteFields, kSatelliteIndexes, 0};

// The bytes' three-digit groups run together: C0 A8 01 is 192168001.
template <class Codec>
double digitGroups(const Codec& codec, const QByteArray& buffer, int pos, int bytes)
{
    // A double, because four groups can reach 255255255255, past a 32-bit integer, and a double
    // still holds that exactly. C0 A8 01 goes 192, then 192168, then 192168001.
    double value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value * 1000 + double(codec.readHex(buffer, pos + i, 1));
    return value;
}

} // namespace

const FileSpec* tEcrPrgSharp600InlinePreset::Spec() const { return &kInline600; }
const FileSpec* tEcrPrgSharp700InlinePreset::Spec() const { return &kInline700; }

FieldDefs tEcrPrgSharp600InlinePreset::GetDetailFieldDefs() const { return kSatelliteLayout.fieldDefs(); }
IndexDefs tEcrPrgSharp600InlinePreset::GetDetailIndexDefs() const { return kSatelliteLayout.indexDefs(); }

QString tEcrPrgSharp600InlinePreset::GetDetailTableName()
{
    // The class name is part of the table's name, so each model has its own satellites list.
    return PrgTableName(Machine().PrgId(GetPrgName()).value_or(QString()), ClassName() + QStringLiteral("Satellites"));
}

void tEcrPrgSharp600InlinePreset::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // The first block is the header. Whatever an earlier or broken-off run left behind is cleared
    // here, or its text would be joined to the new record.
    if (BlockNo == 1) {
        m_record.clear();
        m_blocksIn = 0;
        m_decoded = false;
        m_satellites.clear();
        tEcrPrgSharp600::DecodeBlock(dataSet, block);   // the header
        return;
    }
    if (m_decoded)
        return;   // blocks after the record are not read
    if (Binary()) {
        if (block.size() < kRecordBytes)
            throw ERecMismatch(QStringLiteral("%1: a block of %2 bytes is short of the %3-byte record")
                                   .arg(GetPrgName()).arg(block.size()).arg(kRecordBytes));
        // A binary block holds the whole record, and anything after it is cut off.
        m_record = block.left(kRecordBytes);
    } else {
        if (block.size() < kAsciiShareStart + kAsciiBlockShare)
            throw ERecMismatch(QStringLiteral("%1: block %2 holds %3 characters, short of its share of the record")
                                   .arg(GetPrgName()).arg(BlockNo).arg(block.size()));
        m_record += block.mid(kAsciiShareStart, kAsciiBlockShare);
        // The first two text blocks only add their share. The third falls through to the decoding
        // below.
        if (++m_blocksIn < kAsciiBlocks)
            return;
    }
    dataSet.append();
    RecordRow row = NewRow();
    int offset = 0;
    DecodeRecord(row, m_record, offset, 0);
    // The row's values are in the layout's field order, so the same index finds each column's
    // name.
    for (int i = 0; i < row.size(); ++i)
        dataSet.setValue(QLatin1String(row.layout()->fields[size_t(i)].column), row.at(i));
    dataSet.post();
    // Set only after the row is posted. If decoding throws, EndDecode still sees an incomplete
    // record.
    m_decoded = true;
}

void tEcrPrgSharp600InlinePreset::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    const int origin = offset;
    // In text form each byte takes two characters, so the length needed doubles.
    const int chars = Binary() ? kRecordBytes : 2 * kRecordBytes;
    if (origin < 0 || origin + chars > buffer.size())
        throw ERecMismatch(QStringLiteral("%1: the record is short").arg(GetPrgName()));
    m_satellites.clear();
    // The positions inside are byte offsets in both modes; the codec turns them into places in the
    // buffer.
    WithRecordCodec(origin, [&](auto& codec) {
        row.setValue("IpAddressHigh", digitGroups(codec, buffer, 0, 3));
        row.setValue("SelfTermNumber", int(codec.readHex(buffer, 3, 1)));
        row.setValue("MasterTermNumber", int(codec.readHex(buffer, 4, 1)));
        row.setValue("BackupTermNumber", int(codec.readHex(buffer, 5, 1)));
        const int options = int(codec.readHex(buffer, kOptionByte, 1));
        // One bit an option, lowest first: a byte of 05 gives Retry 1, Lookup 0, Positive 1 and
        // Negative 0.
        row.setValue("Retry", options & 1);
        row.setValue("Lookup", (options >> 1) & 1);
        row.setValue("Positive", (options >> 2) & 1);
        row.setValue("Negative", (options >> 3) & 1);
        // Satellite 2 has its register number at byte 11 and its terminal number at byte 771. A
        // slot with both at zero is left out, and the others keep their slot number, so the list
        // may have gaps.
        for (int n = 1; n <= kSatellites; ++n) {
            const int registerNumber = int(codec.readNumber(buffer, kFirstRegisterByte + 3 * (n - 1), 3, false));
            const int terminalNumber = int(codec.readHex(buffer, kFirstTerminalByte + n - 1, 1));
            if (registerNumber != 0 || terminalNumber != 0)
                m_satellites.append({n, registerNumber, terminalNumber});
        }
        row.setValue("ExecEndFlag", (codec.readHex(buffer, kEndFlagByte, 1) & 1) != 0);
        row.setValue("IPMaskAddress", digitGroups(codec, buffer, kMaskByte, 4));
    });
    offset += chars;
}

// The record complete, the satellites replace the machine's list and its count.
void tEcrPrgSharp600InlinePreset::EndDecode(platform::Table& dataSet)
{
    // Checked before the satellites table is touched, so a file that ends early leaves the old
    // list as it was.
    if (!m_decoded)
        throw ERecMismatch(QStringLiteral("%1: the register's file ended before its record was whole").arg(GetPrgName()));
    const QString folder = dataPath(QStringLiteral("Polling"));
    const QString name = GetDetailTableName();
    if (!CreateOrRestructureTable(folder, GetDetailFieldDefs(), GetDetailIndexDefs(), name))
        throw ERecMismatch(QStringLiteral("%1: the satellites table cannot be opened").arg(GetPrgName()));
    platform::Table satellites(folder, name);
    satellites.open();
    {
        // Emptying and refilling are committed together, and the inner block ends the transaction
        // before the rows are counted.
        platform::Transaction transaction = satellites.session().transaction();
        satellites.emptyTable();
        for (const Satellite& s : m_satellites) {
            satellites.append();
            satellites.setValue(QStringLiteral("SatelliteNumber"), s.number);
            satellites.setValue(QStringLiteral("RegisterNumber"), s.registerNumber);
            satellites.setValue(QStringLiteral("TerminalNumber"), s.terminalNumber);
            satellites.post();
        }
        transaction.commit();
    }
    // Moves to the first row, as the master's terminal number is read from it for the count.
    dataSet.first();
    StoreNumberOfSatellites(Machine().MachineId,
                            CountInlineSatellites(satellites, dataSet.value(QStringLiteral("MasterTermNumber")).toInt()));
}

int CountInlineSatellites(platform::Table& satellites, int masterTerminal)
{
    int count = 0;
    // The master's own entry isn't counted: terminals 1, 2 and 3 with master 1 give 2. The walk
    // moves the table's current row, which ends up past the last one.
    for (bool more = satellites.first(); more; more = satellites.next())
        if (satellites.value(QStringLiteral("TerminalNumber")).toInt() != masterTerminal)
            ++count;
    return count;
}

void RegisterSharp600InlinePresetClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600InlinePreset>();
    EcrPrgClasses().add<tEcrPrgSharp700InlinePreset>();
}
