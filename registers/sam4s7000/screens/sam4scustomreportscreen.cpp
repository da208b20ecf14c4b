/*
 * Edits the custom report lines in a grid with a detail panel, where the Total list depends on the
 * row's report and two unbound check boxes stand for the special total numbers. Moving to a row
 * sets the boxes and the list from its fields. A click on a box goes the other way:
 * makeSpecialLine keeps the old fields in m_beforeSpecial, then writes the new ones. Esc reaches
 * giveBackSpecialLine through the event filter, and showing a row again drops the kept fields.
 */
#include "registers/sam4s7000/screens/sam4scustomreportscreen.h"

#include "registers/sam4s7000/screens/sam4sscreenopening.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QTime>
#include <QToolButton>
#include <iterator>

namespace {

constexpr int kFinancial = 1;
constexpr int kTimePeriods = 2;
// What a dashed or subtotal line's click sets.
constexpr const char* kSpecialLineFields[] = {"Description", "TotalNum", "RptNum", "NonAdd"};

// Both ends are included: "TAX", 1, 6 and " SALES" give "TAX1 SALES" to "TAX6 SALES". With `from`
// above `to` nothing is added.
void addRun(QStringList& names, const char* prefix, int from, int to, const char* suffix = "")
{
    for (int n = from; n <= to; ++n)
        names << QLatin1String(prefix) + QString::number(n) + QLatin1String(suffix);
}

// "text<TAB>index" from index 0.
QStringList indexed(const QStringList& names)
{
    // The position in the list becomes the stored number, so a name put in or taken out midway
    // would change the meaning of totals already stored after it.
    QStringList items;
    for (int i = 0; i < names.size(); ++i)
        items << names[i] + QLatin1Char('\t') + QString::number(i);
    return items;
}

// A time of the quarter-hour list: "h:mm:00 AM", the hour padded to two places when `padded`.
QString clockText(QTime t, bool padded)
{
    // Midnight and noon both leave 0 after the division and are shown as 12; 13:15 becomes
    // "1:15:00 PM".
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2:00 %3")
        .arg(hour, padded ? 2 : 1, 10, QLatin1Char(' '))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

}  // namespace

// The order is the numbering. PLU level n takes 2n - 1 for its plus total and 2n for its minus
// total, so level 20 ends at 40, "ADJST TTL" is 41 and the last name, "ROUND TTL", is 151. The
// special numbers 998 and 999 lie well outside the list.
QStringList Sam4s7000CustomFinancialTotals()
{
    QStringList n{QStringLiteral("No Rpt Selected")};
    for (int level = 1; level <= 20; ++level)
        n << QStringLiteral("+PLU LVL%1 TTL").arg(level) << QStringLiteral("-PLU LVL%1 TTL").arg(level);
    n << QStringLiteral("ADJST TTL") << QStringLiteral("NON-TAX");
    addRun(n, "TAX", 1, 6, " SALES");
    addRun(n, "TAX", 1, 6);
    addRun(n, "XMPTAX", 1, 6, " SALES");
    n << QStringLiteral("EAT IN SALES") << QStringLiteral("TAKE OUT SALES") << QStringLiteral("DRIVE THRU SALES");
    addRun(n, "% ", 1, 10);
    for (const char* name : {"NET SALES", "ERROR CORRECT", "PREVIOUS VOID", "TRANS VOID", "CANCEL", "GROSS SALES",
                             "CASH SALES", "CHECK SALES"})
        n << QLatin1String(name);
    addRun(n, "R/A ", 1, 5);
    addRun(n, "P/O ", 1, 5);
    for (const char* name : {"HASH TOTAL", "AUDACTION", "NO SALE/NON-ADD#", "CASH-IN-DRAWER", "CHECK-IN-DRAWER",
                             "FD/S-IN-DRAWER"})
        n << QLatin1String(name);
    addRun(n, "MISC", 1, 16, " TEND");
    addRun(n, "FOREIGN ", 1, 5);
    addRun(n, "DRAWER", 1, 3, " TOTAL");
    for (const char* name : {"PROMO", "WASTE", "TRAINING TOTAL", "BAL FORWARD", "GUESTS", "PREVIOUS BALANCE",
                             "CHECKS PAID", "SERVICE", "TIP TOTAL", "CASH DEC AMT", "CHECK DEC AMT", "FD/S DEC AMT"})
        n << QLatin1String(name);
    addRun(n, "MISC", 1, 16, " DEC AMT");
    n << QStringLiteral("COUPON SALES") << QStringLiteral("ROUND TTL");
    return n;
}

QStringList Sam4s7000CustomTimePeriods()
{
    QStringList n{QStringLiteral("No Rpt Selected        ")};
    // Period i starts (i - 1) * 15 minutes after midnight and is shown ending 14 minutes later.
    // Period 54 starts at 795 minutes and reads "1:15:00 PM- 1:29:00 PM"; period 96 ends at 11:59
    // PM, so no period wraps into the next day.
    for (int i = 1; i <= 96; ++i) {
        const QTime start = QTime(0, 0).addSecs((i - 1) * 15 * 60);
        n << clockText(start, false) + QLatin1Char('-') + clockText(start.addSecs(14 * 60), true);
    }
    return n;
}

TfrmEcrPrgSam4s7000CustomReport::TfrmEcrPrgSam4s7000CustomReport(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Custom Report"));
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 2);
    edtNumber = addLabelledEdit(columns[0], QStringLiteral("Number"), &dsToUse, QStringLiteral("Number"), true);
    dbeDesc = addLabelledEdit(columns[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    dbeDesc->setMaxLength(17);
    cbxReport = addLabelledList(columns[0], QStringLiteral("Report"), &dsToUse, QStringLiteral("RptNum"),
                                {QStringLiteral("Financial\t1"), QStringLiteral("Sales by Time Periods\t2")});
    // Left empty here, since the names depend on the report of the row shown; fillTotals supplies
    // them.
    cbxTotal = addLabelledList(columns[0], QStringLiteral("Total"), &dsToUse, QStringLiteral("TotalNum"), {});
    dbeAdd = addLabelledList(columns[1], QStringLiteral("Addition"), &dsToUse, QStringLiteral("NonAdd"),
                             {QStringLiteral("Non Add\t0"), QStringLiteral("Add\t1"), QStringLiteral("Subtract\t2")});
    chkRed = addFieldCheckBox(columns[1], QStringLiteral("Red"), &dsToUse, QStringLiteral("Red"));
    cbxDashed = new QCheckBox(QStringLiteral("Dashed Line"), columns[1]);
    cbxSub = new QCheckBox(QStringLiteral("Subtotal Line"), columns[1]);
    columns[1]->layout()->addWidget(cbxDashed);
    columns[1]->layout()->addWidget(cbxSub);
    // a choice here or in the grid's report column (the box follows the field) refills Total
    connect(cbxReport, &QComboBox::currentIndexChanged, this, [this] { cbxReportChange(); });
    // `clicked` comes from the user alone, while setChecked does not send it. With `toggled`,
    // merely moving to a dashed row would write that row again.
    connect(cbxDashed, &QCheckBox::clicked, this, [this](bool on) { cbxDashedClick(on); });
    connect(cbxSub, &QCheckBox::clicked, this, [this](bool on) { cbxSubClick(on); });
    for (QCheckBox* box : {cbxDashed, cbxSub})
        box->installEventFilter(this);

    kit::GridColumn report = kit::GridColumn::text(QStringLiteral("RptNum"), QStringLiteral("RptNum"), 20);
    report.kind = kit::GridColumn::Kind::Mapped;
    // The grid has a blank entry for 0, which the Report box lacks, because a dashed or subtotal
    // line stores report 0.
    report.items = {QStringLiteral("\t0"), QStringLiteral("Financial\t1"), QStringLiteral("Sales by Time Periods\t2")};
    kit::GridColumn red = kit::GridColumn::text(QStringLiteral("Red"), QStringLiteral("Red"), 6);
    red.kind = kit::GridColumn::Kind::CheckBox;
    kit::GridColumn addition = kit::GridColumn::text(QStringLiteral("NonAdd"), QStringLiteral("NonAdd"), 10);
    addition.kind = kit::GridColumn::Kind::Mapped;
    addition.items = {QStringLiteral("Non Add\t0"), QStringLiteral("Add\t1"), QStringLiteral("Subtract\t2")};
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8, true),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 18), report,
                         kit::GridColumn::text(QStringLiteral("TotalNum"), QStringLiteral("TotalNum"), 8), red, addition});
    // the 50 lines are the register's: none added or deleted here
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
}

