#include "registers/casio8500/programming/pulldown.h"

#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <QLocale>

using casio::CasioRangeError;

namespace {

// The stay-down values are the two digits of byte 18, as the register reads them.
constexpr FieldSpec kPulldownFields[] = {
    field::PcOnly("PdNumber", FieldType::Integer),
    field::Text("Description", 0, 16),
    casio8500::Digits("MinStayDown", 18, 1, 4, 1),
    casio8500::Digits("MaxStayDown", 18, 1, 0, 1),
    field::Zeros(16, 2),
    field::Zeros(179, 4),
};
constexpr IndexSpec kPulldownIndexes[] = {{"", "PdNumber", IndexOption::Primary}};

constexpr FieldSpec kItemFields[] = {
    field::PcOnly("PdNumber", FieldType::Integer),
    field::PcOnly("ListNumber", FieldType::Integer),
    field::PcOnly("ItemType", FieldType::Integer),
    field::PcOnly("ItemCode", FieldType::Float),
};
constexpr IndexSpec kItemIndexes[] = {{"", "PdNumber;ListNumber", IndexOption::Primary}};
constexpr RecordLayout kItems{kItemFields, kItemIndexes, 0};

constexpr quint8 kPulldownDescriptor[] = {
    0x63, 0x00, 0x1A, 0x00, 0x2E, 0x2E, 0x00, 0x00, 0x06, 0x10, 0x07, 0x03,
    0x2D, 0x04, 0x2E, 0x04, 0x2F, 0x04, 0x30, 0x04, 0x31, 0x04, 0x32, 0x04,
    0x33, 0x04, 0x34, 0x04, 0x35, 0x04, 0x36, 0x04, 0x37, 0x04, 0x38, 0x04,
    0x39, 0x04, 0x3A, 0x04, 0x3B, 0x04, 0x3C, 0x04, 0x3D, 0x04, 0x3E, 0x04,
    0x3F, 0x04, 0x40, 0x04, 0x41, 0x04, 0x42, 0x04, 0x43, 0x04, 0x44, 0x04,
    0x45, 0x04, 0x46, 0x04, 0x47, 0x04, 0x48, 0x04, 0x49, 0x04, 0x4A, 0x04,
    0x4B, 0x04, 0x4C, 0x04, 0x4D, 0x04, 0x4E, 0x04, 0x4F, 0x04, 0x50, 0x04,
    0x51, 0x04, 0x52, 0x04, 0x53, 0x04, 0x54, 0x04, 0x6E, 0x01, 0x6F, 0x01,
    0x70, 0x01, 0x71, 0x01, 0x46, 0x00, 0x1A, 0x01, 0x00, 0x01, 0x00, 0xB7,
    0x00, 0x01, 0x00, 0x28,
};

// The register's first packet of the file has 134 bytes before its records by the system
// that defined the file, 3 fewer than the other files' rule gives (137). Kept until a
// register's own packet says otherwise.
constexpr Casio8500FileSpec kPulldown{.file = {.className = "tEcrPrgCasio8500PulldownGroup",
                                               .prgName = "Pulldown Group",
                                               .layout = {kPulldownFields, kPulldownIndexes, 183},
                                               .prgNumber = 26,
                                               .capabilities = kCapSend | kCapSave | kCapMaintainList},
                                      .fileCode = "0026",
                                      .headerSize = 134,
                                      .descriptor = kPulldownDescriptor};

constexpr int itemAt(int place) { return 19 + 4 * (place - 1); }
constexpr qint64 kMaxItemValue = 9999;   // four digits

}  // namespace

const Casio8500FileSpec* tEcrPrgCasio8500PulldownGroup::CasioSpec() const { return &kPulldown; }
FieldDefs tEcrPrgCasio8500PulldownGroup::GetDetailFieldDefs() const { return kItems.fieldDefs(); }
IndexDefs tEcrPrgCasio8500PulldownGroup::GetDetailIndexDefs() const { return kItems.indexDefs(); }

QString tEcrPrgCasio8500PulldownGroup::GetDetailTableName()
{
    return DetailTableNamed(ClassName() + QStringLiteral("Items"));
}

QString tEcrPrgCasio8500PulldownGroup::ItemFault(int group, int place, qint64 type, double code)
{
    const QString where = QStringLiteral("Pulldown Group %1, item %2").arg(group).arg(place);
    if (place < 1 || place > kItemsPerGroup)
        return QStringLiteral("%1: a group holds places 1 to %2").arg(where).arg(kItemsPerGroup);
    // named as the group's list shows an item, the number as the record holds it (never in
    // an exponent's form), and the rule the register's four digits make
    if (type < 0 || type > kMaxItemValue)
        return QStringLiteral("%1: the item's type %2 is not one of 0 to %3").arg(where).arg(type).arg(kMaxItemValue);
    if (code < 0 || code > kMaxItemValue || code != qint64(code))
        return QStringLiteral("%1: the code %2 is not a whole number from 0 to %3, the register's four digits")
            .arg(where, QLocale::c().toString(code, 'f', QLocale::FloatingPointShortest))
            .arg(kMaxItemValue);
    return {};
}

