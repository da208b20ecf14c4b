#include "shell/maint/tabletransfer.h"

platform::ServiceSlot<TableTransfer>& tableTransferSlot()
{
    static TableTransfer none;
    static platform::ServiceSlot<TableTransfer> slot(none);
    return slot;
}
