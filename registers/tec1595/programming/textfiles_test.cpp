// The TEC 1595's message and name lists, financial report items, cashiers, check tracks and
// refused cards: records against bytes worked out by hand from their record tables, the
// values a record cannot hold, the blocks a send writes and what a save makes of the blocks.
#include "registers/tec1595/programming/cashiers.h"
#include "registers/tec1595/programming/messages.h"
#include "registers/tec1595/testing/tec1595filebed.h"

namespace textfiles {

// The hex literals in the tests are split at field borders and joined again by the compiler, so
// "07000000" "01" "00" is one run of six bytes. fromHex takes two digits a byte.
QByteArray hexBytes(const char* text) { return QByteArray::fromHex(text); }

// `text` blank-padded to `width` bytes.
QByteArray blankPadded(const char* text, int width) { return QByteArray(text).leftJustified(width, ' '); }

// `text` blank-padded to `width` characters.
QString blankText(const char* text, int width) { return QString::fromLatin1(text).leftJustified(width, QLatin1Char(' ')); }

// A default-made QVariant, the expected value of a column that holds nothing. It differs from 0:
// an unused financial item must have no Code at all.
const QVariant kNoValue;

}  // namespace textfiles

using namespace textfiles;

TEST(Tec1595TextRecords, MessageAndNameLists)
{
    // Each ~ takes a byte of its own, so nine marked letters and a blank make 19 bytes, and 13
    // blanks fill the record of 32.
    tEcrPrgTEC1595CommentMsg comment;
    const QByteArray storeCopy = hexBytes("0E530E540E4F0E520E45" "20" "0E430E4F0E500E59") + QByteArray(13, ' ');
    // Encoding and decoding are separate cases because the text does not come back as it went: a
    // record filled with blanks reads back with those blanks, 32 characters for the 19 given.
    ExpectGoldenRecords(comment, {{"~ is 0x0E", storeCopy, {{"Number", 10}, {"Description", "~S~T~O~R~E ~C~O~P~Y"}},
                                   GoldenWay::EncodeOnly},
                                  {"and 0x0E reads ~", storeCopy, {{"Description", blankText("~S~T~O~R~E ~C~O~P~Y", 32)}},
                                   GoldenWay::DecodeOnly},
                                  {"an empty line is blanks", QByteArray(32, ' '), {{"Number", 2}}, GoldenWay::EncodeOnly}});
    // The record is 12 bytes with no terminator. "MASTER CARD INTERNATIONAL" is cut after its
    // twelfth character, the blank behind CARD, and is not refused.
    tEcrPrgTEC1595CreditCardName cards;
    ExpectGoldenRecords(cards, {{"twelve characters fill the record", QByteArray("AUTH PROCESS"),
                                 {{"Number", 12}, {"Description", "AUTH PROCESS"}}, GoldenWay::EncodeOnly},
                                {"read back", QByteArray("AUTH PROCESS"), {{"Description", "AUTH PROCESS"}},
                                 GoldenWay::DecodeOnly},
                                {"a longer name is cut", QByteArray("MASTER CARD "),
                                 {{"Number", 2}, {"Description", "MASTER CARD INTERNATIONAL"}}, GoldenWay::EncodeOnly}});
    // Zero bytes and blanks end a text differently: READ followed by zeros decodes to four
    // characters, while a text followed by blanks keeps them up to the full width.
    tEcrPrgTEC1595DisplayName names;
    ExpectGoldenRecords(names, {{"leading blanks stay", blankPadded("       LOG", 16), {{"Number", 2}, {"Description", "       LOG"}},
                                 GoldenWay::EncodeOnly},
                                {"a text stops at its first zero byte", hexBytes("52454144") + QByteArray(12, '\0'),
                                 {{"Description", "READ"}}, GoldenWay::DecodeOnly}});
    tEcrPrgTEC1595DisplayMsg messages;
    ExpectGoldenRecords(messages, {{"sixteen characters", QByteArray("SLIP DISCONNECT?"),
                                    {{"Number", 4}, {"Description", "SLIP DISCONNECT?"}}, GoldenWay::EncodeOnly}});
    tEcrPrgTEC1595ErrorMsg errors;
    ExpectGoldenRecords(errors, {{"an error text", blankPadded("RTR ON ERROR", 16), {{"Description", blankText("RTR ON ERROR", 16)}},
                                  GoldenWay::DecodeOnly}});
}

