#pragma once
// The Casio 8500's PLU template screen: the PLU screen over the templates, keyed by
// "Template Code"; templates are added and deleted freely (no allocation), only the three
// polling pages are shown, "Verify" is for PLUs only, nothing is checked when it closes, and
// "Template Update" (which updates PLUs) is not offered.
#include "registers/casio8500/screens/tfrmplu.h"

class TfrmEcrPrgCasio8500PLUTemplate : public TfrmEcrPrgCasio8500Plu {
    Q_OBJECT
public:
    TfrmEcrPrgCasio8500PLUTemplate(QWidget* Owner, QWidget* HostPanel);
    bool IsTemplateTable() const override { return true; }
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void Verify1Click() override;

protected:
    bool MatchesAllocation() const override { return false; }
    QList<kit::GridColumn> GridColumns() const override;
    std::span<const PluFieldRule> Rules() const override { return {}; }
    bool RefreshesClasses() const override { return false; }
    bool SearchesDuplicates() const override { return false; }
};
