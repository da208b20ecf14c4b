/*
 * Runs the form on which a calendar set is put together: its dates, how often it runs and the
 * schedules it groups. build() creates the widgets once; startNew() or startEdit() then loads
 * them, and cbFrequencyChange() with radioChange() opens the boxes that the chosen frequency uses
 * and closes the others. A caller runs checkEveryDay(), checkDayOfMonth() and SetDataComplete()
 * before it reads rule() and selectedSchedules(), because those two hand over what the widgets
 * hold without refusing it.
 */
#include "shell/calendar/calendarseteditor.h"

#include "shell/kit/dbdatetimeedits.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/numberbox.h"
#include "shell/kit/refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>
#include <QVBoxLayout>

namespace {

// The index of a caption is the place of that day in daysToRun, Sunday first: a set for Monday and
// Wednesday holds "0101000".
const char* const kDayCaptions[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

void showError(const QString& text)
{
    platform::messageDlg(text, platform::MessageKind::Error, platform::MessageButton::Ok);
}

QTreeWidget* scheduleList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Description")});
    list->setRootIsDecorated(false);
    return list;
}

} // namespace

TfraCalendarSetEditor::TfraCalendarSetEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlAddSchedule"));
    build();
}

void TfraCalendarSetEditor::build()
{
    auto* rows = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // dates are typed whole, as every date box of the program takes them
    dtStartDate = new kit::DbDateEdit(this);
    dtEndDate = new kit::DbDateEdit(this);
    dtStartDate->setAccessibleName(QStringLiteral("Starting date"));
    dtEndDate->setAccessibleName(QStringLiteral("Ending date"));
    for (QDateEdit* e : {dtStartDate, dtEndDate}) {
        e->setDate(QDate::currentDate());
        e->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    }
    cbFrequency = new QComboBox(this);
    // The entries stand in the order of the kFreq constants: the index is compared with them and
    // stored as rule.frequency. Moving an entry would change the meaning of saved sets. The same
    // goes for cbDaySelection, whose index is stored as runOn.
    cbFrequency->addItems({QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("One Time")});
    form->addRow(QStringLiteral("Starting date"), dtStartDate);
    form->addRow(QStringLiteral("Ending date"), dtEndDate);
    form->addRow(QStringLiteral("Frequency"), cbFrequency);

    auto* radios = new QHBoxLayout;
    rbDaily = new QRadioButton(QStringLiteral("Daily"), this);
    rbWeekDay = new QRadioButton(QStringLiteral("Weekday"), this);
    rbEvery = new QRadioButton(QStringLiteral("Every"), this);
    edtEveryDay = new QLineEdit(this);
    edtEveryDay->setObjectName(QStringLiteral("edtEveryDay"));
    lblEveryUnit = new QLabel(QStringLiteral("days"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{rbDaily, rbWeekDay, rbEvery, edtEveryDay, lblEveryUnit})
        radios->addWidget(w);
    form->addRow(radios);
    auto* days = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        cbDays[i] = new QCheckBox(QString::fromLatin1(kDayCaptions[i]), this);
        days->addWidget(cbDays[i]);
    }
    form->addRow(days);
    cbDaySelection = new QComboBox(this);
    cbDaySelection->addItems({QStringLiteral("First of Month"), QStringLiteral("End of Month"), QStringLiteral("On Day")});
    edtDayOfMonth = new QLineEdit(this);
    edtDayOfMonth->setObjectName(QStringLiteral("edtDayOfMonth"));
    form->addRow(QStringLiteral("Day Selection"), cbDaySelection);
    form->addRow(QStringLiteral("Day"), edtDayOfMonth);
    rows->addLayout(form);

    auto* lists = new QHBoxLayout;
    auto* available = new QVBoxLayout;
    available->addWidget(new QLabel(QStringLiteral("Available Schedules"), this));
    lvAvailable = scheduleList(this, "lvAvailable");
    available->addWidget(lvAvailable);
    auto* moves = new QVBoxLayout;
    btnSelect = new QPushButton(QStringLiteral(">"), this);
    btnDeselect = new QPushButton(QStringLiteral("<"), this);
    moves->addWidget(btnSelect);
    moves->addWidget(btnDeselect);
    auto* selected = new QVBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("Selected Schedules"), this));
    lvSelected = scheduleList(this, "lvSelected");
    selected->addWidget(lvSelected);
    lists->addLayout(available);
    lists->addLayout(moves);
    lists->addLayout(selected);
    rows->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    rows->addLayout(buttons);

    // activated and clicked come from the user, not from setCurrentIndex() or setChecked(). So
    // startNew() and startEdit() can set the widgets without side effects, but have to call
    // cbFrequencyChange() themselves.
    connect(cbFrequency, &QComboBox::activated, this, [this] { cbFrequencyChange(); });
    for (QRadioButton* r : {rbDaily, rbWeekDay, rbEvery})
        connect(r, &QRadioButton::clicked, this, [this] { radioChange(); });
    connect(cbDaySelection, &QComboBox::activated, this, [this] { cbDaySelectionChange(); });
    // each box read as it is left, its text kept when refused
    edtEveryDay->installEventFilter(this);
    edtDayOfMonth->installEventFilter(this);
    // Takes numbers from 2 up to the int maximum, so rule() can narrow an accepted interval to
    // int. everyCaption() reads lblEveryUnit, so the label has to exist by now.
    m_every = new kit::NumberBox(edtEveryDay, everyCaption(), [] {
        kit::NumberRule rule = kit::numberRule(0, 2, std::numeric_limits<int>::max());
        rule.ofRegister = false;
        return rule;
    }, false);
    m_day = new kit::NumberBox(edtDayOfMonth, QStringLiteral("Day"), [] {
        kit::NumberRule rule = kit::numberRule(0, 1, 31, QStringLiteral("Day must be a value between 1 and 31"));
        rule.ofRegister = false;
        return rule;
    }, false);
    connect(btnSelect, &QPushButton::clicked, this, &TfraCalendarSetEditor::btnSelectClick);
    connect(btnDeselect, &QPushButton::clicked, this, &TfraCalendarSetEditor::btnDeselectClick);
    connect(btnOk, &QPushButton::clicked, this, &TfraCalendarSetEditor::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TfraCalendarSetEditor::cancelClicked);
}

