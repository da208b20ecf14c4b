#include "registers/casio6500/programming/plu.h"

#include "platform/table/table.h"

#include <QDateTime>

namespace {

constexpr FieldSpec pluFlag(const char* column)
{
    return field::PcOnly(column, FieldType::Boolean);
}

constexpr FieldSpec pluInteger(const char* column)
{
    return field::PcOnly(column, FieldType::Integer);
}

constexpr FieldSpec kPluFields[] = {
    field::PcOnly("PLUCode", FieldType::Float),
    field::Text("Description", 0, 16),
    pluFlag("Condiment"),
    pluFlag("Preparation"),
    pluFlag("RFMode"),
    pluFlag("Reg2Mode"),
    pluFlag("Reg1Mode"),
    pluFlag("ZeroPrice1"),
    pluFlag("NegativePrice"),
    pluFlag("Hash"),
    pluFlag("OneValidPrt"),
    pluFlag("OpenPLU"),
    pluFlag("Commission1"),
    pluFlag("Commission2"),
    field::Number("LinkPLU", 23, 3),
    field::Number("UnitQuantity", 26, 2),
    field::Number("Price1", 28, 4).cents(),
    field::Number("Random", 32, 3).as(FieldType::Float),
    pluInteger("SetLinkTable"),
    pluInteger("Halo"),
    pluInteger("DblBon"),
    pluFlag("PrtColor"),
    pluFlag("Printer1"),
    pluFlag("Printer2"),
    pluFlag("Printer3"),
    pluInteger("UserGroup1"),
    pluInteger("UserGroup2"),
    pluInteger("UserGroup3"),
    field::PcOnly("DtModified", FieldType::DateTime),
    field::PcOnly("DtDeleted", FieldType::DateTime),
    field::PcOnly("DtAdded", FieldType::DateTime),
    pluFlag("Changed"),
    // bytes the register keeps that no column reads
    field::Zeros(16, 7),
    field::Zeros(35, 5),
    field::Zeros(40, 5),
};

// The flags a receive leaves false on a new PLU.
constexpr const char* kPluFlags[] = {"Condiment", "Preparation", "RFMode", "Reg2Mode", "Reg1Mode",
                                  "ZeroPrice1", "NegativePrice", "Hash", "OneValidPrt", "OpenPLU",
                                  "Commission1", "Commission2", "Printer1", "Printer2", "Printer3"};

constexpr auto kPluByName = IndexOption::Descending | IndexOption::CaseInsensitive;
constexpr IndexSpec kPluIndexes[] = {
    {"", "PLUCode", IndexOption::Primary},
    {"UserGroup1", "UserGroup1;PLUCode", kPluByName},
    {"UserGroup2", "UserGroup2;PLUCode", kPluByName},
    {"UserGroup3", "UserGroup3;PLUCode", kPluByName},
};

// Every column the register does not keep comes back to the PLUs whose code comes back, but
// the modified stamp (now) and "Changed" (a saved PLU is the register's).
constexpr const char* kPluKeptColumns =
    "Condiment;Preparation;RFMode;Reg2Mode;Reg1Mode;ZeroPrice1;NegativePrice;Hash;OneValidPrt;OpenPLU;"
    "Commission1;Commission2;SetLinkTable;Halo;DblBon;PrtColor;Printer1;Printer2;Printer3;UserGroup1;UserGroup2;"
    "UserGroup3;DtDeleted;DtAdded";

constexpr FileSpec pluSpec(const char* className, const char* prgName, int prgNumber, quint8 capabilities)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {kPluFields, kPluIndexes, tEcrPrgCasio6500Plu::kRecordSize},
            .recordsPerBlock = 1000 / tEcrPrgCasio6500Plu::kRecordSize,
            .fileNumber = 17,
            .prgNumber = prgNumber,
            .capabilities = capabilities,
            .keepSavedCopy = true,
            .itemProgram = true,
            .mergeColumns = kPluKeptColumns};
}

constexpr FileSpec kPlu = pluSpec("tEcrPrgCasio6500Plu", "PLU", 20, 6);
// The display names are the register software's own: they key the machine's MachinePrgs.
constexpr FileSpec kAppend = pluSpec("tEcrPrgCasio6500PLUAppend", "PLU/UPC Append", 22, 4);
constexpr FileSpec kChangesOnly = pluSpec("tEcrPrgCasio6500PluChangesOnly", "PLU/UPC Changes Only", 23, 4);

}  // namespace

const FileSpec* tEcrPrgCasio6500Plu::Spec() const
{
    return &kPlu;
}

const FileSpec* tEcrPrgCasio6500PLUAppend::Spec() const
{
    return &kAppend;
}

const FileSpec* tEcrPrgCasio6500PluChangesOnly::Spec() const
{
    return &kChangesOnly;
}

void tEcrPrgCasio6500Plu::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // a run may overshoot the record; the surplus is never read
    QByteArray record(kRecordSize + kLongestRun, '\0');
    const int came = casio::expandRunLength(buffer, int(buffer.size()), record, offset, kRecordSize, kLongestRun);
    if (came < kRecordSize) {
        // The block ends inside the record: the rest is the register's empty record (its
        // description blank), and the offset passes the block's end, as a whole record would.
        record.replace(came, kRecordSize - came, BlankRecord().mid(came));
        offset = int(buffer.size()) + kRecordSize - came;
    }
    DecodeFields(Spec()->layout, casio::Casio8500Codec{}, record, 0, row);
    // the flags' places, found once: a save sets them on every one of thousands of rows
    static const std::vector<int> flags = [this] {
        std::vector<int> at;
        for (const char* f : kPluFlags)
            at.push_back(Spec()->layout.columnIndex(QLatin1String(f)));
        return at;
    }();
    static const int code = Spec()->layout.columnIndex(QLatin1String("PLUCode"));
    row[code] = recIndex;
    for (int at : flags)
        row[at] = false;
}

void tEcrPrgCasio6500Plu::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    if (offset < 0 || offset + kRecordSize > buffer.size())
        throw casio::CasioRangeError(QStringLiteral("A record of %1 bytes does not fit at %2").arg(kRecordSize).arg(offset), offset);
    buffer.replace(offset, kRecordSize, QByteArray(kRecordSize, '\0'));
    EncodeFields(Spec()->layout, casio::Casio8500Codec{}, row, buffer, offset);
    offset += kRecordSize;
}

void tEcrPrgCasio6500Plu::CompleteReceivedRow(platform::Table& dataSet, RecordRow& row)
{
    if (BlockNo == 1 && RecordCounter == 1) {
        m_receivedAt = QDateTime::currentDateTime();
        m_saved = KeepSavedCopy() ? SavedColumns::Load(dataSet, *Spec()) : nullptr;
    }
    row.setValue("DtModified", m_receivedAt);
    row.setValue("DtAdded", m_receivedAt);
    if (m_saved)
        m_saved->apply(row);
}

std::optional<std::pair<qint64, qint64>> tEcrPrgCasio6500Plu::RawNumberRange(const FieldSpec& f) const
{
    const casio::NumberRange range = casio::Casio8500Codec{}.numberRange(f.width, f.codec == Codec::Signed);
    return std::pair{range.least, range.most};
}

QString tEcrPrgCasio6500Plu::CheckRow(const RecordRow& row) const
{
    return CheckCasioRow(row, casio::Casio8500Codec{}, '\0');
}
