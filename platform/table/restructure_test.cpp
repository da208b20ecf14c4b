// Creating, restructuring, verifying and repairing table files.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TableSchema baseSchema()
{
    TableSchema s;
    s.fields = {{"Code", FieldType::Integer}, {"Name", FieldType::String, 16}, {"Price", FieldType::Currency}};
    s.indexes = {{"", {"Code"}, IndexOption::Primary, {}}};
    return s;
}

class RestructureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
    }

    void fill(const QString& name, int rows)
    {
        Table t(folder, name);
        t.open();
        t.session().begin();   // one commit, not one a row
        for (int i = 1; i <= rows; ++i) {
            t.append();
            t.setValue("Code", i);
            if (i % 3 != 0)   // every third row keeps empty values
                t.setValue("Name", QString("Item %1").arg(i));
            t.setValue("Price", i % 3 ? QVariant(i * 1.25) : QVariant());
            t.post();
        }
        t.session().commit();
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(RestructureTest, AMissingTableIsCreatedWithColumnsInListOrder)
{
    TableSchema s;
    s.fields = {{"Zeta", FieldType::Integer}, {"Alpha", FieldType::String, 4}, {"Mid", FieldType::Boolean}};
    const auto r = createOrRestructure(folder, "New.dat", s);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(QFileInfo::exists(folder + "/New.dat"));
    EXPECT_FALSE(QFileInfo(folder + "/New.dat").permissions() & (QFile::ReadOther | QFile::WriteOther));
    Table t(folder, "New");
    t.open();
    ASSERT_EQ(t.schema().fields.size(), 3u);
    EXPECT_EQ(t.schema().fields[0].name, "Zeta");
    EXPECT_EQ(t.schema().fields[2].name, "Mid");
}

TEST_F(RestructureTest, ChangedDefinitionKeepsRowsAndEmptyValues)
{
    ASSERT_TRUE(createOrRestructure(folder, "Plu", baseSchema()).ok);
    fill("Plu", 30);
    TableSchema s = baseSchema();
    s.fields.insert(s.fields.begin() + 1, {"Dept", FieldType::Word});   // new column
    s.fields[2].size = 7;                                               // shorter Name, every name fits
    s.fields.push_back({"Flag", FieldType::Boolean});
    s.indexes.push_back({"ByName", {"Name"}, IndexOption::CaseInsensitive, {}});
    const auto r = createOrRestructure(folder, "Plu", s);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.restructured);

    Table t(folder, "Plu");
    t.open();
    EXPECT_EQ(t.recordCount(), 30);
    ASSERT_TRUE(t.findKey({2}));
    EXPECT_EQ(t.value("Name").toString(), "Item 2");
    EXPECT_DOUBLE_EQ(t.value("Price").toDouble(), 2.5);
    EXPECT_TRUE(t.isNull("Dept"));
    ASSERT_TRUE(t.findKey({3}));
    EXPECT_TRUE(t.isNull("Name"));
    EXPECT_TRUE(t.isNull("Price"));
    ASSERT_TRUE(t.findKey({12}));
    EXPECT_TRUE(t.isNull("Price"));
    ASSERT_TRUE(t.findKey({11}));
    EXPECT_EQ(t.value("Name").toString(), "Item 11");
    EXPECT_NO_THROW(t.setIndexName("ByName"));
    t.setIndexName("");

    // A dropped column goes; a changed type is converted.
    TableSchema narrower;
    narrower.fields = {{"Code", FieldType::String, 5}, {"Price", FieldType::Float}};
    t.close();
    ASSERT_TRUE(createOrRestructure(folder, "Plu", narrower).ok);
    t.open();
    EXPECT_FALSE(t.hasField("Name"));
    ASSERT_TRUE(t.locate({"Code"}, {"4"}));
    EXPECT_DOUBLE_EQ(t.value("Price").toDouble(), 5.0);
}

