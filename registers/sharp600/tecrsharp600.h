#pragma once
// The Sharp 600 (model 2) and Sharp 700 (model 3): their programming files and reports, the
// class and screen of each, ROM "RAS1F", their baud rates, and TCP/IP. One table serves both
// models and both Maintain pages; the Sharp 700 lists the same files without "Customer Maint
// DL", so from "Date Time" on its indices are one lower, and it creates the Sharp 700 twin of
// each class ("tEcrPrgSharp700Dept" for "tEcrPrgSharp600Dept"). The index is what job rows
// store: the order of the table is stored data.
//
// A file whose class nobody registered (EcrPrgClasses) gives no object, so the Maintain page
// hides it; a screen nobody made yet (registers/sharp600/screens) opens nothing.
// Adding a file means registering its class and its screen: its row is already here.
#include "engine/ecrmaint.h"
#include "engine/ecrmodeltables.h"
#include "protocols/sharp/sharpfaces.h"
#include "registers/sharp/tecrsharp.h"

#include <span>

struct Sharp600Program {
    int index600;                      // -1: not on the Sharp 600's list
    int index700;                      // -1: not on the Sharp 700's list
    const char* name;                  // as the Sharp 600 lists it
    const char* class600;              // nullptr: the file has no class on either model
    const char* screen;                // nullptr: opens no screen (send-only variants)
    const char* screen700 = nullptr;   // the Sharp 700's screen where it is another
    const char* name700 = nullptr;     // the Sharp 700's spelling where it is another
};

// Every file of both lists, in the Sharp 600's order.
std::span<const Sharp600Program> Sharp600Programs();

class tEcrSharp600 : public tEcrTabled<tEcrSharp> {
public:
    static constexpr int kModel = 2;

    using tEcrTabled::tEcrTabled;
    QString ClassName() const override { return QStringLiteral("tEcrSharp600"); }
    // 2 for the Sharp 600, 3 for the Sharp 700.
    virtual int Model() const { return kModel; }

    // The serial and modem module, or the TCP/IP one, with the machine's own option,
    // allocation and satellite tables.
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;

    // The row of file `index` on this model's list; nullptr past it.
    const Sharp600Program* Program(int index) const;
    // The model's class of file or report `index`; empty when it has none.
    QString ProgramClassName(int index) const override;
    QString ReportClassName(int index) const override;
    // The model's twin of a Sharp 600 class name ("tEcrPrgSharp600Dept" on a Sharp 700:
    // "tEcrPrgSharp700Dept").
    QString ModelClassName(const char* class600) const;

protected:
    // This model's list (names and screens as it gives them, the Sharp 600's classes), ROM
    // "RAS1F", TCP/IP.
    const EcrModelTables& Tables() const override;
};

class tEcrSharp700 : public tEcrSharp600 {
public:
    static constexpr int kModel = 3;

    using tEcrSharp600::tEcrSharp600;
    QString ClassName() const override { return QStringLiteral("tEcrSharp700"); }
    int Model() const override { return kModel; }
};

class tEcrMaintSharp600 final : public tEcrMaint<tEcrSharp600> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintSharp600"); }
};

class tEcrMaintSharp700 final : public tEcrMaint<tEcrSharp700> {
public:
    using tEcrMaint::tEcrMaint;
    QString ClassName() const override { return QStringLiteral("tEcrMaintSharp700"); }
};

// The tables of a Sharp 600 or 700 the serial module reads: the machine's "Srv Parameters",
// "File Allocations" and "Inline Preset" satellites, each under the machine's program id and
// the model's class; nothing when the machine has none yet.
class Sharp600ModelTables final : public SharpModelTables {
public:
    std::unique_ptr<platform::Table> OpenSrvParameters(const tMachineContext& machine) override;
    std::unique_ptr<platform::Table> OpenFileAlloc(const tMachineContext& machine) override;
    std::unique_ptr<platform::Table> OpenInlineSatellites(const tMachineContext& machine) override;
    std::unique_ptr<platform::Table> OpenInlinePreset(const tMachineContext& machine) override;
};
