#include "installer/uninstall/tfrmuninstall.h"

#include "installer/installengine.h"
#include "installer/testing/fakekit.h"

#include <QCheckBox>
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
        TfrmUninstall form(dest, data, entries);
        form.show();
        EXPECT_FALSE(form.deleteDataBox()->isChecked());
        if (tick)
            click(form.deleteDataBox());
        click(form.removeButton());
        EXPECT_TRUE(form.removed());
        EXPECT_FALSE(QFileInfo::exists(dest)) << tick;
        EXPECT_EQ(QDir(entries.applications).entryList(QDir::Files), QStringList{}) << tick;
        EXPECT_EQ(QFileInfo::exists(data + "/Data/Machine.dat"), !tick);
        EXPECT_TRUE(form.resultText().startsWith("Norva Polling has been removed.")) << form.resultText().toStdString();
        EXPECT_EQ(form.closeButton()->text(), "Close");
    }
}

TEST_F(UninstallFormTest, ARefusedListRemovesNothingAndSaysWhy)
{
    installer::testing::writeFile(dest + "/uninstall.log", "F\t/etc/passwd\n");
    TfrmUninstall form(dest, data, entries);
    click(form.deleteDataBox());
    click(form.removeButton());
    EXPECT_FALSE(form.removed());
    EXPECT_TRUE(form.resultText().contains("/etc/passwd")) << form.resultText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dest + "/bin/norvapoll"));
    EXPECT_TRUE(QFileInfo::exists(data + "/Data/Machine.dat"));
}
