// A path as the disk knows it, however it is spelt, also where its last parts are missing: a
// program removed from a folder reached through a link, a folder not made yet.
#include "platform/home/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RealPath, APathIsTakenAsTheDiskTakesItWhetherItIsThereOrNot)
{
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    // "~/.local/opt/vantrel" a link to "~/disk2/vantrel", which holds the install's "bin".
    ASSERT_TRUE(QDir().mkpath(root + "/disk2/vantrel/norva/bin"));
    ASSERT_TRUE(QDir().mkpath(root + "/.local/opt"));
    ASSERT_TRUE(QFile::link(root + "/disk2/vantrel", root + "/.local/opt/vantrel"));
    QFile program(root + "/disk2/vantrel/norva/bin/Chronova");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    const QString bin = root + "/disk2/vantrel/norva/bin";
    const struct {
        const char* what;
        QString path;
        QString real;
    } cases[] = {
        {"through the link", root + "/.local/opt/vantrel/norva/bin/Chronova", bin + "/Chronova"},
        {"through the link, removed since", root + "/.local/opt/vantrel/norva/bin/uninstall", bin + "/uninstall"},
        {"\"//\" and \"/./\"", root + "/.local//opt/./vantrel/norva//bin/./uninstall", bin + "/uninstall"},
        {"\"..\" after the link: above where it leads", root + "/.local/opt/vantrel/../vantrel/norva/bin/x", bin + "/x"},
        {"\"..\" after the link out of it", root + "/.local/opt/vantrel/../other/x", root + "/disk2/other/x"},
        {"a folder not made yet, through the link", root + "/.local/opt/vantrel/new/a/../b", root + "/disk2/vantrel/new/b"},
        {"nothing of it there", "/no-such-folder/a/./b/../c", "/no-such-folder/a/c"},
        {"the folder itself", root + "/.local/opt/vantrel/", root + "/disk2/vantrel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::realPath(c.path), c.real) << c.what;

    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root + "/.local/opt"));
    EXPECT_EQ(platform::realPath("vantrel/norva/bin/uninstall"), bin + "/uninstall") << "relative, through the link";
    EXPECT_EQ(platform::realPath("../opt/vantrel/../x"), root + "/disk2/x") << "relative, with \"..\"";
    QDir::setCurrent(current);
}
