#pragma once
// The PLU template screen of the Sharp 600 and 700 ("PLU/UPC Template"): the PLU screen over
// the template table, the code kept in TemplateCode under "Template Number", only the two
// polling pages, no data check (Verify says it is for PLUs only) and no Mass Create (a
// template is not made from a template). New templates take the program-wide next template
// number, kept at the last template's + 1 when shown and after each delete.
#include "registers/sharp600/screens/tfrmplu.h"

class TfrmEcrPrgSharp600PLUTemplate : public TfrmEcrPrgSharp600PLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600PLUTemplate(QWidget* Owner, QWidget* HostPanel);
    bool IsTemplateTable() const override { return true; }
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void Verify1Click() override;
    void MassCreate1Click() override {}
    void tblToUseAfterDelete();
};
