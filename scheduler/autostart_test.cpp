// The autostart entry along the log-on's path: its Exec line, read as a desktop reads it,
// starts the program on the folder the entry was written from, whatever the folder and the
// program are called.
#include "scheduler/autostart.h"

#include "platform/desktop/desktopentry.h"
#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The Exec value as a desktop entry's string (escapes "\\", "\s", "\n", "\t", "\r" undone),
// with field-code "%%" made "%": what is then left follows the shell's double-quote rules.
QString execLine(const QString& entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (!raw.startsWith("Exec="))
            continue;
        const QString value = QString::fromUtf8(raw.mid(5));
        QString line;
        for (int i = 0; i < value.size(); ++i) {
            if (value[i] != '\\' || i + 1 == value.size()) {
                line += value[i];
                continue;
            }
            const QChar next = value[++i];
            line += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next == 'r' ? QChar('\r') : next;
        }
        return line.replace("%%", "%");
    }
    return {};
}

} // namespace

TEST(AutostartTest, TheEntryStartsTheProgramOnItsFolder)
{
    QTemporaryDir dir;
    platform::ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config"));
    platform::ScopedEnv data("XDG_DATA_HOME", dir.filePath("data"));
    const struct {
        const char* folder;
        const char* program;
    } cases[] = {
        {"shop", "Chronova"},
        {"Corner Shop", "bin dir/Chronova"},
        {"odd \"$HOME\" `x` \\ 100% ;&|<>*?#()'~", "odd $bin/Chron%ova"},
    };
    QStringList entries;
    for (const auto& c : cases) {
        const QString folder = dir.filePath(QString::fromUtf8(c.folder));
        const QString program = dir.filePath(QString::fromUtf8(c.program));
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(QFileInfo(program).absolutePath()));
        // A stand-in that notes the folder it was started on.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf %s \"$NORVAPOLL_HOME\" > \"$0.home\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QString message;
        ASSERT_TRUE(EnsureStartupShortcut(program, folder, message)) << c.folder;
        const QString entry = AutostartEntryPath(folder);
        EXPECT_FALSE(entries.contains(entry)) << c.folder;   // each folder its own entry
        entries << entry;

        QProcess logOn;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("NORVAPOLL_HOME");
        logOn.setProcessEnvironment(env);
        logOn.start("/bin/sh", {"-c", "exec " + execLine(entry)});
        ASSERT_TRUE(logOn.waitForFinished(10000)) << c.folder;
        QFile home(program + ".home");
        ASSERT_TRUE(home.open(QIODevice::ReadOnly)) << c.folder << " " << execLine(entry).toStdString();
        EXPECT_EQ(QString::fromUtf8(home.readAll()), folder) << c.folder;

        // The entry names the program it starts as its TryExec, so that a desktop skips it once
        // the program is removed (a package removed for every user, whose entries stay).
        QFile text(entry);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_EQ(platform::desktopEntryKey(QString::fromUtf8(text.readAll()), "TryExec"),
                  platform::desktopEntryValue(program))
            << c.folder;
    }
    for (const auto& c : cases) {
        DeleteStartupShortcut(dir.filePath(QString::fromUtf8(c.folder)));
    }
    EXPECT_TRUE(QDir(dir.filePath("config/autostart")).isEmpty());

    // The suite folder in the user's data folder keeps the plain name.
    EXPECT_EQ(AutostartEntryPath(dir.filePath("data/norva")), dir.filePath("config/autostart/vantrel-chronova.desktop"));
}

// Chronova writes its log-on entry at every start only when it would say something else: an
// entry that stays as it is keeps its file (a log-out during a rewrite would leave its
// temporary). What stopped writes of the entry left goes at the start; a user's files beside
// the entry (a copy, an empty file named like a writer's temporary) stay.
TEST(AutostartTest, TheEntryIsWrittenOnlyWhenItChanges)
{
    QTemporaryDir dir;
    platform::ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config"));
    const QString folder = dir.filePath("shop");
    const QString entry = AutostartEntryPath(folder);
    const auto fileId = [&entry] {
        struct stat info {};
        return ::stat(QFile::encodeName(entry).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    QString message;
    ASSERT_TRUE(EnsureStartupShortcut(dir.filePath("bin/Chronova"), folder, message));
    const qint64 first = fileId();
    ASSERT_GE(first, 0);
    const QString autostart = dir.filePath("config/autostart");
    const QByteArray text = [&entry] {
        QFile file(entry);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const auto leave = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    leave(autostart + "/." + QFileInfo(entry).fileName() + ".norva-new", text.left(20));
    leave(entry + ".Xy3abc", "");
    leave(entry + ".backup", text);

    ASSERT_TRUE(EnsureStartupShortcut(dir.filePath("bin/Chronova"), folder, message));
    EXPECT_EQ(fileId(), first) << "not written again";
    EXPECT_EQ(QDir(autostart).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QFileInfo(entry).fileName(), QFileInfo(entry).fileName() + ".backup",
                           QFileInfo(entry).fileName() + ".Xy3abc"}));

    // Another program's path is a change: written anew, whole.
    ASSERT_TRUE(EnsureStartupShortcut(dir.filePath("other bin/Chronova"), folder, message));
    EXPECT_NE(fileId(), first);
    QFile changed(entry);
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(changed.readAll().contains("\nPath=" + dir.filePath("other bin").toUtf8() + "\n"));
    EXPECT_EQ(QDir(autostart).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
