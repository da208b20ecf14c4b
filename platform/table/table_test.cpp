// Cursor behaviour: values, order, searching, editing and sharing a file between cursors.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/bulk.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"
#include "platform/testing/scopedtimezone.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <optional>

using namespace platform;

namespace {

TableSchema machineSchema()
{
    TableSchema s;
    s.fields = {{"MachineId", FieldType::String, 8, true},
                {"Name", FieldType::String, 20},
                {"Zone", FieldType::Integer},
                {"Total", FieldType::Currency}};
    s.indexes = {{"", {"MachineId"}, IndexOption::Primary | IndexOption::CaseInsensitive, {}},
                 {"ZoneDesc", {"Zone", "Name"}, IndexOption::Descending | IndexOption::CaseInsensitive, {"Zone"}}};
    return s;
}

// What `t` refuses `value` in `field` with; none when it takes it.
std::optional<TableError> refusalOf(Table& t, const QString& field, const QVariant& value)
{
    try {
        t.setValue(field, value);
    } catch (const TableError& e) {
        return e;
    }
    return std::nullopt;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        ASSERT_TRUE(createOrRestructure(folder, "Machine", machineSchema()).ok);
    }

    void add(Table& t, const QString& id, const QString& name, int zone)
    {
        t.append();
        t.setValue("MachineId", id);
        t.setValue("Name", name);
        t.setValue("Zone", zone);
        t.post();
    }

    QStringList ids(Table& t)
    {
        QStringList out;
        for (bool ok = t.first(); ok; ok = t.next())
            out << t.value("MachineId").toString();
        return out;
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(TableTest, EveryFieldTypeReadsBackAsWrittenAndEmptyStaysApartFromZero)
{
    TableSchema s;
    s.fields = {{"S", FieldType::String, 10}, {"I", FieldType::Integer}, {"W", FieldType::Word},
                {"B", FieldType::Boolean},    {"F", FieldType::Float},   {"C", FieldType::Currency},
                {"D", FieldType::Date},       {"T", FieldType::Time},    {"DT", FieldType::DateTime},
                {"Y", FieldType::Bytes},      {"A", FieldType::AutoInc}, {"L", FieldType::Blob},
                {"M", FieldType::Memo}};
    ASSERT_TRUE(createOrRestructure(folder, "All.dat", s).ok);

    const QVariantList values{QString("O'Hare \"x\""), -2147483647, 65535, true, 0.1 + 0.2, 1234.5678,
                              QDate(2026, 12, 13), QTime(23, 59, 58, 999),
                              QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5, 6)), QByteArray("\x00\x7f\xff", 3),
                              QVariant(), QByteArray(5000, '\x01'), QString(70000, QChar(0x20AC))};
    Table t(folder, "ALL");
    t.open();
    t.append();
    for (size_t i = 0; i < s.fields.size(); ++i)
        if (!values[int(i)].isNull())
            t.setValue(s.fields[i].name, values[int(i)]);
    t.post();
    t.append();
    t.setValue("I", 0);
    t.setValue("B", false);
    t.post();
    t.close();

    Table r(folder, "all.DAT");
    r.open();
    ASSERT_EQ(r.recordCount(), 2);
    for (size_t i = 0; i < s.fields.size(); ++i) {
        if (s.fields[i].type == FieldType::AutoInc)
            EXPECT_EQ(r.value("A").toInt(), 1);
        else
            EXPECT_EQ(r.value(s.fields[i].name), values[int(i)]) << s.fields[i].name.toStdString();
    }
    r.next();
    EXPECT_FALSE(r.isNull("I"));
    EXPECT_EQ(r.value("I").toInt(), 0);
    EXPECT_EQ(r.value("B").toBool(), false);
    EXPECT_FALSE(r.isNull("B"));
    EXPECT_TRUE(r.isNull("S"));
    EXPECT_TRUE(r.isNull("F"));
    EXPECT_TRUE(r.isNull("D"));
}

// Stored dates and times are read by a fast path for the shape the layer writes; any text
// must read exactly as Qt's parser of that shape reads it.
TEST(StoredDates, ReadAsQtsParserReadsThem)
{
    const FieldDef date{"D", FieldType::Date}, time{"T", FieldType::Time}, stamp{"S", FieldType::DateTime};
    const struct {
        const FieldDef& field;
        const char* text;
    } cases[] = {
        {date, "2026-12-14"}, {date, "2024-02-29"}, {date, "2026-02-30"}, {date, "2026-13-01"}, {date, "0001-01-01"},
        {date, "2026-1-014"}, {date, "2026/12/14"}, {date, "20x6-12-14"}, {date, ""},
        {time, "23:59:59.999"}, {time, "00:00:00.000"}, {time, "24:00:00.000"}, {time, "12:60:00.000"},
        {time, "12:00:00,000"}, {time, "1:00:00.0000"},
        {stamp, "2026-12-14T08:30:15.250"}, {stamp, "2026-02-30T08:30:15.250"}, {stamp, "2026-12-14T25:00:00.000"},
        {stamp, "2026-12-14 08:30:15.250"}, {stamp, "2026-12-14T08:30:15"}, {stamp, "+026-12-14T08:30:15.250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const QVariant read = storage::fromStorage(c.field, text);
        switch (c.field.type) {
        case FieldType::Date:
            EXPECT_EQ(read.toDate(), QDate::fromString(text, "yyyy-MM-dd"));
            break;
        case FieldType::Time:
            EXPECT_EQ(read.toTime(), QTime::fromString(text, "HH:mm:ss.zzz"));
            break;
        default:
            EXPECT_EQ(read.toDateTime(), QDateTime::fromString(text, "yyyy-MM-ddTHH:mm:ss.zzz"));
            EXPECT_EQ(read.toDateTime().isValid(), QDateTime::fromString(text, "yyyy-MM-ddTHH:mm:ss.zzz").isValid());
        }
    }
}

// Dates and times are written by a fast path too; every value must be written exactly as
// Qt's formatter writes it (the text other programs and older files hold).
TEST(StoredDates, WrittenAsQtsFormatterWritesThem)
{
    const FieldDef date{"D", FieldType::Date}, time{"T", FieldType::Time}, stamp{"S", FieldType::DateTime};
    const QDate dates[] = {{2026, 12, 14}, {2024, 2, 29}, {1, 1, 1}, {999, 9, 9}, {9999, 12, 31}, {10000, 1, 1}, {-5, 3, 4}};
    const QTime times[] = {{0, 0}, {23, 59, 59, 999}, {8, 5, 3, 7}, {12, 30, 0, 50}};
    for (const QDate& d : dates) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(storage::toStorage(date, d).toString(), d.toString("yyyy-MM-dd"));
        for (const QTime& t : times) {
            const QDateTime dt(d, t);
            EXPECT_EQ(storage::toStorage(stamp, dt).toString(), dt.toString("yyyy-MM-ddTHH:mm:ss.zzz"));
            EXPECT_EQ(storage::toStorage(date, dt).toString(), d.toString("yyyy-MM-dd"));
        }
    }
    for (const QTime& t : times)
        EXPECT_EQ(storage::toStorage(time, t).toString(), t.toString("HH:mm:ss.zzz"));
}

