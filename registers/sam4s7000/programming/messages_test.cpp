// The check endorsement, guest check and error message files: the lines against the
// register's bytes, the justification bits, the guest check's preambles and postambles
// apart in the record, the register's 200 messages and their numbering across blocks.
#include "registers/sam4s7000/programming/messages.h"

#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4smessagestest {

// `text` as a line of `width` bytes, zeros after it.
QByteArray line(const QByteArray& text, int width = 32)
{
    // A text of 9 characters gets 23 zeros at the default width. A text longer than the width is
    // not cut: the negative count gives an empty filler and the line comes out too long.
    return text + QByteArray(width - text.size(), '\0');
}

// Lines `from`..`to` of a table row all holding `text`, named "<prefix><n>".
ColumnValues lines(const char* prefix, int from, int to, const QString& text)
{
    // Both ends are included: lines("Line", 2, 10, " ") gives the nine columns Line2 to Line10.
    // The result can be added to a row's other values with +.
    ColumnValues out;
    for (int n = from; n <= to; ++n)
        out << qMakePair(QLatin1String(prefix) + QString::number(n), QVariant(text));
    return out;
}

// GoogleTest builds a new fixture for each test, so no state of these three objects carries over
// from one test to the next.
class Sam4sMessagesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000CheckMsg check;
    tEcrPrgSam4s7000GuestCheckMsg guest;
    tEcrPrgSam4s7000ErrorMsg errors;
};

}  // namespace sam4smessagestest

using namespace sam4smessagestest;

TEST_F(Sam4sMessagesTest, TheCheckEndorsementIsItsJustificationAndTenLines)
{
    // A blank line is one space and 31 zeros, not 32 spaces. Nine of them with one text line and
    // the justification byte make 1 + 32 + 288 = 321 bytes.
    const QByteArray blanks = line(" ").repeated(9);
    // The first byte is the justification shifted to bit 5: 2 gives 0x40, 1 gives 0x20. The
    // centred case builds its zero byte with a count, because a string literal holding only a zero
    // would be taken as empty. The 32-character line shows that a full line has no terminating
    // zero.
    ExpectGoldenRecords(check, {
        {"right, one line and nine blank", "\x40" + line("THANK YOU") + blanks,
         ColumnValues{{"Number", 1}, {"Justification", 2}, {"Line1", "THANK YOU"}} + lines("Line", 2, 10, " ")},
        {"left, the tenth line of 32 characters whole",
         "\x20" + line(" ").repeated(9) + QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
         ColumnValues{{"Number", 1}, {"Justification", 1}, {"Line10", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}} +
             lines("Line", 1, 9, " ")},
        {"centred, the tilde as FD", QByteArray(1, '\0') + line("PAY\xFDONLY") + blanks,
         ColumnValues{{"Number", 1}, {"Justification", 0}, {"Line1", "PAY~ONLY"}} + lines("Line", 2, 10, " ")},
    });
    EXPECT_EQ(check.GetFileNumber(), 25);
    EXPECT_EQ(check.GetRecordSize(), 321);
    EXPECT_EQ(check.GetRecordsPerBlock(), 1);
    EXPECT_FALSE(check.DefaultsPerRecord());
}

TEST_F(Sam4sMessagesTest, TheGuestCheckHoldsThePreamblesThenThePostambles)
{
    ColumnValues row{{"Number", 1}, {"Justification", 2}};
    // The expected bytes are built in record order, all preambles and then all postambles,
    // starting with the byte for justification 2.
    QByteArray bytes("\x40");
    for (int n = 1; n <= 5; ++n) {
        row << qMakePair(QStringLiteral("Preamble%1").arg(n), QVariant(QStringLiteral("PRE%1").arg(n)));
        bytes += line(QByteArray("PRE") + QByteArray::number(n));
    }
    for (int n = 1; n <= 5; ++n) {
        row << qMakePair(QStringLiteral("Postamble%1").arg(n), QVariant(QStringLiteral("POST%1").arg(n)));
        bytes += line(QByteArray("POST") + QByteArray::number(n));
    }
    // These two check the test's own expected bytes before they are used: the fifth preamble
    // starts at 1 + 4 * 32 = 129 and the first postamble at 1 + 5 * 32 = 161.
    ASSERT_EQ(bytes.mid(129, 4), "PRE5");
    ASSERT_EQ(bytes.mid(161, 5), "POST1") << "the first postamble straight after the fifth preamble";
    ExpectGoldenRecords(guest, {{"each line in its place", bytes, row}});
    EXPECT_EQ(guest.GetFileNumber(), 26);
    EXPECT_EQ(guest.GetRecordSize(), 321);
    // the table pairs each preamble with its postamble
    QStringList columns;
    // The layout lists its fields as declared, so this order is the table's column order and
    // differs from the order of the bytes checked above.
    for (const FieldSpec& f : guest.NewRow().layout()->fields)
        columns << f.name();
    EXPECT_EQ(columns.mid(0, 6), (QStringList{"Number", "Justification", "Preamble1", "Postamble1", "Preamble2",
                                              "Postamble2"}));
}

