#pragma once
// The Sam4s 7000's Maintain page in the real main window, for the screen tests: the items it
// shows, a screen opened as a user's click opens it, and the refusal of a post.
#include "platform/table/table.h"
#include "shell/kit/datatable.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>

// The visible items of the Maintain page.
inline QStringList Sam4sMaintainItems(TfrmMainMenu& form)
{
    platform::NavBarModel& bar = form.navBarModel();
    QStringList shown;
    for (const platform::NavItem& item : bar.page(bar.indexOf(QStringLiteral("Maintain"))).items)
        if (item.visible && !item.text.trimmed().isEmpty())
            shown << item.text;
    return shown;
}

// The screen a click on the Maintain page's item `text` opens.
template <class Screen>
Screen* OpenFromSam4sMaintainPage(TfrmMainMenu& form, const QString& text)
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

// The refusal of a post of `value` in `field` of the screen's current row, or "posted".
inline QString Sam4sPostRefusal(kit::DataTable& table, const QString& field, const QVariant& value)
{
    table.edit();
    table.setValue(field, value);
    try {
        table.post();
    } catch (const platform::TableError& e) {
        table.cancel();
        return e.message();
    }
    return QStringLiteral("posted");
}
