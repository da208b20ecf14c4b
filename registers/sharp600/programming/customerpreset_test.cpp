// The Sharp 600/700 customer presets worked by hand from their record in both modes: the code,
// flags, dates year-month-day, name and address at their edges; dates the register cannot
// mean; the values refused by name; the code of a new customer.
#include "registers/sharp600/programming/customerpreset.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

using Sharp600CustomerTest = Sharp600FileBed;

// Midnight, the form in which DecodeRecord stores a date, so the values compare equal.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

} // namespace

TEST_F(Sharp600CustomerTest, CustomersInBothModes)
{
    tEcrPrgSharp600CustomerPreset customers;
    // Takes the upper edges: a code using all 14 digits and a purchase on the last day the record
    // can express. The two last characters of the name check the character conversion, as they
    // travel as FD and FF.
    const ColumnValues smith{{"CustCode", 12345678901234.0}, {"CustName", "SMITH~`"}, {"CustAddress", "1 MAIN ST"},
                             {"MakeDate", day(2024, 1, 5)}, {"BuyDate", day(2099, 12, 31)},
                             {"GuestUse", 1}, {"NewGuest", 0}};
    customers.TransferMode = 2;
    // Binary mode: 15 bytes of code, flags and dates, then the name as 7 bytes and 9 zeros, and
    // the address as 9 bytes and 31 zeros, 71 in all.
    ExpectGoldenRecords(customers, {
        {"the edges", QByteArray::fromHex("12345678901234" "01" "00" "240105" "991231") + QByteArray("SMITH\xFD\xFF")
                          + QByteArray(9, '\0') + QByteArray("1 MAIN ST") + QByteArray(31, '\0'),
         smith},
        // bit 0 alone is the flag
        {"flag bytes 11 and 10", QByteArray::fromHex("00000000000001" "11" "10" "000000" "000000") + QByteArray(56, '\0'),
         {{"CustCode", 1.0}, {"CustName", ""}, {"CustAddress", ""}, {"MakeDate", {}}, {"BuyDate", {}},
          {"GuestUse", 1}, {"NewGuest", 0}},
         GoldenWay::DecodeOnly},
    });
    customers.TransferMode = 3;
    // The same customer with two hex digits a byte: S becomes 53, and the zero padding doubles to
    // 18 and 62 characters. The record is then 2 x 71 = 142 characters.
    ExpectGoldenRecords(customers, {
        {"the edges", "12345678901234" "01" "00" "240105" "991231" "534D495448FDFF" + QByteArray(18, '0')
                          + "31204D41494E205354" + QByteArray(62, '0'),
         smith},
    });
    EXPECT_EQ(customers.GetRecordSize(), 142);
}

TEST_F(Sharp600CustomerTest, DatesTheRegisterCannotMeanAndValuesItCannotHold)
{
    tEcrPrgSharp600CustomerPreset customers;
    // A fixed clock makes the replacement date predictable: an impossible date must come back as 9
    // March 2025.
    platform::FakeWallClock clock{QDateTime(QDate(2025, 3, 9), QTime(10, 0))};
    customers.SetWallClock(clock);
    customers.TransferMode = 2;
    const struct {
        const char* name;
        const char* bytes;   // the make date's three bytes
        QVariant read;
    } dates[] = {
        {"5 January 2024", "240105", day(2024, 1, 5)},
        {"month 13", "241305", day(2025, 3, 9)},
        {"day 0", "240100", day(2025, 3, 9)},
        {"30 February", "240230", day(2025, 3, 9)},
        {"no date", "000000", QVariant()},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.name);
        // Both flags and the purchase date stay valid, so the make date is the one part that
        // varies. The 56 zeros are the empty name and address.
        const QByteArray record = QByteArray::fromHex(QByteArray("00000000000001" "01" "01") + d.bytes + "240105")
                                  + QByteArray(56, '\0');
        RecordRow row = customers.NewRow();
        int offset = 0;
        customers.DecodeRecord(row, record, offset, 0);
        EXPECT_EQ(row.value("MakeDate"), d.read);
    }

    // Each refused row breaks one rule, and the message must name that column. The last row sits
    // on the limits, with 14 nines and 1 January 2000, and must give an empty message.
    const struct {
        const char* name;
        ColumnValues row;
        const char* names;   // nullptr: accepted
    } cases[] = {
        {"a code of 15 digits", {{"CustCode", 100000000000000.0}}, "CustCode"},
        {"guest use 2", {{"CustCode", 1.0}, {"GuestUse", 2}}, "GuestUse"},
        {"new guest -1", {{"CustCode", 1.0}, {"NewGuest", -1}}, "NewGuest"},
        {"made in 1999", {{"CustCode", 1.0}, {"MakeDate", day(1999, 12, 31)}}, "MakeDate"},
        {"bought in 2100", {{"CustCode", 1.0}, {"BuyDate", day(2100, 1, 1)}}, "BuyDate"},
        {"the edges", {{"CustCode", 99999999999999.0}, {"MakeDate", day(2000, 1, 1)}, {"GuestUse", 1}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fault = customers.CheckRow(RowOf(customers.NewRow(), c.row));
        if (c.names)
            EXPECT_TRUE(fault.contains(QLatin1String(c.names))) << fault.toStdString();
        else
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }

    // a new customer after the highest code, whatever the count
    auto table = tableOf(customers, {"CustCode"}, {{1.0}, {7.0}});
    table->open();
    table->append();
    customers.InsertDefaults(*table);
    EXPECT_EQ(table->value("CustCode").toDouble(), 8.0);
    // The clock stands at 10:00, yet the default is midnight of that day.
    EXPECT_EQ(table->value("MakeDate").toDateTime(), day(2025, 3, 9));
    EXPECT_EQ(table->value("GuestUse").toInt(), 1);
    // The appended row is dropped, as the test needs its defaults and not a stored customer.
    table->cancel();
}
