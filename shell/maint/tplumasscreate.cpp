/*
 * Fills the template list from the table when the dialog is shown, reads the two typed numbers
 * through number boxes, and accepts only when both are taken. The limit on the count depends on
 * the start code, typed or fixed, and on the code rule, so it is worked out anew at each request.
 * After accept the caller reads templateCode, startCode and count; a code rule or fixed start is
 * meant to be set before the user types.
 */
#include "shell/maint/tplumasscreate.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/numberbox.h"
#include "shell/programstate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TPLUMassCreate::TPLUMassCreate(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PLU Mass Create"));
    setModal(true);
    auto* form = new QFormLayout(this);
    cboTemplates = new QComboBox(this);
    edtStart = new QLineEdit(this);
    edtCount = new QLineEdit(this);
    m_codeRule = kit::numberRule(0, 0);
    m_codeRule.ofRegister = false;
    // The rules go in as functions that read the current state, so a later setCodeRule or a
    // changed start code counts the next time a box asks.
    m_start = new kit::NumberBox(edtStart, QStringLiteral("Start Code"), [this] { return m_codeRule; });
    m_count = new kit::NumberBox(edtCount, QStringLiteral("Number of Items"), [this] { return countRule(); });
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

// A fixed start goes first, since its box then holds "N/A"; typed text that gives no number counts
// as 0.
qint64 TPLUMassCreate::startCode() const
{
    return m_fixedStart ? *m_fixedStart : m_start->read().units.value_or(0);
}

void TPLUMassCreate::fixStartCode(qint64 start)
{
    m_fixedStart = start;
    edtStart->setText(QStringLiteral("N/A"));
    edtStart->setEnabled(false);
}

void TPLUMassCreate::setCodeRule(const kit::NumberRule& rule)
{
    m_codeRule = rule;
}

// The cast loses nothing for a count OK has taken, as countRule never allows more than an int
// holds.
int TPLUMassCreate::count() const
{
    return int(m_count->read().units.value_or(0));
}

// With codes up to 9999 and a start of 9990, room is 9999 - 9990 + 1 = 10, so 0 to 10 items are
// taken. When the start cannot be read, lies past the last code, or codes have decimals, only the
// limit of an int remains.
kit::NumberRule TPLUMassCreate::countRule() const
{
    // the last code made is the register's too: as many as lie from the start to its last code
    qint64 most = std::numeric_limits<int>::max();
    QString outOfRange;
    std::optional<qint64> start = m_fixedStart;
    if (!start)
        if (const kit::TypedNumber typed = m_start->read(); typed.read())
            start = typed.units;
    if (start && m_codeRule.decimals == 0 && m_codeRule.most >= *start) {
        const qint64 room = m_codeRule.most - *start + 1;
        if (room < most) {
            most = room;
            outOfRange = QStringLiteral("from 0 to %1, as codes go up to %2").arg(most).arg(m_codeRule.most);
        }
    }
    kit::NumberRule rule = kit::numberRule(0, 0, most, outOfRange);
    rule.ofRegister = false;
    return rule;
}

void TPLUMassCreate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored;
    // filling the list again then would lose the user's choice.
    if (!event->spontaneous())
        kit::runGuarded([this] { FormShow(); });
}

void TPLUMassCreate::FormShow()
{
    cboTemplates->clear();
    // A database set by the caller is kept; the polling data is only the default.
    if (tblToUse.databaseName().isEmpty())
        tblToUse.setDatabaseName(PollingDataPath);
    if (!tblToUse.isOpen())
        tblToUse.open();
    // An empty table leaves the list empty, and OK then acts as Cancel.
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
    // A fixed start is not checked, as "N/A" is no number. The count is checked only once the
    // start has been taken, so one refusal is told at a time.
    if ((!m_fixedStart && !m_start->taken()) || !m_count->taken())
        return;
    accept();
}
