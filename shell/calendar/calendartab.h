#pragma once
// The " Calendar " tab of "Polling Schedule": on the left two months in one grid, each day
// coloured by the calendar sets that run on it; on the right the sets panel (a set's
// schedules and a description of its days), the set editor, the colour browser (a set's
// month-view colour, changed through the colour dialog), or, after a day is chosen, the
// daily panel with that day's polls.

#include "engine/calendartables.h"
#include "shell/calendar/calendarmonths.h"

#include <QRandomGenerator>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class TfraCalendarSetEditor;

// The sets panel's description of a set, one line each.
QStringList DescribeCalendarSet(const CalendarSetRule& rule);

class TfraCalendarTab final : public QWidget {
    Q_OBJECT
public:
    // `folder`: the data folder with the calendar, schedule and script tables.
    TfraCalendarTab(QString folder, QWidget* parent = nullptr);

    // Rereads the sets and shows the months of `displayDate` and the current set.
    void refresh(const QDate& today = QDate::currentDate());
    void DrawMonths(const QDate& displayDate);
    void ShowScheduleSet();
    void selectCell(int row, int column);
    void btnNextSetClick();
    void btnPrevSetClick();
    void btnDeleteSetClick();
    void btnScheduleSetsClick();
    void btnNewScheduleClick();
    void btnEditScheduleClick();
    void btnOkClick();
    void btnCancelClick();
    void btnColorBrowserClick();
    // "Calendar On" / "Calendar Off": switches the scheduler.
    void btnCalendarActiveClick();
    void ShowColorSet();
    void btnNextColorSetClick();
    void btnPrevColorSetClick();
    void btnColorSelectionClick();
    void btnColorCancelClick();
    void btnColorApplyClick();
    // New sets draw their colour from this generator (seeded for tests).
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    int currentSet() const { return m_currentSet; }
    const CalendarMonths& months() const { return m_months; }

    QTableWidget* grdCalendar = nullptr;
    QLabel* lblUpperMonth = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QStackedWidget* pnlRight = nullptr;
    QWidget* pnlSets = nullptr;
    QLabel* lblSetNumber = nullptr;
    QTreeWidget* lvCalendarSet = nullptr;
    QPlainTextEdit* reScheduleSets = nullptr;
    QPushButton* btnNewSet = nullptr;
    QPushButton* btnEditSet = nullptr;
    QPushButton* btnDeleteSet = nullptr;
    TfraCalendarSetEditor* pnlAddSchedule = nullptr;
    QPushButton* btnPrevSet = nullptr;
    QPushButton* btnNextSet = nullptr;
    QPushButton* btnScheduleSets = nullptr;
    QPushButton* btnColorBrowser = nullptr;
    QPushButton* btnClearCalendar = nullptr;
    QPushButton* btnCalendarActive = nullptr;
    QPushButton* btnHelp = nullptr;
    QWidget* pnlColors = nullptr;
    QLabel* lblColorSet = nullptr;
    QTreeWidget* lvSchSetColors = nullptr;
    QLabel* lblSetColor = nullptr;
    QPushButton* btnPrevColorSet = nullptr;
    QPushButton* btnNextColorSet = nullptr;
    QPushButton* btnColorSelection = nullptr;
    QPushButton* btnColorCancel = nullptr;
    QPushButton* btnColorApply = nullptr;
    QWidget* pnlDaily = nullptr;
    QLabel* lblPollResults = nullptr;
    QPlainTextEdit* rePollResults = nullptr;

private:
    void buildMonthSide(QWidget* side);
    void buildSetsPanel();
    void buildDailyPanel();
    void buildColorPanel();
    const CalendarSetView* currentSetView() const;
    void fillSchedules(QTreeWidget* list);
    void paintSample(quint32 color);
    void loadSets();
    QList<SetSchedule> schedules() const;
    QList<SetSchedule> setSchedules(int setId) const;
    void paintGrid();

    QString m_folder;
    QDate m_today;
    QList<CalendarSetView> m_sets;
    CalendarMonths m_months;
    int m_currentSet = 1;
    quint32 m_sampleColor = 0;   // the colour browser's sample, stored only by Apply
    QRandomGenerator m_random{QRandomGenerator::global()->generate()};
};
