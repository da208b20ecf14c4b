/*
 * Collects which polls to take by day, type and area, and starts the deletion of reports.
 * TfrmPollSelection builds the form rows both screens share, and each derived constructor then
 * adds its own. typeAndArea() reads the two boxes, and each screen fills in the days it uses.
 * TfrmMerge only hands its choice out through selection(), while TfrmDeleteReports asks the user
 * and then runs the deletion itself through m_dm.
 */
#include "shell/archive/tfrmpollselection.h"

#include "shell/kit/dbdatetimeedits.h"

#include "platform/desktop/dialogservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit* todayEdit(QWidget* parent, const QString& name)
{
    auto* edit = new kit::DbDateEdit(parent);   // dates typed whole, as every date box takes them
    edit->setAccessibleName(name);
    edit->setDate(QDate::currentDate());
    edit->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    return edit;
}

}  // namespace

TfrmPollSelection::TfrmPollSelection(QWidget* parent, const QString& heading, const QString& message)
    : TfrmBaseArchive(parent, heading, message)
{
    m_form = new QFormLayout;
    cboPollType = new QComboBox(this);
    cboPollType->addItems({QStringLiteral("ALL"), QStringLiteral("X"), QStringLiteral("Z")});
    cboPollArea = new QComboBox(this);
    cboPollArea->addItems({QStringLiteral("ALL"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5")});
    dtpBegin = todayEdit(this, QStringLiteral("From Date"));
    m_form->addRow(QStringLiteral("From Date:"), dtpBegin);
    m_form->addRow(QStringLiteral("Poll Type:"), cboPollType);
    m_form->addRow(QStringLiteral("Poll Area:"), cboPollArea);
    // The form layout was made without a parent; adding it here gives it an owner. Derived
    // constructors can still add rows through form() afterwards.
    body()->addLayout(m_form);
}

// Passes the texts of the boxes on as they stand, "ALL" included, and leaves both days at their
// defaults for the caller to set.
archive::PollSelection TfrmPollSelection::typeAndArea() const
{
    archive::PollSelection selection;
    selection.pollType = cboPollType->currentText();
    selection.pollArea = cboPollArea->currentText();
    return selection;
}

TfrmMerge::TfrmMerge(QWidget* parent)
    : TfrmPollSelection(parent, QStringLiteral("Merge"),
                        QStringLiteral("This option allows you to merge report data from a previously created AllFiles "
                                       "or Report archive with your current Polling report directory.  This process "
                                       "will append all new entries, from the archive to the end of current report "
                                       "list.  It may take a few minutes to transfer all the necessary data. You may "
                                       "also select to merge by From Date, Poll Type and Poll Area."))
{
    chkUseDate = new QCheckBox(QStringLiteral("Use From Date In Merge"), this);
    form()->addRow(QString(), chkUseDate);
    body()->addStretch();
    connect(chkUseDate, &QCheckBox::toggled, this, [this] { chkUseDateClick(); });
    // The box starts unchecked and toggled fires only on a change, so this call is what disables
    // the date at the start.
    chkUseDateClick();
}

void TfrmMerge::chkUseDateClick()
{
    dtpBegin->setEnabled(chkUseDate->isChecked());
}

archive::PollSelection TfrmMerge::selection() const
{
    archive::PollSelection selection = typeAndArea();
    // When the box is unchecked, from keeps its default and the date still shown in the disabled
    // edit is ignored.
    if (chkUseDate->isChecked())
        selection.from = dtpBegin->date();
    return selection;
}

TfrmDeleteReports::TfrmDeleteReports(QWidget* parent, archive::TdmArchive& dm)
    : TfrmPollSelection(parent, QStringLiteral("Delete - Select Reports"),
                        QStringLiteral("This option will delete all report files from the current Norva Polling data "
                                       "directory within the selected date range. Set the desired range and click the "
                                       "Delete Reports button.")),
      m_dm(dm)
{
    hideMeters();
    dtpEnd = todayEdit(this, QStringLiteral("To Date"));
    // From Date is row 0, so row 1 puts To Date right below it and moves Poll Type and Poll Area
    // down.
    form()->insertRow(1, QStringLiteral("To Date:"), dtpEnd);
    auto* button = new QPushButton(QStringLiteral("Delete Reports"), this);
    button->setObjectName(QStringLiteral("btnDelete"));
    form()->addRow(QString(), button);
    body()->addStretch();
    connect(button, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
}

void TfrmDeleteReports::btnDeleteClick()
{
    // A false result ends the click before either date is read or the question is shown.
    if (!kit::typedDatesTaken({dtpBegin, dtpEnd}))
        return;
    archive::PollSelection selection = typeAndArea();
    selection.from = dtpBegin->date();
    selection.to = dtpEnd->date();
    const QString question = QStringLiteral("Are you sure you want to delete your Norva Polling report files?  Only "
                                            "the files between %1 and %2 will be deleted.  This operation cannot be "
                                            "reversed.")
                                 .arg(archive::pollDayText(selection.from), archive::pollDayText(selection.to));
    // The question is built from the same selection that is deleted, so the days shown are the
    // days used. Any answer but Yes leaves the reports alone.
    if (platform::messageDlg(question, platform::MessageKind::Warning,
                             platform::MessageButton::Yes | platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    runOperation([&] { m_dm.DeleteReports(selection); });
}
