#pragma once
// Every file the Maintain page lists, opened in the main window as a user's click opens it:
// each screen fits the panel it fills (its grids showing rows), the window neither grows nor
// keeps a size a screen gave it, no label shows placeholder text, and none leaves the panel
// empty.

#include "engine/folders.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"
#include "shell/polling/tpollingapp.h"
#include "shell/screenhost.h"
#include "shell/kit/dbgrid.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace maint::testing {

// The main window of `size` in the Polling mode on REG1 (remembered as the last machine).
inline std::unique_ptr<TfrmMainMenu> PollingMainWindowOnReg1(QSize size)
{
    platform::IniFile ini(programIniPath());
    ini.writeString(QStringLiteral("Last Machine"), QStringLiteral("MachineId"), QStringLiteral("REG1"));
    ini.save();
    auto form = std::make_unique<TfrmMainMenu>(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); }, {}});
    form->resize(size);
    form->show();
    form->modeList()->setCurrentIndex(TMainApp::Polling);
    emit form->modeList()->activated(TMainApp::Polling);
    return form;
}

inline void ExpectEveryMaintainScreenFits(TfrmMainMenu& form)
{
    const QSize window = form.size();
    platform::NavBarModel& bar = form.navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    ASSERT_GE(maintain, 0);
    const QList<platform::NavItem> items = bar.page(maintain).items;
    int opened = 0;
    for (int item = 0; item < items.size(); ++item) {
        if (!items[item].visible || !items[item].enabled || items[item].text.trimmed().isEmpty())
            continue;
        SCOPED_TRACE(items[item].text.toStdString());
        bar.clickItem(maintain, item);
        QApplication::processEvents();
        QWidget* screen = form.screenHost().current();
        EXPECT_NE(screen, nullptr) << "an empty panel";
        if (screen) {
            // the screen fits the panel it fills, its grids show rows
            const QSize room = form.screenHost().panel()->size();
            EXPECT_LE(screen->minimumSizeHint().width(), room.width());
            EXPECT_LE(screen->minimumSizeHint().height(), room.height());
            for (const kit::DbGrid* grid : screen->findChildren<kit::DbGrid*>()) {
                if (grid->isVisible()) {
                    EXPECT_GE(grid->visibleRowCount(), 5) << "a grid of " << grid->height() << " pixels";
                }
            }
        }
        EXPECT_LE(form.width(), window.width());
        EXPECT_LE(form.height(), window.height());
        for (const QLabel* label : form.findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(QLatin1String("x of xxxx")));
        if (screen)
            ++opened;
        ASSERT_TRUE(form.screenHost().closeCurrent());
        QApplication::processEvents();
        EXPECT_EQ(form.size(), window) << "the window keeps the size a screen gave it";
    }
    EXPECT_GT(opened, 0);
}

}  // namespace maint::testing
