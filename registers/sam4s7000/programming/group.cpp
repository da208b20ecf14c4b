/*
 * Describes the 13-byte group record and fills an empty table with numbered default groups. Spec()
 * hands out the constant description, in which Number has no bytes of its own.
 */
#include "registers/sam4s7000/programming/group.h"

#include "platform/table/table.h"

namespace {

constexpr FieldSpec kGroupFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Flag("AddToTotal", 12, 1, 6),
};
constexpr IndexSpec kGroupIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
};
constexpr FileSpec kGroup{.className = "tEcrPrgSam4s7000Group",
                          .prgName = "Group",
                          .layout = {kGroupFields, kGroupIndexes, 13},
                          .recordsPerBlock = 99,
                          .fileNumber = 1,
                          .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000Group::Spec() const
{
    return &kGroup;
}

void tEcrPrgSam4s7000Group::FillDefaults(platform::Table& table)
{
    // A single existing row is enough to stop the fill, so a partly filled table is not completed
    // and its numbers cannot clash with the defaults.
    if (table.recordCount() > 0)
        return;
    // Numbers start at 1 and leave no gap, which a send requires of this file.
    for (int number = 1; number <= kGroups; ++number) {
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        table.setValue(QStringLiteral("Description"), QStringLiteral("GROUP%1").arg(number));
        table.setValue(QStringLiteral("AddToTotal"), true);
        table.post();
    }
}
