#pragma once
// The guide's steps for a Sam4s 7000: the machine "SAM 7" entered on the machine setup screen,
// on the port the program settings map to a simulated register holding the shipped fixture
// (tools/simulator/fixtures/sam4s-7000.txt), and files checked in the communications
// selection.
#include "registers/sam4s/sam4sfamily.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sam4sdialect.h"

class Sam4sSetupBed : public TillLineTest {
protected:
    static inline const QString kSave = QStringLiteral("Save Programs From Register");
    static inline const QString kSend = QStringLiteral("Send Programs To Register");

    void SetUp() override
    {
        TillLineTest::SetUp();
        serve(std::make_unique<sim::Sam4sDialect>(),
              sim::Fixture::load(QStringLiteral(SAM4S_FIXTURES "/sam4s-7000.txt")));
    }

    // "SAM 7", a Sam4s 7000 of ROM version 3, entered on "Till Line".
    void enterSam7() { EnterDirectMachine(dialogs, {"SAM 7", "S7", 7, kSam4sMfg, 0, 3, "Till Line"}); }

    // Each of `names` checked under `action` of "SAM 7" and begun; every session is to end well.
    void run(const QString& action, const QStringList& names) { runChecked("SAM 7", action, names); }
};