// What a narrower text column cannot hold (a long name, a number turned into text) is never
// cut: the rebuild is refused naming the field and the row, and every value stays.
TEST_F(RestructureTest, ANarrowerTextColumnThatWouldCutIsRefused)
{
    ASSERT_TRUE(createOrRestructure(folder, "Plu", baseSchema()).ok);
    fill("Plu", 11);
    struct Case {
        const char* field;
        FieldType type;
        int size;
        const char* named;
    } cases[] = {
        {"Name", FieldType::String, 6, "\"Item 10\" in row 10, longer than the 6 characters the new definition gives field \"Name\""},
        {"Price", FieldType::String, 3, "\"1.25\" in row 1, longer than the 3 characters the new definition gives field \"Price\""},
    };
    for (const Case& c : cases) {
        TableSchema s = baseSchema();
        for (FieldDef& f : s.fields)
            if (f.name == c.field)
                f = {c.field, c.type, c.size};
        const auto r = createOrRestructure(folder, "Plu", s);
        EXPECT_FALSE(r.ok) << c.field;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.named))) << r.message.toStdString();
    }
    Table t(folder, "Plu");
    t.open();
    EXPECT_EQ(t.schema(), baseSchema());
    ASSERT_TRUE(t.findKey({10}));
    EXPECT_EQ(t.value("Name").toString(), "Item 10");
    EXPECT_DOUBLE_EQ(t.value("Price").toDouble(), 12.5);
}

// A 32-bit column widened to 64 bits keeps every row and then holds what 32 bits cannot; made
// narrow again it is refused while a row holds such a value, and the file stays as it was.
TEST_F(RestructureTest, AnIntegerColumnIsWidenedWithItsRowsAndNeverNarrowedPastAValue)
{
    ASSERT_TRUE(createOrRestructure(folder, "Plu", baseSchema()).ok);
    fill("Plu", 4);
    TableSchema wide = baseSchema();
    wide.fields[0].type = FieldType::LargeInt;
    const auto widened = createOrRestructure(folder, "Plu", wide);
    ASSERT_TRUE(widened.ok) << widened.message.toStdString();
    EXPECT_TRUE(widened.restructured);
    {
        Table t(folder, "Plu");
        t.open();
        EXPECT_EQ(t.schema(), wide);
        EXPECT_EQ(t.recordCount(), 4);
        ASSERT_TRUE(t.findKey({2}));
        EXPECT_EQ(t.value("Name").toString(), "Item 2");
        t.append();
        t.setValue("Code", Q_INT64_C(9999999999));
        t.post();
        ASSERT_TRUE(t.findKey({Q_INT64_C(9999999999)}));
        EXPECT_EQ(t.value("Code"), QVariant(Q_INT64_C(9999999999)));
        EXPECT_THROW(t.setValue("Code", QStringLiteral("99999999999999999999")), TableError) << "past 64 bits";
        t.cancel();
    }
    const auto narrowed = createOrRestructure(folder, "Plu", baseSchema());
    EXPECT_FALSE(narrowed.ok);
    EXPECT_TRUE(narrowed.message.contains(
        "holds 9999999999 in row 5, past the -2147483648 to 2147483647 the new definition gives field \"Code\""))
        << narrowed.message.toStdString();
    Table t(folder, "Plu");
    t.open();
    EXPECT_EQ(t.schema(), wide);
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(RestructureTest, AnUnchangedDefinitionLeavesTheFileUntouched)
{
    ASSERT_TRUE(createOrRestructure(folder, "Same", baseSchema()).ok);
    fill("Same", 5);
    const QString path = folder + "/Same.dat";
    const QDateTime before = QFileInfo(path).lastModified();
    QThread::msleep(20);
    const auto r = createOrRestructure(folder, "Same", baseSchema());
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.restructured);
    EXPECT_FALSE(r.created);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}

// The definition a check saw is remembered while the file stays the same: a file put in its
// place since (a restore, another program's restructure) is read again.
TEST_F(RestructureTest, AFileReplacedSinceItsCheckIsReadAgain)
{
    ASSERT_TRUE(createOrRestructure(folder, "Same", baseSchema()).ok);
    TableSchema wider = baseSchema();
    wider.fields.push_back({"Note", FieldType::String, 20});
    ASSERT_TRUE(createOrRestructure(folder, "Wider", wider).ok);
    fill("Wider", 4);
    const QString path = folder + "/Same.dat";
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(folder + "/Wider.dat", path));
    const auto r = createOrRestructure(folder, "Same", baseSchema());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.restructured);
    Table t(folder, "Same");
    t.open();
    EXPECT_FALSE(t.hasField("Note"));
    EXPECT_EQ(t.recordCount(), 4);
}

