#pragma once
// The Sharp 410 screen tests' sandbox: a file's table in the data folder (Sharp410FileBed),
// scripted dialogs, and the screen the Maintain page makes for a program of the model, shown
// in a 1280 x 800 window.
#include "registers/sharp410/testing/sharp410filebed.h"
#include "registers/sharp410/tecrsharp420.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

void RegisterSharp410Screens();

class Sharp410ScreenBed : public Sharp410FileBed {
protected:
    // The screen for program `index` of a Sharp 410 (a Sharp 420 when `model` is 1) on ROM
    // `rom` (0 or 2) editing `prg`'s table; nothing (a failure) when the page makes none of
    // that kind.
    template <class Screen>
    std::unique_ptr<Screen> open(int rom, int index, std::unique_ptr<tEcrPrg> prg, int model = 0)
    {
        RegisterSharp410Screens();
        CurrentEcrPrg = std::move(prg);
        std::unique_ptr<tEcr> maint = model == 1 ? std::unique_ptr<tEcr>(new tEcrMaintSharp420(rom))
                                                 : std::unique_ptr<tEcr>(new tEcrMaintSharp410(rom));
        QWidget* made = ProgramScreenModels().find(maint->ClassName())(nullptr, *maint, index, *CurrentEcrPrg);
        ProgramScreenModels().clear();
        auto* screen = dynamic_cast<Screen*>(made);
        EXPECT_NE(screen, nullptr) << "program " << index;
        if (!screen) {
            delete made;
            return nullptr;
        }
        screen->resize(1280, 800);
        screen->show();
        return std::unique_ptr<Screen>(screen);
    }

    static void expectFitsTheWindow(const QWidget& screen)
    {
        EXPECT_LE(screen.minimumSizeHint().width(), 1280);
        EXPECT_LE(screen.minimumSizeHint().height(), 800);
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};
