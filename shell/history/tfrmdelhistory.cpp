/*
 * Asks whether to delete the whole history or a range of days, and hands the answer to the caller
 * through getters. The radio buttons drive the two date editors, which are enabled, coloured and
 * filled together. Inside the editors a fixed minimum date stands for "no date"; the getters turn
 * it into a null QDate.
 */
#include "shell/history/tfrmdelhistory.h"

#include "shell/kit/dbdatetimeedits.h"

#include "platform/desktop/helpservice.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A date editor's minimum stands for "no date" and shows blank.
const QDate kBlank(1899, 12, 30);

QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new kit::DbDateEdit(parent);   // dates typed whole, as every date box takes them
    edit->setAccessibleName(name);
    // QDateEdit shows the special text just while the date equals the minimum, so both must be
    // kBlank. The text is a space because an empty one switches the feature off.
    edit->setMinimumDate(kBlank);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(kBlank);
    return edit;
}

}  // namespace

TfrmDelHistory::TfrmDelHistory(QWidget* parent, const QDate& defaultFrom) : QDialog(parent), m_defaultFrom(defaultFrom)
{
    setWindowTitle(QStringLiteral("Delete items from History"));
    auto* layout = new QVBoxLayout(this);
    rbDateRange = new QRadioButton(QStringLiteral("Clear by date range"), this);
    rbAll = new QRadioButton(QStringLiteral("Clear all records"), this);
    dtpFromDate = dateEdit(this, QStringLiteral("From"));
    dtpToDate = dateEdit(this, QStringLiteral("To"));
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From"), dtpFromDate);
    dates->addRow(QStringLiteral("To"), dtpToDate);
    layout->addWidget(rbDateRange);
    layout->addLayout(dates);
    layout->addWidget(rbAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    // OK closes the dialog only if typedDatesTaken returns true for both editors; otherwise it
    // stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (kit::typedDatesTaken({dtpFromDate, dtpToDate}))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { platform::helpService().showTopic(QStringLiteral("Maintain")); });
    connect(rbDateRange, &QRadioButton::toggled, this, [this](bool on) { showRange(on); });
    // rbDateRange was not checked before, so checking rbAll makes it emit no toggled signal; the
    // call below sets the opening state instead.
    rbAll->setChecked(true);
    showRange(false);
}

void TfrmDelHistory::showRange(bool on)
{
    for (QDateEdit* edit : {dtpFromDate, dtpToDate}) {
        edit->setEnabled(on);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(Qt::lightGray));
        edit->setPalette(p);
    }
    // Both dates are set afresh at each switch, so typed dates are lost by choosing "all" and
    // coming back. An invalid default leaves "From" blank while "To" still gets today.
    dtpFromDate->setDate(on && m_defaultFrom.isValid() ? m_defaultFrom : kBlank);
    dtpToDate->setDate(on ? QDate::currentDate() : kBlank);
}

bool TfrmDelHistory::byDateRange() const
{
    return rbDateRange->isChecked();
}

QDate TfrmDelHistory::fromDate() const
{
    return dtpFromDate->date() == kBlank ? QDate() : dtpFromDate->date();
}

QDate TfrmDelHistory::toDate() const
{
    return dtpToDate->date() == kBlank ? QDate() : dtpToDate->date();
}