void tEcrPrgCasio8500PulldownGroup::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    if (BlockNo == 1) {
        m_received.clear();
        m_folder = dataSet.folder();
    }
    tEcrPrgCasio8500::DecodeBlock(dataSet, block);
}

void tEcrPrgCasio8500PulldownGroup::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    tEcrPrgCasio8500::DecodeRecord(row, buffer, offset, recIndex);
    QByteArray record(casio::kBufferSize, '\0');
    int at = start;
    casio::decodeRunLength(buffer, int(buffer.size()), record, at, GetRecordSize());
    // A byte that is no packed decimal is read as the register reads it (1C is 22), as in
    // every other file, and the log names the item and the values it got.
    Group group{};
    for (int place = 1; place <= kItemsPerGroup; ++place) {
        const int pos = itemAt(place);
        const Item item{int(casio::readBcd(record, pos + 2, 2)), casio::readBcd(record, pos, 2)};
        group[size_t(place - 1)] = item;
        if (const int odd = casio::nonBcdByte(record, pos, 4); odd >= 0)
            ReceiveNotes << QStringLiteral("%1, record %2, item %3: byte %4 holds %5, which is no packed decimal; "
                                           "read as ItemType %6, ItemCode %7")
                                .arg(GetPrgName())
                                .arg(recIndex)
                                .arg(place)
                                .arg(odd)
                                .arg(QString::fromLatin1(record.mid(odd, 1).toHex().toUpper()))
                                .arg(item.type)
                                .arg(item.code);
    }
    if (recIndex > 0)
        m_received.push_back(group);
}

void tEcrPrgCasio8500PulldownGroup::AfterPrgFlToTbl(tWorkFile& workFile)
{
    tEcrPrgCasio8500::AfterPrgFlToTbl(workFile);
    // Every group's 40 places, empty ones included, in one transaction of the items table:
    // a failure leaves the items as they were.
    auto items = OpenDetailTable(m_folder);
    platform::Transaction transaction = items->session().transaction();
    items->emptyTable();
    for (size_t g = 0; g < m_received.size(); ++g) {
        for (int place = 1; place <= kItemsPerGroup; ++place) {
            const Item& item = m_received[g][size_t(place - 1)];
            items->append();
            items->setValue(QStringLiteral("PdNumber"), int(g) + 1);
            items->setValue(QStringLiteral("ListNumber"), place);
            items->setValue(QStringLiteral("ItemType"), item.type);
            items->setValue(QStringLiteral("ItemCode"), double(item.code));
            items->post();
        }
    }
    transaction.commit();
    items->close();
    m_received.clear();
}

void tEcrPrgCasio8500PulldownGroup::loadItemsToSend(const QString& folder)
{
    m_toSend.clear();
    auto items = OpenDetailTable(folder);
    for (bool more = items->first(); more; more = items->next()) {
        const int group = items->value(QStringLiteral("PdNumber")).toInt();
        const int place = items->value(QStringLiteral("ListNumber")).toInt();
        const qint64 type = items->value(QStringLiteral("ItemType")).toLongLong();
        const double code = items->value(QStringLiteral("ItemCode")).toDouble();
        if (const QString fault = ItemFault(group, place, type, code); !fault.isEmpty())
            throw CasioRangeError(fault, -1);
        m_toSend[group][size_t(place - 1)] = {int(type), qint64(code)};
    }
    items->close();
}

void tEcrPrgCasio8500PulldownGroup::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (blockNo == 0)
        loadItemsToSend(dataSet.folder());   // every item checked before the first byte
    tEcrPrgCasio8500::EncodeBlock(block, blockNo, dataSet, length);
}

void tEcrPrgCasio8500PulldownGroup::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int start = offset;
    tEcrPrgCasio8500::EncodeRecord(buffer, row, offset, recIndex);
    // Each place by its number; a place the group has no row for goes out empty.
    const auto found = m_toSend.find(row.value("PdNumber").toInt());
    for (int place = 1; place <= kItemsPerGroup; ++place) {
        const Item item = found == m_toSend.end() ? Item{} : found->second[size_t(place - 1)];
        casio::writeBcd(buffer, start + itemAt(place), 2, item.code);
        casio::writeBcd(buffer, start + itemAt(place) + 2, 2, item.type);
    }
}