// Used entries go as their text, unused ones as zeros whatever text they hold.
TEST(Tec1595TextRecords, FinancialReportItems)
{
    // The number decides whether an entry is in use, not the text: entry 7 goes as zeros even when
    // it says EDITED, and entry 98 does not send its words "Not Used".
    tEcrPrgTEC1595FinancialMsg items;
    ExpectGoldenRecords(items, {{"grand total", hexBytes("0E470E54") + QByteArray(8, ' '), {{"Number", 1}, {"Description", "~G~T"}},
                                 GoldenWay::EncodeOnly},
                                {"entry 3 renamed", blankPadded("GROSS SALES", 12), {{"Number", 3}, {"Description", "GROSS SALES"}},
                                 GoldenWay::EncodeOnly},
                                {"unused entry 7 edited", QByteArray(12, '\0'), {{"Number", 7}, {"Description", "EDITED"}},
                                 GoldenWay::EncodeOnly},
                                {"entry 97, the last named", blankPadded("OFFLINE AUH", 12),
                                 {{"Number", 97}, {"Description", "OFFLINE AUH"}}, GoldenWay::EncodeOnly},
                                {"entry 98, not used", QByteArray(12, '\0'), {{"Number", 98}, {"Description", "Not Used"}},
                                 GoldenWay::EncodeOnly},
                                {"a zero record reads empty", QByteArray(12, '\0'), {{"Description", ""}}, GoldenWay::DecodeOnly}});
    // The line code counts the used entries up to and including this one. Entry 8 has code 7
    // because entry 7 is unused; five unused entries (7, 68, 76, 94, 96) come before 97, so its
    // code is 97 - 5 = 92. An unused entry gives 0.
    EXPECT_EQ(tEcrPrgTEC1595FinancialMsg::LineCode(1), 1);
    EXPECT_EQ(tEcrPrgTEC1595FinancialMsg::LineCode(8), 7);
    EXPECT_EQ(tEcrPrgTEC1595FinancialMsg::LineCode(97), 92);
    EXPECT_EQ(tEcrPrgTEC1595FinancialMsg::LineCode(96), 0);
    EXPECT_EQ(tEcrPrgTEC1595FinancialMsg::DefaultName(24), "Chg TL");
    EXPECT_EQ(tEcrPrgTEC1595FinancialMsg::DefaultName(109), "Not Used");
}

