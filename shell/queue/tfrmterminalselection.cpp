/*
 * Lets the user tick which of 16 terminals receive a program file and returns the ticks as a
 * TerminalChoice. The constructor builds the boxes, then readActiveTerminals fills m_active from
 * the machine's family; that array decides which boxes are enabled, whether the first starts
 * ticked and what selectAll may tick. Selected reads the boxes themselves, with index 0 for
 * terminal 1.
 */
#include "shell/queue/tfrmterminalselection.h"

#include "engine/ecrfamily.h"
#include "engine/ecrprg.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "platform/desktop/dialogservice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTerminalSelection::TfrmTerminalSelection(QWidget* owner, tMachine& machine, const tEcrPrg& prg)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Terminal Selection"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selection Of Terminals"), this));
    lblFileName = new QLabel(QStringLiteral("Program: "), this);
    edtFileName = new QLineEdit(prg.GetPrgName(), this);
    edtFileName->setEnabled(false);
    layout->addWidget(lblFileName);
    layout->addWidget(edtFileName);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        cbxTM[i] = new QCheckBox(QString::number(i + 1), this);
        // The first name has a capital M and the others do not; lookups by object name are
        // case-sensitive.
        cbxTM[i]->setObjectName(i == 0 ? QStringLiteral("cbxTM1") : QStringLiteral("cbxTm%1").arg(i + 1));
        // Four boxes to a row: terminal 7 has i = 6 and lands in row 1, column 2.
        grid->addWidget(cbxTM[i], i / 4, i % 4);
    }
    layout->addLayout(grid);
    auto* btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmTerminalSelection::selectAll);
    layout->addWidget(btnSelectAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last because it enables and ticks boxes that must already exist.
    readActiveTerminals(machine);
}

void TfrmTerminalSelection::readActiveTerminals(tMachine& machine)
{
    // Stays in force when the family is unknown or returns no terminal table at all, so all 16 can
    // then be chosen.
    m_active.fill(true);
    const tMachineContext context = tMachineContext::Of(machine.MachineId());
    const tEcrFamily* family = EcrFamilies().find(context.Mfg);
    if (const std::optional<TerminalTable> terminals = family ? family->ReadTerminals(context) : std::nullopt) {
        // A table that cannot be read offers no terminal: a send must not reach terminals
        // that may not exist.
        m_active = terminals->failure.isEmpty() ? terminals->active : std::array<bool, 16>{};
        if (!terminals->failure.isEmpty())
            platform::showMessage(terminals->failure);
    }
    for (int i = 0; i < 16; ++i)
        cbxTM[i]->setEnabled(m_active[i]);
    // With terminals 3 and 16 active, nothing starts ticked.
    cbxTM[0]->setChecked(m_active[0]);
}

void TfrmTerminalSelection::setFileNameVisible(bool visible)
{
    lblFileName->setVisible(visible);
    edtFileName->setVisible(visible);
}

TerminalChoice TfrmTerminalSelection::Selected() const
{
    TerminalChoice choice{};
    for (int i = 0; i < 16; ++i)
        choice[i] = cbxTM[i]->isChecked();
    return choice;
}

void TfrmTerminalSelection::selectAll()
{
    for (int i = 0; i < 16; ++i)
        if (m_active[i])
            cbxTM[i]->setChecked(true);
}
