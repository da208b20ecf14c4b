#pragma once
// How a programming screen reaches the table of the file it edits (CurrentEcrPrg's): the
// table pointed at and brought up to date, the file's default rows when it has none, and a
// row the register cannot hold refused before it is posted.
#include "shell/kit/datatable.h"

// Points `table` (closed) at CurrentEcrPrg's table in the Polling data folder, created or
// brought up to date from its definitions. Throws platform::TableError when it cannot be.
void PointAtProgramTable(kit::DataTable& table);
// CurrentEcrPrg's default rows into `table` (open) when it has none, and the first row shown.
void InsertDefaultsWhenEmpty(kit::DataTable& table);
// platform::TableError (BadValue) with CurrentEcrPrg's reason when the row being posted
// cannot go to the register.
void RefuseRowTheRegisterCannotHold(kit::DataTable& table);
