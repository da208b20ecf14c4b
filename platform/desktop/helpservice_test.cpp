#include "platform/desktop/helpservice.h"

#include "platform/desktop/launcher.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/scopedenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        {
            QFile script(bin.filePath("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(opened).arg(c.exitCode).toUtf8());
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        platform::ScopedEnv path("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogService installedDialogs(dialogs);

        EXPECT_EQ(help.showTopic("Maintain"), c.shown) << c.exitCode;
        QFile argument(opened);
        ASSERT_TRUE(argument.open(QIODevice::ReadOnly)) << "xdg-open was not run";
        EXPECT_EQ(QUrl::fromEncoded(argument.readAll()).toLocalFile(), page("help/Maintain.html"));
        EXPECT_EQ(dialogs.messages.size(), c.shown ? 0 : 1) << c.exitCode;
        if (!c.shown)
            EXPECT_TRUE(dialogs.messages.first().text.contains("no web browser")) << dialogs.messages.first().text.toStdString();
    }
}
