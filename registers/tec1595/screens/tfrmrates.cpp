/*
 * Two maintenance screens over a register's program tables. The first builds tabbed edit boxes
 * from control descriptions, part written out and part generated once for the repeated tax fields;
 * they work on the first record, which is inserted with defaults if the table is empty, and a row
 * check runs before each post. The second displays memory settings and record counts read-only,
 * its labels set on show and its counts again at each data change. Both point the table at its
 * program before the base's show and close it unless closing is refused.
 */
#include "registers/tec1595/screens/tfrmrates.h"

#include "shell/kit/datatable.h"
#include "shell/maint/optioncontrols.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

// (named: the family's screens are compiled as one unit)
namespace tec1595rates {

using Kind = maint::OptionKind;

constexpr const char* kRatesPage = " %, SI %, CUR Rate";
constexpr const char* kTaxTablePage = "Tax Table";
constexpr const char* kTaxAmountPage = "Tax Amount";

// The rates keep four decimals (the exchange rates six) in the file: the spins show them all.
constexpr maint::OptionControl kRateControls[] = {
    {kRatesPage, " % Rate ", Kind::Spin, "%+", "PosPrct", "0-99.9999"},
    {kRatesPage, " % Rate ", Kind::Spin, "%-", "NegPrct", "0-99.9999"},
    {kRatesPage, " SI % Rate ", Kind::Spin, "SI 1/TL", "SI1", "0-99.9999"},
    {kRatesPage, " SI % Rate ", Kind::Spin, "SI 2/TL", "SI2", "0-99.9999"},
    {kRatesPage, " Foreign Currency Exchange Rate ", Kind::Spin, "CUR 1", "Exchange1", "0-9999.999999", true},
    {kRatesPage, " Foreign Currency Exchange Rate ", Kind::Spin, "CUR 2", "Exchange2", "0-9999.999999"},
    {kRatesPage, " Foreign Currency Exchange Rate ", Kind::Spin, "CUR 3", "Exchange3", "0-9999.999999"},
    {kRatesPage, " Foreign Currency Exchange Rate ", Kind::Spin, "CUR 4", "Exchange4", "0-9999.999999"},
    {kRatesPage, " Foreign Currency Exchange Rate ", Kind::Spin, "CUR 5", "Exchange5", "0-9999.999999"},
};

// A tax table's rows: caption, field prefix, range.
struct TaxRow {
    const char* caption;
    const char* prefix;
    const char* range;
};
// Field names are the prefix plus the table's number: "Acntr" gives Acntr1 to Acntr4. Six rows for
// four tables make 24 controls.
constexpr TaxRow kTaxRows[] = {
    {"A Break Pointer", "Acntr", "0-99"},     {"B Break Pointer", "Bcntr", "0-99"},
    {"Dollar Amount", "DollAmt", "0-9999"},   {"Cent Amount", "CentAmt", "0-99"},
    {"A Break Amount", "BreakAmt", "0-9999"}, {"% Preset Rate", "Percent", "0-99.9999"},
};
constexpr int kTaxTables = 4;
constexpr int kAmounts = 99;
constexpr int kAmountsAColumn = 20;

// The controls of the three pages; the generated names live as long as the program.
struct RateScreen {
    std::vector<std::string> names;
    std::vector<maint::OptionControl> controls;
};

// Built once, at the first call, and kept because the descriptions hold bare pointers into names.
// Returning the local moves or elides the vectors, so the strings stay where they are; copying a
// RateScreen would leave the copy's controls pointing into the original's names.
const RateScreen& rateScreen()
{
    static const RateScreen s = [] {
        RateScreen r;
        // Four tables of 1 + 6 names and 99 amounts make 127 strings. All are in place before the
        // first pointer is taken, because a growing vector would move short strings and their text
        // with them.
        r.names.reserve(kTaxTables * (1 + std::size(kTaxRows)) + kAmounts);
        for (int table = 1; table <= kTaxTables; ++table) {
            r.names.push_back(std::to_string(table));
            for (const TaxRow& row : kTaxRows)
                r.names.push_back(row.prefix + std::to_string(table));
        }
        for (int n = 1; n <= kAmounts; ++n)
            r.names.push_back("Amount" + std::to_string(n));
        r.controls.assign(std::begin(kRateControls), std::end(kRateControls));
        // This index walks names in the order they were pushed, so the loops must mirror those
        // above: table 1 uses 0 to 6, table 2 begins at 7 with "2" and then "Acntr2", and the
        // amounts begin at 28.
        size_t at = 0;
        for (int table = 1; table <= kTaxTables; ++table) {
            const char* section = r.names[at++].c_str();
            bool first = true;
            for (const TaxRow& row : kTaxRows) {
                r.controls.push_back({kTaxTablePage, section, Kind::Spin, row.caption, r.names[at++].c_str(), row.range, first});
                first = false;
            }
        }
        // one line a field, captioned with its name
        for (int n = 1; n <= kAmounts; ++n) {
            const char* name = r.names[at++].c_str();
            // The last flag is set for amounts 1, 21, 41, 61 and 81, giving four columns of 20 and
            // one of 19. The field name serves as the caption too.
            r.controls.push_back({kTaxAmountPage, "", Kind::Edit, name, name, "*2[#][.*2[#]]", (n - 1) % kAmountsAColumn == 0});
        }
        return r;
    }();
    return s;
}

// The record counts: program, count field, maximum field.
struct CountRow {
    const char* program;
    const char* count;
    const char* maximum;
};
constexpr CountRow kCountRows[] = {
    {"PLU", "NoPluRecs", "MaxPluRecs"},
    {"Cashier", "NoCashierRecs", "MaxCashierRecs"},
    {"Check Track", "NoChkTrackRecs", "MaxChkTrackRecs"},
    {"TRAN 1", "NoTran1Recs", "MaxTran1Recs"},
    {"TRAN 2", "NoTran2Recs", "MaxTran2Recs"},
    {"Neg Card No.", "NoNegCardNoRecs", "MaxNegCardNoRecs"},
    {"Additional PLU", "NoAddPluRecs", "MaxAddPluRecs"},
};

QLabel* addItem(QFormLayout* form, const QString& caption)
{
    auto* value = new QLabel;
    form->addRow(caption, value);
    return value;
}

}  // namespace tec1595rates

