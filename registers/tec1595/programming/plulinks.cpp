/*
 * Lays out four small PLU files and fills their default rows. In three of them the row number is a
 * PC-only column and a record holds just its value, so the order of the rows carries the meaning;
 * the price change file instead sends the PLU code in each record. The numbered files create their
 * whole list in one FillDefaults call, whereas the price file only sets values in a row that its
 * caller has opened.
 */
#include "registers/tec1595/programming/plulinks.h"

#include "registers/tec1595/programming/numberedrows.h"

namespace {

constexpr IndexOptions kCodeIndexOptions = IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive;

// Number has no offset and is not sent: the 7 record bytes are the code alone. PositionColumn
// names the same column, so the two spellings must agree.
constexpr FieldSpec kLinkFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Number("PLUCode", 0, 7).as(FieldType::Float),
};
constexpr IndexSpec kLinkIndexes[] = {{"", "Number", IndexOption::Primary}, {"PLUCode", "PLUCode", kCodeIndexOptions}};
// The 99 slots arrive as blocks of 67 and 32 records. This count does not govern sending, where
// RecordsInSentBlock gives 64.
constexpr FileSpec kLink{.className = "tEcrPrgTEC1595LinkPLU",
                         .prgName = "Link-PLU",
                         .layout = {kLinkFields, kLinkIndexes, 7},
                         .recordsPerBlock = 67,
                         .defaultsPerRecord = false};

constexpr FieldSpec kPresetKeyFields[] = {
    field::PcOnly("KeyNumber", FieldType::Integer),
    field::Number("PLUCode", 0, 7).as(FieldType::Float),
};
constexpr IndexSpec kPresetKeyIndexes[] = {{"", "KeyNumber", IndexOption::Primary}};
// Received blocks hold 67, 67, 67 and 49 keys; sent at 40 a block, the 250 keys take seven blocks,
// the last with 10.
constexpr FileSpec kPresetKeys{.className = "tEcrPrgTEC1595PLUPreset1",
                               .prgName = "PLU Preset-Code Key",
                               .layout = {kPresetKeyFields, kPresetKeyIndexes, 7},
                               .recordsPerBlock = 67,
                               .capabilities = kCapSend | kCapSave | kCapMaintainList,
                               .defaultsPerRecord = false};

// PLUCode is marked as the key because here the record itself says which PLU it is for. The widths
// 7 + 3 + 1 + 1 make up the 12 bytes given below.
constexpr FieldSpec kPriceFields[] = {
    field::Number("PLUCode", 0, 7).as(FieldType::Float).key(),
    field::Number("Price", 7, 3).cents(),
    field::Number("PresetInfo", 10, 1),
    field::Number("WholePkgQty", 11, 1),
};
constexpr IndexSpec kPriceIndexes[] = {{"", "PLUCode", IndexOption::Primary}};
constexpr FileSpec kPrice{.className = "tEcrPrgTEC1595PLUPrice",
                          .prgName = "PLU Preset Price Change",
                          .layout = {kPriceFields, kPriceIndexes, 12},
                          .recordsPerBlock = 100,
                          .capabilities = kCapSend | kCapMaintainList | kCapPartialSend,
                          .group = "PLU"};

// Signed, unlike the prices above, since an entry can lower a price as well as raise it.
constexpr FieldSpec kDiscFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Signed("PriceChange", 0, 4).cents(),
};
constexpr IndexSpec kDiscIndexes[] = {{"", "Number", IndexOption::Primary}};
// 99 records a block equals kTables, so the whole list fits in one block of 396 bytes.
constexpr FileSpec kDisc{.className = "tEcrPrgTEC1595PLUDiscMarkup",
                         .prgName = "PLU Price $ Discount/Markup",
                         .layout = {kDiscFields, kDiscIndexes, 4},
                         .recordsPerBlock = 99,
                         .group = "PLU",
                         .defaultsPerRecord = false};

constexpr int kUnassignedKeys = 120;   // keys past these ring PLU (key - 120)

}  // namespace

const FileSpec* tEcrPrgTEC1595LinkPLU::Spec() const { return &kLink; }
const FileSpec* tEcrPrgTEC1595PLUPreset1::Spec() const { return &kPresetKeys; }
const FileSpec* tEcrPrgTEC1595PLUPrice::Spec() const { return &kPrice; }
const FileSpec* tEcrPrgTEC1595PLUDiscMarkup::Spec() const { return &kDisc; }

void tEcrPrgTEC1595LinkPLU::FillDefaults(platform::Table& table)
{
    // Makes all kSlots rows, since the link file goes out only as a full list; code 0 marks a slot
    // without a PLU.
    tec1595::InsertNumberedRows(table, "Number", kSlots, [](platform::Table& t, int) { t.setValue("PLUCode", 0); });
}

void tEcrPrgTEC1595PLUPreset1::FillDefaults(platform::Table& table)
{
    // The comparison is strict: key 120 still gets 0, and key 121 gets 121 - 120 = 1.
    tec1595::InsertNumberedRows(table, "KeyNumber", kKeys, [](platform::Table& t, int key) {
        t.setValue("PLUCode", key > kUnassignedKeys ? key - kUnassignedKeys : 0);
    });
    table.last();
}

void tEcrPrgTEC1595PLUPrice::FillDefaults(platform::Table& table)
{
    // Nothing is appended or posted here, so the caller must have the new row open and post it
    // afterwards.
    table.setValue("PLUCode", 1);
    table.setValue("Price", 0);
    table.setValue("PresetInfo", 0);
    table.setValue("WholePkgQty", 0);
}

void tEcrPrgTEC1595PLUDiscMarkup::FillDefaults(platform::Table& table)
{
    tec1595::InsertNumberedRows(table, "Number", kTables, [](platform::Table& t, int) { t.setValue("PriceChange", 0); });
}