TEST(Tec1595TextRecords, CashiersCheckTracksAndRefusedCards)
{
    // A cashier record is 18 bytes: four for the code as decimal digits, with the lowest pair
    // first, one of flags, one sent as zero and twelve of name. Only bit 0 of the flags means
    // training, so 0xFE reads as false.
    tEcrPrgTEC1595Cashier cashier;
    const QByteArray anna = hexBytes("07000000" "01" "00") + blankPadded("ANNA", 12);
    ExpectGoldenRecords(cashier, {{"cashier 7 in training, ANNA", anna, {{"SecretCode", 7}, {"Training", true}, {"Name", "ANNA"}},
                                   GoldenWay::EncodeOnly},
                                  {"read back", anna, {{"SecretCode", 7}, {"Training", true}, {"Name", blankText("ANNA", 12)}},
                                   GoldenWay::DecodeOnly},
                                  {"cashier 99, a name of twelve", hexBytes("99000000" "00" "00") + QByteArray("MARY SMITH J"),
                                   {{"SecretCode", 99}, {"Training", false}, {"Name", "MARY SMITH J"}}},
                                  {"the other bits of byte 4 are not the training flag", hexBytes("00000000" "FE" "00") + blankPadded("", 12),
                                   {{"SecretCode", 0}, {"Training", false}, {"Name", blankText("", 12)}}, GoldenWay::DecodeOnly}});

    // A check record is 28 bytes: the code as twelve digits, highest first, 16 characters of name,
    // then eleven digits of hundredths with a closing sign digit, C for plus and D for minus. So
    // 00000001250D is 1250 hundredths below zero, -12.50.
    tEcrPrgTEC1595CheckTrack checks;
    ExpectGoldenRecords(checks, {{"check 42 at -12.50", hexBytes("000000000042") + blankPadded("BAR TAB", 16) + hexBytes("00000001250D"),
                                  {{"FieldCode", 42.0}, {"Name", blankText("BAR TAB", 16)}, {"Amount", -12.5}}},
                                 {"twelve digits, the largest amounts",
                                  hexBytes("999999999999") + QByteArray("ROOM SERVICE 12A") + hexBytes("99999999999C"),
                                  {{"FieldCode", 999999999999.0}, {"Name", "ROOM SERVICE 12A"}, {"Amount", 999999999.99}}},
                                 {"and the lowest", hexBytes("000000000001") + blankPadded("", 16) + hexBytes("99999999999D"),
                                  {{"FieldCode", 1.0}, {"Name", blankText("", 16)}, {"Amount", -999999999.99}}}});

    // A refused card is 20 digits in ten bytes, filled with zeros on the left, and a status of two
    // digits in one byte. Reading drops the leading zeros but must keep those inside the number:
    // 0000412345 0000012345 is 4123450000012345, where a second half read as a plain number would
    // lose five of them.
    tEcrPrgTEC1595CreditCardNeg cards;
    ExpectGoldenRecords(cards, {{"16 digits: 41 and fourteen 1s", hexBytes("0000411111" "1111111111" "02"),
                                 {{"CardNumber", "4111111111111111"}, {"ErrorStatus", 2}}},
                                {"the last half keeps its zeros", hexBytes("0000412345" "0000012345" "00"),
                                 {{"CardNumber", "4123450000012345"}, {"ErrorStatus", 0}}},
                                {"twenty digits, status 10 as two digits", hexBytes("1234567890" "1234567890" "10"),
                                 {{"CardNumber", "12345678901234567890"}, {"ErrorStatus", 10}}},
                                {"twenty nines, status 99", hexBytes("9999999999" "9999999999" "99"),
                                 {{"CardNumber", "99999999999999999999"}, {"ErrorStatus", 99}}},
                                {"one digit", hexBytes("0000000000" "0000000005" "00"), {{"CardNumber", "5"}, {"ErrorStatus", 0}}}});
}

// The helpers that play the register and read tables back (sendTable, receive, tableOf, rowsOf)
// come from the base bed; this class adds the two that the text files share.
class Tec1595TextFiles : public Tec1595FileBed {
protected:
    // `prg`'s whole default table.
    std::unique_ptr<platform::Table> withDefaults(tEcrPrg& prg)
    {
        // The table starts without rows and must be open while the defaults go in. It is handed
        // back closed, and its rows stay in the data folder, where rowsOf finds them later.
        std::unique_ptr<platform::Table> table = FilePrgTable(prg, dataFolder(), {}, {});
        table->open();
        prg.InsertDefaults(*table);
        table->close();
        return table;
    }

    // Records in each block a send of `table` writes.
    QList<int> recordsSent(tEcrPrg& prg, platform::Table& table)
    {
        QList<int> counts;
        // The division drops a part record, so the counts are of whole records only. A test that
        // cares about the bytes looks at the records themselves.
        for (const QByteArray& block : sendTable(prg, table))
            counts << int(block.size()) / prg.GetRecordSize();
        return counts;
    }
};

