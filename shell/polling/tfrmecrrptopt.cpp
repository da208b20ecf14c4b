/*
 * Runs the dialog in which the options for polling one report are chosen. The constructor builds
 * all controls, FormCreate fills them from what the report offers and sets defaults, and
 * loadMemory then lays the given or remembered options over them. Several groups show texts for
 * values of the report, so positions are translated through m_choices, by IndexOfValue on the way
 * in and valueAt on the way out. On OK, accept() runs its checks one after another, and only when
 * they all pass does btnOKClick write to the report and the INI file.
 */
#include "shell/polling/tfrmecrrptopt.h"

#include "engine/ecrrpt.h"
#include "engine/ecrfamily.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/ini/inierror.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/numberbox.h"
#include "shell/polling/optiongroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The limits both register edits start with; FormCreate replaces them when the report's family
// gives bounds of its own.
constexpr int kRegisterMin = 1;
constexpr int kRegisterMax = 32;
constexpr int kCheckListHeight = 170;   // room for about ten items
const QString kRegisterRange = QStringLiteral("Register Range");

// A drop-down whose button asks for a file instead of opening a list.
class FileNameCombo final : public QComboBox {
public:
    FileNameCombo(QWidget* parent, std::function<void()> dropDown) : QComboBox(parent), m_dropDown(std::move(dropDown))
    {
        setEditable(true);   // a name may be typed as well
    }
    // The base class is not called, so no list opens; the callback itself puts the chosen name
    // into the box.
    void showPopup() override { m_dropDown(); }

private:
    std::function<void()> m_dropDown;
};

// The order is kept, so position i of a group filled from this list stands for items[i]; valueAt
// relies on that.
QStringList texts(const QList<RptOptItem>& items)
{
    QStringList list;
    for (const RptOptItem& item : items)
        list << item.text;
    return list;
}

// Turns a checked position back into the report's value. With nothing checked the position is -1,
// and that, like any position in an empty list, gives the fallback.
int valueAt(const QList<RptOptItem>& items, int index, int fallback = 0)
{
    return index >= 0 && index < items.size() ? items[index].value : fallback;
}

// Keeps the present choice when the position does not exist, where setItemIndex itself would leave
// nothing checked. A stored 5 for a group of two items thus keeps the default set before.
void setIndexIfValid(OptionGroup* group, int index)
{
    if (index >= 0 && index < group->count())
        group->setItemIndex(index);
}

