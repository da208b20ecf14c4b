#pragma once
// "PLU Mass Create": a template (one item per row of the template table: its Description,
// storing its TemplateCode), a start code and a number of codes. The calling screen creates
// the PLUs. OK without a template acts as Cancel. The start code and the count are read as
// every typed number is: a code the register's PLU file takes, a count whose last code it
// takes too; what is not is refused as its box is left and at OK, the dialog kept open.

#include "shell/kit/datatable.h"
#include "shell/kit/numberreader.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace kit {
class NumberBox;
}

class TPLUMassCreate : public QDialog {
    Q_OBJECT
public:
    explicit TPLUMassCreate(QWidget* parent = nullptr);
    ~TPLUMassCreate() override;

    QComboBox* cboTemplates;   // "Template"
    QLineEdit* edtStart;       // "Start Code"
    QLineEdit* edtCount;       // "Number of Items"
    QPushButton* btnOK;
    QPushButton* btnCancel;
    kit::DataTable tblToUse;   // the template table (name set by the caller)

    QVariant templateCode() const;   // null without a choice
    qint64 startCode() const;
    // For registers that number the new PLUs on from their last one: "Start Code" shows
    // "N/A", cannot be typed in, and the run starts at `start`.
    void fixStartCode(qint64 start);
    // The codes the register's PLU file takes (whole numbers from 0 unless told).
    void setCodeRule(const kit::NumberRule& rule);
    int count() const;

    // Lists the templates of the table in table order.
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    kit::NumberRule countRule() const;

    std::optional<qint64> m_fixedStart;
    kit::NumberRule m_codeRule;
    kit::NumberBox* m_start;
    kit::NumberBox* m_count;
};