void TfraCalendarSetEditor::fillList(QTreeWidget* list, const QList<SetSchedule>& schedules)
{
    list->clear();
    for (const SetSchedule& s : schedules)
        list->addTopLevelItem(new QTreeWidgetItem({QString::number(s.scheduleId), s.description}));
}

// m_editing is cleared first because radioChange() reads it by way of cbFrequencyChange(). With no
// radio button chosen, the interval and the day boxes end up empty and disabled, and
// SetDataComplete() refuses the set until the user picks a button.
void TfraCalendarSetEditor::startNew(const QList<SetSchedule>& allSchedules)
{
    m_editing = false;
    cbFrequency->setCurrentIndex(kFreqDaily);
    clearRadios();
    cbFrequencyChange();
    fillList(lvAvailable, allSchedules);
    lvSelected->clear();
}

// The order of the steps matters: frequency, radio button and day selection go in first, then
// cbFrequencyChange() opens the boxes that fit them, and the stored values come last. Filled
// earlier, a weekly interval of 4 would be overwritten by the proposed 2.
void TfraCalendarSetEditor::startEdit(const QList<SetSchedule>& allSchedules, const CalendarSetRule& rule,
                                      const QList<SetSchedule>& selected)
{
    m_editing = true;
    fillList(lvAvailable, allSchedules);
    fillList(lvSelected, selected);
    cbFrequency->setCurrentIndex(rule.frequency);
    dtStartDate->setDate(rule.startDate);
    // QDateEdit ignores an invalid date and would go on showing the one it held before, so the
    // start date stands in.
    dtEndDate->setDate(rule.endDate.isValid() ? rule.endDate : rule.startDate);
    clearRadios();
    if (rule.frequency == kFreqDaily) {
        QRadioButton* radios[] = {rbDaily, rbWeekDay, rbEvery};
        if (rule.scheduleBy >= 0 && rule.scheduleBy < 3)
            radios[rule.scheduleBy]->setChecked(true);
    }
    // Has to come before cbFrequencyChange(): setDaySelection() opens the day box when it finds
    // "On Day" already chosen. Set afterwards, the box would still be closed below and the stored
    // day number would not be shown.
    if (rule.frequency == kFreqMonthly)
        cbDaySelection->setCurrentIndex(rule.runOn);
    cbFrequencyChange();
    // The stored interval, days and day number win over what the frequency proposes.
    if (edtEveryDay->isEnabled())
        setEvery(true, QString::number(rule.runOn));
    // The seven boxes are switched together, so the first one speaks for them. A monthly set keeps
    // its day number in daysToRun, for example "15", which must not be read as day marks; its
    // boxes are disabled here.
    if (cbDays[0]->isEnabled())
        setDays(true, rule.daysToRun);
    if (edtDayOfMonth->isEnabled())
        setDayOfMonth(rule.daysToRun.trimmed());
}

