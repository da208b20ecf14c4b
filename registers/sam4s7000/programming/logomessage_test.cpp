// The logo message against the register's bytes: the justification bits, the preambles from 1
// and the postambles from 161, an empty line left as zeros rather than a blank, a line of 32
// characters whole and a longer one cut, the tilde as FD.
#include "registers/sam4s7000/programming/logomessage.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4slogomessagetest {

// The saved row: Number 1, every line empty, with `changes` over it.
ColumnValues logo(int justification, const ColumnValues& changes)
{
    ColumnValues values{{"Number", 1}, {"Justification", justification}};
    for (int n = 1; n <= 5; ++n)
        values << qMakePair(QStringLiteral("Preamble%1").arg(n), QVariant(QString(""))) <<
            qMakePair(QStringLiteral("Postamble%1").arg(n), QVariant(QString("")));
    // A change must name a column already in the list: the entry found is overwritten in place and
    // none is added.
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// 321 zero bytes but the justification byte and `lines` at their offsets.
QByteArray record(char justification, std::initializer_list<std::pair<int, QByteArray>> lines)
{
    QByteArray bytes(321, '\0');
    bytes[0] = justification;
    // Replacing as many bytes as the text has keeps the record at 321 and leaves the rest of a
    // short line zero.
    for (const auto& [offset, text] : lines)
        bytes.replace(offset, text.size(), text);
    return bytes;
}

class Sam4sLogoMessageTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000LogoMsg prg;
};

}  // namespace sam4slogomessagetest

using namespace sam4slogomessagetest;

TEST_F(Sam4sLogoMessageTest, TheLinesLieAtTheirPlacesAndAnEmptyOneStaysZero)
{
    // Exactly the width of a line, so it serves both as the line that just fits and as what
    // remains of the 36-character one.
    const QByteArray thirtyTwo("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // Justification 1 shifted to bit 5 is 0x20 and 2 is 0x40. The cut line is only encoded, as
    // decoding returns 32 characters and not the 36 put in; 0xFF is only decoded, as 3 would
    // encode as 0x60.
    ExpectGoldenRecords(prg, {
        {"THANK YOU, left", QByteArray::fromHex("20 54 48 41 4E 4B 20 59 4F 55") + QByteArray(311, '\0'),
         logo(1, {{"Preamble1", "THANK YOU"}})},
        {"right, the last preamble and the first and last postamble",
         record(0x40, {{129, "P5"}, {161, "WELCOME"}, {289, "BYE"}}),
         logo(2, {{"Preamble5", "P5"}, {"Postamble1", "WELCOME"}, {"Postamble5", "BYE"}})},
        {"32 characters whole, the tilde as FD", record(0x00, {{33, thirtyTwo}, {193, "A\xFD"}}),
         logo(0, {{"Preamble2", QString::fromLatin1(thirtyTwo)}, {"Postamble2", "A~"}})},
        {"a longer line cut at 32", record(0x00, {{65, thirtyTwo}}),
         logo(0, {{"Preamble3", QString::fromLatin1(thirtyTwo) + "6789"}}), GoldenWay::EncodeOnly},
        {"justification 3 fills both bits; the other bits ignored", record(char(0xFF), {}), logo(3, {}),
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(prg.GetFileNumber(), 23);
    EXPECT_EQ(prg.GetRecordSize(), 321);
    EXPECT_EQ(prg.GetRecordsPerBlock(), 1);
    EXPECT_FALSE(prg.DefaultsPerRecord());
    EXPECT_EQ(prg.GetPrgName(), "Logo Message");
    QStringList columns;
    // The definitions come in the order of the field table, where the macro sets each preamble
    // beside its postamble, so the two alternate.
    for (const auto& f : prg.GetFieldDefs())
        columns << f.name;
    EXPECT_EQ(columns.mid(0, 5), (QStringList{"Number", "Justification", "Preamble1", "Postamble1", "Preamble2"}));
}

TEST_F(Sam4sLogoMessageTest, AJustificationPastTwoBitsIsRefusedNotCut)
{
    // 4 and 8 have both low bits clear, so masking them to two bits would give 0.
    expectRefused(prg, {"Number", "Justification"}, {
        {"4 would be sent as centre", {0, 4}, "Justification"},
        {"8", {0, 8}, "Justification"},
    });
}

TEST_F(Sam4sLogoMessageTest, TheFactoryRowIsNumberZeroCentredAndBlank)
{
    auto table = tableOf(prg, {"Number"}, {});
    table->open();
    prg.InsertDefaults(*table);
    // The second call must find the row and add nothing.
    prg.InsertDefaults(*table);
    ASSERT_EQ(table->recordCount(), 1);
    table->close();
    // The inserted row has Number 0 and no value at all in its lines, not an empty string.
    EXPECT_EQ(ReadRows(*table, {"Number", "Justification", "Preamble1"}), (Rows{{0, 0, QVariant()}}));
    const QList<QByteArray> blocks = sent(prg, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Seven header bytes come before the record; the third, 0x17, is file number 23.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01 00 17 00 00 00 00") + QByteArray(321, '\0')).toHex(' '));
    auto saved = tableOf(prg, {"Number"}, {});
    receive(prg, *saved, {RegisterFrame(blocks[0])});
    // Once received, the row is numbered 1 by its place and its zero bytes read as an empty
    // string, unlike the 0 and null of the inserted row.
    EXPECT_EQ(ReadRows(*saved, {"Number", "Justification", "Preamble1"}), (Rows{{1, 0, ""}}));
}
