#pragma once
// The Sam4s screen tests' moves as a user makes them, through the shared user input (real
// keys and clicks on the desktop run): a screen opened from the Maintain page, a box typed
// over, the status bar's Close pressed.
#include "platform/testing/userinput.h"
#include "shell/navbar.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QToolButton>

namespace sam4stesting {

// A click into `box` near its left end (the Sam4s boxes that reach the window's right edge
// are reached there), then Ctrl+A selecting what it shows, then `text` typed over it.
inline void TypeOver(QLineEdit* box, const QString& text)
{
    platform::testing::userClick(box, QPoint(5, box->height() / 2));
    platform::testing::userKeyClick(box, Qt::Key_A, Qt::ControlModifier);
    platform::testing::userKeyClicks(box, text);
}

// The status bar's Close of the main window `form`, clicked at its place; true when the
// screen it showed is gone.
inline bool ClickClose(TfrmMainMenu& form)
{
    const QPointer<QWidget> screen = form.screenHost().current();
    platform::testing::userClick(form.findChild<QToolButton*>(QStringLiteral("btnCloseForm")));
    QApplication::processEvents();
    return !screen || !screen->isVisible();
}

// The screen a click on the Maintain page's item `text` opens (its page button clicked first
// when another page is open); null when the item is not shown or opens another kind.
template <class Screen>
Screen* ClickMaintainItem(TfrmMainMenu& form, const QString& text)
{
    const platform::NavBarModel& model = form.navBarModel();
    const int maintain = model.indexOf(QStringLiteral("Maintain"));
    NavBar* bar = form.navBar();
    if (model.currentPage() != maintain)
        platform::testing::userClick(bar->pageButton(maintain));
    QListWidget* list = bar->pageList(maintain);
    const QList<platform::NavItem> items = model.page(maintain).items;
    for (int i = 0; i < items.size() && i < list->count(); ++i) {
        if (!items[i].visible || items[i].text != text)
            continue;
        // a list scrolled to show an item shows it in part at its edge: it is brought to the
        // middle, and clicked where it shows
        list->scrollToItem(list->item(i), QAbstractItemView::PositionAtCenter);
        const QRect shown = list->visualItemRect(list->item(i)) & list->viewport()->rect();
        EXPECT_FALSE(shown.isEmpty()) << "the item " << text.toStdString() << " is out of sight";
        platform::testing::userClick(list->viewport(), shown.center());
        break;
    }
    QApplication::processEvents();
    return qobject_cast<Screen*>(form.screenHost().current());
}

}  // namespace sam4stesting
