/*
 * Three settings screens bind boxes and grids to a machine's program tables, and each follows one
 * path: the constructor builds the controls and hooks, FormShow points the table at the machine
 * and opens it, and the before-post hook refuses a bad row by throwing. The first and last
 * register of the network tie two of them together. The terminal screen works them out from its
 * ticked terminals and writes them into the S Mode row after each post, while the S Mode screen
 * shows them disabled and holds its other register numbers to that range. Both also store the
 * machine's number of satellites.
 */
#include "registers/sam4s7000/screens/sam4snetworkscreens.h"

#include "platform/text/messagetext.h"

#include "engine/ecrprg.h"
#include "engine/machinesatellites.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/smode.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldcaption.h"
#include "shell/maint/programtable.h"
#include "shell/kit/refusal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace sam4snetworkscreens {

using maint::OptionControl;
using Kind = maint::OptionKind;

// Fields that name a register in the network. The constructor hangs the leaving check on these
// boxes and tblToUseBeforePost goes through the same list, so a field added here gets both checks.
// The constructor looks up an edit box for each name, so each one needs an Edit entry in
// Controls().
constexpr const char* kRegisterBoxes[] = {"RegTime", "GlobalOrder", "Check1", "Check2", "Check3", "Check4",
                                          "BackupChk1", "BackupChk2", "BackupChk3", "BackupChk4"};

// The number in `box`, nothing when it holds none.
std::optional<int> numberIn(const kit::DbEdit* box)
{
    bool ok = false;
    // The flag keeps an empty box apart from a typed 0: "" gives nothing, "0" gives 0 and "07"
    // gives 7. Callers choose their own fallback for nothing.
    const int n = box->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A post refused with `message`, shown as it stands.
[[noreturn]] void refuse(const QString& message)
{
    throw platform::TableError(platform::TableError::BadValue, message);
}

}  // namespace sam4snetworkscreens

// --- S Mode Option ---------------------------------------------------------------------------

std::vector<maint::OptionControl> TfrmEcrPrgSam4s7000SModeOption::Controls()
{
    using namespace sam4snetworkscreens;
    // In a list entry each line is the text shown, a tab and the value stored, so "2 Decimals"
    // stores 2. The field names here are the keys under which the constructor files the edit
    // boxes.
    return {
        {"", "System", Kind::List, "Decimal Position", "DecPosition",
         "No Decimals\t0\n1 Decimal\t1\n2 Decimals\t2\n3 Decimals\t3"},
        {"", "System", Kind::Edit, "Store Number", "StoreNum", "*6[#]"},
        {"", "System", Kind::Edit, "Time In/Out  Register", "RegTime", "*2[#]"},
        {"", "System", Kind::Edit, "KP Global Order Register", "GlobalOrder", "*2[#]"},
        {"", "System", Kind::Edit, "First Register in IRC", "FirstREG", "*2[#]", false, true},
        {"", "System", Kind::Edit, "Last Register in IRC", "LastREG", "*2[#]", false, true},
        {"", "System", Kind::Edit, "Number of Retries", "Retries", "*2[#]"},
        {"", "Report Passwords", Kind::Secret, "Z1", "ZPassword1", "*4[#]"},
        {"", "Report Passwords", Kind::Secret, "Z2", "ZPassword2", "*4[#]"},
        {"", "Report Passwords", Kind::Secret, "Z3", "ZPassword3", "*4[#]"},
        {"", "Report Passwords", Kind::Secret, "Z4", "ZPassword4", "*4[#]"},
        {"", "Report Passwords", Kind::Secret, "Z5", "ZPassword5", "*4[#]"},
        {"", "Report Passwords", Kind::Secret, "X", "XPassword", "*4[#]"},
        {"", "Check Data", Kind::Edit, "Check 1 Data Register", "Check1", "*2[#]", true},
        {"", "Check Data", Kind::Edit, "Check 2 Data Register", "Check2", "*2[#]"},
        {"", "Check Data", Kind::Edit, "Check 3 Data Register", "Check3", "*2[#]"},
        {"", "Check Data", Kind::Edit, "Check 4 Data Register", "Check4", "*2[#]"},
        {"", "Check Data", Kind::Edit, "Backup Check 1 Data Register", "BackupChk1", "*2[#]"},
        {"", "Check Data", Kind::Edit, "Backup Check 2 Data Register", "BackupChk2", "*2[#]"},
        {"", "Check Data", Kind::Edit, "Backup Check 3 Data Register", "BackupChk3", "*2[#]"},
        {"", "Check Data", Kind::Edit, "Backup Check 4 Data Register", "BackupChk4", "*2[#]"},
    };
}

