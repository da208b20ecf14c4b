#include "registers/sharp600/screens/tfrmglu.h"

#include "shell/kit/dbedit.h"
#include "shell/maint/programtable.h"

#include <QFormLayout>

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
