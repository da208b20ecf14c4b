#pragma once
// The TEC 1595's keyboard ("SFKC Table") and its ten programmable function keys.
//
// Keyboard: the key positions laid out in the keyboard designer, raised (90 keys, 6 rows of
// 15 columns) or flat (120 keys, 8 rows of 15), on letter sheets (two parts of 8 and 7
// columns) or one ledger or legal sheet, numbered down each column. The designer offers the
// register's functions: none, departments 1 to 60, every named function code and the
// numeric pad; the pad's ten positions show their digits. What the designer gives back is
// written to the first 90 or 120 positions in one go (a legend too long for the register's
// 16 characters refuses the whole write, saying so); a key whose code no function names
// (a vacant code) keeps that code unless the user changes the key. The default keyboards
// replace the table only when asked and confirmed; one that cannot be read leaves the
// keyboard as it was. A table short of positions on show gets the raised default's keys it
// lacks.
//
// Function keys: each of the ten keys a sequence of up to ten keyboard positions, chosen by
// their legends (positions 1 to 120 with a legend, read from the keyboard at each show;
// "None" for an empty step). A step holding a position without a legend shows as that
// position, never as another. No function key can be added or removed.
#include "registers/tec1595/screens/tecgridscreens.h"
#include "shell/keyboard/keyboardgeometry.h"
#include "shell/maint/tfrmbasemaint.h"

#include <vector>

class PaperSizeBox;
class QGroupBox;
class QPushButton;
struct TFunctionKey;
namespace kit {
class DbComboBox;
}

class TfrmEcrPrgTec1595SFKC : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgTec1595SFKC(QWidget* Owner, QWidget* HostPanel);

    PaperSizeBox* rgpPaperSize;
    QGroupBox* grpKeyboardType;      // "Keyboard Type"
    QPushButton* btnFlat;            // "Flat"
    QPushButton* btnRaised;          // "Raised"
    QPushButton* btnFlatDefault;     // "Flat: Load Default"
    QPushButton* btnRaisedDefault;   // "Raised: Load Default"

    void FormShow() override;
    // The designer on the flat or raised keyboard, and its answer written back.
    void btnRaisedClick(bool raised);
    void btnFlatDefaultClick() { loadDefault(false); }
    void btnRaisedDefaultClick() { loadDefault(true); }

    // The designer's function list: "" 0, "Dept 1" ... "Dept 60", the named codes 61 to 204,
    // "NumPad" 255.
    static std::vector<TFunctionKey> KeyFunctions();
    static int KeyCount(bool raised) { return raised ? 90 : 120; }
    // The layout of the keyboard on paper 0 (letter) or 1 (ledger/legal).
    static KeyboardMeasures Measures(bool raised, int paper);
    // The digit key position `position` (1-based) shows on the numeric pad; empty off the pad.
    static QString PadDigit(bool raised, int position);

private:
    void loadDefault(bool raised);
};

class TfrmEcrPrgTEC1595FunctionKeys : public TfrmEcrPrgTEC1595Grid {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595FunctionKeys(QWidget* Owner, QWidget* HostPanel);

    // "Key 1" ... "Key 10"
    QList<kit::DbComboBox*> cboKeys;

    void FormShow() override;

    // "None" 0, then each keyboard position 1 to 120 with a legend: "legend<TAB>position".
    static QStringList KeyChoices();

private:
    void showChoices(const QStringList& choices);
};
