/*
 * Lists the polls of the chosen machine and writes the selected ones to an IIF file through a map.
 * FormShow brings the Manual Transfer table up to date, opens it and runs rgpReportTypeClick,
 * which filters the grid, creates the map program for the report type and loads the names of its
 * maps. btnTransferClick gathers the selected polls, asks about those that could be imported
 * twice, asks for a file, and gives the rest to qb::transferPolls. The machine, model and ROM
 * version come from the shared state, so a machine must have been chosen first.
 */
#include "quickbooks/ui/tmanualtransfer.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/drive/owntemporary.h"
#include "shell/report/tfrmreportform.h"
#include "platform/table/filter.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbmaptables.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbtransfers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace MT = qb::ManualTransferColumns;

}  // namespace

TManualTransfer::TManualTransfer(QWidget* Owner, QWidget* HostPanel, qb::TdmQB& dm)
    : TfrmBaseMaint(Owner, HostPanel), m_dm(dm)
{
    setObjectName(QStringLiteral("TManualTransfer"));
    lblCurrentProgram->setText(QStringLiteral("Manual Transfer"));
    btnExport->hide();
    btnImport->hide();

    auto* top = new QWidget(pnlBase);
    auto* row = new QHBoxLayout(top);
    auto* box = new QGroupBox(QStringLiteral(" Report Type to Transfer "), top);
    auto* radios = new QHBoxLayout(box);
    rgpReportType = new QButtonGroup(box);
    const QStringList types = qb::transferTypeNames();
    for (int i = 0; i < types.size(); ++i) {
        auto* radio = new QRadioButton(types[i], box);
        // The button's id is its index in transferTypeNames, and chosenType hands that id on as
        // the report type.
        rgpReportType->addButton(radio, i);
        radios->addWidget(radio);
    }
    // Makes a type count as chosen from the start; this needs at least one transfer type.
    rgpReportType->button(0)->setChecked(true);
    row->addWidget(box);
    auto* label = new QLabel(QStringLiteral("Map to Use:"), top);
    cboMapName = new QComboBox(top);
    cboMapName->setObjectName(QStringLiteral("cboMapName"));
    cboMapName->setMinimumWidth(180);
    label->setBuddy(cboMapName);
    row->addWidget(label);
    row->addWidget(cboMapName);
    btnTransfer = new QPushButton(QStringLiteral("Transfer Report(s)"), top);
    btnTransfer->setObjectName(QStringLiteral("btnTransfer"));
    btnTransfer->setToolTip(QStringLiteral("Transfer the Selected Report(s)"));
    row->addWidget(btnTransfer);
    row->addStretch();
    pnlBase->layout()->addWidget(top);

    grdPolls = new kit::DbGrid(pnlBase);
    grdPolls->setObjectName(QStringLiteral("grdPolls"));
    grdPolls->setDataSource(&dsToUse);
    grdPolls->setMultiSelect(true);
    grdPolls->setColumns({kit::GridColumn::text(MT::PollId.name(), {}, 10, true),
                          kit::GridColumn::text(MT::ReportClass.name(), {}, 32, true),
                          kit::GridColumn::text(MT::MachineId.name(), {}, 32, true),
                          kit::GridColumn::text(MT::PollDate.name(), {}, 18, true),
                          kit::GridColumn::text(MT::XorZ.name(), {}, 1, true),
                          kit::GridColumn::text(MT::PollArea.name(), {}, 10, true),
                          kit::GridColumn::text(MT::Transferred.name(), {}, 5, true)});
    pnlBase->layout()->addWidget(grdPolls);

    // idClicked comes from clicks only, not from setChecked above, which is why FormShow calls the
    // handler itself.
    connect(rgpReportType, &QButtonGroup::idClicked, this, [this] { kit::runGuarded([this] { rgpReportTypeClick(); }); });
    connect(btnTransfer, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnTransferClick(); }); });
}

TManualTransfer::~TManualTransfer() = default;

int TManualTransfer::chosenType() const
{
    // checkedId is -1 when no button is checked; that is read as type 0.
    return std::max(0, rgpReportType->checkedId());
}

void TManualTransfer::FormShow()
{
    TfrmBaseMaint::FormShow();
    lblCurrentProgram->setText(QStringLiteral("Manual Transfer"));
    QString unlisted;
    try {
        // The table is updated before the grid opens it, so the grid shows the new rows. The
        // notice is kept back until the screen is filled.
        unlisted = qb::unlistedPollsNotice(qb::updateManualTransfer());
    } catch (const platform::TableError& e) {
        platform::showMessage(QStringLiteral("Error opening the Manual Transfer table: %1").arg(e.message()));
        // Without an updated table the screen stops here, with neither polls nor map names loaded.
        return;
    }
    // The screen can be shown again with the table still open, so it is closed before its folder
    // and name are set.
    tblToUse.close();
    tblToUse.setDatabaseName(qb::moduleFolder());
    tblToUse.setTableName(QLatin1String(qb::kManualTransfer));
    kit::runGuarded([this] { tblToUse.open(); });
    // Runs even if the open above failed; the handler tests isOpen before it filters, and the map
    // names still load.
    rgpReportTypeClick();
    if (!unlisted.isEmpty())
        platform::showMessage(unlisted);
}

