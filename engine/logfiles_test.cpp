/*
 * Tests the log functions against real files in a temporary folder. The fixture points the global
 * LogFolder at that folder for each test and clears it afterwards, so the tests pass legacy names
 * to the functions and read the results back through file() and read(). Covered are the mapping of
 * names, starting afresh against appending, file permissions, the exact layout of a dump, and the
 * error for a folder that does not exist.
 */
#include "engine/logfiles.h"

#include "engine/einouterror.h"
#include "engine/folders.h"
#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class LogFilesTest : public testing::Test {
protected:
    LogFilesTest() { LogFolder = m_dir.path(); }
    // LogFolder is global and outlives the fixture; left set, it would point later tests at a
    // folder that m_dir has removed.
    ~LogFilesTest() override { LogFolder.clear(); }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    static std::string read(const QString& path)
    {
        QFile f(path);
        // The marker makes a missing file differ from an empty one in a failed comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
    }

    static void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir m_dir;
};

// Twenty bytes make one full dump line and a short one. The values run from 0 to 19 * 13 = 247
// (F7), so they include a single-digit value that needs its leading zero and values above 127 that
// a signed char would turn negative.
QByteArray sampleBlock()
{
    QByteArray block;
    for (int i = 0; i < 20; ++i)
        block += char(i * 13);
    return block;
}

} // namespace

TEST_F(LogFilesTest, LegacyNamesLandInTheLogFolder)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"\\PendingLog.txt", "/PendingLog.txt"},
        {"\\Trace\\CommTrace.txt", "/Trace/CommTrace.txt"},
        {"C:\\CasioBfr.Txt", "/CasioBfr.Txt"},
        {"c:\\Windows\\Temp\\x.txt", "/x.txt"},
        {"\\\\server\\share\\y.txt", "/y.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logPath(c.name), m_dir.path() + c.path);
    }

    LogFolder.clear(); // before the main screen exists: the program folder
    platform::ScopedEnv home("NORVAPOLL_HOME", m_dir.filePath("home"));
    EXPECT_EQ(logPath("\\PendingLog.txt"), m_dir.filePath("home") + "/PendingLog.txt");
}

TEST_F(LogFilesTest, FreshEmptiesTheLogThenLinesAppend)
{
    // The old text must be gone at the end, which shows that the first call truncated the file and
    // the second did not.
    write(file("PendingLog.txt"), "old run\n");
    bool fresh = true;
    AppendLogLine("\\PendingLog.txt", "one", fresh);
    EXPECT_FALSE(fresh);
    AppendLogLine("\\PendingLog.txt", "two", fresh);
    EXPECT_EQ(read(file("PendingLog.txt")), "one\ntwo\n");

    bool notFresh = false; // a missing file is started all the same
    AppendLogLine("\\New.txt", "first", notFresh);
    EXPECT_EQ(read(file("New.txt")), "first\n");
}

TEST_F(LogFilesTest, NewLogsAreReadableByTheirOwnerOnly)
{
    bool fresh = true;
    AppendLogLine("\\CommTrace.txt", "line", fresh);
    DumpDataBlock(sampleBlock(), 20, "C:\\CasioBfr.Txt", false);
    for (const char* name : {"CommTrace.txt", "CasioBfr.Txt"}) {
        SCOPED_TRACE(name);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(file(name)).constData(), &status), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions:
        // read and write for the owner, nothing for group or others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

TEST_F(LogFilesTest, DumpWritesSixteenHexPairsALine)
{
    DumpDataBlock(sampleBlock(), 20, "C:\\CasioBfr.Txt", false);
    const QString text = QString::fromStdString(read(file("CasioBfr.Txt")));
    // The time varies, so only its shape is matched. Each hex line ends in a space before its line
    // end, as a space follows every byte.
    const QRegularExpression layout(
        "^\\n\\d\\d:\\d\\d:\\d\\d (AM|PM)\\n"
        "Block count: 20\\n"
        "00 0D 1A 27 34 41 4E 5B 68 75 82 8F 9C A9 B6 C3 \\n"
        "D0 DD EA F7 \\n"
        "\\n\\n$");
    EXPECT_TRUE(layout.match(text).hasMatch()) << text.toStdString();
}

TEST_F(LogFilesTest, DumpAppendsOrStartsAfreshAndZeroWritesNothing)
{
    const QString dump = file("Dump.txt");
    // Appending nothing must not create the file either.
    DumpDataBlock(sampleBlock(), 0, "\\Dump.txt", true);
    EXPECT_FALSE(QFile::exists(dump));

    write(dump, "earlier\n");
    // With append off the file would normally be emptied, so this shows that a zero count returns
    // before the file is opened.
    DumpDataBlock(sampleBlock(), 0, "\\Dump.txt", false);
    EXPECT_EQ(read(dump), "earlier\n");

    // Sixteen bytes is the edge case where the end of a line and the end of the block fall
    // together.
    DumpDataBlock(sampleBlock(), 16, "\\Dump.txt", true);
    DumpDataBlock(sampleBlock(), 2, "\\Dump.txt", true);
    const QString appended = QString::fromStdString(read(dump));
    EXPECT_TRUE(appended.startsWith("earlier\n"));
    EXPECT_EQ(appended.count("Block count:"), 2);
    EXPECT_TRUE(appended.contains("B6 C3 \n\n\n")); // a full line, no empty short line
    EXPECT_TRUE(appended.endsWith("Block count: 2\n00 0D \n\n\n"));

    DumpDataBlock(sampleBlock(), 1, "\\Dump.txt", false);
    EXPECT_EQ(QString::fromStdString(read(dump)).count("Block count:"), 1);
}

TEST_F(LogFilesTest, UnwritableLogIsAnInOutError)
{
    // The log functions do not create the folder, so opening a file in it fails.
    LogFolder = m_dir.filePath("absent");
    bool fresh = true;
    EXPECT_THROW(AppendLogLine("\\PendingLog.txt", "line", fresh), EInOutError);
    EXPECT_THROW(DumpDataBlock(sampleBlock(), 4, "\\Dump.txt", false), EInOutError);
}
