// Print on the Sam4s 7000's PLU screen, as a user clicks it: the PLU listing the program ships
// is previewed, a PLU a line, not a picture of the screen.
#include "registers/sam4s7000/screens/tfrmplu.h"

#include "engine/testing/recordgolden.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/testing/sam4smaintainbed.h"
#include "shell/report/reportpreview.h"
#include "shell/report/templatecatalog.h"

#include <QTest>
#include <QToolButton>

void RegisterSam4s7000Templates(TemplateCatalog& catalog);

namespace sam4splulistingtest {

class Sam4sPluListingTest : public Sam4sMaintainBed {};

TEST_F(Sam4sPluListingTest, PrintPreviewsThePluListingTheProgramShips)
{
    // What the install puts in its "Templates" folder.
    TemplateCatalog catalog;
    RegisterSam4s7000Templates(catalog);
    catalog.writeAll(home.filePath("installed/Templates"));

    auto form = window(3);
    tEcrPrgSam4s7000PLU plu;
    plu.SetMachine(tMachineContext::Of("REG1"));
    FilePrgTable(plu, dataFolder(), {"Number", "PLUCode", "Description", "Group1", "StatusGroup", "Price1", "Price2"},
                 {{1, 4011, "BANANAS", 2, 1, 1.5, 1.25}, {2, 12345678901234.0, "COFFEE", 3, 1, 2.0, 0.0}});
    auto* screen = open<TfrmEcrPrgSam4s7000PLU>(*form, QStringLiteral("PLU"));
    ASSERT_NE(screen, nullptr);

    const int said = int(box->dialogs.messageTexts().size());   // what the window's opening says
    QStringList previewed;
    bool printDialog = false;
    box->dialogs.answerDialog([&previewed](QDialog& dialog) {
        if (auto* preview = qobject_cast<ReportPreview*>(&dialog))
            for (int page = 0; page < preview->document().pageCount(); ++page)
                previewed << preview->document().texts(page);
        return int(QDialog::Accepted);
    });
    box->dialogs.answerPrint([&printDialog](QPrinter&) {
        printDialog = true;
        return false;
    });
    QTest::mouseClick(screen->btnPrint, Qt::LeftButton);

    EXPECT_FALSE(printDialog) << "the screen's picture goes through the print dialog";
    for (const char* shown : {"PLU", "PLU Code", "Description", "Price 1", "4011", "BANANAS", "$1.50", "$1.25",
                              "12345678901234", "COFFEE", "$2.00"})
        EXPECT_TRUE(previewed.contains(shown)) << shown << " in " << previewed.join(" | ").toStdString();
    EXPECT_EQ(box->dialogs.messageTexts().mid(said), QStringList{}) << "the print needs no word";
}

} // namespace sam4splulistingtest
