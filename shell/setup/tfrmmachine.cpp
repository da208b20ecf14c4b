/*
 * Edits the rows of the Machine table together with the MachinePrgs rows linked to them by machine
 * id. FormShow prepares and opens the tables; from then on the data source's signals lead to
 * rowChanged, which fills the lists and enables the controls for the row on show. Maker, model and
 * ROM version are codes from which tMachine::CreateRegisterObject makes m_ecr, the source of the
 * baud rates, TCP/IP support, class name and program files. A post has to pass firstGap, and the
 * step after it gives a new machine its program rows. OldProgramId is the id a changed program id
 * is compared with, so it must follow the current row.
 */
#include "shell/setup/tfrmmachine.h"

#include "shell/kit/numberreader.h"

#include "engine/commmachine.h"
#include "engine/ecr.h"
#include "engine/ecrmaint.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/machine.h"
#include "engine/tdmpolling.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/text/messagetext.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/formgrid.h"
#include "shell/kit/fieldcaption.h"
#include "shell/polling/pollingscreens.h"
#include "shell/programstate.h"
#include "shell/setup/detailform.h"
#include "shell/setup/tdlgcommport.h"
#include "shell/setup/tfrmstoremaint.h"
#include "shell/tfrmmainmenu.h"
#include "shell/kit/refusal.h"
#include "shell/maint/programtable.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using kit::DataTable;
using State = DataTable::State;
using platform::MessageButton;
using platform::MessageKind;

