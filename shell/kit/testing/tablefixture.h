#pragma once
// Small table files in a temporary folder for the screen tests.

#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

namespace kit::testing {

class TableFixture {
public:
    QString folder() const { return m_dir.path(); }

    // A table "Dept": DeptNumber (primary), Description (index "ByDescription", any case),
    // Price, Taxable, dtAdded, dtModified; rows (number, description, price).
    void createDept(const QString& name = QStringLiteral("Dept"), bool stamps = true)
    {
        std::vector<platform::FieldDef> fields = {{"DeptNumber", FieldType::Integer, 0, true},
                                                  {"Description", FieldType::String, 20},
                                                  {"Price", FieldType::Currency},
                                                  {"Taxable", FieldType::Boolean}};
        if (stamps)
            fields.insert(fields.end(), {{"dtAdded", FieldType::DateTime}, {"dtModified", FieldType::DateTime}});
        create(name, fields,
               {{"", "DeptNumber", IndexOption::Primary}, {"ByDescription", "Description", IndexOption::CaseInsensitive}});
    }

    struct Index {
        QString name;     // empty: the primary index
        QString fields;   // "A;B", "*" after a name for descending
        IndexOptions options;
    };

    // A table from short field and index lists: {"Code", FieldType::Integer, 0, true}, ...
    void create(const QString& name, const std::vector<platform::FieldDef>& fields,
                const std::vector<Index>& indexes = {})
    {
        FieldDefs f;
        IndexDefs ix;
        int n = 0;
        for (const platform::FieldDef& d : fields)
            AddFieldDef(++n, d.name, d.type, d.size, d.required, f);
        n = 0;
        for (const Index& i : indexes)
            AddIndexDef(++n, i.name, i.fields, i.options, ix);
        create(name, f, ix);
    }

    void create(const QString& name, FieldDefs fields, IndexDefs indexes)
    {
        ASSERT_TRUE(CreateOrRestructureTable(folder(), std::move(fields), std::move(indexes), name))
            << LastTableError().toStdString();
    }

    // Appends rows: each a list of values for `fields`.
    void fill(const QString& name, const QStringList& fields, const QList<QVariantList>& rows)
    {
        platform::Table t(folder(), name);
        t.open();
        t.session().begin();   // one commit, not one per row
        for (const QVariantList& row : rows) {
            t.append();
            for (int i = 0; i < fields.size(); ++i)
                t.setValue(fields[i], row.value(i));
            t.post();
        }
        t.session().commit();
    }

    void fillDept(const QList<QVariantList>& rows, const QString& name = QStringLiteral("Dept"))
    {
        fill(name, {"DeptNumber", "Description", "Price"}, rows);
    }

    // Every row's value of `field` in the order of `index`.
    QVariantList column(const QString& name, const QString& field, const QString& index = {})
    {
        platform::Table t(folder(), name);
        t.setIndexName(index);
        t.open();
        QVariantList values;
        for (bool ok = t.first(); ok; ok = t.next())
            values << t.value(field);
        return values;
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace kit::testing
