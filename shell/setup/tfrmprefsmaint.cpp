/*
 * Puts two kinds of settings on one tabbed screen: class rows, edited through a grid and navigator
 * bound to dsToUse, and a few switches held in ordinary widgets. FormShow fills the widgets from
 * the stored preferences and opens the table; after that the widgets hold the only current copy
 * until tbMiscExit collects and writes them. This happens when the user turns away from the
 * switches' page and again once a close has been accepted. Table changes come back through
 * dsToUse's dataChange signal, which refreshes the record counter.
 */
#include "shell/setup/tfrmprefsmaint.h"

#include "engine/classification.h"
#include "engine/folders.h"
#include "engine/miscpreferences.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/ini/inierror.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/polling/pollingscreens.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using State = kit::DataTable::State;

namespace {

QGroupBox* group(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    // Building the layout with the box as parent installs it there; addTo depends on that, since
    // box->layout() would otherwise be null.
    new QVBoxLayout(box);
    return box;
}

template <class Button> Button* addTo(QGroupBox* box, const QString& text)
{
    auto* button = new Button(text, box);
    box->layout()->addWidget(button);
    return button;
}

}  // namespace

TfrmPrefsMaint::TfrmPrefsMaint(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintTab(Owner, HostPanel)
{
    tbClasses = new QWidget(PageControl1);
    auto* classes = new QVBoxLayout(tbClasses);
    wwDBNavigator1 = new kit::DbNavigator(tbClasses);
    grdData = new kit::DbGrid(tbClasses);
    classes->addWidget(wwDBNavigator1, 0, Qt::AlignLeft);
    classes->addWidget(grdData, 1);
    wwDBNavigator1->setDataSource(&dsToUse);
    grdData->setDataSource(&dsToUse);
    PageControl1->addTab(tbClasses, QStringLiteral("Classes"));

    tbMisc = new QWidget(PageControl1);
    auto* misc = new QVBoxLayout(tbMisc);
    QGroupBox* exportOptions = group(QStringLiteral(" Report Export Options "), tbMisc);
    chkHeaders = addTo<QCheckBox>(exportOptions, QStringLiteral("Include Headers"));
    chkTollimar = addTo<QCheckBox>(exportOptions, QStringLiteral("Tollimar - (PLU Only)"));
    QGroupBox* dataCheck = group(QStringLiteral("Data Check"), tbMisc);
    chkPLUDataCheck = addTo<QCheckBox>(dataCheck, QStringLiteral("On PLU Table Exit"));
    chkTemplateDataCheck = addTo<QCheckBox>(dataCheck, QStringLiteral("On Template Table Exit"));
    rgpExportFormat = group(QStringLiteral(" Report File Export Format "), tbMisc);
    // The position in this list is the value that gets stored: "Report Type" is saved as 2.
    // Reordering the items would change what existing settings mean.
    for (const char* item : {"Poll Id", "Location - (Store #, Machine #, Date and Z Counter)",
                             "Report Type - (Report Name, Location)", "Area - (Location, Report Area)"})
        rgpExportFormatItems << addTo<QRadioButton>(rgpExportFormat, QString::fromLatin1(item));
    misc->addWidget(exportOptions);
    misc->addWidget(dataCheck);
    misc->addWidget(rgpExportFormat);
    misc->addStretch();
    PageControl1->addTab(tbMisc, QStringLiteral("Miscellaneous"));

    // The signal names only the page arrived at, so m_page remembers the one being left. Going
    // from page 0 to page 1 finds m_page at 0 and writes nothing; going back finds it at 1, which
    // is tbMisc, and writes.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        const bool leftMisc = PageControl1->widget(m_page) == tbMisc;
        m_page = page;
        if (leftMisc)
            tbMiscExit();
    });
    connect(&dsToUse, &kit::DataSource::dataChange, this, [this] { dsToUseDataChange(); });
}

