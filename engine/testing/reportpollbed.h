#pragma once
// A report bed of any family: received report blocks stored as a poll of machine REG1, the
// stored rows read back, and REG1's programming tables the reports look names up in.
#include "engine/ecrrpt.h"
#include "engine/machinecontext.h"
#include "engine/tableschema.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"

#include <functional>

class ReportPollBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // Stores `blocks` as a poll of `rpt` from REG1, the work file read into the report's table
    // by `read`; false (and the message) when it fails.
    bool pollWith(tEcrRpt& rpt, const QList<QByteArray>& blocks, const std::function<void()>& read, QString* why)
    {
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        try {
            CreateOrRestructureTable(reportFolder(), rpt.GetFieldDefs(), rpt.GetIndexDefs(), rpt.GetTableName());
            rpt.CreatePollRecord("N/A", "REG1", 1, 2, 0);
            read();
        } catch (const std::exception& e) {
            work->close();
            if (why)
                *why = QString::fromUtf8(e.what());
            return false;
        }
        work->close();
        return true;
    }

    Rows rows(const QString& table, const QStringList& columns)
    {
        platform::Table t(reportFolder(), table);
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    // REG1's programming table of file `prgName`, class `className`, holding `rows` (columns
    // typed by their first value: text, Boolean, double a Float, else Integer), as a saved
    // programming file leaves it.
    void lookupTable(const QString& prgName, const QString& className, const QList<ColumnValues>& rows)
    {
        const QString name = lookupTableName(prgName, className);
        FieldDefs defs;
        for (const auto& [column, value] : rows.value(0)) {
            const bool text = value.typeId() == QMetaType::QString;
            const FieldType type = text                                  ? FieldType::String
                                   : value.typeId() == QMetaType::Bool   ? FieldType::Boolean
                                   : value.typeId() == QMetaType::Double ? FieldType::Float
                                                                         : FieldType::Integer;
            AddFieldDef(defs.size() + 1, column, type, text ? 24 : 0, false, defs);
        }
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), defs, {}, name));
        platform::Table t(dataFolder(), name);
        t.open();
        t.emptyTable();
        for (const ColumnValues& row : rows) {
            t.append();
            for (const auto& [column, value] : row)
                t.setValue(column, value);
            t.post();
        }
    }

    QString lookupTableName(const QString& prgName, const QString& className) const
    {
        return tMachineContext("REG1").PrgId(prgName).value() + "." + className + ".dat";
    }

    std::unique_ptr<tWorkFile> work;
};
