#include "engine/ecrprg.h"

#include "engine/ecrerrors.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/testing/testprg.h"
#include "engine/workfile.h"
#include "platform/table/tablefiles.h"

namespace {

QByteArray le(qint64 value, int width)
{
    QByteArray b;
    for (int i = 0; i < width; ++i)
        b += char((quint64(value) >> (8 * i)) & 0xff);
    return b;
}

QByteArray text(const char* s, int width)
{
    return QByteArray(s).leftJustified(width, ' ');
}

// The register's records, built by hand from the family's layout.
QByteArray deptRecord(int number, const char* name, qint32 price)
{
    return le(number, 2) + text(name, 12) + le(price, 4);
}

QByteArray pluRecord(quint32 code, const char* name, qint32 price)
{
    return le(code, 4) + text(name, 10) + le(price, 4);
}

// A file whose record holds more than its table: a 12-character name for an 8-character
// column and 8 bytes of cents for a Currency column.
constexpr FieldSpec kWideFields[] = {
    field::Number("DeptNumber", 0, 2).key(),
    field::Text("Description", 2, 12, 8),
    field::Signed("Total", 14, 8).cents(),
};
constexpr IndexSpec kWideIndexes[] = {{"", "DeptNumber", IndexOption::Primary}};
constexpr FileSpec kWide{.className = "tEcrPrgTestWide", .prgName = "Wide", .layout = {kWideFields, kWideIndexes, 22},
                         .recordsPerBlock = 3};

class tEcrPrgTestWide : public tEcrPrgTest {
public:
    const FileSpec* Spec() const override { return &kWide; }
};

QByteArray wideRecord(int number, const char* name, qint64 cents)
{
    return le(number, 2) + text(name, 12) + le(cents, 8);
}

const QStringList kDeptFields = {"DeptNumber", "Description", "Price"};
const QStringList kPluFields = {"Code", "Description", "Price", "Notes"};

class EcrPrgTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // The file's table under REG1's program id, holding `rows` (in `fields` order) only.
    std::unique_ptr<platform::Table> fileTable(tEcrPrg& prg, const QStringList& fields, const Rows& rows)
    {
        return FilePrgTable(prg, dataFolder(), fields, rows);
    }

    std::unique_ptr<platform::Table> deptTable(const Rows& rows)
    {
        tEcrPrgTestDept dept;
        return fileTable(dept, kDeptFields, rows);
    }

    std::unique_ptr<platform::Table> pluTable(const Rows& rows)
    {
        tEcrPrgTestPlu plu;
        return fileTable(plu, kPluFields, rows);
    }

    const Rows depts = {{1, "Bread", 150}, {2, "Milk", -20}, {3, "Cheese Board", 999999}, {7, "", 0}};
    std::unique_ptr<tWorkFile> work;
};

}  // namespace