// Each value is refused at the post and fails the send before a block, naming row and field.
TEST_F(Tec1595TextFiles, ValuesTheRecordCannotHold)
{
    // These are factories, not objects, so that each case can be given a register file of its own
    // with nothing left over from the case before.
    const auto cashier = [] { return std::make_unique<tEcrPrgTEC1595Cashier>(); };
    const auto check = [] { return std::make_unique<tEcrPrgTEC1595CheckTrack>(); };
    const auto card = [] { return std::make_unique<tEcrPrgTEC1595CreditCardNeg>(); };
    // Each case gives a label, the factory, the row's values and a piece of the expected message.
    // The closing number follows the entry's Number in the numbered lists (100, 110) and is 1 for
    // the single row of a keyed file. The limits are those of the record's digits: 12 for a field
    // code, 11 digits of hundredths for an amount.
    expectRefused({
        {"secret code 100", cashier, {{"SecretCode", 100}, {"Name", "ANNA"}}, R"(SecretCode "100" is not between 0 and 99)", 1},
        {"a name outside Latin-1", cashier, {{"SecretCode", 1}, {"Name", QStringLiteral("ANNA \u20AC")}},
         "Name \"ANNA \u20AC\"", 1},
        {"a field code of 13 digits", check, {{"FieldCode", 1234567890123.0}}, R"(FieldCode "1234567890123" is not between 0 and 999999999999)", 1},
        {"an amount of 1,000,000,000.00", check, {{"FieldCode", 1.0}, {"Amount", 1000000000.0}}, R"(Amount "1000000000" is not between -999999999.99 and 999999999.99)", 1},
        {"a card number with a dash", card, {{"CardNumber", "4111-1111"}}, "CardNumber \"4111-1111\": not a card number of 1 to 20 digits", 1},
        {"a card number with a blank", card, {{"CardNumber", "4111 1111"}}, "not a card number of 1 to 20 digits", 1},
        {"no card number", card, {{"CardNumber", ""}, {"ErrorStatus", 1}}, "not a card number of 1 to 20 digits", 1},
        {"error status 100", card, {{"CardNumber", "4111"}, {"ErrorStatus", 100}}, R"(ErrorStatus "100" is not between 0 and 99)", 1},
        {"comment line 100", [] { return std::make_unique<tEcrPrgTEC1595CommentMsg>(); },
         {{"Number", 100}, {"Description", "X"}}, "Number 100 is not between 1 and 99", 100},
        {"an error text outside Latin-1", [] { return std::make_unique<tEcrPrgTEC1595ErrorMsg>(); },
         {{"Number", 1}, {"Description", QStringLiteral("\u20AC ERROR")}}, "Description \"\u20AC ERROR\"", 1},
        {"financial item 110", [] { return std::make_unique<tEcrPrgTEC1595FinancialMsg>(); },
         {{"Number", 110}, {"Description", "X"}}, "Number 110 is not between 1 and 109", 110},
    });
}

