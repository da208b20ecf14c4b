#include "platform/desktop/helpservice.h"

#include "platform/desktop/launcher.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/standinprogram.h"
#include "platform/testing/waitfor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using platform::HelpService;

namespace {

void writePage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

class HelpServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        help.setBaseFolder(dir.path());
        writePage(dir.filePath("help/index.html"));
        writePage(dir.filePath("help/introduction.html"));
        writePage(dir.filePath("help/Maintain.html"));
        writePage(dir.filePath("help/Archive Help/index.html"));
        writePage(dir.filePath("help/Archive Help/archive.html"));
    }
    QString page(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    QTemporaryDir dir;
    HelpService help;
};

} // namespace

TEST_F(HelpServiceTest, KeywordsFindTheirPages)
{
    struct Case {
        QString helpFile;
        QString keyword;
        QString page;   // relative to the test folder; empty: none
    };
    const Case cases[] = {
        {HelpService::kMainHelpFile, "introduction", "help/introduction.html"},
        {HelpService::kMainHelpFile, "maintain", "help/Maintain.html"},   // any case
        {HelpService::kMainHelpFile, "Polling_Schedule", "help/index.html"},   // no page: contents
        {HelpService::kMainHelpFile, "../index", ""},
        {HelpService::kMainHelpFile, "", ""},
        {"Archive Help.HLP", "archive", "help/Archive Help/archive.html"},
        {"Archive Help.HLP", "introduction", "help/Archive Help/index.html"},
        {"QuickBooks Help.HLP", "qb_Overview", ""},   // no such folder
    };
    for (const Case& c : cases) {
        help.setHelpFile(c.helpFile);
        const QString expected = c.page.isEmpty() ? QString() : page(c.page);
        EXPECT_EQ(help.pageFor(c.keyword), expected) << c.helpFile.toStdString() << " " << c.keyword.toStdString();
    }
}

TEST_F(HelpServiceTest, ShowingATopicOpensItsPageOrSaysThereIsNone)
{
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installedLauncher(launcher);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs(dialogs);

    EXPECT_TRUE(help.showTopic("Maintain"));
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(launcher.urls.first().toLocalFile(), page("help/Maintain.html"));

    help.setHelpFile("QuickBooks Help.HLP");
    EXPECT_FALSE(help.showTopic("qb_Overview"));
    EXPECT_EQ(launcher.urls.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith("No help page was found for \"qb_Overview\""));
}

// With no browser on the machine the user is told so, with the page's path to open by hand.
TEST_F(HelpServiceTest, WithoutABrowserTheUserGetsThePagesPath)
{
    platform::RecordingLauncher launcher;
    launcher.result = false;
    platform::ScopedLauncher installedLauncher(launcher);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs(dialogs);

    EXPECT_FALSE(help.showTopic("Maintain"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.contains("no web browser")) << dialogs.messages.first().text.toStdString();
    EXPECT_TRUE(dialogs.messages.first().text.endsWith(QDir::toNativeSeparators(page("help/Maintain.html"))));
}

// xdg-open starts on a desktop with no browser and fails: the user hears of it, as when
// nothing could be started at all. A desktop with a browser opens the page and says nothing.
TEST_F(HelpServiceTest, XdgOpensFailureIsToldAndItsSuccessIsSilent)
{
    struct Case {
        int exitCode;
        bool shown;
    };
    for (const Case c : {Case{3, false}, Case{4, false}, Case{0, true}}) {
        QTemporaryDir bin;
        const QString opened = bin.filePath("opened.txt");
        ASSERT_TRUE(platform::testing::writeStandInXdgOpen(bin.path(), opened, c.exitCode));
        platform::ScopedEnv path("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogService installedDialogs(dialogs);

        std::optional<bool> verdict;
        EXPECT_TRUE(help.showTopic("Maintain", [&verdict](bool shown) { verdict = shown; })) << c.exitCode;
        ASSERT_TRUE(platform::waitFor([&verdict] { return verdict.has_value(); }, 60000)) << c.exitCode;
        EXPECT_EQ(*verdict, c.shown) << c.exitCode;
        QFile argument(opened);
        ASSERT_TRUE(argument.open(QIODevice::ReadOnly)) << "xdg-open was not run";
        EXPECT_EQ(QUrl::fromEncoded(argument.readAll()).toLocalFile(), page("help/Maintain.html"));
        EXPECT_EQ(dialogs.messages.size(), c.shown ? 0 : 1) << c.exitCode;
        if (!c.shown)
            EXPECT_TRUE(dialogs.messages.first().text.contains("no web browser")) << dialogs.messages.first().text.toStdString();
    }
}

// On a plain Debian xdg-open looks the desktop over for seconds before it gives up: the page
// is handed over at once, nothing waits, and the message comes when xdg-open ends, however
// late; the events of the program go on meanwhile.
TEST_F(HelpServiceTest, AnXdgOpenThatFailsLateIsToldWhenItEnds)
{
    QTemporaryDir bin;
    const QString opened = bin.filePath("opened.txt");
    ASSERT_TRUE(platform::testing::writeStandInXdgOpen(bin.path(), opened, 4, 3));
    platform::ScopedEnv path("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installedDialogs(dialogs);

    bool settled = false;
    EXPECT_TRUE(help.showTopic("Maintain", [&settled](bool) { settled = true; }));
    EXPECT_FALSE(settled) << "the program waited for xdg-open";
    EXPECT_TRUE(dialogs.messages.isEmpty());

    ASSERT_TRUE(platform::waitFor([&settled] { return settled; }, 60000));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().text, "The help page could not be opened: no web browser was found on this "
                                             "computer.\nOpen this file in a browser to read it:\n"
                                                 + QDir::toNativeSeparators(page("help/Maintain.html")));
}

// The same late answer through the recording launcher: a browser found later says nothing, a
// failure found later is told once, and the caller hears the verdict after the message.
TEST_F(HelpServiceTest, TheVerdictComesAfterTheMessage)
{
    for (const bool opened : {true, false}) {
        platform::RecordingLauncher launcher;
        platform::ScopedLauncher installedLauncher(launcher);
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogService installedDialogs(dialogs);
        QList<int> messagesAtVerdict;
        EXPECT_TRUE(help.showTopic("introduction", [&](bool) { messagesAtVerdict << dialogs.messages.size(); }));
        ASSERT_EQ(launcher.verdicts.size(), 1);
        EXPECT_TRUE(messagesAtVerdict.isEmpty());
        launcher.verdicts.first()(opened);
        EXPECT_EQ(messagesAtVerdict, QList<int>{opened ? 0 : 1}) << opened;
    }
}