TEST(EcrPrgRules, CheckRecordCount)
{
    const struct {
        int bytes, size, perBlock;
        int count;            // -1: mismatch
        const char* message;
    } cases[] = {
        {60, 20, 3, 3, nullptr},
        {0, 0, 5, 0, nullptr},
        {40, 20, 3, 2, nullptr},
        {60, 20, 2, -1, "Block Size Mismatch, got: 60  expecting: 40"},
        {50, 20, 3, -1, "Block Size Mismatch, got: 50  expecting: 60"},
        {-1, 20, 3, -1, "Block Size Mismatch, got: 9999  expecting: 60"},
        {5, 0, 3, -1, "Block Size Mismatch, got: 5  expecting: 0"},
    };
    const tEcrPrgTestDept prg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        if (c.count >= 0) {
            EXPECT_EQ(prg.CheckRecordCount(c.bytes, c.size, c.perBlock), c.count);
            continue;
        }
        try {
            prg.CheckRecordCount(c.bytes, c.size, c.perBlock);
            ADD_FAILURE() << "no mismatch";
        } catch (const ERecMismatch& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(EcrPrgRules, TimesTravelAsHhmm)
{
    const tEcrPrgTestDept prg;
    EXPECT_EQ(prg.ReadTime(le(930, 2), 0, 2), QTime(9, 30));
    EXPECT_EQ(prg.ReadTime(le(0, 2), 0, 2), QTime(0, 0));
    for (const int bad : {2460, 1260, 2400})
        EXPECT_THROW(prg.ReadTime(le(bad, 2), 0, 2), EConvertError) << bad;

    QByteArray buffer(2, '\0');
    prg.WriteTime(buffer, 0, 2, QTime(13, 45, 59));
    EXPECT_EQ(buffer, le(1345, 2));
}

TEST(EcrPrgRules, IndexedSelectionsRefuseIndicesOutOfRange)
{
    tEcrPrgTestDept prg;
    prg.SetHeaderValue(12, 5);
    EXPECT_EQ(prg.GetHeaderValue(12), 5);
    prg.SetTerminal(16, 1);
    EXPECT_EQ(prg.GetTerminal(16), 1);
    EXPECT_THROW(prg.SetHeaderValue(13, 1), std::out_of_range);
    EXPECT_THROW(prg.SetHeaderValue(-1, 1), std::out_of_range);
    EXPECT_THROW(prg.SetTerminal(0, 1), std::out_of_range);
    EXPECT_THROW(prg.GetTerminal(17), std::out_of_range);
}

TEST(TestFamilyRecords, RecordsDecodeToAndEncodeFromTheirRows)
{
    tEcrPrgTestDept dept;
    ExpectGoldenRecords(dept, {
        {"plain", QByteArray::fromHex("0100" "427265616420202020202020" "96000000"),
         {{"DeptNumber", 1}, {"Description", "Bread"}, {"Price", 150}}},
        {"whole text, negative price, top number",
         QByteArray::fromHex("ffff" "43686565736520426f617264" "ecffffff"),
         {{"DeptNumber", 65535}, {"Description", "Cheese Board"}, {"Price", -20}}},
        {"blank text", QByteArray::fromHex("0700" "202020202020202020202020" "00000000"),
         {{"DeptNumber", 7}, {"Description", ""}, {"Price", 0}}},
    });
    // The PC-only "Notes" is no part of the record: it stays empty on a decode.
    tEcrPrgTestPlu plu;
    ExpectGoldenRecords(plu, {
        {"code above 16 bits", QByteArray::fromHex("ffe0f505" "4d617820636f64652020" "ffffffff"),
         {{"Code", 99999999}, {"Description", "Max code"}, {"Price", -1}}},
    });
}

TEST_F(EcrPrgTest, TableToWorkFileToTableRoundTripsBothFiles)
{
    const Rows plus = {{4711, "Apple", 99, QVariant()}, {99999999, "Max code", -1, QVariant()}};
    const struct {
        std::shared_ptr<tEcrPrg> prg;
        QStringList fields;
        Rows rows;
        QByteArray bytes;
    } files[] = {
        {std::make_shared<tEcrPrgTestDept>(), kDeptFields, depts,
         WorkFileBytes({le(1, 2) + deptRecord(1, "Bread", 150) + deptRecord(2, "Milk", -20) +
                            deptRecord(3, "Cheese Board", 999999),
                        le(2, 2) + deptRecord(7, "", 0), le(3, 2)})},
        {std::make_shared<tEcrPrgTestPlu>(), kPluFields, plus,
         WorkFileBytes({le(1, 2) + pluRecord(4711, "Apple", 99) + pluRecord(99999999, "Max code", -1), le(2, 2)})},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.prg->ClassName().toStdString());
        const RoundTrip trip = RoundTripRows(*f.prg, dataFolder(), work->path(), f.fields, f.rows);
        EXPECT_EQ(trip.workFile, f.bytes);
        EXPECT_EQ(trip.rowsBack, f.rows);
    }
}

TEST_F(EcrPrgTest, ReceiveShowsProgressOnlyForMoreThanOneBlockAndAlwaysClosesIt)
{
    tEcrPrgTestDept dept;
    auto table = deptTable({});

    WriteWholeFile(work->path(), WorkFileBytes({le(1, 2) + deptRecord(1, "A", 1)}));
    dept.PrgFlToTbl(*work, *table);
    EXPECT_TRUE(progress.windows.empty());

    WriteWholeFile(work->path(), WorkFileBytes({le(1, 2) + deptRecord(1, "A", 1), le(2, 2) + deptRecord(2, "B", 2),
                                                le(3, 2), le(4, 2)}));
    dept.PrgFlToTbl(*work, *table);
    ASSERT_EQ(progress.windows.size(), 1u);
    const auto& w = *progress.windows[0];
    EXPECT_EQ(w.caption, "Saving Data");
    EXPECT_EQ(w.text, "Saving Department Program...");
    EXPECT_EQ(w.maximum, 100);
    EXPECT_EQ(w.positions, QList<int>({25, 50, 75, 100}));
    EXPECT_FALSE(w.open);
    EXPECT_EQ(dept.BlockNo, 4);

    dept.TblToPrgFl(*work, *table, true);
    ASSERT_EQ(progress.windows.size(), 2u);
    EXPECT_EQ(progress.windows[1]->caption, "Preparing Data");
    EXPECT_EQ(progress.openWindows(), 0);
}

TEST_F(EcrPrgTest, AReceiveThatFailsLeavesTheTableAsItWas)
{
    const QByteArray first = le(1, 2) + deptRecord(10, "New", 5);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"length above 4096", WorkFileBytes({first}, 3) + le(5000, 4) + QByteArray(5000, 'x')},
        {"negative length", WorkFileBytes({first}, 3) + le(-7, 4)},
        {"block cut short", WorkFileBytes({first}, 3) + le(20, 4) + QByteArray(11, 'x')},
        {"record cut short", WorkFileBytes({first, le(2, 2) + QByteArray(17, 'x'), le(3, 2)})},
    };
    auto table = deptTable(depts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(work->path(), c.bytes);
        tEcrPrgTestDept dept;
        EXPECT_ANY_THROW(dept.PrgFlToTbl(*work, *table));
        work->close();
        EXPECT_EQ(ReadRows(*table, kDeptFields), depts);
        EXPECT_FALSE(table->isOpen());
        EXPECT_EQ(progress.openWindows(), 0);
    }
}

