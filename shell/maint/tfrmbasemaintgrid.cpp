/*
 * Builds a maintenance screen around a data grid and ties grid, navigator, incremental search and
 * record counter to one table through the shared data source dsToUse. The constructor makes and
 * wires the widgets, showing the screen opens the table, and an accepted close shuts it. Navigator
 * buttons pass through a hook that may act first or replace the navigator's own action. A title
 * click selects an existing index rather than sorting rows, and the clicked column and direction
 * live in statics that the title arrows are drawn from.
 */
#include "shell/maint/tfrmbasemaintgrid.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/filterdialog.h"
#include "shell/kit/incrementalsearch.h"
#include "shell/kit/locatedialog.h"
#include "shell/maint/programtable.h"
#include "shell/programstate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

using kit::DataTable;
using State = DataTable::State;

bool CopyingRecord = false;

QString TfrmBaseMaintGrid::SortField;
bool TfrmBaseMaintGrid::SortAscending = true;

TfrmBaseMaintGrid::TfrmBaseMaintGrid(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    // The statics outlive a screen, so without this reset a new grid could start with an arrow for
    // a column clicked in an earlier one.
    SortAscending = true;
    SortField.clear();

    // The cast is unchecked: pnlNavigator must already have a QHBoxLayout, since insertWidget
    // below places the controls by position, ahead of what the strip already holds.
    auto* nav = static_cast<QHBoxLayout*>(pnlNavigator->layout());
    btnSearch = new QToolButton(pnlNavigator);
    btnSearch->setText(QStringLiteral("Filter"));
    btnSearch->setToolTip(QStringLiteral("Filter records"));
    SpeedButton1 = new QToolButton(pnlNavigator);
    SpeedButton1->setText(QStringLiteral("Find"));
    SpeedButton1->setToolTip(QStringLiteral("Find record"));
    for (QToolButton* b : {btnSearch, SpeedButton1}) {
        b->setAutoRaise(true);
        // Without focus on click, these buttons leave the keyboard where the user had it.
        b->setFocusPolicy(Qt::NoFocus);
    }
    Label18 = new QLabel(QStringLiteral("Search"), pnlNavigator);
    wwIncrementalSearch1 = new kit::IncrementalSearch(pnlNavigator);
    wwIncrementalSearch1->setMaximumWidth(140);
    wwDBNavigator1 = new kit::DbNavigator(pnlNavigator);
    nav->insertWidget(0, btnSearch);
    nav->insertWidget(1, SpeedButton1);
    nav->insertWidget(2, Label18);
    nav->insertWidget(3, wwIncrementalSearch1);
    nav->insertWidget(4, wwDBNavigator1);

    grdData = new kit::DbGrid(pnlBase);
    pnlBase->layout()->addWidget(grdData);
    wwFilterDialog1 = new kit::FilterDialog(this);
    wwLocateDialog1 = new kit::LocateDialog(this);

    wwDBNavigator1->setDataSource(&dsToUse);
    wwIncrementalSearch1->setDataSource(&dsToUse);
    grdData->setDataSource(&dsToUse);
    grdData->calcTitleImage = [this](const QString& field) { return grdDataCalcTitleImage(field); };

    // The result decides whether the navigator goes on with its own action. The page handlers only
    // set the step and let the move follow; delete may return false because it has done the work
    // itself.
    wwDBNavigator1->beforeAction = [this](kit::DbNavigator::Button b) {
        switch (b) {
        case kit::DbNavigator::PriorPage: wwDBNavigator1PriorPageClick(); return true;
        case kit::DbNavigator::NextPage: wwDBNavigator1NextPageClick(); return true;
        case kit::DbNavigator::Delete: return wwDBNavigator1DeleteClick();
        default: return true;
        }
    };
    connect(grdData, &kit::DbGrid::titleButtonClick, this,
            [this](const QString& field) { kit::runGuarded([&] { grdDataTitleButtonClick(field); }); });
    connect(grdData, &kit::DbGrid::keyUp, this, [this](QKeyEvent* e) { grdDataKeyUp(e); });
    connect(&dsToUse, &kit::DataSource::dataChange, this, [this] { dsToUseDataChange(); });
    connect(btnSearch, &QToolButton::clicked, this, [this] { btnSearchClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TfrmBaseMaintGrid::FormShow()
{
    TfrmBaseMaint::FormShow();
    // A screen that opened its table itself keeps the folder it chose.
    if (!tblToUse.isOpen()) {
        tblToUse.setDatabaseName(PollingDataPath);
        tblToUse.open();
    }
}

void TfrmBaseMaintGrid::FormClose(TCloseAction& Action)
{
    TfrmBaseMaint::FormClose(Action);
    // caNone means the close was refused, so the screen stays up and still needs its table open.
    if (Action == TCloseAction::caNone)
        return;
    tblToUse.close();
}

void TfrmBaseMaintGrid::SetFieldMask(const QString& FieldName, const QString& Mask, bool Flag1, bool Flag2,
                                     kit::DbGrid* Grid, kit::DbEdit* Edit)
{
    if (Grid)
        Grid->setPictureMask(FieldName, Mask, Flag1, Flag2);
    if (Edit)
        Edit->setPictureMask(Mask, Flag1, Flag2);
}

const platform::IndexDef* TfrmBaseMaintGrid::sortIndexFor(const QString& FieldName) const
{
    // Compares positions in the joined list. For "Number;Type" the semicolon is at 6: "Number" at
    // 0 matches, "Type" at 7 does not. "Price" matches "Price1;Code" at 0. With a single field
    // there is no semicolon and a hit anywhere counts.
    for (const platform::IndexDef& index : tblToUse.schema().indexes) {
        const QString fields = index.fields.join(QLatin1Char(';'));
        const int at = int(fields.indexOf(FieldName));   // case-sensitive, part of a name counts
        const int semicolon = int(fields.indexOf(QLatin1Char(';')));
        if (at >= 0 && (semicolon < 0 || at < semicolon))
            return &index;
    }
    return nullptr;
}

// The order follows the first index led by the column; the direction only flips the arrow.
void TfrmBaseMaintGrid::grdDataTitleButtonClick(const QString& AFieldName)
{
    // A new column starts ascending; the same title again only flips the flag. This also happens
    // for a column no index leads, which then shows no arrow while the rows keep their previous
    // order.
    if (AFieldName != SortField) {
        SortAscending = true;
        SortField = AFieldName;
    } else {
        SortAscending = !SortAscending;
    }
    // The name check skips reordering when the index is already current, as on a second click on
    // the same title. The bookmark has to be taken before the index changes.
    if (const platform::IndexDef* index = sortIndexFor(AFieldName); index && index->name != tblToUse.indexName()) {
        // the rows take the new order; the record the user is on stays the one chosen
        const kit::Bookmark chosen = tblToUse.bookmark();
        tblToUse.setIndexName(index->name);
        tblToUse.gotoBookmark(chosen);
    }
    wwIncrementalSearch1->setSearchField(AFieldName);
    grdData->setCurrentField(AFieldName);
    // Comes after the statics are set, because grdDataCalcTitleImage reads them to choose each
    // arrow.
    grdData->refreshTitleImages();
}

int TfrmBaseMaintGrid::grdDataCalcTitleImage(const QString& AFieldName)
{
    // -1 means no arrow; otherwise 1 is ascending and 0 descending.
    if (AFieldName != SortField || !sortIndexFor(AFieldName))
        return -1;
    return SortAscending ? 1 : 0;
}

// Ctrl with A, or with the keypad's 1, selects every row of a multi-selection grid.
void TfrmBaseMaintGrid::grdDataKeyUp(QKeyEvent* event)
{
    if (!grdData->multiSelect() || !(event->modifiers() & Qt::ControlModifier))
        return;
    // The modifier tells the keypad's 1 from the one in the top row, which shares its key code.
    const bool keypadOne = event->key() == Qt::Key_1 && (event->modifiers() & Qt::KeypadModifier);
    if (event->key() == Qt::Key_A || keypadOne) {
        grdData->tableModel()->totalRows();
        grdData->selectAll();
    }
}

void TfrmBaseMaintGrid::dsToUseDataChange()
{
    if (!tblToUse.isOpen())
        return;
    kit::runGuarded([this] {
        const int count = tblToUse.recordCount();
        // A row being inserted is not yet in the count, so with five stored records the label
        // reads "Record 5 of 5" until it is posted or cancelled.
        const int n = tblToUse.state() == State::Insert ? count : tblToUse.recNo();
        lblRecordCount->setText(QStringLiteral("Record  %1  of  %2").arg(n).arg(count));
    });
}

void TfrmBaseMaintGrid::btnSearchClick()
{
    if (!tblToUse.isOpen())
        return;
    // The dialog carries the name of the table it was last bound to, so setTable runs again only
    // when that name differs.
    if (wwFilterDialog1->property("boundTo").toString() != tblToUse.tableName()) {
        wwFilterDialog1->setTable(&tblToUse);
        wwFilterDialog1->setProperty("boundTo", tblToUse.tableName());
    }
    wwFilterDialog1->execute();
}

void TfrmBaseMaintGrid::SpeedButton1Click()
{
    wwLocateDialog1->setGrid(grdData);
    wwLocateDialog1->execute();
}

void TfrmBaseMaintGrid::wwDBNavigator1PriorPageClick()
{
    // Runs before the move and is worked out on each click, as the grid's height can change. One
    // row less than is visible keeps a row of the old page in view: 10 visible rows give a step of
    // 9.
    wwDBNavigator1->setPageSize(grdData->visibleRowCount() - 1);
}

void TfrmBaseMaintGrid::wwDBNavigator1NextPageClick()
{
    wwDBNavigator1->setPageSize(grdData->visibleRowCount() - 1);
}

bool TfrmBaseMaintGrid::wwDBNavigator1DeleteClick()
{
    // With at most one row marked no question is asked here. Answering No also returns true, so
    // the navigator then carries on with its own delete of the current row, with its own question.
    const QList<kit::Bookmark> marks = grdData->selectedBookmarks();
    if (marks.size() <= 1
        || platform::messageDlg(QStringLiteral("Delete Records?"), platform::MessageKind::Confirmation,
                                platform::MessageButton::Yes | platform::MessageButton::No)
               != platform::MessageButton::Yes)
        return true;
    // Row ids are gathered up front because they identify the records themselves, not their places
    // in the grid.
    QList<qint64> rows;
    for (const kit::Bookmark& mark : marks)
        rows << mark.rowId;
    // every selected row or none: one write, whatever refuses a row half way
    if (RemoveRowsTold(tblToUse, rows, QStringLiteral("The selected records"), QStringLiteral("Mass Delete"),
                       QStringLiteral("Deleting")))
        grdData->unselectAll();
    // Returned even when the removal failed, or the navigator would go on to delete the current
    // row. After a failure the selection is left as it was.
    return false;
}

// Stamps first; a copied row keeps what it copied; a screen that takes no programming
// defaults stops there; others fill the new row from their programming object.
void TfrmBaseMaintGrid::tblToUseNewRecord(DataTable& DataSet)
{
    TfrmBaseMaint::tblToUseNewRecord(DataSet);
    // Tested before TakesProgrammingDefaults so that a copy clears the mark on setup screens too;
    // left set, it would deny the next new row its defaults.
    if (CopyingRecord) {
        CopyingRecord = false;
        return;
    }
    if (!TakesProgrammingDefaults())
        return;
    // May be null when there is no current programming object; the row then keeps just what the
    // base step gave it.
    tEcrPrg* prg = CurrentEcrPrg.get();
    // A file that fills its whole table at once must not do so inside one new row.
    if (prg && prg->DefaultsPerRecord())
        prg->InsertDefaults(DataSet.table());
}
