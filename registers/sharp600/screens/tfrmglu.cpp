#include "registers/sharp600/screens/tfrmglu.h"

#include "registers/sharp600/programming/glu.h"
#include "shell/kit/dbedit.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>
#include <QShowEvent>

TfrmEcrPrgSharp600GLU::TfrmEcrPrgSharp600GLU(QWidget* Owner, QWidget* HostPanel) : TfrmBasePBLU(Owner, HostPanel)
{
    edtStartCode->setDataField(QStringLiteral("GluStartCode"));
    edtEndCode->setDataField(QStringLiteral("GluEndCode"));
    auto* form = static_cast<QFormLayout*>(edtStartCode->parentWidget()->layout());
    edtGluTime = addLabelledEdit(form, QStringLiteral("GLU Time"), &dsToUse, QStringLiteral("GluTime"));
    edtDriveCode = addLabelledEdit(form, QStringLiteral("Drive Thru Code"), &dsToUse, QStringLiteral("DriveCode"));
    edtDriveStartCode = addLabelledEdit(form, QStringLiteral("Drive Thru Start Code"), &dsToUse,
                                        QStringLiteral("DriveStartCode"));
    edtDriveEndCode = addLabelledEdit(form, QStringLiteral("Drive Thru End Code"), &dsToUse, QStringLiteral("DriveEndCode"));
}

void TfrmEcrPrgSharp600GLU::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBasePBLU::FormShow();
    tblToUse.open();
    InsertDefaultsWhenEmpty(tblToUse);
    for (kit::DbEdit* edit : {edtStartCode, edtEndCode, edtDriveCode, edtDriveStartCode, edtDriveEndCode})
        edit->setPictureMask(QStringLiteral("*4[#]"));
}

void TfrmEcrPrgSharp600GLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBasePBLU::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

void TfrmEcrPrgSharp600GLU::showEvent(QShowEvent* event)
{
    TfrmBasePBLU::showEvent(event);
    if (event->spontaneous())
        return;
    // an end of a range is checked against the other end as its box is left, as the post
    // checks them: a start above its end is never taken only to be refused at the check mark.
    // First, in words of the box left: the row's own check speaks of the end.
    tblToUse.refusalOfValue = [this, registers = tblToUse.refusalOfValue](const QString& field, const QVariant& value) {
        if (const QString other = tEcrPrgSharp600GLU::OtherEndOf(field); !other.isEmpty())
            if (QString refusal = tEcrPrgSharp600GLU::RangeEndRefusal(field, value, tblToUse.value(other)); !refusal.isEmpty())
                return refusal;
        return registers ? registers(field, value) : QString();
    };
}
