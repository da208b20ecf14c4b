#pragma once
// The Sharp brand: its communications module and its models (the model list of machine
// setup). Each Sharp model class derives from it.
#include "engine/ecr.h"

class tEcrSharp : public tEcr {
public:
    using tEcr::tEcr;
    QString ClassName() const override { return QStringLiteral("tEcrSharp"); }
    // The Sharp serial and modem module; nothing over TCP/IP, whose module is not built.
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    int ModelCount() const override { return 4; }
    // "410", "420", "600", "700"; "Unknown" past them.
    QString ModelName(int index) const override;
    virtual QString ExtraText() const { return {}; }
};