// Builds the boxes from Controls() and keeps the edit boxes by field name, because the range check
// for one box has to read two others. The hooks set here run later, on leaving a box and after a
// post.
TfrmEcrPrgSam4s7000SModeOption::TfrmEcrPrgSam4s7000SModeOption(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel)
{
    using namespace sam4snetworkscreens;
    setWindowTitle(QStringLiteral("S Mode Option"));
    auto* body = new QWidget(pnlBase);
    pnlBase->layout()->addWidget(body);
    const std::vector<OptionControl> controls = Controls();
    // The function that picks a parent for a control returns the same body whatever name it is
    // given, so the whole screen is one page.
    const QList<QWidget*> made = maint::BuildOptionControls(controls, &dsToUse, [body](const QString&) { return body; });
    // The widgets come back in the order of the controls, so one index serves both lists. The cast
    // passes over what is not an edit box, such as the Decimal Position list.
    for (size_t i = 0; i < controls.size(); ++i)
        if (auto* edit = qobject_cast<kit::DbEdit*>(made[qsizetype(i)]))
            m_edits.insert(QLatin1String(controls[i].field), edit);
    for (const char* field : kRegisterBoxes) {
        kit::DbEdit* box = m_edits.value(QLatin1String(field));
        // asked as the box is left whatever its picture makes of the text ("+1"), and by the post
        // (the post checks the registers in its own order)
        box->link().leavingCheck = [this, box] { return box->link().checkingPost() || edtRegFieldExit(box); };
    }
    // the range is set on the terminal connection screen
    for (const char* field : {"FirstREG", "LastREG"})
        m_edits.value(QLatin1String(field))->setEnabled(false);
    tblToUse.afterPost = [this](kit::DataTable& t) { tblToUseAfterPost(t); };
}

void TfrmEcrPrgSam4s7000SModeOption::FormShow()
{
    try {
        PointAtProgramTable(tblToUse);
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("Error opening the S Mode Option Table"));
    }
    // After a failed PointAtProgramTable the table may have no name. The screen then still comes
    // up, with its table closed, and the default row below is skipped too.
    if (!tblToUse.tableName().isEmpty())
        tblToUse.open();
    TfrmBaseMaint::FormShow();
    if (tblToUse.isOpen())
        InsertDefaultsWhenEmpty(tblToUse);
}

// Tells whether the box may be left. With registers 1 to 4 in the network, 4 and 0 pass and 5 is
// refused with the message from outsideRange. The post repeats the rule on the row's own values.
bool TfrmEcrPrgSam4s7000SModeOption::edtRegFieldExit(kit::DbEdit* box)
{
    using namespace sam4snetworkscreens;
    const QString s = box->text().trimmed();
    if (s.isEmpty() || s == QLatin1String("0"))
        return true;   // 0: no such register
    // An end of the range that cannot be read falls back to 0 or 99, the widest span two digits
    // can hold, so an empty range box refuses nothing here.
    const int lo = numberIn(m_edits.value(QStringLiteral("FirstREG"))).value_or(0);
    const int hi = numberIn(m_edits.value(QStringLiteral("LastREG"))).value_or(99);
    const std::optional<int> n = numberIn(box);
    // Text that is no number passes this check, which judges only the range.
    if (n && (*n < lo || *n > hi)) {
        box->link().refuse(outsideRange(box->dataField(), s, lo, hi));
        return false;
    }
    return true;
}

