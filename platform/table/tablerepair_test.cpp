// What starts a repair and what a repair keeps: locks, refused opens and other programs'
// writes change nothing; files cut short give back what can be read, counted; a lost column
// list entry loses no column; a repair killed at any moment leaves a whole table.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {

// The peer program's table (tools/tablepeer).
TableSchema peerSchema()
{
    TableSchema s;
    s.fields = {{"Code", FieldType::Integer}, {"Name", FieldType::String, 16}, {"Price", FieldType::Currency}};
    s.indexes = {{"", {"Code"}, IndexOption::Primary, {}}};
    return s;
}

QString peerPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/norva_table_peer");
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The first line a peer prints, waiting at most `ms`.
QByteArray lineOf(QProcess& peer, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!peer.canReadLine() && clock.elapsed() < ms && peer.state() != QProcess::NotRunning)
        peer.waitForReadyRead(100);
    return peer.readLine().trimmed();
}

// Ends a peer the test started, whatever state it is in.
void stop(QProcess& peer)
{
    if (peer.state() != QProcess::NotRunning) {
        peer.kill();
        peer.waitForFinished(5000);
    }
}

class TableRepairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
    }

    // `rows` rows whose values follow from their Code (checked by rowsAsWritten).
    void fill(const QString& name, int rows)
    {
        ASSERT_TRUE(createOrRestructure(folder, name, peerSchema()).ok);
        Table t(folder, name);
        t.open();
        t.session().begin();
        for (int i = 1; i <= rows; ++i) {
            t.append();
            t.setValue("Code", i);
            t.setValue("Name", QString("Item %1").arg(i));
            t.setValue("Price", i * 1.25);
            t.post();
        }
        t.session().commit();
    }

    // The rows of a table, each checked against what fill() wrote; -1 on a row that differs,
    // -2 when the table cannot be read whole.
    int rowsAsWritten(const QString& name)
    {
        try {
            Table t(folder, name);
            t.open();
            int n = 0;
            for (bool ok = t.first(); ok; ok = t.next()) {
                const int code = t.value("Code").toInt();
                if (t.value("Name").toString() != QString("Item %1").arg(code) || t.value("Price").toDouble() != code * 1.25)
                    return -1;
                ++n;
            }
            return n;
        } catch (const TableError& e) {
            ADD_FAILURE() << e.message().toStdString();
            return -2;
        }
    }

    // Damage in the middle of the rows, where only the full check or a walk meets it.
    static void scribbleMiddle(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(4096, '\xA5'));
    }

    QStringList filesBeside(const QString& name) const
    {
        return QDir(folder).entryList({name + ".dat*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString folder;
};

}  // namespace

// ----------------------------------------------------------------------------- no repair

// A lock another program holds past the wait is an error that names the table; the
// table is neither repaired nor changed, with the cheap check and the full one alike.
TEST_F(TableRepairTest, ALockedTableIsAnErrorAndNeverRepaired)
{
    fill("Plu", 3000);
    const QString path = folder + "/Plu.dat";
    const QByteArray before = bytesOf(path);
    QProcess locker;
    locker.start(peerPath(), {"lock", folder, "Plu"});
    ASSERT_EQ(lineOf(locker), "locked");
    for (const OpeningCheck check : {OpeningCheck::Cheap, OpeningCheck::Full}) {
        SCOPED_TRACE(int(check));
        const RestructureResult r = createOrRestructure(folder, "Plu", peerSchema(), check);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.repaired);
        EXPECT_TRUE(r.message.contains("Plu")) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains("locked")) << r.message.toStdString();
    }
    {   // a cursor opening it says the same, and does not call the table damaged
        Table t(folder, "Plu");
        try {
            t.open();
            t.first();
            ADD_FAILURE() << "a locked table opened";
        } catch (const TableError& e) {
            EXPECT_NE(e.kind(), TableError::Damaged) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Plu")) << e.message().toStdString();
        }
    }
    stop(locker);
    EXPECT_EQ(filesBeside("Plu"), QStringList{"Plu.dat"});
    EXPECT_EQ(bytesOf(path), before);
    const RestructureResult r = createOrRestructure(folder, "Plu", peerSchema(), OpeningCheck::Full);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(r.repaired);
    EXPECT_EQ(rowsAsWritten("Plu"), 3000);
}

