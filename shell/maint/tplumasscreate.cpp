#include "shell/maint/tplumasscreate.h"

#include "platform/desktop/dialogservice.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

TPLUMassCreate::TPLUMassCreate(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PLU Mass Create"));
    setModal(true);
    auto* form = new QFormLayout(this);
    cboTemplates = new QComboBox(this);
    edtStart = new QLineEdit(this);
    edtCount = new QLineEdit(this);
    for (QLineEdit* edit : {edtStart, edtCount})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+")), edit));
    form->addRow(QStringLiteral("Template"), cboTemplates);
    form->addRow(QStringLiteral("Start Code"), edtStart);
    form->addRow(QStringLiteral("Number of Items"), edtCount);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QDialogButtonBox::Ok);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TPLUMassCreate::~TPLUMassCreate() = default;

QVariant TPLUMassCreate::templateCode() const
{
    return cboTemplates->currentIndex() < 0 ? QVariant() : cboTemplates->currentData();
}

qint64 TPLUMassCreate::startCode() const { return m_fixedStart ? *m_fixedStart : edtStart->text().toLongLong(); }

void TPLUMassCreate::fixStartCode(qint64 start)
{
    m_fixedStart = start;
    edtStart->setValidator(nullptr);
    edtStart->setText(QStringLiteral("N/A"));
    edtStart->setEnabled(false);
}
int TPLUMassCreate::count() const { return edtCount->text().toInt(); }

void TPLUMassCreate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        kit::runGuarded([this] { FormShow(); });
}

void TPLUMassCreate::FormShow()
{
    cboTemplates->clear();
    if (tblToUse.databaseName().isEmpty())
        tblToUse.setDatabaseName(PollingDataPath);
    if (!tblToUse.isOpen())
        tblToUse.open();
    for (bool more = tblToUse.first(); more; more = tblToUse.next())
        cboTemplates->addItem(tblToUse.value(QStringLiteral("Description")).toString(),
                              tblToUse.value(QStringLiteral("TemplateCode")));
}

void TPLUMassCreate::btnOKClick()
{
    if (templateCode().isNull()) {
        reject();
        return;
    }
    bool startOk = false;
    bool countOk = false;
    startOk = m_fixedStart.has_value();
    if (!startOk)
        edtStart->text().toLongLong(&startOk);
    edtCount->text().toInt(&countOk);
    if (!startOk || !countOk) {
        platform::showMessage(QStringLiteral("Enter a start code and a number of items."));
        return;
    }
    accept();
}
