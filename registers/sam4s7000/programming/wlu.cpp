#include "registers/sam4s7000/programming/wlu.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/memallocation.h"

#include <cmath>

namespace {

constexpr FieldSpec kWluFields[] = {
    field::PcOnly("WluNumber", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Number("LinkedWlu", 12, 2),
    field::Number("CondChoices", 14, 1),
    field::Number("ItemCount", 15, 2),
    field::Flag("AllowCondiment", 17, 1, 6),
    field::Flag("AllowPlu", 17, 1, 5),
    field::Flag("AllowFunction", 17, 1, 4),
    field::Flag("CondMultiply", 17, 1, 2),
    field::Flag("ExitTable", 17, 1, 1),
    field::Bits("SortOrder", 18, 1, 5, 2),
};
constexpr IndexSpec kWluIndexes[] = {
    {"", "WluNumber", IndexOption::Primary},
    {"Description", "Description", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
constexpr FileSpec kWlu{.className = "tEcrPrgSam4s7000Wlu",
                        .prgName = "WLU",
                        .layout = {kWluFields, kWluIndexes, tEcrPrgSam4s7000Wlu::kHeaderBytes},
                        .fileNumber = 57,
                        .defaultsPerRecord = false};

constexpr FieldSpec kLineFields[] = {
    field::PcOnly("WluNumber", FieldType::Integer),
    field::PcOnly("ItemNumber", FieldType::Float),
    field::PcOnly("ItemType", FieldType::Integer),
    field::PcOnly("ItemCode", FieldType::Float),
};
constexpr IndexSpec kLineIndexes[] = {{"", "WluNumber;ItemNumber", IndexOption::Primary}};
constexpr RecordLayout kLines{kLineFields, kLineIndexes, 0};

constexpr int kFunction = 2;
constexpr int kLastType = 2;

int lineAt(int line)
{
    return tEcrPrgSam4s7000Wlu::kHeaderBytes + tEcrPrgSam4s7000Wlu::kLineBytes * (line - 1);
}

int codeWidth(int type)
{
    return type == kFunction ? 2 : 7;
}

// Why a line's item type is none the register knows ("ItemType: <reason>"), or nothing; a
// save and a send refuse the same types.
QString typeFault(qint64 type)
{
    if (type >= 0 && type <= kLastType)
        return {};
    return QStringLiteral("ItemType: %1 is no item type (0 PLU, 1 condiment, 2 function)").arg(type);
}

}  // namespace

platform::NumberRule tEcrPrgSam4s7000Wlu::LineCodeRule(qint64 itemType)
{
    const auto [least, most] = DigitsRange(2 * codeWidth(int(itemType)), false);
    return platform::numberRule(0, least, most);
}

const FileSpec* tEcrPrgSam4s7000Wlu::Spec() const
{
    return &kWlu;
}

void tEcrPrgSam4s7000Wlu::FillDefaults(platform::Table& table)
{
    const std::pair<const char*, QVariant> defaults[] = {
        {"WluNumber", table.maxOf(QStringLiteral("WluNumber")).toInt() + 1},
        {"Description", QStringLiteral("WLU#")},
        {"LinkedWlu", 0},
        {"CondChoices", 0},
        {"ItemCount", 0},
        {"AllowCondiment", false},
        {"AllowPlu", false},
        {"AllowFunction", false},
        {"CondMultiply", false},
        {"ExitTable", true},
        {"SortOrder", 0},
    };
    for (const auto& [column, value] : defaults)
        table.setValue(QLatin1String(column), value);
}

FieldDefs tEcrPrgSam4s7000Wlu::GetDetailFieldDefs() const
{
    return kLines.fieldDefs();
}

IndexDefs tEcrPrgSam4s7000Wlu::GetDetailIndexDefs() const
{
    return kLines.indexDefs();
}

QString tEcrPrgSam4s7000Wlu::GetDetailTableName()
{
    return DetailTableNamed(ClassName() + QStringLiteral("Items"));
}

void tEcrPrgSam4s7000Wlu::PrgFlToTbl(tWorkFile& workFile, platform::Table& table)
{
    ForgetAllocatedParts();
    m_received.clear();
    try {
        tEcrPrgSam4s7000Allocated::PrgFlToTbl(workFile, table);
    } catch (...) {
        m_received.clear();
        throw;
    }
}

void tEcrPrgSam4s7000Wlu::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    const int lines = linesPerWlu();
    RequireWholeRecord(buffer, start, recIndex);
    tEcrPrgSam4s7000Allocated::DecodeRecord(row, buffer, offset, recIndex);
    std::vector<Line> read(static_cast<size_t>(lines));
    for (int n = 1; n <= lines; ++n) {
        const int pos = start + lineAt(n);
        Line& line = read[size_t(n - 1)];
        line.type = int(sam4s::readBits(buffer, pos, 5, 2));
        // the two bits can carry a fourth type, one no send would take back
        if (const QString fault = typeFault(line.type); !fault.isEmpty())
            throw ERecMismatch(QStringLiteral("%1, record %2: line %3, %4")
                                   .arg(GetPrgName())
                                   .arg(RowNumber(recIndex))
                                   .arg(n)
                                   .arg(fault));
        line.code = sam4s::readBcd(buffer, pos + 1, codeWidth(line.type), false);
    }
    m_received.emplace_back(RowNumber(recIndex), std::move(read));
    offset = start + kHeaderBytes + kLineBytes * lines;
}

void tEcrPrgSam4s7000Wlu::EndDecode(platform::Table& dataSet)
{
    tEcrPrgSam4s7000Allocated::EndDecode(dataSet);
    // Inside the save's transaction, so the lines go in or fail with the WLUs; emptied even
    // when the register held no WLU.
    auto lines = OpenDetailTable(dataSet.folder());
    platform::Transaction transaction = lines->session().transaction();
    lines->emptyTable();
    for (const auto& [wlu, read] : m_received) {
        for (size_t i = 0; i < read.size(); ++i) {
            lines->append();
            lines->setValue(QStringLiteral("WluNumber"), wlu);
            lines->setValue(QStringLiteral("ItemNumber"), double(i + 1));
            lines->setValue(QStringLiteral("ItemType"), read[i].type);
            lines->setValue(QStringLiteral("ItemCode"), double(read[i].code));
            lines->post();
        }
    }
    transaction.commit();
    lines->close();
    m_received.clear();
}

void tEcrPrgSam4s7000Wlu::loadLinesToSend(const QString& folder)
{
    m_toSend.clear();
    const int perWlu = linesPerWlu();
    auto lines = OpenDetailTable(folder);
    for (bool more = lines->first(); more; more = lines->next()) {
        const int wlu = lines->value(QStringLiteral("WluNumber")).toInt();
        const double number = lines->value(QStringLiteral("ItemNumber")).toDouble();
        const qint64 type = lines->value(QStringLiteral("ItemType")).toLongLong();
        const double code = lines->value(QStringLiteral("ItemCode")).toDouble();
        const QString where = QStringLiteral("Got Exception Converting Data, Aborting: %1 %2, line %3")
                                  .arg(GetPrgName())
                                  .arg(wlu)
                                  .arg(number);
        if (number != std::floor(number) || number < 1 || number > perWlu)
            throw sam4s::RangeError(QStringLiteral("%1, ItemNumber: the register holds lines 1 to %2 a WLU")
                                        .arg(where)
                                        .arg(perWlu));
        if (const QString fault = typeFault(type); !fault.isEmpty())
            throw sam4s::RangeError(QStringLiteral("%1, %2").arg(where, fault));
        // a code goes out as the user typed it or not at all: 1.5 is no PLU 2
        if (const QString finer = FinerThan(QStringLiteral("ItemCode"), lines->value(QStringLiteral("ItemCode")), 0);
            !finer.isEmpty())
            throw sam4s::RangeError(QStringLiteral("%1, %2").arg(where, finer));
        const platform::NumberRule rule = LineCodeRule(type);
        if (code < double(rule.least) || code > double(rule.most))
            throw sam4s::RangeError(QStringLiteral("%1, ItemCode: %2 does not fit its %3 bytes")
                                        .arg(where)
                                        .arg(QString::number(code, 'g', 17))
                                        .arg(codeWidth(int(type))));
        m_toSend[wlu][int(number)] = {int(type), qint64(code)};
    }
    lines->close();
}

void tEcrPrgSam4s7000Wlu::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (blockNo == GetFirstDataBlock() - 1) {
        ForgetAllocatedParts();
        loadLinesToSend(dataSet.folder());   // every line checked before the first byte
    }
    tEcrPrgSam4s7000Allocated::EncodeBlock(block, blockNo, dataSet, length);
}

void tEcrPrgSam4s7000Wlu::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int lines = linesPerWlu();
    const int size = kHeaderBytes + kLineBytes * lines;
    if (offset < 0 || offset + size > buffer.size())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2: the record lies "
                                               "outside the block")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex)));
    const int start = offset;
    buffer.replace(start, size, QByteArray(size, '\0'));
    tEcrPrgSam4s7000Allocated::EncodeRecord(buffer, row, offset, recIndex);
    const auto found = m_toSend.find(row.value("WluNumber").toInt());
    if (found != m_toSend.end()) {
        for (const auto& [n, line] : found->second) {
            sam4s::writeBits(buffer, start + lineAt(n), 5, 2, line.type);
            sam4s::writeBcd(buffer, start + lineAt(n) + 1, codeWidth(line.type), line.code, false);
        }
    }
    offset = start + size;
}
