#pragma once
// The preferences screen: the "Classes" page edits the class list (Class table) the PLU
// screens offer; the "Miscellaneous" page keeps the export and data-check switches in the
// program INI file, written when the page is left and when the screen closes.

#include "shell/maint/tfrmbasemainttab.h"

struct MiscPreferences;
class QCheckBox;
class QGroupBox;
class QRadioButton;
namespace kit {
class DbGrid;
class DbNavigator;
}  // namespace kit

class TfrmPrefsMaint : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmPrefsMaint(QWidget* Owner, QWidget* HostPanel);

    QWidget* tbClasses;                  // "Classes"
    QWidget* tbMisc;                     // "Miscellaneous"
    kit::DbGrid* grdData;
    kit::DbNavigator* wwDBNavigator1;
    QCheckBox* chkHeaders;               // "Include Headers"
    QCheckBox* chkTollimar;              // "Tollimar - (PLU Only)"
    QCheckBox* chkPLUDataCheck;          // "On PLU Table Exit"
    QCheckBox* chkTemplateDataCheck;     // "On Template Table Exit"
    QGroupBox* rgpExportFormat;          // " Report File Export Format "
    QList<QRadioButton*> rgpExportFormatItems;

    // The switches from the INI file; the Class table (made or brought up to date) in the
    // data folder with the class list as CurrentEcrPrg.
    void FormShow() override;
    // Writes the switches too.
    void FormClose(TCloseAction& Action) override;
    // "Record  n  of  N", n being N + 1 while a row is inserted.
    virtual void dsToUseDataChange();
    // Writes the five switches.
    virtual void tbMiscExit();

    MiscPreferences shownPreferences() const;

private:
    void showPreferences(const MiscPreferences& p);
    int m_page = 0;
};

// Installs the screen as the Polling mode's preferences.
void installPreferencesScreen();