// A file this user may not open is an error that names the table; nothing is moved, copied
// or emptied. "Another user's file" needs a second user: the peer runs as nobody.
TEST_F(TableRepairTest, ATableThatCannotBeOpenedIsAnErrorAndNeverRepaired)
{
    struct Case {
        const char* what;
        bool otherUser;
    };
    for (const Case c : {Case{"a folder in place of the file", false}, Case{"a file another user owns", true}}) {
        SCOPED_TRACE(c.what);
        const QString name = c.otherUser ? "Owned" : "Folder";
        const QString path = folder + "/" + name + ".dat";
        if (c.otherUser) {
            if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty()) {
                std::printf("skipped: %s needs root and setpriv\n", c.what);
                continue;
            }
            fill(name, 5000);
            // The folder lets anyone in and write (so a rename would succeed); the file is
            // the owner's alone.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            const QByteArray before = bytesOf(path);
            for (const char* check : {"cheap", "full"}) {
                QProcess peer;
                peer.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", peerPath(), "open",
                                       folder, name, check});
                const QByteArray line = lineOf(peer);
                stop(peer);
                EXPECT_TRUE(line.startsWith("failed ")) << line.toStdString();
                EXPECT_TRUE(line.contains("Owned")) << line.toStdString();
            }
            EXPECT_EQ(bytesOf(path), before);
            EXPECT_EQ(rowsAsWritten(name), 5000);
        } else {
            ASSERT_TRUE(QDir(folder).mkdir(name + ".dat"));
            const RestructureResult r = createOrRestructure(folder, name, peerSchema(), OpeningCheck::Full);
            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.repaired);
            EXPECT_TRUE(r.message.contains(name)) << r.message.toStdString();
            EXPECT_TRUE(QFileInfo(path).isDir());
        }
        EXPECT_EQ(filesBeside(name), QStringList{name + ".dat"});
    }
}

// Another program appends while this one opens the table again and again: every opening
// sees a sound table (or, at worst, a lock it names), nothing is repaired, no row is lost.
TEST_F(TableRepairTest, AWriterAppendingWhileAnotherProgramOpensLosesNothing)
{
    fill("Plu", 1000);
    // In step with the writer: every opening meets its transaction open, rows written and
    // the journal beside the file, whatever the machine's pace.
    QProcess stepper;
    stepper.start(peerPath(), {"steps", folder, "Plu", "1001", "12"});
    ASSERT_TRUE(stepper.waitForStarted(5000));
    for (int batch = 0; batch < 12; ++batch) {
        ASSERT_EQ(lineOf(stepper), "writing");
        const OpeningCheck check = batch % 2 ? OpeningCheck::Full : OpeningCheck::Cheap;
        const RestructureResult r = createOrRestructure(folder, "Plu", peerSchema(), check);
        EXPECT_TRUE(r.ok && !r.repaired) << batch << ": " << r.message.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + "/Plu.dat-journal")) << batch;   // left where it is
        stepper.write("commit\n");
        ASSERT_EQ(lineOf(stepper), "committed");
    }
    EXPECT_EQ(lineOf(stepper), "done");
    stop(stepper);
    EXPECT_EQ(rowsAsWritten("Plu"), 2200);

    // Then at its own pace, openings going on as long as it writes.
    QProcess writer;
    writer.start(peerPath(), {"append", folder, "Plu", "2201", "30000"});
    ASSERT_TRUE(writer.waitForStarted(5000));
    int openings = 0;
    QElapsedTimer clock;
    clock.start();
    while (writer.state() != QProcess::NotRunning && clock.elapsed() < 50000) {
        const OpeningCheck check = openings % 4 == 3 ? OpeningCheck::Full : OpeningCheck::Cheap;
        const RestructureResult r = createOrRestructure(folder, "Plu", peerSchema(), check);
        EXPECT_FALSE(r.repaired) << r.message.toStdString();
        EXPECT_TRUE(r.ok || r.message.contains("locked")) << r.message.toStdString();
        ++openings;
        writer.waitForReadyRead(5);
    }
    const QByteArray said = lineOf(writer);
    stop(writer);
    ASSERT_EQ(said, "done");
    EXPECT_GT(openings, 0);
    EXPECT_EQ(filesBeside("Plu"), QStringList{"Plu.dat"});
    EXPECT_EQ(rowsAsWritten("Plu"), 32200);
}

