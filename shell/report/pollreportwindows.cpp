#include "shell/report/pollreportwindows.h"

#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/pollcontext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "shell/report/reporterror.h"
#include "shell/report/tfrmbasegraph.h"
#include "shell/report/tfrmreportform.h"

#include <memory>

void PollReportWindows::printPoll(const tEcrRpt& report, const PollContext& poll, int destination)
{
    TfrmReportForm form;
    form.runPoll(TfrmReportForm::jobFor(report, poll, destination));
}

TfrmBaseGraph* PollReportWindows::makeGraph(const tEcrRpt& report, const PollContext& poll)
{
    const QStringList fields = report.GetGraphFields();
    if (fields.size() < 2)
        return nullptr;
    auto graph = std::make_unique<TfrmBaseGraph>();
    graph->setWindowTitle(report.GetReportName());
    try {
        graph->tblToUse = std::make_unique<platform::Table>(reportPath(QStringLiteral("Polling")), report.GetTableName());
        graph->tblToUse->open();
        graph->tblToUse->setFilter(platform::Filter::eq(QStringLiteral("PollId"), poll.pollId));
    } catch (const platform::TableError& e) {
        throw ReportError(ReportError::Kind::Data, e.message());
    }
    graph->addSeries(GraphSeries(GraphSeries::Kind::Bar, report.GetReportName(), fields[0], fields[1]));
    graph->refreshChart();
    return graph.release();
}

bool PollReportWindows::showGraph(const tEcrRpt& report, const PollContext& poll)
{
    std::unique_ptr<TfrmBaseGraph> graph(makeGraph(report, poll));
    if (!graph)
        return false;
    platform::dialogService().execDialog(*graph);
    return true;
}

void installPollReportWindows()
{
    static PollReportWindows windows;
    reportWindowsSlot().install(&windows);
}
