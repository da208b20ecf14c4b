/*
 * Lays out five maintenance screens for the register's texts and device settings and binds their
 * controls to the program table each one edits. Two are grids whose FormShow points the table at
 * its program table, runs the base FormShow and then fills in defaults; the other three are
 * one-row forms laid out in their constructors. On each screen a post goes through the base
 * class's handler first and then through RefuseRowTheRegisterCannotHold.
 */
#include "registers/sharp410/screens/tfrmtexts.h"

#include "registers/sharp410/programming/devicetables.h"
#include "registers/sharp410/programming/texts.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbradiogroup.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using kit::GridColumn;

namespace {

// A radio group over the codes of `column` (its captions in code order).
kit::DbRadioGroup* addCodeGroup(QWidget* parent, QLayout* layout, const QString& title, kit::DataSource* source,
                                const char* column, const QList<sharp410::CodeChoice>& choices)
{
    auto* group = new kit::DbRadioGroup(title, parent);
    // Both names are wrapped in QLatin1String so that their characters are compared; == on two
    // char pointers would compare addresses.
    for (const sharp410::CodeChoice& c : choices)
        if (QLatin1String(c.column) == QLatin1String(column)) {
            // A code is the position of its caption: three captions give the codes 0, 1 and 2, and
            // choosing the third stores 2. A column without an entry in `choices` gets a group
            // with no items.
            QVariantList codes;
            for (int i = 0; i < c.captions.size(); ++i)
                codes << i;
            group->setItems(c.captions, codes);
        }
    group->setDataSource(source);
    // The name becomes a QString here, so the caller's characters need to last only for this call.
    group->setDataField(QLatin1String(column));
    layout->addWidget(group);
    return group;
}

} // namespace

// --- Message Text -------------------------------------------------------------------------------

TfrmEcrPrgSharp410MessageText::TfrmEcrPrgSharp410MessageText(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    grdData->setColumns({GridColumn::text("Number", "Number"), GridColumn::text("Message", "Message", 20)});
}

void TfrmEcrPrgSharp410MessageText::FormShow()
{
    PointAtProgramTable(tblToUse);
    // The hooks are set after the base FormShow, so that whatever it puts into onNewRecord is
    // cleared as well.
    TfrmBaseMaintGrid::FormShow();
    tblToUse.onNewRecord = nullptr;   // a row added on the grid gets no defaults
    // the register's 99 messages are all there from the start: a hundredth is refused at +,
    // not begun for every number typed into it to be refused as held by another message
    tblToUse.refuseInsert = [](kit::DataTable& DataSet) {
        // The limit and the wording both come from kMessages; the single arg() fills both places
        // marked %1.
        RefuseRecordPast(DataSet, tEcrPrgSharp410MessageText::kMessages,
                         QStringLiteral("Message Text keeps %1 messages, numbered 1 to %1: type over the one to change")
                             .arg(tEcrPrgSharp410MessageText::kMessages));
    };
    InsertDefaultsWhenEmpty(tblToUse);
    // Two digits reach 99, the highest message number, so the mask shuts out no valid one.
    SetFieldMask(QStringLiteral("Number"), QStringLiteral("*2[#]"), true, true, grdData);
}

void TfrmEcrPrgSharp410MessageText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Currency Descriptor Text -------------------------------------------------------------------

TfrmEcrPrgSharp410CurrencyText::TfrmEcrPrgSharp410CurrencyText(QWidget* Owner, QWidget* HostPanel)
    : TfrmSharp410OneRow(Owner, HostPanel)
{
    edtDomesticCurr = addLabelledEdit(form, QStringLiteral("Domestic Currency Symbol"), &dsToUse, QStringLiteral("DomesticCurr"));
    // The fields are EX1Curr to EX4Curr, while the list counts from 0: edtEXCurr[0] edits EX1Curr
    // and edtEXCurr[3] edits EX4Curr.
    for (int n = 1; n <= 4; ++n)
        edtEXCurr << addLabelledEdit(form, QStringLiteral("EX%1 Currency Symbol").arg(n), &dsToUse,
                                     QStringLiteral("EX%1Curr").arg(n));
}

void TfrmEcrPrgSharp410CurrencyText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmSharp410OneRow::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Slip Logo Text -----------------------------------------------------------------------------

TfrmEcrPrgSharp410SlipLogoText::TfrmEcrPrgSharp410SlipLogoText(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseLogo(Owner, HostPanel)
{
    // The navigator offers no insert or delete, which keeps the set of lines fixed while their
    // texts are edited.
    wwDBNavigator1->keepRows();
    grdData->setColumns({GridColumn::text("Number", "Number", 0, true), GridColumn::text("Text", "Text", 30)});
}

void TfrmEcrPrgSharp410SlipLogoText::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseLogo::FormShow();
    // Cleared after the base FormShow for the same reason as on the message screen.
    tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(tblToUse);
}

