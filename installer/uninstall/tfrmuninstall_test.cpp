#include "installer/uninstall/tfrmuninstall.h"

#include "installer/installengine.h"
#include "installer/testing/fakekit.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UninstallFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installer::testing::makeFakeKit(dir.filePath("kit"));
        QString error;
        ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error)) << error.toStdString();
        installer::testing::writeFile(data + "/Data/Machine.dat", "mine");
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    QTemporaryDir dir;
    const QString dest = dir.filePath("norva");
    const QString data = dir.filePath("data/norva");
    const installer::EntryFolders entries{dir.filePath("apps"), dir.filePath("Desktop"), dir.filePath("autostart")};
};

} // namespace

TEST_F(UninstallFormTest, RemovesTheInstallAndKeepsTheDataUnlessTicked)
{
    for (const bool tick : {false, true}) {
        if (tick) {
            QString error;
            ASSERT_TRUE(installer::InstallEngine({dir.filePath("kit"), dest, entries}).run(error));
        }
        // Chronova of this install has run: its log-on entry, in the folder it made for it.
        installer::testing::writeFile(entries.autostart + "/vantrel-chronova.desktop",
                                      ("[Desktop Entry]\nPath=" + dest + "/bin\n").toUtf8());
        TfrmUninstall form(dest, data, entries);
        form.show();
        EXPECT_FALSE(form.deleteDataBox()->isChecked());
        if (tick)
            click(form.deleteDataBox());
        click(form.removeButton());
        EXPECT_TRUE(form.removed());
        EXPECT_FALSE(QFileInfo::exists(dest)) << tick;
        // The menu and log-on folders the install made go with it, empty.
        EXPECT_FALSE(QFileInfo::exists(entries.applications)) << tick;
        EXPECT_FALSE(QFileInfo::exists(entries.autostart)) << tick;
        EXPECT_EQ(QFileInfo::exists(data + "/Data/Machine.dat"), !tick);
        EXPECT_EQ(form.resultText().startsWith("Norva Polling has been removed."), true) << form.resultText().toStdString();
        EXPECT_EQ(form.closeButton()->text(), "Close");
    }
}

TEST_F(UninstallFormTest, ARefusedListRemovesNothingAndSaysWhy)
{
    const QString log = dest + "/uninstall.log";
    const QString good = [&] {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    // Another program's menu entry, in the folder the kit's go to.
    installer::testing::writeFile(entries.applications + "/someone-else.desktop", "[Desktop Entry]\n");
    for (const QString& line : {QString("F\t/etc/passwd"), "L\t" + entries.applications + "/someone-else.desktop"}) {
        installer::testing::writeFile(log, (good + line + "\n").toUtf8());
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.deleteDataBox());
        click(form.removeButton());
        EXPECT_FALSE(form.removed());
        EXPECT_TRUE(form.resultText().contains(line)) << form.resultText().toStdString();
        EXPECT_TRUE(form.resultText().endsWith("which this install did not write: nothing was removed."));
        EXPECT_TRUE(QFileInfo::exists(dest + "/bin/norvapoll"));
        EXPECT_TRUE(QFileInfo::exists(entries.applications + "/someone-else.desktop"));
        EXPECT_TRUE(QFileInfo::exists(entries.applications + "/vantrel-norva-polling.desktop"));
        EXPECT_TRUE(QFileInfo::exists(data + "/Data/Machine.dat"));
    }
}

// Killed during its copy (a power cut, a log-out), the install has its uninstaller and its list
// in place already: "Norva uninstall" removes what it wrote.
TEST_F(UninstallFormTest, AnInstallKilledDuringTheCopyIsRemovedByItsOwnUninstall)
{
    {
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.removeButton());
        ASSERT_TRUE(form.removed());
    }
    for (const int killedAfter : {1, 2}) {
        ASSERT_TRUE(installer::testing::installKilledAfter({dir.filePath("kit"), dest, entries}, killedAfter));
        ASSERT_TRUE(QFileInfo(dest + "/bin/uninstall").isExecutable());
        TfrmUninstall form(dest, data, entries);
        form.show();
        click(form.removeButton());
        EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
        EXPECT_EQ(form.resultText().split('\n').first(), "Norva Polling has been removed.");
        EXPECT_FALSE(QFileInfo::exists(dest)) << killedAfter;
    }
}