void TManualTransfer::filterPolls()
{
    const qb::QbState& state = m_dm.state;
    const QString reportClass = qb::reportClass(state.QBModelName, state.QBRomVersion, chosenType());
    // The selection is dropped before the filter changes, so rows picked for one report type are
    // not carried into a transfer of another.
    grdPolls->unselectAll();
    tblToUse.setFilter(platform::Filter::eq(MT::ReportClass.name(), reportClass, platform::Filter::Case::Insensitive) &&
                       platform::Filter::eq(MT::MachineId.name(), state.QBMachineId, platform::Filter::Case::Insensitive));
}

void TManualTransfer::rgpReportTypeClick()
{
    if (tblToUse.isOpen())
        filterPolls();
    // The order counts: the old type's program goes first, then the new one is made, and
    // LoadMapNames reads the program id and class name that result.
    CurrentEcrPrg.reset();
    m_dm.CreateMapProgram(m_dm.state.QBModelName, chosenType());
    LoadMapNames();
}

void TManualTransfer::LoadMapNames()
{
    const QString prgId = m_dm.GetMapPrgId();
    cboMapName->clear();
    // Without a program id the box stays empty and the method ends before it touches
    // CurrentEcrPrg, which the lines below use without a null check.
    if (prgId.isEmpty()) {
        // The maps of the type shown before are no choice for this one.
        btnTransfer->setEnabled(false);
        return;
    }
    qb::QbState& state = m_dm.state;
    const QString className = CurrentEcrPrg->ClassName();
    // Each machine and program class has its own pair of map tables; the names go into the shared
    // state, not just into this method.
    state.QBMapTableName = qb::mapsTableName(state.QBMachineId, className);
    state.QBMapItemsTableName = qb::mapItemsTableName(state.QBMachineId, className);
    try {
        platform::Table maps(qb::moduleFolder(), state.QBMapTableName);
        maps.open();
        for (bool more = maps.first(); more; more = maps.next())
            cboMapName->addItem(maps.value(qb::MapColumns::MapName.name()).toString());
        btnTransfer->setEnabled(cboMapName->count() > 0);
    } catch (const platform::TableError&) {
        // A maps table that cannot be opened ends like an empty one: if no name was read, the
        // placeholder below is shown.
        btnTransfer->setEnabled(false);
    }
    if (cboMapName->count() == 0) {
        cboMapName->addItem(QStringLiteral("No Maps Created"));
        // The placeholder is an ordinary entry of the box, so the button has to stay off, or its
        // text would be taken as the name of a map.
        btnTransfer->setEnabled(false);
    }
    cboMapName->setCurrentIndex(0);
}

