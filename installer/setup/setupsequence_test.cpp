#include "installer/setup/setupsequence.h"

#include "installer/setup/setupdialogs.h"
#include "installer/setup/tform1.h"
#include "installer/setup/twelcomeform.h"
#include "installer/testing/fakekit.h"
#include "platform/home/programfolder.h"
#include "platform/testing/scopedenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SetupSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installer::testing::makeFakeKit(kit);
        sequence.start();
    }
    SetupDialog* current() const { return sequence.current(); }
    QString caption() const { return current() ? current()->windowTitle() : QString("(none)"); }
    QStringList texts() const
    {
        QStringList all;
        for (const QLabel* label : current()->findChildren<QLabel*>())
            if (label->objectName() != "ThemePicture" && label->objectName() != "Maker")
                all << label->text();
        return all;
    }
    void click(QPushButton* button)
    {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void next() { click(current()->nextButton()); }

    QTemporaryDir dir;
    const QString kit = dir.filePath("kit");
    platform::ScopedEnv home{"HOME", dir.filePath("home")};
    const installer::EntryFolders entries{dir.filePath("apps"), dir.filePath("Desktop"), dir.filePath("autostart")};
    TForm1 form;
    SetupSequence sequence{kit, entries, &form};
    QSignalSpy finished{&sequence, &SetupSequence::finished};
};

} // namespace

TEST_F(SetupSequenceTest, TheWelcomeComesFirstWithoutPrevious)
{
    ASSERT_TRUE(qobject_cast<TWelcomeForm*>(current()));
    EXPECT_EQ(caption(), "Welcome");
    EXPECT_EQ(current()->size(), QSize(470, 368));
    EXPECT_TRUE(current()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(current()->previousButton()->isVisible());
    EXPECT_EQ(current()->nextButton()->text(), "Next >");
    EXPECT_TRUE(current()->nextButton()->isDefault());
    EXPECT_EQ(current()->cancelButton()->text(), "Cancel");
    EXPECT_EQ(texts(), (QStringList{"This program will install Norva Polling on your computer.",
                                    "It is strongly recommended that you exit all Windows programs before running this "
                                    "setup. If you need to close any programs, click Cancel to quit the setup and then "
                                    "close the programs.",
                                    "Click Next to continue with the installation.", "", ""}));
    const QLabel* maker = current()->findChild<QLabel*>("Maker");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->text(), "Youseful Deployment Software");
    EXPECT_TRUE(maker->font().bold());
    EXPECT_EQ(form.windowTitle(), "Vantrel SYSTEMS Norva Install");
}

TEST_F(SetupSequenceTest, WelcomeReadmeDestinationThenTheCopyAndTheGoodEnd)
{
    next();
    EXPECT_EQ(caption(), "Readme");
    EXPECT_TRUE(current()->previousButton()->isVisible());
    EXPECT_TRUE(texts().first().startsWith("This program will install Norva Polling to your \ncomputer.  For "
                                           "clarification on how to use the polling \npackage please contact your "
                                           "cash register dealer.  \nThere are also online tutorials available on our "
                                           "web \nsite:"));
    next();
    auto* destination = qobject_cast<TSelectDestinationDlg*>(current());
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->folder(), dir.filePath("home") + "/.local/opt/vantrel/norva");
    click(current()->previousButton());
    EXPECT_EQ(caption(), "Readme");
    next();
    ASSERT_EQ(current(), destination);

    // A folder inside the user's data is refused where it was typed; another one is taken.
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), platform::suiteDataFolder() + "/programs");
    next();
    EXPECT_EQ(current(), destination);
    EXPECT_TRUE(destination->problem().contains("holds your Norva data")) << destination->problem().toStdString();
    const QString folder = dir.filePath("Norva Polling");
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), folder);
    EXPECT_EQ(destination->problem(), "");
    next();

    EXPECT_EQ(caption(), "Installation Complete");
    EXPECT_TRUE(texts().first().contains(folder));
    EXPECT_FALSE(current()->previousButton()->isVisible());
    EXPECT_EQ(current()->nextButton()->text(), "Finish");
    EXPECT_TRUE(QFileInfo(folder + "/bin/norvapoll").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(folder + "/uninstall.log"));
    EXPECT_TRUE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop"));
    next();
    EXPECT_EQ(current(), nullptr);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toBool(), true);
}

TEST_F(SetupSequenceTest, CancelEndsWithNothingWritten)
{
    for (int step = 0; step < 3; ++step) {
        SetupSequence again{kit, entries, &form};
        QSignalSpy ended{&again, &SetupSequence::finished};
        again.start();
        for (int n = 0; n < step; ++n)
            click(again.current()->nextButton());
        click(again.current()->cancelButton());
        EXPECT_EQ(again.current(), nullptr) << step;
        ASSERT_EQ(ended.count(), 1) << step;
        EXPECT_EQ(ended.first().first().toBool(), false);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
    EXPECT_FALSE(QFileInfo::exists(entries.applications));
}

TEST_F(SetupSequenceTest, AFailedCopyEndsOnTheBadInstallation)
{
    installer::testing::writeFile(entries.applications, "a file where the menu folder should be");
    next();
    next();
    next();
    EXPECT_EQ(caption(), "Installation Failed");
    EXPECT_TRUE(texts().first().contains(entries.applications)) << texts().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home/.local/opt")));
    next();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toBool(), false);
}
