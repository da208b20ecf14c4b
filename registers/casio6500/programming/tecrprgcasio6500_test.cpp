// The Casio 6500 file base: received blocks cut into records numbered on from block to block,
// a block that ends inside a record still giving that record, zero padding none, and no send.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/casio/testing/casiofiles.h"
#include "registers/casio6500/testing/casio6500files.h"

namespace casio6500basetest {

// A file of 45-character records: a four-digit code and a name; "Seq" keeps the number the
// receive gave the record.
class tEcrPrgCasio6500TestFile : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override
    {
        static constexpr FieldSpec fields[] = {
            field::Number("Code", 0, 4),
            field::Text("Name", 4, 41, 41),
            field::PcOnly("Seq", FieldType::Integer),
        };
        static constexpr IndexSpec indexes[] = {{"", "Code", IndexOption::Primary}};
        static constexpr FileSpec spec{.className = "tEcrPrgCasio6500TestFile",
                                       .prgName = "Test File",
                                       .layout = {fields, indexes, 45},
                                       .recordsPerBlock = 10,
                                       .capabilities = 6};
        return &spec;
    }
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override
    {
        tEcrPrgCasio6500::DecodeRecord(row, buffer, offset, recIndex);
        row.setValue("Seq", recIndex);
    }
};

// Records `from`..`to`: code n, name "ITEM n" blank-filled to 41.
QByteArray records(int from, int to)
{
    QByteArray out;
    for (int n = from; n <= to; ++n)
        out += QByteArray::number(n).rightJustified(4, '0') + QByteArray("ITEM ").append(QByteArray::number(n)).leftJustified(41, ' ');
    return out;
}

const QStringList kColumns{"Code", "Seq"};

class Casio6500FileBase : public EcrTestBed {
protected:
    QString workPath() const { return dataFolder() + "/casio6500.wrk"; }
    tEcrPrgCasio6500TestFile file;
};

// Blocks of 450, 450 and 90 characters give records 1 to 22; the next receive numbers from 1.
TEST_F(Casio6500FileBase, RecordsAreNumberedOnFromBlockToBlock)
{
    EXPECT_EQ(QByteArray("0001ITEM 1").append(QByteArray(35, ' ')), records(1, 1)) << "a record as the register keeps it";
    auto table = FilePrgTable(file, dataFolder(), kColumns, {});
    Rows expected;
    for (int n = 1; n <= 22; ++n)
        expected << QVariantList{n, n};
    for (int round = 0; round < 2; ++round) {
        casiotest::ReceiveInto(file, *table, workPath(), {records(1, 10), records(11, 20), records(21, 22)});
        EXPECT_EQ(ReadRows(*table, kColumns), expected) << "round " << round;
    }
    EXPECT_EQ(file.GetFirstDataBlock(), 2);
    EXPECT_EQ(file.GetHeaderSize(), 184);
}

// A block ending inside a record still gives that record, the characters it lacks read as
// the register's empty record has them ("0" for digits, blanks in a text), and the receive
// names block and record; a block shorter than one record gives one row; zero bytes after the
// last record give none.
TEST_F(Casio6500FileBase, ACutRecordStillGivesItsRowAndZeroPaddingNone)
{
    Rows twelve;
    for (int n = 1; n <= 12; ++n)
        twelve << QVariantList{n, n, QString("ITEM %1").arg(n).leftJustified(41, ' ')};
    const struct {
        const char* name;
        QList<QByteArray> blocks;
        Rows rows;   // code, number, name
        const char* note;
    } cases[] = {
        // record 12 is "0012ITEM 12" and four of its blanks: the name's other 30 are blank too
        {"block 2 ends inside record 12", {records(1, 10), records(11, 12).left(60)}, twelve,
         "Test File: block 2 ends inside record 12 (characters 45 to 59 came)"},
        // "0001ITEM 1" and ten blanks of its name, then the name's rest blank
        {"a block shorter than one record", {records(1, 1).left(20)}, {{1, 1, QString("ITEM 1").leftJustified(41, ' ')}},
         "Test File: block 1 ends inside record 1 (characters 0 to 19 came)"},
        // "00": the code's last two digits are the register's "0", the name all blank
        {"cut inside the code", {QByteArray("00")}, {{0, 1, QString(41, ' ')}},
         "Test File: block 1 ends inside record 1 (characters 0 to 1 came)"},
        {"zero bytes after the last record", {records(1, 2) + QByteArray(100, '\0')},
         {{1, 1, QString("ITEM 1").leftJustified(41, ' ')}, {2, 2, QString("ITEM 2").leftJustified(41, ' ')}}, nullptr},
    };
    const QStringList columns{"Code", "Seq", "Name"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = FilePrgTable(file, dataFolder(), columns, {{7, 1, "OLD"}});
        casiotest::ReceiveInto(file, *table, workPath(), c.blocks);
        EXPECT_EQ(ReadRows(*table, columns), c.rows);
        casio6500test::ExpectReceiveNote(file, c.note);
    }
}

// No Casio 6500 file goes to the register: the send stops before a block is written.
TEST_F(Casio6500FileBase, NoFileIsSent)
{
    auto table = FilePrgTable(file, dataFolder(), kColumns, {{1, QVariant()}});
    try {
        casiotest::SendTable(file, *table, workPath());
        ADD_FAILURE() << "sent";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("takes no programs from the PC")) << e.what();
    }
    EXPECT_TRUE(casiotest::ReadBlocks(workPath()).isEmpty());
}

}  // namespace casio6500basetest