// A walk hands out each stored wall time as the moment it names in the local zone, on both
// sides of the changes to and from summer time; a time the clocks skipped (as another program
// may have stored it) is moved on by the gap, never read as no time at all. Berlin's rule,
// written out, so no zone database is needed; the moments in UTC are worked by hand.
TEST_F(TableTest, AWalkReadsLocalTimesOnBothSidesOfASummerTimeChange)
{
    platform::testing::ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    TableSchema s;
    s.fields = {{"Id", FieldType::Integer}, {"At", FieldType::DateTime}};
    s.indexes = {{"", {"Id"}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "Stamps", s).ok);
    const struct {
        const char* stored;
        QDateTime wall;   // as read: date and time on the wall
        QDateTime utc;
    } cases[] = {
        {"2026-03-29T01:59:59.999", {{2026, 3, 29}, {1, 59, 59, 999}}, {{2026, 3, 29}, {0, 59, 59, 999}, Qt::UTC}},
        {"2026-03-29T02:30:00.000", {{2026, 3, 29}, {3, 30}}, {{2026, 3, 29}, {1, 30}, Qt::UTC}},   // skipped
        {"2026-03-29T03:00:00.000", {{2026, 3, 29}, {3, 0}}, {{2026, 3, 29}, {1, 0}, Qt::UTC}},
        {"2026-07-01T12:00:00.000", {{2026, 7, 1}, {12, 0}}, {{2026, 7, 1}, {10, 0}, Qt::UTC}},
        {"2026-10-25T01:30:00.000", {{2026, 10, 25}, {1, 30}}, {{2026, 10, 24}, {23, 30}, Qt::UTC}},
        {"2026-10-25T03:30:00.000", {{2026, 10, 25}, {3, 30}}, {{2026, 10, 25}, {2, 30}, Qt::UTC}},
        {"2026-12-15T12:00:00.000", {{2026, 12, 15}, {12, 0}}, {{2026, 12, 15}, {11, 0}, Qt::UTC}},
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        db.setDatabaseName(tablefiles::filePath(folder, "Stamps"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare("INSERT INTO data (\"Id\", \"At\") VALUES (?, ?)"));
        for (int i = 0; i < int(std::size(cases)); ++i) {
            q.addBindValue(i);
            q.addBindValue(QString::fromLatin1(cases[i].stored));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase("other-program");

    Table t(folder, "Stamps");
    t.open();
    int row = 0;
    for (bool more = t.first(); more; more = t.next(), ++row) {
        ASSERT_LT(row, int(std::size(cases)));
        SCOPED_TRACE(cases[row].stored);
        const QDateTime read = t.value("At").toDateTime();
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), cases[row].wall.date());
        EXPECT_EQ(read.time(), cases[row].wall.time());
        EXPECT_EQ(read.toMSecsSinceEpoch(), cases[row].utc.toMSecsSinceEpoch());
    }
    EXPECT_EQ(row, int(std::size(cases)));
}

// What a row holds of a date and time is the wall time's text, the same whatever zone reads
// it: a text given is stored as it reads (also a time the clocks skip here, or a midnight
// they skip), storedTexts hands it back, and value() gives the moment it names here. What a
// write of that value would store instead (the skipped time moved on) is wallTextAsRead.
TEST_F(TableTest, AStoredDateAndTimeIsTheSameTextInEveryZone)
{
    TableSchema s;
    s.fields = {{"Id", FieldType::Integer}, {"At", FieldType::DateTime}, {"Day", FieldType::Date}};
    s.indexes = {{"", {"Id"}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "Stamps", s).ok);
    const QString skipped = "2027-03-14T02:30:00.000";   // New York's clocks go from 2:00 to 3:00
    {
        platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
        Table t(folder, "Stamps");
        t.open();
        t.append();
        t.setValue("Id", 1);
        t.setValue("At", skipped);
        t.setValue("Day", "2026-09-06");
        t.post();
        t.append();
        t.setValue("Id", 2);
        t.setValue("At", "2027-03-14T12:00:00Z");   // with its offset: the time it names there
        t.post();
        const QHash<qint64, QString> texts = storedTexts(t, "At");
        ASSERT_EQ(texts.size(), 2);
        ASSERT_TRUE(t.first());
        EXPECT_EQ(texts.value(t.rowId()), skipped);
        EXPECT_EQ(t.value("At").toDateTime().time(), QTime(3, 30));
        EXPECT_EQ(wallTextAsRead(skipped), "2027-03-14T03:30:00.000");
        ASSERT_TRUE(t.next());
        EXPECT_EQ(texts.value(t.rowId()), "2027-03-14T12:00:00.000");
        EXPECT_EQ(storedTexts(t, "Day").size(), 1);
    }
    {
        // Midnight skipped: the clocks go from 0:00 to 1:00.
        platform::testing::ScopedTimeZone skipsMidnight("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
        Table t(folder, "Stamps");
        t.open();
        t.append();
        t.setValue("Id", 3);
        t.setValue("Day", "2026-09-06");
        t.setValue("At", QDate(2026, 9, 6));
        t.post();
        const QHash<qint64, QString> days = storedTexts(t, "Day");
        EXPECT_EQ(days.value(t.rowId()), "2026-09-06");
        EXPECT_EQ(storedTexts(t, "At").value(t.rowId()), "2026-09-06T00:00:00.000");
    }
    platform::testing::ScopedTimeZone london("GMT0BST,M3.5.0/1,M10.5.0");
    Table t(folder, "Stamps");
    t.open();
    ASSERT_TRUE(t.first());
    EXPECT_EQ(storedTexts(t, "At").value(t.rowId()), skipped);
    EXPECT_EQ(t.value("At").toDateTime().time(), QTime(2, 30));
    EXPECT_EQ(wallTextAsRead(skipped), skipped);
    EXPECT_THROW(t.setValue("At", "2027-03-14T25:00:00"), TableError);
}

// A date and time given as text (or a date alone) is the wall's reading, as a stored one is:
// a time the clocks skip is moved on by the gap, not refused; digits that are no date and time
// are refused.
TEST_F(TableTest, ADateTimeGivenAsTextIsReadAsTheWallReadsIt)
{
    platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    TableSchema s;
    s.fields = {{"Id", FieldType::Integer}, {"At", FieldType::DateTime}};
    s.indexes = {{"", {"Id"}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "Given", s).ok);
    const struct {
        QVariant given;
        QDateTime utc;
    } cases[] = {
        {QStringLiteral("2026-03-08T02:30:00"), {{2026, 3, 8}, {7, 30}, Qt::UTC}},   // skipped: 3:30 EDT
        {QStringLiteral("2026-03-08 02:30:00.000"), {{2026, 3, 8}, {7, 30}, Qt::UTC}},
        {QStringLiteral("2026-03-08T01:30:00"), {{2026, 3, 8}, {6, 30}, Qt::UTC}},
        {QDate(2026, 3, 8), {{2026, 3, 8}, {5, 0}, Qt::UTC}},
    };
    Table t(folder, "Given");
    t.open();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].given.toString().toStdString());
        t.append();
        t.setValue("Id", i);
        ASSERT_NO_THROW(t.setValue("At", cases[i].given));
        t.post();
        EXPECT_EQ(t.value("At").toDateTime().toUTC(), cases[i].utc);
    }
    t.close();
    t.open();
    int row = 0;
    for (bool more = t.first(); more; more = t.next(), ++row)
        EXPECT_EQ(t.value("At").toDateTime().toUTC(), cases[row].utc) << "read back, row " << row;
    t.append();
    t.setValue("Id", 99);
    for (const char* bad : {"2026-13-08T02:30:00", "2026-02-29T02:30:00", "2026-03-08T25:30:00"}) {
        SCOPED_TRACE(bad);
        try {
            t.setValue("At", QString::fromLatin1(bad));
            FAIL() << "taken";
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::BadValue);
            EXPECT_EQ(e.field(), "At");
        }
    }
    t.cancel();
}

TEST_F(TableTest, ValuesAreCheckedAgainstTheirField)
{
    Table t(folder, "Machine");
    t.open();
    t.append();
    EXPECT_THROW(t.setValue("Name", "A name longer than twenty characters"), TableError);   // never cut
    EXPECT_TRUE(t.value("Name").isNull());
    EXPECT_THROW(t.setValue("Zone", "twelve"), TableError);
    EXPECT_THROW(t.setValue("Zone", 4294967296LL), TableError);
    EXPECT_THROW(t.setValue("Nope", 1), TableError);
    try {
        t.post();
        FAIL() << "a required field was left empty";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::RequiredMissing);
        EXPECT_EQ(e.field(), "MachineId");
    }
    t.cancel();
    EXPECT_EQ(t.recordCount(), 0);
}

// Text one character longer than its column and amounts past the Currency range are refused
// with the table, the row and the field named and the value kept in the error; nothing of
// the row is stored and the others stay as they were. What fits is kept exactly.
TEST_F(TableTest, WhatAColumnCannotHoldIsRefusedNamingTableRowAndField)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "REG1", "Front Counter", 1);
    const QString twenty = QStringLiteral("Twenty characters ok");
    const struct {
        const char* field;
        QVariant value;
        const char* says;
    } refused[] = {
        {"Name", twenty + "!", "\"Twenty characters ok!\" is longer than the 20 characters of field \"Name\""},
        {"Total", 922337203685477.6 * 2, "past the range of currency field \"Total\""},
        {"Total", 12345678901234567.89, "past the range of currency field \"Total\""},
        {"Total", -1e15, "past the range of currency field \"Total\""},
        {"MachineId", "REGISTER9", "\"REGISTER9\" is longer than the 8 characters of field \"MachineId\""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.field);
        for (const bool inserting : {true, false}) {
            if (inserting) {
                t.append();
                t.setValue("MachineId", "REG2");
            } else {
                ASSERT_TRUE(t.findKey({"REG1"}));
                t.edit();
            }
            const std::optional<TableError> e = refusalOf(t, c.field, c.value);
            ASSERT_TRUE(e) << "stored";
            EXPECT_EQ(e->kind(), TableError::BadValue);
            EXPECT_EQ(e->field(), c.field);
            EXPECT_EQ(e->value(), c.value);
            const QString row = inserting ? "new row MachineId REG2" : "row MachineId REG1";
            EXPECT_TRUE(e->message().startsWith("Table \"Machine\", " + row + ": ")) << e->message().toStdString();
            EXPECT_TRUE(e->message().contains(c.says)) << e->message().toStdString();
            t.cancel();
        }
    }
    EXPECT_EQ(ids(t), QStringList{"REG1"});
    EXPECT_EQ(t.value("Name"), "Front Counter");
    EXPECT_TRUE(t.value("Total").isNull());

    // the edges themselves are kept as they came
    t.edit();
    t.setValue("Name", twenty);
    t.setValue("Total", 922337203685477.0);
    t.post();
    Table again(folder, "Machine");
    again.open();
    ASSERT_TRUE(again.findKey({"REG1"}));
    EXPECT_EQ(again.value("Name"), twenty);
    EXPECT_EQ(again.value("Total").toDouble(), 922337203685477.0);
    // a search for a text longer than the column finds none, not the row holding its start
    EXPECT_FALSE(again.locate({"Name"}, {twenty + "!"}));
    EXPECT_FALSE(again.findKey({"REG1REG1X"}));
    again.setFilter(Filter::eq("Name", twenty + "!"));
    EXPECT_EQ(again.recordCount(), 0);
}

