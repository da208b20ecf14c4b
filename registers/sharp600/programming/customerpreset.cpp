/*
 * Maps a customer row to the register's 71-byte record and back. The field table describes the
 * code, texts and flags, which the base class checks and moves, while both dates are custom fields
 * handled here. CheckRow tests the dates and then hands over to the base checks. EncodeRecord and
 * DecodeRecord call the base first and then work on the dates from the record's start, through the
 * codec for the transfer mode.
 */
#include "registers/sharp600/programming/customerpreset.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMakeDateByte = 9;
constexpr int kBuyDateByte = 12;

// The sizes fill the record without a gap: 7 + 1 + 1 + 3 + 3 + 16 + 40 = 71. CustCode is a Float
// because 14 digits overflow a 32-bit integer, while a double holds them exactly.
constexpr FieldSpec kCustomerFields[] = {
    field::Number("CustCode", 0, 7).as(FieldType::Float).key(),
    field::Text("CustName", 15, 16),
    field::Text("CustAddress", 31, 40),
    field::Custom("MakeDate", FieldType::DateTime, kMakeDateByte, 3),
    field::Custom("BuyDate", FieldType::DateTime, kBuyDateByte, 3),
    field::Bits("GuestUse", 7, 1, 0, 1),
    field::Bits("NewGuest", 8, 1, 0, 1),
};
constexpr IndexSpec kCustomerIndexes[] = {{"", "CustCode", IndexOption::Primary}};

constexpr FileSpec customerSpec(const char* className)
{
    return {.className = className,
            .prgName = "Customer Preset",
            .layout = {kCustomerFields, kCustomerIndexes, 71},
            .fileNumber = 174,
            .prgNumber = 5};
}
constexpr FileSpec kCustomers600 = customerSpec("tEcrPrgSharp600CustomerPreset");
constexpr FileSpec kCustomers700 = customerSpec("tEcrPrgSharp700CustomerPreset");

// Parallel to kCustomerDateBytes: index i must mean the same date in both, as the encode and
// decode loops pair them.
const char* const kCustomerDateColumns[] = {"MakeDate", "BuyDate"};
constexpr int kCustomerDateBytes[] = {kMakeDateByte, kBuyDateByte};

// A value holding a plain date is accepted as well as one with a time, whose time part is dropped.
QDate customerDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

} // namespace

const FileSpec* tEcrPrgSharp600CustomerPreset::Spec() const { return &kCustomers600; }
const FileSpec* tEcrPrgSharp700CustomerPreset::Spec() const { return &kCustomers700; }

void tEcrPrgSharp600CustomerPreset::FillDefaults(platform::Table& table)
{
    // after the highest code, so a new customer never takes a code in use
    table.setValue(QStringLiteral("CustCode"), std::floor(table.maxOf(QStringLiteral("CustCode")).toDouble()) + 1);
    const QDateTime today(WallClock().now().date(), QTime(0, 0));
    table.setValue(QStringLiteral("MakeDate"), today);
    table.setValue(QStringLiteral("BuyDate"), today);
    table.setValue(QStringLiteral("GuestUse"), 1);
    table.setValue(QStringLiteral("NewGuest"), 1);
}

// Raises the limit passed to the base check to the number of whole records a block has room for in
// the current mode. A record size of 0 keeps the caller's limit and avoids dividing by it.
int tEcrPrgSharp600CustomerPreset::CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    const int fit = recordSize > 0 ? (Binary() ? kBinaryBlockData : kAsciiBlockData) / recordSize : recordsPerBlock;
    return tEcrPrgSharp600::CheckRecordCount(dataBytes, recordSize, std::max(fit, recordsPerBlock));
}

QString tEcrPrgSharp600CustomerPreset::CheckRow(const RecordRow& row) const
{
    for (const char* column : kCustomerDateColumns) {
        const QVariant& value = row.value(column);
        if (value.isNull())
            continue;
        const QDate date = customerDate(value);
        // The record keeps two year digits, so 1999 and 2099 would both be written as 99.
        if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
            return QStringLiteral("%1 %2: the register keeps the years 2000 to 2099")
                .arg(QLatin1String(column), date.toString(Qt::ISODate));
    }
    return tEcrPrgSharp600::CheckRow(row);
}

void tEcrPrgSharp600CustomerPreset::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call takes offset by reference, so the record's start is kept before it for placing
    // the dates.
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, the other fields
    WithRecordCodec(origin, [&](auto& codec) {
        for (int i = 0; i < 2; ++i) {
            const QVariant& value = row.value(kCustomerDateColumns[i]);
            if (value.isNull())
                continue;   // 00 00 00: no date
            const QDate date = customerDate(value);
            // 5 January 2024 goes out as 24, 1, 5.
            codec.writeNumber(buffer, kCustomerDateBytes[i], 1, date.year() - 2000, false);
            codec.writeNumber(buffer, kCustomerDateBytes[i] + 1, 1, date.month(), false);
            codec.writeNumber(buffer, kCustomerDateBytes[i] + 2, 1, date.day(), false);
        }
    });
}

void tEcrPrgSharp600CustomerPreset::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);   // checks the record's room
    WithRecordCodec(origin, [&](auto& codec) {
        for (int i = 0; i < 2; ++i) {
            const int year = int(codec.readNumber(buffer, kCustomerDateBytes[i], 1, false));
            const int month = int(codec.readNumber(buffer, kCustomerDateBytes[i] + 1, 1, false));
            const int day = int(codec.readNumber(buffer, kCustomerDateBytes[i] + 2, 1, false));
            // Tested before 2000 is added: three zeros would otherwise form an invalid date and
            // turn into today.
            if (year == 0 && month == 0 && day == 0) {
                row.setValue(kCustomerDateColumns[i], QVariant());
                continue;
            }
            QDate date(2000 + year, month, day);
            if (!date.isValid())
                date = WallClock().now().date();
            row.setValue(kCustomerDateColumns[i], QDateTime(date, QTime(0, 0)));
        }
    });
}

void RegisterSharp600CustomerPresetClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600CustomerPreset>();
    EcrPrgClasses().add<tEcrPrgSharp700CustomerPreset>();
}