// A cursor opening a file checked since it last changed takes the definition the check left
// there, which is the one the file holds; a file changed since is read.
TEST_F(RestructureTest, ACursorTakesTheCheckedDefinitionOnlyWhileTheFileIsUnchanged)
{
    TableSchema s = baseSchema();
    s.indexes.push_back({"ByName", {"Name", "Code"}, IndexOption::CaseInsensitive | IndexOption::Descending, {"Code"}});
    ASSERT_TRUE(createOrRestructure(folder, "Checked", s).ok);
    const QString path = folder + "/Checked.dat";
    const auto stored = [&] {
        TableSession session;
        // The connection exists only once the first file is attached: attach before asking.
        const QString alias = session.attach(path);
        return storage::readSchema(session.database(), alias);
    };
    ASSERT_TRUE(checkedDefinition(path).has_value());
    EXPECT_EQ(*checkedDefinition(path), stored());

    QThread::msleep(20);   // (the stamp's time has milliseconds)
    fill("Checked", 2);   // written since: read again
    EXPECT_FALSE(checkedDefinition(path).has_value());
    ASSERT_TRUE(createOrRestructure(folder, "Checked", s).ok);
    ASSERT_TRUE(checkedDefinition(path).has_value());

    TableSchema wider = baseSchema();
    wider.fields.push_back({"Note", FieldType::String, 20});
    ASSERT_TRUE(createOrRestructure(folder, "Wider", wider).ok);
    fill("Wider", 3);
    QThread::msleep(20);   // a file put in its place (a restore), not checked since
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(folder + "/Wider.dat", path));
    EXPECT_FALSE(checkedDefinition(path).has_value());
    Table t(folder, "Checked");
    t.open();
    EXPECT_TRUE(t.hasField("Note"));
    EXPECT_EQ(t.recordCount(), 3);
}

// A table that keeps rows of its own kind only takes no file of other columns (another
// table's copied over it): the file is kept as ".bad", whole, and the table made anew, empty.
// The same columns in another order, with other text widths or with whole numbers where it now
// keeps fractions are its own, rebuilt with their rows; without SetAside every file is rebuilt as before.
TEST_F(RestructureTest, AFileOfOtherColumnsIsSetAsideWhereTheTableTakesNoOther)
{
    const auto withField = [](int at, FieldDef field) {
        TableSchema s = baseSchema();
        s.fields[size_t(at)] = field;
        return s;
    };
    TableSchema reordered = baseSchema();
    std::swap(reordered.fields[1], reordered.fields[2]);
    reordered.fields[2].size = 30;
    TableSchema oneMore = baseSchema();
    oneMore.fields.push_back({"Dept", FieldType::Word});
    TableSchema oneLess = baseSchema();
    oneLess.fields.pop_back();
    const struct {
        const char* what;
        TableSchema copied;
        OtherColumns other;
        bool setAside;
    } cases[] = {
        {"a column of another name", withField(1, {"Title", FieldType::String, 16}), OtherColumns::SetAside, true},
        {"a column of another type", withField(2, {"Price", FieldType::Float}), OtherColumns::SetAside, true},
        {"a column more", oneMore, OtherColumns::SetAside, true},
        {"a column less", oneLess, OtherColumns::SetAside, true},
        {"other order, wider text", reordered, OtherColumns::SetAside, false},
        {"whole numbers the table now keeps with fractions", withField(2, {"Price", FieldType::Integer}),
         OtherColumns::SetAside, false},
        {"rebuilt when the table takes any", withField(1, {"Title", FieldType::String, 16}), OtherColumns::Restructure,
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Plu%1").arg(++n);
        const QString path = folder + "/" + name + ".dat";
        ASSERT_TRUE(createOrRestructure(folder, "Copied", c.copied).ok);
        {
            Table t(folder, "Copied");
            t.open();
            t.emptyTable();
            for (int code = 1; code <= 4; ++code) {
                t.append();
                t.setValue("Code", code);
                t.post();
            }
        }
        ASSERT_TRUE(QFile::copy(folder + "/Copied.dat", path));

        const auto r = createOrRestructure(folder, name, baseSchema(), OpeningCheck::Cheap, c.other);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.setAside, c.setAside);
        EXPECT_EQ(r.restructured, !c.setAside);
        EXPECT_EQ(QFileInfo::exists(path + ".bad"), c.setAside);
        Table t(folder, name);
        t.open();
        EXPECT_EQ(t.schema(), baseSchema());
        EXPECT_EQ(t.recordCount(), c.setAside ? 0 : 4);
        if (!c.setAside)
            continue;
        EXPECT_TRUE(r.message.contains(name + ".dat.bad")) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains("the columns Code, ")) << r.message.toStdString();
        ASSERT_TRUE(QFile::copy(path + ".bad", folder + "/Kept" + name + ".dat"));
        Table kept(folder, "Kept" + name);
        kept.open();
        EXPECT_EQ(kept.schema(), c.copied);
        EXPECT_EQ(kept.recordCount(), 4);
        // from now on the table is its own
        EXPECT_FALSE(createOrRestructure(folder, name, baseSchema(), OpeningCheck::Cheap, c.other).setAside);
    }

    // One open in this program is refused, not set aside under its cursor.
    ASSERT_TRUE(QFile::copy(folder + "/Copied.dat", folder + "/Busy.dat"));
    Table busy(folder, "Busy");
    busy.open();
    const auto r = createOrRestructure(folder, "Busy", baseSchema(), OpeningCheck::Cheap, OtherColumns::SetAside);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Busy.dat.bad"));
}

