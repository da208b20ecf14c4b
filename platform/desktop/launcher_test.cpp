#include "platform/desktop/launcher.h"

#include "platform/mail/mailmessage.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/startedprocesses.h"
#include "platform/testing/waitfor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <unistd.h>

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

TEST(Launcher, MailWithItsAttachmentThroughXdgEmailElseAMailtoAddress)
{
    QTemporaryDir dir;
    const QString tools = dir.filePath("bin");
    QDir().mkpath(tools);
    const QString zip = dir.filePath("Setup 1.zip");
    QFile(zip).open(QIODevice::WriteOnly);
    const platform::MailMessage message{"", {"boss@example.com"}, {}, {}, "Nightly", "Here.", zip, "Setup 1.zip"};
    const QString url = "mailto:boss@example.com?subject=Nightly&body=Here.";
    const auto handOff = [&](const QString& path, const platform::MailMessage& m, RecordingLauncher& recording) {
        platform::ScopedEnv pathEnv("PATH", path);
        platform::ScopedLauncher installed(recording);
        return platform::openMailMessage(m);
    };

    RecordingLauncher noTool;   // no xdg-email on the PATH
    EXPECT_EQ(handOff(tools, message, noTool), platform::MailHandOff::WithoutAttachment);
    ASSERT_EQ(noTool.urls.size(), 1);
    EXPECT_EQ(noTool.urls[0].toString(QUrl::FullyEncoded), url);
    EXPECT_TRUE(noTool.starts.isEmpty());

    const QString xdgEmail = tools + "/xdg-email";
    {
        QFile script(xdgEmail);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
    }
    QFile::setPermissions(xdgEmail, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RecordingLauncher withTool;
    EXPECT_EQ(handOff(tools, message, withTool), platform::MailHandOff::WithAttachment);
    EXPECT_TRUE(withTool.urls.isEmpty() && withTool.starts.isEmpty());
    ASSERT_EQ(withTool.runs.size(), 1);
    EXPECT_EQ(withTool.runs[0].program, xdgEmail);
    EXPECT_EQ(withTool.runs[0].arguments, (QStringList{"--utf8", "--attach", QFileInfo(zip).absoluteFilePath(), url}));

    platform::MailMessage missing = message;   // an attachment that is not there goes as before
    missing.attachmentPath = dir.filePath("gone.zip");
    RecordingLauncher noFile;
    EXPECT_EQ(handOff(tools, missing, noFile), platform::MailHandOff::WithoutAttachment);
    EXPECT_TRUE(noFile.runs.isEmpty());

    platform::MailMessage forged = message;
    forged.to = {"boss@example.com\r\nBcc: x@y"};
    RecordingLauncher refused;
    EXPECT_EQ(handOff(tools, forged, refused), platform::MailHandOff::Refused);
    EXPECT_TRUE(refused.runs.isEmpty() && refused.urls.isEmpty());
}

// The desktop may find only seconds after the hand-over that no program takes an address (on a
// plain Debian xdg-open looks the desktop over first): the user is told then, once, naming
// what was not opened; a program found later says nothing.
TEST(Launcher, ALateRefusalOfTheDesktopIsTold)
{
    QTemporaryDir dir;
    const platform::MailMessage message{"", {"boss@example.com"}, {}, {}, "Nightly", "Here.", "", ""};
    struct Case {
        std::function<bool()> open;
        QString told;
    };
    const Case cases[] = {
        {[] { return platform::openWebAddress("www.dealer.example"); },
         "The web address \"https://www.dealer.example\" could not be opened: no web browser was found on this computer."},
        {[] { return platform::openMailAddress("support@example.com"); },
         "No mail program on this computer took the address \"support@example.com\"."},
        {[&dir] { return platform::openFolder(dir.path()); },
         "The folder \"" + QDir::toNativeSeparators(dir.path())
             + "\" could not be opened: no file manager was found on this computer."},
        {[&message] { return platform::openMailMessage(message) == platform::MailHandOff::WithoutAttachment; },
         "The message \"Nightly\" was not taken by a mail program: none was found on this computer."},
    };
    platform::ScopedEnv pathEnv("PATH", dir.path());   // no xdg-email
    for (const Case& c : cases) {
        for (const bool opened : {true, false}) {
            RecordingLauncher recording;
            platform::ScopedLauncher installed(recording);
            platform::ScriptedDialogs dialogs;
            platform::ScopedDialogService installedDialogs(dialogs);
            EXPECT_TRUE(c.open()) << c.told.toStdString();
            ASSERT_EQ(recording.verdicts.size(), 1);
            EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << "told before the desktop answered";
            recording.verdicts.first()(opened);
            EXPECT_EQ(dialogs.messageTexts(), opened ? QStringList{} : QStringList{c.told});
        }
    }
}

// A real xdg-open that gives up after a while: the answer comes when it ends.
TEST(Launcher, TheDesktopsAnswerComesWhenXdgOpenEnds)
{
    QTemporaryDir dir;
    for (const int exitCode : {0, 3}) {
        ASSERT_TRUE(platform::testing::writeStandInProgram(dir.path(), "xdg-open",
                                                           QStringLiteral("sleep 1\nexit %1\n").arg(exitCode)));
        platform::ScopedEnv pathEnv("PATH", dir.path() + ":" + qEnvironmentVariable("PATH"));
        platform::DesktopLauncher desktop;
        std::optional<bool> answer;
        EXPECT_TRUE(desktop.openUrl(QUrl("https://www.example.com"), [&answer](bool opened) { answer = opened; }));
        EXPECT_FALSE(answer.has_value()) << "it waited for xdg-open";
        ASSERT_TRUE(platform::waitFor([&answer] { return answer.has_value(); }, 60000));
        EXPECT_EQ(*answer, exitCode == 0);
    }
}

// xdg-email hands the message on and ends; its exit code is the mail program's answer, told
// when it comes, with the cause its manual gives the code ("no method available" is 3). A
// caller with a verdict of its own tells the user itself; else the opener does.
TEST(Launcher, TheMailProgramsAnswerComesWhenXdgEmailEnds)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("Setup 1.zip");
    QFile(zip).open(QIODevice::WriteOnly);
    const platform::MailMessage message{"", {"boss@example.com"}, {}, {}, "Nightly", "Here.", zip, "Setup 1.zip"};
    struct Case {
        QString end;        // how the stand-in ends
        platform::MailAnswer answer;
        QString told;       // by the opener without a verdict of the caller's
    };
    const QString notTaken = "The message \"Nightly\" was not taken by a mail program: ";
    const Case cases[] = {
        {"exit 0", platform::MailAnswer::given(true), ""},
        {"exit 3", platform::MailAnswer::given(false, "xdg-email ended with exit code 3, no mail program was found on this computer"),
         notTaken + "xdg-email ended with exit code 3, no mail program was found on this computer."},
        {"exit 4", platform::MailAnswer::given(false, "xdg-email ended with exit code 4, the mail program did not take the message"),
         notTaken + "xdg-email ended with exit code 4, the mail program did not take the message."},
        {"exit 9", platform::MailAnswer::given(false, "xdg-email ended with exit code 9"),
         notTaken + "xdg-email ended with exit code 9."},
        // Ended by a signal (a log-out sends SIGTERM), itself or a program it ran: no answer.
        {"kill -TERM $$", platform::MailAnswer::lost("xdg-email was stopped before it answered"),
         "The message \"Nightly\" got no answer from a mail program: xdg-email was stopped before it answered."},
        {"exit 143", platform::MailAnswer::lost("xdg-email was stopped before it answered"),
         "The message \"Nightly\" got no answer from a mail program: xdg-email was stopped before it answered."},
    };
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs(dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.toStdString());
        ASSERT_TRUE(platform::testing::writeStandInProgram(dir.path(), "xdg-email", "sleep 1\n" + c.end + "\n"));
        platform::ScopedEnv pathEnv("PATH", dir.path() + ":" + qEnvironmentVariable("PATH"));
        std::optional<platform::MailAnswer> answer;
        EXPECT_EQ(platform::openMailMessage(message, [&answer](const platform::MailAnswer& given) { answer = given; }),
                  platform::MailHandOff::WithAttachment);
        EXPECT_FALSE(answer.has_value()) << "it waited for xdg-email";
        ASSERT_TRUE(platform::waitFor([&answer] { return answer.has_value(); }, 60000));
        EXPECT_EQ(answer->state, c.answer.state);
        EXPECT_EQ(answer->taken, c.answer.taken);
        EXPECT_EQ(answer->why, c.answer.why);

        EXPECT_TRUE(dialogs.messages.isEmpty());
        if (c.told.isEmpty())
            continue;
        EXPECT_EQ(platform::openMailMessage(message), platform::MailHandOff::WithAttachment);
        EXPECT_TRUE(dialogs.messages.isEmpty()) << "told before xdg-email ended";
        ASSERT_TRUE(platform::waitFor([&] { return !dialogs.messages.isEmpty(); }, 60000));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.told});
        dialogs.messages.clear();
    }
}