namespace {

const QString kTerminalConnection = QStringLiteral("Terminal Connection");
const QString kInlinePreset = QStringLiteral("Inline Preset");
const QString kPrgPostError = QStringLiteral("Error posting Machine Program");
const QString kNewRowInfo = QStringLiteral("After entering all your data press the 'Check Mark' on the navigator bar to post.");
const QString kProgramIdChanged =
    QStringLiteral("The Program Id has changed, would you like to update the \r\nProgram Id for all programs as well?");
const QString kBlankProgramId = QStringLiteral("The Program Id is blank, you must enter a valid program ID ");
const QString kIncomplete = QStringLiteral("Input data incomplete.  Unable to save Machine data.");
const QString kDeleteWarning = QStringLiteral(
    "You must also Delete/Edit any Scripts/Schedules associated \r\nwith the Machine deleted in order for the "
    "software to work \r\ncorrectly.");
const QString kBadAddress = QStringLiteral("A TCP/IP address is four numbers from 0 to 255 separated by dots.");
const QString kBadPort = QStringLiteral("Register TCP/IP Port: %1 is not a port number from 1 to 65535");
const QString kRomNotServed = QStringLiteral("The ROM version selected is not supported for this Register Model");
const QString kNoneAllocated = QStringLiteral("None Allocated");
const QString kNoSwitch = QStringLiteral("None");

// Codes as the CommType field stores them. An empty field reads as -1 through number() and so
// matches none of them.
enum CommType { Direct = 0, DialUp = 1, TcpIp = 2 };

bool blank(const QVariant& v)
{
    // A stored 0 is not blank, as its text is "0". Model 0 and comm type 0 therefore count as
    // filled in.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

int orMinusOne(const QVariant& v)
{
    // Code 0 is a real choice, so an empty field needs a value of its own: -1, which the callers
    // take as "not chosen".
    return blank(v) ? -1 : v.toInt();
}

}  // namespace

// A check the row failed: what to say, where, and which control takes the focus.
struct TfrmMachine::Gap {
    QString message;
    QWidget* page;
    QWidget* control;
    QString field;
};

bool TfrmMachine::MachineBoundFile(const QString& prgName)
{
    // The rows of these two files carry the machine id where the other files carry the program id.
    // CreatePrgs, EditPrgs and the before-post step of the rows all ask here, so that they agree.
    return prgName == kTerminalConnection || prgName == kInlinePreset;
}

std::optional<QString> TfrmMachine::NormalAddress(const QString& text)
{
    const QStringList groups = text.trimmed().split(QLatin1Char('.'));
    if (groups.size() != 4)
        return std::nullopt;
    QStringList out;
    for (const QString& g : groups) {
        bool ok = false;
        const int n = g.toInt(&ok);
        // toInt accepts a sign, so "+5" and "-0" would pass the range test and have to be turned
        // away by their first character. The length test refuses groups such as "0001".
        if (!ok || g.isEmpty() || g.size() > 3 || n < 0 || n > 255 || g.startsWith(QLatin1Char('-')) || g.startsWith(QLatin1Char('+')))
            return std::nullopt;
        out << QString::number(n);
    }
    return out.join(QLatin1Char('.'));
}

TfrmMachine::TfrmMachine(QWidget* Owner, int StartRecord, QWidget* HostPanel)
    : TfrmBaseMaintGridDetailTab(Owner, HostPanel), dsMachinePrgs(&tblMachinePrgs), StartRecord(StartRecord)
{
    // A machine and its MachinePrgs rows are deleted in one transaction.
    auto session = std::make_shared<platform::TableSession>();
    tblToUse.setSession(session);
    tblMachinePrgs.setSession(session);
    tblToUse.setTableName(QStringLiteral("Machine"));
    tblMachinePrgs.setTableName(QStringLiteral("MachinePrgs"));
    // The code below counts on this link to confine the table to one machine: CreatePrgs looks for
    // a row by PrgName alone, and the delete step removes rows until none is left.
    tblMachinePrgs.setMasterLink(&tblToUse, {QStringLiteral("MachineId")});

    tsDetail = new QWidget(PageControl1);
    tsComm = new QWidget(PageControl1);
    tsPrograms = new QWidget(PageControl1);
    PageControl1->addTab(tsDetail, QStringLiteral("Detail"));
    PageControl1->addTab(tsComm, QStringLiteral("Comm"));
    PageControl1->addTab(tsPrograms, QStringLiteral("Programs"));

    setup::DetailForm detail(tsDetail);
    const auto edit = [this](QWidget* page) { return new kit::DbEdit(page); };
    const auto list = [](QWidget* page) { return new kit::DbComboBox(page); };
    edtMachineId = detail.add(0, 0, QStringLiteral("Machine ID"), edit(tsDetail), &dsToUse, QStringLiteral("MachineId"));
    edtProgramId = detail.add(1, 0, QStringLiteral("Program ID"), edit(tsDetail), &dsToUse, QStringLiteral("ProgramId"));
    edtMachineNum = detail.add(2, 0, QStringLiteral("Machine #"), edit(tsDetail), &dsToUse, QStringLiteral("MachineNumber"));
    cbStoreNumber = detail.add(3, 0, QStringLiteral("Store"), list(tsDetail), &dsToUse, QStringLiteral("StoreNumber"));
    cbCommType = detail.add(4, 0, QStringLiteral("Comm Type"), list(tsDetail), &dsToUse, QStringLiteral("CommType"));
    cbxMFG = detail.add(0, 1, QStringLiteral("Mfg"), list(tsDetail), &dsToUse, QStringLiteral("Mfg"));
    cbxModel = detail.add(1, 1, QStringLiteral("Model"), list(tsDetail), &dsToUse, QStringLiteral("Model"));
    cbxRomVersion = detail.add(2, 1, QStringLiteral("ROM Version"), list(tsDetail), &dsToUse, QStringLiteral("ROM Version"));
    cbxBaudRate = detail.add(3, 1, QStringLiteral("Baud Rate"), list(tsDetail), &dsToUse, QStringLiteral("BaudRate"));
    lblNumberSatellites = new QLabel(kNoneAllocated, tsDetail);
    detail.place(4, 1, QStringLiteral("Number of Satellites"), lblNumberSatellites);
    // The part after the tab is the code that goes with the text; these must stay in step with the
    // CommType enum.
    cbCommType->setItems({QStringLiteral("Direct\t0"), QStringLiteral("Dial Up\t1"), QStringLiteral("TCP/IP\t2")});

    setup::DetailForm comm(tsComm);
    cbxCommPort = comm.add(0, 0, QStringLiteral("Comm Port"), list(tsComm), &dsToUse, QStringLiteral("CommPort"));
    cbxCommPort->setEllipsis(true);
    cbxCommPort->setFreeText(true);
    edtPhone = comm.add(1, 0, QStringLiteral("Phone"), edit(tsComm), &dsToUse, QStringLiteral("Phone"));
    cbxSwitchType = comm.add(2, 0, QStringLiteral("Switch Type"), list(tsComm), &dsToUse, QStringLiteral("SwitchType"));
    // The item's text is stored: the communications window reads it.
    cbxSwitchType->setItems({QStringLiteral("None"), QStringLiteral("4 Port"), QStringLiteral("8 Port"),
                             QStringLiteral("Distributed"), QStringLiteral("CS 91")});
    edtSwitchNumber = comm.add(3, 0, QStringLiteral("Switch #"), edit(tsComm), &dsToUse, QStringLiteral("SwitchNumber"));
    edtPCAddress = comm.add(0, 1, QStringLiteral("PC TCP/IP Address"), edit(tsComm), &dsToUse, QStringLiteral("PCAddress"));
    edtRegAddress = comm.add(1, 1, QStringLiteral("Register TCP/IP Address"), edit(tsComm), &dsToUse, QStringLiteral("RegAddress"));
    // The register's port is kept in the field GatewayAddress, whatever the field's name suggests;
    // the checks in firstGap read it there too.
    edtRegPort = comm.add(2, 1, QStringLiteral("Register TCP/IP Port"), edit(tsComm), &dsToUse, QStringLiteral("GatewayAddress"));
    // a machine always has a number: emptied, it is refused as the box is left
    edtMachineNum->link().leavingCheck = [this] {
        // During a post an empty box is let through here, so that firstGap can report it in its
        // own order with its own message.
        if (edtMachineNum->link().checkingPost() || !edtMachineNum->text().trimmed().isEmpty())
            return true;
        edtMachineNum->link().refuse(kit::boxName(QStringLiteral("Machine #"))
                                     + QStringLiteral(" must have a value from 0 to 999999"));
        return false;
    };
    // the port is read as every typed number is, as the box is left, not first by the first poll
    edtRegPort->link().leavingCheck = [this] {
        const QString box = kit::boxName(QStringLiteral("Register TCP/IP Port"));
        const kit::TypedNumber port = kit::readNumber(edtRegPort->text(), kit::numberRule(0, 1, 65535), box);
        // An empty port is a fault only when the row's comm type is TCP/IP. A machine on a serial
        // line may leave the box empty, yet a port that is typed there is still checked.
        QString refusal = port.refusal;
        // emptied as the box is left; a post says what is missing in its own order of checks
        if (port.read() && port.empty && !edtRegPort->link().checkingPost() && !blank(field("CommType"))
            && field("CommType").toInt() == TcpIp)
            refusal = box + QStringLiteral(" must have a value from 1 to 65535: the register is reached over TCP/IP");
        if (refusal.isEmpty())
            return true;
        edtRegPort->link().refuse(refusal);
        return false;
    };
    lblTCPIP = new QLabel(QStringLiteral("** TCP/IP Communication Not Available for this Register"), tsComm);
    lblTCPIP->hide();
    comm.grid()->addWidget(lblTCPIP, 4, 0, 1, 4);

    auto* programs = new QVBoxLayout(tsPrograms);
    grdMachinePrgs = new kit::DbGrid(tsPrograms);
    grdMachinePrgs->setObjectName(QStringLiteral("grdMachinePrgs"));
    grdMachinePrgs->setDataSource(&dsMachinePrgs);
    // Only the program id is the user's to change.
    grdMachinePrgs->setColumns({kit::GridColumn::text(QStringLiteral("MachineId"), QStringLiteral("Machine Id"), 0, true),
                                kit::GridColumn::text(QStringLiteral("PrgName"), QStringLiteral("Program Name"), 0, true),
                                kit::GridColumn::text(QStringLiteral("PrgId"), QStringLiteral("Program Id")),
                                kit::GridColumn::text(QStringLiteral("LastSent"), QStringLiteral("Last Sent"), 0, true),
                                kit::GridColumn::text(QStringLiteral("LastSaved"), QStringLiteral("Last Saved"), 0, true)});
    programs->addWidget(grdMachinePrgs);

    // The maker, model and ROM version are chosen in the detail panel, where their lists are.
    QList<kit::GridColumn> columns;
    for (const auto& [f, title, readOnly] : std::initializer_list<std::tuple<const char*, const char*, bool>>{
             {"MachineId", "Machine Id", true}, {"StoreNumber", "Store Number", false},
             {"MachineNumber", "Machine Number", false}, {"ProgramId", "Program Id", false}, {"Mfg", "Mfg", true},
             {"Model", "Model", true}, {"ROM Version", "ROM Version", true}, {"CommPort", "Comm Port", true},
             {"SwitchType", "Switch Type", true}, {"SwitchNumber", "Switch Number", false},
             {"BaudRate", "Baud Rate", true}})
        columns << kit::GridColumn::text(QString::fromLatin1(f), QString::fromLatin1(title), 0, readOnly);
    grdData->setColumns(columns);
    btnExport->hide();
    btnImport->hide();

    tblToUse.beforeInsert = [this](DataTable&) { tblToUseBeforeInsert(); };
    tblToUse.afterPost = [this](DataTable&) { tblToUseAfterPost(); };
    // Runs before the move, while CurrentMachine and CurrentEcr still belong to the row being
    // left. After the move UpdateScreenForEditRec replaces them, and the recent list would be
    // lost.
    tblToUse.beforeScroll = [this](DataTable&) { SaveMostRecent(); };
    // The row just reached sets the id to compare with. Otherwise the next machine's program id
    // would be held against the one before and the change question asked for nothing.
    tblToUse.afterScroll = [this](DataTable& t) { OldProgramId = t.isOpen() ? t.value(QStringLiteral("ProgramId")).toString() : QString(); };
    tblToUse.beforeDelete = [this](DataTable&) { tblToUseBeforeDelete(); };
    tblToUse.afterDelete = [this](DataTable&) { tblToUseAfterDelete(); };
    tblMachinePrgs.beforePost = [this](DataTable&) { tblMachinePrgsBeforePost(); };
    // the program row's own words follow, so a program id the row cannot hold is named
    tblMachinePrgs.onPostError = [this](DataTable& t, const platform::TableError& e) {
        kit::showRefusal(this, t, kPrgPostError + QStringLiteral(": ") + e.message());
    };
    // a program id typed in goes with the machine: its ✓, ✗, Ctrl+F4 and Close take or drop it
    new kit::FormGrid(grdMachinePrgs, &dsToUse);

    // A move can raise both signals, and editing raises the second again. rowChanged compares the
    // row with m_shownRow, so the screen is not filled anew for the same row.
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { rowChanged(); });
    connect(&dsToUse, &kit::DataSource::stateChanged, this, [this] { rowChanged(); });
    // The inner lambda copies `this` and the handler's pointer, because it is called long after
    // this call has returned.
    const auto guarded = [this](void (TfrmMachine::*handler)()) {
        return [this, handler] { kit::runGuarded([&] { (this->*handler)(); }); };
    };
    // activated comes from a choice of the user's and not from changes made in code, so filling
    // the lists for a row does not set off these handlers. Code that sets the values itself has to
    // call them.
    connect(cbxMFG, &QComboBox::activated, this, guarded(&TfrmMachine::cbxMFGChange));
    connect(cbxModel, &QComboBox::activated, this, guarded(&TfrmMachine::cbxModelChange));
    connect(cbxRomVersion, &QComboBox::activated, this, guarded(&TfrmMachine::cbxRomVersionChange));
    connect(cbxCommPort, &kit::DbComboBox::ellipsisClicked, this, guarded(&TfrmMachine::cbxCommPortDropDown));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { kit::runGuarded([&] { PageControl1Change(i); }); });
    // eventFilter needs these four: the program id and the two addresses are looked at as they are
    // left, the program id and the baud rate as they are entered.
    for (QWidget* w : {static_cast<QWidget*>(edtProgramId), static_cast<QWidget*>(edtPCAddress),
                       static_cast<QWidget*>(edtRegAddress), static_cast<QWidget*>(cbxBaudRate)})
        w->installEventFilter(this);
}

