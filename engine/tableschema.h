#pragma once
// Every class that owns a table describes its columns and indexes through these helpers
// and calls CreateOrRestructureTable each time it opens the table: a missing table is
// created, an older one is brought to the current description with its rows, so a newer
// program opens older data folders without a separate upgrade step.

#include "platform/table/fielddef.h"
#include "platform/table/restructure.h"

#include <QString>
#include <vector>

using TSamFieldDef = platform::FieldDef;
using TSamIndexDef = platform::IndexDef;
using FieldDefs = std::vector<TSamFieldDef>;
using IndexDefs = std::vector<TSamIndexDef>;
using platform::FieldType;
using platform::IndexOption;
using platform::IndexOptions;
using platform::OtherColumns;

namespace platform { class Table; }

// Appends a column. `number` only keys the definition; columns are created in list order.
void AddFieldDef(int number, const QString& name, FieldType type, int size, bool required, FieldDefs& list);

// Appends an index. A "*" straight after a column name in `fields` marks that column as
// descending; the marks are stripped, and the marked columns become the descending ones
// only when `options` holds Descending. An empty name is the primary index.
void AddIndexDef(int number, const QString& name, const QString& fields, IndexOptions options, IndexDefs& list);

// Creates the table `tableName` in `folder`, or restructures it to the definitions, or
// leaves it alone when it already matches; a damaged table is salvaged first and then
// restructured in the same call, and the repair is logged. A table open elsewhere that
// already matches is left as it is (true). A repair is also shown to the user (the table
// and what it kept). With OtherColumns::SetAside a file of other columns is kept aside as
// ".bad" instead of restructured (restructure.h), logged and shown as a repair is. Never
// throws: false when a table open elsewhere would need rebuilding, the folder is missing or
// the rows do not fit; the reason is then in LastTableError(). The lists are taken by value:
// they are the caller's no more.
bool CreateOrRestructureTable(const QString& folder, FieldDefs fieldDefs, IndexDefs indexDefs,
                              const QString& tableName, OtherColumns other = OtherColumns::Restructure);
// The same, telling what was done (created, repaired, set aside) to a caller that acts on it.
platform::RestructureResult BringTableToDefinition(const QString& folder, FieldDefs fieldDefs, IndexDefs indexDefs,
                                                   const QString& tableName,
                                                   OtherColumns other = OtherColumns::Restructure);

// Why the last CreateOrRestructureTable failed, or what its repair did.
QString LastTableError();

// True when the open table has a field of that name, compared without regard to case.
bool TableHasField(const QString& fieldName, const platform::Table& table);
