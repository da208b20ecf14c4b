#pragma once
// The Casio 8500's one-grid screens: "File Allocations" (how many records the register keeps
// of each file; the default allocation on an empty table), the arrange tables, the fixed
// totalizers, and the groups and order characters, whose count follows the allocation as
// the PLUs' does.
#include "registers/casio8500/screens/allocationmatch.h"
#include "shell/maint/tfrmbasemaintgrid.h"

#include <optional>

namespace kit {
struct GridColumn;
}

class TfrmCasio8500Grid : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmCasio8500Grid(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    // A row the register cannot hold is refused with the file's own reason.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

protected:
    virtual QList<kit::GridColumn> GridColumns() const = 0;
    // Said when the table cannot be made; empty: the file's own "Error Opening the <file> table".
    virtual QString TableError() const { return {}; }
    // Whether a posted row goes through the file's check (files the register keeps).
    virtual bool ChecksRows() const { return true; }
};

class TfrmEcrPrgCasio8500Allocations : public TfrmCasio8500Grid {
    Q_OBJECT
public:
    using TfrmCasio8500Grid::TfrmCasio8500Grid;
    void FormShow() override;

protected:
    QList<kit::GridColumn> GridColumns() const override;
    QString TableError() const override { return QStringLiteral("Error opening Allocations Table."); }
    bool ChecksRows() const override { return false; }
};

class TfrmEcrPrgCasio8500ArrangeTable : public TfrmCasio8500Grid {
    Q_OBJECT
public:
    using TfrmCasio8500Grid::TfrmCasio8500Grid;

protected:
    QList<kit::GridColumn> GridColumns() const override;
};

class TfrmEcrPrgCasio8500FixedTotalizer : public TfrmCasio8500Grid {
    Q_OBJECT
public:
    using TfrmCasio8500Grid::TfrmCasio8500Grid;

protected:
    QList<kit::GridColumn> GridColumns() const override;
};

// Groups and order characters: numbered 1, 2, 3 ... as the register keeps them, as many as
// the allocation grants (no insert, no delete).
class TfrmCasio8500AllocatedGrid : public TfrmCasio8500Grid {
    Q_OBJECT
public:
    TfrmCasio8500AllocatedGrid(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    std::optional<int> AllocatedCount;

protected:
    // The new record `n` of the allocation.
    virtual void FillAllocatedRecord(kit::DataTable& table, int n) const = 0;
};

class TfrmEcrPrgCasio8500Group : public TfrmCasio8500AllocatedGrid {
    Q_OBJECT
public:
    using TfrmCasio8500AllocatedGrid::TfrmCasio8500AllocatedGrid;

protected:
    QList<kit::GridColumn> GridColumns() const override;
    void FillAllocatedRecord(kit::DataTable& table, int n) const override;
};

class TfrmEcrPrgCasio8500OrderChar : public TfrmCasio8500AllocatedGrid {
    Q_OBJECT
public:
    using TfrmCasio8500AllocatedGrid::TfrmCasio8500AllocatedGrid;

protected:
    QList<kit::GridColumn> GridColumns() const override;
    void FillAllocatedRecord(kit::DataTable& table, int n) const override;
};