// A value that is none of its field's kind is refused saying what the field takes, the value
// quoted by its start; nothing of the row is stored.
TEST_F(TableTest, AValueOfAnotherKindIsRefusedSayingWhatTheFieldTakes)
{
    TableSchema s;
    s.fields = {{"Id", FieldType::Integer}, {"W", FieldType::Word}, {"B", FieldType::Boolean}, {"F", FieldType::Float},
                {"D", FieldType::Date},     {"T", FieldType::Time}, {"DT", FieldType::DateTime}};
    ASSERT_TRUE(createOrRestructure(folder, "Kinds", s).ok);
    const struct {
        const char* field;
        QVariant value;
        QString says;
    } refused[] = {
        {"Id", "AB12", R"("AB12" does not fit field "Id", which takes "a whole number from -2147483648 to 2147483647")"},
        {"Id", "12345678901",
         R"("12345678901" does not fit field "Id", which takes "a whole number from -2147483648 to 2147483647")"},
        {"W", 70000, R"("70000" does not fit field "W", which takes "a whole number from 0 to 65535")"},
        {"B", "maybe", R"("maybe" does not fit field "B", which takes "True or False")"},
        {"F", "1,5", R"("1,5" does not fit field "F", which takes "a number such as 12.50")"},
        {"D", "2026-13-45", R"("2026-13-45" does not fit field "D", which takes "a date such as 12/31/2026")"},
        {"T", "25:00", R"("25:00" does not fit field "T", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        {"T", "24:00", R"("24:00" does not fit field "T", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        // an amount typed into a time: half past twelve as ISO 8601 writes a fraction of an hour
        {"T", "12,50", R"("12,50" does not fit field "T", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        {"T", "12.5", R"("12.5" does not fit field "T", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        {"T", "12:30,5", R"("12:30,5" does not fit field "T", which takes "a time of day such as 1:00:00 PM or 13:00")"},
        {"DT", "soon", R"("soon" does not fit field "DT", which takes "a date and time such as 12/31/2026 1:00:00 PM")"},
        {"DT", "2026-12-31T24:00:00",
         R"("2026-12-31T24:00:00" does not fit field "DT", which takes "a date and time such as 12/31/2026 1:00:00 PM")"},
        {"Id", QString(50, QChar('x')),
         "\"" + QString(40, QChar('x')) + "...\" does not fit field \"Id\", which takes \"a whole number from "
                                           "-2147483648 to 2147483647\""},
    };
    Table t(folder, "Kinds");
    t.open();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.field);
        t.append();
        const std::optional<TableError> e = refusalOf(t, c.field, c.value);
        t.cancel();
        ASSERT_TRUE(e) << "stored";
        EXPECT_EQ(e->kind(), TableError::BadValue);
        EXPECT_EQ(e->field(), c.field);
        EXPECT_TRUE(e->message().endsWith(c.says)) << e->message().toStdString();
    }
    EXPECT_EQ(t.recordCount(), 0);
}

// A number given as text (typed, imported) is kept exactly as written or refused naming the
// field: never stored as the nearest double, never cut to the decimals a Currency keeps.
TEST_F(TableTest, ANumberTypedIsKeptAsWrittenOrRefused)
{
    TableSchema s;
    s.fields = {{"Id", FieldType::Integer}, {"Code", FieldType::Float}, {"Price", FieldType::Currency}};
    s.indexes = {{"", {"Id"}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "Typed", s).ok);
    const struct {
        const char* field;
        const char* typed;
        const char* says;   // empty: kept, read back as `kept`
        QVariant kept;
    } cases[] = {
        {"Code", "123456789012345678901", R"(has more digits than field "Code" keeps exactly)", {}},
        // what is always kept, never the number it would become (the user did not type it): a
        // 16-digit code may be kept, so the words never say "15 significant digits" as the rule
        {"Code", "9007199254740993",
         R"("9007199254740993" has more digits than field "Code" keeps exactly )"
         R"((every whole number up to 9007199254740992, and every number of up to 15 significant digits, is kept as typed))",
         {}},   // 2^53 + 1
        {"Code", "0.123456789012345678", R"(has more digits than field "Code" keeps exactly)", {}},
        // a double reads these back, but the box would show and store them rounded to 15 digits
        {"Code", "1234567.123456789", R"(has more digits than field "Code" keeps exactly)", {}},
        {"Code", "1234567890123456000000", R"(has more digits than field "Code" keeps exactly)", {}},
        {"Code", "9007199254740992", "", 9007199254740992.0},                                   // 2^53
        {"Code", "123456789012345", "", 123456789012345.0},
        {"Code", "100000000000000000000", "", 1e20},                                             // 1 digit
        {"Code", "12345678901234560000", "", 12345678901234560000.0},                           // held as ...561024
        {"Code", "0.000001234567890123", "", 0.000001234567890123},
        {"Code", "0012.500", "", 12.5},
        {"Code", "0.1", "", 0.1},
        {"Price", "1.23456", R"("1.23456" has more decimals than field "Price" keeps (4))", {}},
        {"Price", "99999999999999999", R"(has more digits than field "Price" keeps exactly)", {}},
        {"Price", "1.2345", "", 1.2345},
        {"Price", "-0.0001", "", -0.0001},
        {"Price", "12.50000", "", 12.5},
        {"Price", "123456789012.34", "", 123456789012.34},
        {"Price", "1234567890123.45", "", 1234567890123.45},   // counted from its digits
    };
    Table t(folder, "Typed");
    t.open();
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        t.append();
        t.setValue("Id", ++id);
        const std::optional<TableError> e = refusalOf(t, c.field, QString::fromLatin1(c.typed));
        if (*c.says) {
            t.cancel();
            ASSERT_TRUE(e) << "stored as " << t.value(c.field).toString().toStdString();
            EXPECT_EQ(e->kind(), TableError::BadValue);
            EXPECT_EQ(e->field(), c.field);
            EXPECT_TRUE(e->message().contains(c.says)) << e->message().toStdString();
            continue;
        }
        ASSERT_FALSE(e) << e->message().toStdString();
        t.post();
        Table again(folder, "Typed");
        again.open();
        ASSERT_TRUE(again.findKey({id}));
        EXPECT_EQ(again.value(c.field).toDouble(), c.kept.toDouble());
        EXPECT_EQ(numberText(again.value(c.field).toDouble()), numberText(c.kept.toDouble()));
    }
    // a refused row leaves nothing behind
    EXPECT_EQ(t.recordCount(), 12);
}

// Numbers shown as they read back: every digit of a whole number, never an exponent.
TEST(NumberText, ShowsWhatReadsBack)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {9007199254740992.0, "9007199254740992"}, {123456789012345.0, "123456789012345"}, {1e20, "100000000000000000000"},
        {0.00001, "0.00001"},                     {12.5, "12.5"},                         {-3.0, "-3"},
        {0.1 + 0.2, "0.3"},                       {0.0, "0"},
        // past 2^53 the digits typed, not the double's own (...561024)
        {12345678901234560000.0, "12345678901234560000"}, {-98765432109876540.0, "-98765432109876540"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), QLatin1String(c.shown)) << c.value;
}

