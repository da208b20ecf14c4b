/*
 * Rearranges the detail band of the PLU report before it prints. A hook reads the amounts of
 * levels 2 to 8, has LayOutPluLevels work out the positions, and moves or hides the components to
 * match. The layout is in inches and the report items in millimetres, so both the tops and the
 * band height are converted here.
 */
#include "registers/casio8500/screens/tfrmecrrptcasio8500plu.h"

#include "registers/casio8500/reports/plulevels.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/reportengine.h"

namespace {

constexpr double kMmPerInch = 25.4;

// A name the template does not have is passed over. A hidden item keeps its old position, as only
// a visible one is moved; a top of 2 inches becomes 50.8 mm.
void place(ReportEngine& engine, const QString& name, double topInches, bool visible = true)
{
    if (ReportItem* item = engine.component(name)) {
        item->visible = visible;
        if (visible)
            item->rect.moveTop(topInches * kMmPerInch);
    }
}

}  // namespace

TfrmEcrRptCasio8500PLU::TfrmEcrRptCasio8500PLU(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onBeforePrint(QStringLiteral("ppDetailBand1BeforePrint"), [](ReportEngine& engine) {
        std::array<double, 7> amounts{};
        // Level n sits at index n - 2, so levels 2 to 8 fill indexes 0 to 6.
        for (int level = 2; level <= 8; ++level)
            amounts[size_t(level - 2)] = engine.value(QStringLiteral("Amount%1").arg(level)).toDouble();
        const casio8500::PluLevelLayout layout = casio8500::LayOutPluLevels(amounts);
        using L = casio8500::PluLevelLayout;
        place(engine, QStringLiteral("ppLabel15"), L::kCaptionTop, layout.captions);
        place(engine, QStringLiteral("ppLabel22"), L::kCaptionTop, layout.captions);
        place(engine, QStringLiteral("ppLine3"), L::kCaptionRuleTop, layout.captions);
        for (int level = 2; level <= 8; ++level) {
            const double top = layout.levelTop[size_t(level - 2)];
            // A negative top marks a level that is not shown, and its label and amount are hidden
            // together.
            place(engine, QStringLiteral("lblLevel%1").arg(level), top, top >= 0);
            place(engine, QStringLiteral("edtAmount%1").arg(level), top, top >= 0);
        }
        place(engine, QStringLiteral("ppLine6"), layout.closingRuleTop);
        if (ReportBand* band = engine.band(QStringLiteral("ppDetailBand1")))
            band->height = layout.bandHeight * kMmPerInch;
    });
}

void RegisterCasio8500ReportWindows()
{
    PollReportWindows::addPrintWindow(QStringLiteral("tEcrRptCasio8500Plu"), [] { return new TfrmEcrRptCasio8500PLU; });
}
