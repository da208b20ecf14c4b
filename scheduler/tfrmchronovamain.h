#pragma once
// The calendar scheduler's window "Norva Calendar Poll": the buttons of the scheduler, the
// status view and the week-log views, and the tray icon with its menu where the desktop has
// a tray. Without a tray the window is the only handle: what would hide it minimises it.

#include <QWidget>

class ChronovaCore;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QSystemTrayIcon;
namespace platform { class MessageEndpoint; }

class TfrmChronovaMain final : public QWidget {
    Q_OBJECT
public:
    // The core belongs to the caller; `useTray` false keeps the tray out (tests, desktops
    // without one).
    TfrmChronovaMain(ChronovaCore& core, bool useTray, QWidget* parent = nullptr);
    ~TfrmChronovaMain() override;

    bool hasTray() const { return m_tray != nullptr; }
    // "Close", "Hide": hidden with a tray, minimised without.
    void HideWindow();
    void ShowWindow();
    void btnTerminateClick();
    void rbCurrentWeekClick();
    void rbPreviousWeekClick();
    void btnPrintStatusClick();
    // Shows `text` in a box that does not stop the program (no one may be there to answer it).
    QMessageBox* notice(const QString& text);

    // The help keyword of the scheduler's page in the program's help ("help/Chronova.html").
    static const QString kHelpKeyword;

    QPushButton *btnRunApp, *btnCloseApp, *btnRequestData, *btnFireTimer, *btnReadData, *btnGetCount,
        *btnCheckNorva, *btnSetDailyTmr, *btnPrintStatus, *btnTerminate, *btnClose, *btnHelp;
    QRadioButton *rbDailyLog, *rbCurrentWeek, *rbPreviousWeek;
    QPlainTextEdit *reStatus, *reLog;
    QLabel* lblMessages;   // shown while norvapoll's answers cannot reach the window
    QStackedWidget* views;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTray();
    void addStatusLine(const QString& line);
    void showMessagesProblem(const QString& problem);
    void showWeekLog(int weeksBack, const QString& missing, QRadioButton* button);

    ChronovaCore& m_core;
    platform::MessageEndpoint* m_endpoint = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QRadioButton* m_shownView = nullptr;   // the radio button of the view in front
    bool m_ending = false;
    bool m_statusScrolledBack = false;   // the user scrolled the status view up from its newest line
};
