/*
 * Lays out the two department records as field tables and supplies what the tables cannot express:
 * time stamps on received rows and the default rows. A received department gets its number from
 * its position, so the number column is marked as sent but not read. The two FillDefaults work
 * differently: one builds the complete list of departments, the other completes a single row the
 * caller has already started.
 */
#include "registers/tec1595/programming/dept.h"

#include "platform/table/table.h"

#include <QDateTime>

namespace {

constexpr IndexOptions kDeptIndexOptions = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// Bytes 22, 23 and 25 pack several columns by bit position: single item (bit 0), sign (bit 2) and
// gas (bit 5) together make byte 22 equal 1 + 4 + 32 = 0x25. Moving a bit number changes what the
// register is told without any error here. The three date columns take no bytes of the record.
constexpr FieldSpec kDeptFields[] = {
    // written from the row, read from the record's place in the file
    field::Number("DeptNumber", 0, 1).key().sendOnly(),
    field::Number("LinkedMajorGroup", 1, 1),
    field::Number("LinkedMinorGroup", 2, 1),
    field::Text("Description", 3, 16, 12),
    field::Number("PresetPrice", 19, 3).cents(),
    field::Flag("SingleItem", 22, 1, 0),
    field::Bits("Hash", 22, 1, 1, 1),
    field::Bits("Sign", 22, 1, 2, 1),
    field::Flag("FoodStamp", 22, 1, 3),
    field::Bits("ScaleEntry", 22, 1, 4, 1),
    field::Flag("GasDept", 22, 1, 5),
    field::Flag("SelItem1", 23, 1, 0),
    field::Flag("SelItem2", 23, 1, 1),
    field::Bits("Tare3Entry", 23, 1, 2, 1),
    field::Flag("PrintTaxSymbol", 23, 1, 3),
    field::Bits("CanadaNonTaxQty", 23, 1, 4, 1),
    field::Bits("AlcoholAgeLimit", 23, 1, 5, 1),
    field::Bits("CigaretteAgeLimit", 23, 1, 6, 1),
    field::Number("PriceStatus", 24, 1),
    field::Flag("Tax1", 25, 1, 0),
    field::Flag("Tax2", 25, 1, 1),
    field::Flag("Tax3", 25, 1, 2),
    field::Flag("Tax4", 25, 1, 3),
    tec::field::ScaledAmount("HALO", 26),
    tec::field::ScaledAmount("LALO", 27),
    field::Zeros(28, 3),
    field::Number("LinkedDept", 31, 1),
    field::PcOnly("DtModified", FieldType::DateTime),
    field::PcOnly("DtDeleted", FieldType::DateTime),
    field::PcOnly("DtAdded", FieldType::DateTime),
};

constexpr IndexSpec kDeptIndexes[] = {
    {"", "DeptNumber", IndexOption::Primary},
    {"Description", "Description", kDeptIndexOptions},
    {"LinkedMajorGroup", "LinkedMajorGroup", kDeptIndexOptions},
    {"LinkedMinorGroup", "LinkedMinorGroup", kDeptIndexOptions},
};

// defaultsPerRecord is false here because FillDefaults appends and posts all the rows itself.
constexpr FileSpec kDept{.className = "tEcrPrgTEC1595Dept",
                         .prgName = "Department",
                         .layout = {kDeptFields, kDeptIndexes, 32},
                         .recordsPerBlock = 14,
                         .defaultsPerRecord = false};

// Department 7 at 12.34 with information 80 goes out as 07 00 12 34 80: the price travels as six
// digits of cents.
constexpr FieldSpec kPresetFields[] = {
    field::Number("DeptCode", 0, 1).key(),
    field::Number("Price", 1, 3).cents(),
    field::Number("PresetInfo", 4, 1),
};

constexpr IndexSpec kPresetIndexes[] = {{"", "DeptCode", IndexOption::Primary}};

constexpr FileSpec kDeptPreset{.className = "tEcrPrgTEC1595DeptPresetPrice",
                               .prgName = "Department Preset Price Change",
                               .layout = {kPresetFields, kPresetIndexes, 5},
                               .recordsPerBlock = 99,
                               .capabilities = kCapSend | kCapMaintainList};

constexpr int kDepartments = 99;

}  // namespace

const FileSpec* tEcrPrgTEC1595Dept::Spec() const { return &kDept; }
const FileSpec* tEcrPrgTEC1595DeptPresetPrice::Spec() const { return &kDeptPreset; }

void tEcrPrgTEC1595Dept::ReceivedRow(RecordRow& row)
{
    // The clock is read once a row, so both stamps of a row are equal. DtDeleted is not set.
    const QDateTime now = QDateTime::currentDateTime();
    row.setValue("DtModified", now);
    row.setValue("DtAdded", now);
}

void tEcrPrgTEC1595Dept::FillDefaults(platform::Table& table)
{
    for (int number = 1; number <= kDepartments; ++number) {
        table.append();
        // Clearing has to come before the number and description are set, or it would wipe them;
        // post then stores the finished row before the next append.
        SetRecordColumnsEmpty(table);
        table.setValue("DeptNumber", number);
        table.setValue("Description", QStringLiteral("~D~P%1").arg(number));
        table.post();
    }
}

void tEcrPrgTEC1595DeptPresetPrice::FillDefaults(platform::Table& table)
{
    // An empty list gives code 1. The row is left unposted, so the operator can still change it.
    table.setValue("DeptCode", table.recordCount() + 1);
    table.setValue("Price", 0);
    table.setValue("PresetInfo", 0);
}
