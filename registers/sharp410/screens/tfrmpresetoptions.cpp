/*
 * Builds a settings screen from one table of entries, each tying a caption to a field and a kind
 * of control. The constructor turns the entries into controls bound to dsToUse, with a flag that
 * says whether the second ROM's entries belong. FormShow then points tblToUse at the program
 * table, opens it and sees to it that an empty table gets its default row. Edits reach the table
 * through the post handler, which puts the row to the register's check.
 */
#include "registers/sharp410/screens/tfrmpresetoptions.h"

#include "registers/sharp410/screens/optionentries.h"
#include "shell/maint/programtable.h"
#include "engine/ecrprg.h"

#include <QFrame>
#include <QLayout>
#include <QToolButton>

// (named: the family's screens are compiled as one unit)
namespace presetscreen {

using namespace sharpoptionscreen;

// Order here is screen order, and column() starts a new column at its entry. A list's choices are
// split by line breaks, with a tab between the text shown and the value stored, so "Enabled"
// stores 0 for PowerSavingMode. In the masks, # is a digit, brackets make it optional, *2 allows
// up to two, and braces hold alternatives. The start hour thus takes 20 to 23 as spelled out, 10
// to 19 through 1[#] and a lone digit through *1[#], while 24 fits none. The final `true` marks a
// code that is shown as dots.
constexpr Entry kEntries[] = {
    check("", "", "Op XZ Report", "OpXZReport"),
    check("", "", "PO In Reg Mode", "POInRegMode"),
    check("", "", "Refund Type In Reg", "RefundTypeInRegMode"),
    check("", "", "RFND Key In Reg Mode", "RFNDKeyInRegMode"),
    check("", "", "Direct Void In Reg", "DirectVoidInReg"),
    check("", "", "Indirect Void In Reg", "IndirectVoidInReg"),
    check("", "", "Sbtl Void In Reg", "SbtlVoidInReg"),
    check("", "", "Refund VP Compulsory", "RefundVPCompuls"),
    check("", "", "Disable First Item Last Void", "FirstItemLastVoid"),
    check("", "", "Manual PLU Shift Level Reset", "PLUShiftReset"),
    check("", "", "Mgr Only PLU Level Shift", "PLULevelShift"),
    check("", "", "Print Number Of Purchase", "PrintNumOfPurch"),
    check("", "", "Time Print", "TimePrint"),
    check("", "", "Journal Select Not Full", "JournalSelect"),
    check("", "", "Item VP Disable", "ItemVP"),
    check("", "", "Disc VP Compulsory", "DiscVPCompuls"),
    check("", "", "PLU Shift Auto Reset/Receipt", "PLUShiftAutoReset"),
    check("", "", "Mgr Only PLU Price Shift", "PLUPriceShift"),
    column(check("", "", "Manual PLU Price Level Reset", "PLUPriceLevelReset")),
    check("", "", "PLU Shift Auto Reset Timing/Receipt", "PLUResetTiming"),
    check("", "", "No Sale In Reg Mode", "NoSaleInReg"),
    check("", "", "Final In Reg If Sbtl 0", "FinalInRegIfSt0"),
    check("", "", "Zero Skip Casher", "ZeroSkipCashier"),
    check("", "", "Zero Skip Transaction", "ZeroSkipTransaction"),
    check("", "", "Zero Skip Department", "ZeroSkipDepartment"),
    check("", "", "Zero Skip PLU", "ZeroSkipPLU"),
    check("", "", "Zero Skip Hourly", "ZeroSkipHourly"),
    check("", "", "Zero Skip Daily Net", "ZeroSkipDailyNet"),
    check("", "", "Print PBLU Item On Slip", "PrintPBLUItemOnSlip"),
    check("", "", "Check Cashing VP Comp", "CheckCashingVPComp"),
    check("", "", "RA VP Compulsory", "RA_VPCompuls"),
    check("", "", "PO VP Compulsory", "PO_VPCompuls"),
    check("", "", "Print Birthday", "PrintBirthday"),
    check("", "", "Graphic Footer On Rcpt", "GraphicFooterOnRcpt"),
    check("", "", "Price Shift On Rcpt", "PriceShiftOnRcpt"),
    secondRom(check("", "", "Always Entry of RA && RA2", "RAEntry")),   // "&&" shows one "&"
    secondRom(check("", "", "UPC(EAN) Learning Function", "LearningFunction")),
    secondRom(check("", "", "Price Change function in REG", "PriceChgFunction")),
    secondRom(check("", "", "Treat Ean8 code 200 as PLU", "EAN8AsPLU")),
    secondRom(check("", "", "Price entry after ISBN or ISSN", "PriceEntryISBN")),
    column(list("", "", "Hourly Report Mem Type", "HourlyReportType", "30 Min\t0\n60 Min\t1")),
    edit("Hourly Report Start Time", "HourlyReportStartTime", "{23,22,21,20,1[#],*1[#]}"),
    edit("Initial Slip Feed Line", "SlipInitialFeed", "{64,63,62,61,60,5[#],4[#],3[#],2[#],1[#],9,8,7,6,5,4,3,2,1,0}"),
    edit("Slip Print Max Line", "SlipMaxLine", "*2[#]"),
    edit("Validation Print Counter", "NumValidPrint", "*1[#]"),
    edit("Till Timer", "TillTimer", "{255,254,253,252,251,250,24[#],23[#],22[#],21[#],20[#],1[#][#],*2[#]}"),
    edit("Number of Lines After ST", "NumLinesAfterST", "*1[#]"),
    edit("PGM1 Secret Code", "PGM1SecretCode", "*4[#]", true),
    edit("Area 1 Secret Code", "Area1SecretCode", "*4[#]", true),
    edit("Area 2 Secret Code", "Area2SecretCode", "*4[#]", true),
    list("", "", "Power Saving Mode", "PowerSavingMode", "Enabled\t0\nDisabled\t1"),
    edit("Power Saving Time", "PowerSavingTime",
         "{254,253,252,251,250,24[#],23[#],22[#],21[#],20[#],1[#][#],9[#],8[#],7[#],6[#],5[#],4[#],3[#],2[#],1[#],9,8,7,"
         "6,5,4,3,2,1}"),
    edit("Doughnut Exempt Count", "DoughnutExemptCount", "*2[#]"),
};

} // namespace presetscreen

