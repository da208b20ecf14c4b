#pragma once
// "Ledgrin Setup Area": the QuickBooks mode's setup screen. Its first tab names the version of
// QuickBooks the lists come from ([Ledgrin] "Version" and "ProVersion" of the program INI
// file, written as they are changed). Its "Import QB File" tab imports
// the lists QuickBooks exports (accounts, items, classes, customers, vendors, hourly pay
// items, employees) and shows them: the list of lists on the left, the chosen list's rows on
// the right, or the steps to export the file from QuickBooks while there are no lists yet.

#include "shell/kit/dbgrid.h"
#include "shell/maint/tfrmbasemainttab.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TQBSetupArea final : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    static const QStringList kInstructions;
    static const QStringList kVersions;   // "QuickBooks 2000" ... "QuickBooks 2005"

    TQBSetupArea(QWidget* Owner, QWidget* HostPanel);
    ~TQBSetupArea() override;

    void FormShow() override;
    void btnImportQBFileClick();
    void btnInstructionsClick();
    void tblToUseAfterScroll();

    QWidget* tsVersionInfo = nullptr;
    QButtonGroup* grpQBVersion = nullptr;
    QCheckBox* chkProVersion = nullptr;
    QWidget* tsImportQBFile = nullptr;
    kit::DbGrid* wwDBGrid1 = nullptr;   // the list of lists
    kit::DbGrid* grdDetail = nullptr;   // the chosen list (read-only)
    QWidget* pnlGrids = nullptr;
    QPlainTextEdit* pnlInfo = nullptr;
    QPushButton* btnInstructions = nullptr;
    QPushButton* btnImportQBFile = nullptr;

    QString detailTable() const { return m_detailTable; }

private:
    void buildVersionTab();
    void readVersion();
    void writeVersion();
    void showInstructions(bool on);
    void bindDetail(const QString& table);
    void reopenLists();

    std::unique_ptr<kit::DataTable> m_detail;
    kit::DataSource dsDetail;
    QString m_detailTable;
};
