#pragma once
// "Terminal Selection": the terminals of a networked system a programming file is sent to;
// the machine's family says which are active.
// Terminals the machine's terminal connection table marks inactive cannot be chosen; when the
// table cannot be read none can.
#include "engine/pendingdialogs.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class tEcrPrg;
class tMachine;

class TfrmTerminalSelection final : public QDialog {
    Q_OBJECT
public:
    TfrmTerminalSelection(QWidget* owner, tMachine& machine, const tEcrPrg& prg);

    // The file-name label and edit (the calendar shows them, the queue does not).
    void setFileNameVisible(bool visible);
    // The terminals checked now.
    TerminalChoice Selected() const;
    // Checks every active terminal ("Select All").
    void selectAll();

    std::array<QCheckBox*, 16> cbxTM{};
    QLabel* lblFileName = nullptr;
    QLineEdit* edtFileName = nullptr;

private:
    void readActiveTerminals(tMachine& machine);
    std::array<bool, 16> m_active{};
};
