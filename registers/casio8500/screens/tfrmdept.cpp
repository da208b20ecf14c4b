/*
 * Builds the Casio 8500's department, sub-department and job code screens, each a grid beside
 * boxes for the current record. TfrmCasio8500GridDetail holds the shared opening: it fills the
 * lists, points the table at its data, lets the base class show the form and then sets the grid's
 * columns. The derived screens lay out their boxes in their constructors, bound to fields through
 * dsToUse, and supply what varies through FillLists and GridColumns. The sub-department screen
 * reuses the department screen and changes only its number, its link and its columns. A post
 * passes the register's own check after the base class's.
 */
#include "registers/casio8500/screens/tfrmdept.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/casio/screens/casioscreenkit.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/programstate.h"

#include <QLabel>
#include <QToolButton>

namespace {

kit::GridColumn deptCheckColumn(const char* field, const char* title)
{
    // The title's length serves as the column's width, so "Scalable" gives 8 and "Declare Tip"
    // gives 11.
    kit::GridColumn column = kit::GridColumn::text(QLatin1String(field), QLatin1String(title), int(qstrlen(title)));
    column.kind = kit::GridColumn::Kind::CheckBox;
    return column;
}

// "text<TAB>key" of every row of the machine's `className` table; nothing, after saying so,
// when it cannot be read.
QStringList deptLookup(const char* file, const char* className, const char* key, const char* text = "Description")
{
    try {
        return ReadProgramLookup(QLatin1String(className), QLatin1String(key), QLatin1String(text)).items;
    } catch (const std::exception&) {
        // The failure stops here, so one unreadable table leaves its own list empty while
        // FillLists goes on to fill the others.
        platform::showMessage(QStringLiteral("Error Opening the %1 table").arg(QLatin1String(file)));
        return {};
    }
}

// TaxSystem of the machine's general program (its first record; 0 when it has none).
int machineTaxSystem()
{
    const std::unique_ptr<tEcrPrg> general = EcrPrgClasses().create(QStringLiteral("tEcrPrgCasio8500GeneralProgram"));
    // The registry gives null for a class name it does not know, and without a current program
    // there is no machine to ask.
    if (!general || !CurrentEcrPrg)
        return 0;
    general->SetMachine(CurrentEcrPrg->Machine());
    try {
        const auto table = general->Machine().OpenPrgTable(*general);
        return table->isOpen() && table->first() ? table->value(QStringLiteral("TaxSystem")).toInt() : 0;
    } catch (const std::exception&) {
        // The 0 returned for a failure is also a real tax system: Casio8500TaxStatusEntries
        // answers it with the kVat list. A machine whose general program cannot be read therefore
        // offers those eleven entries, not an empty list.
        return 0;
    }
}

}  // namespace

// An entry's position in its table is the value stored in TaxStatus, so the order of the captions
// is data. "T/S 1&2" is stored as 4 under tax system 1 but as 5 under system 2; moving or
// inserting a caption would change the meaning of records already kept.
QStringList Casio8500TaxStatusEntries(int taxSystem)
{
    static const char* const kVat[] = {"Non Tax", "T/S 1", "T/S 2", "T/S 3", "T/S 4", "T/S 5",
                                       "T/S 6",   "T/S 7", "T/S 8", "T/S 9", "T/S 10"};
    // The second eight repeat the first eight with F/S added, each 8 higher: "T/S 2" is 2 and "T/S
    // 2 & F/S" is 10.
    static const char* const kUs[] = {"Non Tax",       "T/S 1",         "T/S 2",           "T/S 3",
                                      "T/S 1&2",       "T/S 1&3",       "T/S 2&3",         "T/S 1&2&3",
                                      "Non Tax & F/S", "T/S 1 & F/S",   "T/S 2 & F/S",     "T/S 3 & F/S",
                                      "T/S 1&2 & F/S", "T/S 1&3 & F/S", "T/S 2&3 & F/S",   "T/S 1&2&3 & F/S"};
    // Paired in the same way with Baked: "T/S 4" is 4 and "T/S 4 & Baked" is 12.
    static const char* const kCanada[] = {"Non Tax",         "T/S 1",           "T/S 2",           "T/S 3",
                                          "T/S 4",           "T/S 1&2",         "T/S 1&3",         "T/S 1&4",
                                          "Non Tax & Baked", "T/S 1 & Baked",   "T/S 2 & Baked",   "T/S 3 & Baked",
                                          "T/S 4 & Baked",   "T/S 1&2 & Baked", "T/S 1&3 & Baked", "T/S 1&4 & Baked"};
    static const char* const kSingapore[] = {"Non Tax", "T/S 1",   "T/S 2",   "T/S 3",
                                             "T/S 1&2", "T/S 1&3", "T/S 2&3", "T/S 1&2&3"};
    std::span<const char* const> texts;
    switch (taxSystem) {
    case 0: texts = kVat; break;
    case 1: texts = kUs; break;
    case 2: texts = kCanada; break;
    case 3: texts = kSingapore; break;
    // An unknown tax system leaves the span empty, and the result is an empty list.
    default: break;
    }
    QStringList entries;
    for (size_t i = 0; i < texts.size(); ++i)
        entries << QLatin1String(texts[i]) + QLatin1Char('\t') + QString::number(i);
    return entries;
}