QString TfrmEcrPrgSam4s7000SModeOption::outsideRange(const QString& field, const QString& typed, int lo, int hi) const
{
    QString text = QStringLiteral("\"%1\": \"%2\": Invalid Value.  This field must contain a value between %3 and \r\n%4.")
                       .arg(kit::fieldCaption(this, tblToUse, field), platform::startOf(typed))
                       .arg(lo)
                       .arg(hi);
    // With both ends at 0 every number but 0 is refused, and "between 0 and 0" alone would not
    // tell the user what to do, so the message adds where the range is set.
    if (hi < 1)   // 0 stands for no register
        text += QStringLiteral("\r\nThere are no terminals in the network: the first and last register in IRC are empty (0). "
                               "Set the terminals on the Terminal Connection screen.");
    return text;
}

// Checks the row in a fixed order: both ends present, the ends in order, each special register
// within them, and last what the register's records can hold. The first failure throws, so later
// checks can rely on the earlier ones.
void TfrmEcrPrgSam4s7000SModeOption::tblToUseBeforePost(kit::DataTable& DataSet)
{
    using namespace sam4snetworkscreens;
    TfrmBaseMaint::tblToUseBeforePost(DataSet);
    const QVariant first = DataSet.value(QStringLiteral("FirstREG"));
    const QVariant last = DataSet.value(QStringLiteral("LastREG"));
    // Null has to be caught before the toInt calls below, which would turn it into 0 and let a
    // missing end pass as a number.
    if (first.isNull())
        refuse(QStringLiteral("You must enter a vaild value for the First IRC Register."));
    if (last.isNull())
        refuse(QStringLiteral("You must enter a vaild value for the Last IRC Register."));
    // Equal ends are accepted: they describe a network of one register.
    if (last.toInt() < first.toInt())
        refuse(QStringLiteral("The First Register number must not be larger than the Last Register number."));
    // a special register refused on leaving its box is not posted either
    for (const char* field : kRegisterBoxes) {
        // An empty field reads as 0 here and passes like a typed 0. The values come from the row
        // and not from the boxes, so a change that never went through a box is checked as well.
        const int n = DataSet.value(QLatin1String(field)).toInt();
        if (n != 0 && (n < first.toInt() || n > last.toInt()))
            refuse(outsideRange(QLatin1String(field), QString::number(n), first.toInt(), last.toInt()));
    }
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSam4s7000SModeOption::tblToUseAfterPost(kit::DataTable& DataSet)
{
    if (!CurrentEcrPrg)
        return;
    // The first register is not a satellite, so the difference is the count: registers 1 to 4 give
    // 3, and equal ends give 0.
    StoreNumberOfSatellites(CurrentEcrPrg->Machine().MachineId,
                            DataSet.value(QStringLiteral("LastREG")).toInt() -
                                DataSet.value(QStringLiteral("FirstREG")).toInt());
}

// --- Serial Port Parameter -------------------------------------------------------------------

std::vector<maint::OptionControl> TfrmEcrPrgSam4s7000SerialPort::Controls()
{
    using namespace sam4snetworkscreens;
    // Two orders matter here. The device and its kind must stay the last two entries, since the
    // constructor finds them by position. The Device choices must stay in the order of their
    // stored values, 0 to 11, because fillKinds passes the position in the list to DeviceKinds
    // while the grid passes the stored value. The kind has no choices of its own; fillKinds
    // supplies them.
    return {
        {"", "", Kind::Edit, "Descriptor", "Description"},
        {"", "", Kind::List, "Baud Rate", "Baud", "2400\t2400\n9600\t9600\n19200\t19200\n38400\t38400\n57600\t57600"},
        {"", "", Kind::List, "Data Bit", "DataBits", "Data Bits 7\tTrue\nData Bits 8\tFalse"},
        {"", "", Kind::List, "Stop Bits", "StopBits", "Stop Bits 2\tTrue\nStop Bits 1\tFalse"},
        {"", "", Kind::List, "Parity", "Parity", "None\t0\nEven\t1\nOdd\t2"},
        {"", "", Kind::Spin, "Logo Size", "LogoSize", "0-3", true},
        {"", "", Kind::Spin, "# of Retrys", "Retry", "0-99"},
        {"", "", Kind::Spin, "Feed Before Print", "FeedBefore", "0-99"},
        {"", "", Kind::Spin, "Feed after Print", "FeedAfter", "0-99"},
        {"", "", Kind::Spin, "MAX Lines Per Slip", "MaxLine", "0-99"},
        {"", "", Kind::Check, "Cutting After Print", "Cutting", "", true},
        {"", "", Kind::Check, "Print Bitmap", "Bitmap"},
        {"", "", Kind::Check, "Kick Drawer", "KickDrawer"},
        {"", "", Kind::List, "Device", "DeviceNum",
         "Disable\t0\nPrinter\t1\nK/V\t2\nPolling\t3\nScale\t4\nScanner\t5\nEFT Terminal\t6\nCoin Changer\t7\n"
         "Pole Display\t8\nLiquor\t9\nMCR\t10\nPDC\t11"},
        {"", "", Kind::List, "Kind of Device", "DeviceType", ""},
    };
}

// Gives the models for a device as "name, tab, number" lines. Only positions 1, 4 and 8 have
// models; any other, including the -1 of a list with nothing chosen, gives an empty list.
QStringList TfrmEcrPrgSam4s7000SerialPort::DeviceKinds(int devicePosition)
{
    // A model's place in its array is the number stored in the row: the first printer is 0, the
    // fourth is 3. Inserting or reordering names would change what rows already stored mean; a new
    // name can go at the end.
    static const char* const printers[] = {
        "SAM SRP-100",  "SAM SRP-250",  "SAM SRP-300",  "CITIZEN 3541", "CITIZEN 810",  "CITIZEN 230",  "EPSON T88-2",
        "EPSON U200",   "EPSON U295",   "EPSON U300",   "EPSON U325",   "EPSON U375",   "STAR SP-200",  "STAR SP-298",
        "STAR SP-300",  "STAR TSP-200", "GENERIC #1",   "GENERIC #2",   "GENERIC #3",   "GENERIC #4",   "GENERIC #5"};
    static const char* const scales[] = {"NCI IS-4100", "CAS"};
    static const char* const poles[] = {"EPSON", "ICD", "SAMSUNG"};
    const std::span<const char* const> names = devicePosition == 1   ? std::span<const char* const>(printers)
                                               : devicePosition == 4 ? std::span<const char* const>(scales)
                                               : devicePosition == 8 ? std::span<const char* const>(poles)
                                                                     : std::span<const char* const>();
    QStringList items;
    for (size_t i = 0; i < names.size(); ++i)
        items << QStringLiteral("%1\t%2").arg(QLatin1String(names[i])).arg(i);
    return items;
}

TfrmEcrPrgSam4s7000SerialPort::TfrmEcrPrgSam4s7000SerialPort(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Serial Port Parameter"));
    auto* body = new QWidget;
    detailArea()->layout()->addWidget(body);
    const std::vector<maint::OptionControl> controls = Controls();
    const QList<QWidget*> made = maint::BuildOptionControls(controls, &dsToUse, [body](const QString&) { return body; });
    // Found by position, counted from the end of Controls(): the device is last but one and the
    // kind is last.
    cbxDevice = qobject_cast<kit::DbComboBox*>(made[qsizetype(controls.size() - 2)]);
    cbxKind = qobject_cast<kit::DbComboBox*>(made.last());
    // the models offered follow the device shown, chosen or scrolled to
    connect(cbxDevice, &QComboBox::currentIndexChanged, this, [this] { fillKinds(); });

    // Makes a column that shows the text belonging to a stored value, from the same "text, tab,
    // value" lines the lists use.
    auto mapped = [](const QString& field, const QString& title, const QStringList& items) {
        kit::GridColumn c = kit::GridColumn::text(field, title);
        c.kind = kit::GridColumn::Kind::Mapped;
        c.items = items;
        return c;
    };
    auto checked = [](const QString& field, const QString& title) {
        kit::GridColumn c = kit::GridColumn::text(field, title);
        c.kind = kit::GridColumn::Kind::CheckBox;
        return c;
    };
    // Takes a column's choices from the control of the same field, so the grid and the box below
    // it cannot offer different ones. An unknown field gives an empty list.
    auto itemsOf = [&controls](const char* field) {
        for (const maint::OptionControl& c : controls)
            if (QLatin1String(c.field) == QLatin1String(field))
                return QString::fromUtf8(c.choices).split(QLatin1Char('\n'));
        return QStringList();
    };
    kit::GridColumn kind = kit::GridColumn::text(QStringLiteral("DeviceType"), QStringLiteral("Kind of Device"));
    kind.kind = kit::GridColumn::Kind::Mapped;
    // The choices depend on the row, so they are worked out when asked for, from the device of the
    // current record, instead of being fixed like those of the other mapped columns.
    kind.dropDownItems = [this] { return DeviceKinds(tblToUse.value(QStringLiteral("DeviceNum")).toInt()); };
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 0, true),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Descriptor")),
                         mapped(QStringLiteral("Baud"), QStringLiteral("Baud Rate"), itemsOf("Baud")),
                         mapped(QStringLiteral("DataBits"), QStringLiteral("Data Bit"), itemsOf("DataBits")),
                         mapped(QStringLiteral("StopBits"), QStringLiteral("Stop Bits"), itemsOf("StopBits")),
                         checked(QStringLiteral("Cutting"), QStringLiteral("Cutting After Print")),
                         mapped(QStringLiteral("Parity"), QStringLiteral("Parity"), itemsOf("Parity")),
                         kit::GridColumn::text(QStringLiteral("LogoSize"), QStringLiteral("Logo Size")),
                         checked(QStringLiteral("Bitmap"), QStringLiteral("Print Bitmap")),
                         checked(QStringLiteral("KickDrawer"), QStringLiteral("Kick Drawer")),
                         kit::GridColumn::text(QStringLiteral("Retry"), QStringLiteral("# of Retrys")),
                         kit::GridColumn::text(QStringLiteral("FeedBefore"), QStringLiteral("Feed Before Print")),
                         kit::GridColumn::text(QStringLiteral("FeedAfter"), QStringLiteral("Feed after Print")),
                         kit::GridColumn::text(QStringLiteral("MaxLine"), QStringLiteral("MAX Lines Per Slip")),
                         mapped(QStringLiteral("DeviceNum"), QStringLiteral("Device"), itemsOf("DeviceNum")), kind});
    // the ports are the register's: none added or deleted here
    wwDBNavigator1->keepRows();
}