TfrmMachine::~TfrmMachine()
{
    // FormHide may post, and an exception that leaves a destructor ends the program, hence the
    // guard. If FormHide has done its work before, m_hidden makes it return at once.
    kit::runGuarded([this] { FormHide(); });
}

bool TfrmMachine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtProgramId)
            edtProgramIdClick();
        else if (watched == cbxBaudRate)
            cbxBaudRateDropDown();
    } else if (kit::leavesControl(event)) {
        // The edits write their value first, then the screen looks at it.
        if (watched == edtProgramId || watched == edtPCAddress || watched == edtRegAddress) {
            // The cast holds because the three controls compared above are DbEdits.
            auto* edit = static_cast<kit::DbEdit*>(watched);
            // edtProgramIdExit and IPFormat read the table and not the box, so text still waiting
            // in the box has to be written before they run.
            if (edit->link().modified())
                edit->link().commit();
            kit::runGuarded([&] {
                if (watched == edtProgramId)
                    edtProgramIdExit();
                else
                    IPFormat(edit);
            });
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == cbxBaudRate) {
        // A press on a box that has the focus already brings no FocusIn, so the rates are
        // refreshed here as well, before the list opens.
        cbxBaudRateDropDown();
    }
    return TfrmBaseMaintGridDetailTab::eventFilter(watched, event);
}

QVariant TfrmMachine::field(const char* name) const
{
    // A closed table gives a null value, which blank() takes as empty and number() as -1, so
    // callers need no check of their own.
    return tblToUse.isOpen() ? tblToUse.value(QString::fromLatin1(name)) : QVariant();
}

int TfrmMachine::number(const char* name) const
{
    return orMinusOne(field(name));
}

// --------------------------------------------------------------------------- showing

