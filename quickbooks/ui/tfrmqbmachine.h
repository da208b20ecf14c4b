#pragma once
// "Ledgrin Machine": shows one machine of Machine (its id, maker, model and ROM version,
// read-only) and makes it the machine whose data the QuickBooks mode maps and exports. The
// status bar then shows it.

#include "shell/maint/tfrmbasemaint.h"

class QTableWidget;
namespace qb {
class TdmQB;
}

class TfrmQBMachine final : public TfrmBaseMaint {
    Q_OBJECT
public:
    static const QStringList kRows;   // "Machine ID", "Manufacturer", "Model", "ROM Version"

    // RecNo: 1 for the first Machine row; -1 when no machine was clicked.
    TfrmQBMachine(QWidget* Owner, int RecNo, QWidget* HostPanel, qb::TdmQB& dm);

    // Shows the machine and chooses it; when there is no such row it says "You currently do
    // not have any Machines set up in Polling!" and the choice stays as it was.
    void FormShow() override;
    bool machineChosen() const { return m_chosen; }
    QString programId() const { return m_programId; }
    QString shownValue(int row) const;

    QTableWidget* diMachine = nullptr;

private:
    qb::TdmQB& m_dm;
    int m_recNo;
    QString m_programId;
    bool m_chosen = false;
};
