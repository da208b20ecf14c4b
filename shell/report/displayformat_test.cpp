#include "shell/report/displayformat.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

TEST(DisplayFormat, NumberPictures)
{
    struct Case {
        const char* picture;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"$###,###,##0.00", 1234567.5, "$1,234,567.50"},
        {"$###,###,##0.00", 0, "$0.00"},
        {"$###,###,##0.00", -12.5, "-$12.50"},          // one section: the sign goes in front
        {"$#,0.00;($#,0.00)", -1234.5, "($1,234.50)"},   // the negative section shows no sign
        {"$#,0.00;($#,0.00)", 1234.5, "$1,234.50"},
        {"#,##0.00;(#,##0.00);Nil", 0.001, "Nil"},       // zero after rounding takes the zero section
        {"0.00", 2.675, "2.68"},                        // rounds the decimal form, not the binary one
        {"0.00", -0.001, "0.00"},                       // no "-0.00"
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},                               // no fraction digits: no point
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"0", 2.5, "3"},                                // half away from zero
        {"0", -2.5, "-3"},
        {"0.00 'kg'", 3, "3.00 kg"},
        {"###-####", 5551234, "555-1234"},
        {"#,##0", 999999.6, "1,000,000"},                // the carry reaches a new digit
        {"0.000", 1e-9, "0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::formatFloat(c.picture, c.value), c.expected) << c.picture << " " << c.value;
}

TEST(DisplayFormat, PlainValuesAndDates)
{
    struct Case {
        QVariant value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(), "", ""},
        {QVariant(12.5), "", "12.5"},
        {QVariant(0.1 + 0.2), "", "0.3"},                // fifteen digits, as the register programs showed
        {QVariant(42), "", "42"},
        {QVariant(42), "#,##0.00", "42.00"},
        {QVariant(true), "", "True"},
        {QVariant("text"), "0.00", "text"},
        // a register's function codes as the register writes them, in hexadecimal
        {QVariant(0x1001), "HEX4", "1001"},
        {QVariant(0x7001), "HEX4", "7001"},
        {QVariant(0xF31F), "HEX4", "F31F"},
        {QVariant(2), "HEX4", "0002"},
        {QVariant(0x12345), "HEX4", "12345"},
        {QVariant(4096.0), "HEX4", "1000"},
        {QVariant(-1), "HEX4", "-1"},                 // no code: the number as it stands
        {QVariant("1001"), "HEX4", "1001"},
        // a value as the screen's list names it
        {QVariant(1), "CHOICE:Inhibit|Open|Preset|Open/Preset", "Open"},
        {QVariant(0), "CHOICE:Inhibit|Open|Preset|Open/Preset", "Inhibit"},
        {QVariant(3.0), "CHOICE:Inhibit|Open|Preset|Open/Preset", "Open/Preset"},
        {QVariant(4), "CHOICE:Inhibit|Open|Preset|Open/Preset", "4"},   // no such entry: as it stands
        {QVariant(QDate(2024, 3, 5)), "", "3/5/2024"},
        {QVariant(QDate(2024, 3, 5)), "MM/dd/yy", "03/05/24"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "", "3/5/2024 2:07:09 PM"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "", "3/5/2024"},
        // every date and time picture the shipped templates use, two-digit months and days too
        {QVariant(QDate(2026, 12, 1)), "", "12/1/2026"},
        {QVariant(QDate(2026, 1, 12)), "", "1/12/2026"},
        {QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0))), "", "12/1/2026"},
        {QVariant(QDateTime(QDate(2026, 12, 11), QTime(23, 59, 1))), "", "12/11/2026 11:59:01 PM"},
        {QVariant(QDateTime(QDate(2026, 12, 1), QTime(9, 5))), "M/d/yyyy h:mm AP", "12/1/2026 9:05 AM"},
        {QVariant(QDateTime(QDate(2026, 12, 1), QTime(12, 30))), "M/d/yyyy h:mm AP", "12/1/2026 12:30 PM"},
        {QVariant(QTime(0, 5, 7)), "", "12:05:07 AM"},
        {QVariant(QTime(13, 5, 7)), "h:mm:ss AP", "1:05:07 PM"},
        {QVariant(QTime(13, 5)), "hh:mm", "13:05"},
        {QVariant(QTime(13, 5)), "HH:mm", "13:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::text(c.value, c.format), c.expected) << c.value.toString().toStdString();
}
