#include "platform/desktop/helpservice.h"

#include "platform/desktop/launcher.h"
#include "platform/desktop/scripteddialogs.h"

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