// With an answer file, xdg-email runs under a shell that writes its exit code down when it
// ends, for whoever comes after this program: the shell passes the arguments on as they are
// (an attachment named with quotes, "$(...)" and a ";" runs nothing), the answer is told
// here as without it, and readMailAnswer reads it: pending while xdg-email runs, then given.
TEST(Launcher, TheMailProgramsAnswerIsWrittenDownForWhoeverComesAfter)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("Setup 1 \"$(touch hacked)\"; `touch hacked` $HOME.zip");
    QFile(zip).open(QIODevice::WriteOnly);
    const QString go = dir.filePath("go");
    const QString got = dir.filePath("arguments.txt");
    ASSERT_TRUE(platform::testing::writeStandInProgram(
        dir.path(), "xdg-email",
        QString("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nwhile [ ! -e '%2' ]; do sleep 0.05; done\nexit 3\n")
            .arg(got, go)));
    platform::ScopedEnv pathEnv("PATH", dir.path() + ":" + qEnvironmentVariable("PATH"));
    platform::MailMessage message{"", {"boss@example.com"}, {}, {}, "Nightly", "Here.", zip, "Setup 1.zip"};
    message.answerFile = dir.filePath("hand-off.answer");
    const QDateTime handedAt = QDateTime::currentDateTimeUtc();
    std::optional<platform::MailAnswer> answer;
    ASSERT_EQ(platform::openMailMessage(message, [&answer](const platform::MailAnswer& given) { answer = given; }),
              platform::MailHandOff::WithAttachment);
    ASSERT_TRUE(platform::waitFor([&] { return QFile::exists(got); }, 60000));
    EXPECT_EQ(platform::readMailAnswer(message.answerFile, zip, handedAt).state, platform::MailAnswer::Pending);
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(platform::waitFor([&answer] { return answer.has_value(); }, 60000));
    const QString why = "xdg-email ended with exit code 3, no mail program was found on this computer";
    EXPECT_EQ(answer->state, platform::MailAnswer::Answered);
    EXPECT_FALSE(answer->taken);
    EXPECT_EQ(answer->why, why);
    const platform::MailAnswer written = platform::readMailAnswer(message.answerFile, zip, handedAt);
    EXPECT_EQ(written.state, platform::MailAnswer::Answered);
    EXPECT_FALSE(written.taken);
    EXPECT_EQ(written.why, why);
    QFile arguments(got);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split('\n').mid(0, 3), (QStringList{"--utf8", "--attach", zip}));
    EXPECT_FALSE(QFile::exists(dir.filePath("hacked")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("hacked")));
}

