/*
 * One process-wide pointer holds the hook, and the last one set wins.
 */
#include "engine/pollaftersave.h"

namespace {
IPollAfterSave* g_hook = nullptr;
}

IPollAfterSave* pollAfterSave()
{
    return g_hook;
}

void setPollAfterSave(IPollAfterSave* hook)
{
    g_hook = hook;
}
