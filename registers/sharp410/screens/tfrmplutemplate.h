#pragma once
// The Sharp 410's PLU template screens (and the Sharp 420's): the PLU screens over the
// template table, with only the settings page, the template number in place of the PLU
// code, a check of their own, and the program-wide next template code kept at the last
// code + 1 when shown and after each delete.
#include "registers/sharp410/screens/tfrmplu.h"

class TfrmEcrPrgSharp410PLUTemplate : public TfrmEcrPrgSharp410PLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PLUTemplate(QWidget* Owner, QWidget* HostPanel);
    bool IsTemplateTable() const override { return true; }
    void FormShow() override;
    void tblToUseAfterDelete();

protected:
    QList<kit::GridColumn> GridColumns() const override;
    std::span<const PluFieldRule> Rules() const override;
    bool RefreshesClasses() const override { return false; }
    bool SearchesDuplicates() const override { return false; }
    void SetMasks() override;
};

class TfrmEcrPrgSharp410PLUTemplate2A : public TfrmEcrPrgSharp410PLU2A {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410PLUTemplate2A(QWidget* Owner, QWidget* HostPanel);
    bool IsTemplateTable() const override { return true; }
    void FormShow() override;
    void tblToUseAfterDelete();

protected:
    QList<kit::GridColumn> GridColumns() const override;
    std::span<const PluFieldRule> Rules() const override;
    // The code's type is the template's own choice: no code test.
    std::unique_ptr<EPLUException> CheckRow() override { return CheckRules(Rules()); }
    bool RefreshesClasses() const override { return false; }
    bool SearchesDuplicates() const override { return false; }
    void SetMasks() override;
};

class TfrmEcrPrgSharp420PLUTemplate : public TfrmEcrPrgSharp410PLUTemplate {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PLUTemplate::TfrmEcrPrgSharp410PLUTemplate;
};

class TfrmEcrPrgSharp420PLUTemplate2A : public TfrmEcrPrgSharp410PLUTemplate2A {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410PLUTemplate2A::TfrmEcrPrgSharp410PLUTemplate2A;
};
