#pragma once
// Tests of TEC 1595 reports: readings of blocks worked out by hand, as the module stores the
// register's replies, decoded on the machine REG1 into the report's table.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "protocols/tec/tecfaces.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec1595/tec1595family.h"

class Tec1595ReportBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterTec1595Family();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // One reading of `rpt` from `blocks` on REG1.
    void read(tEcrRptTEC1595& rpt, const QList<QByteArray>& blocks)
    {
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        rpt.CreatePollRecord("N/A", "REG1", 4, 9, 0);
        rpt.RptFlToTbl(*work, rpt.GetTableName());
        work->close();
    }

    Rows rows(const tEcrRpt& rpt, const QStringList& columns)
    {
        platform::Table t(reportFolder(), rpt.GetTableName());
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    std::unique_ptr<tWorkFile> work;
};