QListWidget* checkList(QWidget* parent, const QStringList& items, int columns)
{
    auto* list = new QListWidget(parent);
    // The number only switches wrapping on: how many columns appear follows from the height of the
    // list and its item count, and Adjust lays the items out again when the list is resized.
    if (columns > 1) {
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
    }
    list->setMinimumHeight(kCheckListHeight);
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

QList<bool> checksOf(const QListWidget* list)
{
    QList<bool> checks;
    for (int i = 0; i < list->count(); ++i)
        checks << (list->item(i)->checkState() == Qt::Checked);
    return checks;
}

// A row outside the list is ignored, as item() gives null for it. On lstRegisters a changed check
// emits itemChanged and so reaches lstRegistersClickCheck, unless the caller blocks the signals or
// the rule is switched off.
void setCheck(QListWidget* list, int row, bool on)
{
    if (QListWidgetItem* item = list->item(row))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

TfrmEcrRptOpt::TfrmEcrRptOpt(QWidget* owner, int flag, tEcrRpt& rpt, const std::optional<RptOptions>& start)
    : QDialog(owner), m_rpt(rpt)
{
    setObjectName(QStringLiteral("frmEcrRptOpt"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildControls();
    // Hiding the group does not take its options out of play: loadMemory still fills them and
    // choices() still reports them.
    grpExport->setVisible(flag != 0);
    FormCreate(start);
}

// Passes no start options, so the dialog begins with the remembered ones. Only the end of accept()
// sets the confirmed flag, so an Accepted result that did not come through its checks gives
// nothing back.
std::optional<RptOptions> TfrmEcrRptOpt::Execute(QWidget* owner, int flag, tEcrRpt& rpt)
{
    TfrmEcrRptOpt dialog(owner, flag, rpt);
    const int result = platform::dialogService().execDialog(dialog);
    if (result != QDialog::Accepted || !dialog.confirmed())
        return std::nullopt;
    return dialog.choices();
}

// Creates every control once, whatever the report allows; FormCreate decides afterwards which are
// shown. The signals are connected last, so filling the lists here calls no handler.
void TfrmEcrRptOpt::buildControls()
{
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    rgpArea = new OptionGroup(QStringLiteral("  Area to Poll  "), this);
    rgpPrint = new OptionGroup(QStringLiteral("  Print Options  "), this);
    left->addWidget(rgpArea);
    left->addWidget(rgpPrint);
    left->addStretch();

    grpRegRange = new QGroupBox(QStringLiteral("  %1  ").arg(kRegisterRange), this);
    auto* range = new QHBoxLayout(grpRegRange);
    speFromReg = new kit::DbSpinEdit(grpRegRange);
    speToReg = new kit::DbSpinEdit(grpRegRange);
    for (kit::DbSpinEdit* spin : {speFromReg, speToReg}) {
        spin->setRange(kRegisterMin, kRegisterMax);
        spin->setValue(1);
    }
    range->addWidget(new QLabel(QStringLiteral("Reg"), grpRegRange));
    range->addWidget(speFromReg);
    range->addWidget(new QLabel(QStringLiteral("To"), grpRegRange));
    range->addWidget(speToReg);
    rgpRetrieve = new OptionGroup(QStringLiteral("  Retrieve  "), this);
    rgpCustom = new OptionGroup(QStringLiteral("  Custom  "), this);
    // The order of these fixed items carries meaning: rgpCustomClick takes position 1 as "Range",
    // and the position itself is what choices() returns and the options remember.
    rgpCustom->setItems({QStringLiteral("All"), QStringLiteral("Range")});
    grpRange = new QGroupBox(QStringLiteral("  Range  "), this);
    auto* customRange = new QGridLayout(grpRange);
    edtFromRange = new QLineEdit(QStringLiteral("0"), grpRange);
    edtToRange = new QLineEdit(QStringLiteral("0"), grpRange);
    customRange->addWidget(new QLabel(QStringLiteral("From"), grpRange), 0, 0);
    customRange->addWidget(edtFromRange, 0, 1);
    customRange->addWidget(new QLabel(QStringLiteral("To"), grpRange), 1, 0);
    customRange->addWidget(edtToRange, 1, 1);
    // a code of the range is a whole number, as typed: "1.5" is no code 2, "1e2" no 12
    const auto wholeCode = [] {
        kit::NumberRule rule = kit::numberRule(0);
        rule.ofRegister = false;
        return rule;
    };
    m_fromRange = new kit::NumberBox(edtFromRange, QStringLiteral("Range From"), wholeCode);
    m_toRange = new kit::NumberBox(edtToRange, QStringLiteral("Range To"), wholeCode);
    grpRange->setVisible(false);
    rgpMode = new OptionGroup(QStringLiteral("  Mode  "), this);
    rgpFloating = new OptionGroup(QStringLiteral(" Floating "), this);
    rgpFloating->setItems({QStringLiteral("Floating"), QStringLiteral("Non-Floating")});
    for (QWidget* w : std::initializer_list<QWidget*>{grpRegRange, rgpRetrieve, rgpCustom, grpRange, rgpMode, rgpFloating})
        middle->addWidget(w);
    middle->addStretch();

    rgpZOptions = new OptionGroup(QStringLiteral("  Z Report Options  "), this);
    rgpZOptions->setItems({QStringLiteral("Clear Data and Create Report"), QStringLiteral("Clear Data Only")});
    rgpRegType = new OptionGroup(QStringLiteral("  Type of Registers  "), this);
    // Position 1 must stay "IRC", as rgpRegTypeClick, FormCloseQuery and the remembered options
    // all go by the number.
    rgpRegType->setItems({QStringLiteral("Stand Alone"), QStringLiteral("IRC")});
    // One parent for the register list and its options lets rgpFloatingClick hide both at once,
    // while each keeps the visible state that rgpRegTypeClick or FormCreate gave it.
    pnlConsolidation = new QWidget(this);
    auto* consolidation = new QVBoxLayout(pnlConsolidation);
    consolidation->setContentsMargins(0, 0, 0, 0);
    grpConsolidate = new QGroupBox(QStringLiteral("  Consolidate  "), pnlConsolidation);
    // These terminal items are the starting list; restoreRegisters puts others in their place when
    // the family supplies its own.
    lstRegisters = checkList(grpConsolidate, TerminalListItems(), 1);
    lstRegisters->setObjectName(QStringLiteral("lstRegisters"));
    (new QVBoxLayout(grpConsolidate))->addWidget(lstRegisters);
    rgpConsOpt = new OptionGroup(QStringLiteral("  Consolidation Options  "), pnlConsolidation);
    consolidation->addWidget(grpConsolidate);
    consolidation->addWidget(rgpConsOpt);
    grpConsolidate->setVisible(false);
    rgpConsOpt->setVisible(false);
    pnlFloat = new QWidget(this);
    QStringList cashiers;
    for (int i = 1; i <= kCashierCount; ++i)
        cashiers << QStringLiteral("Cashier %1").arg(i, 2);
    lstCashiers = checkList(pnlFloat, cashiers, 2);
    auto* floatLayout = new QVBoxLayout(pnlFloat);
    floatLayout->setContentsMargins(0, 0, 0, 0);
    floatLayout->addWidget(lstCashiers);
    pnlFloat->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{rgpZOptions, rgpRegType, pnlConsolidation, pnlFloat})
        right->addWidget(w);
    right->addStretch();

    grpExport = new QGroupBox(QStringLiteral(" Export / Print Options"), this);
    auto* exportLayout = new QGridLayout(grpExport);
    chkPrintReport = new QCheckBox(QStringLiteral("Print Report"), grpExport);
    chkExportToFile = new QCheckBox(QStringLiteral("Export to File"), grpExport);
    lblExportFileName = new QLabel(QStringLiteral("Export file name"), grpExport);
    cbExportFileName = new FileNameCombo(grpExport, [this] { cbExportFileNameDropDown(); });
    rgpExportFileOptions = new OptionGroup(QString(), grpExport);
    rgpExportFileOptions->setItems({QStringLiteral("Append to existing file"), QStringLiteral("Overwrite existing file"),
                                    QStringLiteral("New file w/ date time stamp")},
                                   3);
    rgpExportFileOptions->setItemIndex(0);
    exportLayout->addWidget(chkPrintReport, 0, 0);
    exportLayout->addWidget(chkExportToFile, 0, 1);
    exportLayout->addWidget(lblExportFileName, 1, 0);
    exportLayout->addWidget(cbExportFileName, 1, 1);
    exportLayout->addWidget(rgpExportFileOptions, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEcrRptOpt::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmEcrRptOpt::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::helpService().showTopic(platform::helpService().keyword()); });

    auto* page = new QVBoxLayout(this);
    page->addLayout(columns);
    page->addWidget(grpExport);
    page->addWidget(buttons);

    // setItemIndex checks an item without emitting clicked, so code that sets these groups has to
    // call the handler itself, as loadMemory does.
    connect(rgpRegType, &OptionGroup::clicked, this, [this] { rgpRegTypeClick(); });
    connect(rgpCustom, &OptionGroup::clicked, this, [this] { rgpCustomClick(); });
    connect(rgpFloating, &OptionGroup::clicked, this, [this] { rgpFloatingClick(); });
    connect(chkExportToFile, &QCheckBox::clicked, this, [this] { cbxExportFileClick(); });
    // itemChanged also fires for changes made by code, and for flags as well as checks;
    // lstRegistersClickCheck therefore guards itself.
    connect(lstRegisters, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { lstRegistersClickCheck(lstRegisters->row(item)); });
}

// The defaults have to be in place before loadMemory runs, because it compares some stored
// positions with the current ones and keeps the current one where a stored position does not fit.
void TfrmEcrRptOpt::FormCreate(const std::optional<RptOptions>& start)
{
    m_choices = RptOptChoices::FromReport(m_rpt);
    setWindowTitle(QStringLiteral("Report Options - ") + m_rpt.GetReportName());

    rgpArea->setItems(texts(m_choices.areas));
    rgpArea->setItemIndex(0);
    rgpRetrieve->setVisible(m_choices.retrieve);
    rgpRetrieve->setItems(m_choices.retrieveItems, 2);
    // The second item is the default here, unlike the other groups; with fewer than two items
    // nothing is checked and choices() reports 0.
    rgpRetrieve->setItemIndex(1);
    rgpPrint->setItems(texts(m_choices.prints));
    rgpPrint->setItemIndex(0);
    rgpPrint->setVisible(!m_choices.prints.isEmpty());
    rgpMode->setItems(texts(m_choices.modes));
    rgpMode->setItemIndex(0);
    rgpCustom->setVisible(m_choices.custom);
    rgpCustom->setItemIndex(0);
    grpRegRange->setVisible(m_choices.registerRange);
    // The bounds must be set before loadMemory, which tests the remembered registers against them.
    // Without a family, or without bounds from it, the edits stay at 1 to 32.
    if (m_choices.family && m_choices.registerRange)
        if (const std::optional<RegisterBounds> bounds = m_choices.family->RegisterRange(m_rpt))
            for (kit::DbSpinEdit* spin : {speFromReg, speToReg})
                spin->setRange(bounds->minimum, bounds->maximum);
    rgpZOptions->setVisible(m_choices.zOptions);
    rgpZOptions->setItemIndex(0);
    rgpRegType->setVisible(m_choices.registerType);
    rgpRegType->setItemIndex(0);
    rgpConsOpt->setItems(texts(m_choices.consolidations));
    rgpConsOpt->setItemIndex(0);
    pnlFloat->setVisible(false);
    // No item is checked here, and none has been since buildControls filled the group; loadMemory
    // depends on that.
    rgpFloating->setVisible(m_choices.floating);
    grpConsolidate->setVisible(m_choices.consolidate);
    loadMemory(start);
}

// Given options replace the remembered ones altogether; the two are not merged. If the INI file
// cannot be read, the message is shown and the dialog goes on with a default RptOptions.
void TfrmEcrRptOpt::loadMemory(const std::optional<RptOptions>& start)
{
    RptOptions memory;
    if (start) {
        memory = *start;
    } else {
        try {
            memory = RptOptions::Read(m_rpt.ClassName());
        } catch (const platform::IniError& e) {
            platform::showMessage(QString::fromUtf8(e.what()));
        }
    }
    // Mode, area and print type are remembered as values, not positions, so each is looked up in
    // the list this report offers. Retrieval and Z options further down are plain positions.
    rgpMode->setItemIndex(IndexOfValue(m_choices.modes, memory.mode));
    rgpArea->setItemIndex(IndexOfValue(m_choices.areas, memory.area));
    rgpPrint->setItemIndex(IndexOfValue(m_choices.prints, memory.printType));
    // A remembered register inside the range the edits allow, both ends included.
    for (const auto& [spin, value] : {std::pair{speFromReg, memory.fromRegister}, std::pair{speToReg, memory.toRegister}})
        if (value >= spin->minimum() && value <= spin->maximum())
            spin->setValue(value);
    setIndexIfValid(rgpRetrieve, memory.retrieval);
    // Position 0 needs no handler, since grpRange starts hidden. A stored 1 differs from it, gets
    // checked and has to show the range boxes.
    if (memory.custom != rgpCustom->itemIndex() && memory.custom >= 0 && memory.custom < rgpCustom->count()) {
        rgpCustom->setItemIndex(memory.custom);
        rgpCustomClick();
    }
    edtFromRange->setText(memory.fromRange);
    edtToRange->setText(memory.toRange);
    setIndexIfValid(rgpZOptions, memory.zOptions);
    // Comes before restoreRegisters, so that a list from the family has the last word on checks
    // and enabled rows. For a stored 0 the handler does not run, and grpConsolidate keeps the
    // visibility FormCreate gave it.
    if (memory.registerType != rgpRegType->itemIndex() && memory.registerType >= 0 && memory.registerType < 2) {
        rgpRegType->setItemIndex(memory.registerType);
        rgpRegTypeClick();
    }
    rgpConsOpt->setItemIndex(IndexOfValue(m_choices.consolidations, memory.consolidateType));
    if (m_choices.consolidate)
        restoreRegisters(memory.registers);

    chkPrintReport->setChecked(memory.exportAutoPrint);
    chkExportToFile->setChecked(memory.exportToFile);
    cbExportFileName->clear();
    cbExportFileName->addItem(memory.exportFileName);
    cbExportFileName->setCurrentIndex(0);
    setIndexIfValid(rgpExportFileOptions, memory.exportFileOptions);
    // setChecked emits no clicked signal, so the file controls are enabled or greyed by hand.
    cbxExportFileClick();

    // With nothing checked yet, itemIndex() is -1, so a stored 0 or 1 both differ from it and run
    // the handler, which picks the list to show.
    if (memory.floating != rgpFloating->itemIndex() && memory.floating >= 0 && memory.floating < 2) {
        rgpFloating->setItemIndex(memory.floating);
        rgpFloatingClick();
    }
    for (int i = 0; i < lstCashiers->count() && i < memory.cashiers.size(); ++i)
        setCheck(lstCashiers, i, memory.cashiers[i]);
}

// Lets the family turn the stored checks into the state of the register list. Without a family, or
// when it returns no list, the stored checks are not used and the list stays as it is.
void TfrmEcrRptOpt::restoreRegisters(const QList<bool>& stored)
{
    const std::optional<RptRegisterList> list =
        m_choices.family ? m_choices.family->RegisterList(m_rpt, stored) : std::nullopt;
    if (!list)
        return;
    if (!list->title.isEmpty())
        grpConsolidate->setTitle(list->title);
    // The rule stays off while checks and flags are restored: each change emits itemChanged, and
    // the rule would alter the very checks being put back. The family's setting takes effect in
    // the last line.
    m_selectionRule = false;
    if (!list->items.isEmpty())
        setRegisterItems(list->items, list->checks);
    for (int i = 0; i < lstRegisters->count(); ++i) {
        QListWidgetItem* item = lstRegisters->item(i);
        // The family's lists may be shorter than the register list: a row past the end of
        // itemEnabled is enabled, and one past the end of checks is unchecked.
        const bool enabled = list->itemEnabled.value(i, true);
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        // When the family supplied items, setRegisterItems has set their checks already; otherwise
        // only the checks of the existing items change.
        if (list->items.isEmpty())
            setCheck(lstRegisters, i, list->checks.value(i));
    }
    lstRegisters->setEnabled(list->enabled);
    m_selectionRule = list->selectionRule;
}

void TfrmEcrRptOpt::setRegisterItems(const QStringList& items, const QList<bool>& checks)
{
    // Adding a check state to an item already in the list emits itemChanged, so the signals are
    // held back until the list is complete.
    const QSignalBlocker quiet(lstRegisters);
    lstRegisters->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], lstRegisters);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checks.value(i) ? Qt::Checked : Qt::Unchecked);
    }
}

