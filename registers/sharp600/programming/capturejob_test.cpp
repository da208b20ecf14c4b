// The Sharp 600/700 capture job presets worked by hand from their record in both modes, the
// new row and the values the record cannot hold.
#include "registers/sharp600/programming/capturejob.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace capturejobtest {

using Sharp600CaptureJobTest = Sharp600FileBed;

// One byte of number, then 64 for the rest: four entries of three bytes and four prompts of
// thirteen.
const Sharp600FileBed::Allocation kCaptureAlloc{168, 10, 10, {{0, 1}, {1, 64}}};

// Job `number` whose entries are all inhibited, not printed and empty, but those given.
ColumnValues job(int number, const ColumnValues& entries = {})
{
    // Every column gets its blank value first, so a golden record is compared over the whole row
    // and not just over the fields a case names.
    ColumnValues row{{"CaptureNumber", number}};
    for (int n = 1; n <= 4; ++n)
        row << qMakePair(QStringLiteral("DataEntry%1").arg(n), QVariant(0))
            << qMakePair(QStringLiteral("PrintCapture%1").arg(n), QVariant(false))
            << qMakePair(QStringLiteral("Max%1").arg(n), QVariant(0)) << qMakePair(QStringLiteral("Min%1").arg(n), QVariant(0))
            << qMakePair(QStringLiteral("Text%1").arg(n), QVariant(""));
    // Replaces values in place, which keeps one pair for a column. A name that matches no column
    // changes nothing.
    for (const auto& [column, value] : entries)
        for (auto& pair : row)
            if (pair.first == column)
                pair.second = value;
    return row;
}

} // namespace capturejobtest

using namespace capturejobtest;

TEST_F(Sharp600CaptureJobTest, EntriesAndPromptsInBothModes)
{
    tEcrPrgSharp600CaptureJob jobs;
    // The entry byte by hand: kind 2 in bits 4-5 is 20, and bit 2 for "not printed" makes it 24;
    // kind 3 not printed is 34. Lengths travel as decimal digits, so 12 is the byte 12. In prompt
    // 3 the characters ~ and ` go out as FD and FF, not as their ASCII codes 7E and 60.
    const std::vector<GoldenRecord> cases = {
        // a new job 7 as the screen leaves it: nothing printed sets bit 2 of every entry
        {"job 7 of defaults", "07" "040000" "040000" "040000" "040000" + QByteArray(104, '0'), job(7)},
        {"entry 1 digits, printed, 12 to 4; prompt TABLE",
         "99" "201204" "040000" "340099" "040000" "5441424C45" + QByteArray(16, '0') + QByteArray(26, '0')
             + "FDFF00" + QByteArray(20, '0') + QByteArray(26, '0'),
         job(99, {{"DataEntry1", 2}, {"PrintCapture1", true}, {"Max1", 12}, {"Min1", 4}, {"Text1", "TABLE"},
                  {"DataEntry3", 3}, {"Max3", 0}, {"Min3", 99}, {"Text3", "~`"}})},
        {"entry 1 not printed", "01" "241204" "040000" "040000" "040000" + QByteArray(104, '0'),
         job(1, {{"DataEntry1", 2}, {"Max1", 12}, {"Min1", 4}})},
    };
    ExpectGoldenRecords(jobs, cases);
    // The same cases in binary form, their hex text packed to 65 bytes a record.
    jobs.TransferMode = 2;
    std::vector<GoldenRecord> binary;
    for (const GoldenRecord& c : cases)
        binary.push_back({c.name, QByteArray::fromHex(c.bytes), c.row});
    ExpectGoldenRecords(jobs, binary);
    // a prompt of thirteen characters from the register keeps twelve in the table
    RecordRow row = jobs.NewRow();
    int offset = 0;
    // 1 byte of number, 12 of entries, 13 of prompt 1 and 39 zeros for prompts 2 to 4 make the 65.
    jobs.DecodeRecord(row, QByteArray::fromHex("05" "040000040000040000040000") + "THIRTEEN CHAR" + QByteArray(39, '\0'), offset, 0);
    EXPECT_EQ(row.value("Text1"), "THIRTEEN CHAR");
}

TEST_F(Sharp600CaptureJobTest, NewRowBlocksAndRefusedValues)
{
    allocate({kCaptureAlloc});
    tEcrPrgSharp600CaptureJob jobs;
    EXPECT_EQ(jobs.GetPrgName(), "Capture Job Preset");
    EXPECT_EQ(jobs.GetFileNumber(), 168);
    EXPECT_EQ(jobs.GetCapabilities(), 55);
    EXPECT_TRUE(jobs.DefaultsPerRecord());
    auto table = tableOf(jobs, {"CaptureNumber"}, {});
    table->open();
    // Defaults here are per record: InsertDefaults fills a row that is already open, so one is
    // appended first.
    table->append();
    jobs.InsertDefaults(*table);
    EXPECT_EQ(table->value("CaptureNumber"), 0);
    EXPECT_EQ(table->value("PrintCapture4"), false);
    EXPECT_EQ(table->value("Text2"), "");
    // Drops the row without posting it.
    table->cancel();
    table->close();

    Rows eight;
    for (int n = 1; n <= 8; ++n)
        eight << QVariantList{n};
    const QList<QByteArray> ascii = sent(jobs, {"CaptureNumber"}, eight);
    // Eight jobs pass the seven a text block holds, giving blocks of seven and one after the
    // opening message.
    ASSERT_EQ(ascii.size(), 3);
    EXPECT_EQ(ascii[1].left(8), "00000700");   // seven a block
    // Eight characters of header, then 130 for a job, twice its 65 bytes.
    EXPECT_EQ(ascii[1].size(), 8 + 7 * 130);
    jobs.TransferMode = 2;
    const QList<QByteArray> binary = sent(jobs, {"CaptureNumber"}, eight);
    // A binary block has room for 22, so all eight go in one, behind a header of four bytes.
    ASSERT_EQ(binary.size(), 2);
    EXPECT_EQ(binary[1].size(), 4 + 8 * 65);
    receive(jobs, registerAnswer(jobs, binary));
    EXPECT_EQ(rowsOf(jobs, {"CaptureNumber"}), eight);

    // One case for each way a value can fail: too many digits, a negative number, a kind that
    // needs more than its two bits (4 is binary 100), and text outside the register's characters.
    const struct {
        const char* column;
        QVariant bad;
        const char* message;
    } cases[] = {
        {"CaptureNumber", 100, "CaptureNumber 100 does not fit the register's 2 digits"},
        {"Max2", 100, "Max2 100 does not fit the register's 2 digits"},
        {"Min4", -1, "Min4 -1 does not fit"},
        {"DataEntry3", 4, "DataEntry3 4 is not between 0 and 3"},
        {"Text1", QString::fromUtf8("CAF\u00C9 \u20AC"), "the register has no character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const bool number = c.column == QLatin1String("CaptureNumber");
        const QStringList columns = number ? QStringList{"CaptureNumber"} : QStringList{"CaptureNumber", c.column};
        // The good row needs a value of the column's own type: an empty prompt for text, 0 for
        // numbers.
        const QVariant ok = c.bad.typeId() == QMetaType::QString ? QVariant("") : QVariant(0);
        const Rows rows = number ? Rows{{1}, {c.bad}} : Rows{{1, ok}, {2, c.bad}};
        const QString error = sendError(jobs, columns, rows);
        // The row and the message are looked for separately, because the text case gives only a
        // fragment from inside its message.
        EXPECT_TRUE(error.contains(QLatin1String("row 2: ")) && error.contains(QLatin1String(c.message))) << error.toStdString();
    }
}