// --- the shared opening ---------------------------------------------------------------------------

TfrmCasio8500GridDetail::TfrmCasio8500GridDetail(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    // the register keeps the records it has
    wwDBNavigator1->keepRows();
}

void TfrmCasio8500GridDetail::FormShow()
{
    // Called from here and not from the constructor, where a virtual call would not reach the
    // derived screen's lists. The lookups are also read afresh at each showing.
    FillLists();
    PointAtCasioTable(tblToUse, TableError());
    TfrmBaseMaintGridDetail::FormShow();
    // Set after the base class has shown the form, so that these columns are the ones that stay.
    grdData->setColumns(GridColumns());
    // Hidden for the same reason the navigator keeps its rows: which records exist is the
    // register's matter.
    btnCopy->hide();
}

void TfrmCasio8500GridDetail::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base class goes first, so the check below sees the row with whatever that handler has
    // changed in it.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- departments ------------------------------------------------------------------------------

TfrmEcrPrgCasio8500Dept::TfrmEcrPrgCasio8500Dept(QWidget* Owner, QWidget* HostPanel) : TfrmCasio8500GridDetail(Owner, HostPanel)
{
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 4);
    // Kept for the sub-department screen, which relabels the number box in this column and adds
    // its department link there.
    m_numberColumn = columns[0];
    DBEdit1 = addLabelledEdit(columns[0], QStringLiteral("Dept Number"), &dsToUse, QStringLiteral("DeptNumber"));
    DBEdit2 = addLabelledEdit(columns[0], QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    edtPrice1 = addLabelledEdit(columns[0], QStringLiteral("Price"), &dsToUse, QStringLiteral("Price1"));
    addLabelledEdit(columns[0], QStringLiteral("Number of Bon"), &dsToUse, QStringLiteral("DblBon"));
    addLabelledEdit(columns[0], QStringLiteral("Halo"), &dsToUse, QStringLiteral("Halo"));
    addLabelledEdit(columns[0], QStringLiteral("Lalo"), &dsToUse, QStringLiteral("Lalo"));
    // The text after the tab is what the field stores, and it need not be the position: "Single
    // Item" is second in the list but stored as 3.
    wwDBComboBox1 = addLabelledList(columns[1], QStringLiteral("Receipt Type"), &dsToUse, QStringLiteral("ReceiptType"),
                                    {"Normal Item\t0", "Single Item\t3"});
    // Lists given as {} stay empty until FillLists reads their entries from the machine's tables
    // at showing.
    cbTaxStatus = addLabelledList(columns[1], QStringLiteral("Taxable Status"), &dsToUse, QStringLiteral("TaxStatus"), {});
    // The last value is the sum of the two before it, 1 + 2 = 3, so selecting both items is a
    // choice of its own.
    wwDBComboBox7 = addLabelledList(columns[1], QStringLiteral("Selective Item"), &dsToUse, QStringLiteral("SelectItem"),
                                    {"None\t0", "SI/S 1\t1", "SI/S 2\t2", "SI/S 1 & 2\t3"});
    cbGroup = addLabelledList(columns[1], QStringLiteral("Group Link"), &dsToUse, QStringLiteral("Group1"), {});
    wwDBComboBox3 = addLabelledList(columns[1], QStringLiteral("Order Char Link"), &dsToUse, QStringLiteral("OrderCharLink"), {});
    wwDBComboBox13 = addLabelledList(columns[1], QStringLiteral("Multiple VLD"), &dsToUse, QStringLiteral("MultipleVLD"),
                                     {"N Repeat\t0", "Once\t1"});
    wwDBComboBox14 = addLabelledList(columns[1], QStringLiteral("Order Color"), &dsToUse, QStringLiteral("PrintColor"),
                                     {"Black\t0", "Red\t1"});
    for (int n = 1; n <= 4; ++n)
        cbLists << addLabelledList(columns[2], QStringLiteral("List Link %1").arg(n), &dsToUse,
                                   QStringLiteral("ListLink%1").arg(n), {});
    const std::pair<const char*, const char*> flags[] = {
        {"Zero Unit Price", "ZeroPrice1"}, {"Full Hash Item", "FullHash"}, {"Negative Price", "NegativePrice"},
        {"Hash Item", "Hash"}, {"Commission 1", "Commission1"}, {"Commission 2", "Commission2"}, {"Scalable", "Scalable"}};
    for (const auto& [caption, field] : flags)
        addFieldCheckBox(columns[2], QLatin1String(caption), &dsToUse, QLatin1String(field));
    for (int n = 1; n <= 7; ++n)
        addFieldCheckBox(columns[3], QStringLiteral("Order Print %1").arg(n), &dsToUse, QStringLiteral("OrderPrint%1").arg(n));
}