void TfrmMachine::openStores()
{
    QStringList items;
    if (!tStore::CreateOrRestructure(PollingDataPath)) {
        platform::showMessage(tStore::kOpenError);
    } else {
        try {
            platform::Table stores(PollingDataPath, tStore::kTableName);
            stores.open();
            // firstGap demands a store, so an empty table gets one, "Default" with number 1, and
            // the list has something to offer.
            if (stores.isEmpty()) {
                stores.append();
                stores.setValue(QStringLiteral("StoreId"), 1);
                stores.setValue(QStringLiteral("StoreNumber"), 1);
                stores.setValue(QStringLiteral("StoreName"), QStringLiteral("Default"));
                stores.post();
            }
            for (bool more = stores.first(); more; more = stores.next())
                items << stores.value(QStringLiteral("StoreName")).toString() + QLatin1Char('\t')
                             + stores.value(QStringLiteral("StoreNumber")).toString();
        } catch (const platform::TableError&) {
            platform::showMessage(tStore::kOpenError);
        }
    }
    // Reached after a failure too: the list is then empty, or holds the stores read before the
    // error.
    cbStoreNumber->setItems(items);
}

void TfrmMachine::FormShow()
{
    // Must come first: filling the screen below replaces the program-wide register object whose
    // recent list is saved here.
    SaveMostRecent();
    openStores();
    const QStringList failures = tMachine::CreateTables(PollingDataPath);
    for (const QString& failure : failures)
        platform::showMessage(failure);
    tblToUse.close();
    tblToUse.setDatabaseName(PollingDataPath);
    tblMachinePrgs.setDatabaseName(PollingDataPath);
    // tblToUse was closed above and is not reopened in this method, so the base class is relied on
    // to open it. That has to happen before append() or setRecNo().
    TfrmBaseMaintGridDetailTab::FormShow();
    tblMachinePrgs.open();
    PageControl1->setCurrentWidget(tsDetail);
    // Record numbers count from 1; a lower StartRecord, such as -1, asks for a new machine.
    if (StartRecord < 1) {
        tblToUse.append();
        NewMachine = true;
    } else {
        tblToUse.setRecNo(StartRecord);
        NewMachine = false;
    }
    // -1 marks a new row and -2 is no row at all, so the call below fills the screen even if the
    // same row was shown before.
    m_shownRow = -2;
    rowChanged();
    OldProgramId = field("ProgramId").toString();
    // A row being inserted has no stored machine to point to, so the current one is left alone.
    if (CurrentMachine && tblToUse.state() != State::Insert)
        CurrentMachine->SetMachineId(field("MachineId").toString());
    BuildMfgList();

    SetFieldMask(QStringLiteral("MachineId"), QStringLiteral("*30[{?,#,; ,;_}]"), false, true, grdData, edtMachineId);
    SetFieldMask(QStringLiteral("ProgramId"), QStringLiteral("*15[{?,#,;_}]"), false, true, grdData, edtProgramId);
    // Up to six digits, which agrees with the range 0 to 999999 named when the box is left empty.
    SetFieldMask(QStringLiteral("MachineNumber"), QStringLiteral("*6[#]"), false, true, grdData, edtMachineNum);
    SetFieldMask(QStringLiteral("Phone"), QStringLiteral("*30[{#,w,;,,;#,;*}]"), false, true, grdData, edtPhone);
    SetFieldMask(QStringLiteral("SwitchNumber"),
                 QStringLiteral("{1*2[#],2*2[#],3*2[#],4*2[#],5[1[{0,1,2}],2,3,4,5,6,7,8,9,0[#]],6[#],7[#],8[#],9[#],0}"),
                 false, true, grdData, edtSwitchNumber);
    for (auto* address : {edtPCAddress, edtRegAddress})
        SetFieldMask(address->dataField(), QStringLiteral("#*2[#].#*2[#].#*2[#].#*2[#]"), false, true, grdData, address);
    platform::helpService().setKeyword(QStringLiteral("machine"));
    lblCurrentProgram->setText(QStringLiteral("Machine Table"));
    // The record's controls stay whole above the grid (their size is known once shown).
    fitDetailPanel();
}

void TfrmMachine::rowChanged()
{
    if (!tblToUse.isOpen())
        return;
    // An empty table is treated like a new row. The screen is prepared once on entering this
    // state; doing it at each signal would take the focus back to the machine id while the user
    // types elsewhere.
    if (tblToUse.state() == State::Insert || tblToUse.isEmpty()) {
        if (m_shownRow != -1)
            UpdateScreenForNewRec();
        m_shownRow = -1;
        return;
    }
    // The same row again means that only its state changed. Filling the screen anew would create
    // the register objects and rebuild the lists for nothing.
    if (tblToUse.rowId() == m_shownRow)
        return;
    // Noted before the screen is filled, so that a signal raised meanwhile finds the row marked as
    // shown.
    m_shownRow = tblToUse.rowId();
    UpdateScreenForEditRec();
    if (CurrentMachine)
        CurrentMachine->SetMachineId(field("MachineId").toString());
}

// Two flags, because there are three cases: a register with TCP/IP has the boxes on, one without
// has them off and the label shown, and an unknown register has the boxes on with no label, as
// nothing speaks against TCP/IP.
void TfrmMachine::setTcpIpEdits(bool enabled, bool labelShown)
{
    for (auto* e : {edtPCAddress, edtRegAddress, edtRegPort})
        e->setEnabled(enabled);
    lblTCPIP->setVisible(labelShown);
}

