#pragma once
// Where a report's rows come from. A pipeline of a report is one data source under a name
// ("DBPipeline", "DBPipeline1" ...). The main pipeline is walked from first to the end;
// the others are only read at their current row (a table linked to the main one follows
// it by itself).

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform { class Table; }

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual bool first() = 0;            // false when there is no row
    virtual bool next() = 0;             // false and eof() past the last row
    virtual bool eof() const = 0;
    virtual bool hasField(const QString& field) const = 0;
    virtual QVariant value(const QString& field) const = 0;   // null without a current row
};

// A cursor on an open table, in the table's current order, range and filter.
class TableDataSource : public ReportDataSource {
public:
    explicit TableDataSource(platform::Table& table) : m_table(table) {}
    bool first() override;
    bool next() override;
    bool eof() const override;
    bool hasField(const QString& field) const override;
    QVariant value(const QString& field) const override;
    platform::Table& table() { return m_table; }

private:
    platform::Table& m_table;
};

// A table that is not there (a lookup the machine has not saved): no rows, and every field
// a layout asks for, empty. Items reading it print nothing instead of failing the report.
class AbsentDataSource : public ReportDataSource {
public:
    bool first() override { return false; }
    bool next() override { return false; }
    bool eof() const override { return true; }
    bool hasField(const QString&) const override { return true; }
    QVariant value(const QString&) const override { return {}; }
};

// Rows held in memory: a small listing built by code, or test data.
class RowsDataSource : public ReportDataSource {
public:
    RowsDataSource(QStringList fields, QList<QVariantList> rows);
    bool first() override;
    bool next() override;
    bool eof() const override { return m_pos >= m_rows.size(); }
    bool hasField(const QString& field) const override;
    QVariant value(const QString& field) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;   // lower-case name -> column
    QList<QVariantList> m_rows;
    int m_pos = 0;
};