void TfrmEcrPrgSam4s7000CustomReport::FormShow()
{
    // The base FormShow is named in full: a plain call would come back to this override without
    // end.
    OpenWholeTableScreen(tblToUse, [this] { TfrmBaseMaintGridDetail::FormShow(); }, [this] { tblToUseAfterScroll(); });
}

void TfrmEcrPrgSam4s7000CustomReport::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSam4s7000CustomReport::fillTotals(int report)
{
    // A report other than 1 or 2, such as the 0 of a special line, leaves the list empty.
    cbxTotal->setItems(report == kFinancial      ? indexed(Sam4s7000CustomFinancialTotals())
                       : report == kTimePeriods ? indexed(Sam4s7000CustomTimePeriods())
                                                 : QStringList());
}

void TfrmEcrPrgSam4s7000CustomReport::tblToUseAfterScroll()
{
    if (!tblToUse.active())
        return;
    const int total = tblToUse.value(QStringLiteral("TotalNum")).toInt();
    cbxDashed->setChecked(total == kDashedLine);
    cbxSub->setChecked(total == kSubtotalLine);
    fillTotals(tblToUse.value(QStringLiteral("RptNum")).toInt());
    // The kept fields belong to the row shown before; left in place, Esc could write them into
    // this one.
    m_beforeSpecial.reset();
}

