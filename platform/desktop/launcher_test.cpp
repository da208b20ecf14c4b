#include "platform/desktop/launcher.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::RecordingLauncher;

TEST(Launcher, WebAndMailAddressesOnlyAsWhatTheyAre)
{
    using Opener = bool (*)(const QString&);
    struct Case {
        Opener open;
        QString address;
        QString opened;   // empty: refused, nothing handed to the desktop
    };
    const Case cases[] = {
        {platform::openWebAddress, "https://www.example.com", "https://www.example.com"},
        {platform::openWebAddress, "http://www.example.com/support", "http://www.example.com/support"},
        {platform::openWebAddress, "  www.example.com  ", "https://www.example.com"},
        {platform::openWebAddress, "javascript:alert(1)", ""},
        {platform::openWebAddress, "file:///usr/bin/xterm", ""},
        {platform::openWebAddress, "", ""},
        {platform::openWebAddress, "https://evil.example\\@www.example.com", ""},
        {platform::openWebAddress, "https://evil.example%5C@www.example.com", ""},
        {platform::openWebAddress, "https ://www.example.com", ""},
        {platform::openWebAddress, "https://www.example.com /x", ""},
        {platform::openWebAddress, "www.example.com\tevil.example", ""},
        {platform::openWebAddress, "https://www.example.com/a%20b", "https://www.example.com/a b"},   // shown decoded
        {platform::openMailAddress, "support@example.com", "mailto:support@example.com"},
        {platform::openMailAddress, "MAILTO:sales@example.com", "mailto:sales@example.com"},
        {platform::openMailAddress, "a@example.com?bcc=b@example.com", ""},
        {platform::openMailAddress, "a@example.com,b@example.com", ""},
        {platform::openMailAddress, "not an address", ""},
        {platform::openMailAddress, "a%40evil.example@example.com", ""},
        {platform::openMailAddress, "a@example.com%2Cb@example.com", ""},
        {platform::openMailAddress, "a@example.com%3Fbcc=b@example.com", ""},
        {platform::openMailAddress, "a@example.com%253Fbcc=b@example.com", ""},
    };
    for (const Case& c : cases) {
        RecordingLauncher recording;
        platform::ScopedLauncher installed(recording);
        EXPECT_EQ(c.open(c.address), !c.opened.isEmpty()) << c.address.toStdString();
        EXPECT_EQ(recording.urls.size(), c.opened.isEmpty() ? 0 : 1) << c.address.toStdString();
        EXPECT_EQ(recording.urls.value(0).toString(), c.opened) << c.address.toStdString();
    }
}

TEST(Launcher, FoldersMustExistAndProgramsGetTheirArgumentsAsGiven)
{
    QTemporaryDir dir;
    RecordingLauncher recording;
    platform::ScopedLauncher installed(recording);

    EXPECT_TRUE(platform::openFolder(dir.path()));
    EXPECT_FALSE(platform::openFolder(dir.filePath("missing")));
    EXPECT_FALSE(platform::openFolder(QString()));
    ASSERT_EQ(recording.urls.size(), 1);
    EXPECT_EQ(recording.urls.first().toLocalFile(), QDir(dir.path()).absolutePath());

    EXPECT_TRUE(platform::startProgram(dir.filePath("Chronova"), {"--minimized", "a b; rm x"}, dir.path()));
    ASSERT_EQ(recording.starts.size(), 1);
    EXPECT_EQ(recording.starts.first().arguments, (QStringList{"--minimized", "a b; rm x"}));
    EXPECT_EQ(recording.starts.first().workingFolder, dir.path());
}