QList<bool> TfrmEcrRptOpt::registerChecks() const
{
    return checksOf(lstRegisters);
}

// IRC shows the register list and its options. Any other choice hides both and clears the checks,
// because choices() reads the list even while it is hidden and would still report them.
void TfrmEcrRptOpt::rgpRegTypeClick()
{
    const bool irc = rgpRegType->itemIndex() == 1;
    rgpConsOpt->setVisible(irc);
    grpConsolidate->setVisible(irc);
    if (irc) {
        disableInactiveTerminals();
        return;
    }
    // Blocked so that clearing the rows one by one does not run the family's selection rule on a
    // half-cleared list.
    const QSignalBlocker quiet(lstRegisters);
    for (int i = 0; i < lstRegisters->count(); ++i)
        setCheck(lstRegisters, i, false);
}

// Row i is matched with entry i of the family's 16 flags, and rows beyond those are left alone. It
// only takes the enabled flag away: checks stay as they are, and no row is enabled again here.
void TfrmEcrRptOpt::disableInactiveTerminals()
{
    const std::optional<std::array<bool, 16>> active =
        m_choices.family ? m_choices.family->ActiveTerminals(m_rpt) : std::nullopt;
    if (!active)
        return;
    for (int i = 0; i < lstRegisters->count() && i < int(active->size()); ++i)
        if (!(*active)[size_t(i)]) {
            QListWidgetItem* item = lstRegisters->item(i);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
}

void TfrmEcrRptOpt::rgpCustomClick()
{
    // rangeTaken goes by this visibility, so the two boxes are checked on OK just while "Range" is
    // chosen.
    grpRange->setVisible(rgpCustom->itemIndex() == 1);
}

void TfrmEcrRptOpt::rgpFloatingClick()
{
    // The cashier list takes the place of the register list while cashiers float.
    const bool floating = m_choices.floating && rgpFloating->itemIndex() == 0;
    pnlFloat->setVisible(floating);
    pnlConsolidation->setVisible(!floating);
}

void TfrmEcrRptOpt::cbExportFileNameDropDown()
{
    platform::FileDialogRequest request;
    request.fileName = cbExportFileName->currentText();
    request.filter = QStringLiteral("Excel File|*.csv|Text File|*.txt");
    request.filterIndex = 2;
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = false;   // the file is appended to as often as replaced
    const platform::FileDialogResult chosen = platform::dialogService().saveFile(request);
    // Cancel or an empty name keeps what the box holds, typed or chosen.
    if (!chosen.accepted || chosen.file().isEmpty())
        return;
    // The box holds a single entry, the chosen file, which replaces the former one instead of
    // building up a list.
    cbExportFileName->clear();
    cbExportFileName->addItem(chosen.file());
    cbExportFileName->setCurrentIndex(0);
}

// Greys the controls without emptying them, so the name and the file option survive switching the
// export off and on, and choices() reports them either way.
void TfrmEcrRptOpt::cbxExportFileClick()
{
    const bool on = chkExportToFile->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblExportFileName, cbExportFileName, rgpExportFileOptions})
        w->setEnabled(on);
}

