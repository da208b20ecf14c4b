#pragma once
// The page objects of the Setup and Preferences pages: each fills its page's list when its
// button is pressed and opens the screen of an item.

#include <QString>

class tPollingApp;

class tPollingSetup {
public:
    // Fills the Setup list with "Store", "Security", "Data Location", "Polling Schedule".
    explicit tPollingSetup(tPollingApp& app);
    static void ItemClick(tPollingApp& app, const QString& item);
};

class tPollingPrefs {
public:
    // Leaves the Preferences list empty.
    explicit tPollingPrefs(tPollingApp& app);
    // Opens the preferences screen.
    void ItemClick();

private:
    tPollingApp& m_app;
};
