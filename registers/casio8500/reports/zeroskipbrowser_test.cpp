// A Casio 8500 PLU poll shown from the poll browser with "Zero Skip" ticked, as a shop owner
// does it: the lines whose only figure is a refund, a waste or a promotion are shown, the
// line of zeros is not, and the totals are the register's. Worked by hand: waste 1.50 + 0.75,
// refunds -3.00 - 2.00, promotions 0.99.
#include "registers/casio/casiofamily.h"
#include "registers/casio8500/reports/casio8500reports.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "shell/polls/pollstestbed.h"
#include "shell/polls/tfrmallpolls.h"
#include "platform/testing/userinput.h"
#include "shell/report/reportpreview.h"

#include <QCheckBox>
#include <QToolButton>

void RegisterCasioTemplates(TemplateCatalog& catalog);
void RegisterCasioScreens();

namespace {

class Casio8500ZeroSkipBrowserTest : public pollstest::PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        RegisterCasioFamily();
        RegisterCasioScreens();
        selectMachineAs("REG1", kCasioMfg, tEcrCasio8500::kModel, 0);
        TemplateCatalog catalog;
        RegisterCasioTemplates(catalog);
        catalog.writeAll(exeFolder() + "/Templates");
    }
};

}  // namespace

TEST_F(Casio8500ZeroSkipBrowserTest, ShowReportWithZeroSkipShowsEveryLineWithAFigureAndTheRegistersTotals)
{
    storeRows(tEcrRptCasio8500Plu(),
              {"PLUCode", "Description", "Amount", "Quantity", "WasteAmount", "RefundAmount", "PromoAmount"},
              {{1, "COFFEE", 30.0, 10.0, 1.5, -3.0, 0.0},
               {2, "TEA", 0.0, 0.0, 0.0, -2.0, 0.0},
               {3, "SANDWICH", 0.0, 0.0, 0.75, 0.0, 0.0},
               {4, "MUFFIN", 0.0, 0.0, 0.0, 0.0, 0.99},
               {5, "WATER", 0.0, 0.0, 0.0, 0.0, 0.0}});
    TfrmAllPolls browser(nullptr, nullptr);
    browser.show();
    platform::testing::userActivate(&browser);
    if (!browser.chkZeroSkip->isChecked())
        platform::testing::userClick(browser.chkZeroSkip);
    ASSERT_TRUE(browser.chkZeroSkip->isChecked());

    QStringList shown;
    dialogs.answerDialog([&shown](QDialog& d) {
        if (auto* preview = qobject_cast<ReportPreview*>(&d))
            for (int p = 0; p < preview->document().pageCount(); ++p)
                shown << preview->document().texts(p);
        return int(QDialog::Accepted);
    });
    platform::testing::userClick(browser.btnPreview);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
    for (const char* line : {"COFFEE", "TEA", "SANDWICH", "MUFFIN"})
        EXPECT_TRUE(shown.contains(QLatin1String(line))) << line << "\n" << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("WATER"))) << shown.join('|').toStdString();
    // the total line: sales, quantity, waste, refunds, promotions
    const int total = int(shown.indexOf(QStringLiteral("Total")));
    ASSERT_GE(total, 0) << shown.join('|').toStdString();
    EXPECT_EQ(shown.mid(total, 6), (QStringList{"Total", "$30.00", "10", "$2.25", "($5.00)", "$0.99"}))
        << shown.join('|').toStdString();
}
