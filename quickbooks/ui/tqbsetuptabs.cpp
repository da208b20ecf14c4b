// The "PayItems" and "Auto Transfer Options" tabs of the setup screen, and its page rule.
#include "quickbooks/ui/tqbsetuparea.h"

#include "engine/folders.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "quickbooks/autotransferfile.h"
#include "quickbooks/qbcatalog.h"
#include "quickbooks/qbtables.h"
#include "quickbooks/qbtransfers.h"
#include "shell/kit/dbnavigator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Runs what happens when the user moves between the setup screen's tabs or closes it, and builds
// and keeps the pay item and auto transfer tabs. PageControl1Change first runs the exit step of
// the tab being left, which posts an unfinished row and closes its table, and then the show step
// of the tab being entered. The auto transfer choices live in two places: the maps to include in a
// table, the file name, poll type and area in a settings file. Both are saved on leaving that tab
// and on closing the form, where FormCloseQuery can refuse.
const QStringList TQBSetupArea::kPayItemsNote{
    QStringLiteral("Instructions:"),
    QString(),
    QStringLiteral("If you are using QuickBooks version 2001 or later, you "),
    QStringLiteral("cannot import Payroll Items from QuickBooks. In order to "),
    QStringLiteral("transfer Time Keeping information to QuickBooks you must "),
    QStringLiteral("complete this step."),
    QString(),
    QStringLiteral("1. Open your QuickBooks company file."),
    QStringLiteral("2. Open your Payroll Items list."),
    QStringLiteral("3. In the grid on the left, type the EXACT names of any "),
    QStringLiteral("HOURLY payroll items as they appear in QuickBooks."),
};

