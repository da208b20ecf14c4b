/*
 * Tries openOwnerOnly() on a new file, on an older one that others may read, and on a link to that
 * older one. The steps share one folder and their order counts, as the last compares the older
 * file with what the second left.
 */
#include "platform/drive/filemodes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::openOwnerOnly;

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther;

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(OpenOwnerOnly, NewAndOlderFilesAreTheOwnersAndLinksAreNotFollowed)
{
    QTemporaryDir dir;
    {
        QFile fresh(dir.filePath("new.log"));
        ASSERT_TRUE(openOwnerOnly(fresh, QIODevice::Append));
        fresh.write("a");
    }
    EXPECT_FALSE(QFile::permissions(dir.filePath("new.log")) & kOthers);

    const QString older = dir.filePath("older.log");
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        f.write("kept\n");
        // Set again because the umask cuts the rights given to open(): under 077, 0604 would
        // become 0600 and leave nothing to narrow.
        QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    {
        QFile f(older);
        ASSERT_TRUE(openOwnerOnly(f, QIODevice::Append));
        f.write("more\n");
    }
    EXPECT_FALSE(QFile::permissions(older) & kOthers);
    EXPECT_EQ(contentsOf(older), "kept\nmore\n");

    const QString link = dir.filePath("link.log");
    ASSERT_TRUE(QFile::link(older, link));
    QFile viaLink(link);
    QString error;
    // Truncate shows a followed link at once: the older file would be empty.
    EXPECT_FALSE(openOwnerOnly(viaLink, QIODevice::Truncate, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentsOf(older), "kept\nmore\n");
}