void TfrmMachine::UpdateScreenForEditRec()
{
    // Fixed once the machine is stored: its program rows are linked by the machine id and were
    // made from the file list of its model.
    for (QWidget* w : {static_cast<QWidget*>(edtMachineId), static_cast<QWidget*>(cbxMFG),
                       static_cast<QWidget*>(cbxModel), static_cast<QWidget*>(cbxRomVersion)})
        w->setEnabled(false);
    const QString machineId = field("MachineId").toString();
    if (!CurrentMachine)
        CurrentMachine = std::make_unique<tMachine>();
    CurrentMachine->SetMachineId(machineId);
    const int mfg = number("Mfg"), model = number("Model"), rom = number("ROM Version");
    // Null when the codes stored in the row name no register that is served. The screen still
    // opens, and firstGap refuses a post until there is an object.
    m_ecr = tMachine::CreateRegisterObject(mfg, model, false, rom);
    // The program-wide object stays a maintenance object: the Maintain page works on it.
    CurrentEcr = tMachine::CreateRegisterObject(mfg, model, true, rom);
    if (CurrentEcr) {
        CurrentEcr->BuildProgramList();
        // The recent list exists just for objects with the maintenance interface, so the cast
        // decides whether it is built. SaveMostRecent makes the same test before writing it.
        if (auto* maint = dynamic_cast<IEcrMaint*>(CurrentEcr.get()))
            maint->BuildRecentList();
    }
    // The three lists are built from the codes in the row, so this must follow the move to it.
    BuildMfgList();
    BuildModelList();
    BuildRomVersionList();
    // The list holds the stored rate only once it has the model's rates: without them a
    // machine opened again would show an empty Baud Rate until the list is dropped down.
    cbxBaudRateDropDown();
    if (m_ecr)
        setTcpIpEdits(m_ecr->SupportsTcpIp(), !m_ecr->SupportsTcpIp());
    else
        setTcpIpEdits(true, false);
    if (frmMainMenu)
        frmMainMenu->ShowMachineStatus(machineId, field("ProgramId").toString());
    // An empty field converts to 0 and is shown as "None Allocated".
    const int satellites = field("NumberSatellites").toInt();
    lblNumberSatellites->setText(satellites > 0 ? QString::number(satellites) : kNoneAllocated);
}

void TfrmMachine::UpdateScreenForNewRec()
{
    for (QWidget* w : {static_cast<QWidget*>(edtMachineId), static_cast<QWidget*>(cbxMFG),
                       static_cast<QWidget*>(cbxModel), static_cast<QWidget*>(cbxRomVersion)})
        w->setEnabled(true);
    lblNumberSatellites->setText(kNoneAllocated);
    // A new machine starts at its id: keys typed straight after + go there, not into the
    // grid or a box of another page the focus was left on.
    PageControl1->setCurrentWidget(tsDetail);
    edtMachineId->setFocus(Qt::OtherFocusReason);
}

// ----------------------------------------------------------------------------- lists

void TfrmMachine::BuildMfgList()
{
    QList<QPair<QString, int>> makers;
    // Code 0 is not offered. A maker is listed if a register object can be made for it with model
    // and ROM version still open (-1), which leaves out names without any support.
    for (int code = 1; code < tEcr::MfgCount(); ++code)
        if (tMachine::CreateRegisterObject(code, -1, false, -1))
            makers.append({tEcr::MfgName(code), code});
    // Pairs compare by name first and code second, so the list is alphabetical and two equal names
    // keep a fixed order.
    std::sort(makers.begin(), makers.end());
    QStringList items;
    for (const auto& [name, code] : makers)
        items << name + QLatin1Char('\t') + QString::number(code);
    cbxMFG->setItems(items);
}

void TfrmMachine::BuildModelList()
{
    QStringList items;
    const int mfg = number("Mfg");
    // The object made with model -1 stands for the maker as a whole and knows the model names.
    // Without a maker there is none, and the list is emptied.
    if (const std::unique_ptr<tEcr> brand = mfg < 0 ? nullptr : tMachine::CreateRegisterObject(mfg, -1, false, -1))
        for (int i = 0; i < brand->ModelCount(); ++i)
            if (tMachine::CreateRegisterObject(mfg, i, false, -1))
                items << brand->ModelName(i) + QLatin1Char('\t') + QString::number(i);
    cbxModel->setItems(items);
}

void TfrmMachine::BuildRomVersionList()
{
    QStringList items;
    const int mfg = number("Mfg"), model = number("Model");
    if (const std::unique_ptr<tEcr> ecr = mfg < 0 || model < 0 ? nullptr : tMachine::CreateRegisterObject(mfg, model, false, -1))
        for (int i = 0; i < ecr->RomVersionCount(); ++i)
            if (ecr->RomVersionName(i) != QLatin1String("Skip"))
                items << ecr->RomVersionName(i) + QLatin1Char('\t') + QString::number(i);
    cbxRomVersion->setItems(items);
}

void TfrmMachine::cbxMFGChange()
{
    // Dropped first, so that the former maker's object does not stay in use when no maker is
    // chosen.
    m_ecr.reset();
    const int mfg = number("Mfg");
    if (mfg >= 0)
        m_ecr = tMachine::CreateRegisterObject(mfg, number("Model"), false, number("ROM Version"));
    // The ROM versions depend on the model as well, so their list waits for cbxModelChange.
    BuildModelList();
}

void TfrmMachine::cbxModelChange()
{
    const int mfg = number("Mfg"), model = number("Model");
    if (mfg >= 0)
        m_ecr = tMachine::CreateRegisterObject(mfg, model, false, number("ROM Version"));
    if (model >= 0)
        BuildRomVersionList();
    // The ROM version may not be chosen yet, so TCP/IP support is asked with the version open.
    // This can only open the address boxes; cbxRomVersionChange settles the matter and may close
    // them again.
    const std::unique_ptr<tEcr> anyRom = mfg < 0 || model < 0 ? nullptr : tMachine::CreateRegisterObject(mfg, model, false, -1);
    if (anyRom && anyRom->SupportsTcpIp())
        setTcpIpEdits(true, false);
}

void TfrmMachine::cbxRomVersionChange()
{
    m_ecr = tMachine::CreateRegisterObject(number("Mfg"), number("Model"), false, number("ROM Version"));
    // Without an object for this combination the boxes stay as they are, and firstGap names the
    // ROM version when the row is posted.
    if (m_ecr)
        setTcpIpEdits(m_ecr->SupportsTcpIp(), !m_ecr->SupportsTcpIp());
}

void TfrmMachine::cbxBaudRateDropDown()
{
    // The rates come from the register chosen at this moment, so the list is filled again each
    // time it is needed. Without a register it is empty.
    cbxBaudRate->setItems(m_ecr ? m_ecr->BaudRateList() : QStringList());
}

