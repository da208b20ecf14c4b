#include "platform/drive/filewrite.h"
#include "platform/drive/owntemporary.h"
#include "platform/drive/wholefile.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/readonlyfolder.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/stoppedwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileSizeLimit;
using platform::WholeFile;

namespace {

class WholeFileTest : public testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("target.txt")) const { return m_dir.filePath(name); }

    void put(const QByteArray& bytes, const QString& name = QStringLiteral("target.txt")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray content(const QString& name = QStringLiteral("target.txt")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_dir;
};

const QByteArray kOld = "old line 1\r\nold line 2\r\n";

TEST_F(WholeFileTest, ReplacesOrAppendsWhole)
{
    const struct {
        WholeFile::Start start;
        QByteArray expected;
    } cases[] = {
        {WholeFile::Start::Empty, "new\r\n"},
        {WholeFile::Start::WithOldContent, kOld + "new\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        put(kOld);
        WholeFile file(path());
        ASSERT_TRUE(file.open(c.start));
        ASSERT_TRUE(file.write("new\r\n"));
        EXPECT_EQ(content(), kOld);   // nothing shows before the commit
        ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
        EXPECT_EQ(content(), c.expected);
        EXPECT_EQ(files(), QStringList{"target.txt"});
    }
}

// A disk that takes part of the data and then no more: the old file stays whole, nothing is
// left beside it, and the message names the cause where Qt alone says "Unknown error".
TEST_F(WholeFileTest, AFullDiskKeepsTheOldFileAndNamesTheCause)
{
    for (const WholeFile::Start start : {WholeFile::Start::Empty, WholeFile::Start::WithOldContent}) {
        put(kOld);
        {
            const FileSizeLimit limit(1000);
            WholeFile file(path());
            ASSERT_TRUE(file.open(start));
            for (int i = 0; i < 10; ++i)
                file.write(QByteArray(300, 'x'));
            EXPECT_FALSE(file.commit());
            EXPECT_EQ(file.errorString(), "File too large");
        }
        EXPECT_EQ(content(), kOld);
        EXPECT_EQ(files(), QStringList{"target.txt"});
    }
}

TEST_F(WholeFileTest, ANewFileGetsTheRightsAskedForAnOldOneKeepsItsOwn)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions asked = ownerOnly | QFileDevice::ReadGroup;
    put(kOld, "old.txt");
    ASSERT_TRUE(QFile::setPermissions(path("old.txt"), ownerOnly));
    for (const QString& name : {QStringLiteral("new.txt"), QStringLiteral("old.txt")}) {
        WholeFile file(path(name));
        ASSERT_TRUE(file.open(WholeFile::Start::Empty, asked));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(QFile::permissions(path("new.txt")) & 0x7077, asked);
    EXPECT_EQ(QFile::permissions(path("old.txt")) & 0x7077, ownerOnly);
}

TEST_F(WholeFileTest, ACopyReplacesItsTargetOnlyWhole)
{
    put(QByteArray(5000, 'n'), "source.txt");
    put(kOld);
    QString error;
    {
        const FileSizeLimit limit(1000);
        EXPECT_FALSE(platform::copyWhole(path("source.txt"), path(), &error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(content(), kOld);
    EXPECT_EQ(files(), QStringList({"source.txt", "target.txt"}));
    EXPECT_TRUE(platform::copyWhole(path("source.txt"), path(), &error));
    EXPECT_EQ(content(), QByteArray(5000, 'n'));
}

// A folder that cannot be written (a read-only disk): replacing a file there, or making a
// new one, fails with the system's reason, not Qt's "Existing file ... is not writable"; the
// old file stays and nothing is left beside it.
TEST_F(WholeFileTest, AReadOnlyFolderIsNamedAsTheSystemNamesIt)
{
    put(kOld);
    const platform::ReadOnlyFolder readOnly(QFileInfo(path()).absolutePath());
    if (!readOnly.ok())
        GTEST_SKIP() << readOnly.why().toStdString();
    for (const QString& name : {QStringLiteral("target.txt"), QStringLiteral("new.txt")}) {
        SCOPED_TRACE(name.toStdString());
        WholeFile file(path(name));
        EXPECT_FALSE(file.open());
        EXPECT_TRUE(file.errorString().endsWith(readOnly.refusal())) << file.errorString().toStdString();
        EXPECT_FALSE(file.errorString().contains("not writable")) << file.errorString().toStdString();
    }
    EXPECT_EQ(content(), kOld);
    EXPECT_EQ(files(), QStringList{"target.txt"});
}

// A folder that cannot be made is refused in the system's words: a file in the way.
TEST_F(WholeFileTest, AFolderThatCannotBeMadeSaysWhy)
{
    put(kOld, "plain.txt");
    QString error;
    EXPECT_TRUE(platform::makeFolder(path("a/b/c"), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    EXPECT_TRUE(platform::makeFolder(path("a/b/c"), &error)) << "one already there";
    EXPECT_FALSE(platform::makeFolder(path("plain.txt/sub"), &error));
    EXPECT_EQ(error, "Not a directory");
    EXPECT_EQ(content("plain.txt"), kOld);
}

// A Listed write in a folder the user chose: what a stopped write of the program left (a
// child that ends before its commit) is removed by the next Listed write; a live writer's
// temporary, the user's files that look alike and a file the user put in a leftover's place
// stay. Without a program folder nothing is listed, and the write still goes.
class ListedTemporaryTest : public WholeFileTest {
protected:
    ListedTemporaryTest() : m_home("NORVAPOLL_HOME", m_program.path()) {}

    // A child writes `name` Listed and ends before its commit: its temporary is left.
    QString leftBehind(const QString& name)
    {
        const QStringList before = files();
        const pid_t child = ::fork();
        if (child == 0) {
            WholeFile file(path(name), WholeFile::Temporary::Listed);
            const bool ok = file.open() && file.write("cut short");
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QStringList added = files();
        for (const QString& file : before)
            added.removeAll(file);
        EXPECT_EQ(added.size(), 1);
        return added.value(0);
    }
    bool writeListed(const QString& name, const QByteArray& bytes)
    {
        WholeFile file(path(name), WholeFile::Temporary::Listed);
        return file.open() && file.write(bytes) && file.commit();
    }
    QStringList listings() const
    {
        return QDir(platform::ownTemporariesFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_program;

private:
    platform::ScopedEnv m_home;
};

TEST_F(ListedTemporaryTest, TheNextListedWriteRemovesOnlyWhatAStoppedOneLeft)
{
    put(kOld);
    put("", "target.txt.JdvJmh");         // the user's, named as the system's temporaries are
    put("", "target.txt.norva-abc123");   // the user's, named as ours are
    const QString left = leftBehind("target.txt");
    EXPECT_TRUE(left.startsWith("target.txt.norva-")) << left.toStdString();
    EXPECT_TRUE(QFileInfo(path(left)).isFile());
    EXPECT_EQ(listings().size(), 1);
    const QString replaced = leftBehind("other.txt");
    put("the user's own", "mine.txt");
    ASSERT_EQ(::rename(QFile::encodeName(path("mine.txt")).constData(), QFile::encodeName(path(replaced)).constData()), 0);

    // A writer still at work keeps its temporary while another write cleans up.
    WholeFile working(path("busy.txt"), WholeFile::Temporary::Listed);
    ASSERT_TRUE(working.open());
    ASSERT_TRUE(working.write("busy"));
    ASSERT_TRUE(writeListed("target.txt", "new\r\n"));
    EXPECT_EQ(content(), "new\r\n");
    EXPECT_FALSE(QFileInfo::exists(path(left)));
    EXPECT_EQ(content(replaced), "the user's own");
    EXPECT_EQ(content("target.txt.JdvJmh"), "");
    EXPECT_EQ(content("target.txt.norva-abc123"), "");
    EXPECT_EQ(listings().size(), 1) << "the working writer's";
    ASSERT_TRUE(working.commit());
    EXPECT_EQ(content("busy.txt"), "busy");
    EXPECT_TRUE(listings().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder())) << "the program folder as it was";
    EXPECT_EQ(files(), (QStringList{"busy.txt", replaced, "target.txt", "target.txt.JdvJmh", "target.txt.norva-abc123"}));
}

// Listings an earlier version left ("<device> <inode>", a line break, the path, written
// after the temporary was made; a ".part" it had not renamed yet) are acted on as before: the
// file named goes while it is that very file. A listing cut short proves nothing: what it may
// name stays.
TEST_F(ListedTemporaryTest, ListingsOfAnEarlierVersionAreStillActedOn)
{
    for (const char* left : {"target.txt.norva-Old111", "target.txt.norva-Old222", "target.txt.norva-Old333"})
        put("cut short", left);
    ASSERT_TRUE(QDir().mkpath(platform::ownTemporariesFolder()));
    const auto list = [this](const QString& listing, const QString& file, bool whole) {
        const std::optional<platform::FileIdentity> made = platform::fileIdentity(path(file));
        ASSERT_TRUE(made);
        QByteArray text = QByteArray::number(made->device) + ' ' + QByteArray::number(made->inode) + '\n' +
                          QFile::encodeName(path(file));
        if (!whole)
            text.chop(3);
        QFile out(platform::ownTemporariesFolder() + "/" + listing);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(text), text.size());
    };
    list("AbCdEfGhIjKl.list", "target.txt.norva-Old111", true);
    list("MnOpQrStUvWx.part", "target.txt.norva-Old222", true);
    list("YzAbCdEfGhIj.part", "target.txt.norva-Old333", false);
    ASSERT_TRUE(writeListed("target.txt", "new\r\n"));
    EXPECT_EQ(files(), (QStringList{"target.txt", "target.txt.norva-Old333"}));
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));
}

// A cancelled or failed Listed write takes its temporary and its listing with it; a target
// that cannot be written is refused as the system's temporaries refuse it.
TEST_F(ListedTemporaryTest, ACancelledOrRefusedListedWriteLeavesNothing)
{
    put(kOld);
    {
        WholeFile file(path(), WholeFile::Temporary::Listed);
        ASSERT_TRUE(file.open(WholeFile::Start::WithOldContent));
        ASSERT_TRUE(file.write("more"));
    }
    EXPECT_EQ(content(), kOld);
    EXPECT_EQ(files(), QStringList{"target.txt"});
    EXPECT_TRUE(listings().isEmpty());

    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    if (QFileInfo(path()).isWritable())
        GTEST_SKIP() << "running with rights that ignore file modes";
    WholeFile refused(path(), WholeFile::Temporary::Listed);
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(refused.errorString(), "Permission denied");
    EXPECT_EQ(files(), QStringList{"target.txt"});
}

TEST_F(ListedTemporaryTest, WithoutAProgramFolderTheWriteGoesUnlisted)
{
    platform::ScopedEnv gone("NORVAPOLL_HOME", m_program.filePath("missing"));
    ASSERT_TRUE(writeListed("target.txt", "new"));
    EXPECT_EQ(content(), "new");
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath("missing")));
}

// A device that takes nothing says so in the system's words.
TEST(WriteAll, NamesTheCauseOfAFullDevice)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    QString error;
    EXPECT_FALSE(platform::writeAll(full, "row\r\n", &error));
    EXPECT_EQ(error, "No space left on device");
}

// A Listed write killed at each moment (its name listed, its temporary made, the temporary
// listed, the file in place): the next Listed write leaves nothing of it, whatever the moment,
// and a file of the user's put in the leftover's place stays.
class StoppedListedWriteTest : public ListedTemporaryTest, public ::testing::WithParamInterface<platform::WriteStep> {
protected:
    // A child writes "target.txt" Listed and ends at the step under test, as a kill would.
    void stoppedWrite()
    {
        ASSERT_TRUE(platform::testing::runStoppedAt(GetParam(), [this] { writeListed("target.txt", "stopped"); }));
    }
};

TEST_P(StoppedListedWriteTest, TheNextListedWriteLeavesNothingOfIt)
{
    put(kOld);
    stoppedWrite();
    const bool inPlace = GetParam() == platform::WriteStep::Renamed;
    EXPECT_EQ(content(), inPlace ? QByteArray("stopped") : kOld);
    const bool made = GetParam() == platform::WriteStep::Made || GetParam() == platform::WriteStep::Listed;
    EXPECT_EQ(files().size(), made ? 2 : 1) << files().join(' ').toStdString();
    ASSERT_TRUE(writeListed("other.txt", "other"));
    EXPECT_EQ(files(), (QStringList{"other.txt", "target.txt"}));
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));

    // Stopped again, and the leftover replaced by a file of the user's: it stays.
    stoppedWrite();
    QStringList left = files();
    left.removeAll("other.txt");
    left.removeAll("target.txt");
    if (!left.isEmpty()) {
        put("the user's own", "mine.txt");
        ASSERT_EQ(::rename(QFile::encodeName(path("mine.txt")).constData(), QFile::encodeName(path(left[0])).constData()), 0);
    }
    ASSERT_TRUE(writeListed("other.txt", "again"));
    if (!left.isEmpty())
        EXPECT_EQ(content(left[0]), "the user's own");
    EXPECT_EQ(files().size(), 2 + left.size());
    EXPECT_FALSE(QFileInfo::exists(platform::ownTemporariesFolder()));
}

INSTANTIATE_TEST_SUITE_P(Moments, StoppedListedWriteTest, ::testing::ValuesIn(platform::testing::kEveryWriteStep),
                         [](const auto& info) { return platform::testing::writeStepName(info.param); });

}  // namespace
