#pragma once
// The Sam4s 7000's Maintain page in the main window: the screen a user's click on an item opens.
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>

// The screen a click on the Maintain page's item `text` opens, as `Screen`; nullptr when it
// opens none or another.
template <class Screen>
Screen* OpenFromMaintainPage(TfrmMainMenu& form, const QString& text)
{
    platform::NavBarModel& bar = form.navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    const QList<platform::NavItem> items = bar.page(maintain).items;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].visible && items[i].text == text)
            bar.clickItem(maintain, i);
    QApplication::processEvents();
    return qobject_cast<Screen*>(form.screenHost().current());
}
