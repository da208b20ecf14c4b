// The per-user install from the kit `make package` writes, along the user's path: the suite
// and the kit's programs installed as cpack installs them, setup's dialogs clicked through,
// a second setup into the same folder cancelled during its copy, a third one replacing the
// install, the installed norvapoll then started from the user's folder, and "Norva uninstall" taking it all away again while the
// data norvapoll made stays.
#include "installer/setup/setupdialogs.h"
#include "installer/setup/setupsequence.h"
#include "installer/setup/tform1.h"
#include "installer/testing/setupwalk.h"
#include "installer/uninstall/tfrmuninstall.h"
#include "platform/desktop/desktopentry.h"
#include "platform/testing/newuserenvironment.h"
#include "platform/testing/standinprogram.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QUrl>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using installer::testing::atTheFirstFile;
using installer::testing::click;
using installer::testing::duringTheCopy;
using installer::testing::setupInto;

bool installComponent(const QString& prefix, const char* component)
{
    QProcess cmake;
    cmake.start(QStringLiteral(NORVA_CMAKE_COMMAND), {"--install", NORVA_BUILD_DIR, "--prefix", prefix, "--component", component});
    return cmake.waitForFinished(120000) && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
}

} // namespace

TEST(KitInstall, SetupInstallsTheKitForTheUserTheProgramStartsAndUninstallLeavesOnlyTheData)
{
    QTemporaryDir dir;
    const QString kit = dir.filePath("kit");
    ASSERT_TRUE(installComponent(kit, "suite"));
    ASSERT_TRUE(installComponent(kit, "kit"));
    ASSERT_TRUE(QFileInfo(kit + "/bin/setup").isExecutable());
    ASSERT_TRUE(QFileInfo(kit + "/libexec/norvapoll/setup").isExecutable());
    // The kit brings the menu templates, not entries filled in for the folder it was made in.
    EXPECT_FALSE(QFileInfo::exists(kit + "/share/applications")) << "the kit holds entries that start nothing";

    const installer::EntryFolders entries{dir.filePath("apps"), dir.filePath("Desktop"), dir.filePath("autostart")};
    const QString dest = dir.filePath("Norva");
    ASSERT_TRUE(QDir().mkpath(entries.desktop));
    TForm1 form;
    form.show();
    SetupSequence setup(kit, entries, &form);
    ASSERT_EQ(setupInto(setup, dest)->windowTitle(), "Installation Complete");
    click(setup.current()->nextButton());
    EXPECT_FALSE(QFileInfo::exists(dest + "/bin/setup"));
    QStringList written;
    for (const QString& folder : {entries.applications, entries.desktop})
        for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.desktop"}, QDir::Files))
            written << entry.filePath();
    ASSERT_EQ(written.size(), 6);
    QProcess validate;
    validate.start("desktop-file-validate", written);
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    // Its help entries open their pages through the installed program: with a stand-in for the
    // desktop's xdg-open, the help entry's command hands it the installed page and ends.
    QTemporaryDir desktop;
    const QString opened = desktop.filePath("opened");
    ASSERT_TRUE(platform::testing::writeStandInXdgOpen(desktop.path(), opened));
    for (const auto& [name, page] : {std::pair{"vantrel-norva-help.desktop", "index"},
                                      std::pair{"vantrel-ledgrin-help.desktop", "qb_Overview"}}) {
        QFile entry(entries.applications + "/" + name);
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QString exec = "\nExec=" + platform::desktopExecValue({dest + "/bin/norvapoll"}) + " --help-page=" + page + "\n";
        EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains(exec)) << name;
        QProcess help;
        QProcessEnvironment env = platform::testing::newUserEnvironment(dir.path());
        env.insert("PATH", desktop.path() + ":" + env.value("PATH"));
        help.setProcessEnvironment(env);
        help.start(dest + "/bin/norvapoll", {QString("--help-page=") + page});
        ASSERT_TRUE(help.waitForFinished(60000));
        EXPECT_EQ(help.exitCode(), 0) << help.readAllStandardError().toStdString();
        QFile argument(opened);
        ASSERT_TRUE(argument.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(QUrl::fromEncoded(argument.readAll()).toLocalFile(),
                  dest + "/share/norvapoll/help/" + page + ".html");
    }
    // the pages of the modes' own Help buttons: the archive mode's in a folder of its own
    for (const char* page : {"overview.html", "qb_Overview.html", "Coffrel/overview.html"})
        EXPECT_TRUE(QFileInfo::exists(dest + "/share/norvapoll/help/" + page)) << page;

    // Setup again into the same folder, cancelled as the copy shows its first file: the
    // earlier install stays, with its entries, and it is that install that starts below.
    SetupSequence again(kit, entries, &form);
    duringTheCopy(again, &form, atTheFirstFile, [&again] { click(again.current()->cancelButton()); });
    SetupDialog* cancelled = setupInto(again, dest);
    ASSERT_EQ(cancelled->windowTitle(), "Installation Failed");
    QStringList says;
    for (const QLabel* label : cancelled->findChildren<QLabel*>())
        says << label->text();
    EXPECT_TRUE(says.join('\n').contains("The earlier install in \"" + dest + "\" is kept as it was."))
        << says.join('\n').toStdString();
    click(cancelled->nextButton());
    for (const QString& entry : written)
        EXPECT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
    const auto besideTheInstall = [&dir] {
        QStringList beside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        beside.sort();
        return beside;
    };
    EXPECT_EQ(besideTheInstall(), (QStringList{"Desktop", "Norva", "apps", "kit"})) << "nothing left beside the install";

    // Setup again, not cancelled: the new install takes the earlier one's place.
    SetupSequence third(kit, entries, &form);
    SetupDialog* replaced = setupInto(third, dest);
    ASSERT_EQ(replaced->windowTitle(), "Installation Complete");
    QStringList complete;
    for (const QLabel* label : replaced->findChildren<QLabel*>())
        complete << label->text();
    EXPECT_TRUE(complete.join('\n').contains("The earlier install in that folder (or what a stopped install had left "
                                             "there) was replaced."))
        << complete.join('\n').toStdString();
    click(replaced->nextButton());
    EXPECT_EQ(besideTheInstall(), (QStringList{"Desktop", "Norva", "apps", "kit"})) << "nothing left beside the install";

    // The installed program on a user of its own: his folder is made in his data folder.
    QProcess norvapoll;
    norvapoll.setProcessEnvironment(platform::testing::newUserEnvironment(dir.path()));
    norvapoll.start(dest + "/bin/norvapoll", {"--grab=" + dir.filePath("main.png")});
    ASSERT_TRUE(norvapoll.waitForFinished(60000));
    EXPECT_EQ(norvapoll.exitCode(), 0) << norvapoll.readAllStandardError().toStdString();
    const QString data = dir.filePath("data/norva");
    ASSERT_TRUE(QFileInfo::exists(data + "/norvapoll.Txt"));
    // The data and report folders it made hold their readmes, as the install does.
    for (const QString& readme : {QString("Data/Data_Readme.rtf"), QString("Reports/Reports_Readme.rtf")}) {
        EXPECT_TRUE(QFileInfo::exists(dest + "/share/norvapoll/" + readme)) << readme.toStdString();
        EXPECT_TRUE(QFileInfo::exists(data + "/" + readme)) << readme.toStdString();
    }

    TfrmUninstall uninstall(dest, data, entries);
    uninstall.show();
    click(uninstall.removeButton());
    EXPECT_TRUE(uninstall.removed()) << uninstall.resultText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
    EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(entries.desktop).entryList(QDir::Files), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(data + "/norvapoll.Txt"));
}
