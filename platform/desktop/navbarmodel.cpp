/*
 * Holds the bar's pages, the index of the open one and the bar's colour, and tells a view by
 * signals what to redraw. State is stored before its signal goes out, so a slot reads the new
 * values. Clicks come in through pressButton and clickItem, which run the page's handler from a
 * copy because that handler may change the pages.
 */
#include "platform/desktop/navbarmodel.h"

namespace platform {

namespace {
// Not owned: whoever installed the bar must set null before destroying it, or later callers get a
// dangling pointer.
NavBarModel* g_mainBar = nullptr;
}

NavBarModel* mainNavBar()
{
    return g_mainBar;
}

void setMainNavBar(NavBarModel* bar)
{
    g_mainBar = bar;
}

NavBarModel::NavBarModel(QObject* parent) : QObject(parent) {}

int NavBarModel::indexOf(const QString& nameOrCaption) const
{
    for (int i = 0; i < pageCount(); ++i) {
        const NavPage& p = m_pages.at(i);
        if (p.name.compare(nameOrCaption, Qt::CaseInsensitive) == 0
            || p.caption.compare(nameOrCaption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void NavBarModel::clear()
{
    m_pages.clear();
    // Reset before pagesReset goes out, so no slot sees an index into the emptied list.
    m_current = -1;
    emit pagesReset();
    emit currentPageChanged(m_current);
}

int NavBarModel::addPage(NavPage page)
{
    m_pages.append(std::move(page));
    // Noted before m_current changes: on an empty bar it goes from -1 to 0 and is announced, after
    // pagesReset so that a view can already have the page. Later pages leave it alone.
    const bool first = m_current < 0;
    if (first)
        m_current = 0;
    emit pagesReset();
    if (first)
        emit currentPageChanged(m_current);
    return pageCount() - 1;
}

void NavBarModel::setItems(int page, QList<NavItem> items)
{
    if (!valid(page))
        return;
    m_pages[page].items = std::move(items);
    emit pageChanged(page);
}

void NavBarModel::setItemTexts(int page, const QStringList& texts)
{
    QList<NavItem> items;
    items.reserve(texts.size());
    for (const QString& text : texts)
        items.append(NavItem{text});
    setItems(page, std::move(items));
}

void NavBarModel::clearItems(int page)
{
    setItems(page, {});
}

void NavBarModel::setPicture(int page, const QByteArray& picture)
{
    if (!valid(page))
        return;
    m_pages[page].picture = picture;
    emit pageChanged(page);
}

void NavBarModel::setItemHandler(int page, std::function<void(int, const QString&)> handler)
{
    if (valid(page))
        m_pages[page].onItem = std::move(handler);
}

void NavBarModel::setButtonHandler(int page, std::function<void()> handler)
{
    if (valid(page))
        m_pages[page].onButton = std::move(handler);
}

void NavBarModel::setBarColor(quint32 color)
{
    m_barColor = color;
    emit barColorChanged();
}

void NavBarModel::setCurrentPage(int page)
{
    if (!valid(page) || page == m_current)
        return;
    m_current = page;
    emit currentPageChanged(m_current);
}

void NavBarModel::pressButton(int page)
{
    if (!valid(page))
        return;
    setCurrentPage(page);
    // A copy: the handler may rebuild the bar and drop the page it came from.
    const auto handler = m_pages.at(page).onButton;
    if (handler)
        handler();
}

void NavBarModel::clickItem(int page, int item)
{
    if (!valid(page) || item < 0 || item >= m_pages.at(page).items.size())
        return;
    // A copy, since the handler gets its text by reference and may replace the item list that
    // holds it.
    const NavItem entry = m_pages.at(page).items.at(item);
    if (!entry.visible || !entry.enabled)
        return;
    const auto handler = m_pages.at(page).onItem;
    if (handler)
        handler(item, entry.text);
}

} // namespace platform