// Rebuilds the list of models for the device now selected and then selects the row's stored model
// again, if the new list has that number.
void TfrmEcrPrgSam4s7000SerialPort::fillKinds()
{
    // The stored number is read before the list and its selection are replaced. A closed table has
    // no value to keep.
    const QVariant kept = tblToUse.isOpen() ? tblToUse.value(QStringLiteral("DeviceType")) : QVariant();
    cbxKind->setItems(DeviceKinds(cbxDevice->currentIndex()));
    // Clearing the selection first leaves the box blank when nothing matches. If the row holds
    // model 5 and the device becomes a scale, the list has only 0 and 1, so nothing is selected; a
    // stored 1 selects the second scale.
    cbxKind->setCurrentIndex(-1);
    // the stored model stays shown when the new list holds it
    const QString shown = cbxKind->textOf(kept);
    if (!shown.isEmpty())
        cbxKind->setCurrentIndex(cbxKind->findText(shown));
}

void TfrmEcrPrgSam4s7000SerialPort::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    // Called directly because the signal from the device list comes only when its index changes,
    // and opening the table need not change it.
    fillKinds();
}

void TfrmEcrPrgSam4s7000SerialPort::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Terminal Connection ---------------------------------------------------------------------

TfrmEcrPrgSam4S7000TermConnectTbl::TfrmEcrPrgSam4S7000TermConnectTbl(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Terminal Connection"));
    auto* body = new QWidget(pnlBase);
    pnlBase->layout()->addWidget(body);
    auto* grid = new QGridLayout(body);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each half of the grid takes three columns and its own headings, the second half starting at
    // column 3.
    constexpr int kRows = kTerminals / 2;   // two columns of 16 lines fit the window
    for (int half = 0; half < 2; ++half) {
        const int column = half * 3;
        grid->addWidget(new QLabel(QStringLiteral("Register")), 0, column);
        grid->addWidget(new QLabel(QStringLiteral("Active")), 0, column + 1);
        grid->addWidget(new QLabel(QStringLiteral("Number")), 0, column + 2);
    }
    for (int t = 1; t <= kTerminals; ++t) {
        // Terminals run down the first half and then the second: 16 lands in row 16, column 0, and
        // 17 in row 1, column 3. Row 0 holds the headings.
        const int row = 1 + (t - 1) % kRows;
        const int column = (t - 1) / kRows * 3;
        auto* box = new kit::DbCheckBox(QStringLiteral("Register %1").arg(t, 2));
        box->setObjectName(QStringLiteral("cbxT%1").arg(t));
        box->setDataSource(&dsToUse);
        box->setDataField(QStringLiteral("T%1Active").arg(t));
        auto* edit = new kit::DbEdit;
        edit->setObjectName(QStringLiteral("edtT%1RegNumber").arg(t));
        edit->setDataSource(&dsToUse);
        edit->setDataField(QStringLiteral("T%1RegNumber").arg(t));
        edit->setMaximumWidth(60);
        edit->setAccessibleName(QStringLiteral("Register %1 Number").arg(t));
        // The check box spans the Register and Active columns, as its own text names the register.
        grid->addWidget(box, row, column, 1, 2);
        grid->addWidget(edit, row, column + 2);
        cbxT[t] = box;
        edtT[t] = edit;
        if (t == 1) {
            // The first terminal cannot be unticked; a new row sets it active. Its number is the
            // one box the user types in, and the others are counted on from it.
            box->setEnabled(false);
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
                if (kit::finishedInItsWindow(edit))
                    edtT1RegNumberExit();
            });
        } else {
            edit->setEnabled(false);
            box->setEnabled(false);   // until the row is shown
            // a user's click only: the screen's own changes of the flags do not come here
            connect(box, &QCheckBox::clicked, this, [this, t](bool on) { cbxActiveClick(t, on); });
        }
    }
    edtT[1]->setPictureMask(QStringLiteral("*2[#]"));
    tblToUse.afterPost = [this](kit::DataTable& t) { tblToUseAfterPost(t); };
}