TEST_F(TableTest, IndexOrderFollowsCollationAndDirection)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "b", "x", 1);
    add(t, "C", "y", 2);
    add(t, "a", "z", 2);
    add(t, "D", "w", 3);
    EXPECT_EQ(ids(t), (QStringList{"a", "b", "C", "D"}));   // primary, without regard to case
    t.setIndexName("ZoneDesc");
    EXPECT_EQ(ids(t), (QStringList{"D", "C", "a", "b"}));   // Zone descending, then Name ascending
    t.setIndexName("");
    t.setRange({"B"}, {"c"});
    EXPECT_EQ(ids(t), (QStringList{"b", "C"}));
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(TableTest, FindKeyAndLocateIgnoreCaseAsAsked)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "REG1", "Front Counter", 1);
    add(t, "REG2", "Bar", 2);
    EXPECT_TRUE(t.findKey({"reg2"}));
    EXPECT_EQ(t.value("Name").toString(), "Bar");
    EXPECT_FALSE(t.findKey({"REG9"}));
    EXPECT_EQ(t.value("Name").toString(), "Bar");   // a miss does not move

    EXPECT_FALSE(t.locate({"Name"}, {"front counter"}));
    EXPECT_TRUE(t.locate({"Name"}, {"front counter"}, LocateOption::CaseInsensitive));
    EXPECT_EQ(t.value("MachineId").toString(), "REG1");
    EXPECT_TRUE(t.locate({"Name", "Zone"}, {"ba", 2}, LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(t.value("MachineId").toString(), "REG2");
    EXPECT_FALSE(t.locate({"Name"}, {"%"}, LocateOption::PartialKey));   // no wildcards
}

TEST_F(TableTest, FilterValuesOnlyEverMatchThemselves)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "1", "Joe's", 1);
    add(t, "2", "x' OR '1'='1", 1);
    add(t, "3", "Other", 2);
    t.setFilter(Filter::eq("Name", "x' OR '1'='1"));
    EXPECT_EQ(ids(t), QStringList{"2"});
    t.setFilter(Filter::eq("Name", "joe's", Filter::Case::Insensitive) || Filter::eq("Zone", 2));
    EXPECT_EQ(ids(t), (QStringList{"1", "3"}));
    t.setFilter(!Filter::eq("Zone", 1) && Filter::notNull("Name"));
    EXPECT_EQ(ids(t), QStringList{"3"});
    EXPECT_THROW(t.setFilter(Filter::eq("Missing", 1)), TableError);
}

TEST_F(TableTest, KeyViolationIsReportedAndTheRowIsNotWritten)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "R1", "a", 1);
    t.append();
    t.setValue("MachineId", "r1");   // the primary index ignores case
    try {
        t.post();
        FAIL();
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::KeyViolation);
    }
    EXPECT_EQ(t.state(), Table::State::Insert);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(TableTest, NavigationEditAndDeleteKeepAConsistentPosition)
{
    Table t(folder, "Machine");
    t.open();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    for (int i = 0; i < 300; ++i)
        add(t, QString("M%1").arg(i, 3, 10, QChar('0')), "n", i % 7);
    EXPECT_EQ(t.recordCount(), 300);
    int walked = 0;
    for (bool ok = t.first(); ok; ok = t.next()) {
        ++walked;
        t.edit();
        t.setValue("Name", QString::number(walked));   // does not move the row
        t.post();
    }
    EXPECT_EQ(walked, 300);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 300);

    ASSERT_TRUE(t.setRecNo(150));
    EXPECT_EQ(t.value("MachineId").toString(), "M149");
    t.remove();
    EXPECT_EQ(t.value("MachineId").toString(), "M150");
    EXPECT_EQ(t.recNo(), 150);
    t.edit();
    t.setValue("MachineId", "A");   // moves the row to the front
    t.post();
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_TRUE(t.next());
    EXPECT_EQ(t.value("MachineId").toString(), "M000");
    ASSERT_TRUE(t.last());
    EXPECT_EQ(t.value("MachineId").toString(), "M299");
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.prior());
    EXPECT_EQ(t.value("MachineId").toString(), "M298");
}

TEST_F(TableTest, DeepJumpsLandOnTheRightRowsAndRowIdsFindTheirRowAgain)
{
    Table t(folder, "Machine");
    t.open();
    t.session().begin();
    for (int i = 0; i < 3000; ++i)
        add(t, QString("M%1").arg(i, 4, 10, QChar('0')), QString::number(i), i % 5);
    t.session().commit();
    ASSERT_TRUE(t.last());
    EXPECT_EQ(t.value("MachineId").toString(), "M2999");
    EXPECT_EQ(t.recNo(), 3000);
    ASSERT_TRUE(t.prior());
    EXPECT_EQ(t.value("Name").toString(), "2998");
    ASSERT_TRUE(t.setRecNo(1501));
    EXPECT_EQ(t.value("MachineId").toString(), "M1500");
    const qint64 rid = t.rowId();
    t.setIndexName("ZoneDesc");
    ASSERT_TRUE(t.gotoRowId(rid));
    EXPECT_EQ(t.value("MachineId").toString(), "M1500");
    EXPECT_EQ(t.value("Zone").toInt(), 0);
    const int recNo = t.recNo();
    EXPECT_GT(recNo, 2400);   // zones 4..1 (600 rows each) come first
    t.first();
    ASSERT_TRUE(t.setRecNo(recNo));
    EXPECT_EQ(t.rowId(), rid);
}

// An edit keeps the row it changes out of the cursor's rows read: a cancel, before or after a
// refused post, gives back the row as stored, and rows held for a grid show it as stored.
TEST_F(TableTest, ACancelledEditGivesBackTheRowAsStored)
{
    Table t(folder, "Machine");
    t.open();
    for (int i = 0; i < 5; ++i)
        add(t, QString("M%1").arg(i), QString("n%1").arg(i), i);
    ASSERT_TRUE(t.first());
    ASSERT_TRUE(t.next());
    t.edit();
    t.setValue("Name", "x");
    t.setValue("Name", "y");
    t.setValue("Zone", 9);
    const Table::HeldRows held = t.firstRowsHeld();
    ASSERT_EQ(held.ids.size(), 5);
    EXPECT_EQ(held.values[1 * 4 + 1].toString(), "n1");
    EXPECT_EQ(held.values[1 * 4 + 2].toInt(), 1);
    t.cancel();
    EXPECT_EQ(t.value("Name").toString(), "n1");
    EXPECT_EQ(t.value("Zone").toInt(), 1);

    t.edit();
    t.setValue("Name", "z");
    t.setValue("MachineId", "m3");   // the primary index ignores case
    try {
        t.post();
        FAIL() << "an edit took another row's key";
    } catch (const TableError& e) {
        EXPECT_EQ(e.kind(), TableError::KeyViolation);
    }
    EXPECT_EQ(t.state(), Table::State::Edit);
    t.cancel();
    EXPECT_EQ(t.value("MachineId").toString(), "M1");
    EXPECT_EQ(t.value("Name").toString(), "n1");

    t.edit();
    t.setValue("Name", "posted");
    t.post();
    t.edit();
    t.cancel();
    EXPECT_EQ(t.value("Name").toString(), "posted");
    ASSERT_TRUE(t.next());
    ASSERT_TRUE(t.prior());
    EXPECT_EQ(t.value("Name").toString(), "posted");
    Table other(folder, "Machine");
    other.open();
    QStringList names;
    for (bool ok = other.first(); ok; ok = other.next())
        names << other.value("Name").toString();
    EXPECT_EQ(names, QStringList({"n0", "posted", "n2", "n3", "n4"}));
}

// An edit knows which fields it changes: a field given the value it had, in whatever form
// (a number as text, an amount with more decimals written out), changes nothing. The row's
// own values stay known whatever the edit wrote.
TEST_F(TableTest, AnEditTellsTheFieldsWhoseValueDiffersFromTheRow)
{
    Table t(folder, "Machine");
    t.open();
    t.append();
    t.setValue("MachineId", "A");
    t.setValue("Name", "Till");
    t.setValue("Zone", 3);
    t.setValue("Total", 1.5);
    EXPECT_TRUE(t.changedFields().isEmpty()) << "a new row is not an edit";
    t.post();
    EXPECT_TRUE(t.changedFields().isEmpty());
    const struct {
        const char* what;
        QList<QPair<const char*, QVariant>> writes;
        QStringList changed;
    } cases[] = {
        {"nothing written", {}, {}},
        {"the same values", {{"Name", "Till"}, {"Zone", 3}, {"Total", 1.5}}, {}},
        {"the same in other forms", {{"Zone", "3"}, {"Total", "1.5000"}}, {}},
        {"changed and back", {{"Name", "Shop"}, {"Name", "Till"}}, {}},
        {"one changed", {{"Name", "Till"}, {"Zone", 4}}, {"Zone"}},
        {"emptied", {{"Name", QVariant()}}, {"Name"}},
        {"two changed", {{"Total", 2}, {"Name", "till"}}, {"Name", "Total"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.edit();
        for (const auto& [field, value] : c.writes)
            t.setValue(QLatin1String(field), value);
        EXPECT_EQ(t.changedFields(), c.changed);
        EXPECT_EQ(t.rowValue("Name"), "Till");
        EXPECT_EQ(t.rowValue("Total").toDouble(), 1.5);
        t.cancel();
    }
}

TEST_F(TableTest, MovingAwayFromAnEditPostsIt)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "A", "a", 1);
    add(t, "B", "b", 1);
    t.first();
    t.edit();
    t.setValue("Name", "changed");
    t.next();
    t.first();
    EXPECT_EQ(t.value("Name").toString(), "changed");
}

TEST_F(TableTest, ASecondCursorSeesPostsAfterRefreshAndNeverBlocks)
{
    Table walker(folder, "Machine");
    Table adder(folder, "Machine");
    walker.open();
    adder.open();
    for (int i = 0; i < 200; ++i)
        add(adder, QString("M%1").arg(i, 3, 10, QChar('0')), "n", 1);
    walker.refresh();
    ASSERT_TRUE(walker.first());
    QSet<QString> seen;
    int steps = 0;
    for (; !walker.eof(); walker.next()) {
        ++steps;
        seen.insert(walker.value("MachineId").toString());
        if (steps == 100)
            add(adder, "M0995", "late", 1);   // written while the walker is half way
    }
    EXPECT_EQ(steps, seen.size());   // no row twice
    EXPECT_GE(seen.size(), 200);     // and none of the old ones missed
    walker.refresh();
    EXPECT_EQ(walker.recordCount(), 201);
}