// Runs after the check has changed, so the checks passed to the family already hold the new state
// of `row`; the family edits them in place and the result is written back to the list.
void TfrmEcrRptOpt::lstRegistersClickCheck(int row)
{
    if (!m_selectionRule || m_inSelectionRule || !m_choices.family)
        return;
    // Each setCheck below that changes a row emits itemChanged and calls this method again; the
    // flag makes that inner call return at once instead of applying the rule to a half-written
    // list.
    m_inSelectionRule = true;
    QList<bool> checks = registerChecks();
    m_choices.family->ApplySelectionRule(checks, row);
    for (int i = 0; i < checks.size(); ++i)
        setCheck(lstRegisters, i, checks[i]);
    m_inSelectionRule = false;
}

// Reads all controls, hidden ones included. A group with nothing checked has position -1, which
// max turns into 0, just as valueAt gives 0 for the groups that stand for values.
RptOptions TfrmEcrRptOpt::choices() const
{
    RptOptions o;
    o.mode = valueAt(m_choices.modes, rgpMode->itemIndex());
    o.area = valueAt(m_choices.areas, rgpArea->itemIndex());
    o.printType = valueAt(m_choices.prints, rgpPrint->itemIndex());
    o.fromRegister = speFromReg->value();
    o.toRegister = speToReg->value();
    o.retrieval = std::max(0, rgpRetrieve->itemIndex());
    o.custom = std::max(0, rgpCustom->itemIndex());
    o.fromRange = edtFromRange->text();
    o.toRange = edtToRange->text();
    o.zOptions = std::max(0, rgpZOptions->itemIndex());
    o.registerType = std::max(0, rgpRegType->itemIndex());
    o.consolidateType = valueAt(m_choices.consolidations, rgpConsOpt->itemIndex());
    o.registers = registerChecks();
    o.exportAutoPrint = chkPrintReport->isChecked();
    o.exportToFile = chkExportToFile->isChecked();
    o.exportFileName = cbExportFileName->currentText();
    o.exportFileOptions = std::max(0, rgpExportFileOptions->itemIndex());
    // A report without floating always gives 1, "Non-Floating"; an unchecked group would otherwise
    // come out of max as 0, which is "Floating".
    o.floating = m_choices.floating ? std::max(0, rgpFloating->itemIndex()) : 1;
    o.cashiers = checksOf(lstCashiers);
    return o;
}