void TfrmMachine::cbxCommPortDropDown()
{
    // A cancelled dialog returns nothing, and the stored port stays untouched.
    if (const std::optional<QString> port = TdlgCommPort::Choose(field("CommPort").toString(), this))
        SetComPortId(*port);
}

void TfrmMachine::SetComPortId(const QString& port)
{
    // The value can be set only in a row that is open for editing. A row being edited or inserted
    // is left as it is, and the port is posted with the rest of it.
    if (tblToUse.state() == State::Browse)
        tblToUse.edit();
    tblToUse.setValue(QStringLiteral("CommPort"), port);
}

// --------------------------------------------------------------------------- editing

void TfrmMachine::IPFormat(kit::DbEdit* edit)
{
    const QString text = tblToUse.value(edit->dataField()).toString();
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QString> address = NormalAddress(text);
    if (!address) {
        kit::tellRefusal(edit, [] { platform::messageDlg(kBadAddress, MessageKind::Error, MessageButton::Ok); });
        return;
    }
    // Leaving the box with a plain address must not open the row for editing.
    if (*address == text)
        return;
    // In Browse state no edit of the user's is open, so the correction is posted at once. In an
    // open edit it waits for the user's own post, which would otherwise come too early.
    const bool posting = tblToUse.state() == State::Browse;
    if (posting)
        tblToUse.edit();
    tblToUse.setValue(edit->dataField(), *address);
    if (posting)
        tblToUse.post();
}

void TfrmMachine::edtProgramIdClick()
{
    // Notes the id before typing starts. A row being inserted has no earlier id to compare with.
    if (tblToUse.isOpen() && tblToUse.state() != State::Insert)
        OldProgramId = field("ProgramId").toString();
}

bool TfrmMachine::askProgramIdChange()
{
    // Yes gives the new id to the program rows, No puts the old id back in the machine row. Either
    // way the two agree afterwards, and the result tells whether the new id was kept.
    if (platform::messageDlg(kProgramIdChanged, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No)
        == MessageButton::Yes) {
        EditPrgs();
        // Taken over at once, or the check before the post would ask the same question again.
        OldProgramId = field("ProgramId").toString();
        return true;
    }
    tblToUse.setValue(QStringLiteral("ProgramId"), OldProgramId);
    return false;
}

void TfrmMachine::edtProgramIdExit()
{
    // A new machine has no program rows that could follow the change, so the question is for
    // stored ones.
    if (tblToUse.state() != State::Edit)
        return;
    const QString id = field("ProgramId").toString();
    if (id.trimmed().isEmpty()) {
        kit::tellRefusal(edtProgramId, [] { platform::messageDlg(kBlankProgramId, MessageKind::Error, MessageButton::Ok); });
        return;
    }
    // With no earlier id known there is nothing to compare, and the new one is taken without a
    // question.
    if (!OldProgramId.isEmpty() && id != OldProgramId)
        askProgramIdChange();
}

void TfrmMachine::PageControl1Change(int index)
{
    if (PageControl1->widget(index) == tsPrograms && tblToUse.state() == State::Insert) {
        // A machine has no programs before it is stored.
        PageControl1->setCurrentIndex(LastPage);
        return;
    }
    if (tblToUse.isOpen() && tblToUse.state() != State::Insert)
        OldProgramId = field("ProgramId").toString();
    // Recorded after the check above, so a refused move to the Programs page goes back to the page
    // the user came from.
    LastPage = index;
}

void TfrmMachine::btnCopyClick()
{
    TfrmBaseMaintGridDetailTab::btnCopyClick();
    // Makes m_ecr and fills the lists from the copied maker, model and ROM version. It also locks
    // the machine id, which the next line opens again because the copy needs an id of its own.
    UpdateScreenForEditRec();
    edtMachineId->setEnabled(true);
    // The satellites belong to the machine copied from, so the copy starts with none.
    tblToUse.setValue(QStringLiteral("NumberSatellites"), 0);
    lblNumberSatellites->setText(kNoneAllocated);
}

void TfrmMachine::tblToUseBeforeInsert()
{
    // These lists still hold the models and versions of the machine shown before. A new row has no
    // maker yet, and cbxMFGChange and cbxModelChange fill them again.
    cbxModel->setItems({});
    cbxRomVersion->setItems({});
    platform::messageDlg(kNewRowInfo, MessageKind::Information, MessageButton::Ok);
}

void TfrmMachine::tblToUseNewRecord(DataTable& DataSet)
{
    TfrmBaseMaintGridDetailTab::tblToUseNewRecord(DataSet);
    // A copy is not on the copied machine's port switch either.
    DataSet.setValue(QStringLiteral("SwitchType"), kNoSwitch);
    // Tells tblToUseAfterPost that the row still needs its program rows.
    NewMachine = true;
}

// --------------------------------------------------------------------------- posting

