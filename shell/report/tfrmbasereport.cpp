/*
 * Owns up to three tables and hands each to a report as a named data source. A source is made from
 * the table bound at that moment, so attachPipelines() has to run again after a bindTable().
 */
#include "shell/report/tfrmbasereport.h"

#include "platform/table/table.h"
#include "shell/report/report.h"

const QString TfrmBaseReport::kPipeline = QStringLiteral("DBPipeline");
const QString TfrmBaseReport::kPipeline1 = QStringLiteral("DBPipeline1");
const QString TfrmBaseReport::kPipeline2 = QStringLiteral("DBPipeline2");

TfrmBaseReport::TfrmBaseReport(QObject* owner) : QObject(owner) {}

TfrmBaseReport::~TfrmBaseReport()
{
    closeTables();
}

void TfrmBaseReport::bindTable(std::unique_ptr<platform::Table>& slot, const QString& folder, const QString& name)
{
    slot = std::make_unique<platform::Table>(folder, name);
}

void TfrmBaseReport::closeTables()
{
    // Only the cursors close; the Table objects stay bound, so the destructor can call this again
    // after a print has done so.
    for (auto* table : {&tblToUse, &tblToUse2, &tblToUse3})
        if (*table)
            (*table)->close();
}

void TfrmBaseReport::attachPipelines(Report& report)
{
    const std::pair<std::unique_ptr<platform::Table>*, const QString*> pipelines[] = {
        {&tblToUse, &kPipeline}, {&tblToUse2, &kPipeline1}, {&tblToUse3, &kPipeline2}};
    for (int i = 0; i < 3; ++i) {
        platform::Table* table = pipelines[i].first->get();
        if (!table) {
            m_sources[i].reset();
            // An unbound slot clears its name in the report too, so a form printing twice keeps no
            // source of the earlier job.
            report.setPipeline(*pipelines[i].second, nullptr);
            continue;
        }
        m_sources[i] = std::make_unique<TableDataSource>(*table);
        report.setPipeline(*pipelines[i].second, m_sources[i].get());
    }
}
