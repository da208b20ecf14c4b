#pragma once
// A PLU file with scheduled sales for the tests of the PLU preparation before a send, laid
// out as the families that run PLU sales keep theirs:
//   "PLU": PLUCode (text), Description, Price, SalePrice, OnSale, DtModified, Changed;
//   "PLU Changes Only": the same table, sent in part (a variant: its parent is "PLU");
//   "PLU Sale": the sales, <id>.tEcrPrgTestPluSale.dat (SaleNumber, Description, StartDate,
//   StartTime, EndDate, EndTime), and their items, <id>.tEcrPrgTestPluSaleItems.dat
//   (SaleNumber, PLUCode, Description, Price, SalePrice).
#include "engine/ecrprg.h"

class tEcrPrgTestSalePlu : public tEcrPrg {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgTestSalePlu"); }
    QString GetPrgName() const override { return QStringLiteral("PLU"); }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    std::unique_ptr<tEcrPrg> CreateSalePrg() const override;
};

class tEcrPrgTestSalePluChangesOnly final : public tEcrPrgTestSalePlu {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgTestSalePluChangesOnly"); }
    QString ParentClassName() const override { return QStringLiteral("tEcrPrgTestSalePlu"); }
    QString GetPrgName() const override { return QStringLiteral("PLU Changes Only"); }
    PartialSend GetPartialSend() const override { return PartialSend::ChangesOnly; }
};

class tEcrPrgTestPluSale final : public tEcrPrg {
public:
    QString ClassName() const override { return QStringLiteral("tEcrPrgTestPluSale"); }
    QString GetPrgName() const override { return QStringLiteral("PLU Sale"); }
    FieldDefs GetFieldDefs() const override;
    IndexDefs GetIndexDefs() const override;
    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
};
