#pragma once
// The SRV parameters screens: the one row of the register's system options on three pages
// ("901-908", "909-916", "917-980") of check boxes and lists, grouped under the register's job
// numbers; the second ROM's screen adds its 13 options. The default row when the table is
// empty; a value the register cannot hold is refused at the post.
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemainttab.h"

#include <vector>

class TfrmEcrPrgSharp410SRVParameters : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410SRVParameters(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    // The controls of the first ROM's screen, or the second's.
    static std::vector<maint::OptionControl> Controls(bool secondRom);

protected:
    TfrmEcrPrgSharp410SRVParameters(QWidget* Owner, QWidget* HostPanel, bool secondRom);
};

class TfrmEcrPrgSharp410SRVParameters2A : public TfrmEcrPrgSharp410SRVParameters {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410SRVParameters2A(QWidget* Owner, QWidget* HostPanel);
};

class TfrmEcrPrgSharp420SRVParameters : public TfrmEcrPrgSharp410SRVParameters {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410SRVParameters::TfrmEcrPrgSharp410SRVParameters;
};

class TfrmEcrPrgSharp420SRVParameters2A : public TfrmEcrPrgSharp410SRVParameters2A {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410SRVParameters2A::TfrmEcrPrgSharp410SRVParameters2A;
};