void TfrmEcrPrgCasio8500Dept::FillLists()
{
    cbGroup->setItems(deptLookup("Group", "tEcrPrgCasio8500Group", "GroupNumber"));
    // Read once for the four list links, which offer the same pulldown groups; a table that fails
    // to open is then reported once and not four times.
    const QStringList pulldowns = deptLookup("Pulldown Group", "tEcrPrgCasio8500PulldownGroup", "PdNumber");
    for (kit::DbComboBox* box : cbLists)
        box->setItems(pulldowns);
    // This table's caption comes from its OrderChar column instead of the usual Description.
    wwDBComboBox3->setItems(deptLookup("Order Character", "tEcrPrgCasio8500OrderChar", "RecNumber", "OrderChar"));
    cbTaxStatus->setItems(Casio8500TaxStatusEntries(machineTaxSystem()));
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500Dept::GridColumns() const
{
    return {kit::GridColumn::text(QStringLiteral("DeptNumber"), QStringLiteral("Dept Number"), 11),
            kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
            kit::GridColumn::text(QStringLiteral("Price1"), QStringLiteral("Price"), 10),
            kit::GridColumn::text(QStringLiteral("Group1"), QStringLiteral("Group"), 6),
            kit::GridColumn::text(QStringLiteral("TaxStatus"), QStringLiteral("Tax Status"), 10),
            deptCheckColumn("Scalable", "Scalable"),
            kit::GridColumn::text(QStringLiteral("DtModified"), QStringLiteral("Date Modified"), 18, true)};
}

TfrmEcrPrgCasio8500SubDept::TfrmEcrPrgCasio8500SubDept(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgCasio8500Dept(Owner, HostPanel)
{
    // The department constructor has already bound this box to DeptNumber. Here that field holds
    // the department a sub-department belongs to, so the box moves to SubDeptNumber and the Dept
    // Link list below takes DeptNumber.
    DBEdit1->setDataField(QStringLiteral("SubDeptNumber"));
    // The label is found by its caption, because addLabelledEdit hands back only the edit box. If
    // the caption in the department constructor changes, this comparison must change with it.
    for (QLabel* label : m_numberColumn->findChildren<QLabel*>())
        if (label->text() == QLatin1String("Dept Number"))
            label->setText(QStringLiteral("Sub Dept"));
    cbDeptLink = addLabelledList(m_numberColumn, QStringLiteral("Dept Link"), &dsToUse, QStringLiteral("DeptNumber"), {});
}

void TfrmEcrPrgCasio8500SubDept::FillLists()
{
    TfrmEcrPrgCasio8500Dept::FillLists();
    cbDeptLink->setItems(deptLookup("Department", "tEcrPrgCasio8500Dept", "DeptNumber"));
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500SubDept::GridColumns() const
{
    QList<kit::GridColumn> columns = TfrmEcrPrgCasio8500Dept::GridColumns();
    // Relies on the order of the department columns: the first is replaced, then the link goes in
    // at position 2, giving SubDeptNumber, Description, DeptNumber, Price1 and the rest. A column
    // added at the front of the department grid would shift both.
    columns[0] = kit::GridColumn::text(QStringLiteral("SubDeptNumber"), QStringLiteral("Sub Dept"), 10);
    columns.insert(2, kit::GridColumn::text(QStringLiteral("DeptNumber"), QStringLiteral("Dept Number"), 11));
    return columns;
}

// --- job codes --------------------------------------------------------------------------------------

TfrmEcrPrgCasio8500JobCode::TfrmEcrPrgCasio8500JobCode(QWidget* Owner, QWidget* HostPanel)
    : TfrmCasio8500GridDetail(Owner, HostPanel)
{
    // One column is enough here, and none of these boxes is a list, so this layout needs no lookup
    // table.
    QWidget* area = addDetailColumns(detailArea(), 1).first();
    addLabelledEdit(area, QStringLiteral("Job Code"), &dsToUse, QStringLiteral("RecNumber"), true);
    addLabelledEdit(area, QStringLiteral("Description"), &dsToUse, QStringLiteral("Description"));
    addLabelledEdit(area, QStringLiteral("Pay Rate"), &dsToUse, QStringLiteral("PayRate"));
    addLabelledEdit(area, QStringLiteral("Overtime Ratio"), &dsToUse, QStringLiteral("OvertimeRatio"));
    chkTipDeclare = addFieldCheckBox(area, QStringLiteral("Tip Declaration Compulsory"), &dsToUse, QStringLiteral("TipDeclare"));
}

QList<kit::GridColumn> TfrmEcrPrgCasio8500JobCode::GridColumns() const
{
    // The job code shown to the user is the record's own number, RecNumber, both here and in the
    // box above.
    return {kit::GridColumn::text(QStringLiteral("RecNumber"), QStringLiteral("Job Code"), 10, true),
            kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
            kit::GridColumn::text(QStringLiteral("PayRate"), QStringLiteral("Pay Rate"), 10),
            kit::GridColumn::text(QStringLiteral("OvertimeRatio"), QStringLiteral("Overtime Ratio"), 14),
            deptCheckColumn("TipDeclare", "Declare Tip")};
}
