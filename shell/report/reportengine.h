#pragma once
// Lays a banded template out over its pipelines into pages (ReportDocument).
//
// Order on the paper: the page header at the top of every page, the title once below the
// first page's header, then for each row of the main pipeline the headers of the groups
// whose field changed (outermost first, after the footers of the groups that ended,
// innermost first), the detail band and each sub-report (its header, then a detail band for
// each row of its pipeline; nothing when it has no rows); at the end the last group footers
// and the summary.
// The page footer sits at the bottom of every page. A band that does not fit the rest of
// the page starts a new one. With no rows the title, headers, summary and footers still
// print (a blank report, not an error).
//
// Sums and counts run over every row of the main pipeline; they restart when their group
// starts again, on each page, or never (reset "report"). System fields give the date and
// time the report started, the page number and the page count.
//
// Widget-free: it runs, and is tested, without a screen.

#include "shell/report/reportdocument.h"
#include "shell/report/reporthooks.h"
#include "shell/report/reporttemplate.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <memory>

class ReportDataSource;

class ReportEngine {
public:
    explicit ReportEngine(ReportTemplate tpl);
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Pipelines by name, not owned. The template's main pipeline must be among them when
    // the report has data items or groups.
    void setPipeline(const QString& name, ReportDataSource* source);
    ReportDataSource* pipeline(const QString& name) const;
    ReportHooks& hooks() { return m_hooks; }
    void setHooks(ReportHooks hooks) { m_hooks = std::move(hooks); }
    // The moment the date and time fields show; the start of run() when not set.
    void setPrintTime(const QDateTime& when) { m_printTime = when; }

    // Throws ReportError: TemplateInvalid when the template names a pipeline or field the
    // data does not have, Data when reading the data fails.
    ReportDocument run();

    // --- for handlers while the report runs --------------------------------------------
    // The engine's own copy of the template: changes last for the rest of the run.
    ReportItem* component(const QString& name);
    ReportBand* band(const QString& name);
    const ReportTemplate& reportTemplate() const { return m_tpl; }
    QVariant value(const QString& field) const;   // main pipeline, current row
    QVariant value(const QString& pipeline, const QString& field) const;
    int pageNo() const;

private:
    struct Run;
    ReportTemplate m_tpl;
    QHash<QString, ReportDataSource*> m_pipelines;   // lower-case name
    ReportHooks m_hooks;
    QDateTime m_printTime;
    std::unique_ptr<Run> m_run;
};