TEST_F(Sam4sMessagesTest, AnErrorMessageIsThirtyCharactersNumberedByItsPlace)
{
    // Number 1 is expected in each case although the 30 bytes carry no number: it follows from the
    // record's place.
    ExpectGoldenRecords(errors, {
        {"a message", line("AMOUNT REQUIRED", 30), {{"Number", 1}, {"Message", "AMOUNT REQUIRED"}}},
        {"message 161's trailing blank kept", line("YES/NO CAN NOT BE REMOVED ", 30),
         {{"Number", 1}, {"Message", "YES/NO CAN NOT BE REMOVED "}}},
        {"thirty characters whole", QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"),
         {{"Number", 1}, {"Message", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"}}},
    });
    EXPECT_EQ(errors.GetFileNumber(), 20);
    EXPECT_EQ(errors.GetRecordsPerBlock(), 43);

    auto table = tableOf(errors, {"Number"}, {});
    table->open();
    // Two calls in a row, and the 200 rows counted below show that the second one added none.
    errors.InsertDefaults(*table);
    errors.InsertDefaults(*table);   // a table with rows gets no second set
    table->close();
    const Rows rows = ReadRows(*table, {"Number", "Message"});
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows[0], (QVariantList{1, "(NOT USE)"}));
    EXPECT_EQ(rows[1], (QVariantList{2, "(NOT USE)"}));
    EXPECT_EQ(rows[160], (QVariantList{161, "YES/NO CAN NOT BE REMOVED "}));
    EXPECT_EQ(rows[189], (QVariantList{190, "GIFTCARD DUPLICATED"}));
    // 191 is the first number past the register's 190 texts, so its row holds the single blank.
    EXPECT_EQ(rows[190], (QVariantList{191, " "}));
    EXPECT_EQ(rows[199], (QVariantList{200, " "}));

    // 200 messages go in blocks of 43 and come back numbered by place
    QList<QByteArray> frames;
    // 200 messages at 43 a block need five blocks, the last holding 200 - 4 * 43 = 28.
    const QList<QByteArray> blocks = sent(errors, *table);
    ASSERT_EQ(blocks.size(), 5);
    // The header is seven bytes with the low byte first: block 2, file 0x14 (20), first record
    // 0x2b (43) and last record 0x55 (85). Records count from 0 here, so record 43 is message 44.
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "02 00 14 2b 00 55 00") << "block 2 holds records 43 to 85";
    // The last block is only as long as its 28 records of 30 bytes and the seven header bytes, not
    // filled up to 43 records.
    EXPECT_EQ(blocks[4].size(), 7 + 28 * 30);
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    auto saved = tableOf(errors, {"Number"}, {});
    receive(errors, *saved, frames);
    const Rows back = ReadRows(*saved, {"Number", "Message"});
    // The whole set must come back equal, the trailing blank of message 161 and the ten blank
    // messages included.
    EXPECT_EQ(back, rows);
    EXPECT_EQ(back[43], (QVariantList{44, "NOT PROGRAMMED!"})) << "the first record of block 2 is message 44";
}

TEST_F(Sam4sMessagesTest, AValueNoRecordHoldsIsRefusedNamingItsField)
{
    // Each case changes one field of a new row to a value its bytes cannot hold: 4 needs a third
    // bit where Justification has two, and the euro sign has no one-byte code here.
    const struct {
        const char* name;
        tEcrPrgSam4s7000* prg;
        ColumnValues values;
        const char* starts;
    } refused[] = {
        {"justification 4", &check, {{"Justification", 4}}, "Justification: "},
        {"a negative justification", &guest, {{"Justification", -1}}, "Justification: "},
        {"a character beyond one byte", &check, {{"Line3", QStringLiteral("5 \u20AC")}}, "Line3: "},
        {"a postamble beyond one byte", &guest, {{"Postamble5", QStringLiteral("\u20AC")}}, "Postamble5: "},
        {"a message beyond one byte", &errors, {{"Message", QStringLiteral("\u20AC")}}, "Message: "},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string fault = c.prg->CheckRow(RowOf(c.prg->NewRow(), c.values)).toStdString();
        // A search with rfind from position 0 can match only at the very start, so this checks
        // that the fault begins with the field's name.
        EXPECT_EQ(fault.rfind(c.starts, 0), 0u) << fault;
    }

    // the factory row of a check message goes out as the file's record and comes back as 1
    auto table = tableOf(guest, {"Number"}, {});
    table->open();
    guest.InsertDefaults(*table);
    table->close();
    const QList<QByteArray> blocks = sent(guest, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The header names block 1, file 0x1a (26) and records 0 to 0; the eighth byte is the first of
    // the record itself, the justification 0.
    EXPECT_EQ(blocks[0].left(8).toHex(' '), "01 00 1a 00 00 00 00 00");
    auto saved = tableOf(guest, {"Number"}, {});
    receive(guest, *saved, {RegisterFrame(blocks[0])});
    // The factory row left with Number 0 and an empty preamble; it returns with Number 1 and a
    // blank, which is what a text of zeros is read as.
    EXPECT_EQ(ReadRows(*saved, {"Number", "Justification", "Preamble1"}), (Rows{{1, 0, " "}}));
}
