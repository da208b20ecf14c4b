/*
 * Lays out five small settings tables and supplies their default rows. Each class returns its
 * constant FileSpec from Spec(), and its FillDefaults writes the columns that spec names. Three
 * tables are filled as numbered lists through InsertNumberedRows, while the negative-amount limits
 * and the barcode flags each get one row appended by hand. Two tables do more: the media table
 * names its received rows by their number, and the hourly table converts its bytes through its own
 * read and write hooks and limits what may be entered.
 */
#include "registers/tec1595/programming/limits.h"

#include "registers/tec1595/programming/numberedrows.h"

using tec1595::InsertNumberedRows;
using tec1595::NumberedColumn;

namespace {

// One BCD byte, where 0xFF (never set) reads 0.
QVariant readUnsetAsZero(const QByteArray& block, int pos, const FieldSpec& f)
{
    // The cast matters: where char is signed, a stored 0xFF reads as -1 and would not equal 0xFF.
    // The size test comes first so that a short block is not indexed past its end. Only the byte
    // at pos is tested, which suits the one-byte fields that use this hook.
    if (pos < block.size() && quint8(block[pos]) == 0xFF)
        return 0;
    return tec1595::kCodec.readNumber(block, pos, f.width, false);
}

void writeBcd(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value)
{
    // Passes the same width and final flag as readUnsetAsZero, so both directions agree on the
    // format. The unset mark is not restored: a time read from 0xFF is held as 0 and written as 0.
    tec1595::kCodec.writeNumber(block, pos, f.width, recordcodec::integerValue(value), false);
}

// Four 3-byte amounts take bytes 0 to 11 and the zero filler bytes 12 to 17, which makes the 18
// bytes given in the layout. Number takes no byte.
constexpr FieldSpec kNegAmtFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Number("VCPNAmt", 0, 3).cents(),
    field::Number("SCPNAmt", 3, 3).cents(),
    field::Number("BRTNAmt", 6, 3).cents(),
    field::Number("DISCAmt", 9, 3).cents(),
    field::Zeros(12, 6),
};
constexpr IndexSpec kNumberIndex[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kNegAmt{.className = "tEcrPrgTEC1595NegAmtLimit",
                           .prgName = "Negative Amt Entry Limit",
                           .layout = {kNegAmtFields, kNumberIndex, 18},
                           .recordsPerBlock = 1,
                           .defaultsPerRecord = false};

// Only Amount is in the 4-byte record. The description never comes from the register, so
// ReceivedRow has to supply it.
constexpr FieldSpec kMediaFields[] = {
    field::PcOnly("MediaNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 12),
    field::Number("Amount", 0, 4).cents(),
};
constexpr IndexSpec kMediaIndex[] = {{"", "MediaNumber", IndexOption::Primary}};
constexpr FileSpec kMedia{.className = "tEcrPrgTEC1595MediaPickUp",
                          .prgName = "Media Pick-Up Warning",
                          .layout = {kMediaFields, kMediaIndex, 4},
                          .recordsPerBlock = 10,
                          .capabilities = kCapSend | kCapSave | kCapMaintainList,
                          .defaultsPerRecord = false};

constexpr auto kEftKeyFields = tec1595::EightSwitches("KeyNumber");
constexpr IndexSpec kKeyIndex[] = {{"", "KeyNumber", IndexOption::Primary}};
constexpr FileSpec kEftKeys{.className = "tEcrPrgTEC1595EFTKeyStatus",
                            .prgName = "EFT Key Status",
                            .layout = {kEftKeyFields, kKeyIndex, 1},
                            .recordsPerBlock = 15,
                            .capabilities = kCapSend | kCapSave | kCapMaintainList,
                            .defaultsPerRecord = false};

// Counts from 0, so the number is both the column suffix and the byte offset: FlagValue0 is byte 0
// and FlagValue29 is byte 29 of the 30.
#define FLAG(k) field::Number("FlagValue" #k, k, 1)
constexpr FieldSpec kBarcodeFields[] = {
    FLAG(0),  FLAG(1),  FLAG(2),  FLAG(3),  FLAG(4),  FLAG(5),  FLAG(6),  FLAG(7),  FLAG(8),  FLAG(9),
    FLAG(10), FLAG(11), FLAG(12), FLAG(13), FLAG(14), FLAG(15), FLAG(16), FLAG(17), FLAG(18), FLAG(19),
    FLAG(20), FLAG(21), FLAG(22), FLAG(23), FLAG(24), FLAG(25), FLAG(26), FLAG(27), FLAG(28), FLAG(29),
};
#undef FLAG
// Names no column, as the barcode flags form a single row without a number.
constexpr IndexSpec kOneRowIndex[] = {{"", "", IndexOption::Primary}};
constexpr FileSpec kBarcode{.className = "tEcrPrgTEC1595BarcodeFlag",
                            .prgName = "Barcode Flag",
                            .layout = {kBarcodeFields, kOneRowIndex, 30},
                            .recordsPerBlock = 1,
                            .capabilities = kCapSave | kCapMaintainList,
                            .defaultsPerRecord = false};

// Hour is byte 0 and minute byte 1, each two BCD digits: 14:30 is 0x14 0x30, and 0xFF 0xFF reads
// as 0:00.
constexpr FieldSpec kHourlyFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Hook("Hour", FieldType::Integer, 0, 1, readUnsetAsZero, writeBcd),
    field::Hook("Minute", FieldType::Integer, 1, 1, readUnsetAsZero, writeBcd),
};
constexpr FileSpec kHourly{.className = "tEcrPrgTEC1595HourlyReport",
                           .prgName = "Hourly Report Range",
                           .layout = {kHourlyFields, kNumberIndex, 2},
                           .recordsPerBlock = 24,
                           .defaultsPerRecord = false};

// The media names by entry; the register's own third name is "Chg", the default list's "CHG".
const char* const kMediaNames[] = {"CASH", "CHECK", "Chg", "MISC", "CPN", "CRT1", "CRT2", "CRT3", "CRT4", "FSTL TEND"};
// Must equal the length of kMediaNames, since it bounds the indexing in ReceivedRow and
// FillDefaults.
constexpr int kMediaEntries = 10;

}  // namespace

