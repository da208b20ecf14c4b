#include "shell/polls/tfrmbaseconsoptions.h"

#include "shell/kit/dbdatetimeedits.h"

#include "engine/ecrrpt.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TfrmBaseConsOptions::kOptionsNotOk = QStringLiteral("Options Not OK");

namespace {

QGroupBox* group(const QString& title, QWidget* parent, QFormLayout*& form)
{
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    return box;
}

QLineEdit* numberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QIntValidator(0, 999999, edit));
    return edit;
}

bool wholeNumber(const QLineEdit* edit, int& value)
{
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    return ok;
}

}  // namespace

TfrmBaseConsOptions::TfrmBaseConsOptions(QWidget* Owner, const tEcrRpt& ReportObject) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Consolidating ") + ReportObject.GetReportName());
    auto* layout = new QVBoxLayout(this);
    QFormLayout* form = nullptr;

    layout->addWidget(group(QStringLiteral(" Date Range "), this, form));
    // dates typed whole, as every date box takes them
    dtStart = new kit::DbDateEdit(this);
    dtEnd = new kit::DbDateEdit(this);
    dtStart->setAccessibleName(QStringLiteral("Start Date"));
    dtEnd->setAccessibleName(QStringLiteral("End Date"));
    for (QDateEdit* d : {dtStart, dtEnd})
        d->setDate(QDate::currentDate());
    form->addRow(QStringLiteral("Start Date"), dtStart);
    form->addRow(QStringLiteral("End Date"), dtEnd);

    layout->addWidget(group(QStringLiteral(" Machine Range "), this, form));
    edtFromReg = numberEdit(this);
    edtToReg = numberEdit(this);
    form->addRow(QStringLiteral("First Machine"), edtFromReg);
    form->addRow(QStringLiteral("Last Machine"), edtToReg);

    layout->addWidget(group(QStringLiteral(" Store Range "), this, form));
    edtFromStore = numberEdit(this);
    edtToStore = numberEdit(this);
    form->addRow(QStringLiteral("First Store"), edtFromStore);
    form->addRow(QStringLiteral("Last Store"), edtToStore);

    layout->addWidget(group(QStringLiteral(" Poll Info "), this, form));
    cboType = new QComboBox(this);
    cboArea = new QComboBox(this);
    const quint32 mask = ReportObject.GetReportOptions();
    cboType->addItems(consolidation::pollTypes(mask));
    cboArea->addItems(consolidation::pollAreas(mask));
    form->addRow(QStringLiteral("Poll Type"), cboType);
    form->addRow(QStringLiteral("Poll Area"), cboArea);

    chkExport = new QCheckBox(QStringLiteral("Export to File"), this);
    layout->addWidget(chkExport);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    buttons->addStretch();
    for (QPushButton* b : {btnOK, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { platform::helpService().showTopic(QStringLiteral("reports")); });
}

void TfrmBaseConsOptions::btnOKClick()
{
    if (!kit::typedDatesTaken({dtStart, dtEnd}))
        return;
    const bool ok = wholeNumber(edtFromReg, FirstMachine) && wholeNumber(edtToReg, LastMachine)
                 && wholeNumber(edtFromStore, FirstStore) && wholeNumber(edtToStore, LastStore)
                 && LastMachine >= FirstMachine && LastStore >= FirstStore && dtEnd->date() >= dtStart->date();
    if (!ok) {
        platform::showMessage(kOptionsNotOk);
        return;
    }
    accept();
}

consolidation::Options TfrmBaseConsOptions::options() const
{
    consolidation::Options o;
    o.start = dtStart->date().startOfDay();   // not midnight where the clocks skip from 0:00 to 1:00
    o.end = QDateTime(dtEnd->date(), QTime(23, 59, 59));
    o.firstMachine = FirstMachine;
    o.lastMachine = LastMachine;
    o.firstStore = FirstStore;
    o.lastStore = LastStore;
    o.pollType = cboType->currentText();
    const QString area = cboArea->currentText();
    o.area = area.startsWith(QLatin1String("AREA ")) ? area.mid(5).toInt() : 0;
    o.exportToFile = chkExport->isChecked();
    return o;
}
