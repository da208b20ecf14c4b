#pragma once
// The opening of a screen whose file is a fixed set of the register's rows (its macros, its
// custom report lines): the screen's table pointed at CurrentEcrPrg's and opened, the base
// screen's own opening (`baseShow`), the file's whole default table when the table is empty
// (a row added later gets none), and `refresh` after every move to another row and once now.
#include "shell/kit/datatable.h"

#include <functional>

void OpenWholeTableScreen(kit::DataTable& table, const std::function<void()>& baseShow,
                          const std::function<void()>& refresh);
