/*
 * Sets up three grid screens over the machine's program tables. On show, each points tblToUse at
 * its table before the base class's FormShow runs, opens it if it is still closed, lays out the
 * columns and then fills an empty table with defaults. On post, the base class's handler runs
 * first, and the row is then tested against what the register can hold. The order in FormShow
 * matters: the fill needs an open table, and the new-row handler in force at that moment applies
 * to the inserted rows.
 */
#include "registers/sharp600/screens/tfrmtexts.h"

#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"

#include <QToolButton>

namespace {

// The lines are the register's: neither inserted nor deleted here.
void hideInsertAndDelete(kit::DbNavigator* navigator)
{
    navigator->button(kit::DbNavigator::Insert)->hide();
    navigator->button(kit::DbNavigator::Delete)->hide();
    // Hiding takes away only the button, so the delete action is disallowed as well.
    navigator->setAllowed(kit::DbNavigator::Delete, false);
}

} // namespace

// --- function texts ---------------------------------------------------------------------------

TfrmEcrPrgSharp600FunctionText::TfrmEcrPrgSharp600FunctionText(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Function Text"));
}

void TfrmEcrPrgSharp600FunctionText::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGrid::FormShow();
    // Opened here only if the base class's FormShow has left it closed, since the fill below needs
    // an open table.
    if (!tblToUse.isOpen())
        tblToUse.open();
    grdData->setColumns(TitledColumns({{"FunctionNumber", "Function Number"},
                                {"Label", "Label"},
                                {"Description", "Description"},
                                {"Default", "Default Text"}}));
    // the texts are the register's whole list: a new row gets no defaults
    tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(tblToUse);
    // A fill can leave the cursor on the last row inserted, so the grid is put back to the top.
    tblToUse.first();
}

void TfrmEcrPrgSharp600FunctionText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- logo lines -------------------------------------------------------------------------------

TfrmEcrPrgSharp600LogoText::TfrmEcrPrgSharp600LogoText(QWidget* Owner, QWidget* HostPanel) : TfrmBaseLogo(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Logo Text"));
    hideInsertAndDelete(wwDBNavigator1);
}

void TfrmEcrPrgSharp600LogoText::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseLogo::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    grdData->setColumns(TitledColumns({{"Number", "Number"}, {"Text", "Text"}}));
    // the new-row handler stays: it holds the lines to the register's 15
    InsertDefaultsWhenEmpty(tblToUse);
}

void TfrmEcrPrgSharp600LogoText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseLogo::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- VP lines ---------------------------------------------------------------------------------

TfrmEcrPrgSharp600VPText::TfrmEcrPrgSharp600VPText(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("VP Text"));
    hideInsertAndDelete(wwDBNavigator1);
}

void TfrmEcrPrgSharp600VPText::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGrid::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    grdData->setColumns(TitledColumns({{"VPNumber", "VP Number"}, {"VPText", "VP Text"}}));
    // Cleared before the fill, so that no new-row handler changes the default rows as they go in.
    tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(tblToUse);
}

void TfrmEcrPrgSharp600VPText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
