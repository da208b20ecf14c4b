// A replacement of table files cut short is settled before the table layer looks at the
// folder: undone when it was not marked complete, finished in every folder when it was.
#include "platform/table/restructure.h"
#include "platform/table/swapjournal.h"
#include "platform/table/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const TableSchema kSchema{{{"Id", FieldType::Integer, 0, true}}, {{"", {"Id"}, IndexOption::Primary, {}}}};

struct SwapBed : ::testing::Test {
    QTemporaryDir root;
    QString scratch = root.filePath("scratch");
    QString first = root.filePath("first");     // never opened by the table layer before the test looks
    QString second = root.filePath("second");

    void SetUp() override
    {
        for (const QString& folder : {scratch, first, second})
            QDir().mkpath(folder);
        swapjournal::takeNotices();
    }

    // Copies a table of `rows` rows made elsewhere to `path`, behind the table layer's back.
    void placeTable(const QString& path, int rows)
    {
        const QString name = QStringLiteral("t%1").arg(rows);
        if (!QFile::exists(scratch + "/" + name + ".dat")) {
            ASSERT_TRUE(createOrRestructure(scratch, name, kSchema).ok);
            Table t(scratch, name);
            t.open();
            for (int i = 1; i <= rows; ++i) {
                t.append();
                t.setValue("Id", i);
                t.post();
            }
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(scratch + "/" + name + ".dat", path));
    }

    static int rowsOf(const QString& folder, const QString& name)
    {
        Table t(folder, name);
        t.open();
        int rows = 0;
        for (bool more = t.first(); more; more = t.next())
            ++rows;
        return rows;
    }

    static QString old(const QString& folder, const QString& name)
    {
        return swapjournal::workFolder(folder) + "/old/" + name;
    }
    static QString mark(const QString& folder) { return swapjournal::workFolder(folder) + "/complete"; }
};

}  // namespace

TEST_F(SwapBed, AReplacementCutShortIsUndoneBeforeTheFolderOpensAnyTable)
{
    // Store moved aside and not yet replaced, Added already in: the next opening would have
    // made Store anew, empty.
    placeTable(old(first, "Store.dat"), 3);
    placeTable(first + "/Added.dat", 1);
    ASSERT_TRUE(swapjournal::writeJournal(first, {"=Store.dat", "+Added.dat"}, {first}, mark(first)));

    ASSERT_TRUE(createOrRestructure(first, "Store", kSchema).ok);
    EXPECT_EQ(rowsOf(first, "Store"), 3);
    EXPECT_FALSE(QFile::exists(first + "/Added.dat"));
    EXPECT_FALSE(QFileInfo::exists(swapjournal::workFolder(first)));
    const QStringList notices = swapjournal::takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("put back")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(first));
}

TEST_F(SwapBed, AReplacementMarkedCompleteIsFinishedInAllItsFolders)
{
    // Both folders swapped and the mark written; the program stopped before clearing up.
    placeTable(first + "/Store.dat", 5);
    placeTable(old(first, "Store.dat"), 1);
    placeTable(second + "/AllPolls.dat", 5);
    placeTable(old(second, "AllPolls.dat"), 1);
    ASSERT_TRUE(swapjournal::writeJournal(first, {"=Store.dat"}, {first, second}, mark(first)));
    ASSERT_TRUE(swapjournal::writeJournal(second, {"=AllPolls.dat"}, {first, second}, mark(first)));
    ASSERT_TRUE(swapjournal::markComplete(mark(first)));

    EXPECT_EQ(rowsOf(second, "AllPolls"), 5);   // the second folder is opened first
    EXPECT_FALSE(QFileInfo::exists(swapjournal::workFolder(first)));
    EXPECT_FALSE(QFileInfo::exists(swapjournal::workFolder(second)));
    EXPECT_EQ(rowsOf(first, "Store"), 5);
    const QStringList notices = swapjournal::takeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("completed")) << notices[0].toStdString();
}

TEST_F(SwapBed, WithoutTheMarkEveryFolderOfTheReplacementIsUndone)
{
    placeTable(first + "/Store.dat", 5);
    placeTable(old(first, "Store.dat"), 1);
    placeTable(old(second, "AllPolls.dat"), 2);
    ASSERT_TRUE(swapjournal::writeJournal(first, {"=Store.dat"}, {first, second}, mark(first)));
    ASSERT_TRUE(swapjournal::writeJournal(second, {"=AllPolls.dat"}, {first, second}, mark(first)));

    EXPECT_EQ(rowsOf(first, "Store"), 1);
    EXPECT_EQ(rowsOf(second, "AllPolls"), 2);
    EXPECT_EQ(swapjournal::takeNotices().size(), 1);
}
