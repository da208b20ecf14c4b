#pragma once
// One screen at a time in the main window's client panel (the program-wide CurrentScreen).
// Before the next screen is made, the shown one is asked to close, closed and freed, and its
// menus leave the main menu; the next screen fills the panel and its menus are merged in front
// of "Help". A screen menu titled as a main menu ("Tools") adds its items to that menu, below a
// separator, instead of standing beside it as a second one.
//
// A screen that needs more room than the window has grows the window; when the screen goes,
// the window takes back the size it had before (unless the user sized it in between). The
// window never reaches past the free area of its screen: a grown window moves back into it,
// and a screen larger than the whole area scrolls inside the panel instead of growing it. A
// maximized window is never grown: a screen larger than it scrolls.
//
// The host frees a screen at once. A screen must therefore not replace or close itself from
// inside one of its own handlers; it posts that step (QTimer::singleShot(0, ...)) instead.

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class QWidget;

class ScreenHost final : public QObject {
    Q_OBJECT
public:
    // Screens go into `panel`; their menus into `menuBar` in front of `beforeAction` (the
    // "Help" menu's action; null: at the end). `menuBar` may be null (no merging).
    ScreenHost(QWidget* panel, QMenuBar* menuBar, QAction* beforeAction, QObject* parent = nullptr);
    ~ScreenHost() override;   // frees the shown screen without asking

    QWidget* panel() const { return m_panel; }
    QWidget* current() const { return m_current; }

    // Closes and frees the shown screen. False when it refused to close; it then stays shown.
    bool closeCurrent();
    // Closes the shown screen, then makes the next with `make(panel)` and shows it. Null when
    // the shown screen refused (nothing is made) or `make` gave null.
    QWidget* open(const std::function<QWidget*(QWidget* panel)>& make);

signals:
    void screenOpened(QWidget* screen);
    // A screen was freed: whoever keeps objects made for it (its programming object) frees them.
    void screenClosed();

private:
    void mergeMenus(QWidget* screen);
    void unmergeMenus();
    QMenu* mainMenuTitled(const QString& title) const;
    void giveBackWindowSize();
    void activateLayouts();
    void keepOnScreen(QWidget* window, QSize before);
    void showKeepingMaximized(QWidget* window, QWidget* screen);
    void scrollCurrent();

    QPointer<QWidget> m_panel;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QAction> m_beforeAction;
    QPointer<QWidget> m_current;
    QPointer<QScrollArea> m_scroll;   // holds the shown screen when it is larger than the screen's area
    QSize m_sizeBefore;   // the window's size before the shown screen opened
    QSize m_sizeGrown;    // and as the screen left it
    QList<QPointer<QAction>> m_mergedActions;
    // Items added to a main menu of the same title, and the separators made for them.
    QList<QPair<QPointer<QMenu>, QPointer<QAction>>> m_mergedItems;
    QList<QPointer<QAction>> m_separators;
};