// Three lists go two records short of a received block; the entries with gaps in their
// numbers go to their own entries, blank records between.
TEST_F(Tec1595TextFiles, SentBlocksAndEntries)
{
    // The twelve default names would fill one block of 12; sent two short, they need two blocks,
    // 10 and 2.
    tEcrPrgTEC1595CreditCardName cards;
    EXPECT_EQ(recordsSent(cards, *withDefaults(cards)), (QList<int>{10, 2}));

    // The defaults skip four numbers, so 64 messages take 68 records, and at 27 a block that is
    // 27, 27 and 14.
    tEcrPrgTEC1595ErrorMsg errors;
    const QList<QByteArray> errorBlocks = sendTable(errors, *withDefaults(errors));
    const QList<QByteArray> errorRecords = TecRecordsOf(errorBlocks, 16);
    EXPECT_EQ(errorBlocks.size(), 3);
    ASSERT_EQ(errorRecords.size(), 68) << "64 messages at entries 1 to 68";
    // List index n is entry n + 1, here and in the checks below. A gap must go as a blank record,
    // or each later message would land one entry too low.
    EXPECT_EQ(errorRecords[2], QByteArray(16, ' ')) << "entry 3 has no default";
    EXPECT_EQ(errorRecords[3], blankPadded("CLOSE DRAWER", 16));
    EXPECT_EQ(errorRecords[67], blankPadded("RTR ON ERROR", 16));
    Rows dense;
    // With numbers 1 to 64 and no gaps nothing is filled in, so the last block holds 10 records
    // instead of 14.
    for (int n = 1; n <= 64; ++n)
        dense << QVariantList{n, QStringLiteral("E%1").arg(n)};
    EXPECT_EQ(recordsSent(errors, *tableOf(errors, {"Number", "Description"}, dense)), (QList<int>{27, 27, 10}));

    tEcrPrgTEC1595DisplayName names;
    const QList<QByteArray> nameRecords = TecRecordsOf(sendTable(names, *withDefaults(names)), 16);
    // The 41 default names reach up to entry 62, so 21 of the records sent are blank, entry 6
    // among them.
    ASSERT_EQ(nameRecords.size(), 62);
    EXPECT_EQ(nameRecords[13], blankPadded("READ", 16)) << "display name 14 is the register's entry 14";
    EXPECT_EQ(nameRecords[5], QByteArray(16, ' '));

    tEcrPrgTEC1595CommentMsg comments;
    const QList<QByteArray> commentBlocks = sendTable(comments, *withDefaults(comments));
    ASSERT_EQ(commentBlocks.size(), 1);
    // The comment lines are 32 bytes wide, twice the width of the error texts and display names,
    // and must be cut apart at that width.
    EXPECT_EQ(TecRecordsOf(commentBlocks, 32)[7], blankPadded("EBT BALANCES ", 32));

    tEcrPrgTEC1595DisplayMsg messages;
    EXPECT_EQ(recordsSent(messages, *withDefaults(messages)), (QList<int>{4}));

    // 109 financial items go as 37, 37 and 35; unused ones as zeros, whatever their text
    tEcrPrgTEC1595FinancialMsg items;
    const std::unique_ptr<platform::Table> itemTable = withDefaults(items);
    itemTable->open();
    // The assert stops the test if entry 7 is not found; otherwise the edit below would change
    // whatever row the table stands on.
    ASSERT_TRUE(itemTable->locate({"Number"}, {7}));
    itemTable->edit();
    itemTable->setValue("Description", "EDITED");
    itemTable->post();
    itemTable->close();
    const QList<QByteArray> itemBlocks = sendTable(items, *itemTable);
    // The table is sent a second time just for the counts. A received block holds 39 of these
    // items, so a sent one holds 37, and 109 - 74 leaves 35.
    EXPECT_EQ(recordsSent(items, *itemTable), (QList<int>{37, 37, 35}));
    const QList<QByteArray> itemRecords = TecRecordsOf(itemBlocks, 12);
    EXPECT_EQ(itemRecords[0], hexBytes("0E470E54") + QByteArray(8, ' '));
    EXPECT_EQ(itemRecords[5], hexBytes("0E4E0E53") + QByteArray(8, ' '));
    // Entry 7 was changed to EDITED above and still goes as twelve zeros: the rule holds for a
    // whole send, not just for a single encoded record.
    EXPECT_EQ(itemRecords[6], QByteArray(12, '\0'));
    EXPECT_EQ(itemRecords[23], blankPadded("Chg TL", 12));
    EXPECT_EQ(itemRecords[108], QByteArray(12, '\0'));

    // keyed files go in key order, 25 cashiers a block
    tEcrPrgTEC1595Cashier cashiers;
    Rows many;
    // The rows go in from 30 down to 1, so that a send in the order of entry would begin with
    // cashier 30 and fail the last check here.
    for (int code = 30; code >= 1; --code)
        many << QVariantList{code, QStringLiteral("C%1").arg(code), false};
    const QList<QByteArray> cashierBlocks = sendTable(cashiers, *tableOf(cashiers, {"SecretCode", "Name", "Training"}, many));
    EXPECT_EQ(recordsSent(cashiers, *tableOf(cashiers, {"SecretCode", "Name", "Training"}, many)), (QList<int>{25, 5}));
    // The first byte of a cashier record holds the two low digits of the code, enough to tell
    // which cashier leads the block.
    EXPECT_EQ(TecRecordsOf(cashierBlocks, 18).first().left(1), hexBytes("01"));
}