// The programs of the install that run are never removed under them. Chronova (a stand-in that
// takes the scheduler's window messages, here on another shop's folder) is asked to end, and
// the install goes once it has; norvapoll (a stand-in that runs on) may hold unsaved work: the
// user is asked to close it, and nothing goes until then; a Chronova that does not end when
// asked is named, and nothing goes either.
TEST_F(UninstallFormTest, RunningProgramsAreClosedOrNamedBeforeAnythingGoes)
{
    const auto runFrom = [&](QProcess& process, const QString& program, const QString& standIn,
                             const QStringList& arguments) {
        QFile::remove(dest + "/bin/" + program);
        ASSERT_TRUE(QFile::copy(standIn, dest + "/bin/" + program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVAPOLL_HOME", dir.filePath("other shop"));
        process.setProcessEnvironment(env);
        process.start(dest + "/bin/" + program, arguments);
        ASSERT_TRUE(process.waitForStarted());
    };
    const auto listening = [](QProcess& chronova) {
        return chronova.waitForReadyRead(10000) && chronova.readAllStandardOutput().startsWith("listening");
    };
    const auto removeClicked = [&](TfrmUninstall& form) {
        form.show();
        click(form.removeButton());
        QDeadlineTimer deadline(TfrmUninstall::kChronovaCloseMs + 5000);
        while (!form.closeButton()->isEnabled() && !deadline.hasExpired())
            QTest::qWait(20);
    };

    QProcess deaf;
    runFrom(deaf, "Chronova", NORVA_CHRONOVA_STANDIN, {"--deaf"});
    ASSERT_TRUE(listening(deaf));
    {
        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), "Chronova, the calendar poll scheduler of this install, is still running and did "
                                     "not end when asked. Please end it with its \"Terminate\" button, then click "
                                     "\"Remove\" again. Nothing was removed.");
        EXPECT_TRUE(QFileInfo::exists(dest + "/bin/Chronova"));
    }
    deaf.kill();
    deaf.waitForFinished();

    QProcess chronova;
    runFrom(chronova, "Chronova", NORVA_CHRONOVA_STANDIN, {});
    ASSERT_TRUE(listening(chronova));
    QProcess norvapoll;
    runFrom(norvapoll, "norvapoll", "/bin/sleep", {"60"});
    {
        TfrmUninstall form(dest, data, entries);
        removeClicked(form);
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), "Norva Polling is running from \"" + dest
                                         + "\". Please close it (it may hold work not yet saved), then click "
                                           "\"Remove\" again. Nothing was removed.");
        EXPECT_TRUE(form.removeButton()->isVisible());
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
        EXPECT_EQ(chronova.state(), QProcess::Running) << "nothing is closed while the uninstall cannot go on";

        // The user closes norvapoll and clicks "Remove" again.
        norvapoll.kill();
        norvapoll.waitForFinished();
        removeClicked(form);
        EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
    }
    EXPECT_TRUE(chronova.state() == QProcess::NotRunning || chronova.waitForFinished(5000));
    EXPECT_EQ(chronova.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chronova.exitCode(), 0) << "it ended as asked";
    EXPECT_FALSE(QFileInfo::exists(dest));
}

// While a setup works on the folder (here its lock, held), "Remove" says so and removes nothing;
// once it has ended the uninstall goes.
TEST_F(UninstallFormTest, NothingGoesWhileASetupWorksOnTheFolder)
{
    TfrmUninstall form(dest, data, entries);
    form.show();
    {
        const installer::InstallFolderLock setup(dest);
        ASSERT_EQ(setup.problem(), "");
        click(form.removeButton());
        EXPECT_FALSE(form.removed());
        EXPECT_EQ(form.resultText(), "Another setup or uninstall is working on \"" + dest
                                         + "\" right now. Wait until it has ended, then try again. Nothing was removed.");
        EXPECT_TRUE(QFileInfo::exists(dest + "/uninstall.log"));
    }
    click(form.removeButton());
    EXPECT_TRUE(form.removed()) << form.resultText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
}
