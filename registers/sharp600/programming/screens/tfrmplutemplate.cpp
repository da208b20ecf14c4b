/*
 * Turns the PLU screen into one for templates: the code box is bound to the template number, and
 * the parts meant only for PLUs are hidden or answered with a warning. The number for the next
 * template is worked out when the screen is shown and again after a delete.
 */
#include "registers/sharp600/programming/screens/tfrmplutemplate.h"

#include "platform/desktop/dialogservice.h"
#include "registers/sharp/sharpplusale.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/tfrminvtitems.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QTabBar>

namespace {

const QString kTemplateCode = QStringLiteral("TemplateCode");

// The next template takes the number after the last one; 1 on an empty table.
void setNextTemplateNumber(kit::DataTable& table)
{
    // Moves the table to its last row: after template 12 comes 13. Callers that care about the
    // position must restore it.
    NextPLUTemplateCode = table.isOpen() && table.last() ? table.value(kTemplateCode).toInt() + 1 : 1;
}

} // namespace

TfrmEcrPrgSharp600PLUTemplate::TfrmEcrPrgSharp600PLUTemplate(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp600PLU(Owner, HostPanel)
{
    edtPLUCode->setDataField(kTemplateCode);
    if (auto* form = qobject_cast<QFormLayout*>(pnlPage0->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(edtPLUCode)))
            label->setText(QStringLiteral("Template Number"));
    tblToUse.afterDelete = [this](kit::DataTable&) { tblToUseAfterDelete(); };
    if (MassCreate1)
        MassCreate1->setVisible(false);
}

void TfrmEcrPrgSharp600PLUTemplate::FormShow()
{
    TfrmEcrPrgSharp600PLU::FormShow();
    // Removes at index 2 each time, because the later tabs move down.
    while (tcPages->tabs()->count() > 2)
        tcPages->tabs()->removeTab(2);
    if (InvtItems)
        InvtItems->hide();
    setNextTemplateNumber(tblToUse);
    // Undoes the move to the last row made above.
    if (tblToUse.isOpen())
        tblToUse.first();
}

// Posts what was being typed; the data check is for PLUs.
void TfrmEcrPrgSharp600PLUTemplate::FormClose(TCloseAction& Action)
{
    Unchanged = true;
    TfrmEcrPrgSharp600PLU::FormClose(Action);
}

void TfrmEcrPrgSharp600PLUTemplate::Verify1Click()
{
    platform::messageDlg(QStringLiteral("Verify is only used for PLU"), platform::MessageKind::Warning,
                         platform::MessageButton::Ok);
}

void TfrmEcrPrgSharp600PLUTemplate::tblToUseAfterDelete() { setNextTemplateNumber(tblToUse); }