TEST_F(Tec1595TextFiles, ASaveNumbersTheEntriesAndCodesTheFinancialLines)
{
    // The records carry text alone. Number comes from a record's place in the reply, and
    // DefDescription and Code follow from the number.
    tEcrPrgTEC1595FinancialMsg items;
    QList<QByteArray> records;
    for (int n = 1; n <= 109; ++n)
        records << blankPadded(QStringLiteral("ITEM %1").arg(n).toLatin1().constData(), 12);
    // At 39 records a block the reply is three blocks of 39, 39 and 31, so the numbering has to
    // run on from one block to the next.
    receive(items, TecReplyBlocks(records, 39));
    const Rows got = rowsOf(items, {"Number", "DefDescription", "Description", "Code"});
    ASSERT_EQ(got.size(), 109);
    EXPECT_EQ(got[0], (QVariantList{1, "GT", "ITEM 1      ", 1}));
    // An unused entry still keeps the text the register sent; only its Code is left without a
    // value, where LineCode gives 0.
    EXPECT_EQ(got[6], (QVariantList{7, "Not Used", "ITEM 7      ", kNoValue}));
    EXPECT_EQ(got[7], (QVariantList{8, "TAX 1", "ITEM 8      ", 7}));
    EXPECT_EQ(got[96], (QVariantList{97, "OFFLINE AUH", "ITEM 97     ", 92}));
    QList<int> uncoded;
    for (const QVariantList& row : got)
        if (row[3].isNull())
            uncoded << row[0].toInt();
    // These are 17 numbers, and 109 - 17 = 92, the code of entry 97, the last one in use.
    EXPECT_EQ(uncoded, (QList<int>{7, 68, 76, 94, 96, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));

    // A shorter reply replaces the whole table: 39 rows remain of 109, none kept from the save
    // before. The last has code 38, one below its number because of entry 7.
    receive(items, TecReplyBlocks(records.mid(0, 39), 39));
    const Rows one = rowsOf(items, {"Number", "Code"});
    ASSERT_EQ(one.size(), 39);
    EXPECT_EQ(one.last(), (QVariantList{39, 38}));

    tEcrPrgTEC1595DisplayName names;
    QList<QByteArray> shown;
    // All 58 records hold the same text, so the numbers 1 to 58 can only come from their place in
    // the two blocks of 29.
    for (int n = 1; n <= 58; ++n)
        shown << blankPadded("NAME", 16);
    receive(names, TecReplyBlocks(shown, 29));
    const Rows named = rowsOf(names, {"Number"});
    ASSERT_EQ(named.size(), 58);
    EXPECT_EQ(named.first()[0], 1);
    EXPECT_EQ(named.last()[0], 58);

    // a keyed file keys its rows by the record, whatever their place
    tEcrPrgTEC1595Cashier cashiers;
    // Cashier 12 comes before cashier 7 in the reply, and the rows read back as 7, 12. The key is
    // the code inside the record; a place number would have made them 1 and 2.
    receive(cashiers, TecReplyBlocks({hexBytes("12000000" "00" "00") + blankPadded("MARY", 12),
                                      hexBytes("07000000" "01" "00") + blankPadded("ANNA", 12)},
                                     25));
    EXPECT_EQ(rowsOf(cashiers, {"SecretCode", "Name", "Training"}),
              (Rows{{7, "ANNA        ", true}, {12, "MARY        ", false}}));

    // a block that does not add up fails the save and keeps the table
    try {
        // The block is 19 bytes, one record of 18 and a byte over. ADD_FAILURE does not throw by
        // default, so the catch below cannot hide a save that went through.
        receive(cashiers, {TecReplyBlock(hexBytes("01") + QByteArray(18, ' '), 1, true, 1)});
        ADD_FAILURE() << "a record and a byte were taken";
    } catch (const std::exception&) {
    }
    // Cashiers 7 and 12 from the save before must still be there: a failed save may not empty the
    // table or leave it half written.
    EXPECT_EQ(rowsOf(cashiers, {"SecretCode"}), (Rows{{7}, {12}}));
}

// A new cashier or check track takes the next code; the lists fill only the entries the
// table lacks.
TEST_F(Tec1595TextFiles, DefaultsAndWhatTheFilesOffer)
{
    tEcrPrgTEC1595Cashier cashiers;
    const std::unique_ptr<platform::Table> table =
        tableOf(cashiers, {"SecretCode", "Name", "Training"}, {{1, "ANNA", false}, {2, "BOB", false}});
    table->open();
    table->append();
    // For a keyed file InsertDefaults fills the row being appended, so append must come first. The
    // row is cancelled afterwards and never stored.
    cashiers.InsertDefaults(*table);
    EXPECT_EQ(table->value("SecretCode").toInt(), 3);
    EXPECT_FALSE(table->value("Training").toBool());
    table->cancel();
    table->close();

    tEcrPrgTEC1595CheckTrack checks;
    const std::unique_ptr<platform::Table> checkTable = tableOf(checks, {"FieldCode", "Name"}, {{5.0, "TABLE 5"}});
    checkTable->open();
    checkTable->append();
    checks.InsertDefaults(*checkTable);
    // One row with code 5 gives 2, neither the highest code plus one (6) nor the lowest free code
    // (1). It agrees with the number of rows plus one, as do cashiers 1 and 2, which give 3.
    EXPECT_EQ(checkTable->value("FieldCode").toDouble(), 2.0);
    EXPECT_EQ(checkTable->value("Amount").toDouble(), 0.0);
    checkTable->cancel();
    checkTable->close();

    tEcrPrgTEC1595FinancialMsg items;
    const std::unique_ptr<platform::Table> itemTable =
        tableOf(items, {"Number", "DefDescription", "Description"}, {{3, "GS", "GROSS SALES"}});
    itemTable->open();
    // No append here: for a list one call adds all the rows that are lacking, 108 beside the one
    // already there.
    items.InsertDefaults(*itemTable);
    itemTable->close();
    const Rows itemRows = rowsOf(items, {"Number", "DefDescription", "Description", "Code"});
    ASSERT_EQ(itemRows.size(), 109) << "the rows lacking added, none twice";
    // Default rows have no Code, not even for entries in use; the codes appear when a reply from
    // the register is saved.
    EXPECT_EQ(itemRows[0], (QVariantList{1, "GT", "~G~T", kNoValue}));
    EXPECT_EQ(itemRows[2], (QVariantList{3, "GS", "GROSS SALES", kNoValue})) << "a row there is kept";
    // DefDescription and Description are separate defaults: the first names the item on the PC,
    // the second is the text that goes to the register, with its ~ marks.
    EXPECT_EQ(itemRows[12], (QVariantList{13, "NS (w/ TAX)", "~N~S", kNoValue}));
    EXPECT_EQ(itemRows[100], (QVariantList{101, "Not Used", "Not Used", kNoValue}));

    tEcrPrgTEC1595ErrorMsg errors;
    // The returned table is dropped at once; the call is made for the rows it leaves in the data
    // folder, which rowsOf reads next.
    withDefaults(errors);
    const Rows errorRows = rowsOf(errors, {"Number", "Description"});
    ASSERT_EQ(errorRows.size(), 64);
    // The third row is entry 4, because entry 3 has no default. Gaps become blank records only in
    // a send; the table has no rows for them.
    EXPECT_EQ(errorRows[2], (QVariantList{4, "CLOSE DRAWER"}));
    tEcrPrgTEC1595DisplayName names;
    withDefaults(names);
    EXPECT_EQ(rowsOf(names, {"Number"}).size(), 41);

    // Keyed files and numbered lists must give the same capability value; the class name in the
    // message tells which one differs.
    for (const tEcrPrgTEC1595* prg : std::initializer_list<const tEcrPrgTEC1595*>{&cashiers, &checks, &items, &errors, &names})
        EXPECT_EQ(prg->GetCapabilities(), 55) << prg->ClassName().toStdString();
    EXPECT_TRUE(cashiers.HoldsSecrets()) << "the cashier codes stay out of the port trace";
    EXPECT_TRUE(tEcrPrgTEC1595CreditCardNeg().HoldsSecrets()) << "so do the card numbers";
    // This is the difference the two kinds of InsertDefaults above rest on: a list is filled as a
    // whole, a cashier one appended row at a time.
    EXPECT_FALSE(items.DefaultsPerRecord());
    EXPECT_TRUE(cashiers.DefaultsPerRecord());
}
