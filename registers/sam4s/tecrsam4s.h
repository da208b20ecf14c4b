#pragma once
// The Sam4s maker: the family class of its models (the protocol module, its one model with a
// class) and the brand object of machine setup's model list.
#include "engine/ecr.h"

class tEcrSam4s : public tEcr {
public:
    using tEcr::tEcr;
    QString ClassName() const override { return QStringLiteral("tEcrSam4s"); }
    // The Sam4s serial and modem module (TCP/IP or not: the register has no TCP/IP).
    TdmCommBase* CreateCommModule(QObject* owner, bool useTcpIp) override;
    int ModelCount() const override { return 1; }
    // "ER - 7000"; "Unknown" for any other index.
    QString ModelName(int index) const override;
};

// The maker's seven models; only "ER - 7000" has a model class.
class tEcrSam4sBrand : public tEcr {
public:
    using tEcr::tEcr;
    QString ClassName() const override { return QStringLiteral("tEcrSam4sBrand"); }
    int ModelCount() const override { return 7; }
    QString ModelName(int index) const override;
};