TfrmEcrPrgSam4S7000TermConnectTbl::~TfrmEcrPrgSam4S7000TermConnectTbl() = default;

// Opens two tables: this screen's own, and the S Mode table that receives the register range. The
// S Mode table has to come first, because posting a new row below already runs tblToUseAfterPost,
// which writes the range.
void TfrmEcrPrgSam4S7000TermConnectTbl::FormShow()
{
    try {
        PointAtProgramTable(tblToUse);
    } catch (const platform::TableError&) {
        platform::showMessage(QStringLiteral("Error opening the Terminal Connection Table"));
    }
    TfrmBaseMaint::FormShow();
    try {
        tEcrPrgSam4s7000SModeOption options;
        options.SetMachine(CurrentEcrPrg->Machine());
        m_options = CurrentEcrPrg->Machine().OpenPrgTable(options);
        if (m_options && !m_options->first()) {
            // no S Mode row yet: the factory row, so the range has a row to go to
            options.InsertDefaults(*m_options);
            m_options->first();
        }
    } catch (const std::exception&) {
        // Without the S Mode table the screen goes on working: the message below tells the user,
        // and tblToUseAfterPost skips writing the range.
        m_options.reset();
    }
    if (!m_options || !m_options->isOpen())
        platform::showMessage(QStringLiteral("Error Opening the S Mode Option table"));
    // The later terminals' boxes stay disabled as the constructor left them, since there is no row
    // for a click to change.
    if (tblToUse.tableName().isEmpty())
        return;
    tblToUse.open();
    if (tblToUse.isEmpty()) {
        tblToUse.append();
        tblToUse.post();
    }
    tblToUse.first();
    // The stored number is the first one to fall back on when a typed number is refused.
    m_acceptedFirst = tblToUse.value(QStringLiteral("T1RegNumber")).toInt();
    tblToUse.edit();
    for (int t = 2; t <= kTerminals; ++t)
        cbxT[t]->setEnabled(true);
}

