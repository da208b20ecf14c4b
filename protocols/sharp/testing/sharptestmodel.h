#pragma once
// A register model of the test maker that talks Sharp: what a Sharp model's
// tEcr::CreateCommModule will do, for sessions in tests until the Sharp models exist.
#include "engine/testing/testcommmodule.h"
#include "protocols/sharp/sharpfaces.h"

#include <memory>

class tEcrSharpTestModel : public tEcrTestCommModel {
public:
    using tEcrTestCommModel::tEcrTestCommModel;
    // The serial module, or on TCP/IP the TCP/IP one (as a Sharp 600/700 model does).
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    bool SupportsTcpIp() const override { return true; }
    // Files 0..2: the Test File, its Append and its Changes Only variants; report 0: Sharp Test.
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override;
    std::unique_ptr<tEcrRpt> CreateReport(int index) const override;
};

// Registers tEcrSharpTestModel as models 0 to 3 of the test maker (Sharp 410, 420, 600,
// 700 by number) and the Test File classes by name; the modules it makes consult `tables`
// (may be null).
void RegisterSharpTestFamily(std::shared_ptr<SharpModelTables> tables);
