#include "registers/sam4s7000/screens/sam4sscreenopening.h"

#include "shell/maint/programtable.h"

void OpenWholeTableScreen(kit::DataTable& table, const std::function<void()>& baseShow,
                          const std::function<void()>& refresh)
{
    PointAtProgramTable(table);
    table.open();
    baseShow();
    table.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(table);
    const kit::DataTable::Hook before = table.afterScroll;
    table.afterScroll = [before, refresh](kit::DataTable& t) {
        if (before)
            before(t);
        refresh();
    };
    // a dropped edit shows the row as stored again, what the screen shows beside its fields too
    const kit::DataTable::Hook cancelled = table.afterCancel;
    table.afterCancel = [cancelled, refresh](kit::DataTable& t) {
        if (cancelled)
            cancelled(t);
        refresh();
    };
    refresh();
}
