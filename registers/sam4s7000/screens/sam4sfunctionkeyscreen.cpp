/*
 * Builds a detail panel whose widgets depend on the row that is current in the grid. On show, the
 * control list is read from disk into m_controls before the table is opened, so the after-scroll
 * handler finds it filled; that handler picks the rows with the current KeyNum and makes one
 * widget for each usable row inside pnlKey. The bound widgets reach the current record through
 * dsToUse, so an edit goes into that record, and the before-post hook then refuses a row the
 * register has no room for.
 */
#include "registers/sam4s7000/screens/sam4sfunctionkeyscreen.h"

#include "engine/shippedfiles.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/programtable.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTextStream>
#include <QToolButton>

TfrmEcrPrgSam4s7000FunctionKeys::TfrmEcrPrgSam4s7000FunctionKeys(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Function Keys"));
    pnlKey = new QWidget;
    pnlKey->setObjectName(QStringLiteral("pnlKey"));
    detailArea()->layout()->addWidget(pnlKey);
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("KeyNum"), QStringLiteral("KeyNum"), 8, true),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16)});
    // the set of keys is the register's
    for (QToolButton* button : {btnExport, btnImport, btnCopy})
        button->hide();
    wwDBNavigator1->keepRows();
    tblToUse.afterScroll = [this](kit::DataTable& t) { tblToUseAfterScroll(t); };
}

std::vector<TfrmEcrPrgSam4s7000FunctionKeys::Control> TfrmEcrPrgSam4s7000FunctionKeys::ReadControls(const QString& path)
{
    std::vector<Control> controls;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return controls;
    QTextStream in(&file);
    in.readLine();   // the titles
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        // A row needs all ten cells, so a label must still end in the tabs of its empty columns:
        // "1, TLabel, Cash, 8, 8, 80, 17" followed by three tabs splits into ten cells, the last
        // three empty. Shorter rows, blank lines among them, are dropped without a message.
        if (cells.size() < 10)
            continue;
        Control c;
        c.keyNum = cells[0].toInt();
        c.className = cells[1];
        c.caption = cells[2];
        // The file gives top before left while QRect wants left first, hence cell 4 before cell 3.
        // A cell that is empty or not a number reads as 0, here and in the limits below.
        c.place = QRect(cells[4].toInt(), cells[3].toInt(), cells[5].toInt(), cells[6].toInt());
        c.dataField = cells[7];
        c.minValue = cells[8].toDouble();
        c.maxValue = cells[9].toDouble();
        controls.push_back(c);
    }
    return controls;
}

void TfrmEcrPrgSam4s7000FunctionKeys::FormShow()
{
    m_controls = ReadControls(shippedTemplate(QLatin1String(kControlFile)));
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    for (QToolButton* button : {btnExport, btnImport, btnCopy})
        button->hide();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    // Builds the panel for the current row once the defaults are in the table, so its controls
    // show before the user has scrolled.
    tblToUseAfterScroll(tblToUse);
}

void TfrmEcrPrgSam4s7000FunctionKeys::tblToUseAfterScroll(kit::DataTable& DataSet)
{
    // no control of the key shown before stays behind
    for (QWidget* child : pnlKey->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    if (!DataSet.isOpen() || DataSet.isEmpty())
        return;
    const int key = DataSet.value(QStringLiteral("KeyNum")).toInt();
    QSize extent;
    for (const Control& c : m_controls) {
        if (c.keyNum != key)
            continue;
        // A label shows only its caption and normally has an empty DataField, so the column check
        // must leave it out or no label would be made.
        const bool bound = c.className != QLatin1String("TLabel");
        if (bound && !DataSet.hasField(c.dataField))
            continue;
        QWidget* made = nullptr;
        if (c.className == QLatin1String("TLabel")) {
            made = new QLabel(c.caption, pnlKey);
        } else if (c.className == QLatin1String("TwwDBEdit")) {
            auto* edit = new kit::DbEdit(pnlKey);
            edit->setDataSource(&dsToUse);
            edit->setDataField(c.dataField);
            made = edit;
        } else if (c.className == QLatin1String("TwwCheckBox")) {
            auto* box = new kit::DbCheckBox(c.caption, pnlKey);
            box->setDataSource(&dsToUse);
            box->setDataField(c.dataField);
            made = box;
        } else if (c.className == QLatin1String("TwwDBSpinEdit")) {
            auto* spin = new kit::DbSpinEdit(pnlKey);
            // Decimals and range are set before the field is bound, so the limits are in place by
            // the time the record's value arrives.
            spin->setDecimals(0);
            spin->setRange(c.minValue, c.maxValue);
            spin->setDataSource(&dsToUse);
            spin->setDataField(c.dataField);
            made = spin;
        } else if (c.className == QLatin1String("TwwDBComboBox")) {
            auto* list = new kit::DbComboBox(pnlKey);
            list->setDataSource(&dsToUse);
            list->setDataField(c.dataField);
            made = list;
        } else {
            continue;
        }
        made->setGeometry(c.place);
        // Qt leaves a child hidden when it is added to a parent that is already visible, so each
        // new widget has to be shown explicitly.
        made->show();
        // QRect's right() and bottom() are the last pixel inside, hence the + 1: left 8 and width
        // 120 give right() 127 and an extent of 128.
        extent = extent.expandedTo(QSize(c.place.right() + 1, c.place.bottom() + 1));
    }
    pnlKey->setMinimumSize(extent);
    fitDetailPanel();
}

void TfrmEcrPrgSam4s7000FunctionKeys::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // The refusal leaves post() as an exception, so a row with, say, 1000000 in Halo is not stored
    // and can still be corrected or cancelled.
    RefuseRowTheRegisterCannotHold(DataSet);
}
