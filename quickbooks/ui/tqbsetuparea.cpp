/*
 * Shows the mode's setup tabs: the QuickBooks version, the import of an exported IIF file with a
 * view of the imported lists, and tabs for pay items, items and automatic transfer. On the import
 * tab, tblToUse holds the list of lists, and scrolling it makes bindDetail attach the matching
 * table to the right-hand grid. The version is kept in the program's INI file, from which the
 * import takes it. An import closes all these tables, writes them and opens them again, so the
 * order of those steps matters.
 */
#include "quickbooks/ui/tqbsetuparea.h"

#include "engine/folders.h"
#include "engine/programini.h"
#include "platform/desktop/dialogservice.h"
#include "shell/report/tfrmreportform.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/table/tableerror.h"
#include "quickbooks/qblistimport.h"
#include "quickbooks/qbtables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QLabel>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

const QStringList TQBSetupArea::kInstructions{
    QStringLiteral("Steps Needed for Completion:"),
    QString(),
    QStringLiteral("Export Your QuickBooks Info"),
    QString(),
    QStringLiteral("1. Open your QuickBooks company file."),
    QStringLiteral("2. If using QB 2000 - 2003, go to File -> Utilities -> Export. If you are using QB 2004 or "),
    QStringLiteral("2005, go to File -> Export -> Lists to IIF Files."),
    QStringLiteral("3. Check off all options on the export screen. Click OK."),
    QString(),
    QStringLiteral("4. Select a file name to save to. Something like QBExportInfo works well."),
    QString(),
    QString(),
    QStringLiteral("Import the Data into the Interface"),
    QString(),
    QStringLiteral("1. Click the Import button below and find the export file created in the previous step. "),
    QStringLiteral("Click Open."),
};

// A name's position is both its radio button's id and the number saved in the INI file: QuickBooks
// 2003 is saved as 3. Inserting or reordering names would change what existing files mean.
const QStringList TQBSetupArea::kVersions{QStringLiteral("QuickBooks 2000"), QStringLiteral("QuickBooks 2001"),
                                           QStringLiteral("QuickBooks 2002"), QStringLiteral("QuickBooks 2003"),
                                           QStringLiteral("QuickBooks 2004"), QStringLiteral("QuickBooks 2005")};

namespace {

const QString kLedgrin = QStringLiteral("Ledgrin");
const QString kVersion = QStringLiteral("Version");
const QString kProVersion = QStringLiteral("ProVersion");
// These two captions also hold state: btnInstructionsClick compares the button's text with this
// one to decide which way to switch.
const QString kViewInstructions = QStringLiteral("View Instructions");
const QString kHideInstructions = QStringLiteral("Hide Instructions");

}  // namespace