// A damaged table another program is writing: the repair waits for the writer's lock and,
// when the writer outlasts the wait, leaves the file and the writer's journal alone; the
// writer's commit goes through.
TEST_F(TableRepairTest, AWritersJournalIsNeverMoved)
{
    fill("Plu", 3000);
    const QString path = folder + "/Plu.dat";
    scribbleMiddle(path);
    QProcess writer;
    writer.start(peerPath(), {"hold", folder, "Plu", "99999"});
    ASSERT_EQ(lineOf(writer), "writing");
    ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
    const RestructureResult r = createOrRestructure(folder, "Plu", peerSchema(), OpeningCheck::Full);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.repaired);
    EXPECT_TRUE(r.message.contains("Plu")) << r.message.toStdString();
    EXPECT_EQ(filesBeside("Plu"), (QStringList{"Plu.dat", "Plu.dat-journal"}));
    writer.write("commit\n");
    const QByteArray said = lineOf(writer);
    stop(writer);
    EXPECT_EQ(said, "committed");
    TableSession session;
    session.openMain(path);
    QSqlQuery q(session.database());
    ASSERT_TRUE(q.exec("SELECT count(*) FROM \"data\" WHERE \"Code\" = 99999") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// ----------------------------------------------------------------------------- what a repair keeps

// A file cut short gives back every row its remaining pages hold, and says how many it lost
// no more surely than it can: the rows that were past the cut cannot be counted.
TEST_F(TableRepairTest, AFileCutShortGivesBackWhatCanBeReadCountedTruly)
{
    constexpr int kWritten = 20000;
    fill("Whole", kWritten);
    const QByteArray whole = bytesOf(folder + "/Whole.dat");
    struct Case {
        const char* what;
        qint64 size;
        int leastRecovered, mostRecovered;
    };
    for (const Case c : {Case{"cut at half", whole.size() / 2, kWritten * 4 / 10, kWritten / 2},
                         Case{"cut at a tenth", whole.size() / 10, 1, kWritten / 10},
                         Case{"cut to 100 bytes", 100, 0, 0}}) {
        SCOPED_TRACE(c.what);
        const QString name = QString("Cut%1").arg(c.size);
        const QString path = folder + "/" + name + ".dat";
        writeBytes(path, whole.left(c.size));
        const RestructureResult r = createOrRestructure(folder, name, peerSchema());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.repaired);
        EXPECT_GE(r.rowsRecovered, c.leastRecovered) << r.message.toStdString();
        EXPECT_LE(r.rowsRecovered, c.mostRecovered) << r.message.toStdString();
        EXPECT_LE(r.rowsRecovered + r.rowsLost, kWritten);
        EXPECT_FALSE(r.rowsLostCounted);   // what lay past the cut is gone uncounted
        EXPECT_FALSE(r.message.contains(" 0 rows unreadable")) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString("%1 rows recovered").arg(r.rowsRecovered))) << r.message.toStdString();
        EXPECT_EQ(bytesOf(path + ".bad"), whole.left(c.size));
        EXPECT_EQ(rowsAsWritten(name), r.rowsRecovered);   // each row read back as written
        const RestructureResult again = createOrRestructure(folder, name, peerSchema(), OpeningCheck::Full);
        EXPECT_TRUE(again.ok && !again.repaired) << again.message.toStdString();
    }
}