// The row a cursor stands on deleted by another cursor: a refresh stands on the row that took
// its place, or on the view's last row when it was the last; none only in a view left empty.
TEST_F(TableTest, ARefreshAfterItsRowWentElsewhereStandsWhereTheRowWas)
{
    Table walker(folder, "Machine");
    Table other(folder, "Machine");
    walker.open();
    other.open();
    for (const char* id : {"A", "B", "C", "D"})
        add(other, id, "n", 1);
    const struct {
        const char* standingOn;
        const char* then;
    } cases[] = {{"B", "C"}, {"D", "C"}, {"C", "A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standingOn);
        ASSERT_TRUE(walker.findKey({c.standingOn}));
        ASSERT_TRUE(other.findKey({c.standingOn}));
        other.remove();
        walker.refresh();
        EXPECT_EQ(walker.value("MachineId").toString(), c.then);
    }
    ASSERT_TRUE(other.findKey({"A"}));
    other.remove();
    walker.refresh();
    EXPECT_LT(walker.rowId(), 0) << "no row left to stand on";
}

TEST_F(TableTest, DetailFollowsItsMasterAndTakesItsKeyOnAppend)
{
    TableSchema prgs;
    prgs.fields = {{"MachineId", FieldType::String, 8}, {"PrgName", FieldType::String, 30}};
    prgs.indexes = {{"", {"MachineId", "PrgName"}, IndexOption::Primary | IndexOption::CaseInsensitive, {}},
                    {"NamesDown", {"MachineId", "PrgName"}, IndexOption::Descending, {"PrgName"}}};
    ASSERT_TRUE(createOrRestructure(folder, "MachinePrgs", prgs).ok);
    Table master(folder, "Machine");
    Table detail(folder, "MachinePrgs");
    master.open();
    detail.open();
    add(master, "A", "a", 1);
    add(master, "B", "b", 1);
    detail.setMasterLink(&master, {"MachineId"});
    master.findKey({"A"});
    detail.append();
    detail.setValue("PrgName", "Dept");
    detail.post();
    detail.append();
    detail.setValue("PrgName", "PLU");
    detail.post();
    master.findKey({"B"});
    EXPECT_EQ(detail.recordCount(), 0);
    master.findKey({"A"});
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(detail.value("PrgName").toString(), "Dept");

    // filtered, it still shows nothing once its master is closed (the filter's values are
    // not bound to a view of no rows)
    detail.setFilter(Filter::ne("PrgName", "PLU"));
    EXPECT_EQ(detail.recordCount(), 1);
    master.close();
    EXPECT_FALSE(detail.first());
    EXPECT_EQ(detail.recordCount(), 0);

    // a filtered detail of a master on no row shows nothing and binds nothing for a reader
    Table noRow(folder, "Machine");
    noRow.setFilter(Filter::eq("MachineId", "Z"));
    noRow.open();
    Table filtered(folder, "MachinePrgs");
    filtered.setFilter(Filter::eq("PrgName", "Dept"));
    filtered.setMasterLink(&noRow, {"MachineId"});
    filtered.open();
    QVariantList binds;
    EXPECT_EQ(filtered.viewCondition(binds), "0");
    EXPECT_TRUE(binds.isEmpty());
    EXPECT_EQ(filtered.recordCount(), 0);
}

TEST(TableNames, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* bad : {"", ".hidden", ".dat", "../Machine", "a/b", "a\\b", "x..y", "tab\tname", "nl\n",
                            "c1\u0085x", "Plu\u202Etad.exe", "a\u2066b"}) {
        EXPECT_THROW(tablefiles::logicalName(QString::fromUtf8(bad)), TableError) << bad;
        EXPECT_FALSE(createOrRestructure("/tmp", QString::fromUtf8(bad), machineSchema()).ok) << bad;
    }
    EXPECT_EQ(tablefiles::logicalName("12.tEcrPrgSharp410Dept.dat"), "12.tEcrPrgSharp410Dept");
    EXPECT_EQ(tablefiles::logicalName("Script.Dat"), "Script");
    EXPECT_EQ(tablefiles::logicalName("5.tEcrPrgPlu.dat_Sav"), "5.tEcrPrgPlu.dat_Sav");
    EXPECT_EQ(tablefiles::logicalName(QString::fromUtf8("Caf\u00e9 \u0645\u0646\u064a\u0648")),
              QString::fromUtf8("Caf\u00e9 \u0645\u0646\u064a\u0648"));   // other scripts are names like any
}

TEST_F(TableTest, ATransactionOverTwoFilesRollsBothBack)
{
    ASSERT_TRUE(createOrRestructure(folder, "History", machineSchema()).ok);
    {
        Table pending(folder, "Machine");
        pending.open();
        add(pending, "P1", "pending", 1);
    }
    auto session = std::make_shared<TableSession>();
    Table pending(session, folder, "Machine");
    Table history(session, folder, "History");
    pending.open();
    history.open();
    session->begin();
    add(history, "P1", "moved", 1);
    pending.first();
    pending.remove();
    session->rollback();
    pending.refresh();
    history.refresh();
    EXPECT_EQ(pending.recordCount(), 1);
    EXPECT_EQ(history.recordCount(), 0);

    session->begin();
    add(history, "P1", "moved", 1);
    pending.first();
    pending.remove();
    session->commit();
    Table check(folder, "History");
    check.open();
    EXPECT_EQ(check.recordCount(), 1);
}

TEST_F(TableTest, AutoIncNumbersAreNeverReused)
{
    TableSchema s;
    s.fields = {{"PollId", FieldType::AutoInc}, {"Name", FieldType::String, 10}};
    s.indexes = {{"", {"PollId"}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "AllPolls", s).ok);
    Table t(folder, "AllPolls");
    t.open();
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.setValue("Name", "p");
        t.post();
    }
    t.last();
    EXPECT_EQ(t.value("PollId").toInt(), 3);
    t.remove();
    t.emptyTable();
    t.close();
    s.fields.push_back({"Extra", FieldType::Integer});   // a restructure keeps the counter too
    ASSERT_TRUE(createOrRestructure(folder, "AllPolls", s).ok);
    t.open();
    t.append();
    t.post();
    EXPECT_EQ(t.value("PollId").toInt(), 4);
}

// A counter raised past a number hands out the next one after it; raised past a lower one
// it stays where it was. Only a counter column can be raised.
TEST_F(TableTest, AnAutoIncCounterIsRaisedPastANumberNeverLowered)
{
    TableSchema s;
    s.fields = {{"PollId", FieldType::AutoInc}, {"Name", FieldType::String, 10}};
    ASSERT_TRUE(createOrRestructure(folder, "Polls", s).ok);
    Table t(folder, "Polls");
    t.open();
    const auto next = [&t] {
        t.append();
        t.post();
        return t.value("PollId").toInt();
    };
    EXPECT_EQ(next(), 1);
    t.raiseAutoInc("pollid", 40);
    EXPECT_EQ(next(), 41);
    t.raiseAutoInc("PollId", 7);
    EXPECT_EQ(next(), 42);
    EXPECT_THROW(t.raiseAutoInc("Name", 99), TableError);
    EXPECT_EQ(next(), 43);
}

// The counter's statements are prepared once per opening and kept: numbers stay unique and in
// order between a cursor writing on its own and one writing in transactions of a shared
// session, through a rolled-back transaction, a file of the session let go and a reopening.
TEST_F(TableTest, AutoIncNumbersStayUniqueAcrossConnectionsTransactionsAndOpenings)
{
    TableSchema s;
    s.fields = {{"PollId", FieldType::AutoInc}, {"Name", FieldType::String, 10}};
    s.indexes = {{"", {"PollId"}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "AllPolls", s).ok);
    Table alone(folder, "AllPolls");
    alone.open();
    auto session = std::make_shared<TableSession>();
    auto other = std::make_unique<Table>(session, folder, "Machine");
    other->open();
    Table shared(session, folder, "AllPolls");
    shared.open();
    QList<int> ids;
    const auto append = [&ids](Table& t, const char* name) {
        t.append();
        t.setValue("Name", name);
        t.post();
        ids << t.value("PollId").toInt();
    };
    append(alone, "a");
    for (int round = 0; round < 2; ++round) {
        session->begin();
        append(shared, "s");
        append(shared, "s");
        session->commit();
        append(alone, "a");
    }
    session->begin();
    append(shared, "gone");
    session->rollback();
    ids.removeLast();   // rolled back with its row: the number is free again
    other.reset();      // the session lets the other file go
    session->begin();
    append(shared, "s");
    session->commit();
    shared.close();
    shared.open();
    append(shared, "s");
    append(alone, "a");
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    alone.refresh();
    EXPECT_EQ(alone.recordCount(), 10);
    EXPECT_TRUE(alone.last());
    EXPECT_EQ(alone.value("PollId").toInt(), 10);
}

