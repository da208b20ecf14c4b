#pragma once
// The tables of the QuickBooks maps, declared once. Each register (machine) keeps, per file
// class it maps, a table of maps, a table of map items and (PLU, financial, group maps) one
// row of map-wide settings per map, all in the module folder and named
// "<machine id>.<class>QBMap", "...QBMapItems", "...QBDepTax|QBClass|QBAccts".
//
// Every column that receives a QuickBooks name (item, account, customer, vendor) is as wide as
// the lists it is chosen from (62), and every column copying a register text is 32 wide (the
// widest register text is 24): a name cut to fit would never match again when the polls are
// written for QuickBooks. A class name is 31 wide, as the class list.

#include "engine/recordlayout.h"

#include <QString>
#include <QStringList>

#define QB_COLUMN(Name, Type, ...) inline constexpr FieldSpec Name = field::PcOnly(#Name, FieldType::Type, ##__VA_ARGS__)

namespace qb {

namespace MapColumns {   // "<id>.<class>QBMap"
QB_COLUMN(MapNum, Integer);
QB_COLUMN(MapName, String, 20);
inline constexpr FieldSpec kFields[] = {MapNum, MapName};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum", IndexOption::Primary | IndexOption::CaseInsensitive},
                                         {"MapName", "MapName", IndexOption::Unique | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace MapColumns

// The time-keeping maps: the table numbers them itself, and a deleted map's number is never
// given again (its items would otherwise come back under a new map).
namespace TimeKeepingMapColumns {
QB_COLUMN(MapNum, AutoInc);
QB_COLUMN(MapName, String, 20);
inline constexpr FieldSpec kFields[] = {MapNum, MapName};
inline constexpr RecordLayout kLayout{kFields, MapColumns::kIndexes};
}  // namespace TimeKeepingMapColumns

namespace PluMapItemColumns {   // PLU map items
QB_COLUMN(MapNum, Integer);
QB_COLUMN(PLUCode, Float);
QB_COLUMN(Description, String, 32);
QB_COLUMN(QBItem, String, 62);
inline constexpr FieldSpec kFields[] = {MapNum, PLUCode, Description, QBItem};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum;PLUCode", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace PluMapItemColumns

namespace PluMapSettingsColumns {   // "...QBDepTax"
QB_COLUMN(MapNum, Integer);
QB_COLUMN(DepAcct, String, 62);
QB_COLUMN(TaxAcct, String, 62);
inline constexpr FieldSpec kFields[] = {MapNum, DepAcct, TaxAcct};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace PluMapSettingsColumns

namespace FinancialMapItemColumns {   // financial map items
QB_COLUMN(MapNum, Integer);
QB_COLUMN(DataItem, String, 32);
QB_COLUMN(DebitAcct, String, 62);
QB_COLUMN(CreditAcct, String, 62);
QB_COLUMN(VendCustName, String, 62);
inline constexpr FieldSpec kFields[] = {MapNum, DataItem, DebitAcct, CreditAcct, VendCustName};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum;DataItem", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace FinancialMapItemColumns

namespace FinancialMapSettingsColumns {   // "...QBClass"
QB_COLUMN(MapNum, Integer);
QB_COLUMN(ClassName, String, 31);
inline constexpr FieldSpec kFields[] = {MapNum, ClassName};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace FinancialMapSettingsColumns

namespace GroupMapItemColumns {   // group map items
QB_COLUMN(MapNum, Integer);
QB_COLUMN(GroupNum, Integer);
QB_COLUMN(GroupName, String, 32);
QB_COLUMN(ClassName, String, 31);
inline constexpr FieldSpec kFields[] = {MapNum, GroupNum, GroupName, ClassName};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum;GroupNum", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace GroupMapItemColumns

namespace GroupMapSettingsColumns {   // "...QBAccts"
QB_COLUMN(MapNum, Integer);
QB_COLUMN(IncAcct, String, 62);
QB_COLUMN(TotalAcct, String, 62);
inline constexpr FieldSpec kFields[] = {MapNum, IncAcct, TotalAcct};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace GroupMapSettingsColumns

// Time-keeping map items: an employee and one of the job codes the employee clocks in under,
// with the payroll items and the QuickBooks employee. Only the Sam4s 7000 keeps time for
// QuickBooks, so this is its layout (job codes and overtime).
namespace TimeKeepingMapItemColumns {
QB_COLUMN(MapNum, Integer);
QB_COLUMN(EmployeeNum, Integer);
QB_COLUMN(JobCode, String, 18);
QB_COLUMN(IncludeOT, Boolean);
QB_COLUMN(QBPayItem, String, 62);
QB_COLUMN(QBEmployee, String, 62);
QB_COLUMN(OTPayItem, String, 62);
inline constexpr FieldSpec kFields[] = {MapNum, EmployeeNum, JobCode, IncludeOT, QBPayItem, QBEmployee, OTPayItem};
inline constexpr IndexSpec kIndexes[] = {{"", "MapNum;EmployeeNum;JobCode", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace TimeKeepingMapItemColumns

// What a map type's screen and tables are: the items and settings layouts, the register
// field that keys an item, the item fields that must be filled before the screen closes, and
// the messages of the type.
struct MapKind {
    int type;
    const char* title;
    const RecordLayout* maps;       // MapNum AutoInc: the table numbers new maps itself
    const RecordLayout* items;
    const RecordLayout* settings;   // null: the type keeps no map-wide settings
    const char* settingsSuffix;
    const char* itemKey;            // item field matched against the register row
    QStringList requiredItemFields;
    const char* noRegisterTable;    // the register table cannot be opened; empty: a warning naming it
    const char* mapsError;
    const char* itemsError;
    const char* settingsError;
};
// The kinds by map type; null for an unknown type.
const MapKind* mapKind(int type);

// "<id>.<class>QBMap", "<id>.<class>QBMapItems", "<id>.<class><suffix>".
// Map names match ignoring case, every letter's ("édition" is "Édition"), not only ASCII's.
bool sameMapName(const QString& a, const QString& b);

QString mapsTableName(const QString& machineId, const QString& className);
QString mapItemsTableName(const QString& machineId, const QString& className);
QString mapSettingsTableName(const QString& machineId, const QString& className, const MapKind& kind);

}  // namespace qb

#undef QB_COLUMN
