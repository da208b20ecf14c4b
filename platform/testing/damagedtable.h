#pragma once
// A table whose rows run over many pages, one page in their middle overwritten: a read of
// every row meets the damage half way, after rows that read well.
#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QFile>

namespace platform {

// Table `name` in `folder`: 3,000 rows of Code (0 up, the primary index) and a Text of 150
// characters, then a whole page in the middle of the file overwritten. False when it could
// not be made.
inline bool makeDamagedTable(const QString& folder, const QString& name)
{
    TableSchema schema;
    schema.fields = {{"Code", FieldType::Integer}, {"Text", FieldType::String, 200}};
    schema.indexes = {{"", {"Code"}, IndexOption::Primary, {}}};
    if (!createOrRestructure(folder, name, schema).ok)
        return false;
    {
        Table t(folder, name);
        t.open();
        t.session().begin();
        for (int i = 0; i < 3000; ++i) {
            t.append();
            t.setValue("Code", i);
            t.setValue("Text", QString(150, QChar('a' + i % 26)));
            t.post();
        }
        t.session().commit();
    }
    QFile f(tablefiles::filePath(folder, name));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    f.seek(f.size() / 4096 / 2 * 4096);
    return f.write(QByteArray(4096, '\xA5')) == 4096;
}

}  // namespace platform
