/*
 * Tests the table picker on its notice, its chosen values and the one statement form it accepts.
 * The fixture writes a settings file that points the Polling folder at a Data directory, and
 * tables are built in a second folder and copied there. A test that fills a table must therefore
 * copy it again before a browser opens it.
 */
#include "shell/maint/tfrmbrowsetable.h"

#include "shell/kit/dbgrid.h"
#include "shell/kit/testing/tablefixture.h"

#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/scopedenv.h"

#include <QPlainTextEdit>
#include <QTimer>

namespace {

class BrowseTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The browser opens tables in the Polling data folder of the program folder.
        QDir(fx.folder()).mkpath("Data");
        data = fx.folder() + "/Data";
        QFile settings(fx.folder() + "/norvapoll.Txt");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[Polling]\nDataPath=%1\n").arg(data).toUtf8());
        settings.close();
        classes.createDept("Class", false);
        copyTable("Class");
    }

    void copyTable(const QString& name)
    {
        // QFile::copy does not overwrite an existing file, so the earlier copy has to go first.
        QFile::remove(data + "/" + name + ".dat");
        QFile::copy(classes.folder() + "/" + name + ".dat", data + "/" + name + ".dat");
    }

    kit::testing::TableFixture fx;
    kit::testing::TableFixture classes;
    // Declared after fx, whose folder it needs, and set before SetUp runs, so browsers made in the
    // tests find the settings file written there.
    platform::ScopedEnv home{"NORVAPOLL_HOME", fx.folder()};
    QString data;
};

TEST_F(BrowseTableTest, AnEmptyOrMissingTableShowsTheNoticeAndYieldsNoValue)
{
    // Class exists without rows and Missing has no file; both must end in the same notice, a
    // disabled grid and a null value.
    for (const char* table : {"Class", "Missing"}) {
        SCOPED_TRACE(table);
        TfrmBrowseTable browser;
        browser.setQuery(QStringLiteral("SELECT * FROM [%1]").arg(table));
        try {
            browser.qryGrid.open();
        } catch (const platform::TableError&) {
            // the caller's business; the browser still shows its notice
        }
        browser.show();
        EXPECT_EQ(browser.windowTitle(), "Field Selection");
        EXPECT_EQ(browser.memo->toPlainText(),
                  "The table from which you are trying to poll fields is empty or does not exist. Please refer back "
                  "to the appropriate program to add these fields/records.");
        EXPECT_FALSE(browser.grdTable->isEnabled());
        EXPECT_TRUE(browser.selectedValue().isNull());
    }
}

TEST_F(BrowseTableTest, TheChosenRowGivesItsValuesAndATitleClickOrdersByTheColumn)
{
    // Filled out of key order, so that reading code 1 first proves the rows are sorted.
    classes.fillDept({{3, "Candy", 1}, {1, "Wine", 2}, {2, "Bread", 3}}, "Class");
    copyTable("Class");
    TfrmBrowseTable browser;
    browser.setQuery("select * from [Class.dat]");
    browser.qryGrid.open();
    browser.show();
    EXPECT_EQ(browser.memo->toPlainText(),
              "Please make your selection from the table below and click OK for the value to get inserted into the "
              "proper field in the grid.");
    EXPECT_EQ(browser.selectedValue(), 1);   // primary key order, first row
    // By description the rows run Bread, Candy, Wine: row 0 then holds code 2, and row 2 is Wine.
    browser.grdTableTitleButtonClick("Description");
    EXPECT_EQ(browser.selectedValue(), 2);   // Bread
    browser.grdTable->gotoRow(2);
    EXPECT_EQ(browser.selectedValue("Description"), "Wine");

    browser.grdTable->setMultiSelect(true);
    // Row 2 is selected before row 0, so Wine coming first below shows that selection order is
    // kept, not grid order.
    for (int row : {2, 0})
        browser.grdTable->selectionModel()->select(browser.grdTable->tableModel()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<QVariantList> rows = browser.selectedRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(1), "Wine");
    EXPECT_EQ(rows[1].value(1), "Bread");

    // a double click is OK
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed(dialogs);
    // The scripted answer returns the dialog's own result, which is Accepted only if the double
    // click reached accept.
    dialogs.answerDialog([&](QDialog&) {
        emit browser.grdTable->doubleClicked(browser.grdTable->currentIndex());
        return browser.result();
    });
    EXPECT_EQ(platform::dialogService().execDialog(browser), QDialog::Accepted);
}

TEST_F(BrowseTableTest, OnlyTheOneStatementFormNamesATable)
{
    TfrmBrowseTable browser;
    // The first three fail in setQuery because text follows the table name or the column list is
    // not a star. The last fits the statement form, so its refusal has to come from naming or
    // opening the table, and open belongs inside the expectation too.
    for (const char* sql : {"SELECT * FROM [Class]; DROP TABLE data", "SELECT Code FROM [Class]",
                            "SELECT * FROM [Class] WHERE 1=1", "SELECT * FROM [../Class]"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(
            {
                browser.setQuery(sql);
                browser.qryGrid.open();
            },
            platform::TableError);
    }
}

}  // namespace
