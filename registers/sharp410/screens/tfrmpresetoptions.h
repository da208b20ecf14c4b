#pragma once
// The preset options screens: the one row of the register's second set of settings, two
// columns of check boxes and a column of edit boxes and lists; the second ROM's screen adds
// its five options. The three access codes show dots until "Show" is pressed, and a printout
// of the screen never shows them. The default row when the table is empty; a value the
// register cannot hold is refused at the post.
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemaint.h"

#include <vector>

class TfrmEcrPrgSharp410PresetOptions : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PresetOptions(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void btnPrintClick() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    // The controls of the first ROM's screen, or the second's.
    static std::vector<maint::OptionControl> Controls(bool secondRom);

protected:
    TfrmEcrPrgSharp410PresetOptions(QWidget* Owner, QWidget* HostPanel, bool secondRom);
};

class TfrmEcrPrgSharp410PresetOptions2A : public TfrmEcrPrgSharp410PresetOptions {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PresetOptions2A(QWidget* Owner, QWidget* HostPanel);
};

class TfrmEcrPrgSharp420PresetOptions : public TfrmEcrPrgSharp410PresetOptions {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PresetOptions::TfrmEcrPrgSharp410PresetOptions;
};

class TfrmEcrPrgSharp420PresetOptions2A : public TfrmEcrPrgSharp410PresetOptions2A {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PresetOptions2A::TfrmEcrPrgSharp410PresetOptions2A;
};