// What a hand-off left for whoever comes after, as the next start reads it: waiting while its
// shell has not written down who it is (not yet started on a busy machine, or its pid file
// made and not yet written into), for a minute after the hand-off, and while that shell runs;
// stopped when the shell is gone without an answer, or xdg-email was ended by a signal (the
// shell's 128 + n); otherwise the exit code xdg-email gave.
TEST(Launcher, AHandOffsAnswerIsReadAsItsShellLeftIt)
{
    QTemporaryDir dir;
    const QString answerFile = dir.filePath("hand-off.answer");
    const QString zip = dir.filePath("Setup1.zip");
    // A shell that waits for the answer of `answerFile`, as the hand-off's does. Its sleep is
    // not its last command: dash would run a last one in its own place, the shell's command line
    // then no longer naming the answer file.
    // It leads a process group of its own, to end with its sleep.
    const platform::testing::StartedProcesses started;
    QProcess shell;
    shell.setChildProcessModifier([] { setpgid(0, 0); });
    shell.start("/bin/sh", {"-c", "sleep 60; exit 0", "norva-mail-answer", answerFile});
    ASSERT_TRUE(shell.waitForStarted());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime longAgo = now.addSecs(-120);
    using platform::MailAnswer;
    struct Case {
        const char* what;
        std::optional<QByteArray> pid;      // unset: no pid file
        std::optional<QByteArray> answer;   // unset: no answer file
        QDateTime handedAt;
        MailAnswer expected;
    };
    const QByteArray runs = QByteArray::number(shell.processId()) + "\n";
    const MailAnswer waiting{MailAnswer::Pending, false, {}};
    const MailAnswer stopped = MailAnswer::lost("xdg-email was stopped before it answered");
    const Case cases[] = {
        {"not started yet", std::nullopt, std::nullopt, now, waiting},
        {"never started", std::nullopt, std::nullopt, longAgo, stopped},
        {"pid file made, not written", QByteArray(), std::nullopt, now, waiting},
        {"pid half written", QByteArray::number(shell.processId()), std::nullopt, now, waiting},
        {"running", runs, std::nullopt, longAgo, waiting},
        {"another program has the pid", "1\n", std::nullopt, now, stopped},
        {"taken", runs, "0\n", now, MailAnswer::given(true)},
        {"refused", std::nullopt, "3\n", longAgo,
         MailAnswer::given(false, "xdg-email ended with exit code 3, no mail program was found on this computer")},
        {"ended by SIGTERM", runs, "143\n", now, stopped},
        {"ended by SIGKILL", std::nullopt, "137\n", now, stopped},
        {"no exit code", std::nullopt, "x\n", now, MailAnswer::given(false, "xdg-email's answer \"x\" is no exit code")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [file, text] : {std::pair{answerFile + ".pid", c.pid}, std::pair{answerFile, c.answer}}) {
            QFile::remove(file);
            if (!text)
                continue;
            QFile written(file);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(*text);
        }
        const MailAnswer read = platform::readMailAnswer(answerFile, zip, c.handedAt);
        EXPECT_EQ(read.state, c.expected.state);
        EXPECT_EQ(read.taken, c.expected.taken);
        EXPECT_EQ(read.why, c.expected.why);
    }
    kill(-pid_t(shell.processId()), SIGKILL);
    shell.waitForFinished();
    // (the sleep too: the kill is taken when it next runs, which on a busy machine may be later)
    EXPECT_EQ(started.waitForEnd(60000), "");
}