namespace {

// Each button's id is its index in the list, so callers can turn checkedId() straight into a
// setting. No button is checked here, and until one is, checkedId() returns -1.
QButtonGroup* radioGroup(QWidget* parent, QBoxLayout* into, const QString& title, const QStringList& items)
{
    auto* box = new QGroupBox(title, parent);
    auto* radios = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        radios->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

QPlainTextEdit* note(QWidget* parent, const QStringList& lines)
{
    auto* text = new QPlainTextEdit(lines.join(QLatin1Char('\n')), parent);
    text->setReadOnly(true);
    return text;
}

}  // namespace

void TQBSetupArea::buildPayItemsTab()
{
    tsPayItems = new QWidget(PageControl1);
    auto* page = new QHBoxLayout(tsPayItems);
    auto* left = new QVBoxLayout;
    wwDBGrid2 = new kit::DbGrid(tsPayItems);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    dsPayItems.setDataSet(&tblPayItems);
    wwDBGrid2->setDataSource(&dsPayItems);
    wwDBGrid2->setColumns({kit::GridColumn::text(qb::QBPayItemsColumns::PayItemName.name(), QStringLiteral("Pay Item"), 40)});
    left->addWidget(wwDBGrid2, 1);
    navPayItems = new kit::DbNavigator(tsPayItems);
    navPayItems->setDataSource(&dsPayItems);
    // Steps through the navigator's buttons by number, from 0 to ButtonCount, and leaves visible
    // only those that add, delete, save or undo a row; moving between rows is left to the grid.
    for (int b = 0; b < kit::DbNavigator::ButtonCount; ++b) {
        const auto which = kit::DbNavigator::Button(b);
        const bool shown = which == kit::DbNavigator::Insert || which == kit::DbNavigator::Delete ||
                           which == kit::DbNavigator::Post || which == kit::DbNavigator::Cancel;
        navPayItems->button(which)->setVisible(shown);
    }
    left->addWidget(navPayItems);
    page->addLayout(left, 1);
    page->addWidget(note(tsPayItems, kPayItemsNote), 1);
    PageControl1->addTab(tsPayItems, QStringLiteral("PayItems"));
}

// The fields start empty and the radio buttons unchecked; tsAutoTransferShow fills them from the
// settings file when there is one.
void TQBSetupArea::buildAutoTransferTab()
{
    tsAutoTransfer = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(tsAutoTransfer);
    auto* file = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("File Name:"), tsAutoTransfer);
    edtFileName = new QLineEdit(tsAutoTransfer);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    label->setBuddy(edtFileName);
    btnBrowse = new QPushButton(QStringLiteral("Browse"), tsAutoTransfer);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    file->addWidget(label);
    file->addWidget(edtFileName, 1);
    file->addWidget(btnBrowse);
    page->addLayout(file);
    auto* options = new QHBoxLayout;
    rgpPollType = radioGroup(tsAutoTransfer, options, QStringLiteral(" Poll Type "),
                             {QStringLiteral("X Reports"), QStringLiteral("Z Reports")});
    rgpPollArea = radioGroup(tsAutoTransfer, options, QStringLiteral(" Polled Area "),
                             {QStringLiteral("Area 1"), QStringLiteral("Area 2"), QStringLiteral("Area 3"),
                              QStringLiteral("Area 4"), QStringLiteral("Area 5")});
    options->addStretch();
    page->addLayout(options);
    wwDBGrid3 = new kit::DbGrid(tsAutoTransfer);
    wwDBGrid3->setObjectName(QStringLiteral("wwDBGrid3"));
    dsAutoTransfer.setDataSet(&tblAutoTransfer);
    wwDBGrid3->setDataSource(&dsAutoTransfer);
    namespace AT = qb::AutoTransferColumns;
    kit::GridColumn type = kit::GridColumn::text(AT::MapType.name(), {}, 22, true);
    type.kind = kit::GridColumn::Kind::Mapped;
    const QStringList typeNames{QStringLiteral("PLU"), QStringLiteral("Financial/Transaction"),
                                QStringLiteral("Group/Department"), QStringLiteral("Time Keeping")};
    // The index is what the table stores in MapType, so "PLU" stands for 0 and "Time Keeping" for
    // 3. Reordering the names would give existing rows the wrong label.
    for (int i = 0; i < typeNames.size(); ++i)
        type.items << typeNames[i] + QLatin1Char('\t') + QString::number(i);
    kit::GridColumn include = kit::GridColumn::text(AT::Include.name());
    include.kind = kit::GridColumn::Kind::CheckBox;
    // A map is named, typed and tied to its machine by its map screen; only its inclusion is set here.
    wwDBGrid3->setColumns({kit::GridColumn::text(AT::MapName.name(), {}, 31, true), type,
                           kit::GridColumn::text(AT::MachineId.name(), {}, 30, true), include});
    page->addWidget(wwDBGrid3, 1);
    PageControl1->addTab(tsAutoTransfer, QStringLiteral("Auto Transfer Options"));
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    // The signal carries the name of the field changed, and only a change of Include calls for the
    // notice.
    connect(&dsAutoTransfer, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field == QLatin1String(qb::AutoTransferColumns::Include.name()))
            includeChanged();
    });
}

// A map included after the automatic transfer went over polls of its machine does not write
// them automatically: the user hears which, and that Manual Transfer writes them.
void TQBSetupArea::includeChanged()
{
    namespace AT = qb::AutoTransferColumns;
    // Only switching a map on can call for the notice; clearing the box ends here.
    if (!tblAutoTransfer.value(AT::Include.name()).toBool())
        return;
    const QString mapName = tblAutoTransfer.value(AT::MapName.name()).toString();
    // The row's machine, report, type and name together pick out the polls passed over. An empty
    // notice means there is nothing to tell the user.
    const QString notice = qb::passedOverNotice(
        mapName, qb::pollsPassedOver(tblAutoTransfer.value(AT::MachineId.name()).toString(),
                                     tblAutoTransfer.value(AT::ReportName.name()).toString(),
                                     tblAutoTransfer.value(AT::MapType.name()).toInt(), mapName));
    if (!notice.isEmpty())
        platform::showMessage(notice);
}