TEST_F(RestructureTest, RefusedWhileOpenOrWhenTheFolderIsMissingOrRowsDoNotFit)
{
    ASSERT_TRUE(createOrRestructure(folder, "Busy", baseSchema()).ok);
    fill("Busy", 3);
    TableSchema changed = baseSchema();
    changed.fields.push_back({"More", FieldType::Integer});
    {
        Table t(folder, "busy");
        t.open();
        const auto r = createOrRestructure(folder, "BUSY.DAT", changed);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.isEmpty());
        // an open table that already matches needs no rebuilding and may be used
        EXPECT_TRUE(createOrRestructure(folder, "Busy", baseSchema()).ok);
    }
    EXPECT_FALSE(createOrRestructure(folder + "/nowhere", "Busy", baseSchema()).ok);

    TableSchema unique = baseSchema();   // every third Name is empty; two equal Prices make
    unique.fields[2].type = FieldType::Integer;   // a unique index on Price impossible
    unique.indexes.push_back({"P", {"Name"}, IndexOption::Unique, {}});
    {
        Table t(folder, "Busy");
        t.open();
        t.append();
        t.setValue("Code", 99);
        t.setValue("Name", "Item 1");
        t.post();
    }
    const auto r = createOrRestructure(folder, "Busy", unique);
    EXPECT_FALSE(r.ok);
    Table t(folder, "Busy");
    t.open();
    EXPECT_EQ(t.recordCount(), 4);   // the failed call left the file as it was
    EXPECT_EQ(t.schema(), baseSchema());
}

TEST_F(RestructureTest, ADamagedFileIsSalvagedThenBroughtToTheDefinition)
{
    ASSERT_TRUE(createOrRestructure(folder, "Dept", baseSchema()).ok);
    fill("Dept", 2000);
    const QString path = folder + "/Dept.dat";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        f.seek(size / 2);   // scribble over a page in the middle of the rows
        f.write(QByteArray(4096, '\xA5'));
    }
    TableSchema s = baseSchema();
    s.fields.push_back({"Added", FieldType::Integer});
    const auto r = createOrRestructure(folder, "Dept", s);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.repaired);
    EXPECT_TRUE(r.restructured);   // not left with its old columns
    EXPECT_GT(r.rowsRecovered, 1000);
    EXPECT_TRUE(r.message.contains("Dept.dat.bad")) << r.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path + ".bad"));
    Table t(folder, "Dept");
    t.open();
    EXPECT_TRUE(t.hasField("Added"));
    EXPECT_EQ(t.recordCount(), r.rowsRecovered);
}