// A program we start (norvapoll started by Chronova, the mail program, xdg-open) gets the
// user's environment as it was: the system's zone this program names in TZ for itself stays
// its own, and a TZ that was unset stays unset. The case runs this test program again with TZ
// unset, where it starts a program and opens an address through a stand-in xdg-open, each of
// which writes down the TZ it got.
TEST(Launcher, ProgramsStartedGetTheUsersTimeZoneSettingAsItWas)
{
    if (qEnvironmentVariableIsSet("NORVA_LAUNCH_ZONE_CHECK")) {   // the program run below
        const platform::testing::StartedProcesses started;
        const QDir folder(qEnvironmentVariable("NORVA_LAUNCH_ZONE_CHECK"));
        EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime") << "this program's own";
        platform::DesktopLauncher desktop;
        EXPECT_TRUE(desktop.startProgram("/bin/sh", {"-c", "printf '%s' \"${TZ-unset}\" > started.txt"}, folder.path()));
        EXPECT_TRUE(desktop.openUrl(QUrl("https://www.example.com"), {}));
        // xdg-open's answer comes when it ends: wait for both to have written.
        EXPECT_TRUE(platform::waitFor([&folder] {
            return folder.exists("started.txt") && folder.exists("opened.txt");
        }, 60000));
        // a file is there as soon as its writer opened it: the writers end before this does
        EXPECT_EQ(started.waitForEnd(60000), "");
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(platform::testing::writeStandInProgram(
        folder.path(), "xdg-open", "printf '%s' \"${TZ-unset}\" > \"$(dirname \"$0\")/opened.txt\"\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TZ");
    env.insert("NORVA_LAUNCH_ZONE_CHECK", folder.path());
    env.insert("PATH", folder.path() + ":" + env.value("PATH"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);   // the run's own words of a failure too
    program.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=Launcher.ProgramsStartedGetTheUsersTimeZoneSettingAsItWas"});
    ASSERT_TRUE(program.waitForFinished(120000)) << program.errorString().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardOutput().toStdString();
    for (const char* name : {"started.txt", "opened.txt"}) {
        SCOPED_TRACE(name);
        QFile written(folder.filePath(name));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "unset");
    }
}