void TfrmEcrPrgSam4s7000CustomReport::cbxReportChange()
{
    // The box counts from 0 and the reports from 1: index 0 is Financial, 1. With nothing chosen
    // the index is -1, which gives report 0 and an empty list.
    fillTotals(cbxReport->currentIndex() + 1);
}

void TfrmEcrPrgSam4s7000CustomReport::makeSpecialLine(int totalNum, const QString* description)
{
    if (!tblToUse.active() || tblToUse.recordCount() == 0)
        return;
    tblToUse.edit();
    // Kept at the first click only. Ticking Dashed and then Subtotal still leaves the fields from
    // before Dashed, so Esc undoes both.
    if (!m_beforeSpecial) {
        m_beforeSpecial.emplace();
        for (const char* field : kSpecialLineFields)
            m_beforeSpecial->append(tblToUse.value(QLatin1String(field)));
    }
    // Null leaves the description as it is, which the subtotal line relies on.
    if (description)
        tblToUse.setValue(QStringLiteral("Description"), *description);
    tblToUse.setValue(QStringLiteral("TotalNum"), totalNum);
    tblToUse.setValue(QStringLiteral("RptNum"), 0);
    tblToUse.setValue(QStringLiteral("NonAdd"), 0);
    fillTotals(0);
}

bool TfrmEcrPrgSam4s7000CustomReport::giveBackSpecialLine()
{
    // In Browse state the edit was already posted or cancelled, so the kept fields are out of date
    // and are dropped. False tells the event filter that Esc was not used up here.
    if (!m_beforeSpecial || !tblToUse.active() || tblToUse.state() == kit::DataTable::State::Browse) {
        m_beforeSpecial.reset();
        return false;
    }
    const QVariantList before = *m_beforeSpecial;
    // The values were appended in the order of kSpecialLineFields, so index i pairs the two lists.
    // Fields that already match are not written.
    for (int i = 0; i < int(std::size(kSpecialLineFields)); ++i)
        if (tblToUse.value(QLatin1String(kSpecialLineFields[i])) != before[i])
            tblToUse.setValue(QLatin1String(kSpecialLineFields[i]), before[i]);
    tblToUseAfterScroll();   // the boxes and the Total list from the fields given back
    return true;
}

bool TfrmEcrPrgSam4s7000CustomReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Stays false unless the restore reports success, and then the key goes on to the base
            // class with its usual meaning.
            bool given = false;
            kit::runGuarded([&] { given = giveBackSpecialLine(); }, static_cast<QWidget*>(watched), &tblToUse);
            if (given)
                return true;
        }
    }
    return TfrmBaseMaintGridDetail::eventFilter(watched, event);
}

void TfrmEcrPrgSam4s7000CustomReport::cbxDashedClick(bool checked)
{
    // Unticking writes nothing to the row.
    if (!checked)
        return;
    // The two boxes exclude each other. setChecked sends no `clicked`, so cbxSubClick does not run
    // from here.
    cbxSub->setChecked(false);
    const QString dashed = QStringLiteral("(DASHED LINE)");
    makeSpecialLine(kDashedLine, &dashed);
}

void TfrmEcrPrgSam4s7000CustomReport::cbxSubClick(bool checked)
{
    if (!checked)
        return;
    cbxDashed->setChecked(false);
    makeSpecialLine(kSubtotalLine, nullptr);
}
