#include "registers/sharp600/programming/glu.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

constexpr FieldSpec kGluFields[] = {
    field::PcOnly("GluStartCode", FieldType::Integer),
    field::PcOnly("GluEndCode", FieldType::Integer),
    field::PcOnly("GluTime", FieldType::Time),
    field::PcOnly("DriveCode", FieldType::Integer),
    field::PcOnly("DriveStartCode", FieldType::Integer),
    field::PcOnly("DriveEndCode", FieldType::Integer),
};
constexpr IndexSpec kGluIndexes[] = {{"", "", IndexOption::Primary}};   // the row order

constexpr FileSpec gluSpec(const char* className, int prgNumber)
{
    return {.className = className,
            .prgName = "GLU Table",
            .layout = {kGluFields, kGluIndexes, 0},
            .prgNumber = prgNumber,
            .capabilities = kCapMaintainList,
            .defaultsPerRecord = false};
}
constexpr FileSpec kGlu600 = gluSpec("tEcrPrgSharp600GLU", 9);
constexpr FileSpec kGlu700 = gluSpec("tEcrPrgSharp700GLU", 16);

constexpr int kGluHighestCode = 9999;
const char* const kGluCodes[] = {"GluStartCode", "GluEndCode", "DriveCode", "DriveStartCode", "DriveEndCode"};

} // namespace

const FileSpec* tEcrPrgSharp600GLU::Spec() const { return &kGlu600; }
const FileSpec* tEcrPrgSharp700GLU::Spec() const { return &kGlu700; }

void tEcrPrgSharp600GLU::FillDefaults(platform::Table& table)
{
    InsertDefaultTable(table, 1, [](RecordRow& row, int) {
        for (const char* code : kGluCodes)
            row.setValue(code, 0);
        row.setValue("GluTime", QTime(0, 0));
    });
}

QString tEcrPrgSharp600GLU::CheckRow(const RecordRow& row) const
{
    for (const char* code : kGluCodes) {
        const QVariant& value = row.value(code);
        if (!value.isNull() && (value.toLongLong() < 0 || value.toLongLong() > kGluHighestCode))
            return QStringLiteral("%1 %2 is not a code of 0 to %3").arg(QLatin1String(code), value.toString()).arg(kGluHighestCode);
    }
    const auto endBeforeStart = [&row](const char* start, const char* end) {
        const QVariant& from = row.value(start);
        const QVariant& to = row.value(end);
        return !from.isNull() && !to.isNull() && to.toInt() < from.toInt();
    };
    if (endBeforeStart("GluStartCode", "GluEndCode"))
        return QStringLiteral("GluEndCode %1 comes before GluStartCode %2")
            .arg(row.value("GluEndCode").toString(), row.value("GluStartCode").toString());
    if (endBeforeStart("DriveStartCode", "DriveEndCode"))
        return QStringLiteral("DriveEndCode %1 comes before DriveStartCode %2")
            .arg(row.value("DriveEndCode").toString(), row.value("DriveStartCode").toString());
    return {};
}

void RegisterSharp600GluClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600GLU>();
    EcrPrgClasses().add<tEcrPrgSharp700GLU>();
}
