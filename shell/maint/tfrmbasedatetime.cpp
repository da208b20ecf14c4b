/*
 * Shows the PC's clock beside a stored register date and time, with a choice of which of the two
 * to send. The constructor binds the register boxes and the choice to the table through dsToUse
 * and hooks the table's opening, which puts a first row into an empty table. The PC side is a
 * display that can't be edited: showComputerTime reads the clock anew after the table opens and
 * whenever one of the bound boxes changes.
 */
#include "shell/maint/tfrmbasedatetime.h"

#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/fieldformat.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using kit::DataTable;
using State = DataTable::State;

TfrmBaseDateTime::TfrmBaseDateTime(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    auto* area = new QWidget(pnlBase);
    auto* grid = new QGridLayout(area);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pnlBase->layout()->addWidget(area);
    static_cast<QVBoxLayout*>(pnlBase->layout())->addStretch();
    const char* headers[] = {"Current Computer Time", "Register/User Modified Time", "Send To Register"};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(QLatin1String(headers[c]), area), 0, c);

    dtpComputerDate = new QDateEdit(area);
    dtpComputerDate->setDisplayFormat(QLatin1String(kit::kDateFormat));
    // A data-aware edit, though no field is set here: a screen may bind it to one, and
    // showComputerTime then leaves it alone.
    dtpComputerTime = new kit::DbTimeEdit(area);
    dtpComputerTime->setDisplayFormat(QLatin1String(kit::kTimeFormat));
    dtpComputerDate->setEnabled(false);
    dtpComputerTime->setEnabled(false);
    grid->addWidget(dtpComputerDate, 1, 0);
    grid->addWidget(dtpComputerTime, 2, 0);

    dtpRegisterDate = new kit::DbDateEdit(area);
    dtpRegisterDate->setDataSource(&dsToUse);
    dtpRegisterDate->setDataField(QStringLiteral("registerDate"));
    wwDBSpinEdit1 = new kit::DbTimeEdit(area);
    wwDBSpinEdit1->setDataSource(&dsToUse);
    wwDBSpinEdit1->setDataField(QStringLiteral("registerTime"));
    grid->addWidget(dtpRegisterDate, 1, 1);
    grid->addWidget(wwDBSpinEdit1, 2, 1);

    cbxSendCurrent = new kit::DbComboBox(area);
    // The number after the tab is the value for sendCurrent; the 1 of a newly made row is the
    // computer's time.
    cbxSendCurrent->setItems({QStringLiteral("Current Computer Time\t1"), QStringLiteral("Register/User Modified Time\t2")});
    cbxSendCurrent->setDataSource(&dsToUse);
    cbxSendCurrent->setDataField(QStringLiteral("sendCurrent"));
    grid->addWidget(cbxSendCurrent, 1, 2);

    tblToUse.afterOpen = [this](DataTable& t) { tblToUseAfterOpen(t); };
    // These signals also fire when code changes a box, not just the user. The handlers set only
    // the two computer boxes, which are not connected here, so they don't set each other off.
    connect(dtpRegisterDate, &QDateEdit::dateChanged, this, [this] { dtpRegisterDateChange(); });
    connect(wwDBSpinEdit1, &QTimeEdit::timeChanged, this, [this] { wwDBSpinEdit1Change(); });
    connect(cbxSendCurrent, &QComboBox::currentIndexChanged, this, [this] { cbxSendCurrentChange(); });
}

void TfrmBaseDateTime::showComputerTime()
{
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    dtpComputerDate->setDate(now.date());
    if (dtpComputerTime->dataField().isEmpty())
        dtpComputerTime->setTime(now.time());
}

// An empty table gets its one row: now, today, send the PC's clock.
void TfrmBaseDateTime::tblToUseAfterOpen(DataTable& DataSet)
{
    // A table that has rows, or is not in Browse, is left as it is.
    if (DataSet.isEmpty() && DataSet.state() == State::Browse) {
        const QDateTime now = QDateTime::currentDateTime();
        DataSet.append();
        DataSet.setValue(QStringLiteral("registerTime"), now.time());
        DataSet.setValue(QStringLiteral("registerDate"), now.date());
        DataSet.setValue(QStringLiteral("sendCurrent"), 1);
        // a screen that shows a field for the PC's time shows the PC's time of the row it made
        if (const QString pcTime = dtpComputerTime->dataField(); !pcTime.isEmpty() && DataSet.hasField(pcTime))
            DataSet.setValue(pcTime, QTime(now.time().hour(), now.time().minute(), now.time().second()));
        // Posted only after all the values are set, so the row is stored complete.
        DataSet.post();
    }
    showComputerTime();
}

void TfrmBaseDateTime::dtpRegisterDateChange()
{
    showComputerTime();
}

void TfrmBaseDateTime::wwDBSpinEdit1Change()
{
    showComputerTime();
}

void TfrmBaseDateTime::cbxSendCurrentChange()
{
    showComputerTime();
}