// Rows on sound pages below a damaged branch page are read from the pages directly; rows
// deleted before the damage stay deleted, also where their bytes are still in the file on free
// pages (a dropped table's pages keep their rows where SQLite does not wipe freed pages).
TEST_F(TableRepairTest, RowsBelowADamagedBranchAreReadAndDeletedRowsStayDeleted)
{
    for (const int deleted : {0, 1000}) {
        SCOPED_TRACE(deleted);
        const QString name = QString("Branch%1").arg(deleted);
        const QString path = folder + "/" + name + ".dat";
        fill(name, 3000);
        qint64 root = 0;
        {
            TableSession session;
            session.openMain(path);
            session.exec("PRAGMA secure_delete=OFF");
            session.exec(QString("CREATE TABLE \"old\" (\"_rid\" INTEGER PRIMARY KEY, \"Code\" INTEGER, \"Name\" TEXT, "
                                 "\"Price\" INTEGER)"));
            session.exec(QString("INSERT INTO \"old\" SELECT * FROM \"data\" WHERE \"Code\" <= %1").arg(deleted));
            session.exec(QString("DELETE FROM \"data\" WHERE \"Code\" <= %1").arg(deleted));
            session.exec("DROP TABLE \"old\"");
            QSqlQuery q(session.database());
            ASSERT_TRUE(q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'data'") && q.next());
            root = q.value(0).toLongLong();
        }
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek((root - 1) * 4096);
            f.write(QByteArray(4096, '\xA5'));
        }
        const RestructureResult r = createOrRestructure(folder, name, peerSchema());
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.repaired);
        EXPECT_EQ(r.rowsRecovered, 3000 - deleted) << r.message.toStdString();
        EXPECT_EQ(rowsAsWritten(name), 3000 - deleted);
        Table t(folder, name);
        t.open();
        EXPECT_FALSE(t.findKey({deleted}));   // a deleted row never returns (no row 0 ever was)
        EXPECT_TRUE(t.findKey({deleted + 1}));
    }
}

// A column whose "_fields" entry was lost still holds its values: a definition that has it
// keeps them; one that lacks it leaves them be, and a rebuild to it is refused rather than
// dropping them unseen.
TEST_F(TableRepairTest, AMissingColumnListEntryNeverDropsTheColumn)
{
    struct Case {
        const char* what;
        bool definitionHasName;
    };
    for (const Case c : {Case{"the definition has the column", true}, Case{"the definition drops it", false}}) {
        SCOPED_TRACE(c.what);
        const QString name = c.definitionHasName ? "Kept" : "Refused";
        fill(name, 2000);
        {
            TableSession session;
            session.openMain(folder + "/" + name + ".dat");
            session.exec("DELETE FROM \"_fields\" WHERE name = 'Name'");
        }
        TableSchema schema = peerSchema();
        if (!c.definitionHasName) {
            schema.fields.erase(schema.fields.begin() + 1);
            ASSERT_TRUE(createOrRestructure(folder, name, schema).ok);   // as stored: nothing to rebuild
            schema.fields.push_back({"Added", FieldType::Integer});
        }
        const RestructureResult r = createOrRestructure(folder, name, schema);
        EXPECT_EQ(r.ok, c.definitionHasName) << r.message.toStdString();
        if (!c.definitionHasName) {
            EXPECT_TRUE(r.message.contains("'Name'")) << r.message.toStdString();
            TableSession session;
            session.openMain(folder + "/" + name + ".dat");
            QSqlQuery q(session.database());
            ASSERT_TRUE(q.exec("SELECT count(\"Name\") FROM \"data\"") && q.next());
            EXPECT_EQ(q.value(0).toInt(), 2000);
        } else {
            EXPECT_EQ(rowsAsWritten(name), 2000);
        }
    }
}

