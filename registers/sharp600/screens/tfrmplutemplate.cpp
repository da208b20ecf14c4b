/*
 * Narrows the inherited PLU screen to editing templates: the base class builds and shows
 * everything, then the parts that do not apply are taken away. NextPLUTemplateCode is shared
 * program-wide and recomputed here when the screen is shown.
 */
#include "registers/sharp600/screens/tfrmplutemplate.h"

#include "platform/desktop/dialogservice.h"
#include "registers/sharp/sharpplusale.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/tfrminvtitems.h"

#include <QAction>
#include <QTabBar>


TfrmEcrPrgSharp600PLUTemplate::TfrmEcrPrgSharp600PLUTemplate(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp600PLU(Owner, HostPanel)
{
    BindTemplateCode([this] { tblToUseAfterDelete(); });
    if (MassCreate1)
        MassCreate1->setVisible(false);
}

void TfrmEcrPrgSharp600PLUTemplate::FormShow()
{
    TfrmEcrPrgSharp600PLU::FormShow();
    // Later tabs move down as one goes, so index 2 is removed until two remain; showing the screen
    // again then removes nothing.
    while (tcPages->tabs()->count() > 2)
        tcPages->tabs()->removeTab(2);
    if (InvtItems)
        InvtItems->hide();
    tblToUseAfterDelete();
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

void TfrmEcrPrgSharp600PLUTemplate::tblToUseAfterDelete() { NextPLUTemplateCode = NextTemplateNumber(); }
