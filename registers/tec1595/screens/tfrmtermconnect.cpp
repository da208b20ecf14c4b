/*
 * Lays sixteen lines of data-bound controls over a single table row; the controls and the code
 * that reads the row take their column names from the same helper. Showing the form opens the
 * table, gives an empty one its row, forces the master's role and then reads the machine's stored
 * satellite count, after which the boxes are enabled or locked. A post passes the before-post
 * check first; the after-post hook then counts the active terminals and writes the machine row if
 * the count differs from the one remembered.
 */
#include "registers/tec1595/screens/tfrmtermconnect.h"

#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/machinesatellites.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/tec1595/programming/terminals.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/programtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace termconnectscreen {

QString column(int terminal, const char* what)
{
    return tEcrPrgTEC1595TermConnectTbl::TerminalColumn(terminal, what);
}

// The roles a terminal may take: the master only "Master", the backup "Backup " or its own
// satellite number, every other terminal any of the satellites 3 to 16.
QStringList rolesOf(int terminal)
{
    // Each entry is the text shown, a tab and the value stored, so "Satellite 5\t5" shows the name
    // and stores 5. The master's 0 is the value FormShow enforces.
    if (terminal == 1)
        return {QStringLiteral("Master\t0")};
    if (terminal == 2)
        return {QStringLiteral("Backup \t1"), QStringLiteral("Satellite 2\t2")};
    QStringList roles;
    for (int n = 3; n <= TfrmEcrPrgTec1595TermConnectTbl::kTerminals; ++n)
        roles << QStringLiteral("Satellite %1\t%1").arg(n);
    return roles;
}

QString controlName(int terminal, const char* what)
{
    // Examples are edtMasterRegNumber, edtBackupIPAddress and edtT5RegNumber.
    if (terminal == 1)
        return QStringLiteral("edtMaster") + QLatin1String(what);
    if (terminal == 2)
        return QStringLiteral("edtBackup") + QLatin1String(what);
    return QStringLiteral("edtT%1").arg(terminal) + QLatin1String(what);
}

// The machine's "MachineNumber"; nothing when it has no row.
QVariant machineNumber(const QString& machineId)
{
    platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
    machines.open();
    // The empty id is tested first, so no lookup runs without a machine. An exception from the
    // open is left to the caller.
    if (machineId.isEmpty() || !machines.locate({QStringLiteral("MachineId")}, {machineId}))
        return {};
    return machines.value(QStringLiteral("MachineNumber"));
}

}  // namespace termconnectscreen

TfrmEcrPrgTec1595TermConnectTbl::TfrmEcrPrgTec1595TermConnectTbl(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Terminal Connection"));
    lblRecordCount->hide();
    auto* area = new QWidget(pnlBase);
    auto* lines = new QGridLayout(area);
    lines->setHorizontalSpacing(16);
    int col = 1;   // the terminal's number heads each line
    for (const char* heading : {"Active", "Register\nNumber", "IP Address", "Inline Id"}) {
        auto* label = new QLabel(QLatin1String(heading), area);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        lines->addWidget(label, 0, col++);
    }
    for (int n = 1; n <= kTerminals; ++n) {
        const size_t i = size_t(n - 1);
        auto* active = new kit::DbCheckBox(area);
        // Terminal 2 is cbxT2 here, although its edit boxes are named edtBackup.
        active->setObjectName(n == 1 ? QStringLiteral("cbxMaster") : QStringLiteral("cbxT%1").arg(n));
        active->setDataSource(&dsToUse);
        active->setDataField(termconnectscreen::column(n, "Active"));
        auto* number = new kit::DbEdit(area);
        number->setObjectName(termconnectscreen::controlName(n, "RegNumber"));
        number->setDataSource(&dsToUse);
        number->setDataField(termconnectscreen::column(n, "RegNumber"));
        number->setPictureMask(QStringLiteral("*6[#]"));
        // a line's boxes have no label of their own: the line's number and the heading over
        // each name it
        number->setAccessibleName(QStringLiteral("Terminal %1 Register Number").arg(n));
        auto* address = new kit::DbEdit(area);
        address->setObjectName(termconnectscreen::controlName(n, "IPAddress"));
        address->setDataSource(&dsToUse);
        // The column is spelled IpAddress while the object name above ends in IPAddress; the two
        // are separate names.
        address->setDataField(termconnectscreen::column(n, "IpAddress"));
        address->setMaxLength(15);   // the column's size: a longer text is refused, naming the box
        address->setAccessibleName(QStringLiteral("Terminal %1 IP Address").arg(n));
        auto* role = new kit::DbComboBox(area);
        role->setObjectName(QStringLiteral("cbDescription%1").arg(n));
        role->setDataSource(&dsToUse);
        role->setDataField(termconnectscreen::column(n, "Desc"));
        role->setItems(termconnectscreen::rolesOf(n));
        role->setMinimumContentsLength(12);   // "Satellite 16" whole
        role->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lines->addWidget(new QLabel(QString::number(n), area), n, 0, Qt::AlignRight);
        lines->addWidget(active, n, 1, Qt::AlignHCenter);
        lines->addWidget(number, n, 2);
        lines->addWidget(address, n, 3);
        lines->addWidget(role, n, 4);
        cbxActive[i] = active;
        edtRegNumber[i] = number;
        edtIPAddress[i] = address;
        cbDescription[i] = role;
    }
    // Column 5 holds no control and takes the spare width, which keeps the lines together at the
    // left.
    lines->setColumnStretch(5, 1);
    pnlBase->layout()->addWidget(area);
    // The cast relies on pnlBase having a QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlBase->layout())->addStretch();
    // Hooked up here so that the posts FormShow makes are already counted.
    tblToUse.afterPost = [this](kit::DataTable&) { tblToUseAfterPost(); };
}

