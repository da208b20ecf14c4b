#pragma once
// The TEC 1595's three switch files, eight switches an entry: the system options (50), the
// key status of the function keys (50) and the EFT key status of the media keys (15). Each
// screen shows the entries in a grid, a check box a switch, and above it the current entry's
// eight switches as check boxes labelled with what each does on the register; the labels
// follow the entry as the user moves. The file's default entries are added when the table
// lacks them (the system options only when it is empty); no entry can be added by hand. An
// entry number past the file's list (only the system options' number can be typed) is
// refused at its post with the file's reason, and labels its switches "Vacant".
#include "registers/tec1595/screens/tecgridscreens.h"

namespace kit {
class DbCheckBox;
}

class TfrmEcrPrgTEC1595OptionBits : public TfrmEcrPrgTEC1595Grid {
    Q_OBJECT
public:
    using CaptionOf = QString (*)(int entry, int bit);

    // chkBit1 ... chkBit8
    QList<kit::DbCheckBox*> chkBits;

    void FormShow() override;
    // The eight labels of the current entry.
    void showCaptions();

protected:
    TfrmEcrPrgTEC1595OptionBits(QWidget* Owner, QWidget* HostPanel, const tec1595screens::GridScreen& screen,
                                const char* numberField, CaptionOf captions);

private:
    QString m_numberField;
    CaptionOf m_captions;
};

class TfrmEcrPrgTECSystemOptions : public TfrmEcrPrgTEC1595OptionBits {
    Q_OBJECT
public:
    TfrmEcrPrgTECSystemOptions(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
};

class TfrmEcrPrgTec1595KeyStatus : public TfrmEcrPrgTEC1595OptionBits {
    Q_OBJECT
public:
    TfrmEcrPrgTec1595KeyStatus(QWidget* Owner, QWidget* HostPanel);
};

class TfrmEcrPrgTEC1595EFTKeyStatus : public TfrmEcrPrgTEC1595OptionBits {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595EFTKeyStatus(QWidget* Owner, QWidget* HostPanel);
};
