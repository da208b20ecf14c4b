#pragma once
// The keyboard of a Sharp 600 or 700, laid out in the keyboard designer: the screen shows no
// grid, only the paper the layout is printed on and the button that opens the designer on
// the table's keys. The keyboard has two cells that are no keys, the receipt and journal
// windows; the key positions of the model are all handed over, a missing one as an empty
// cell. Positions the table lacks are filled from the model's default keyboard when the
// screen opens.
#include "shell/maint/tfrmbasemaint.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
struct KeyboardMeasures;

class TfrmEcrPrgSharp600Keyboard : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600Keyboard(QWidget* Owner, QWidget* HostPanel);

    QGroupBox* rgpPaperSize;
    QButtonGroup* paperSizes;   // 0: letter sheets, 1: one ledger or legal sheet
    QPushButton* btnKeyboard;

    // The table pointed at and opened; the model's default keyboard imported into the
    // positions it lacks ("There was an error accessing ..." when it cannot be read).
    void FormShow() override;
    // The designer on the table's keys, its answer written back.
    virtual void btnKeyboardClick();

    int paperSize() const;
    void setPaperSize(int item);
    // The designer's measures for the model and the chosen paper.
    KeyboardMeasures measures() const;

protected:
    virtual bool isSharp700() const { return false; }

private:
    void importDefaults();
};

class TfrmEcrPrgSharp700Keyboard : public TfrmEcrPrgSharp600Keyboard {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp600Keyboard::TfrmEcrPrgSharp600Keyboard;

protected:
    bool isSharp700() const override { return true; }
};
