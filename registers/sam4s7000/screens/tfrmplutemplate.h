#pragma once
// "PLU Template" of the Sam4s 7000: the PLU screen over the template table, the code box
// ("Template") on TemplateCode, the number hidden, the two polling pages only. A new template
// takes the code after the last (NextTemplateCode, kept at the last template's + 1 when shown
// and after each delete), and every post keeps Number equal to the code. Verify and the close
// run the template's own check (the PLU's tests but the code, no duplicate search); there is
// no Mass Create, as a template is not made from a template.
#include "registers/sam4s7000/screens/tfrmplu.h"

#include <vector>

class TfrmEcrPrgSam4s7000PLUTemplate : public TfrmEcrPrgSam4s7000PLU {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000PLUTemplate(QWidget* Owner, QWidget* HostPanel);
    bool IsTemplateTable() const override { return true; }
    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void MassCreate1Click() override {}
    void tblToUseAfterDelete();

protected:
    std::span<const PluFieldRule> Rules() const override;
    bool RefreshesClasses() const override { return false; }
    bool SearchesDuplicates() const override { return false; }

private:
    mutable std::vector<PluFieldRule> m_rules;
};
