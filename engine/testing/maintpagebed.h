#pragma once
// The register sandbox with the main window's Maintain and Most Recent pages (pages 0 and 1)
// and a recorder in place of the programming screens: for tests of a model's Maintain page.
#include "engine/ecrmaint.h"
#include "engine/ecrprg.h"
#include "engine/machine.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/navbarmodel.h"

// Every close and show asked of the screens: "close", "show <index> <class name>".
class RecordingProgramScreens : public IProgramScreens {
public:
    bool CloseCurrentScreen() override
    {
        calls << "close";
        return true;
    }
    void ShowProgramScreen(tEcr&, int index, tEcrPrg& prg) override
    {
        calls << QStringLiteral("show %1 %2").arg(index).arg(prg.ClassName());
    }
    QStringList calls;
};

class MaintPageBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        for (const char* caption : {"Maintain", "Most Recent"}) {
            platform::NavPage page;
            page.caption = QString::fromLatin1(caption);
            bar.addPage(page);
        }
        platform::setMainNavBar(&bar);
        setProgramScreens(&screens);
    }
    void TearDown() override
    {
        platform::setMainNavBar(nullptr);
        setProgramScreens(nullptr);
        CurrentEcr.reset();
        CurrentEcrPrg.reset();
        EcrTestBed::TearDown();
    }

    // The maintenance object of maker `mfg`, model `model` and ROM `rom` as CurrentEcr, its
    // pages filled.
    tEcr& maint(int mfg, int model, int rom)
    {
        CurrentEcr = tMachine::CreateRegisterObject(mfg, model, true, rom);
        EXPECT_NE(CurrentEcr, nullptr);
        dynamic_cast<IEcrMaint&>(*CurrentEcr).BuildProgramList();
        dynamic_cast<IEcrMaint&>(*CurrentEcr).BuildRecentList();
        return *CurrentEcr;
    }

    // The texts of page `page` (0 Maintain, 1 Most Recent).
    QStringList items(int page, bool visibleOnly = true) const
    {
        QStringList texts;
        for (const platform::NavItem& item : bar.page(page).items)
            if (item.visible || !visibleOnly)
                texts << item.text;
        return texts;
    }

    platform::NavBarModel bar;
    RecordingProgramScreens screens;
};
