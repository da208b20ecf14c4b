#pragma once
// Base of the screens shown in the main window's client panel. Closing follows Qt's close
// protocol: the host calls close(); a screen that must not close yet (data that fails its
// check) ignores the close event and stays; a screen posts its pending edit in closeEvent().
// Plain widgets can be hosted too; they simply have no menus and are always closed first.

#include <QList>
#include <QStringList>
#include <QWidget>

class QMenu;

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr) : QWidget(parent) {}
    // A screen freed while shown with a box in the focus: Qt takes the focus from the box
    // only after the screen's own destructors have run, as it hides and frees its widgets,
    // and the box then says "editing finished". No slot of the screen may run on what is left
    // of it: its widgets' signals are cut from it here, in the destructor every screen runs.
    ~Screen() override
    {
        for (QObject* part : findChildren<QObject*>())
            disconnect(part, nullptr, this, nullptr);
    }

    // Menus merged into the main menu in front of "Help" while the screen is shown. The
    // screen owns them.
    virtual QList<QMenu*> screenMenus() const { return {}; }
    // False for a screen that is only freed when another one replaces it, never closed (the
    // machine setup screen: its close step would cancel a half-entered machine with a message).
    virtual bool closesBeforeFree() const { return true; }
    // The choices the screen offers for `field` ("shown text<TAB>stored value" each), as its
    // own drop-down for that field lists them; empty when it has none.
    virtual QStringList choicesFor(const QString& field) const { Q_UNUSED(field); return {}; }
};
