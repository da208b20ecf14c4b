#pragma once
// The set-up the installer's tests share: the fake kit in a temporary folder, and the user's
// menu, desktop and log-on folders (the desktop made, as a desktop session has it).
#include "installer/installengine.h"
#include "installer/testing/fakekit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace installer::testing {

class KitFixture : public ::testing::Test {
protected:
    // The entry folders, relative to the test's folder.
    KitFixture(const char* applications, const char* desktop, const char* autostart)
        : entries{dir.filePath(applications), dir.filePath(desktop), dir.filePath(autostart)}
    {
    }
    void SetUp() override
    {
        makeFakeKit(kit);
        QDir().mkpath(entries.desktop);
    }
    bool installInto(const QString& folder, QString& error) { return InstallEngine({kit, folder, entries}).run(error); }

    QTemporaryDir dir;
    const QString kit = dir.filePath("kit");
    const EntryFolders entries;
};

} // namespace installer::testing