// The tab control has already moved when this runs, so m_lastPage is the only record of the tab
// being left. It must change only when the move is accepted, or the wrong exit step would run next
// time.
void TQBSetupArea::PageControl1Change(int page)
{
    if (page == PayItemsPage && !chkProVersion->isChecked()) {
        // Going back would raise another page change, so the control's signals are blocked until
        // the return. From "Item Setup" (3) to "PayItems" (2) without the Pro box checked, the
        // index goes back to 3 and neither an exit nor a show step runs.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(m_lastPage);
        platform::showMessage(QStringLiteral("This option is only available for Pro/Premier Versions"));
        return;
    }
    // The tab being left is saved before the new one opens its tables. The item tab has no exit
    // step: its table stays open, and tsItemShow closes it when that tab is next prepared.
    switch (m_lastPage) {
    case PayItemsPage:
        tsPayItemsExit();
        break;
    case AutoTransferPage:
        tsAutoTransferExit();
        break;
    default:
        break;
    }
    m_lastPage = page;
    switch (page) {
    case VersionPage:
        readVersion();
        break;
    case PayItemsPage:
        tsPayItemsShow();
        break;
    case ItemPage:
        tsItemShow();
        break;
    case AutoTransferPage:
        tsAutoTransferShow();
        break;
    default:
        break;
    }
}

void TQBSetupArea::tsPayItemsShow()
{
    // Closed first because the folder and table name are set again below, and a table still open
    // from before would not be read afresh.
    tblPayItems.close();
    tblPayItems.setDatabaseName(qb::moduleFolder());
    tblPayItems.setTableName(QLatin1String(qb::listTable(qb::PayItems).table));
    kit::runGuarded([this] { tblPayItems.open(); });
}

void TQBSetupArea::tsPayItemsExit()
{
    // The post has its own guard so that a row that is refused does not keep the table from being
    // closed.
    if (tblPayItems.isOpen() && tblPayItems.state() != kit::DataTable::State::Browse)
        kit::runGuarded([this] { tblPayItems.post(); });
    tblPayItems.close();
}

// The map table and the settings file are read independently: when the table cannot be prepared, a
// message is shown and the file name, poll type and area are still filled in.
void TQBSetupArea::tsAutoTransferShow()
{
    // The table must not be held open by the grid while CreateOrRestructureTable may change its
    // structure.
    tblAutoTransfer.close();
    namespace AT = qb::AutoTransferColumns;
    const QString reports = reportPath(QStringLiteral("Polling"));
    if (!CreateOrRestructureTable(reports, AT::kLayout.fieldDefs(), AT::kLayout.indexDefs(),
                                  QLatin1String(qb::kAutoTransfer))) {
        platform::showMessage(QStringLiteral("Error Opening the Autotransfer table"));
    } else {
        tblAutoTransfer.setDatabaseName(reports);
        tblAutoTransfer.setTableName(QLatin1String(qb::kAutoTransfer));
        kit::runGuarded([this] { tblAutoTransfer.open(); });
    }
    // What the file's lines give; a line refused shows the tab's default, which leaving the
    // tab writes back.
    const qb::AutoTransferFile file = qb::readAutoTransferFile();
    // Without a file the controls keep what they show, which on the first visit is an empty name
    // and no radio button checked.
    if (!file.found)
        return;
    const qb::AutoTransferSettings* settings = &file.settings;
    edtFileName->setText(settings->outputFile);
    rgpPollType->button(settings->xReports ? 0 : 1)->setChecked(true);
    // Areas count from 1 and button ids from 0, so area 3 checks button 2. An area outside 1 to 5
    // finds no button, and the choice shown stays as it was.
    if (QAbstractButton* area = rgpPollArea->button(settings->area - 1))
        area->setChecked(true);
}

// Leaving the tab is what saves it: the edited row goes to the table, then the other controls go
// to the settings file, whether or not anything was changed.
void TQBSetupArea::tsAutoTransferExit()
{
    if (tblAutoTransfer.isOpen() && tblAutoTransfer.state() != kit::DataTable::State::Browse)
        kit::runGuarded([this] { tblAutoTransfer.post(); });
    tblAutoTransfer.close();
    btnSaveAutoClick();
}

