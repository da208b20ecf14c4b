#include "shell/screenhost.h"

#include "shell/screen.h"

#include <QLayout>
#include <QLayoutItem>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include <utility>

ScreenHost::ScreenHost(QWidget* panel, QMenuBar* menuBar, QAction* beforeAction, QObject* parent)
    : QObject(parent), m_panel(panel), m_menuBar(menuBar), m_beforeAction(beforeAction)
{
    if (m_panel && !m_panel->layout()) {
        auto* layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

ScreenHost::~ScreenHost()
{
    unmergeMenus();
    delete m_current.data();
}

bool ScreenHost::closeCurrent()
{
    QWidget* screen = m_current;
    if (!screen)
        return true;
    const auto* hosted = qobject_cast<Screen*>(screen);
    if ((!hosted || hosted->closesBeforeFree()) && !screen->close())
        return false;
    unmergeMenus();
    m_current = nullptr;
    delete screen;
    delete m_scroll.data();
    giveBackWindowSize();
    emit screenClosed();
    return true;
}

// The panel's layout and then the window's, now rather than at the next turn of the event loop.
void ScreenHost::activateLayouts()
{
    for (QWidget* widget = m_panel; widget; widget = widget->parentWidget()) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            layout->activate();
        }
        if (widget->isWindow())
            break;
    }
}

// A screen larger than the window grew it: without the screen the window takes back the size
// it had, unless the user sized it since.
void ScreenHost::giveBackWindowSize()
{
    QWidget* window = m_panel ? m_panel->window() : nullptr;
    const QSize before = std::exchange(m_sizeBefore, QSize());
    const QSize grown = std::exchange(m_sizeGrown, QSize());
    if (!window || !before.isValid() || before == grown || window->size() != grown
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    activateLayouts();   // the minimum size without the screen
    window->resize(before);
}

// A window the screen grew past the free area of its display moves back into it; when even
// the whole area is too small, the screen scrolls and the window keeps its size.
void ScreenHost::keepOnScreen(QWidget* window, QSize before)
{
    const QScreen* display = window->screen();
    if (window->size() == before || !window->isVisible() || !display
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = display->availableGeometry();
    if (area.contains(window->frameGeometry()))
        return;
    const QSize frame = window->frameGeometry().size() - window->size();
    if (window->width() + frame.width() > area.width() || window->height() + frame.height() > area.height()) {
        scrollCurrent();
        activateLayouts();   // the window's minimum size with the screen scrolling
        window->resize(before.boundedTo(area.size() - frame));
    }
    const QRect placed = window->frameGeometry();
    window->move(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())),
                 std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
}

// Shows `screen`. A maximized window keeps the size its user gave it: its layout may not grow
// it as the screen shows (showing a widget lays out the window at once), and a screen larger
// than its panel then scrolls there instead of pushing the window past the screen's edges.
void ScreenHost::showKeepingMaximized(QWidget* window, QWidget* screen)
{
    QLayout* layout = window->layout();
    if (!layout || !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        screen->show();
        return;
    }
    const QLayout::SizeConstraint constraint = layout->sizeConstraint();
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    screen->show();
    const QSize needs = QWidgetItem(screen).minimumSize();
    if (needs.width() > m_panel->width() || needs.height() > m_panel->height())
        scrollCurrent();
    layout->setSizeConstraint(constraint);
}

// The shown screen inside a scroll area filling the panel, at the least size it needs.
void ScreenHost::scrollCurrent()
{
    if (!m_current || m_scroll)
        return;
    m_panel->layout()->removeWidget(m_current);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_current);
    m_panel->layout()->addWidget(m_scroll);
    m_scroll->show();
}

QWidget* ScreenHost::open(const std::function<QWidget*(QWidget*)>& make)
{
    if (!m_panel || !closeCurrent())
        return nullptr;
    QWidget* window = m_panel->window();
    const QSize before = window->size();
    QWidget* screen = make(m_panel);
    if (!screen)
        return nullptr;
    if (screen->parentWidget() != m_panel)
        screen->setParent(m_panel);
    m_panel->layout()->addWidget(screen);
    m_current = screen;
    mergeMenus(screen);
    showKeepingMaximized(window, screen);
    activateLayouts();   // a screen larger than the window grows it now
    keepOnScreen(window, before);
    m_sizeBefore = before;
    m_sizeGrown = window->size();
    emit screenOpened(screen);
    return screen;
}

void ScreenHost::mergeMenus(QWidget* screen)
{
    const auto* hosted = qobject_cast<Screen*>(screen);
    if (!hosted || !m_menuBar)
        return;
    for (QMenu* menu : hosted->screenMenus()) {
        if (QMenu* same = mainMenuTitled(menu->title())) {
            m_separators.append(same->addSeparator());
            for (QAction* item : menu->actions()) {
                same->addAction(item);
                m_mergedItems.append({same, item});
            }
            continue;
        }
        QAction* action = menu->menuAction();
        m_menuBar->insertAction(m_beforeAction, action);
        m_mergedActions.append(action);
    }
}

QMenu* ScreenHost::mainMenuTitled(const QString& title) const
{
    for (QAction* action : m_menuBar->actions())
        if (action->menu() && !m_mergedActions.contains(action) && action->menu()->title() == title)
            return action->menu();
    return nullptr;
}

void ScreenHost::unmergeMenus()
{
    for (const QPointer<QAction>& action : std::as_const(m_mergedActions)) {
        if (action && m_menuBar)
            m_menuBar->removeAction(action);
    }
    m_mergedActions.clear();
    for (const auto& [menu, item] : std::as_const(m_mergedItems))
        if (menu && item)
            menu->removeAction(item);
    m_mergedItems.clear();
    for (const QPointer<QAction>& separator : std::as_const(m_separators))
        delete separator.data();
    m_separators.clear();
}
