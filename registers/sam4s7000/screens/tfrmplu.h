#pragma once
// "PLU" of the Sam4s 7000: every PLU in a grid (several rows may be selected; the corner
// button selects or clears them all) over the pages "Polling 1" and "Polling 2" and the four
// inventory pages; the group, status group, linked WLU and recipe named from the machine's
// own tables ("N/A" for 0; the last three picked from their table by the button); "Tools"
// with "Mass Update", "Mass Create" (from the PLU templates, numbered on from the last PLU)
// and "Verify"; the data check that must pass before the screen closes after a change. A
// PLU the register cannot hold is refused at its post with the file's reason.
//
// A new PLU takes the number after the highest in the table whatever the grid shows, so a
// filtered grid never hands out a number twice.
#include "shell/maint/tfrmbaseplu.h"

class TfrmInvtItems;

class TfrmEcrPrgSam4s7000PLU : public TfrmBasePLU {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000PLU(QWidget* Owner, QWidget* HostPanel);

    QWidget* pnlPage1;                // "Polling 2"
    kit::DbEdit* edtNumber;           // shown only
    kit::DbComboBox* cbGroup;         // Group1: "Description<TAB>Number", "N/A" first
    kit::DbComboBox* cbStatusGroup;   // StatusGroup, its button picks from the status groups
    kit::DbComboBox* cbLinkWLU;       // LinkWLU, its button picks from the WLUs
    kit::DbComboBox* cbRecipeTable;   // RecipeTable, its button picks from the recipes
    TfrmInvtItems* InvtItems = nullptr;

    void FormShow() override;
    void tcPagesChange(int index);
    void grdDataIButtonClick();
    void cbStatusGroupDropDown();
    void cbLinkWLUDropDown();
    void cbRecipeTableDropDown();
    void MassCreate1Click() override;
    bool DataCheck() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    std::span<const PluFieldRule> Rules() const override;
    std::optional<qint64> MassCreateStart() override;

private:
    void fillLookups();
    QString m_statusGroupTable, m_wluTable, m_recipeTable;
};
