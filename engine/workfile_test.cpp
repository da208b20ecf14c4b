/*
 * Checks the work file against exact bytes on disk, using a temporary program folder for each
 * test. The tests cover the rights of the folder and file, the written layout, the error text for
 * damaged files and the replacing of a last block. Expected images come from WorkFileBytes, and
 * readAll turns a thrown error into text that can be compared.
 */
#include "engine/workfile.h"

#include "engine/testing/ecrtestbed.h"

#include <QDir>
#include <QFileInfo>

namespace {

class WorkFileTest : public testing::Test {
protected:
    QString path() const { return home.filePath("work.ECR"); }

    QTemporaryDir home;
    // Declared after `home` because its initialiser uses that path; members are built in this
    // order and destroyed in reverse.
    platform::ScopedEnv env{"NORVAPOLL_HOME", home.path()};
};

// Reads every block; returns the error text, empty when the file read cleanly.
QString readAll(const QString& path, QList<QByteArray>* blocks = nullptr)
{
    tWorkFile file(path);
    try {
        file.openForReading();
        QByteArray block;
        while (file.readBlock(block))
            if (blocks)
                blocks->append(block);
    } catch (const EWorkFileError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

}  // namespace

TEST_F(WorkFileTest, LivesInAFolderOnlyTheUserCanEnter)
{
    const QString folder = home.path() + "/Work";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is made beforehand with rights for others, so the test covers narrowing an
    // existing folder and not just creating one.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);

    // This call also narrows the folder, so it has to come before the permission check.
    EXPECT_EQ(WorkFilePath(0), folder + "/norvapollWORKFILE0.ECR");
    // In Qt's flags the last two hex digits are group and others, hence 0x0077 and not the octal
    // 0077.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << "group and others keep no access";

    tWorkFile file(WorkFilePath(0));
    file.create();
    file.close();
    EXPECT_EQ(QFileInfo(WorkFilePath(0)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(WorkFileTest, WritesCountLengthsAndBytesLittleEndian)
{
    const QList<QByteArray> blocks = {"abc", "", QByteArray(4096, '\x7f')};
    tWorkFile file(path());
    file.create();
    for (const QByteArray& b : blocks)
        file.appendBlock(b);
    file.finish(3);
    file.close();

    const QByteArray bytes = ReadWholeFile(path());
    // Count 3, length 3, then the text: 4 + 4 + 3 = 11 bytes. The literal is split because \x00
    // followed by "abc" would be read as one long hex escape.
    EXPECT_EQ(bytes.left(11), QByteArray("\x03\x00\x00\x00\x03\x00\x00\x00" "abc", 11));
    EXPECT_EQ(bytes, WorkFileBytes(blocks));
    QList<QByteArray> read;
    EXPECT_EQ(readAll(path(), &read), "");
    EXPECT_EQ(read, blocks);

    EXPECT_THROW(file.appendBlock(QByteArray(4097, 'x')), EWorkFileError);
}

TEST_F(WorkFileTest, BrokenLayoutsAreErrorsNotReadsPastTheBlock)
{
    // One whole block comes first, so the length and data faults appear in block 2 and the
    // messages must number it so. The bytes 01 10 00 00 are 0x1001, or 4097, one above the limit.
    const QByteArray good = WorkFileBytes({"ab"});
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"length above 4096", good + QByteArray("\x01\x10\x00\x00", 4) + QByteArray(5000, 'x'), "block 2 has the length 4097"},
        {"negative length", good + QByteArray("\xff\xff\xff\xff", 4), "block 2 has the length -1"},
        {"block cut short", good + QByteArray("\x0a\x00\x00\x00", 4) + "abc", "block 2 is cut short: 3 of 10 bytes"},
        {"length cut short", good + QByteArray("\x0a\x00", 2), "the length of block 2 is cut short"},
        {"no count", QByteArray("\x01\x00", 2), "no block count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(path(), c.bytes);
        EXPECT_TRUE(readAll(path()).contains(QLatin1String(c.message))) << readAll(path()).toStdString();
    }
}

TEST_F(WorkFileTest, AFurtherFileReplacesTheLastBlockAndLeavesNothingBehindIt)
{
    // The old file has 317 bytes and its last block starts at byte 13. Writing "new" there ends at
    // byte 20, and finish has to cut off the remaining 297.
    WriteWholeFile(path(), WorkFileBytes({"first", QByteArray(300, 'L')}));
    tWorkFile file(path());
    EXPECT_EQ(file.openAtLastBlock(), 2);
    file.appendBlock("new");
    file.finish(2);
    file.close();
    EXPECT_EQ(ReadWholeFile(path()), WorkFileBytes({"first", "new"}));

    // A count of 0 (a file never finished) is written over from just after the count.
    WriteWholeFile(path(), WorkFileBytes({"stale"}, 0));
    // No block is skipped for a count of 0, so "x" goes over "stale" from byte 4 and the file
    // shrinks from 13 bytes to 9.
    EXPECT_EQ(file.openAtLastBlock(), 0);
    file.appendBlock("x");
    file.finish(1);
    file.close();
    EXPECT_EQ(ReadWholeFile(path()), WorkFileBytes({"x"}));
}
