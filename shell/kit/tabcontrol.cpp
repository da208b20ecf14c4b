#include "shell/kit/tabcontrol.h"

#include "shell/kit/refusal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace kit {

namespace {

// A tab bar takes no focus from a click of its own (Qt's TabFocus): the box the user works
// in would be left only as its page is hidden, the page turned before its refusal is told.
class PageTurnGuard : public QObject {
public:
    explicit PageTurnGuard(QTabBar* tabs) : QObject(tabs), m_tabs(tabs) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // the press may have given the focus already, to a box around the tabs that takes
            // a click's focus (a scroll area): the control left has answered then
            m_refused = takeRefusalOfPressOn(m_tabs);
            const QWidget* focus = QApplication::focusWidget();
            if (!m_refused && focus && focus != m_tabs && focus->window() == m_tabs->window()) {
                m_tabs->setFocus(Qt::MouseFocusReason);
                m_refused = takeRefusalGoingTo(m_tabs);
            }
            return m_refused;
        }
        case QEvent::MouseMove:
            return m_refused;
        case QEvent::MouseButtonRelease: {
            const bool refused = m_refused;
            m_refused = false;
            return refused;
        }
        default:
            return false;
        }
    }

private:
    QTabBar* m_tabs;
    bool m_refused = false;   // the press met a refusal: its moves and release go nowhere
};

}  // namespace

void turnNoPageOnRefusal(QTabBar* tabs)
{
    tabs->installEventFilter(new PageTurnGuard(tabs));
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
