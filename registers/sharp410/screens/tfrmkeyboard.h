#pragma once
// The Sharp 410's and 420's keyboard screens: the keyboard table handed to the keyboard
// layout designer ("&View Keyboard") and written back from it.
//
// The register numbers its keys column by column, each column from the bottom up; the
// designer reads its key list column by column from the top down, so each column's
// positions go to it in reverse. A position the table lacks reaches the designer as an
// empty cell and comes back as a row; a position whose code no function list knows keeps
// that code unless the user changes, moves or removes its key.
#include "shell/keyboard/keyboardgeometry.h"
#include "shell/maint/tfrmbasemaint.h"

#include <QList>

class QButtonGroup;
class QGroupBox;
class QPushButton;

// What the designer is given for one model and paper.
struct SharpKeyboardLayout {
    bool twoParts = true;
    int cols1 = 0, rows1 = 0, cols2 = 0, rows2 = 0;
    double keyWidth = 0, keyHeight = 0, gapX = 0, gapY = 0, margin = 0;
    bool metric = false;
    QList<int> columns;   // positions in each register column, left to right

    int positions() const;
    // The 0-based positions in the designer's order: each column top down.
    QList<int> designerOrder() const;
    KeyboardMeasures measures() const;
};

// Paper: 0 "2 - 8 1/2 x 11 Sheets ( Letter )", 1 "1 - 11 x 17 or 8.5 x 14 Sheet ( Ledger/Legal )";
// the Sharp 410 has one layout whatever the paper.
SharpKeyboardLayout SharpKeyboardLayoutOf(bool sharp420, int paper);

class TfrmEcrPrgSharp410Keyboard : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410Keyboard(QWidget* Owner, QWidget* HostPanel);

    QGroupBox* rgpPaperSize;      // " Select Paper Size "
    QButtonGroup* paperButtons;   // its two items, ids 0 and 1
    QPushButton* btnKeyboard;     // "&View Keyboard"

    // Opens the table; fills the positions it lacks from the default keyboard file.
    void FormShow() override;
    // The designer on the keyboard, and its result written back to the table.
    virtual void btnKeyboardClick();

protected:
    virtual bool IsSharp420() const { return false; }
};

class TfrmEcrPrgSharp420Keyboard : public TfrmEcrPrgSharp410Keyboard {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410Keyboard::TfrmEcrPrgSharp410Keyboard;

protected:
    bool IsSharp420() const override { return true; }
};