QString TfrmEcrPrgTec1595TermConnectTbl::machineId() const
{
    // With no current program the id is empty, and machineNumber then gives nothing.
    return CurrentEcrPrg ? CurrentEcrPrg->Machine().MachineId : QString();
}

void TfrmEcrPrgTec1595TermConnectTbl::FormShow()
{
    // A failed open is remembered rather than returned from at once, so the base form still shows
    // and the buttons are still hidden; everything that needs the table is then skipped.
    bool pointed = true;
    try {
        PointAtProgramTable(tblToUse);
    } catch (const std::exception&) {
        pointed = false;
        platform::showMessage(QStringLiteral("Error opening the Terminal Connection Table"));
    }
    TfrmBaseMaint::FormShow();
    btnExport->hide();
    btnImport->hide();
    if (!pointed)
        return;
    kit::runGuarded([this] {
        if (!tblToUse.isOpen())
            tblToUse.open();
        if (tblToUse.isEmpty()) {
            // On a first show m_activeCount is still -1, so this post, with no satellite active,
            // already stores 0 in the machine row.
            tblToUse.append();
            tblToUse.post();
        }
        tblToUse.first();
        const QString master = termconnectscreen::column(1, "Desc");
        // Null is tested apart because a null value converts to 0 and would pass for "Master". A
        // row that already holds 0 is not posted again.
        if (tblToUse.isNull(master) || tblToUse.value(master).toInt() != 0) {
            tblToUse.edit();
            tblToUse.setValue(master, 0);
            tblToUse.post();
        }
    });
    try {
        platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
        machines.open();
        if (machines.locate({QStringLiteral("MachineId")}, {machineId()}))
            m_activeCount = machines.value(QStringLiteral("NumberSatellites")).toInt();
    } catch (const std::exception&) {
        // No count can equal -1, so after a failed read the next post writes the machine row.
        m_activeCount = -1;
    }
    setTerminalState();
}

void TfrmEcrPrgTec1595TermConnectTbl::setTerminalState()
{
    for (int n = 2; n <= kTerminals; ++n)
        cbxActive[size_t(n - 1)]->setEnabled(true);
    cbxActive[0]->setEnabled(false);
    cbDescription[0]->setEnabled(false);
}

// What was typed is posted as the screen closes.
void TfrmEcrPrgTec1595TermConnectTbl::FormClose(TCloseAction& Action)
{
    // The base decides first: if it answers caNone the form stays open, and the table must stay
    // open with it.
    TfrmBaseMaint::FormClose(Action);
    if (Action != TCloseAction::caNone)
        tblToUse.close();
}

void TfrmEcrPrgTec1595TermConnectTbl::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmBaseMaint::tblToUseNewRecord(DataSet);
    // No role is set here; FormShow gives the master its 0 after the row is posted.
    for (int n = 1; n <= kTerminals; ++n)
        DataSet.setValue(termconnectscreen::column(n, "Active"), n == 1);
    try {
        const QVariant number = termconnectscreen::machineNumber(machineId());
        if (!number.isNull())
            DataSet.setValue(termconnectscreen::column(1, "RegNumber"), number);
    } catch (const std::exception&) {
        // no machine table to read: the master's number stays empty
    }
}

void TfrmEcrPrgTec1595TermConnectTbl::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The check belongs before the post, so a refused row does not reach the count in
    // tblToUseAfterPost.
    TfrmBaseMaint::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgTec1595TermConnectTbl::tblToUseAfterPost()
{
    int count = 0;
    // Counting starts at 2 because the master is no satellite: terminals 1, 2 and 5 active give 2.
    for (int n = 2; n <= kTerminals; ++n)
        count += tblToUse.value(termconnectscreen::column(n, "Active")).toBool() ? 1 : 0;
    // An edit of an address or a role leaves the count alone, and the machine row is then not
    // written.
    if (count == m_activeCount)
        return;
    try {
        // The count is remembered only once it is stored, so a failed write is tried again at the
        // next post.
        if (StoreNumberOfSatellites(machineId(), count))
            m_activeCount = count;
    } catch (const std::exception& e) {
        platform::showMessage(QStringLiteral("The machine's number of satellites could not be stored: %1")
                                  .arg(QString::fromUtf8(e.what())));
    }
}