std::optional<TfrmMachine::Gap> TfrmMachine::firstGap() const
{
    // Returns the first fault only, in a fixed order: what any machine needs, then what its comm
    // type needs, then the form of addresses, port and ids. Null means the row may be posted.
    // FormHide uses the same checks to decide between post and cancel.
    const int comm = number("CommType");
    const auto gap = [](const QString& message, QWidget* page, QWidget* control, const char* f) {
        return std::optional<Gap>(Gap{message, page, control, QString::fromLatin1(f)});
    };
    if (blank(field("MachineId")))
        return gap(QStringLiteral("Please enter a Machine Id!"), tsDetail, edtMachineId, "MachineId");
    if (blank(field("ProgramId")))
        return gap(QStringLiteral("Please select a Program Id!"), tsDetail, edtProgramId, "ProgramId");
    if (blank(field("MachineNumber")))
        return gap(QStringLiteral("Please select a Machine Number!"), tsDetail, edtMachineNum, "MachineNumber");
    if (blank(field("Mfg")))
        return gap(QStringLiteral("Please select a Manufacturer!"), tsDetail, cbxMFG, "Mfg");
    if (blank(field("Model")))
        return gap(QStringLiteral("Please select a Register Model!"), tsDetail, cbxModel, "Model");
    if (blank(field("StoreNumber")))
        return gap(QStringLiteral("Please select a Store!"), tsDetail, cbStoreNumber, "StoreNumber");
    if (blank(field("CommType")))
        return gap(QStringLiteral("Please select a Comm Type!"), tsDetail, cbCommType, "CommType");
    if (blank(field("ROM Version")))
        return gap(QStringLiteral("Please select a ROM version!"), tsDetail, cbxRomVersion, "ROM Version");
    // Maker, model and ROM version are filled in at this point, so a missing object means that the
    // combination is not served. The lines below and tblToUseBeforePost use m_ecr without a check
    // and depend on this one.
    if (!m_ecr)
        return gap(kRomNotServed, tsDetail, cbxRomVersion, "ROM Version");
    if (comm == TcpIp && !m_ecr->SupportsTcpIp())
        return gap(QStringLiteral("The Register selected does NOT support TCP/IP Communication"), tsDetail, cbCommType,
                   "CommType");
    if (comm == Direct && blank(field("BaudRate")))
        return gap(QStringLiteral("You must select a baud rate when Direct Connect is Used!"), tsDetail, cbxBaudRate,
                   "BaudRate");
    // Direct needs a baud rate and a comm port, Dial Up a comm port and a phone number, TCP/IP two
    // addresses and a port.
    if ((comm == Direct || comm == DialUp) && blank(field("CommPort")))
        return gap(QStringLiteral("You must select a Comm Port when Direct Connect or Dial Up is used!"), tsComm,
                   cbxCommPort, "CommPort");
    if (comm == DialUp && blank(field("Phone")))
        return gap(QStringLiteral("You must enter a Phone Number when Dial Up is used!"), tsComm, edtPhone, "Phone");
    if (comm == TcpIp && blank(field("PCAddress")))
        return gap(QStringLiteral("You must enter a PC IP Address"), tsComm, edtPCAddress, "PCAddress");
    if (comm == TcpIp && blank(field("RegAddress")))
        return gap(QStringLiteral("You must enter a Register IP Address"), tsComm, edtRegAddress, "RegAddress");
    if (comm == TcpIp && blank(field("GatewayAddress")))
        return gap(QStringLiteral("You must enter a Register Port"), tsComm, edtRegPort, "GatewayAddress");
    // The form is checked whatever the comm type is: a Direct machine with "10.0.114" in an
    // address field is refused too. Empty addresses pass here.
    for (auto* address : {edtPCAddress, edtRegAddress}) {
        const QString text = tblToUse.value(address->dataField()).toString();
        if (!text.trimmed().isEmpty() && !NormalAddress(text))
            return gap(kBadAddress, tsComm, address, address == edtPCAddress ? "PCAddress" : "RegAddress");
    }
    // The communications would refuse it only at the first poll, long after it was typed.
    if (const QString port = field("GatewayAddress").toString(); !port.trimmed().isEmpty() && !TcpPortNumber(port))
        return gap(kBadPort.arg(platform::startOf(port.trimmed())), tsComm, edtRegPort, "GatewayAddress");
    // Ids that older or imported tables may hold: the INI section and the table names
    // built from them must stay plain.
    if (const QString why = MachineIdSectionError(field("MachineId").toString()); !why.isEmpty())
        return gap(why, tsDetail, edtMachineId, "MachineId");
    try {
        // Called for its exception alone: it throws when no table name can be built from the
        // program id and the class, and the name itself is not needed.
        PrgTableName(field("ProgramId").toString(), m_ecr->ClassName());
    } catch (const platform::TableError& e) {
        return gap(e.message(), tsDetail, edtProgramId, "ProgramId");
    }
    return std::nullopt;
}

void TfrmMachine::showGap(const Gap& gap) const
{
    PageControl1->setCurrentWidget(gap.page);
}

void TfrmMachine::tblToUseBeforePost(DataTable& DataSet)
{
    TfrmBaseMaintGridDetailTab::tblToUseBeforePost(DataSet);
    if (const std::optional<Gap> gap = firstGap()) {
        showGap(*gap);
        // The post error shows the message and focuses the field's control.
        throw platform::TableError(platform::TableError::BadValue, gap->message, gap->field);
    }
    // A new row (a copy too) has no program rows of its own yet: the rows on show are still
    // those of the machine it was copied from, and CreatePrgs gives it its own after the post.
    const QString programId = field("ProgramId").toString();
    // Catches a program id changed without leaving its box on the detail page, in the grid for
    // example. If the question was answered before, the two ids are equal and it is not asked
    // again.
    if (DataSet.state() == State::Edit && !OldProgramId.isEmpty() && programId != OldProgramId)
        askProgramIdChange();
    // The class name is stored with the codes, so it is renewed at each post. m_ecr is not null
    // here, as firstGap would have refused the row.
    DataSet.setValue(QStringLiteral("EcrClass"), m_ecr->ClassName());
}

void TfrmMachine::tblToUseAfterPost()
{
    // The program rows wait for the post, because they are linked to the stored machine row. The
    // flag is cleared afterwards, so later posts of the same machine do not come this way.
    if (NewMachine && number("Mfg") >= 0 && number("Model") >= 0 && number("ROM Version") >= 0) {
        CreatePrgs();
        rebuildMachineList();
        NewMachine = false;
    }
    OldProgramId = field("ProgramId").toString();
    // A new row is marked as shown here and the screen is filled once below; this also locks the
    // machine id, maker, model and ROM version from now on.
    m_shownRow = tblToUse.rowId();
    UpdateScreenForEditRec();
}

QString TfrmMachine::prgRowsWords() const
{
    return QStringLiteral("The program rows of machine \"%1\"").arg(field("MachineId").toString());
}

