#pragma once
// "Report Options - <report name>": the options of one poll of one report. It offers only
// what the report's option mask allows, starts from the choices last confirmed for the
// report's class (program INI file) and, on OK, writes the choice into the report object
// (ReportOption values, range values, consolidation and floating flags) and remembers it.
// The pending queue opens it without, the calendar with the export and print group.

#include "engine/ecrrptoptions.h"

#include <QDialog>
#include <functional>
#include <optional>

class OptionGroup;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class tEcrRpt;
namespace kit {
class DbSpinEdit;
class NumberBox;
}

class TfrmEcrRptOpt final : public QDialog {
    Q_OBJECT
public:
    // `flag` non-zero shows the " Export / Print Options" group. The dialog starts from
    // `start` when given (a stored job's options), else from the remembered choices.
    TfrmEcrRptOpt(QWidget* owner, int flag, tEcrRpt& rpt, const std::optional<RptOptions>& start = std::nullopt);

    // Runs the dialog for `rpt` through the dialog service. After OK: `rpt` holds the
    // options and the choices made come back (the export and print ones among them);
    // nothing after Cancel.
    static std::optional<RptOptions> Execute(QWidget* owner, int flag, tEcrRpt& rpt);

    // OK: refuses with a message while the register list needs a check, a register typed
    // lies past the Register Range or a range is no number; otherwise fills the report, remembers the choices and closes.
    void accept() override;
    bool confirmed() const { return m_confirmed; }
    // What the controls hold now.
    RptOptions choices() const;
    // A caller's own check of the choices on OK: a non-empty text refuses them with it.
    std::function<QString(const RptOptions&)> CheckChoices;

    // The controls, for the callers' tests.
    OptionGroup* rgpArea = nullptr;
    OptionGroup* rgpPrint = nullptr;
    QGroupBox* grpRegRange = nullptr;
    kit::DbSpinEdit* speFromReg = nullptr;   // a number typed past the range stays, refused on OK
    kit::DbSpinEdit* speToReg = nullptr;
    OptionGroup* rgpRetrieve = nullptr;
    OptionGroup* rgpCustom = nullptr;
    QGroupBox* grpRange = nullptr;
    QLineEdit* edtFromRange = nullptr;
    QLineEdit* edtToRange = nullptr;
    OptionGroup* rgpMode = nullptr;
    OptionGroup* rgpFloating = nullptr;
    OptionGroup* rgpZOptions = nullptr;
    OptionGroup* rgpRegType = nullptr;
    QWidget* pnlConsolidation = nullptr;   // the register list and the consolidation options
    QGroupBox* grpConsolidate = nullptr;
    QListWidget* lstRegisters = nullptr;
    OptionGroup* rgpConsOpt = nullptr;
    QWidget* pnlFloat = nullptr;           // the cashier list
    QListWidget* lstCashiers = nullptr;
    QGroupBox* grpExport = nullptr;
    QCheckBox* chkPrintReport = nullptr;
    QCheckBox* chkExportToFile = nullptr;
    QLabel* lblExportFileName = nullptr;
    QComboBox* cbExportFileName = nullptr;
    OptionGroup* rgpExportFileOptions = nullptr;

private:
    void buildControls();
    void FormCreate(const std::optional<RptOptions>& start);
    void loadMemory(const std::optional<RptOptions>& start);
    void restoreRegisters(const QList<bool>& stored);
    void setRegisterItems(const QStringList& items, const QList<bool>& checks);
    QList<bool> registerChecks() const;
    bool FormCloseQuery() const;
    bool refuseRegisterTyped();
    // The custom range's ends, when it is shown: each read as typed, refused naming its box.
    bool rangeTaken();
    void btnOKClick();
    void rgpRegTypeClick();
    void rgpCustomClick();
    void rgpFloatingClick();
    void cbExportFileNameDropDown();
    void cbxExportFileClick();
    // A click on the register list of a family with a selection rule.
    void lstRegistersClickCheck(int row);
    void disableInactiveTerminals();

    tEcrRpt& m_rpt;
    RptOptChoices m_choices;
    bool m_selectionRule = false;     // the family's selection rule is bound to the register list
    bool m_inSelectionRule = false;
    bool m_confirmed = false;
    kit::NumberBox* m_fromRange = nullptr;
    kit::NumberBox* m_toRange = nullptr;
};
