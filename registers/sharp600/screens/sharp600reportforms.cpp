/*
 * Chooses the name each PLU line prints with and sets up the PLU and transaction print windows.
 * bindLookup settles for a print whether a PLU table is linked; for each line the report's hooks
 * then show one of two name items and call nameOf, which has onItemRow move the linked table to
 * the line's item before reading the name. The transactions window blanks the label of grand
 * totals and sets the row order.
 */
#include "registers/sharp600/screens/sharp600reportforms.h"

#include "platform/table/table.h"
#include "registers/sharp600/reports/plucode.h"
#include "registers/sharp600/reports/trans.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/reportengine.h"

namespace {

const QString kLevel = QStringLiteral("Level");
const QString kType = QStringLiteral("Type");
constexpr int kNamedLevels = 6;   // PriceName2 .. PriceName6

}  // namespace

TfrmEcrRptSharp600PLU::TfrmEcrRptSharp600PLU(QObject* owner) : TfrmReportForm(owner)
{
    ppReport1.hooks().onBeforePrint(QStringLiteral("ppDetailBand1BeforePrint"), [](ReportEngine& engine) {
        const int level = engine.value(kLevel).toInt();
        // The two conditions are exact opposites, so the overlapping items never print together:
        // level 2 shows lblLevelDesc, while level 1, or a null level read as 0, shows ppDBText2. A
        // template may lack either item.
        if (ReportItem* levelName = engine.component(QStringLiteral("lblLevelDesc")))
            levelName->visible = level > 1;
        if (ReportItem* itemName = engine.component(QStringLiteral("ppDBText2")))
            itemName->visible = level < 2;
    });
    const auto name = [this](ReportEngine& engine, QString& text) { text = nameOf(engine, text); };
    ppReport1.hooks().onGetText(QStringLiteral("lblLevelDescGetText"), name);
    ppReport1.hooks().onGetText(QStringLiteral("ppDBText2GetText"), name);
}

QString TfrmEcrRptSharp600PLU::LevelNameColumn(int level)
{
    return level > 1 && level <= kNamedLevels ? QStringLiteral("PriceName%1").arg(level) : QString();
}

void TfrmEcrRptSharp600PLU::bindLookup(const PollPrint& job)
{
    // A plain print names its rows itself; the PLU table is for consolidated polls only.
    if (job.poll.consolidated()) {
        TfrmReportForm::bindLookup(job);
    } else {
        tblToUse3.reset();
    }
    // Both flags are set after the table is bound or dropped, since the row code dereferences
    // tblToUse3 on their word alone; the && keeps hasField off a null table.
    m_namesLinked = tblToUse3 != nullptr;
    m_formsLinked = m_namesLinked && tblToUse->hasField(kType) && tblToUse3->hasField(kType);
}

// Moves tblToUse3 as a side effect: on a match it stays on the row that nameOf then reads. For
// code 123456 with Type "UPC_E" the loop passes the row of form 0 and stops at form 4. A null form
// is skipped because toInt would turn it into 0, a real form.
bool TfrmEcrRptSharp600PLU::onItemRow(const ReportEngine& engine)
{
    if (!m_formsLinked)
        return true;   // a table without forms: its code names the item
    const int type = sharp600::ItemCodeTypeOf(engine.value(kType).toString());
    if (type < 0)
        return false;
    // The link read the code's rows (one a form) as the line came up: the form's row is
    // picked among them rather than searched for again.
    for (bool more = tblToUse3->first(); more; more = tblToUse3->next())
        if (const QVariant form = tblToUse3->value(kType); !form.isNull() && form.toInt() == type)
            return true;
    return false;
}

QString TfrmEcrRptSharp600PLU::nameOf(const ReportEngine& engine, const QString& own)
{
    if (!m_namesLinked || !onItemRow(engine))
        return own;
    const int level = engine.value(kLevel).toInt();
    // Level 1 gives Description, 2 gives PriceName2, and 7 gives no column, so that line keeps its
    // own name.
    const QString column = level > kNamedLevels ? QString() : level > 1 ? LevelNameColumn(level) : QStringLiteral("Description");
    if (column.isEmpty() || !tblToUse3->hasField(column))
        return own;
    const QVariant linked = engine.value(kPipeline2, column);
    // Only an invalid value falls back to the row's own name; a valid but empty one prints blank.
    return linked.isValid() ? linked.toString() : own;
}

TfrmEcrRptSharp600PLUByDept::TfrmEcrRptSharp600PLUByDept(QObject* owner) : TfrmEcrRptSharp600PLU(owner) {}

TfrmEcrRptSharp600Trans::TfrmEcrRptSharp600Trans(QObject* owner)
    : TfrmSharpTransForm(owner, &tEcrRptSharp600Trans::IsConsolidatedGrandTotal)
{
    // The grand totals are this program's rows, numbered 1 to 4: no function of the register's.
    ppReport1.hooks().onGetText(QStringLiteral("txtLabelGetText"), [](ReportEngine& engine, QString& text) {
        if (engine.value(QStringLiteral("Function")).toInt() >= tEcrRptSharp600Trans::kFirstGrandTotalFunction)
            text.clear();
    });
}

QString TfrmEcrRptSharp600Trans::rowOrder() const
{
    return tEcrRptSharp600Trans::kLineOrder;
}

void RegisterSharp600ReportForms()
{
    for (const char* model : {"600", "700"}) {
        // Prefix and suffix together must match the report's class name to the letter, as in
        // tEcrRptSharp700PluByDept.
        const QString prefix = QStringLiteral("tEcrRptSharp%1").arg(QLatin1String(model));
        PollReportWindows::addPrintWindow(prefix + "Plu", [] { return new TfrmEcrRptSharp600PLU; });
        PollReportWindows::addPrintWindow(prefix + "PluByDept", [] { return new TfrmEcrRptSharp600PLUByDept; });
        PollReportWindows::addPrintWindow(prefix + "Trans", [] { return new TfrmEcrRptSharp600Trans; });
    }
}
