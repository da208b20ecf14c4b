// The preferences screen on a program folder of its own: the switches' defaults and where
// they are written, the class list and its record counter.
#include "shell/setup/tfrmprefsmaint.h"

#include "engine/classification.h"
#include "engine/miscpreferences.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "shell/kit/dbgrid.h"
#include "shell/polling/pollingscreens.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class PrefsTest : public EcrTestBed {
protected:
    // The screen goes before the base teardown, while the test bed it was built on still exists.
    void TearDown() override
    {
        screen.reset();
        EcrTestBed::TearDown();
    }

    TfrmPrefsMaint& show()
    {
        // Creates the screen through the installed hook, so the registration is exercised along
        // with the form. The hook is cleared afterwards to leave nothing behind for other tests.
        installPreferencesScreen();
        // On a second call the new screen is built before reset deletes the old one; references
        // returned earlier are dead from then on.
        screen.reset(qobject_cast<TfrmPrefsMaint*>(pollingScreens().preferences(nullptr)));
        pollingScreens().preferences = nullptr;
        EXPECT_NE(screen, nullptr);
        screen->show();
        return *screen;
    }

    QString iniValue(const QString& section, const QString& key)
    {
        // The fallback text tells a key that was never written apart from one holding a value.
        return platform::IniFile(programIniPath()).readString(section, key, "<none>");
    }

    std::unique_ptr<TfrmPrefsMaint> screen;
};

TEST_F(PrefsTest, AFreshIniShowsTheDefaults)
{
    TfrmPrefsMaint& p = show();
    EXPECT_TRUE(p.chkHeaders->isChecked());
    EXPECT_FALSE(p.chkTollimar->isChecked());
    EXPECT_TRUE(p.chkPLUDataCheck->isChecked());
    EXPECT_TRUE(p.chkTemplateDataCheck->isChecked());
    EXPECT_TRUE(p.rgpExportFormatItems[0]->isChecked());
    EXPECT_EQ(p.rgpExportFormatItems[0]->text(), "Poll Id");
    EXPECT_EQ(p.PageControl1->tabText(0), "Classes");
    EXPECT_EQ(p.PageControl1->tabText(1), "Miscellaneous");
    EXPECT_EQ(iniValue("ReportExport", "Headers"), "<none>");   // showing writes nothing
    EXPECT_NE(dynamic_cast<tClassification*>(CurrentEcrPrg.get()), nullptr);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(PrefsTest, InsertingIntoTwelveClassesCountsThirteenOfTwelve)
{
    {
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), tClassification().GetFieldDefs(),
                                             tClassification().GetIndexDefs(), "Class"));
        // Lives in an inner block so that this table object is gone before the screen opens the
        // same table.
        platform::Table classes(dataFolder(), "Class");
        classes.open();
        for (int n = 1; n <= 12; ++n) {
            classes.append();
            classes.setValue("ClassNumber", n);
            classes.setValue("Description", QStringLiteral("Class %1").arg(n));
            classes.post();
        }
    }
    TfrmPrefsMaint& p = show();
    p.tblToUse.first();
    EXPECT_EQ(p.lblRecordCount->text(), "Record  1  of  12");
    // Appending only enters the insert state: the count stays 12 and the shown number is 12 + 1.
    // The post below raises the count itself to 13, so both numbers then agree.
    p.tblToUse.append();
    EXPECT_EQ(p.lblRecordCount->text(), "Record  13  of  12");
    p.tblToUse.setValue("ClassNumber", 13);
    p.tblToUse.post();
    EXPECT_EQ(p.lblRecordCount->text(), "Record  13  of  13");
    EXPECT_TRUE(p.grdData->pictureMaskOf("ClassNumber") == "*6[#]");
}

// The switches are written when the page is left, and when the screen closes on it.
TEST_F(PrefsTest, LeavingThePageOrClosingTheScreenWritesTheFiveKeys)
{
    TfrmPrefsMaint& p = show();
    p.PageControl1->setCurrentWidget(p.tbMisc);
    p.chkHeaders->setChecked(false);
    p.chkTollimar->setChecked(true);
    p.chkPLUDataCheck->setChecked(false);
    p.rgpExportFormatItems[2]->setChecked(true);
    EXPECT_EQ(iniValue("ReportExport", "Headers"), "<none>");
    p.PageControl1->setCurrentWidget(p.tbClasses);
    EXPECT_EQ(iniValue("ReportExport", "Headers"), "0");
    EXPECT_EQ(iniValue("ReportExport", "bExportFormat"), "1");
    // Button 2 was checked, and the list position is stored as it is.
    EXPECT_EQ(iniValue("ReportExport", "ExportFormat"), "2");
    EXPECT_EQ(iniValue("DataCheck", "PLUTable"), "0");
    // This switch was not touched, yet its default of true is written: leaving the page stores all
    // five values, not just the changed ones.
    EXPECT_EQ(iniValue("DataCheck", "PLUTemplateTable"), "1");

    // No page change follows these edits, so only the write in FormClose can save them.
    p.PageControl1->setCurrentWidget(p.tbMisc);
    p.chkTemplateDataCheck->setChecked(false);
    p.rgpExportFormatItems[3]->setChecked(true);
    EXPECT_TRUE(p.close());
    // Mixes the edits of both rounds: Headers, TollimarFormat and PLUTable come from the first,
    // ExportFormat and PLUTemplateTable from the second.
    MiscPreferences expected;
    expected.Headers = false;
    expected.TollimarFormat = true;
    expected.ExportFormat = 3;
    expected.PLUTable = false;
    expected.PLUTemplateTable = false;
    EXPECT_EQ(MiscPreferences::Read(), expected);
    EXPECT_FALSE(p.tblToUse.isOpen());

    // A newly built screen has no memory of the old widgets, so what it shows must have come from
    // the file.
    TfrmPrefsMaint& again = show();   // and they come back
    EXPECT_FALSE(again.chkHeaders->isChecked());
    EXPECT_TRUE(again.rgpExportFormatItems[3]->isChecked());
}

} // namespace
