#include "platform/drive/filewrite.h"
#include "platform/drive/wholefile.h"
#include "platform/testing/filesizelimit.h"
#include "platform/testing/readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
