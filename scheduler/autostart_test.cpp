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

        ASSERT_EQ(EnsureStartupShortcut(program, folder), QString()) << c.folder;
        const QString entry = platform::schedulerEntryPath(folder);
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
    EXPECT_EQ(platform::schedulerEntryPath(dir.filePath("data/norva")), dir.filePath("config/autostart/vantrel-chronova.desktop"));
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
    const QString entry = platform::schedulerEntryPath(folder);
    const auto fileId = [&entry] {
        struct stat info {};
        return ::stat(QFile::encodeName(entry).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    ASSERT_EQ(EnsureStartupShortcut(dir.filePath("bin/Chronova"), folder), QString());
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

    ASSERT_EQ(EnsureStartupShortcut(dir.filePath("bin/Chronova"), folder), QString());
    EXPECT_EQ(fileId(), first) << "not written again";
    EXPECT_EQ(QDir(autostart).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QFileInfo(entry).fileName(), QFileInfo(entry).fileName() + ".backup",
                           QFileInfo(entry).fileName() + ".Xy3abc"}));

    // Another program's path is a change: written anew, whole.
    ASSERT_EQ(EnsureStartupShortcut(dir.filePath("other bin/Chronova"), folder), QString());
    EXPECT_NE(fileId(), first);
    QFile changed(entry);
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(changed.readAll().contains("\nPath=" + dir.filePath("other bin").toUtf8() + "\n"));
    EXPECT_EQ(QDir(autostart).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// The user's own log-on entry at the scheduler's name (his own delay line, a link to his own
// file, the scheduler's entry as he changed it) is never written over nor removed, and the
// scheduler says so, naming it. An entry of before the record line, as the scheduler wrote it
// then, is the scheduler's: it gets the line at the next start and goes at "Terminate".
TEST(AutostartTest, TheUsersOwnEntryAtItsNameIsKeptAndNamed)
{
    QTemporaryDir dir;
    platform::ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config"));
    const QString folder = dir.filePath("shop");
    const QString program = dir.filePath("bin/Chronova");
    const QString entry = platform::schedulerEntryPath(folder);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()));
    const QByteArray ours = AutostartEntryText(program, folder);
    const QByteArray plain = ours.left(ours.indexOf("X-Vantrel-Written-Sha256="));
    ASSERT_TRUE(ours.startsWith(plain) && plain.startsWith("[Desktop Entry]\n") && plain.size() < ours.size());
    const auto read = [&entry] {
        QFile file(entry);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    const auto write = [&entry](const QByteArray& bytes) {
        QFile::remove(entry);
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString kept = "The log-on entry \"" + entry + "\" is not one the scheduler wrote: it is kept as it is";
    const QString keptAtEnd = "The log-on entry \"" + entry + "\" is not one the scheduler wrote: it is kept, so the";

    const struct {
        const char* what;
        QByteArray bytes;
    } users[] = {
        {"his own delay line", "[Desktop Entry]\nType=Application\nExec=sh -c 'sleep 30; exec Chronova'\n"},
        {"ours with a delay added", plain + "X-GNOME-Autostart-Delay=30\n"},
        {"ours changed after it was written", QByteArray(ours).replace("Terminal=false", "Terminal=true")},
    };
    for (const auto& user : users) {
        SCOPED_TRACE(user.what);
        write(user.bytes);
        EXPECT_TRUE(EnsureStartupShortcut(program, folder).startsWith(kept));
        EXPECT_EQ(read(), user.bytes);
        EXPECT_TRUE(DeleteStartupShortcut(folder).startsWith(keptAtEnd));
        EXPECT_EQ(read(), user.bytes);
    }

    // A link the user put there, to a file of his: neither followed nor removed.
    QFile::remove(entry);
    const QString his = dir.filePath("his.desktop");
    {
        QFile file(his);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plain);
    }
    ASSERT_TRUE(QFile::link(his, entry));
    EXPECT_TRUE(EnsureStartupShortcut(program, folder).startsWith(kept));
    EXPECT_TRUE(DeleteStartupShortcut(folder).startsWith(keptAtEnd));
    EXPECT_TRUE(QFileInfo(entry).isSymLink());
    EXPECT_EQ(read(), plain);
    QFile::remove(entry);

    // As an earlier version wrote it: the scheduler's.
    write(plain);
    EXPECT_EQ(EnsureStartupShortcut(program, folder), QString());
    EXPECT_EQ(read(), ours);
    EXPECT_EQ(DeleteStartupShortcut(folder), QString());
    EXPECT_FALSE(QFileInfo::exists(entry));
    // And one it wrote for another program of its own (the install moved) is written over.
    ASSERT_EQ(EnsureStartupShortcut(dir.filePath("old/Chronova"), folder), QString());
    EXPECT_EQ(EnsureStartupShortcut(program, folder), QString());
    EXPECT_EQ(read(), ours);
}
