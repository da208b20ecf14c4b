/*
 * Builds a form of one number box and four alike groups, with a grid that lists the same fields.
 * The constructor binds each box to its field by name, using the set number as suffix, so set n
 * sits at index n - 1 of each list. FormShow points the table at its data before the base class
 * shows the form, and sets the grid's columns afterwards. A post passes the base handler first and
 * then the row check.
 */
#include "registers/sharp600/screens/tfrmcapturejob.h"

#include "registers/sharp600/screens/tfrmplutables.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/programtable.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include <utility>

TfrmEcrPrgSharp600CaptureJob::TfrmEcrPrgSharp600CaptureJob(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Capture Job Preset"));
    // Column 0 takes the number and columns 1 to 4 take one set each, so the loop below needs all
    // five.
    const QList<QWidget*> columns = addDetailColumns(detailArea(), 5);
    edtCaptureNumber = addLabelledEdit(columns[0], QStringLiteral("Capture Number"), &dsToUse, QStringLiteral("CaptureNumber"));
    // two digits, as the register keeps them: a longer number is refused, naming the box
    edtCaptureNumber->setMaxLength(2);
    for (int n = 1; n <= 4; ++n) {
        auto* group = new QGroupBox(QStringLiteral("Set %1").arg(n), columns[n]);
        // Constructed with the group as parent, the layout installs itself there, ready for the
        // boxes added next.
        new QVBoxLayout(group);
        columns[n]->layout()->addWidget(group);
        edtText << addLabelledEdit(group, QStringLiteral("Text"), &dsToUse, QStringLiteral("Text%1").arg(n));
        edtText.last()->setMaxLength(12);
        // The part after the tab is the stored code: choosing Numeric in set 2 puts 2 in
        // DataEntry2.
        cbDataEntry << addLabelledList(group, QStringLiteral("Entry Type"), &dsToUse, QStringLiteral("DataEntry%1").arg(n),
                                       {QStringLiteral("Inhibit\t0"), QStringLiteral("Character\t1"), QStringLiteral("Numeric\t2")});
        edtMin << addLabelledEdit(group, QStringLiteral("Min Length"), &dsToUse, QStringLiteral("Min%1").arg(n));
        edtMax << addLabelledEdit(group, QStringLiteral("Max Length"), &dsToUse, QStringLiteral("Max%1").arg(n));
        // Two characters keep a typed length to 99 at most.
        edtMin.last()->setMaxLength(2);
        edtMax.last()->setMaxLength(2);
        chkPrintCapture << addFieldCheckBox(group, QStringLiteral("Print Capture Key Text"), &dsToUse,
                                            QStringLiteral("PrintCapture%1").arg(n));
        // four sets of the same labels: a refusal names the box with its set ("Set 2 Max Length")
        const std::pair<QWidget*, const char*> named[] = {
            {edtText.last(), "Text"}, {cbDataEntry.last(), "Entry Type"}, {edtMin.last(), "Min Length"}, {edtMax.last(), "Max Length"}};
        // The pairs were taken with last(), so they name this pass's boxes only because the
        // appends came first. For n = 3 the edtMin box becomes "Set 3 Min Length".
        for (const auto& [box, caption] : named)
            box->setAccessibleName(group->title() + QLatin1Char(' ') + QLatin1String(caption));
    }
}

void TfrmEcrPrgSharp600CaptureJob::FormShow()
{
    // One number column and then five for each set, 21 in all, kept set by set.
    QList<kit::GridColumn> columns = TitledColumns({{"CaptureNumber", "Capture Number"}});
    for (int n = 1; n <= 4; ++n)
        columns << kit::GridColumn::text(QStringLiteral("Text%1").arg(n), QStringLiteral("Text %1").arg(n))
                << kit::GridColumn::text(QStringLiteral("DataEntry%1").arg(n), QStringLiteral("Entry Type %1").arg(n))
                << kit::GridColumn::text(QStringLiteral("Min%1").arg(n), QStringLiteral("Min %1").arg(n))
                << kit::GridColumn::text(QStringLiteral("Max%1").arg(n), QStringLiteral("Max %1").arg(n))
                << kit::GridColumn::text(QStringLiteral("PrintCapture%1").arg(n), QStringLiteral("Print %1").arg(n));
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGridDetail::FormShow();
    grdData->setColumns(columns);
}

void TfrmEcrPrgSharp600CaptureJob::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base handler runs first, so whatever it changes in the row is checked as well.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
