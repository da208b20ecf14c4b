#include "platform/clock/localzone.h"
#include "platform/testing/scopedtimezone.h"
#include "platform/testing/waitfor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The watcher tells a change of the files that name the zone by itself, as the system makes
// it: a file written over, a file replaced by another (renamed over it, as a zone is set),
// a link pointed at another file, a file that goes. Nothing is told when nothing changed.
TEST(LocalZoneWatcher, SeesTheZoneFilesChangeByThemselves)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QString zoneFile = dir.filePath("localtime"), nameFile = dir.filePath("timezone");
    writeFile(dir.filePath("london"), "TZif London");
    writeFile(dir.filePath("newyork"), "TZif New York");
    ASSERT_TRUE(QFile::link(dir.filePath("london"), zoneFile));
    writeFile(nameFile, "Europe/London\n");
    platform::LocalZoneWatcher watcher({zoneFile, nameFile});
    int changes = 0;
    QObject::connect(&watcher, &platform::LocalZoneWatcher::zoneChanged, [&] { ++changes; });
    EXPECT_FALSE(watcher.checkNow());

    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"the link pointed at another zone", [&] {
             writeFile(dir.filePath("next"), "");
             QFile::remove(dir.filePath("next"));
             ASSERT_TRUE(QFile::link(dir.filePath("newyork"), dir.filePath("next")));
             ASSERT_EQ(std::rename(qPrintable(dir.filePath("next")), qPrintable(zoneFile)), 0);
         }},
        {"the name file written over", [&] { writeFile(nameFile, "America/New_York\n"); }},
        {"the name file replaced", [&] {
             writeFile(dir.filePath("timezone.new"), "Europe/Berlin\n");
             ASSERT_EQ(std::rename(qPrintable(dir.filePath("timezone.new")), qPrintable(nameFile)), 0);
         }},
        {"the zone file the link leads to written over", [&] { writeFile(dir.filePath("newyork"), "TZif Chicago"); }},
        {"the name file gone", [&] { ASSERT_TRUE(QFile::remove(nameFile)); }},
        {"the name file back", [&] { writeFile(nameFile, "Europe/London\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = changes;
        c.change();
        // Told by the system's notices; the minute's comparison would tell it too, later.
        EXPECT_TRUE(platform::waitFor([&] { return changes > before; }, 90000));
        EXPECT_FALSE(watcher.checkNow()) << "told once";
        EXPECT_EQ(changes, before + 1);
    }
}

// Reading the zone again is what makes a program that named a zone file in TZ follow it: the
// C library looks at the file only when TZ names another one than it last read.
TEST(LocalZone, AZoneFileReadAgainGivesTheNewZone)
{
    const QString london = "/usr/share/zoneinfo/Europe/London", newYork = "/usr/share/zoneinfo/America/New_York";
    if (!QFile::exists(london) || !QFile::exists(newYork))
        GTEST_SKIP() << "no zone database";
    QTemporaryDir folder;
    const QString zoneFile = QDir(folder.path()).filePath("localtime");
    ASSERT_TRUE(QFile::copy(london, zoneFile));
    platform::testing::ScopedTimeZone zone(qPrintable(":" + zoneFile));
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(summer.toLocalTime().offsetFromUtc(), 3600);
    const unsigned generation = platform::localZoneGeneration();

    ASSERT_TRUE(QFile::remove(zoneFile));
    ASSERT_TRUE(QFile::copy(newYork, zoneFile));
    EXPECT_EQ(summer.toLocalTime().offsetFromUtc(), 3600) << "not looked at by itself";
    platform::rereadLocalZone();
    EXPECT_EQ(summer.toLocalTime().offsetFromUtc(), -4 * 3600);
    EXPECT_NE(platform::localZoneGeneration(), generation);
    EXPECT_EQ(qgetenv("TZ"), (":" + zoneFile).toLocal8Bit()) << "TZ as it was";
}
