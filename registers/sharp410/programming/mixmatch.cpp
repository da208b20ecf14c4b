/*
 * Describes two small Sharp 410 and 420 files, the ten mix-and-match tables and the one-record
 * PBLU code range, as constant field and index lists for the base class to work from. The classes
 * add what the lists can't say: default rows, the range of table numbers and checks on a row. Each
 * check looks at its own rule first and then passes the row on to the base class.
 */
#include "registers/sharp410/programming/mixmatch.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

// Positions count characters of the record: 0302001234 is table 3, two items and 1234 cents, that
// is 12.34. Description takes no place in it.
constexpr FieldSpec kMixMatchFields[] = {
    field::Number("TableNumber", 0, 2),
    field::PcOnly("Description", FieldType::String, 15),
    field::Number("MatchCount", 2, 2),
    field::Number("AdjustAmount", 4, 6).cents(),
};
constexpr IndexSpec kMixMatchIndexes[] = {
    {"", "TableNumber", IndexOption::Primary},
    {"Description", "Description", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
// The two groups add up to 10, the layout size below; a new field must change both.
constexpr qint16 kMixMatchSections[] = {2, 8};

constexpr FileSpec mixMatchSpec(const char* className)
{
    // The saved copy is kept because a record from the register has no description to give back.
    return {.className = className,
            .prgName = "Mix And Match",
            .layout = {kMixMatchFields, kMixMatchIndexes, 10},
            .fileNumber = 21,
            .prgNumber = 12,
            .keepSavedCopy = true,
            .defaultsPerRecord = false};
}

constexpr FileSpec kMixMatch410 = mixMatchSpec("tEcrPrgSharp410MixMatch");
constexpr FileSpec kMixMatch420 = mixMatchSpec("tEcrPrgSharp420MixMatch");

constexpr FieldSpec kPbluFields[] = {
    field::Number("StartCode", 0, 4),
    field::Number("EndCode", 4, 4),
    field::Number("CurrentCode", 8, 4),
};
constexpr IndexSpec kPbluIndexes[] = {{"", "StartCode", IndexOption::Primary}};

constexpr FileSpec pbluSpec(const char* className)
{
    return {.className = className,
            .prgName = "PBLU Code Format",
            .layout = {kPbluFields, kPbluIndexes, 12},
            .fileNumber = 233,
            .prgNumber = 13,
            .defaultsPerRecord = false};
}

constexpr FileSpec kPblu410 = pbluSpec("tEcrPrgSharp410PBLU");
constexpr FileSpec kPblu420 = pbluSpec("tEcrPrgSharp420PBLU");

} // namespace

const FileSpec* tEcrPrgSharp410MixMatch::Spec() const { return &kMixMatch410; }
const FileSpec* tEcrPrgSharp420MixMatch::Spec() const { return &kMixMatch420; }
std::span<const qint16> tEcrPrgSharp410MixMatch::Sections() const { return kMixMatchSections; }

int tEcrPrgSharp410MixMatch::GetRecordSize() const
{
    return HeaderSectionsSum();
}

void tEcrPrgSharp410MixMatch::FillDefaults(platform::Table& table)
{
    // Only the number is set; the empty count and amount go out as zeros, so table 3 is sent as
    // 0300000000.
    InsertDefaultTable(table, kTables, [](RecordRow& row, int number) { row.setValue("TableNumber", number); });
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410MixMatch::ColumnRange(QLatin1String column) const
{
    if (column == QLatin1String("TableNumber"))
        return std::pair<qint64, qint64>{1, kTables};
    return tEcrPrgSharp410::ColumnRange(column);
}

QString tEcrPrgSharp410MixMatch::CheckRow(const RecordRow& row) const
{
    // An empty amount passes. A negative one is refused because the six digits have no place for a
    // minus.
    const QVariant amount = row.value("AdjustAmount");
    if (!amount.isNull() && amount.toDouble() < 0)
        return QStringLiteral("AdjustAmount %1 is below 0: the register keeps no sign").arg(amount.toString());
    return tEcrPrgSharp410::CheckRow(row);
}

// Only an insert is counted, so with ten rows stored an append is refused while an edit of one of
// them goes through.
QString tEcrPrgSharp410MixMatch::CheckTableRow(const platform::Table& table) const
{
    // Counting the rows moves no cursor; the table layer only lacks a const count.
    if (table.state() == platform::Table::State::Insert && const_cast<platform::Table&>(table).recordCount() >= kTables)
        return QStringLiteral("Table Only allows 10 Records");
    return tEcrPrgSharp410::CheckTableRow(table);
}

const FileSpec* tEcrPrgSharp410PBLU::Spec() const { return &kPblu410; }
const FileSpec* tEcrPrgSharp420PBLU::Spec() const { return &kPblu420; }

void tEcrPrgSharp410PBLU::FillDefaults(platform::Table& table)
{
    // CurrentCode stays empty and is sent as 0000, so the default record is 000110000000.
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        row.setValue("StartCode", 1);
        row.setValue("EndCode", 1000);
    });
}

void RegisterSharp410MixMatchClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp410MixMatch>();
    EcrPrgClasses().add<tEcrPrgSharp420MixMatch>();
    EcrPrgClasses().add<tEcrPrgSharp410PBLU>();
    EcrPrgClasses().add<tEcrPrgSharp420PBLU>();
}