// A primary index with neither name nor fields keeps the rows in the order they were stored,
// through a walk, a restructure and an emptying; only the primary index may lack fields.
TEST_F(TableTest, AFieldlessPrimaryIndexKeepsStoredOrder)
{
    TableSchema s;
    s.fields = {{"Name", FieldType::String, 10}};
    s.indexes = {{"", {}, IndexOption::Primary, {}}};
    ASSERT_TRUE(createOrRestructure(folder, "Alloc", s).ok);
    Table t(folder, "Alloc");
    t.open();
    for (const char* name : {"c", "a", "b", "a"}) {
        t.append();
        t.setValue("Name", name);
        t.post();
    }
    const auto names = [&t] {
        QStringList out;
        for (bool ok = t.first(); ok; ok = t.next())
            out << t.value("Name").toString();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"c", "a", "b", "a"}));   // not sorted, not unique
    t.close();
    s.fields.push_back({"Extra", FieldType::Integer});
    ASSERT_TRUE(createOrRestructure(folder, "Alloc", s).ok);
    t.open();
    EXPECT_EQ(names(), (QStringList{"c", "a", "b", "a"}));
    t.emptyTable();
    EXPECT_TRUE(names().isEmpty());
    t.close();

    TableSchema named = s;
    named.indexes.push_back({"ByNothing", {}, {}, {}});
    EXPECT_FALSE(createOrRestructure(folder, "Alloc2", named).ok);
}

TEST_F(TableTest, MaxOfAndEmptyTable)
{
    Table t(folder, "Machine");
    t.open();
    EXPECT_TRUE(t.maxOf("Zone").isNull());
    add(t, "A", "a", 5);
    add(t, "B", "b", 9);
    EXPECT_EQ(t.maxOf("Zone").toInt(), 9);
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(TableTest, CopyMakesAnIndependentSavedCopy)
{
    Table t(folder, "Machine");
    t.open();
    add(t, "A", "a", 1);
    tablefiles::copy(folder, "Machine", "Machine.dat_Sav");
    add(t, "B", "b", 1);
    Table saved(folder, "Machine.dat_Sav");
    saved.open();
    EXPECT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(saved.value("MachineId").toString(), "A");
}

}  // namespace

// --- walks, lookups and bulk edits at speed: the promises the chunked walk keeps ----------

namespace {

class WalkTest : public TableTest {
protected:
    // `n` machines "M0000".. with zones 0..4 and a few empty names and zones.
    void fill(int n)
    {
        Table t(folder, "Machine");
        t.open();
        t.session().begin();
        for (int i = 0; i < n; ++i) {
            t.append();
            t.setValue("MachineId", QString("M%1").arg(i, 4, 10, QChar('0')));
            if (i % 7 != 0)
                t.setValue("Name", QString("n%1").arg((i * 37) % 50));
            if (i % 11 != 0)
                t.setValue("Zone", i % 5);
            t.post();
        }
        t.session().commit();
    }

