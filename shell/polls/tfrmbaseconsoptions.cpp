/*
 * Builds the options dialog for consolidating one report and turns its widgets into a
 * consolidation::Options value. The constructor lays out the boxes and ties each number box to a
 * rule, where the rule of a last end looks at what the first end currently holds. OK checks the
 * dates, then the four numbers, then the date order, and accepts only when all pass. The numbers
 * reach options() through the members OK fills, while dates, poll type, area and the export flag
 * are read straight from the widgets.
 */
#include "shell/polls/tfrmbaseconsoptions.h"

#include "shell/kit/dbdatetimeedits.h"

#include "engine/ecrrpt.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/helpservice.h"
#include "shell/kit/numberbox.h"
#include "shell/kit/refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hands back the box and, through form, the layout its rows go into. Each call points form at the
// new box, so a group's rows must be added before the next group is created.
QGroupBox* group(const QString& title, QWidget* parent, QFormLayout*& form)
{
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    return box;
}

// Machines and stores are numbered with at most six digits.
constexpr qint64 kHighestNumber = 999999;

// The first end of a range: a machine's or a store's number.
kit::NumberRule firstEndRule()
{
    kit::NumberRule rule = kit::numberRule(0, 0, kHighestNumber);
    rule.ofRegister = false;
    return rule;
}

// The last end: no lower than the first, when that one is read.
kit::NumberRule lastEndRule(const kit::NumberBox* first, const QString& firstCaption)
{
    kit::NumberRule rule = firstEndRule();
    // A first end that is unread or 0 sets no lower bound, so the last end then keeps the plain
    // rule. With 120 as the first machine, the last must lie from 120 to 999999, and the refusal
    // text names both the number and the box it came from.
    if (const kit::TypedNumber from = first->read(); from.read() && *from.units > 0) {
        rule.least = *from.units;
        rule.outOfRange = QStringLiteral("from %1, the \"%2\", to %3").arg(*from.units).arg(firstCaption).arg(kHighestNumber);
    }
    return rule;
}

}  // namespace

TfrmBaseConsOptions::TfrmBaseConsOptions(QWidget* Owner, const tEcrRpt& ReportObject) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Consolidating ") + ReportObject.GetReportName());
    auto* layout = new QVBoxLayout(this);
    QFormLayout* form = nullptr;

    layout->addWidget(group(QStringLiteral(" Date Range "), this, form));
    // dates typed whole, as every date box takes them
    dtStart = new kit::DbDateEdit(this);
    dtEnd = new kit::DbDateEdit(this);
    dtStart->setAccessibleName(QStringLiteral("Start Date"));
    dtEnd->setAccessibleName(QStringLiteral("End Date"));
    // Both ends start at today, so untouched dates already form a valid one-day range.
    for (QDateEdit* d : {dtStart, dtEnd})
        d->setDate(QDate::currentDate());
    form->addRow(QStringLiteral("Start Date"), dtStart);
    form->addRow(QStringLiteral("End Date"), dtEnd);

    layout->addWidget(group(QStringLiteral(" Machine Range "), this, form));
    edtFromReg = new QLineEdit(this);
    edtToReg = new QLineEdit(this);
    form->addRow(QStringLiteral("First Machine"), edtFromReg);
    form->addRow(QStringLiteral("Last Machine"), edtToReg);

    layout->addWidget(group(QStringLiteral(" Store Range "), this, form));
    edtFromStore = new QLineEdit(this);
    edtToStore = new QLineEdit(this);
    form->addRow(QStringLiteral("First Store"), edtFromStore);
    form->addRow(QStringLiteral("Last Store"), edtToStore);

    layout->addWidget(group(QStringLiteral(" Poll Info "), this, form));
    cboType = new QComboBox(this);
    cboArea = new QComboBox(this);
    // The report's option mask decides which poll types and areas can be picked.
    const quint32 mask = ReportObject.GetReportOptions();
    cboType->addItems(consolidation::pollTypes(mask));
    cboArea->addItems(consolidation::pollAreas(mask));
    form->addRow(QStringLiteral("Poll Type"), cboType);
    form->addRow(QStringLiteral("Poll Area"), cboArea);

    chkExport = new QCheckBox(QStringLiteral("Export to File"), this);
    layout->addWidget(chkExport);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    buttons->addStretch();
    for (QPushButton* b : {btnOK, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_fromReg = new kit::NumberBox(edtFromReg, QStringLiteral("First Machine"), firstEndRule);
    // The rule is passed as a callable that reads the first box when called, because its number is
    // not yet typed at this point.
    m_toReg = new kit::NumberBox(edtToReg, QStringLiteral("Last Machine"),
                                 [this] { return lastEndRule(m_fromReg, QStringLiteral("First Machine")); });
    m_fromStore = new kit::NumberBox(edtFromStore, QStringLiteral("First Store"), firstEndRule);
    m_toStore = new kit::NumberBox(edtToStore, QStringLiteral("Last Store"),
                                   [this] { return lastEndRule(m_fromStore, QStringLiteral("First Store")); });

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { platform::helpService().showTopic(QStringLiteral("reports")); });
}

void TfrmBaseConsOptions::btnOKClick()
{
    if (!kit::typedDatesTaken({dtStart, dtEnd}))
        return;
    // The two arrays run in parallel: the box at index i fills the member at index i, so their
    // order must match.
    int* const ends[] = {&FirstMachine, &LastMachine, &FirstStore, &LastStore};
    kit::NumberBox* const boxes[] = {m_fromReg, m_toReg, m_fromStore, m_toStore};
    for (int i = 0; i < 4; ++i) {
        // A refused box ends OK with the dialog still open; members filled by earlier boxes keep
        // their new values.
        const std::optional<qint64> end = boxes[i]->taken();
        if (!end)
            return;
        *ends[i] = int(*end);
    }
    // Equal dates pass, giving a range of a single day.
    if (dtEnd->date() < dtStart->date()) {
        const QString format = dtStart->displayFormat();
        kit::tellRefusal(dtEnd, [&] {
            platform::messageDlg(QStringLiteral("\"End Date\": %1 is before the \"Start Date\" %2; the range runs from the start to the end")
                                     .arg(dtEnd->date().toString(format), dtStart->date().toString(format)),
                                 platform::MessageKind::Error, platform::MessageButton::Ok);
        });
        return;
    }
    accept();
}

consolidation::Options TfrmBaseConsOptions::options() const
{
    consolidation::Options o;
    o.start = dtStart->date().startOfDay();   // not midnight where the clocks skip from 0:00 to 1:00
    // The end day counts in full, up to its last second.
    o.end = QDateTime(dtEnd->date(), QTime(23, 59, 59));
    // These four are 0 until OK has stored them, whatever the boxes show.
    o.firstMachine = FirstMachine;
    o.lastMachine = LastMachine;
    o.firstStore = FirstStore;
    o.lastStore = LastStore;
    o.pollType = cboType->currentText();
    const QString area = cboArea->currentText();
    // The number follows the five characters of the prefix, so "AREA 12" gives 12; any other text,
    // or no selection, gives 0.
    o.area = area.startsWith(QLatin1String("AREA ")) ? area.mid(5).toInt() : 0;
    o.exportToFile = chkExport->isChecked();
    return o;
}