// A register value its column cannot hold fails the save naming the table, the row and the
// field: nothing of the file is stored, the table keeps what it held. What fits is kept whole.
TEST_F(EcrPrgTest, ASaveOfAValueItsColumnCannotHoldFailsNamingItAndStoresNothing)
{
    tEcrPrgTestWide wide;
    const QStringList columns{"DeptNumber", "Description", "Total"};
    const Rows before{{5, "KEPT", 1.5}};
    auto table = fileTable(wide, columns, before);
    const struct {
        const char* name;
        QByteArray second;
        const char* says;
    } cases[] = {
        {"nine characters for eight", wideRecord(2, "NINE CHAR", 100), "row DeptNumber 2: \"NINE CHAR\" is longer than the 8 characters of field \"Description\""},
        {"an amount past the column", wideRecord(2, "BIG", Q_INT64_C(1234567890123456789)), "row DeptNumber 2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(work->path(), WorkFileBytes({le(1, 2) + wideRecord(1, "EIGHT CH", 12345) + c.second, le(2, 2)}));
        try {
            wide.PrgFlToTbl(*work, *table);
            ADD_FAILURE() << "stored";
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains("Table \"" + table->name() + "\", new " + c.says)) << e.what();
        }
        work->close();
        EXPECT_EQ(ReadRows(*table, columns), before);
    }
    WriteWholeFile(work->path(), WorkFileBytes({le(1, 2) + wideRecord(1, "EIGHT CH", Q_INT64_C(92233720368547700)), le(2, 2)}));
    wide.PrgFlToTbl(*work, *table);
    EXPECT_EQ(ReadRows(*table, columns), (Rows{{1, "EIGHT CH", 922337203685477.0}}));
}

TEST_F(EcrPrgTest, KeptColumnsComeBackAfterAReceive)
{
    auto table = pluTable({{1, "Tea", 100, "shelf 3"}, {2, "Coffee", 200, "promo"}, {3, "Gone", 1, "old"}});
    WriteWholeFile(work->path(),
                   WorkFileBytes({le(1, 2) + pluRecord(1, "Tea", 110) + pluRecord(2, "Coffee", 210) + pluRecord(4, "Cocoa", 50),
                                  le(2, 2)}));
    tEcrPrgTestPlu plu;
    plu.PrgFlToTbl(*work, *table);

    EXPECT_EQ(ReadRows(*table, kPluFields),
              Rows({{1, "Tea", 110, "shelf 3"}, {2, "Coffee", 210, "promo"}, {4, "Cocoa", 50, QVariant()}}));
    platform::Table saved(dataFolder(), table->name() + "_Sav");
    EXPECT_EQ(ReadRows(saved, kPluFields),
              Rows({{1, "Tea", 100, "shelf 3"}, {2, "Coffee", 200, "promo"}, {3, "Gone", 1, "old"}}));
}

TEST_F(EcrPrgTest, AFurtherFileReplacesTheLastBlockOfTheFirst)
{
    auto dept = deptTable(depts);
    auto plu = pluTable({{5, "Pear", 7, QVariant()}});
    tEcrPrgTestDept().TblToPrgFl(*work, *dept, true);
    tEcrPrgTestPlu().TblToPrgFl(*work, *plu, false);
    work->close();

    EXPECT_EQ(ReadWholeFile(work->path()),
              WorkFileBytes({le(1, 2) + deptRecord(1, "Bread", 150) + deptRecord(2, "Milk", -20) +
                                 deptRecord(3, "Cheese Board", 999999),
                             le(2, 2) + deptRecord(7, "", 0), le(3, 2) + pluRecord(5, "Pear", 7), le(4, 2)}));

    // The old count stays when the further file is shorter than what it replaces.
    WriteWholeFile(work->path(), WorkFileBytes({"a", "b", QByteArray(500, 'c')}));
    auto empty = pluTable({});
    tEcrPrgTestPlu().TblToPrgFl(*work, *empty, false);
    work->close();
    EXPECT_EQ(ReadWholeFile(work->path()), WorkFileBytes({"a", "b", le(3, 2)}));
}

TEST_F(EcrPrgTest, ASendTakesTheRowsOfTheFilterAndClearsIt)
{
    auto table = deptTable(depts);
    table->setFilter(platform::Filter::gt("Price", 100));
    tEcrPrgTestDept().TblToPrgFl(*work, *table, true);
    work->close();

    EXPECT_EQ(ReadWholeFile(work->path()),
              WorkFileBytes({le(1, 2) + deptRecord(1, "Bread", 150) + deptRecord(3, "Cheese Board", 999999), le(2, 2)}));
    EXPECT_TRUE(table->filter().isEmpty());
    EXPECT_FALSE(table->isOpen());
}