void TfrmEcrPrgSharp410SlipLogoText::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseLogo::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Barcode Reader Table -----------------------------------------------------------------------

TfrmEcrPrgSharp410BarcodeTable::TfrmEcrPrgSharp410BarcodeTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmSharp410OneRow(Owner, HostPanel)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    // The four groups share one widget, so the form gives them a single row across its width, not
    // a row each.
    form->addRow(row);
    const QList<sharp410::CodeChoice>& choices = sharp410::BarcodeChoices();
    rgpDataBit = addCodeGroup(row, layout, QStringLiteral("Data Bit"), &dsToUse, "DataBit", choices);
    rgpParityBit = addCodeGroup(row, layout, QStringLiteral("Parity Bit"), &dsToUse, "ParityBit", choices);
    rgpStopBit = addCodeGroup(row, layout, QStringLiteral("Stop Bit"), &dsToUse, "StopBit", choices);
    rgpBaudRate = addCodeGroup(row, layout, QStringLiteral("Baud Rate"), &dsToUse, "BaudRate", choices);
    layout->addStretch();
}

void TfrmEcrPrgSharp410BarcodeTable::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmSharp410OneRow::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Kitchen Printer Table ----------------------------------------------------------------------

TfrmEcrPrgSharp410KitchenPrinter::TfrmEcrPrgSharp410KitchenPrinter(QWidget* Owner, QWidget* HostPanel)
    : TfrmSharp410OneRow(Owner, HostPanel)
{
    auto* row = new QWidget(this);
    auto* columns = new QHBoxLayout(row);
    form->addRow(row);
    // One list serves both printers. The column name carries the prefix, so code 1 can have one
    // caption under KP1Printer and another under KP2Printer.
    const QList<sharp410::CodeChoice>& choices = sharp410::KitchenPrinterChoices();
    struct Box {
        const char* title;
        QString prefix;   // of the box's fields
        bool printer;     // a printer of its own (logo, cut, model, backup, name), not the chit
    };
    // Field names are put together from the prefix: "KP1" gives KP1LogoText, KP1TaxPrint and so
    // on. A printer box adds ten entries to `controls` and the chit five, 25 in all.
    for (const Box& b : {Box{"KP 1", "KP1", true}, Box{"KP 2", "KP2", true}, Box{"Chit", "Cht", false}}) {
        auto* box = new QGroupBox(QLatin1String(b.title), row);
        auto* lines = new QVBoxLayout(box);
        // Captures `box` and `lines` of the current pass by reference, so it may be called only
        // within that pass.
        auto check = [&](const QString& caption, const QString& field) {
            auto* c = new kit::DbCheckBox(caption, box);
            c->setDataSource(&dsToUse);
            c->setDataField(field);
            lines->addWidget(c);
            controls.insert(field, c);
        };
        if (b.printer) {
            check(QStringLiteral("Logo Text Print"), b.prefix + QStringLiteral("LogoText"));
            check(QStringLiteral("Auto Cut"), b.prefix + QStringLiteral("AutoCut"));
        }
        check(QStringLiteral("Taxable Status Print"), b.prefix + QStringLiteral("TaxPrint"));
        check(QStringLiteral("Quantity Print"), b.prefix + QStringLiteral("QtyPrint"));
        check(QStringLiteral("Dept/PLU/UPC Code Print"), b.prefix + QStringLiteral("CodePrint"));
        check(QStringLiteral("Unit Price Print"), b.prefix + QStringLiteral("PricePrint"));
        check(QStringLiteral("Amount Print"), b.prefix + QStringLiteral("AmountPrint"));
        if (b.printer) {
            const QString printer = b.prefix + QStringLiteral("Printer");
            // Here the prefix comes last: the field is SecondKP1, not KP1Second.
            const QString backup = QStringLiteral("Second") + b.prefix;
            // The bytes from toLatin1() are a temporary that lives until the end of this
            // statement, which is long enough because addCodeGroup keeps no pointer to them.
            controls.insert(printer, addCodeGroup(box, lines, QStringLiteral("Printer"), &dsToUse,
                                                  printer.toLatin1().constData(), choices));
            controls.insert(backup, addCodeGroup(box, lines, QStringLiteral("Second KP"), &dsToUse,
                                                 backup.toLatin1().constData(), choices));
            const QString name = b.prefix + QStringLiteral("Name");
            // The name edit gets a widget and layout of its own; the zero margins keep it in line
            // with the box's other controls.
            auto* names = new QWidget(box);
            (new QVBoxLayout(names))->setContentsMargins(0, 0, 0, 0);
            controls.insert(name, addLabelledEdit(names, QStringLiteral("KP Name"), &dsToUse, name));
            lines->addWidget(names);
        }
        // Takes up the spare height, so the short chit box keeps its check boxes at the top beside
        // the taller printer boxes.
        lines->addStretch();
        columns->addWidget(box);
    }
    columns->addStretch();
}

void TfrmEcrPrgSharp410KitchenPrinter::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmSharp410OneRow::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
