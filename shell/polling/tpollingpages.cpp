/*
 * Fills the navigation bar's Setup list and clears the Preferences list when the page objects are
 * constructed, then turns clicks into screens opened through tPollingApp, using the entries of
 * pollingScreens().
 */
#include "shell/polling/tpollingpages.h"

#include "engine/tdmpending.h"
#include "platform/desktop/dialogservice.h"
#include "platform/desktop/navbarmodel.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tpollingapp.h"

tPollingSetup::tPollingSetup(tPollingApp& app)
{
    platform::NavBarModel* bar = app.bar();
    const int page = app.pageIndex(QStringLiteral("Setup"));
    if (!bar || page < 0)
        return;
    // ItemClick compares against these exact texts, so a caption changed here must change there
    // too, or its click closes the current screen and opens nothing.
    bar->setItemTexts(page, {QStringLiteral("Store"), QStringLiteral("Security"), QStringLiteral("Data Location"),
                             QStringLiteral("Polling Schedule")});
    // Captures the app rather than this object, and ItemClick is static, so the handler doesn't
    // depend on the page object's lifetime; the app must outlive the handler.
    bar->setItemHandler(page, [&app](int, const QString& text) { ItemClick(app, text); });
}

void tPollingSetup::ItemClick(tPollingApp& app, const QString& item)
{
    // Runs before any item is looked at: if the current screen doesn't close, the click has no
    // effect, Data Location included.
    if (!app.CloseCurrentScreen())
        return;
    const PollingScreens& screens = pollingScreens();
    if (item == QLatin1String("Store"))
        app.OpenScreen(screens.storeMaint);
    else if (item == QLatin1String("Security"))
        app.OpenScreen(screens.security);
    else if (item == QLatin1String("Data Location")) {
        // Moving the data under a running queue would pull its tables away.
        if (PendingRunInProgress())
            platform::showMessage(RunInProgressMessage());
        else if (screens.dataLocation && screens.dataLocation())
            app.DataLocationChanged();
    } else if (item == QLatin1String("Polling Schedule"))
        app.OpenScreen(screens.calendar);
}

tPollingPrefs::tPollingPrefs(tPollingApp& app) : m_app(app)
{
    if (platform::NavBarModel* bar = app.bar())
        bar->clearItems(app.pageIndex(QStringLiteral("Preferences")));
}

void tPollingPrefs::ItemClick()
{
    m_app.OpenScreen(pollingScreens().preferences);
}