void TQBSetupArea::btnBrowseClick()
{
    // A cancelled dialog gives no value and leaves the name already entered. Nothing is written
    // here; the name is saved when btnSaveAutoClick runs.
    if (const std::optional<QString> file = chooseIifFile(QStringLiteral("Auto transfer.iif")))
        edtFileName->setText(*file);
}

void TQBSetupArea::btnSaveAutoClick()
{
    qb::AutoTransferSettings settings;
    settings.outputFile = edtFileName->text();
    // Only the first button counts as X Reports. With neither button checked the id is -1, so Z
    // Reports is saved.
    settings.xReports = rgpPollType->checkedId() == 0;
    // Turns the button id back into an area counted from 1: id 3 gives area 4, and no choice, -1,
    // is raised to 0 and gives area 1.
    settings.area = std::max(0, rgpPollArea->checkedId()) + 1;
    // A folder that cannot be made gives no message at this point; the write below is still tried,
    // and reports when it returns false.
    try {
        qb::ensureModuleFolder();
    } catch (const platform::TableError&) {
    }
    if (!qb::writeAutoTransferSettings(settings))
        platform::showMessage(QStringLiteral("%1 could not be written.").arg(qb::autoTransferFilePath()));
}

bool TQBSetupArea::FormCloseQuery()
{
    // An open table means the auto transfer tab is in use, since leaving that tab closes it. On
    // the other tabs, or once a file is named, there is nothing to ask.
    if (!tblAutoTransfer.isOpen() || !edtFileName->text().isEmpty())
        return true;
    bool included = false;
    kit::runGuarded([&] {
        // Reads through a table object of its own, so the grid keeps its place. It sees only
        // posted rows, which is why FormClose posts the current edit before calling this.
        platform::Table rows(tblAutoTransfer.databaseName(), QLatin1String(qb::kAutoTransfer));
        rows.open();
        // Stops at the first included map. If the rows cannot be read, included stays false and
        // the form may close.
        for (bool more = rows.first(); more && !included; more = rows.next())
            included = rows.value(QString(qb::AutoTransferColumns::Include.name())).toBool();
    });
    if (!included)
        return true;
    platform::showMessage(QStringLiteral("Please specify a filename for the Autotransfer"));
    return false;
}

void TQBSetupArea::FormClose(TCloseAction& Action)
{
    TfrmBaseMaintTab::FormClose(Action);
    // The base class has already refused to close, so nothing is posted or saved here.
    if (Action == TCloseAction::caNone)
        return;
    // A check box just ticked may still be an unposted edit, and FormCloseQuery would not find it
    // in the table.
    if (tblAutoTransfer.isOpen() && tblAutoTransfer.state() != kit::DataTable::State::Browse)
        kit::runGuarded([this] { tblAutoTransfer.post(); });
    if (!FormCloseQuery()) {
        // Reports the refusal to the caller. The settings file is written only after this check,
        // so a refused close leaves it unchanged.
        Action = TCloseAction::caNone;
        return;
    }
    // What the auto transfer tab shows is kept, as leaving the tab keeps it.
    if (PageControl1->currentIndex() == AutoTransferPage)
        btnSaveAutoClick();
}

// Only asks for a name and does not create the file. A cancelled dialog, an empty list and an
// empty name all come back as no value, so a caller has one case to test.
std::optional<QString> TQBSetupArea::chooseIifFile(const QString& fileName)
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Select File to Save To");
    request.fileName = fileName;
    request.filter = QStringLiteral("QuickBooks Info File (*.iif)|*.iif");
    request.defaultSuffix = QStringLiteral("iif");
    // The dialog does not ask about an existing file: btnCreateQBFileClick puts its own question
    // before writing, and btnBrowseClick only takes the name.
    request.confirmOverwrite = false;
    const platform::FileDialogResult chosen = platform::dialogService().saveFile(request);
    if (!chosen.accepted || chosen.files.isEmpty() || chosen.files.first().isEmpty())
        return std::nullopt;
    return chosen.files.first();
}
