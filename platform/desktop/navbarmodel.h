#pragma once
// The pages of the main window's navigation bar as plain data. Mode objects and register
// objects describe pages and their item lists here without knowing any widget; the shell's bar
// widget draws the model and reports clicks back through it, so the same clicks can be made
// from tests and from code ("press the Reports button").

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// How a page's item list looks. The defaults are the look all Polling lists share.
// Colours are stored colours (0x00BBGGRR); the bar widget turns them into its own.
struct NavLook {
    quint32 background = 0x960000;   // dark blue
    quint32 text = 0xFFFFFF;
    quint32 hotTrack = 0xFFA7A7;     // text colour under the mouse: light blue
    int pointSize = 8;
    bool bold = true;
};

struct NavItem {
    QString text;
    // Hidden items keep their place, so an item's index can stay the index of what it stands
    // for (the Maintain page hides files that are not listed).
    bool visible = true;
    bool enabled = true;
};

struct NavPage {
    QString caption;                 // text of the page button
    QString name;                    // button name, e.g. "btnRecent"
    QByteArray picture;              // image file data for the button; empty = no picture
    QList<NavItem> items;
    NavLook look;
    bool selectStyle = false;        // a clicked item stays selected
    std::function<void()> onButton;  // page button pressed; may be empty
    std::function<void(int index, const QString& text)> onItem;   // item clicked; may be empty
};

class NavBarModel : public QObject {
    Q_OBJECT
public:
    explicit NavBarModel(QObject* parent = nullptr);

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Precondition for the page accessors: 0 <= page < pageCount().
    const NavPage& page(int page) const { return m_pages.at(page); }
    // Index of the page whose button name or caption is `nameOrCaption` (case-insensitive), or -1.
    int indexOf(const QString& nameOrCaption) const;

    // Removes every page; the bar shows nothing until pages are added again.
    void clear();
    int addPage(NavPage page);   // returns the new page's index

    // Out-of-range pages are ignored by every setter and action below.
    void setItems(int page, QList<NavItem> items);
    void setItemTexts(int page, const QStringList& texts);   // visible, enabled items
    void clearItems(int page);
    void setPicture(int page, const QByteArray& picture);
    void setItemHandler(int page, std::function<void(int, const QString&)> handler);
    void setButtonHandler(int page, std::function<void()> handler);

    // Colour of the bar behind the pages.
    quint32 barColor() const { return m_barColor; }
    void setBarColor(quint32 color);

    int currentPage() const { return m_current; }   // -1 when there is no page
    void setCurrentPage(int page);
    // What a click on a page button does: select the page, then run its button handler.
    void pressButton(int page);
    // What a click on an item does: run the page's item handler with the item's index and text.
    // Hidden or disabled items do nothing.
    void clickItem(int page, int item);

signals:
    void pagesReset();              // pages added or removed: redraw everything
    void pageChanged(int page);     // items, picture or handlers of one page changed
    void currentPageChanged(int page);
    void barColorChanged();

private:
    bool valid(int page) const { return page >= 0 && page < pageCount(); }

    QList<NavPage> m_pages;
    int m_current = -1;
    quint32 m_barColor = 0x800000;   // navy
};

// The main window's bar, for code that fills it without holding the window (register objects
// filling the Maintain and Most Recent pages). Null until the main window installs its bar.
NavBarModel* mainNavBar();
void setMainNavBar(NavBarModel* bar);

} // namespace platform