void TfrmPrefsMaint::showPreferences(const MiscPreferences& p)
{
    chkHeaders->setChecked(p.Headers);
    chkTollimar->setChecked(p.TollimarFormat);
    chkPLUDataCheck->setChecked(p.PLUTable);
    chkTemplateDataCheck->setChecked(p.PLUTemplateTable);
    // The buttons share one parent, so Qt keeps them exclusive and refuses to uncheck the checked
    // one directly. An ExportFormat outside the list therefore leaves the earlier choice standing.
    for (int i = 0; i < rgpExportFormatItems.size(); ++i)
        rgpExportFormatItems[i]->setChecked(i == p.ExportFormat);
}

MiscPreferences TfrmPrefsMaint::shownPreferences() const
{
    // Starts from the struct's defaults, so ExportFormat keeps its default when no button is
    // checked.
    MiscPreferences p;
    p.Headers = chkHeaders->isChecked();
    p.TollimarFormat = chkTollimar->isChecked();
    p.PLUTable = chkPLUDataCheck->isChecked();
    p.PLUTemplateTable = chkTemplateDataCheck->isChecked();
    for (int i = 0; i < rgpExportFormatItems.size(); ++i)
        if (rgpExportFormatItems[i]->isChecked())
            p.ExportFormat = i;
    return p;
}

void TfrmPrefsMaint::FormShow()
{
    try {
        showPreferences(MiscPreferences::Read());
    } catch (const platform::IniError& e) {
        showPreferences(MiscPreferences());
        platform::showMessage(QString::fromUtf8(e.what()));
    }
    // Closed before the lines below change its name and folder and possibly rebuild the table.
    tblToUse.close();
    // Owned here while its definitions are read, then moved into CurrentEcrPrg. The local pointer
    // is null after the move, so every use of it has to stay above.
    auto classes = std::make_unique<tClassification>();
    const QString folder = dataPath(QStringLiteral("Polling"));
    tblToUse.setTableName(classes->GetTableName());
    tblToUse.setDatabaseName(folder);
    if (!CreateOrRestructureTable(folder, classes->GetFieldDefs(), classes->GetIndexDefs(), classes->GetTableName()))
        platform::showMessage(QStringLiteral("Error Opening the Class table"));
    // The class list is the programming object the base screen prints, exports and imports.
    CurrentEcrPrg = std::move(classes);
    TfrmBaseMaintTab::FormShow();
    tblToUse.open();
    grdData->pictureMasks = {QStringLiteral("ClassNumber\t*6[#]\tF\tT")};
    // Called directly so that the counter and help keyword are set on first show without relying
    // on a change signal.
    dsToUseDataChange();
}

void TfrmPrefsMaint::FormClose(TCloseAction& Action)
{
    // The base step goes first because it can refuse the close with caNone. The screen then stays
    // up with its table open and nothing is written here.
    TfrmBaseMaintTab::FormClose(Action);
    if (Action == TCloseAction::caNone)
        return;
    // Switches changed on the page the screen closes on are kept too.
    tbMiscExit();
    tblToUse.close();
}

void TfrmPrefsMaint::dsToUseDataChange()
{
    if (!tblToUse.isOpen())
        return;
    kit::runGuarded([this] {
        const int count = tblToUse.recordCount();
        // A row being inserted is not yet in the count, so its number is taken as one past the
        // end; recNo serves in the other states.
        const int n = tblToUse.state() == State::Insert ? count + 1 : tblToUse.recNo();
        lblRecordCount->setText(QStringLiteral("Record  %1  of  %2").arg(n).arg(count));
    });
    platform::helpService().setKeyword(QStringLiteral("Preferences_General"));
}

void TfrmPrefsMaint::tbMiscExit()
{
    // Caught here because this runs from a signal handler, which Qt does not allow exceptions to
    // leave, and from FormClose, which still has to close the table after a failed write.
    try {
        shownPreferences().Write();
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
}

void installPreferencesScreen()
{
    pollingScreens().preferences = [](QWidget* panel) -> QWidget* {
        return new TfrmPrefsMaint(panel ? panel->window() : nullptr, panel);
    };
}
