// The electronic journal and its print options: journal lines read from the register's 36
// bytes and numbered across blocks, never sent; the 22 print switches against their bits.
#include "registers/sam4s7000/programming/ejournal.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sejournaltest {

// A journal record: `text` padded to 33 bytes, the kind as four BCD digits, byte 35.
QByteArray journalLine(const QByteArray& text, const char* kindHex, char last = '\0')
{
    return text + QByteArray(33 - text.size(), '\0') + QByteArray::fromHex(kindHex) + last;
}

class Sam4sJournalTest : public Sam4sFileBed {
protected:
    // Every print switch clear, Number 1, then `set`.
    ColumnValues switches(const QStringList& set)
    {
        ColumnValues all;
        for (const FieldSpec& f : options.NewRow().layout()->fields)
            if (f.column)
                all << qMakePair(f.name(), f.type == FieldType::Boolean ? QVariant(set.contains(f.name()))
                                                                        : QVariant(1));
        return all;
    }

    tEcrPrgSam4s7000EJ journal;
    tEcrPrgSam4s7000EJPrintOptions options;
};

}  // namespace sam4sejournaltest

using namespace sam4sejournaltest;

TEST_F(Sam4sJournalTest, AJournalLineIsItsTextAndKindAndIsNeverSent)
{
    ExpectGoldenRecords(journal, {
        {"a line of kind 1203", journalLine("CASH            12.50", "1203"),
         {{"Number", 1}, {"Description", "CASH            12.50"}, {"EJKind", 1203}}, GoldenWay::DecodeOnly},
        {"33 characters whole, kind 9999, byte 35 not read",
         journalLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "9999", '\x7F'),
         {{"Number", 1}, {"Description", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}, {"EJKind", 9999}}, GoldenWay::DecodeOnly},
        {"an empty line of kind 0", QByteArray(36, '\0'), {{"Number", 1}, {"Description", ""}, {"EJKind", 0}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(journal.GetFileNumber(), 84);
    EXPECT_EQ(journal.GetRecordSize(), 36);
    EXPECT_EQ(journal.GetRecordsPerBlock(), 35);
    EXPECT_EQ(journal.GetCapabilities(), kCapSave | kCapMaintainList) << "saved only: no send, import or export";
    EXPECT_TRUE(journal.DefaultsPerRecord());

    // two blocks number their lines 1 to 35, then 36 on
    auto frame = [](int blockNo, int first, int count) {
        QByteArray sent(7, '\0');
        sent[0] = char(blockNo);
        sent[2] = char(84);
        sent[3] = char(first);
        sent[5] = char(first + count - 1);
        for (int i = 0; i < count; ++i)
            sent += journalLine("LINE " + QByteArray::number(first + i + 1), i == 0 ? "1203" : "0000");
        return RegisterFrame(sent);
    };
    auto table = tableOf(journal, {"Number"}, {});
    receive(journal, *table, {frame(1, 0, 35), frame(2, 35, 2)});
    const Rows rows = ReadRows(*table, {"Number", "Description", "EJKind"});
    ASSERT_EQ(rows.size(), 37);
    EXPECT_EQ(rows[0], (QVariantList{1, "LINE 1", 1203}));
    EXPECT_EQ(rows[34], (QVariantList{35, "LINE 35", 0}));
    EXPECT_EQ(rows[35], (QVariantList{36, "LINE 36", 1203}));
    EXPECT_EQ(rows[36], (QVariantList{37, "LINE 37", 0}));

    // a block that is no whole number of lines fails the save and keeps what was stored
    QByteArray broken = frame(1, 0, 1);
    broken.insert(9 + 36, '\0');
    EXPECT_ANY_THROW(receive(journal, *table, {broken}));
    EXPECT_EQ(ReadRows(*table, {"Number", "Description", "EJKind"}), rows);

    // the row a screen adds gets the journal's defaults
    table->open();
    table->append();
    journal.InsertDefaults(*table);
    EXPECT_EQ(table->value("Number"), 0);
    EXPECT_EQ(table->value("EJKind"), 0);
    table->cancel();
}

TEST_F(Sam4sJournalTest, ThePrintOptionsAreTwentyTwoSwitches)
{
    ExpectGoldenRecords(options, {
        {"journal active with cash transactions", QByteArray::fromHex("40000400") + QByteArray(29, '\0'),
         switches({"Activate", "CashTrans"})},
        {"every switch set", QByteArray::fromHex("77777774") + QByteArray(29, '\0'),
         switches({"CashTrans", "CheckTrans", "TenderTrans", "PercTrans", "RAPO", "ReturnTrans", "VoidTrans", "NoSales",
                   "CancelTrans", "NegItemsEJ", "ReportsEJ", "PrgScansEJ", "NegItemsDet", "ReportsDet", "PrgScansDet",
                   "Activate", "DisplayWarn", "Override", "ChkTracking", "CondDetailPrint", "NegBold", "DisRegDetail"})},
        {"the last switch of each byte", QByteArray::fromHex("01010104") + QByteArray(29, '\0'),
         switches({"ReturnTrans", "PrgScansEJ", "Override", "DisRegDetail"})},
    });
    EXPECT_EQ(options.GetFileNumber(), 36);
    EXPECT_EQ(options.GetRecordSize(), 33);
    EXPECT_EQ(options.GetCapabilities(), 55);

    // the factory row: every switch empty, sent as clear bits and saved back as Number 1
    auto table = tableOf(options, {"Number"}, {});
    table->open();
    options.InsertDefaults(*table);
    options.InsertDefaults(*table);
    ASSERT_EQ(table->recordCount(), 1);
    table->close();
    const QList<QByteArray> blocks = sent(options, *table);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01 00 24 00 00 00 00") + QByteArray(33, '\0')).toHex(' '));
    auto saved = tableOf(options, {"Number"}, {});
    receive(options, *saved, {RegisterFrame(blocks[0])});
    EXPECT_EQ(ReadRows(*saved, {"Number", "Activate", "CashTrans"}), (Rows{{1, false, false}}));
}
