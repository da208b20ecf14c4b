#pragma once
// Tests of TEC 1595 reports: readings of blocks worked out by hand, as the module stores the
// register's replies, decoded on the machine REG1 into the report's table.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/ecrregistry.h"
#include "engine/workfile.h"
#include "protocols/tec/tecfaces.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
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

// A report the TEC 1595 model offers under its name.
struct Tec1595OfferedReport {
    const char* name;
    const char* cls;
    char letter;
    quint32 options;
    const char* templ;
};

// Each report is offered by the model under its name, with its class, options, template and
// letter; `requestLetters` (when given) the request letters of the four readings.
inline void ExpectOfferedByTheModel(std::span<const Tec1595OfferedReport> reports, const char* requestLetters = nullptr)
{
    const std::unique_ptr<tEcr> model = EcrModels().create(kTecMfg, 0, false, 1);
    ASSERT_TRUE(model);
    for (const Tec1595OfferedReport& c : reports) {
        SCOPED_TRACE(c.name);
        int index = -1;
        for (int i = 0; i < model->ReportCount(); ++i)
            if (model->ReportName(i) == QLatin1String(c.name))
                index = i;
        ASSERT_GE(index, 0);
        const std::unique_ptr<tEcrRpt> rpt = model->CreateReport(index);
        ASSERT_TRUE(rpt);
        EXPECT_EQ(rpt->ClassName(), c.cls);
        EXPECT_EQ(rpt->GetReportName(), c.name);
        EXPECT_EQ(rpt->GetReportOptions(), c.options);
        EXPECT_EQ(rpt->GetTemplateName(), c.templ);
        auto& tec = dynamic_cast<tEcrRptTEC1595&>(*rpt);
        EXPECT_EQ(tec.GetReportCode(), c.letter);
        if (requestLetters)
            EXPECT_EQ((std::string{tec.GetRequestCode(0), tec.GetRequestCode(1), tec.GetRequestCode(2), tec.GetRequestCode(3)}),
                      requestLetters);
    }
}
