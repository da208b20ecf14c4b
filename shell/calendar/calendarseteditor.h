#pragma once
// The set editor of the Calendar tab (pnlAddSchedule): the days a calendar set runs on and
// the schedules it groups. The editor only gathers and checks; the tab stores the set.

#include "engine/calendartables.h"
#include "engine/daylist.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
namespace kit {
class NumberBox;
}

class TfraCalendarSetEditor final : public QWidget {
    Q_OBJECT
public:
    explicit TfraCalendarSetEditor(QWidget* parent = nullptr);

    // Fills the editor for a new set ("Daily", nothing selected) or for an existing one.
    void startNew(const QList<SetSchedule>& allSchedules);
    void startEdit(const QList<SetSchedule>& allSchedules, const CalendarSetRule& rule,
                   const QList<SetSchedule>& selected);

    void cbFrequencyChange();
    void radioChange();
    void cbDaySelectionChange();
    // Checks the interval ("Every … days", a whole number from 2) and the day box (a whole
    // number from 1 to 31) as leaving them does, each read as every typed number is; false,
    // the refusal told naming the box and quoting its text, which stays, when one is refused.
    bool checkEveryDay();
    bool checkDayOfMonth();
    // The interval box steps like a spin box (Up and Down keys) from the number it holds;
    // stepping below 2 is refused ("Number of weeks cannot be less than 2.") and the box reads
    // 2; a text it does not hold is refused, not stepped.
    void stepEveryDay(int steps);
    bool SetDataComplete() const;
    void btnSelectClick();
    void btnDeselectClick();

    CalendarSetRule rule() const;
    QList<SetSchedule> selectedSchedules() const;
    bool editing() const { return m_editing; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    QDateEdit* dtStartDate = nullptr;
    QDateEdit* dtEndDate = nullptr;
    QComboBox* cbFrequency = nullptr;
    QRadioButton* rbDaily = nullptr;
    QRadioButton* rbWeekDay = nullptr;
    QRadioButton* rbEvery = nullptr;
    QLineEdit* edtEveryDay = nullptr;
    QLabel* lblEveryUnit = nullptr;
    QCheckBox* cbDays[7] = {};
    QComboBox* cbDaySelection = nullptr;
    QLineEdit* edtDayOfMonth = nullptr;
    QTreeWidget* lvAvailable = nullptr;
    QTreeWidget* lvSelected = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnDeselect = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    void okClicked();
    void cancelClicked();

private:
    void build();
    void setRadios(bool enabled);
    void clearRadios();
    void setDays(bool enabled, const QString& days = {});
    void setEvery(bool enabled, const QString& text);
    void setDaySelection(bool enabled);
    void setDayOfMonth(const QString& text);
    // The interval box as the editor shows it: "Every … days" (or weeks).
    QString everyCaption() const;
    void fillList(QTreeWidget* list, const QList<SetSchedule>& schedules);
    void moveChosen(QTreeWidget* from, QTreeWidget* to);
    bool weekly() const;

    bool m_editing = false;
    // what the editor put in the interval and day boxes (the set's own, or what it proposes),
    // which Esc gives back
    QString m_everyGiven;
    QString m_dayGiven;
    kit::NumberBox* m_every = nullptr;
    kit::NumberBox* m_day = nullptr;
};