std::vector<maint::OptionControl> TfrmEcrPrgSharp410PresetOptions::Controls(bool secondRom)
{
    // Static, so the control list can be had without creating a screen.
    return sharpoptionscreen::ControlsOf(presetscreen::kEntries, secondRom);
}

TfrmEcrPrgSharp410PresetOptions::TfrmEcrPrgSharp410PresetOptions(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PresetOptions(Owner, HostPanel, false)
{
}

TfrmEcrPrgSharp410PresetOptions::TfrmEcrPrgSharp410PresetOptions(QWidget* Owner, QWidget* HostPanel, bool secondRom)
    : TfrmBaseMaint(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Preset Options"));
    // The lambda supplies the widget that controls are placed on. Adding it to the layout of
    // pnlBase gives it a parent, which later deletes it. Its string argument is ignored, so each
    // call simply adds another body to the same layout.
    maint::BuildOptionControls(Controls(secondRom), &dsToUse, [this](const QString&) {
        auto* body = new QWidget;
        pnlBase->layout()->addWidget(body);
        return body;
    });
}

TfrmEcrPrgSharp410PresetOptions2A::TfrmEcrPrgSharp410PresetOptions2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410PresetOptions(Owner, HostPanel, true)
{
}

void TfrmEcrPrgSharp410PresetOptions::FormShow()
{
    // The table has to be chosen before it is opened, and it is open before the base FormShow
    // runs.
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaint::FormShow();
    // Cleared after the base FormShow, so a handler set there is dropped too, and before the
    // defaults go in, so the insert runs without it.
    tblToUse.onNewRecord = nullptr;   // the one row is the file's: none is added here
    InsertDefaultsWhenEmpty(tblToUse);
}

// The printout follows what the screen shows, so the buttons are released before the base prints.
// findChildren searches nested widgets as well, which reaches buttons inside the option bodies.
// The buttons stay released afterwards, and the codes remain as dots until shown again.
void TfrmEcrPrgSharp410PresetOptions::btnPrintClick()
{
    // the access codes go on no paper: a printout shows them as dots
    for (QToolButton* show : findChildren<QToolButton*>())
        if (show->isCheckable())
            show->setChecked(false);
    TfrmBaseMaint::btnPrintClick();
}

void TfrmEcrPrgSharp410PresetOptions::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaint::tblToUseBeforePost(DataSet);
    // Comes last, so the check sees the row as the base handler leaves it.
    RefuseRowTheRegisterCannotHold(DataSet);
}