// Works in stages: collect the selected rows, sort out which need a question, ask, choose the
// file, write. Nothing is written before the last stage, so leaving at any question leaves the
// output file as it was.
void TManualTransfer::btnTransferClick()
{
    // What a transfer killed before its file took its name left beside it goes, also when
    // this one stops before it writes (nothing chosen, No, the file dialog cancelled).
    platform::removeOwnLeftovers();
    const QList<kit::Bookmark> chosen = grdPolls->selectedBookmarks();
    if (chosen.isEmpty()) {
        platform::showMessage(QStringLiteral("Please select report(s) to transfer."));
        return;
    }
    qb::QbState& state = m_dm.state;
    state.QBMapName = cboMapName->currentText();
    // The fields are filled by position, so their order must follow MapChoice. The class name is
    // empty when no program is loaded.
    const qb::MapChoice map{chosenType(),       state.QBMachineId, state.QBModelName, state.QBRomVersion,
                            state.QBMapName,    CurrentEcrPrg ? CurrentEcrPrg->ClassName() : QString(),
                            m_dm.GetMapPrgId(true)};
    // A poll the map wrote already is written again only when the user says so, before the
    // file is named; lines of it no map wrote yet (moved into the map since) are written
    // without a question, and alone. A poll is named by its date as stored, the same in every
    // zone. The marks are read as stored now, not as the grid last showed them.
    QList<qb::TransferPoll> chosenPolls;
    qb::TransferRecord record;
    QHash<qint64, bool> marked;
    QSet<qint64> asked;   // the polls a transfer would write again
    QHash<qint64, QString> stopped;   // the polls a stopped transfer left in a file, and where
    try {
        // The stored date texts are keyed by row id, so each is looked up below while the table
        // stands on that poll's row.
        const QHash<qint64, QString> dates = qb::pollDateTexts(tblToUse.table());
        for (const qb::TransferPoll& row : qb::readManualTransfer())
            marked.insert(row.pollId, row.transferred);
        for (const kit::Bookmark& mark : chosen) {
            // A selected row that can no longer be found is passed over without a message.
            if (!tblToUse.gotoBookmark(mark))
                continue;
            const qint64 pollId = tblToUse.value(MT::PollId.name()).toLongLong();
            chosenPolls << qb::TransferPoll{pollId,
                                            tblToUse.value(MT::PollDate.name()).toDateTime(),
                                            tblToUse.value(MT::MachineId.name()).toString(),
                                            tblToUse.value(MT::ReportClass.name()).toString(),
                                            tblToUse.value(MT::XorZ.name()).toString(),
                                            tblToUse.value(MT::PollArea.name()).toInt(),
                                            marked.value(pollId),
                                            dates.value(tblToUse.rowId())};
        }
        // One record is read for all the chosen polls, and the questions below draw on it too.
        record = qb::TransferRecord::read(chosenPolls);
        for (const qb::TransferPoll& poll : chosenPolls) {
            // Both conditions are needed. Say poll 5 went through this map and has nothing new: it
            // is asked about. Poll 6 went through as well but has lines not yet written: it goes
            // on without this question. Poll 7 never went through: it is not asked about here, but
            // a stopped run can still put it in the other list.
            if (record.wentThrough(poll, chosenType(), state.QBMapName) && !qb::writesNewLines(map, poll, record))
                asked << poll.pollId;
            // QuickBooks could import it from that file and from the one written now.
            if (const QString notice = qb::stoppedRunNotice(poll); !notice.isEmpty())
                stopped.insert(poll.pollId, notice);
        }
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
        // If the marks or the record cannot be read, nothing is transferred, since it is then
        // unknown which polls were written before.
        return;
    }
    QList<qb::TransferPoll> polls;
    QSet<qint64> again;
    for (const qb::TransferPoll& poll : chosenPolls) {
        // A poll in both lists gets a single question, which carries the notice of the stopped run
        // as well. Polls in neither list pass straight through.
        if (asked.contains(poll.pollId) || stopped.contains(poll.pollId)) {
            // What the record knows of the poll is said, whichever made the question.
            if (platform::messageDlg(qb::writeAgainQuestion(poll, record.passages(poll), state.QBMapName,
                                                            stopped.value(poll.pollId)),
                                     platform::MessageKind::Confirmation,
                                     platform::MessageButton::Yes | platform::MessageButton::No,
                                     platform::MessageButton::No) != platform::MessageButton::Yes)
                continue;
            // Only polls the user agreed to are entered here, and transferPolls receives the set
            // along with the polls. If 5 and 7 raise questions and only 7 gets a Yes, polls holds
            // 6 and 7, and again holds 7.
            again.insert(poll.pollId);
        }
        polls << poll;
    }
    // The list is also empty when none of the selected rows could be found.
    if (polls.isEmpty())
        return;   // every poll chosen was declined: nothing to write
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Select File to Save To");
    request.fileName = QStringLiteral("Transfer File.IIF");
    request.filter = QStringLiteral("QuickBooks Info File (*.iif)|*.iif");
    request.defaultSuffix = QStringLiteral("iif");
    // The dialog's own overwrite check is off because the question below takes its place;
    // otherwise the user would be asked twice.
    request.confirmOverwrite = false;
    const platform::FileDialogResult file = platform::dialogService().saveFile(request);
    if (!file.accepted || file.files.isEmpty() || file.files.first().isEmpty())
        return;
    const QString outFile = file.files.first();
    // No is the preset button, and any answer but Yes ends the transfer with the existing file
    // untouched.
    if (QFile::exists(outFile) &&
        platform::messageDlg(
            qb::overwriteQuestion(QStringLiteral("The file specified already exists. Click Yes to overwrite the file."), outFile),
            platform::MessageKind::Warning, platform::MessageButton::Yes | platform::MessageButton::No,
            platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    // The grid lets go of the table while the transfer marks its rows.
    tblToUse.close();
    const qb::TransferOutcome outcome = qb::transferPolls(map, polls, outFile, again);
    // Reopening shows the marks the transfer has just set. filterPolls then sets the filter again
    // and clears the selection, so a second click does not repeat the same polls.
    kit::runGuarded([this] {
        tblToUse.open();
        filterPolls();
    });
    // Comes after the grid is back, and is shown for a failed outcome as well as a good one.
    platform::showMessage(outcome.message(QStringLiteral("Manual Transfer"), QStringLiteral("Transfer"), outFile));
}

void TManualTransfer::btnPrintClick()
{
    // Print hands over the screen itself, not a separate listing of the polls.
    TfrmReportForm::printPicture(this);
}