const FileSpec* tEcrPrgTEC1595NegAmtLimit::Spec() const { return &kNegAmt; }
const FileSpec* tEcrPrgTEC1595MediaPickUp::Spec() const { return &kMedia; }
const FileSpec* tEcrPrgTEC1595EFTKeyStatus::Spec() const { return &kEftKeys; }
const FileSpec* tEcrPrgTEC1595BarcodeFlag::Spec() const { return &kBarcode; }
const FileSpec* tEcrPrgTEC1595HourlyReport::Spec() const { return &kHourly; }

void tEcrPrgTEC1595NegAmtLimit::FillDefaults(platform::Table& table)
{
    table.append();
    // The single row is numbered 0, unlike the numbered lists, which start at 1.
    table.setValue("Number", 0);
    for (const char* amount : {"VCPNAmt", "SCPNAmt", "BRTNAmt", "DISCAmt"})
        table.setValue(amount, 0);
    table.post();
}

void tEcrPrgTEC1595MediaPickUp::ReceivedRow(RecordRow& row)
{
    // MediaNumber must already be in the row. The range test keeps the index inside kMediaNames: 1
    // gives "CASH" and 10 "FSTL TEND", while 0 or 11 gives an empty name.
    const int number = row.value(u"MediaNumber").toInt();
    row.setValue(u"Description", number >= 1 && number <= kMediaEntries ? QString::fromLatin1(kMediaNames[number - 1]) : QString(""));
}

void tEcrPrgTEC1595MediaPickUp::FillDefaults(platform::Table& table)
{
    InsertNumberedRows(table, "MediaNumber", kMediaEntries, [](platform::Table& t, int number) {
        t.setValue("Description", number == 3 ? QStringLiteral("CHG") : QString::fromLatin1(kMediaNames[number - 1]));
        t.setValue("Amount", 0);
    });
}

void tEcrPrgTEC1595EFTKeyStatus::FillDefaults(platform::Table& table)
{
    // Bit4 on keys 4 to 9, Bit5 on keys 4, 5 and 9; the other bits left empty (sent as 0)
    InsertNumberedRows(table, "KeyNumber", kKeys, [](platform::Table& t, int key) {
        // The two tests overlap: key 4 gets both bits, key 6 only Bit4, and key 3 neither.
        if (key >= 4 && key <= 9)
            t.setValue("Bit4", true);
        if (key == 4 || key == 5 || key == 9)
            t.setValue("Bit5", true);
    });
}

void tEcrPrgTEC1595BarcodeFlag::FillDefaults(platform::Table& table)
{
    table.append();
    // Starts at 0 to match the FLAG columns, where the other lists here count from 1.
    for (int k = 0; k < 30; ++k)
        table.setValue(NumberedColumn("FlagValue", k), 0);
    table.post();
}

std::optional<platform::NumberRule> tEcrPrgTEC1595HourlyReport::RegisterRule(const FieldSpec& f) const
{
    // Two BCD digits could hold up to 99, so the byte itself would not stop an hour of 24 or a
    // minute of 60. Columns other than these two keep the base class's rule.
    if (f.name() == QLatin1String("Hour"))
        return platform::numberRule(0, 0, 23);
    if (f.name() == QLatin1String("Minute"))
        return platform::numberRule(0, 0, 59);
    return tEcrPrgTEC1595::RegisterRule(f);
}

void tEcrPrgTEC1595HourlyReport::FillDefaults(platform::Table& table)
{
    InsertNumberedRows(table, "Number", kRanges, [](platform::Table& t, int) {
        t.setValue("Hour", 0);
        t.setValue("Minute", 0);
    });
}
