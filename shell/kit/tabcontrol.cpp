#include "shell/kit/tabcontrol.h"

#include "shell/kit/refusal.h"
#include "shell/kit/refusedpress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>

namespace kit {

namespace {

// Whether `event` is a key that turns the page of a tab widget: Ctrl+Tab and Ctrl+Shift+Tab.
bool turnsThePage(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier);
}

// Whether the wheel turns the page of `tabs`: an enabled tab lies in its direction (up, or
// left: the tabs before).
bool wheelTurnsThePage(const QTabBar* tabs, const QEvent* event)
{
    const QPoint delta = static_cast<const QWheelEvent*>(event)->angleDelta();
    const int turn = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    if (turn == 0)
        return false;
    const int step = turn > 0 ? -1 : 1;
    for (int tab = tabs->currentIndex() + step; tab >= 0 && tab < tabs->count(); tab += step)
        if (tabs->isTabEnabled(tab) && tabs->isTabVisible(tab))
            return true;
    return false;
}

// A tab bar takes no focus from a click, the wheel or a key of its own (Qt's TabFocus), and a
// tab widget turns its page on Ctrl+Tab with the focus in the page: the box the user works
// in would be left only as its page is hidden, the page turned before its refusal is told.
// So each of them first leaves that box for the tabs, as Tab onto them does; a refusal there
// turns no page.
class PageTurnGuard : public QObject {
public:
    explicit PageTurnGuard(QTabBar* tabs) : QObject(tabs), m_tabs(tabs)
    {
        tabs->installEventFilter(this);
        if (auto* pages = qobject_cast<QTabWidget*>(tabs->parentWidget()))
            pages->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool refused = false;
        if (watched != m_tabs)
            refused = turnsThePage(event) && leavingRefused();
        else if (event->type() == QEvent::Wheel)
            refused = wheelTurnsThePage(m_tabs, event) && leavingRefused();
        else if (event->type() == QEvent::Shortcut)
            refused = leavingRefused();
        else
            refused = m_press.drops(m_tabs, event, [this] { return leavingRefused(); });
        if (refused)
            event->accept();
        return refused;
    }

private:
    // Leaves the control the user works in for the tabs; true when it refused what it holds.
    // Nothing to leave when the tabs have the focus, or it lies outside their window.
    bool leavingRefused()
    {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == m_tabs || focus->window() != m_tabs->window())
            return false;
        m_tabs->setFocus(Qt::MouseFocusReason);
        return takeRefusalGoingTo(m_tabs);
    }

    QTabBar* m_tabs;
    DroppedPress m_press;   // a press that met a refusal: its moves and release go nowhere
};

}  // namespace

void turnNoPageOnRefusal(QTabBar* tabs)
{
    new PageTurnGuard(tabs);
}

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)), m_area(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_area, 1);
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(2, 2, 2, 2);
    connect(m_tabs, &QTabBar::currentChanged, this, &TabControl::currentChanged);
    turnNoPageOnRefusal(m_tabs);
}

int TabControl::addTab(const QString& caption)
{
    return m_tabs->addTab(caption);
}

int TabControl::currentIndex() const
{
    return m_tabs->currentIndex();
}

void TabControl::setCurrentIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

}  // namespace kit