// The family decides, by whether IRC is chosen, if a register is needed; one checked row is then
// enough. Without a family none is needed.
bool TfrmEcrRptOpt::FormCloseQuery() const
{
    const bool needsRegister = m_choices.family && m_choices.family->NeedsRegister(rgpRegType->itemIndex() == 1);
    return !needsRegister || registerChecks().contains(true);
}

// The first check that fails ends the attempt: the dialog stays open with the entries as they are,
// and nothing has been written to the report.
void TfrmEcrRptOpt::accept()
{
    if (!FormCloseQuery()) {
        platform::messageDlg(QStringLiteral("No Registers have been selected"), platform::MessageKind::Warning,
                             platform::MessageButton::Ok);
        return;
    }
    // Has to precede choices(), which takes the numbers from the register edits without asking
    // whether the typed text was in range.
    if (refuseRegisterTyped() || !rangeTaken())
        return;
    QString problem = choices().Problem();
    // The caller's check runs only when the options' own check found nothing. It may be unset, and
    // calling an empty std::function throws.
    if (problem.isEmpty() && CheckChoices)
        problem = CheckChoices(choices());
    if (!problem.isEmpty()) {
        platform::messageDlg(problem, platform::MessageKind::Warning, platform::MessageButton::Ok);
        return;
    }
    // The report is filled and the flag set before the dialog closes, so whoever waited for it
    // finds both ready.
    btnOKClick();
    m_confirmed = true;
    QDialog::accept();
}