    // The view's rows in one statement, as SQLite orders them: what a walk must give.
    QStringList oneStatement(Table& t)
    {
        QVariantList binds;
        const QString where = t.viewCondition(binds);
        QSqlQuery q(t.session().database());
        q.prepare(QString("SELECT \"MachineId\" FROM %1 WHERE %2 ORDER BY %3")
                      .arg(t.sqlSource(), where, storage::orderTerms(t.schema(), t.schema().index(t.indexName()))));
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// Ascending, descending and mixed orders, without regard to case, over a field whose empty
// values fill the first `empty` rows: the empty run ends on and about the places where a
// walk's chunks end (64, 192, 448 rows in), going up and going down.
TEST_F(WalkTest, AWalkInEveryOrderMeetsEveryRowOnceEmptyValuesIncluded)
{
    TableSchema s = machineSchema();
    s.indexes.push_back({"ByName", {"Name"}, IndexOption::CaseInsensitive, {}});
    s.indexes.push_back({"NameDesc", {"Name"}, IndexOption::Descending | IndexOption::CaseInsensitive, {}});
    s.indexes.push_back({"ZoneName", {"Zone", "Name"}, {}, {}});
    s.indexes.push_back({"ZoneNameDesc", {"Zone", "Name"}, IndexOption::Descending, {}});
    s.indexes.push_back({"NameDescZone", {"Name", "Zone"}, IndexOption::Descending | IndexOption::CaseInsensitive, {"Name"}});
    ASSERT_TRUE(createOrRestructure(folder, "Machine", s).ok);
    constexpr int kRows = 1000;
    for (const int empty : {0, 63, 64, 65, 191, 192, 193, 448, 552, 808, 936, 937, 1000}) {
        ASSERT_TRUE(tablefiles::remove(folder, "Machine"));
        ASSERT_TRUE(createOrRestructure(folder, "Machine", s).ok);
        Table t(folder, "Machine");
        t.open();
        t.session().begin();
        for (int i = 0; i < kRows; ++i) {
            t.append();
            t.setValue("MachineId", QString("M%1").arg(i, 4, 10, QChar('0')));
            if (i >= empty)   // few distinct names, in both cases, so keys repeat
                t.setValue("Name", QString(i % 2 ? "n%1" : "N%1").arg((i * 37) % 50));
            if (i % 11 != 0)
                t.setValue("Zone", i % 5);
            t.post();
        }
        t.session().commit();
        for (const char* index : {"", "ZoneDesc", "ByName", "NameDesc", "ZoneName", "ZoneNameDesc", "NameDescZone"}) {
            SCOPED_TRACE(QString("%1 empty names, index '%2'").arg(empty).arg(index).toStdString());
            t.setIndexName(index);
            const QStringList expected = oneStatement(t);
            ASSERT_EQ(expected.size(), kRows);
            EXPECT_EQ(ids(t), expected);
            // backwards from the end, which reads the view from its end, its positions counted
            QStringList back;
            for (bool ok = t.last(); ok; ok = t.prior()) {
                back.prepend(t.value("MachineId").toString());
                if (t.recNo() != kRows - back.size() + 1)
                    ADD_FAILURE() << "recNo " << t.recNo() << " at " << back.first().toStdString();
            }
            EXPECT_EQ(back, expected);
            // both ways from a row found in the middle, which reads the view around it
            for (const int at : {0, 447, 448, 551, 999}) {
                ASSERT_TRUE(t.locate({"MachineId"}, {expected[at]}));
                EXPECT_EQ(t.recNo(), at + 1);
                QStringList around{t.value("MachineId").toString()};
                while (t.prior())
                    around.prepend(t.value("MachineId").toString());
                ASSERT_TRUE(t.locate({"MachineId"}, {expected[at]}));
                while (t.next())
                    around.append(t.value("MachineId").toString());
                EXPECT_EQ(around, expected) << at;
                EXPECT_EQ(t.recNo(), kRows);
            }
            // far jumps from a view read afresh, each reading row ids up to its place
            for (const int recNo : {449, 65, 1000, 193, 937}) {
                t.setIndexName(index);
                ASSERT_TRUE(t.setRecNo(recNo));
                EXPECT_EQ(t.value("MachineId").toString(), expected[recNo - 1]) << recNo;
                EXPECT_TRUE(t.next() || recNo == kRows);
            }
        }
    }
}

// What a walk must meet after another cursor's change at row `trigger`: the rows met so far,
// then every row of the table as it is now that lies past the trigger's key in the view's
// order, but none met already. Worked out with SQLite ordering the trigger's key among the
// rows, so it holds in any order.
QStringList expectedAfterChange(Table& walker, const QStringList& metBefore, const QSet<qint64>& ridsBefore,
                                const QVariantList& triggerRow)
{
    QSqlQuery q(walker.session().database());
    q.prepare(QString("SELECT \"MachineId\", \"_rid\", m FROM (SELECT \"MachineId\", \"Name\", \"Zone\", \"_rid\", "
                      "0 AS m FROM %1 WHERE \"_rid\" <> ? UNION ALL SELECT ?, ?, ?, ?, 1) ORDER BY %2")
                  .arg(walker.sqlSource(), storage::orderTerms(walker.schema(), walker.schema().index(walker.indexName()))));
    q.addBindValue(triggerRow[3]);
    for (const QVariant& v : triggerRow)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec());
    QStringList expected = metBefore;
    bool past = false;
    while (q.next()) {
        if (q.value(2).toInt() == 1)
            past = true;
        else if (past && !ridsBefore.contains(q.value(1).toLongLong()))
            expected << q.value(0).toString();
    }
    return expected;
}

TEST_F(WalkTest, AWalkWhileAnotherCursorWritesMeetsEachRemainingRowOnceAndNoneTwice)
{
    struct Case {
        const char* what;
        std::function<void(Table&)> change;   // made by the other cursor at row "M0099"
        QStringList seen, unseen;             // in the primary index's order
        int steps;
    };
    const auto addRow = [this](const char* id) { return [this, id](Table& o) { add(o, id, "new", 1); }; };
    const auto rekey = [](const char* from, const char* to) {
        return [from, to](Table& o) {
            ASSERT_TRUE(o.findKey({from}));
            o.edit();
            o.setValue("MachineId", to);
            o.post();
        };
    };
    const auto drop = [](const char* id) {
        return [id](Table& o) {
            ASSERT_TRUE(o.findKey({id}));
            o.remove();
        };
    };
    const std::vector<Case> cases = {
        {"a row before the current one", addRow("A0001"), {}, {"A0001"}, 300},
        {"a row right after it (read ahead already)", addRow("M00995"), {"M00995"}, {}, 301},
        {"a row at the end", addRow("Z0001"), {"Z0001"}, {}, 301},
        {"the current row deleted", drop("M0099"), {"M0100"}, {}, 300},
        {"a row ahead deleted", drop("M0150"), {}, {"M0150"}, 299},
        {"a row ahead moved further ahead", rekey("M0120", "M02995"), {"M02995"}, {}, 300},
        {"a row met already moved ahead", rekey("M0050", "M02996"), {}, {"M02996"}, 300},
        {"a row ahead moved behind", rekey("M0200", "A0200"), {}, {"A0200", "M0200"}, 299},
    };
    fill(300);
    TableSchema s = machineSchema();
    s.indexes.push_back({"IdDesc", {"MachineId"}, IndexOption::Descending | IndexOption::CaseInsensitive, {}});
    s.indexes.push_back({"NameDescId", {"Name", "MachineId"}, IndexOption::Descending, {"Name"}});
    s.indexes.push_back({"NameId", {"Name", "MachineId"}, {}, {}});
    ASSERT_TRUE(createOrRestructure(folder, "Machine", s).ok);
    // The primary order, then descending and mixed ones (ZoneDesc: zones down, empty ones
    // last) and one up over names often empty, each with a trigger early in the walk and one
    // late. M0099 has no zone and M0203 no name: the walk goes on after an empty key.
    for (const char* index : {"", "IdDesc", "ZoneDesc", "NameDescId", "NameId"})
        for (const char* trigger : {"M0099", "M0203"})
            for (const Case& c : cases) {
                SCOPED_TRACE(QString("%1 (index '%2', at %3)").arg(c.what, index, trigger).toStdString());
                ASSERT_TRUE(createOrRestructure(folder, "Walk", s).ok);
                tablefiles::copy(folder, "Machine", "Walk");
                Table walker(folder, "Walk");
                Table other(folder, "Walk");
                walker.setIndexName(index);
                walker.open();
                other.open();
                QStringList met, expected;
                QSet<qint64> rids;
                for (bool ok = walker.first(); ok; ok = walker.next()) {
                    met << walker.value("MachineId").toString();
                    rids << walker.rowId();
                    if (met.last() == trigger) {
                        const QVariantList row{walker.value("MachineId"), walker.value("Name"), walker.value("Zone"),
                                               walker.rowId()};
                        c.change(other);
                        expected = expectedAfterChange(walker, met, rids, row);
                    }
                }
                EXPECT_EQ(met, expected);
                EXPECT_EQ(QSet<QString>(met.begin(), met.end()).size(), met.size());   // none twice
                if (QString(index).isEmpty() && QString(trigger) == "M0099") {
                    EXPECT_EQ(met.size(), c.steps);
                    for (const QString& id : c.seen)
                        EXPECT_TRUE(met.contains(id)) << id.toStdString();
                    for (const QString& id : c.unseen)
                        EXPECT_FALSE(met.contains(id)) << id.toStdString();
                }
                walker.close();
                other.close();
                ASSERT_TRUE(tablefiles::remove(folder, "Walk"));
            }
}

// A post that may move its row reads the view afresh around the row's new place (or, when the
// row left the view, around the place it had), not from the view's start up to it: a loop
// editing the view's fields on every row meets each row once, its positions right.
TEST_F(WalkTest, ALoopEditingTheViewsFieldsOnEveryRowMeetsEachRowOnce)
{
    fill(1000);
    TableSchema s = machineSchema();
    s.indexes.push_back({"IdDesc", {"MachineId"}, IndexOption::Descending | IndexOption::CaseInsensitive, {}});
    s.indexes.push_back({"ZoneDescId", {"Zone", "MachineId"}, IndexOption::Descending, {"Zone"}});
    ASSERT_TRUE(createOrRestructure(folder, "Machine", s).ok);
    const auto suffix = [](Table& t) {   // keeps the row's place among the others
        t.setValue("MachineId", t.value("MachineId").toString() + "x");
        t.setValue("Zone", t.value("Zone"));   // empty ones too
    };
    const auto prefix = [](Table& t) { t.setValue("MachineId", "A" + t.value("MachineId").toString()); };
    const auto rezone = [](Table& t) { t.setValue("Zone", 9); };   // leaves the filter
    struct Case {
        const char* what;
        const char* index;
        std::function<void(Table&)> edit;
        bool leaves;
    };
    const std::vector<Case> cases = {
        {"ascending, the row keeps its place", "", suffix, false},
        {"descending, the row keeps its place", "IdDesc", suffix, false},
        {"mixed with empty zones, the row keeps its place", "ZoneDescId", suffix, false},
        {"the row moves behind the walk", "", prefix, false},
        {"the row leaves the view", "ZoneDescId", rezone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(createOrRestructure(folder, "Walk", s).ok);
        tablefiles::copy(folder, "Machine", "Walk");
        Table t(folder, "Walk");
        t.open();
        t.setIndexName(c.index);
        if (c.leaves)
            t.setFilter(Filter::eq("Zone", 3));
        const QStringList expected = oneStatement(t);
        QStringList met;
        t.session().begin();
        for (bool ok = t.first(); ok; ok = t.next()) {
            met << t.value("MachineId").toString();
            t.edit();
            c.edit(t);
            t.post();
            if (!c.leaves && t.recNo() != int(met.size()))
                ADD_FAILURE() << "recNo " << t.recNo() << " at " << met.last().toStdString();
        }
        t.session().commit();
        EXPECT_EQ(met, expected);
        EXPECT_EQ(t.recordCount(), c.leaves ? 0 : 1000);
        t.close();
        ASSERT_TRUE(tablefiles::remove(folder, "Walk"));
    }
}

TEST_F(WalkTest, AWalkInsideATransactionSeesTheSessionsOwnPosts)
{
    fill(300);
    auto session = std::make_shared<TableSession>();
    Table walker(session, folder, "Machine");
    Table zones(session, folder, "History");
    ASSERT_TRUE(createOrRestructure(folder, "History", machineSchema()).ok);
    walker.open();
    zones.open();
    session->begin();
    QStringList met;
    for (bool ok = walker.first(); ok; ok = walker.next()) {
        const QString id = walker.value("MachineId").toString();
        met << id;
        add(zones, id, "copied", 1);   // the other table of the same transaction
        if (id == "M0020") {
            walker.edit();
            walker.setValue("Name", "own edit");
            walker.post();
            EXPECT_EQ(walker.value("Name").toString(), "own edit");
        }
        if (id == "M0030") {
            walker.append();
            walker.setValue("MachineId", "M0030x");
            walker.post();
            EXPECT_EQ(walker.value("MachineId").toString(), "M0030x");   // on its own new row
        }
        if (id == "M0040") {
            walker.edit();
            walker.setValue("MachineId", "M0040");   // a key written again moves nothing
            walker.post();
        }
    }
    // The walk went on from its own new row, so it met every row once and that one never.
    EXPECT_EQ(met.size(), 300);
    EXPECT_EQ(QSet<QString>(met.begin(), met.end()).size(), 300);
    EXPECT_EQ(zones.recordCount(), 300);
    EXPECT_EQ(walker.recordCount(), 301);
    EXPECT_TRUE(walker.findKey({"M0030X"}));
    ASSERT_TRUE(walker.findKey({"M0020"}));
    EXPECT_EQ(walker.value("Name").toString(), "own edit");
    session->rollback();
    walker.refresh();
    zones.refresh();
    EXPECT_EQ(walker.recordCount(), 300);
    EXPECT_EQ(zones.recordCount(), 0);
}

TEST_F(WalkTest, AWalkOverAFilterARangeOrAMasterLinkReadsOnlyTheirRows)
{
    fill(1500);
    TableSchema prgs;
    prgs.fields = {{"MachineId", FieldType::String, 8}, {"PrgName", FieldType::String, 30}};
    prgs.indexes = {{"", {"MachineId", "PrgName"}, IndexOption::Primary | IndexOption::CaseInsensitive, {}},
                    {"NamesDown", {"MachineId", "PrgName"}, IndexOption::Descending, {"PrgName"}}};
    ASSERT_TRUE(createOrRestructure(folder, "MachinePrgs", prgs).ok);
    {
        Table p(folder, "MachinePrgs");
        p.open();
        p.session().begin();
        for (int i = 0; i < 1500; ++i) {
            p.append();
            p.setValue("MachineId", QString("M%1").arg(i % 3, 4, 10, QChar('0')));
            p.setValue("PrgName", QString("P%1").arg(i, 4, 10, QChar('0')));
            p.post();
        }
        p.session().commit();
    }
    // Up, down, and up with a descending second field that is often empty.
    TableSchema s = machineSchema();
    s.indexes.push_back({"IdDesc", {"MachineId"}, IndexOption::Descending | IndexOption::CaseInsensitive, {}});
    s.indexes.push_back({"IdNameDesc", {"MachineId", "Name"}, IndexOption::Descending, {"Name"}});
    ASSERT_TRUE(createOrRestructure(folder, "Machine", s).ok);
    Table master(folder, "Machine");
    master.open();
    struct Case {
        const char* what;
        std::function<void(Table&)> narrow;
        int rows;
        std::function<bool(Table&)> belongs;
    };
    const std::vector<Case> cases = {
        {"filter", [](Table& t) { t.setFilter(Filter::eq("Zone", 3)); }, 273,
         [](Table& t) { return t.value("Zone").toInt() == 3 && !t.isNull("Zone"); }},
        {"range", [](Table& t) { t.setRange({"M0100"}, {"M1199"}); }, 1100,
         [](Table& t) { const QString id = t.value("MachineId").toString(); return id >= "M0100" && id <= "M1199"; }},
        {"range and filter", [](Table& t) { t.setRange({"M0100"}, {"M1199"}); t.setFilter(Filter::isNull("Name")); }, 157,
         [](Table& t) { return t.isNull("Name"); }},
        // few rows left out: the rows around them are read as one range of row ids
        {"sparse filter", [](Table& t) { t.setFilter(Filter::notNull("Name")); }, 1285,
         [](Table& t) { return !t.isNull("Name"); }},
    };
    for (const char* index : {"", "IdDesc", "IdNameDesc"})
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, index '%2'").arg(c.what, index).toStdString());
            Table t(folder, "Machine");
            t.open();
            t.setIndexName(index);
            c.narrow(t);
            QStringList met;
            for (bool ok = t.first(); ok; ok = t.next()) {
                met << t.value("MachineId").toString();
                EXPECT_TRUE(c.belongs(t)) << met.last().toStdString();
            }
            EXPECT_EQ(met.size(), c.rows);
            EXPECT_EQ(met, oneStatement(t));
            EXPECT_EQ(t.recordCount(), c.rows);
        }
    Table detail(folder, "MachinePrgs");
    detail.open();
    detail.setMasterLink(&master, {"MachineId"});
    ASSERT_TRUE(master.findKey({"M0001"}));
    for (const char* index : {"", "NamesDown"}) {
        detail.setIndexName(index);
        QStringList names;
        for (bool ok = detail.first(); ok; ok = detail.next()) {
            EXPECT_EQ(detail.value("MachineId").toString(), "M0001");
            names << detail.value("PrgName").toString();
        }
        ASSERT_EQ(names.size(), 500) << index;
        EXPECT_EQ(names.first(), QString(index).isEmpty() ? "P0001" : "P1498");
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        if (!QString(index).isEmpty())
            std::reverse(sorted.begin(), sorted.end());
        EXPECT_EQ(names, sorted);
    }
}

TEST_F(WalkTest, LongOrListsAndSetsOfThousandsOfValuesSelectExactlyTheirRows)
{
    fill(12000);
    QVariantList tenThousand;
    for (int i = 0; i < 10000; ++i)   // every odd machine, and some that do not exist
        tenThousand << QString("M%1").arg(2 * i + 1, 4, 10, QChar('0'));
    Filter twoHundred;
    for (int i = 0; i < 200; ++i)
        twoHundred = twoHundred || Filter::eq("MachineId", QString("M%1").arg(i * 7, 4, 10, QChar('0')));
    QList<Filter> threeThousand;
    for (int i = 0; i < 3000; ++i)
        threeThousand << Filter::eq("MachineId", QString("m%1").arg(i * 3, 4, 10, QChar('0')), Filter::Case::Insensitive);
    struct Case {
        const char* what;
        Filter filter;
        int rows;
    };
    const std::vector<Case> cases = {
        {"a set of 10,000 values", Filter::in("MachineId", tenThousand), 6000},
        {"a set without regard to case", Filter::in("MachineId", {"m0001", "M0002", "x"}, Filter::Case::Insensitive), 2},
        {"a set of numbers, with an AND", Filter::in("Zone", {1, 3}) && Filter::in("MachineId", tenThousand), 2182},
        {"an empty set", Filter::in("MachineId", {}), 0},
        {"200 OR terms", twoHundred, 200},
        {"3,000 OR terms", Filter::anyOf(threeThousand), 3000},
        {"a set with a quote in a value", Filter::in("MachineId", {"M0001' OR '1'='1", "M0002"}), 1},
    };
    Table t(folder, "Machine");
    t.open();
    for (const char* index : {"", "ZoneDesc"})
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, index '%2'").arg(c.what, index).toStdString());
            t.setIndexName(index);
            t.setFilter(c.filter);
            int n = 0;
            for (bool ok = t.first(); ok; ok = t.next())
                ++n;
            EXPECT_EQ(n, c.rows);
            EXPECT_EQ(t.recordCount(), c.rows);
        }
}

// A text holding NUL (a register's raw bytes kept as text) is found by every test of it:
// SQLite's substr() and json_each stop at the NUL.
TEST_F(WalkTest, ValuesHoldingNulAreFoundByEveryFilter)
{
    const QString nulB = QString::fromLatin1("A\0B", 3), nulC = QString::fromLatin1("a\0c", 3);
    fill(3);
    {
        Table t(folder, "Machine");
        t.open();
        const QStringList names{nulB, nulC, "AB"};
        int i = 0;
        for (bool ok = t.first(); ok; ok = t.next()) {
            t.edit();
            t.setValue("Name", names[i++]);
            t.post();
        }
    }
    const auto insensitive = Filter::Case::Insensitive;
    struct Case {
        const char* what;
        Filter filter;
        int rows;
    };
    const std::vector<Case> cases = {
        {"starts with the NUL", Filter::startsWith("Name", QString::fromLatin1("A\0", 2)), 1},
        {"starts with it, without regard to case", Filter::startsWith("Name", QString::fromLatin1("a\0", 2), insensitive), 2},
        {"starts with what stands before it", Filter::startsWith("Name", "A"), 2},
        {"the whole value", Filter::startsWith("Name", nulB), 1},
        {"holds what follows the NUL", Filter::contains("Name", QString::fromLatin1("\0B", 2)), 1},
        {"holds a letter, its case counting", Filter::contains("Name", "B"), 2},
        {"holds a wildcard only as itself", Filter::contains("Name", "%"), 0},
        {"in a set", Filter::in("Name", {nulB, "x"}), 1},
        {"in a set without regard to case", Filter::in("Name", {QString::fromLatin1("a\0b", 3), "ab"}, insensitive), 2},
        {"equal", Filter::eq("Name", nulC), 1},
        {"equal without regard to case", Filter::eq("Name", QString::fromLatin1("A\0C", 3), insensitive), 1},
        {"not equal without regard to case", Filter::ne("Name", QString::fromLatin1("A\0C", 3), insensitive), 2},
    };
    Table t(folder, "Machine");
    t.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.setFilter(c.filter);
        int n = 0;
        for (bool ok = t.first(); ok; ok = t.next())
            ++n;
        EXPECT_EQ(n, c.rows);
    }
}