void TfrmEcrPrgSam4S7000TermConnectTbl::FormClose(TCloseAction& Action)
{
    TfrmBaseMaint::FormClose(Action);
    // A close that was turned down leaves the screen in use, and its next post still needs the S
    // Mode table.
    if (Action != TCloseAction::caNone)
        m_options.reset();
}

void TfrmEcrPrgSam4S7000TermConnectTbl::tblToUseNewRecord(kit::DataTable& DataSet)
{
    TfrmBaseMaint::tblToUseNewRecord(DataSet);
    DataSet.setValue(QStringLiteral("T1Active"), true);
    DataSet.setValue(QStringLiteral("T1RegNumber"), 1);
    // The flags are written as false instead of being left null; the register numbers of these
    // terminals stay empty until they are ticked.
    for (int t = 2; t <= kTerminals; ++t)
        DataSet.setValue(QStringLiteral("T%1Active").arg(t), false);
}

// Counts the ticked terminals from the first up to the first gap: with 1, 2 and 4 ticked the
// result is 2. The limit is tested before the field is read, so no field past the last terminal is
// asked for.
int TfrmEcrPrgSam4S7000TermConnectTbl::activeRun() const
{
    int run = 0;
    while (run < kTerminals && tblToUse.value(QStringLiteral("T%1Active").arg(run + 1)).toBool())
        ++run;
    return run;
}

