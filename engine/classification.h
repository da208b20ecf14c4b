#pragma once
// The programming-file class of the Class table (class numbers and their descriptions), a
// table the PC keeps for every machine alike: its name is plain "Class", not per program id.
#include "engine/ecrprg.h"

class tClassification : public tEcrPrg {
public:
    QString ClassName() const override { return QStringLiteral("tClassification"); }
    int GetPrgNumber() const override { return 1; }
    QString GetPrgName() const override { return QStringLiteral("Class"); }
    QString GetReportTemplate() const override { return QStringLiteral("tClassifications.rtm"); }
    QString GetTableName() override { return QStringLiteral("Class"); }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
};