TEST_F(WalkTest, FieldHandlesReadAndWriteTheirFieldOfTheirOpeningOnly)
{
    fill(3);
    Table t(folder, "Machine");
    Table other(folder, "Machine");
    t.open();
    other.open();
    const Table::Field name = t.field("name");
    const Table::Field zone = t.field("Zone");
    EXPECT_EQ(t.value(name), t.value("Name"));
    t.next();
    EXPECT_EQ(t.value(zone), t.value("ZONE"));
    t.edit();
    t.setValue(name, "by handle");
    t.post();
    EXPECT_EQ(t.value("Name").toString(), "by handle");
    EXPECT_THROW(other.value(name), TableError);
    EXPECT_THROW(t.field("Nope"), TableError);
    // by a name in an array, found again by its address: a buffer whose text changed reads
    // the field it names now
    char buffer[8] = "Name";
    EXPECT_EQ(t.value(buffer).toString(), "by handle");
    std::strcpy(buffer, "ZONE");
    EXPECT_EQ(t.value(buffer), t.value(zone));
    std::strcpy(buffer, "Nope");
    EXPECT_THROW(t.value(buffer), TableError);
    EXPECT_EQ(t.value("name").toString(), "by handle");
    t.close();
    t.open();
    EXPECT_THROW(t.value(name), TableError);   // resolved for the opening before
}

}  // namespace