// The empty copy a repair cut short while it read leaves costs the next opening one full
// check: a sound table is kept as it is and the copy goes, so later openings do not start over.
TEST_F(TableRepairTest, AnEmptyLeftoverRepairCopyCostsOneCheckOnly)
{
    fill("Plu", 500);
    const QString path = folder + "/Plu.dat";
    writeBytes(path + ".repair", {});
    const QByteArray before = bytesOf(path);
    const RestructureResult r = createOrRestructure(folder, "Plu", peerSchema());
    EXPECT_TRUE(r.ok && !r.repaired) << r.message.toStdString();
    EXPECT_EQ(filesBeside("Plu"), QStringList{"Plu.dat"});
    EXPECT_EQ(bytesOf(path), before);
}

// SQLite's own check finds damage the cheap check does not read: asked for, it is reported
// at opening (and repaired), not called sound.
TEST_F(TableRepairTest, TheFullCheckReportsDamageTheCheapCheckMisses)
{
    fill("Plu", 4000);
    const QString path = folder + "/Plu.dat";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((f.size() / 4096 / 2) * 4096 + 16);   // inside a page in the middle, past its header
        f.write(QByteArray(2000, '\xA5'));
    }
    const RestructureResult cheap = createOrRestructure(folder, "Plu", peerSchema());
    ASSERT_TRUE(cheap.ok) << cheap.message.toStdString();
    if (cheap.repaired)
        GTEST_SKIP() << "the cheap check met the damage itself";
    const RestructureResult full = createOrRestructure(folder, "Plu", peerSchema(), OpeningCheck::Full);
    ASSERT_TRUE(full.ok) << full.message.toStdString();
    EXPECT_TRUE(full.repaired);
    EXPECT_TRUE(full.message.contains("Plu.dat.bad")) << full.message.toStdString();
    const RestructureResult sound = createOrRestructure(folder, "Plu", peerSchema(), OpeningCheck::Full);
    EXPECT_TRUE(sound.ok && !sound.repaired) << sound.message.toStdString();
}

// A repair in another program killed at random moments (10 runs): each time the table is
// the damaged original or the repaired table, whole, and the next opening ends the repair.
TEST_F(TableRepairTest, ARepairKilledAtAnyMomentLeavesAWholeTable)
{
    fill("Ref", 3000);
    const QString reference = folder + "/Ref.dat";
    scribbleMiddle(reference);
    const QByteArray damaged = bytesOf(reference);
    // One whole repair in the peer: what every run must end with, and how long it takes.
    QElapsedTimer clock;
    clock.start();
    QProcess whole;
    whole.start(peerPath(), {"open", folder, "Ref", "full"});
    const QByteArray said = lineOf(whole);
    stop(whole);
    const qint64 wholeMs = clock.elapsed();
    ASSERT_TRUE(said.startsWith("ok 1 ")) << said.toStdString();
    const int recovered = said.split(' ').at(2).toInt();
    ASSERT_GT(recovered, 1000);

    QRandomGenerator random(60);   // the same moments every run of the test
    for (int run = 0; run < 10; ++run) {
        const QString name = QString("Kill%1").arg(run);
        const QString path = folder + "/" + name + ".dat";
        writeBytes(path, damaged);
        QProcess peer;
        peer.start(peerPath(), {"open", folder, name, "full"});
        ASSERT_TRUE(peer.waitForStarted(5000));
        QThread::msleep(random.bounded(int(wholeMs) + 1));
        stop(peer);
        SCOPED_TRACE(QString("run %1, %2").arg(run).arg(filesBeside(name).join(' ')).toStdString());
        // What another program would open now: the damaged original, or the repaired table.
        const QByteArray now = bytesOf(path);
        if (now != damaged) {
            EXPECT_EQ(rowsAsWritten(name), recovered);
            EXPECT_EQ(bytesOf(path + ".bad"), damaged);
        }
        // The damage lies where only the full check sees it (as in the peer).
        const RestructureResult r = createOrRestructure(folder, name, peerSchema(), OpeningCheck::Full);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(rowsAsWritten(name), recovered);
        EXPECT_EQ(bytesOf(path + ".bad"), damaged);
        EXPECT_FALSE(QFileInfo::exists(path + ".bad1"));
    }
}
