/*
 * Adapts the base totals, Z-counter and clock screens to these models. The constructors only add
 * edits or rebind the base's own to other fields. Data arrives in FormShow, which points tblToUse
 * at the current program's table and opens it before the base FormShow runs. The totals and
 * counter screens share openReadOnly for this, while the clock opens its table itself and has its
 * row checked at each post.
 */
#include "registers/sharp600/screens/tfrmcounters.h"

#include "engine/ecrprg.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/programtable.h"
#include "shell/programstate.h"

#include <QFormLayout>
#include <QLabel>

// (named: the family's screens are compiled as one unit)
namespace sharp600counters {

// The screen's table of CurrentEcrPrg, its row of zeros when it has none; nothing adds rows.
void openReadOnly(TfrmBaseMaint& screen)
{
    PointAtProgramTable(screen.tblToUse);
    screen.tblToUse.open();
    // Cleared before the next call, so the row put into an empty table is added without the
    // new-record handler.
    screen.tblToUse.onNewRecord = nullptr;
    InsertDefaultsWhenEmpty(screen.tblToUse);
}

QFormLayout* formOf(QWidget* edit)
{
    // The edit must sit in a widget laid out by a QFormLayout; for another layout the cast gives
    // null, and the callers use the result directly.
    return qobject_cast<QFormLayout*>(edit->parentWidget()->layout());
}

// `edit` shows `field` under `caption`.
void rebind(kit::DbEdit* edit, const char* caption, const char* field)
{
    edit->setDataField(QLatin1String(field));
    // A row whose label is not a QLabel keeps its caption; only the field changes.
    if (auto* label = qobject_cast<QLabel*>(formOf(edit)->labelForField(edit)))
        label->setText(QLatin1String(caption));
}

} // namespace sharp600counters

TfrmEcrPrgSharp600CurrentGT::TfrmEcrPrgSharp600CurrentGT(QWidget* Owner, QWidget* HostPanel) : TfrmBaseGT(Owner, HostPanel)
{
    // The added totals join the form that already holds edtGT3.
    QFormLayout* form = sharp600counters::formOf(edtGT3);
    edtTrainGT = addLabelledEdit(form, QStringLiteral("Train GT"), &dsToUse, QStringLiteral("TrainGT"), true);
    edtBalanceGT = addLabelledEdit(form, QStringLiteral("Balance GT"), &dsToUse, QStringLiteral("BalanceGT"), true);
}

void TfrmEcrPrgSharp600CurrentGT::FormShow()
{
    sharp600counters::openReadOnly(*this);
    TfrmBaseGT::FormShow();
}

TfrmEcrPrgSharp600CurrentZ::TfrmEcrPrgSharp600CurrentZ(QWidget* Owner, QWidget* HostPanel) : TfrmBaseZCounts(Owner, HostPanel)
{
    using sharp600counters::rebind;
    // The base's edits are reused for other counters, so a member's name does not tell what it
    // shows: edtPLUZ1 holds Server and edtGeneralZ2 holds Plu.
    rebind(edtGeneralZ1, "Transaction Z1", "TransZ1");
    rebind(edtHourlyZ1, "Cons Trans Z1", "TransConsZ1");
    rebind(edtPLUZ1, "Server", "Server");
    rebind(edtCashierZ1, "Hourly", "Hourly");
    rebind(edtGeneralZ2, "PLU", "Plu");
    rebind(edtDailyZ2, "GLU", "Glu");
    QFormLayout* form = sharp600counters::formOf(edtDailyZ2);
    // These counters have no base edit left to take over, so they get new ones in the form of
    // edtDailyZ2.
    const std::pair<const char*, const char*> more[] = {{"Transaction Z2", "TransZ2"}, {"Cons Trans Z2", "TransConsZ2"},
                                                        {"Daily", "Daily"},          {"Department Z1", "DeptZ1"},
                                                        {"Department Z2", "DeptZ2"}};
    for (const auto& [caption, field] : more)
        addLabelledEdit(form, QLatin1String(caption), &dsToUse, QLatin1String(field), true);
}

void TfrmEcrPrgSharp600CurrentZ::FormShow()
{
    sharp600counters::openReadOnly(*this);
    TfrmBaseZCounts::FormShow();
}

TfrmEcrPrgSharp600DateTime::TfrmEcrPrgSharp600DateTime(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseDateTime(Owner, HostPanel)
{
    dtpComputerTime->setDataSource(&dsToUse);
    dtpComputerTime->setDataField(QStringLiteral("ComputerTime"));
}

void TfrmEcrPrgSharp600DateTime::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseDateTime::FormShow();
}

void TfrmEcrPrgSharp600DateTime::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseDateTime::tblToUseBeforePost(DataSet);
    // Comes after the base's step, so the row is judged as that step leaves it.
    RefuseRowTheRegisterCannotHold(DataSet);
}
