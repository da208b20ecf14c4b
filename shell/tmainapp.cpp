/*
 * Lists the mode names so that each Mode value indexes its own.
 */
#include "shell/tmainapp.h"

QStringList TMainApp::ModuleNames() const
{
    return {QStringLiteral("Polling"), QStringLiteral("Inventory"), QStringLiteral("Glimmet"), QStringLiteral("Coffrel"),
            QStringLiteral("Ledgrin")};
}
