#pragma once
// The TEC maker: the brand object of machine setup's model list, and the base of its model
// classes (one model, the 1595).
#include "engine/ecr.h"

// The maker's four models; only "1595" has a model class.
class tEcrTECBrand : public tEcr {
public:
    using tEcr::tEcr;
    QString ClassName() const override { return QStringLiteral("tEcrTECBrand"); }
    int ModelCount() const override { return 4; }
    // "1595", "1535", "MA1650", "FS1650"; "Unknown" past them.
    QString ModelName(int index) const override;
};

class tEcrTEC : public tEcr {
public:
    using tEcr::tEcr;
    QString ClassName() const override { return QStringLiteral("tEcrTEC"); }
    int ModelCount() const override { return 1; }
    // "1595"; "Unknown" for any other index.
    QString ModelName(int index) const override;
};