bool TfrmEcrRptOpt::rangeTaken()
{
    // isHidden() reflects the group's own setVisible state and not whether the dialog is on
    // screen. "To" is read only after "From" has passed, so one box at a time is refused.
    return grpRange->isHidden() || (m_fromRange->taken() && m_toRange->taken());
}

// A register typed past the range stays in its box, as typed, and is refused here once per
// OK (Enter in the box is OK too): the poll never starts with another number in its place.
bool TfrmEcrRptOpt::refuseRegisterTyped()
{
    if (grpRegRange->isHidden())
        return false;
    // The first fault ends the loop: with both registers past the range, this OK names "Reg" and
    // the next one, once that is corrected, names "To".
    for (kit::DbSpinEdit* spin : {speFromReg, speToReg}) {
        const QString fault = spin->rangeFault(kRegisterRange);
        if (fault.isEmpty())
            continue;
        platform::messageDlg(fault, platform::MessageKind::Warning, platform::MessageButton::Ok);
        spin->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Fills the report first, so a failing INI file cannot keep the options from it. They are stored
// under the class name that loadMemory reads, so reports of one class share what is remembered.
void TfrmEcrRptOpt::btnOKClick()
{
    const RptOptions chosen = choices();
    chosen.ApplyTo(m_rpt, m_choices);
    try {
        chosen.Write(m_rpt.ClassName());
    } catch (const platform::IniError& e) {
        // The poll has its options; only remembering them for the next time failed.
        platform::showMessage(QString::fromUtf8(e.what()));
    }
}
