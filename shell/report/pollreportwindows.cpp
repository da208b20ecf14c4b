/*
 * Opens the print and graph windows of stored polls. Both look up a maker by the report's
 * ClassName() in a registry and fall back to the general window when there is none, so makers must
 * be registered before a report of their class is opened. The graph path binds the window to the
 * poll's rows before it draws the chart.
 */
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

#include <QHash>
#include <memory>

namespace {

QHash<QString, PollReportWindows::PrintWindowMaker>& printWindows()
{
    // Created on first use, so a registration made during static initialization finds the map
    // ready.
    static QHash<QString, PollReportWindows::PrintWindowMaker> windows;
    return windows;
}

QHash<QString, PollReportWindows::GraphWindowMaker>& graphWindows()
{
    static QHash<QString, PollReportWindows::GraphWindowMaker> windows;
    return windows;
}

}  // namespace

void PollReportWindows::printPoll(const tEcrRpt& report, const PollContext& poll, int destination)
{
    const PrintWindowMaker own = printWindows().value(report.ClassName());
    const std::unique_ptr<TfrmReportForm> form(own ? own() : new TfrmReportForm);
    form->runPoll(TfrmReportForm::jobFor(report, poll, destination));
}

void PollReportWindows::addPrintWindow(const QString& reportClass, PrintWindowMaker make)
{
    // A second maker for the same class replaces the first.
    printWindows().insert(reportClass, std::move(make));
}

void PollReportWindows::addGraphWindow(const QString& reportClass, GraphWindowMaker make)
{
    graphWindows().insert(reportClass, std::move(make));
}

TfrmBaseGraph* PollReportWindows::makeGraph(const tEcrRpt& report, const PollContext& poll)
{
    const GraphWindowMaker own = graphWindows().value(report.ClassName());
    const QStringList fields = report.GetGraphFields();
    // The general window needs a label field and a value field for its bars; a report's own window
    // may bring its own series, so it goes on without them.
    if (!own && fields.size() < 2)
        return nullptr;
    std::unique_ptr<TfrmBaseGraph> graph(own ? own() : new TfrmBaseGraph);
    if (!own)
        graph->setWindowTitle(report.GetReportName());
    try {
        graph->tblToUse = std::make_unique<platform::Table>(reportPath(QStringLiteral("Polling")), report.GetTableName());
        graph->tblToUse->open();
        const platform::Filter ofPoll = platform::Filter::eq(QStringLiteral("PollId"), poll.pollId);
        // A filter the maker already set on the window is kept and narrowed to this poll.
        graph->tblToUse->setFilter(graph->rowFilter.isEmpty() ? ofPoll : ofPoll && graph->rowFilter);
    } catch (const platform::TableError& e) {
        throw ReportError(ReportError::Kind::Data, e.message());
    }
    if (graph->seriesList().isEmpty() && fields.size() >= 2)
        graph->addSeries(GraphSeries(GraphSeries::Kind::Bar, report.GetReportName(), fields[0], fields[1]));
    graph->refreshChart();
    // The caller owns the window from here; until now the unique_ptr frees it if opening the table
    // throws.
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