using namespace tec1595rates;

// --- rates and taxes ----------------------------------------------------------------------------

TfrmEcrPrgTec1595PercentRate::TfrmEcrPrgTec1595PercentRate(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintTab(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Percent/SI/ExchangeRate/Tax"));
    controls = maint::BuildOptionControls(rateScreen().controls, &dsToUse, [this](const QString& page) -> QWidget* {
        auto* widget = new QWidget;
        if (page != QLatin1String(kTaxAmountPage)) {
            PageControl1->addTab(widget, page);
            return widget;
        }
        // 99 lines: they scroll rather than stretch the window
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(widget);
        PageControl1->addTab(scroll, page);
        return widget;
    });
    // the four tax tables' boxes share their captions: each is named with its table's
    for (int i = 0; i < controls.size(); ++i) {
        // The widgets run parallel to the descriptions, in the same order, which lets one index
        // serve both. "Cent Amount" in section "2" becomes "Cent Amount of tax table 2".
        const maint::OptionControl& c = rateScreen().controls[size_t(i)];
        if (QLatin1String(c.page) == QLatin1String(kTaxTablePage))
            controls[i]->setAccessibleName(QStringLiteral("%1 of tax table %2").arg(QLatin1String(c.caption), QLatin1String(c.section)));
    }
    lblRecordCount->hide();
}

void TfrmEcrPrgTec1595PercentRate::FormShow()
{
    // The table is pointed at its program before the base's show, which may open it; the check
    // below opens it if that did not happen.
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintTab::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    // The boxes need a record to show and edit, so an empty table gets its defaults before the
    // move to the first row.
    InsertDefaultsWhenEmpty(tblToUse);
    tblToUse.first();
    PageControl1->setCurrentIndex(0);
}

void TfrmEcrPrgTec1595PercentRate::FormClose(TCloseAction& Action)
{
    // The base may refuse the close by setting caNone; the table must then stay open, as the
    // screen stays in use.
    TfrmBaseMaintTab::FormClose(Action);
    if (Action != TCloseAction::caNone)
        tblToUse.close();
}

void TfrmEcrPrgTec1595PercentRate::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintTab::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- RAM allocation -----------------------------------------------------------------------------

TfrmEcrPrgTec1595RamAllocations::TfrmEcrPrgTec1595RamAllocations(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("RAM Allocations"));
    auto* body = new QWidget(pnlBase);
    auto* column = new QVBoxLayout(body);
    pnlBase->layout()->addWidget(body);
    auto* form = new QFormLayout;
    column->addLayout(form);
    lblSystemType = addItem(form, QStringLiteral("System Type"));
    lblExpMemory = addItem(form, QStringLiteral("Expansion Memory"));
    lblFloatingCashier = addItem(form, QStringLiteral("Floating Cashier"));
    lblExpCheckTrack = addItem(form, QStringLiteral("Exp Memory For Check Track"));
    lblCStore = addItem(form, QStringLiteral("C-Store"));
    lblPluInquiry = addItem(form, QStringLiteral("PLU Inquiry System"));
    grdCounts = new QTableWidget(int(std::size(kCountRows)), 3, body);
    grdCounts->setHorizontalHeaderLabels(
        {QStringLiteral("Program"), QStringLiteral("Number of Records"), QStringLiteral("Maximum")});
    grdCounts->verticalHeader()->hide();
    grdCounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCounts->setSelectionMode(QAbstractItemView::NoSelection);
    // Each cell gets its item now because showCounts writes through item(), which returns null for
    // a cell that was never given one.
    for (int row = 0; row < int(std::size(kCountRows)); ++row) {
        grdCounts->setItem(row, 0, new QTableWidgetItem(QLatin1String(kCountRows[row].program)));
        grdCounts->setItem(row, 1, new QTableWidgetItem);
        grdCounts->setItem(row, 2, new QTableWidgetItem);
    }
    grdCounts->resizeColumnsToContents();
    grdCounts->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(grdCounts);
    column->addStretch();
    btnImport->hide();
    lblRecordCount->hide();
    connect(&dsToUse, &kit::DataSource::dataChange, this, [this] { showCounts(); });
}