// Returns the message for a refused first number, or an empty string when it is accepted. Leaving
// the box and posting the row both ask here, so they refuse the same numbers in the same words.
QString TfrmEcrPrgSam4S7000TermConnectTbl::firstNumberFault(const QString& typed) const
{
    const QString text = typed.trimmed();
    // the box named as its label shows it, and what was typed quoted, before the rule
    const QString box = QLatin1Char('"') + kit::fieldCaption(this, tblToUse, QStringLiteral("T1RegNumber"))
                        + QStringLiteral("\": ");
    const QString said = text.isEmpty() ? box : box + QLatin1Char('"') + platform::startOf(text) + QStringLiteral("\": ");
    bool ok = false;
    const int v = text.toInt(&ok);
    if (text.isEmpty() || !ok)
        return said + QStringLiteral("A valid number between 1 and 32 must be entered");
    if (v < 1 || v > kTerminals)
        return said + QStringLiteral("A number between 1 and 32 must be entered");
    // The last number in use is the first plus the run less one. With three terminals active, 30
    // ends at 32 and is accepted, while 31 would end at 33. A run of 0 counts as one, for the
    // first terminal itself.
    if (v + std::max(1, activeRun()) - 1 > kTerminals)
        return said + QStringLiteral("This value will cause your register numbers to exceed 32");
    return {};
}

// Takes a new first number, numbers the active terminals on from it and posts the row at once,
// which also updates the S Mode range. A refused number is put back to the last accepted one.
void TfrmEcrPrgSam4S7000TermConnectTbl::edtT1RegNumberExit()
{
    kit::DbEdit* box = edtT[1];
    // Unreadable text gives 0 here, but the value is used only once firstNumberFault has accepted
    // the text.
    const int v = box->text().trimmed().toInt();
    if (const QString refused = firstNumberFault(box->text()); !refused.isEmpty()) {
        kit::tellRefusal(box, [&] { platform::showMessage(refused); });
        // nothing changes: the refused number (which the box may have written already) is not
        // left to be posted with the row
        if (tblToUse.state() == kit::DataTable::State::Browse)
            tblToUse.edit();
        tblToUse.setValue(QStringLiteral("T1RegNumber"), m_acceptedFirst);
        box->setText(QString::number(m_acceptedFirst));
        return;
    }
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    tblToUse.setValue(QStringLiteral("T1RegNumber"), v);
    // The count moves on only for active terminals: a first number of 5 with terminals 2 and 3
    // ticked gives them 6 and 7, and the rest are emptied so that no old number stays in the row.
    int r = v;
    for (int t = 2; t <= kTerminals; ++t) {
        if (tblToUse.value(QStringLiteral("T%1Active").arg(t)).toBool())
            tblToUse.setValue(QStringLiteral("T%1RegNumber").arg(t), ++r);
        else
            tblToUse.clearValue(QStringLiteral("T%1RegNumber").arg(t));
    }
    tblToUse.post();
    // Set only after the post has gone through; if the post throws, the number to fall back on is
    // still the previous one.
    m_acceptedFirst = v;
    // The post ends the edit, so the row is opened again for the next tick or number.
    tblToUse.edit();
}