// The first call on an unchanged definition checks the file cheaply; damage in the middle
// of the rows is met by the next read, which reports it, and the call after salvages it.
TEST_F(RestructureTest, DamageAReadMeetsIsReportedThenSalvagedByTheNextCall)
{
    ASSERT_TRUE(createOrRestructure(folder, "Plu", baseSchema()).ok);
    fill("Plu", 2000);
    const QString path = folder + "/Plu.dat";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(4096, '\xA5'));
    }
    RestructureResult r = createOrRestructure(folder, "Plu", baseSchema());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    if (!r.repaired) {   // the cheap check did not reach the damaged page: a walk does
        Table t(folder, "Plu");
        try {
            t.open();
            for (bool ok = t.first(); ok; ok = t.next()) {
            }
            FAIL() << "the walk read a damaged page without a word";
        } catch (const TableError& e) {
            EXPECT_EQ(e.kind(), TableError::Damaged);
            EXPECT_TRUE(e.message().contains("Plu")) << e.message().toStdString();
        }
        t.close();
        r = createOrRestructure(folder, "Plu", baseSchema());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }
    EXPECT_TRUE(r.repaired);
    EXPECT_FALSE(r.restructured);
    EXPECT_GT(r.rowsRecovered, 1000);
    EXPECT_TRUE(r.message.contains("Plu.dat.bad")) << r.message.toStdString();
    Table t(folder, "Plu");
    t.open();
    int n = 0;
    for (bool ok = t.first(); ok; ok = t.next())
        ++n;
    EXPECT_EQ(n, r.rowsRecovered);
    EXPECT_TRUE(createOrRestructure(folder, "Plu", baseSchema()).ok);   // and sound from now on
}

TEST_F(RestructureTest, AFileThatIsNoTableAtAllIsKeptAsideAndReported)
{
    {
        QFile f(folder + "/Junk.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const auto r = createOrRestructure(folder, "Junk", baseSchema());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.repaired);
    EXPECT_EQ(r.rowsRecovered, 0);
    EXPECT_TRUE(QFileInfo::exists(folder + "/Junk.dat.bad"));
    Table t(folder, "Junk");
    t.open();
    EXPECT_EQ(t.recordCount(), 0);
}

TEST_F(RestructureTest, OpeningADamagedTableGivesAClearError)
{
    {
        QFile f(folder + "/Broken.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a table");
    }
    Table t(folder, "Broken");
    try {
        t.open();
        FAIL();
    } catch (const TableError& e) {
        EXPECT_TRUE(e.message().contains("Broken")) << e.message().toStdString();
    }
    EXPECT_FALSE(t.isOpen());
}

TEST(TableSchemaCheck, BadDefinitionsAreRefused)
{
    QTemporaryDir dir;
    TableSchema twice = baseSchema();
    twice.fields.push_back({"code", FieldType::String, 3});
    EXPECT_FALSE(createOrRestructure(dir.path(), "T", twice).ok);
    TableSchema badIndex = baseSchema();
    badIndex.indexes.push_back({"X", {"Nope"}, {}, {}});
    EXPECT_FALSE(createOrRestructure(dir.path(), "T", badIndex).ok);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/T.dat"));
}

}  // namespace

// ----------------------------------------------------------------------------- repairs

namespace {

enum class Damage { IndexRow, DataPage, Both };

int rowsOf(const QString& folder, const QString& name)
{
    Table t(folder, name);
    t.open();
    int n = 0;
    for (bool ok = t.first(); ok; ok = t.next())
        ++n;
    return n;
}

}  // namespace

class RepairTest : public RestructureTest {
protected:
    // A 2,000-row table damaged the given way; returns its path.
    QString damaged(const QString& name, Damage damage)
    {
        EXPECT_TRUE(createOrRestructure(folder, name, baseSchema()).ok);
        fill(name, 2000);
        const QString path = folder + "/" + name + ".dat";
        if (damage != Damage::DataPage) {
            TableSession session;
            session.openMain(path);
            session.exec("UPDATE \"_indexes\" SET fields = 'Nope'");
        }
        if (damage != Damage::IndexRow) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, '\xA5'));
        }
        return path;
    }
};