bool TfraCalendarSetEditor::weekly() const
{
    return cbFrequency->currentIndex() == kFreqWeekly;
}

// An exclusive radio button that is checked cannot simply be unchecked, so exclusivity is lifted
// while the button is cleared.
void TfraCalendarSetEditor::clearRadios()
{
    for (QRadioButton* r : {rbDaily, rbWeekDay, rbEvery}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void TfraCalendarSetEditor::setRadios(bool enabled)
{
    for (QRadioButton* r : {rbDaily, rbWeekDay, rbEvery})
        r->setEnabled(enabled);
}

// Closing the boxes also clears their ticks, so rule() then reads them as "0000000". A text
// shorter than seven leaves the rest unticked: "0101" ticks Mon and Wed.
void TfraCalendarSetEditor::setDays(bool enabled, const QString& days)
{
    for (int i = 0; i < 7; ++i) {
        cbDays[i]->setEnabled(enabled);
        cbDays[i]->setChecked(enabled && i < days.size() && days.at(i) == QLatin1Char('1'));
    }
}

// Remembers the text as what Esc gives back. The unit is set before the caption is passed on, as
// everyCaption() takes it from the label; otherwise a refusal could speak of days in a weekly set.
void TfraCalendarSetEditor::setEvery(bool enabled, const QString& text)
{
    edtEveryDay->setEnabled(enabled);
    edtEveryDay->setText(text);
    m_everyGiven = text;
    lblEveryUnit->setText(weekly() ? QStringLiteral("weeks") : QStringLiteral("days"));
    if (m_every)
        m_every->setCaption(everyCaption());
}

QString TfraCalendarSetEditor::everyCaption() const
{
    return QStringLiteral("Every … ") + lblEveryUnit->text();
}

// Index -1 means that no choice is made, which SetDataComplete() refuses for a monthly set. The
// day box is open for "On Day" and emptied otherwise; choosing "On Day" again keeps the number
// already typed.
void TfraCalendarSetEditor::setDaySelection(bool enabled)
{
    cbDaySelection->setEnabled(enabled);
    if (!enabled)
        cbDaySelection->setCurrentIndex(-1);
    const bool onDay = enabled && cbDaySelection->currentIndex() == kMonthDayNumber;
    edtDayOfMonth->setEnabled(onDay);
    if (!onDay)
        setDayOfMonth({});
}

void TfraCalendarSetEditor::setDayOfMonth(const QString& text)
{
    edtDayOfMonth->setText(text);
    m_dayGiven = text;
}

void TfraCalendarSetEditor::cbFrequencyChange()
{
    switch (cbFrequency->currentIndex()) {
    case kFreqDaily:
        setDaySelection(false);
        setRadios(true);
        radioChange();
        dtEndDate->setEnabled(true);
        break;
    case kFreqWeekly:
        setDaySelection(false);
        setRadios(false);
        rbEvery->setEnabled(true);
        rbEvery->setChecked(true);
        setEvery(true, QStringLiteral("2"));
        // Enabled directly rather than through setDays(true), which would clear the ticks: days
        // chosen under "Weekday" survive the change to Weekly.
        for (QCheckBox* box : cbDays)
            box->setEnabled(true);
        dtEndDate->setEnabled(true);
        break;
    default:   // Monthly and One Time
        clearRadios();
        setRadios(false);
        setEvery(false, {});
        setDays(false);
        setDaySelection(cbFrequency->currentIndex() == kFreqMonthly);
        dtEndDate->setEnabled(cbFrequency->currentIndex() == kFreqMonthly);
        break;
    }
}

void TfraCalendarSetEditor::radioChange()
{
    // In a weekly set "Every" is the one button open, and a click on it must stop here: the branch
    // below would clear and close the day boxes the set needs.
    if (weekly())
        return;
    if (rbEvery->isChecked()) {
        // In a set being edited the interval already in the box is kept, so 5 stays 5 when "Every"
        // is clicked again; a new set goes back to the proposed 2.
        setEvery(true, m_editing ? edtEveryDay->text() : QStringLiteral("2"));
        setDays(false);
    } else {
        setEvery(false, {});
        if (rbWeekDay->isChecked()) {
            for (QCheckBox* box : cbDays)
                box->setEnabled(true);
        } else {
            setDays(false);
        }
    }
}

void TfraCalendarSetEditor::cbDaySelectionChange()
{
    setDaySelection(cbDaySelection->isEnabled());
}

bool TfraCalendarSetEditor::checkEveryDay()
{
    return !edtEveryDay->isEnabled() || m_every->taken().has_value();
}

void TfraCalendarSetEditor::stepEveryDay(int steps)
{
    if (!edtEveryDay->isEnabled())
        return;
    // stepped from any whole number it holds, the least it takes included
    const kit::TypedNumber held = kit::readNumber(
        edtEveryDay->text(), kit::numberRule(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
        kit::boxName(everyCaption()));
    if (!held.read()) {
        kit::tellRefusal(edtEveryDay, [&] { showError(held.refusal); });
        return;
    }
    const qint64 value = *held.units + steps;
    // Since the text was read with the full int range, the box may hold less than 2: from 1, Up
    // gives 2 and is taken; from 0, Up gives 1 and is refused like Down from 2.
    if (value < 2) {
        showError(weekly() ? QStringLiteral("Number of weeks cannot be less than 2.")
                           : QStringLiteral("Number of days cannot be less than 2."));
        edtEveryDay->setText(QStringLiteral("2"));
        return;
    }
    // Written without setEvery(), so m_everyGiven stays and Esc still gives back the text from
    // before the steps. The cap keeps the result within what m_every takes.
    edtEveryDay->setText(QString::number(std::min<qint64>(value, std::numeric_limits<int>::max())));
}

bool TfraCalendarSetEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (watched == edtEveryDay && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        stepEveryDay(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    // Esc gives the box back what the set holds (a refusal leaves what was typed)
    if (key == Qt::Key_Escape && press->modifiers() == Qt::NoModifier && (watched == edtEveryDay || watched == edtDayOfMonth)) {
        auto* box = static_cast<QLineEdit*>(watched);
        const QString& given = box == edtEveryDay ? m_everyGiven : m_dayGiven;
        // The first Esc restores the text and stops here. With nothing to restore the key travels
        // on, so a second Esc reaches whatever else handles it.
        if (box->text() != given) {
            box->setText(given);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TfraCalendarSetEditor::checkDayOfMonth()
{
    return !edtDayOfMonth->isEnabled() || m_day->taken().has_value();
}

// Looks at whether values are there, not at whether they are right: "abc" counts as an interval.
// The ranges are left to checkEveryDay() and checkDayOfMonth(), which the tab calls first.
bool TfraCalendarSetEditor::SetDataComplete() const
{
    if (lvSelected->topLevelItemCount() == 0)
        return false;
    const bool anyDay = std::any_of(std::begin(cbDays), std::end(cbDays), [](QCheckBox* b) { return b->isChecked(); });
    const bool interval = !edtEveryDay->text().trimmed().isEmpty();
    switch (cbFrequency->currentIndex()) {
    case kFreqDaily:
        if (rbWeekDay->isChecked())
            return anyDay;
        if (rbEvery->isChecked())
            return interval;
        return rbDaily->isChecked();
    case kFreqWeekly:
        return interval && anyDay;
    case kFreqMonthly:
        return cbDaySelection->currentIndex() >= 0 &&
               (cbDaySelection->currentIndex() != kMonthDayNumber || !edtDayOfMonth->text().trimmed().isEmpty());
    case kFreqOneTime:
        return true;
    default:
        return false;
    }
}

// runOn and daysToRun change meaning with the frequency: interval and day marks for daily and
// weekly, day selection and day number for monthly. The 15th of the month becomes runOn
// kMonthDayNumber with daysToRun "15". A one-time set leaves both as CalendarSetRule starts them
// and ends on its starting date.
CalendarSetRule TfraCalendarSetEditor::rule() const
{
    CalendarSetRule r;
    r.frequency = cbFrequency->currentIndex();
    r.startDate = dtStartDate->date();
    r.endDate = r.frequency == kFreqOneTime ? r.startDate : dtEndDate->date();
    QString days;
    for (QCheckBox* box : cbDays)
        days += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    const int interval = int(m_every->read().units.value_or(0));
    switch (r.frequency) {
    case kFreqDaily:
        r.scheduleBy = rbWeekDay->isChecked() ? kByWeekdays : rbEvery->isChecked() ? kByEveryNDays : kByEveryDay;
        r.daysToRun = days;
        r.runOn = interval;
        break;
    case kFreqWeekly:
        r.runOn = interval;
        r.daysToRun = days;
        break;
    case kFreqMonthly:
        r.runOn = cbDaySelection->currentIndex();
        if (const kit::TypedNumber day = m_day->read(); r.runOn == kMonthDayNumber)
            r.daysToRun = day.read() && !day.empty ? QString::number(*day.units) : QString();
        break;
    default:
        break;
    }
    return r;
}

QList<SetSchedule> TfraCalendarSetEditor::selectedSchedules() const
{
    QList<SetSchedule> list;
    for (int i = 0; i < lvSelected->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvSelected->topLevelItem(i);
        list.append({item->text(0).toInt(), item->text(1)});
    }
    return list;
}

void TfraCalendarSetEditor::moveChosen(QTreeWidget* from, QTreeWidget* to)
{
    QTreeWidgetItem* chosen = from->currentItem();
    if (!chosen) {
        showError(QStringLiteral("No Schedules selected.  Click on a Schedule Item to select it."));
        return;
    }
    // takeTopLevelItem() hands over ownership. The pointer deletes the item when the other list
    // already has its id; otherwise release() passes it to that list, at the end. If schedule 3
    // stands on both sides, moving it leaves it once on the receiving side.
    std::unique_ptr<QTreeWidgetItem> moved(from->takeTopLevelItem(from->indexOfTopLevelItem(chosen)));
    // An edited set's schedules are listed on both sides: one moved where it is already listed
    // is listed there once, so a set never runs a schedule twice.
    if (to->findItems(moved->text(0), Qt::MatchExactly, 0).isEmpty())
        to->addTopLevelItem(moved.release());
}

void TfraCalendarSetEditor::btnSelectClick()
{
    moveChosen(lvAvailable, lvSelected);
}

void TfraCalendarSetEditor::btnDeselectClick()
{
    moveChosen(lvSelected, lvAvailable);
}