QString TfrmEcrPrgTec1595RamAllocations::SystemTypeText(const QVariant& value)
{
    // Null is tested first because a null variant's toInt is 0, which would read as a standalone
    // system. Values other than 0 and 1 give N/A.
    if (!value.isNull() && value.toInt() == 0)
        return QStringLiteral("Standalone System");
    if (!value.isNull() && value.toInt() == 1)
        return QStringLiteral("Master Satellite System");
    return QStringLiteral("N/A");
}

QString TfrmEcrPrgTec1595RamAllocations::ExpMemoryText(const QVariant& value)
{
    // Here too null must not pass for 0. A value other than 0, 2 and 4, such as 3, breaks out to
    // N/A.
    if (!value.isNull())
        switch (value.toInt()) {
        case 0: return QStringLiteral("Not Available");
        case 2: return QStringLiteral("2 MB");
        case 4: return QStringLiteral("4 MB");
        default: break;
        }
    return QStringLiteral("N/A");
}

QString TfrmEcrPrgTec1595RamAllocations::FlagText(const QVariant& value)
{
    // Null counts as false, so a missing record shows No here, while the two texts above show N/A.
    return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
}

void TfrmEcrPrgTec1595RamAllocations::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    btnImport->hide();
    if (!tblToUse.isOpen())
        tblToUse.open();
    // No default record is inserted here, unlike in the rates screen: with an empty table each
    // value is a null variant and the text methods choose the wording.
    const bool hasRow = tblToUse.first();
    const auto value = [&](const char* field) { return hasRow ? tblToUse.value(QLatin1String(field)) : QVariant(); };
    lblSystemType->setText(SystemTypeText(value("SystemType")));
    lblExpMemory->setText(ExpMemoryText(value("ExpMemory")));
    lblFloatingCashier->setText(FlagText(value("FloatingCashier")));
    lblExpCheckTrack->setText(FlagText(value("ExpCheckTrack")));
    lblCStore->setText(FlagText(value("CStore")));
    lblPluInquiry->setText(FlagText(value("PluInquiry")));
    showCounts();
}

void TfrmEcrPrgTec1595RamAllocations::FormClose(TCloseAction& Action)
{
    TfrmBaseMaint::FormClose(Action);
    if (Action != TCloseAction::caNone)
        tblToUse.close();
}

void TfrmEcrPrgTec1595RamAllocations::showCounts()
{
    // Tested on each call, since a data change can arrive with the table closed or empty; the
    // cells are then blanked rather than left with old counts.
    const bool hasRow = tblToUse.isOpen() && !tblToUse.isEmpty();
    for (int row = 0; row < int(std::size(kCountRows)); ++row) {
        const auto cell = [&](const char* field) {
            return hasRow ? tblToUse.value(QLatin1String(field)).toString() : QString();
        };
        grdCounts->item(row, 1)->setText(cell(kCountRows[row].count));
        grdCounts->item(row, 2)->setText(cell(kCountRows[row].maximum));
    }
}
