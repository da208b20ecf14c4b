#pragma once
// The Sam4s 7000's and 7040's "Keyboard" screens: the user picks a paper size and one of the
// five keyboard levels, the level's keys go to the keyboard layout designer and come back
// into the table. No grid; the record counter is hidden.
//
// The designer offers the 253 key functions, "NLU" (code 512) and "WLU" (768). The 7000
// shows 160 key cells (16 columns of 10), the 7040 90 (15 of 6); the 7040's positions 91 to
// 160 stay as they are. The receipt feed key (position 1) and the journal feed key (11 on the
// 7000, 7 on the 7040) always keep their codes, 9990 and 9991, whatever the user puts there;
// a feed code put anywhere else becomes "no function" (0), as the register would otherwise
// get its keys out of place. A level's row missing from the table is added. A table of fewer
// than 800 rows gets the default keyboard's keys it lacks when the screen opens; one that
// cannot be read says so and the screen shows what the table holds.
#include "shell/keyboard/keyboardgeometry.h"
#include "shell/maint/tfrmbasemaint.h"

#include <QList>
#include <vector>

class PaperSizeBox;
class QGroupBox;
class QLabel;
class QPushButton;
struct TFunctionKey;

class TfrmEcrPrgSam4s7000Keyboard : public TfrmBaseMaint {
    Q_OBJECT
public:
    static constexpr int kFullTable = 800;

    TfrmEcrPrgSam4s7000Keyboard(QWidget* Owner, QWidget* HostPanel);

    QLabel* lblNLUMessage;
    PaperSizeBox* rgpPaperSize;
    QGroupBox* grpLevel;               // " Select Keyboard Level "
    QList<QPushButton*> btnLevels;     // btnLevel1 .. btnLevel5, "Level 1" .. "Level 5"

    void FormShow() override;
    // The level of the button that sent it ("btnLevel1" ... "btnLevel5"; any other: 0, no
    // row) through the designer and back into the table.
    void btnLevel1Click(QObject* sender);

    // The designer's function list: 1 to 253 by name, "NLU" 512, "WLU" 768, then "" for a key
    // without a function (0).
    std::vector<TFunctionKey> KeyFunctions() const;
    // The layout on paper 0 (letter, two sheets) or 1 (ledger or legal, one sheet).
    virtual KeyboardMeasures Measures(int paper) const;
    // The screen's name of function `code`.
    virtual QString KeyName(int code) const;
    virtual int KeyCells() const { return 160; }
    virtual int JournalFeedPosition() const { return 11; }
};

class TfrmEcrPrgSam4s7040Keyboard : public TfrmEcrPrgSam4s7000Keyboard {
    Q_OBJECT
public:
    using TfrmEcrPrgSam4s7000Keyboard::TfrmEcrPrgSam4s7000Keyboard;

    KeyboardMeasures Measures(int paper) const override;
    QString KeyName(int code) const override;
    int KeyCells() const override { return 90; }
    int JournalFeedPosition() const override { return 7; }
};