TEST_F(RepairTest, DamagedFilesAreRepairedWithEveryRowCountedAndTheOriginalKept)
{
    for (const Damage damage : {Damage::IndexRow, Damage::DataPage, Damage::Both}) {
        const QString name = QString("T%1").arg(int(damage));
        const QString path = damaged(name, damage);
        const QByteArray original = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        {   // a cursor meets the damage (and does not crash on a damaged definition)
            Table t(folder, name);
            EXPECT_THROW({
                t.open();
                for (bool ok = t.first(); ok; ok = t.next()) {
                }
            }, TableError);
        }
        const RestructureResult r = createOrRestructure(folder, name, baseSchema());
        SCOPED_TRACE(r.message.toStdString());
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.repaired);
        EXPECT_EQ(r.rowsRecovered + r.rowsLost, 2000);   // a row on an unreadable page counts as lost
        if (damage == Damage::IndexRow)
            EXPECT_EQ(r.rowsLost, 0);
        else
            EXPECT_GT(r.rowsLost, 0);
        QFile bad(path + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), original);
        EXPECT_EQ(rowsOf(folder, name), r.rowsRecovered);
        Table t(folder, name);
        t.open();
        EXPECT_EQ(t.schema(), baseSchema());
        EXPECT_TRUE(t.findKey({1999}) || r.rowsLost > 0);
    }
}

TEST_F(RepairTest, ARepairThatCannotBeBuiltLeavesTheFileInPlaceAndSaysSo)
{
    const QString path = damaged("Plu", Damage::Both);
    const qint64 size = QFileInfo(path).size();
    ASSERT_TRUE(QDir(folder).mkdir("Plu.dat.repair"));   // the repaired copy cannot be written
    RestructureResult r = createOrRestructure(folder, "Plu", baseSchema());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("could not be repaired")) << r.message.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_FALSE(QFileInfo::exists(path + ".bad"));
    r = createOrRestructure(folder, "Plu", baseSchema());   // nor does the next call make an empty table
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(QFileInfo(path).size(), size);

    ASSERT_TRUE(QDir(folder).rmdir("Plu.dat.repair"));
    r = createOrRestructure(folder, "Plu", baseSchema());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.rowsRecovered + r.rowsLost, 2000);
}

// A repair cut short at any stage (as by a crash: its files are left as they are) is put
// right by the next call with every row a whole repair recovers.
TEST_F(RepairTest, ARepairCutShortAtAnyStageIsFinishedByTheNextCall)
{
    const QString reference = damaged("Ref", Damage::Both);
    const QByteArray damagedBytes = [&] { QFile f(reference); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const RestructureResult whole = createOrRestructure(folder, "Ref", baseSchema());
    ASSERT_TRUE(whole.ok);
    ASSERT_GT(whole.rowsRecovered, 1000);

    static RepairStage cutAt;
    const auto place = [&](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damagedBytes);
    };
    for (const RepairStage stage : {RepairStage::RowsRead, RepairStage::HalfWritten, RepairStage::Written,
                                    RepairStage::Finished, RepairStage::MovedAside, RepairStage::Swapped}) {
        const QString name = QString("Cut%1").arg(int(stage));
        place(folder + "/" + name + ".dat");
        cutAt = stage;
        repairHook() = [](RepairStage s) {
            if (s == cutAt)
                throw std::runtime_error("cut short");
        };
        EXPECT_FALSE(createOrRestructure(folder, name, baseSchema()).ok);
        repairHook() = nullptr;
        const RestructureResult r = createOrRestructure(folder, name, baseSchema());
        SCOPED_TRACE(int(stage));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(rowsOf(folder, name), whole.rowsRecovered);
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + name + ".dat.bad"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name + ".dat.bad1"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name + ".dat.repair"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name + ".dat.repaired"));
    }

    // A damaged file moved aside with no repaired table after it is taken up again.
    place(folder + "/Left.dat.bad");
    const RestructureResult r = createOrRestructure(folder, "Left", baseSchema());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.repaired);
    EXPECT_EQ(rowsOf(folder, "Left"), whole.rowsRecovered);
}
