#pragma once
// Base of the report windows: the three tables a report reads and their pipelines,
// "DBPipeline" on `tblToUse` (the report's rows), "DBPipeline1" on `tblToUse2` (the poll's
// AllPolls row) and "DBPipeline2" on `tblToUse3` (a third table the family's report looks
// names up in). The window itself is never shown: the report goes to its own preview.
// Created with an owner (or none) and freed by its creator.

#include "shell/report/reportdatasource.h"

#include <QObject>
#include <memory>

namespace platform { class Table; }
class Report;

class TfrmBaseReport : public QObject {
    Q_OBJECT
public:
    explicit TfrmBaseReport(QObject* owner = nullptr);
    ~TfrmBaseReport() override;

    // Binds `slot` (one of the tables below) to a table file; the cursor starts closed.
    void bindTable(std::unique_ptr<platform::Table>& slot, const QString& folder, const QString& name);
    void closeTables();
    // Gives `report` the pipelines of the bound tables.
    void attachPipelines(Report& report);

    std::unique_ptr<platform::Table> tblToUse;
    std::unique_ptr<platform::Table> tblToUse2;
    std::unique_ptr<platform::Table> tblToUse3;

    static const QString kPipeline;    // "DBPipeline"
    static const QString kPipeline1;   // "DBPipeline1"
    static const QString kPipeline2;   // "DBPipeline2"

private:
    std::unique_ptr<TableDataSource> m_sources[3];
};