// The machine's program rows are written together (a row each of the model's files): all of
// them or, when one cannot be, none, said in one box. A missing row is made again when its
// file is first used.
void TfrmMachine::CreatePrgs()
{
    if (!m_ecr || !tblMachinePrgs.isOpen())
        return;
    const QString machineId = field("MachineId").toString();
    const QString programId = field("ProgramId").toString();
    // Brings the linked rows in line with the row just posted, so that the search below looks
    // among this machine's rows.
    tblMachinePrgs.refresh();
    AllOrNothingTold(tblMachinePrgs, [&] {
        for (int i = 0; i < m_ecr->ProgramCount(); ++i) {
            const QString name = m_ecr->ProgramName(i);
            // Files without a name get no row, and a row that is there already is kept with its
            // program id, so running this again adds no duplicates.
            if (name.isEmpty() || tblMachinePrgs.locate({QStringLiteral("PrgName")}, {name}))
                continue;
            tblMachinePrgs.append();
            tblMachinePrgs.setValue(QStringLiteral("MachineId"), machineId);
            tblMachinePrgs.setValue(QStringLiteral("PrgName"), name);
            // For a machine "TILL1" with program id "SHOP", the row "Inline Preset" gets TILL1 and
            // an ordinary file gets SHOP.
            tblMachinePrgs.setValue(QStringLiteral("PrgId"), MachineBoundFile(name) ? machineId : programId);
            tblMachinePrgs.post();
        }
    }, prgRowsWords());
}

void TfrmMachine::EditPrgs()
{
    if (!tblMachinePrgs.isOpen())
        return;
    // Read from the machine row as it stands, which is still unposted when the question comes
    // during an edit.
    const QString programId = field("ProgramId").toString();
    AllOrNothingTold(tblMachinePrgs, [&] {
        for (bool more = tblMachinePrgs.first(); more; more = tblMachinePrgs.next()) {
            // These rows hold the machine id, which a change of program id does not touch.
            if (MachineBoundFile(tblMachinePrgs.value(QStringLiteral("PrgName")).toString()))
                continue;
            tblMachinePrgs.edit();
            tblMachinePrgs.setValue(QStringLiteral("PrgId"), programId);
            tblMachinePrgs.post();
        }
    }, prgRowsWords());
}

void TfrmMachine::tblMachinePrgsBeforePost()
{
    // Covers an id typed in the grid as well: whatever was entered for such a file is replaced by
    // the machine id before the row is written.
    if (MachineBoundFile(tblMachinePrgs.value(QStringLiteral("PrgName")).toString()))
        tblMachinePrgs.setValue(QStringLiteral("PrgId"), tblMachinePrgs.value(QStringLiteral("MachineId")));
}

// A new machine of the same id must not inherit the program ids of this one.
void TfrmMachine::tblToUseBeforeDelete()
{
    // Removing a row shifts the others, so the loop starts again at the first one until first()
    // finds none.
    while (tblMachinePrgs.first())
        tblMachinePrgs.remove();
}

void TfrmMachine::tblToUseAfterDelete()
{
    // Comes after the delete because the list is read from the stored table, where the machine
    // must be gone already.
    rebuildMachineList();
    platform::messageDlg(kDeleteWarning, MessageKind::Warning, MessageButton::Ok);
}

void TfrmMachine::rebuildMachineList()
{
    platform::NavBarModel* bar = platform::mainNavBar();
    // Without a navigation bar, or without this page on it, there is no list to renew.
    const int page = bar ? bar->indexOf(QStringLiteral("Machine List")) : -1;
    if (page < 0)
        return;
    QStringList ids;
    // A table object of its own, so that reading through the machines does not move the screen's
    // row and set off its scroll handlers.
    platform::Table machines(PollingDataPath, QStringLiteral("Machine"));
    machines.open();
    for (bool more = machines.first(); more; more = machines.next())
        ids << machines.value(QStringLiteral("MachineId")).toString();
    bar->setItemTexts(page, ids);
}

void TfrmMachine::SaveMostRecent()
{
    // The cast gives null for a missing object as well as for one without the maintenance
    // interface, so one test covers both.
    auto* maint = dynamic_cast<IEcrMaint*>(CurrentEcr.get());
    if (!maint || !CurrentMachine || CurrentMachine->MachineId().isEmpty())
        return;
    // The error is shown and not passed on, since this runs before a move to another row and a
    // failed list should not stop it.
    try {
        WriteRecentList(CurrentMachine->MachineId(), CurrentEcr->Recent);
    } catch (const std::exception& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
}

// --------------------------------------------------------------------------- leaving

void TfrmMachine::FormHide()
{
    // FormHide is called from the destructor too, so m_hidden keeps a second call from posting or
    // asking again.
    if (m_hidden || !tblToUse.isOpen())
        return;
    m_hidden = true;
    if (tblToUse.state() == State::Edit || tblToUse.state() == State::Insert) {
        // What is typed but not written yet counts.
        for (auto* edit : findChildren<kit::DbEdit*>())
            if (edit->link().modified())
                edit->link().commit();
        // Checked ahead of the post, which would throw for such a row. Here the user gets one
        // general message, and the unfinished row is cancelled.
        if (firstGap()) {
            platform::messageDlg(kIncomplete, MessageKind::Error, MessageButton::Ok);
            tblToUse.cancel();
            return;
        }
        tblToUse.post();
    }
    // A program id typed on the Programs page is kept, whatever became of the machine row
    // (the post takes the grid's open editor too).
    if (tblMachinePrgs.isOpen() && tblMachinePrgs.state() == State::Edit)
        tblMachinePrgs.post();
}

void TfrmMachine::FormClose(TCloseAction& Action)
{
    // The base class may answer caNone, which keeps the screen open. The program table must then
    // stay open too.
    TfrmBaseMaintGridDetailTab::FormClose(Action);
    if (Action == TCloseAction::caNone)
        return;
    // An open program id is written before the table is closed below.
    if (tblMachinePrgs.state() == State::Edit)
        tblMachinePrgs.post();
    tblMachinePrgs.close();
}

void installMachineScreen()
{
    // Registers how the polling part opens this screen without knowing its class. The record
    // number becomes StartRecord, so a value below 1 starts a new machine. With a panel, its
    // window is the owner and the panel the host; without one, both are null.
    pollingScreens().machineSetup = [](QWidget* panel, int recordNumber) -> QWidget* {
        return new TfrmMachine(panel ? panel->window() : nullptr, recordNumber, panel);
    };
}