TQBSetupArea::TQBSetupArea(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintTab(Owner, HostPanel)
{
    setObjectName(QStringLiteral("TQBSetupArea"));
    lblCurrentProgram->setText(QStringLiteral("Ledgrin Setup Area"));
    btnExport->hide();
    btnImport->hide();

    buildVersionTab();
    tsImportQBFile = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(tsImportQBFile);
    pnlGrids = new QWidget(tsImportQBFile);
    auto* grids = new QHBoxLayout(pnlGrids);
    grids->setContentsMargins(0, 0, 0, 0);
    wwDBGrid1 = new kit::DbGrid(pnlGrids);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(&dsToUse);
    kit::GridColumn listName;
    listName.field = qb::QBListColumns::ListName.name();
    listName.title = QStringLiteral("List");
    listName.width = 24;
    listName.readOnly = true;
    wwDBGrid1->setColumns({listName});
    wwDBGrid1->setMaximumWidth(260);
    grids->addWidget(wwDBGrid1);
    // Only fills the place for now; bindDetail swaps it for a new grid when a list is first shown.
    grdDetail = new kit::DbGrid(pnlGrids);
    grids->addWidget(grdDetail, 1);
    page->addWidget(pnlGrids, 1);
    pnlInfo = new QPlainTextEdit(kInstructions.join(QLatin1Char('\n')), tsImportQBFile);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setReadOnly(true);
    page->addWidget(pnlInfo, 1);
    auto* buttons = new QHBoxLayout;
    btnImportQBFile = new QPushButton(QStringLiteral("Import QB Information File"), tsImportQBFile);
    btnInstructions = new QPushButton(kViewInstructions, tsImportQBFile);
    buttons->addWidget(btnImportQBFile);
    buttons->addWidget(btnInstructions);
    buttons->addStretch();
    page->addLayout(buttons);
    PageControl1->addTab(tsImportQBFile, QStringLiteral("Import QB File"));
    showInstructions(false);
    buildPayItemsTab();
    buildItemTab();
    buildAutoTransferTab();
    // Connected after the tabs are added, since QTabWidget reports a change of page as soon as it
    // gets its first tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { PageControl1Change(page); });

    connect(btnImportQBFile, &QPushButton::clicked, this, [this] { kit::runGuarded([this] { btnImportQBFileClick(); }); });
    connect(btnInstructions, &QPushButton::clicked, this, [this] { btnInstructionsClick(); });
    tblToUse.afterScroll = [this](kit::DataTable&) { tblToUseAfterScroll(); };
}

TQBSetupArea::~TQBSetupArea() = default;

void TQBSetupArea::buildVersionTab()
{
    tsVersionInfo = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(tsVersionInfo);
    auto* box = new QGroupBox(QStringLiteral(" QuickBooks Version "), tsVersionInfo);
    auto* radios = new QVBoxLayout(box);
    grpQBVersion = new QButtonGroup(box);
    for (int i = 0; i < kVersions.size(); ++i) {
        auto* radio = new QRadioButton(kVersions[i], box);
        grpQBVersion->addButton(radio, i);
        radios->addWidget(radio);
    }
    box->setMaximumWidth(320);
    page->addWidget(box);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    chkProVersion = new QCheckBox(QStringLiteral("QuickBooks Pro && Premier Versions"), tsVersionInfo);
    page->addWidget(chkProVersion);
    page->addStretch();
    PageControl1->addTab(tsVersionInfo, QStringLiteral("Quickbooks Version Information"));
    // Both signals come from user clicks only, so the setChecked calls in readVersion do not write
    // the file back.
    connect(grpQBVersion, &QButtonGroup::idClicked, this, [this] { writeVersion(); });
    connect(chkProVersion, &QCheckBox::clicked, this, [this] { writeVersion(); });
}

void TQBSetupArea::readVersion()
{
    const platform::IniFile ini(programIniPath());
    // A missing entry reads as 0, QuickBooks 2000. A number without a button, such as 9, changes
    // no radio button.
    const int version = ini.readInteger(kLedgrin, kVersion, 0);
    if (QAbstractButton* button = grpQBVersion->button(version))
        button->setChecked(true);
    chkProVersion->setChecked(ini.readBool(kLedgrin, kProVersion, false));
}

// Written as soon as it changes: the import reads it, and nothing chosen is lost to a close.
void TQBSetupArea::writeVersion()
{
    try {
        // Under the file's lock: the calendar scheduler writes its switch into the same file.
        UpdateProgramIni([this](platform::IniFile& ini) {
            // checkedId gives -1 while no version is selected, and that is saved as 0.
            ini.writeInteger(kLedgrin, kVersion, std::max(0, grpQBVersion->checkedId()));
            ini.writeBool(kLedgrin, kProVersion, chkProVersion->isChecked());
        });
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
}

void TQBSetupArea::FormShow()
{
    TfrmBaseMaintTab::FormShow();
    lblCurrentProgram->setText(QStringLiteral("Ledgrin Setup Area"));
    m_lastPage = PageControl1->currentIndex();
    readVersion();
    tsAutoTransferShow();
    // The tables are created before reopenLists needs them, and each failure gets its own message
    // without stopping the rest.
    for (const QString& failure : qb::QbListImport::createTables())
        platform::showMessage(failure);
    reopenLists();
    // Comes after reopenLists because the scroll handler hides the instructions; tested earlier,
    // an empty or unopened list could end up showing bare grids.
    if (!tblToUse.isOpen() || tblToUse.isEmpty())
        showInstructions(true);
}

// The table is closed before its folder and name are set. A failed open is handled by runGuarded,
// so callers test isOpen instead of expecting an exception.
void TQBSetupArea::reopenLists()
{
    tblToUse.close();
    tblToUse.setDatabaseName(qb::moduleFolder());
    tblToUse.setTableName(QLatin1String(qb::kListOfLists));
    kit::runGuarded([this] {
        tblToUse.open();
        tblToUse.first();
    });
}

// Exactly one of the grids and the instructions is visible, and the caption names the opposite
// action.
void TQBSetupArea::showInstructions(bool on)
{
    pnlGrids->setVisible(!on);
    pnlInfo->setVisible(on);
    btnInstructions->setText(on ? kHideInstructions : kViewInstructions);
}

void TQBSetupArea::btnInstructionsClick()
{
    showInstructions(btnInstructions->text() == kViewInstructions);
}

// Finds the list by its display name, so the names stored in the list of lists must equal those of
// qb::listTable. Without a match the detail grid stays as it is.
void TQBSetupArea::tblToUseAfterScroll()
{
    showInstructions(false);
    const QString shown = tblToUse.value(QString(qb::QBListColumns::ListName.name())).toString();
    for (int kind = 0; kind < qb::kListKinds; ++kind)
        if (shown == QLatin1String(qb::listTable(kind).displayName))
            bindDetail(QLatin1String(qb::listTable(kind).table));
}

void TQBSetupArea::bindDetail(const QString& table)
{
    // Scrolling back to the same list costs nothing, but a table whose last open failed is tried
    // again.
    if (table == m_detailTable && m_detail && m_detail->isOpen())
        return;
    // A grid keeps its table for life: the list shown gets a grid of its own.
    auto* layout = pnlGrids->layout();
    auto* grid = new kit::DbGrid(pnlGrids);
    grid->setObjectName(QStringLiteral("grdDetail"));
    // The layout hands back the item that held the old grid: ours to free with it.
    delete layout->replaceWidget(grdDetail, grid);
    delete grdDetail;
    grdDetail = grid;
    auto detail = std::make_unique<kit::DataTable>(qb::moduleFolder(), table);
    // The data source moves to the new table before m_detail is assigned, because that assignment
    // destroys the old table.
    dsDetail.setDataSet(detail.get());
    m_detail = std::move(detail);
    m_detailTable = table;
    grdDetail->setDataSource(&dsDetail);
    grdDetail->show();
    kit::runGuarded([this] {
        m_detail->open();
        // The lists are QuickBooks' own: they are changed there and imported again.
        QList<kit::GridColumn> columns;
        // The columns come from the table's own schema, which is why it is opened first. Each one
        // is read-only, and Boolean fields appear as check boxes.
        for (const platform::FieldDef& field : m_detail->table().schema().fields) {
            kit::GridColumn column;
            column.field = field.name;
            column.readOnly = true;
            if (field.type == platform::FieldType::Boolean)
                column.kind = kit::GridColumn::Kind::CheckBox;
            columns.append(column);
        }
        grdDetail->setColumns(columns);
    });
}

void TQBSetupArea::btnImportQBFileClick()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open QB Info File");
    request.filter = QStringLiteral("QuickBooks Info File (*.iif)|*.iif");
    request.defaultSuffix = QStringLiteral("iif");
    const platform::FileDialogResult chosen = platform::dialogService().openFile(request);
    // Cancelling leaves here, before any table has been closed.
    if (!chosen.accepted || chosen.files.isEmpty() || chosen.files.first().isEmpty())
        return;
    // The import writes every list table: the grids let go of them first.
    grdDetail->setDataSource(nullptr);
    dsDetail.setDataSet(nullptr);
    m_detail.reset();
    // With the name forgotten, the next bindDetail builds the grid afresh even for the list shown
    // before.
    m_detailTable.clear();
    tblToUse.close();
    const qb::ListImportResult result = qb::QbListImport::importFile(chosen.files.first(), qb::QbListImport::versionIndex());
    reopenLists();
    // Binds the detail explicitly, since its table was dropped above. With an empty list there is
    // nothing to bind.
    if (tblToUse.isOpen() && !tblToUse.isEmpty())
        tblToUseAfterScroll();
    // Shown for success and failure alike, once the lists are open again.
    platform::showMessage(result.message);
}

void TQBSetupArea::btnPrintClick()
{
    TfrmReportForm::printPicture(this);
}