// Keeps the active terminals one unbroken run with consecutive numbers. It changes the row without
// posting it, so the S Mode range and the satellite count follow only at the next post.
void TfrmEcrPrgSam4S7000TermConnectTbl::cbxActiveClick(int terminal, bool checked)
{
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    const QString active = QStringLiteral("T%1Active").arg(terminal);
    if (!checked) {
        // Unticking a terminal also drops all those after it, since a gap would break the run:
        // with five active, unticking 3 leaves 1 and 2.
        for (int t = terminal; t <= kTerminals; ++t) {
            tblToUse.clearValue(QStringLiteral("T%1RegNumber").arg(t));
            tblToUse.setValue(QStringLiteral("T%1Active").arg(t), false);
        }
        return;
    }
    tblToUse.setValue(active, true);
    // Only terminals from 2 up are connected to this handler, so there is always one before to
    // look at.
    if (!tblToUse.value(QStringLiteral("T%1Active").arg(terminal - 1)).toBool()) {
        platform::showMessage(QStringLiteral("Active Fields must be checked in order."));
        tblToUse.setValue(active, false);
        return;
    }
    const int before = tblToUse.value(QStringLiteral("T%1RegNumber").arg(terminal - 1)).toInt();
    // The new terminal takes the number after its neighbour's, so a neighbour at 32 leaves none to
    // give.
    if (before >= kTerminals) {
        platform::showMessage(QStringLiteral("Register number will exceed 32, modify the first register number."));
        tblToUse.setValue(active, false);
        return;
    }
    tblToUse.setValue(QStringLiteral("T%1RegNumber").arg(terminal), before + 1);
}

void TfrmEcrPrgSam4S7000TermConnectTbl::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaint::tblToUseBeforePost(DataSet);
    // the first number the box refuses as it is left is refused however the row is posted
    // (the check mark, Ctrl+F4, Close): the box takes it back to the number last taken
    const QVariant first = DataSet.value(QStringLiteral("T1RegNumber"));
    // A null number is passed on as empty text and gets the message asking for a valid number.
    if (const QString refused = firstNumberFault(first.isNull() ? QString() : first.toString()); !refused.isEmpty()) {
        kit::tellRefusal(edtT[1], [&] { platform::showMessage(refused); });
        // Put back before the throw, so the row that stays in edit holds an acceptable number and
        // a second attempt to post is not refused for the same reason.
        DataSet.setValue(QStringLiteral("T1RegNumber"), m_acceptedFirst);
        throw kit::PostAborted(platform::TableError(platform::TableError::BadValue, refused, QStringLiteral("T1RegNumber")));
    }
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSam4S7000TermConnectTbl::tblToUseAfterPost(kit::DataTable& DataSet)
{
    // At least 1, so the field name built from it below starts at the first terminal.
    const int run = std::max(1, activeRun());
    const int first = DataSet.value(QStringLiteral("T1RegNumber")).toInt();
    const int last = DataSet.value(QStringLiteral("T%1RegNumber").arg(run)).toInt();
    // The range goes straight into the S Mode row: a first number of 5 with three active terminals
    // writes 5 and 7. It is skipped when that table is closed or has no row.
    if (m_options && m_options->isOpen() && m_options->first()) {
        m_options->edit();
        m_options->setValue(QStringLiteral("FirstREG"), first);
        m_options->setValue(QStringLiteral("LastREG"), last);
        m_options->post();
    }
    int satellites = 0;
    // Counting starts at 2 because the first terminal is not a satellite. Three active terminals
    // give 2, the same as the S Mode screen gets from 7 less 5.
    for (int t = 2; t <= kTerminals; ++t)
        satellites += DataSet.value(QStringLiteral("T%1Active").arg(t)).toBool() ? 1 : 0;
    if (CurrentEcrPrg)
        StoreNumberOfSatellites(CurrentEcrPrg->Machine().MachineId, satellites);
}
