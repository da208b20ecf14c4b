/*
 * Installs the three setup screens by calling each screen's own installer once.
 */
#include "shell/setup/setupscreens.h"

#include "shell/setup/tfrmmachine.h"
#include "shell/setup/tfrmsecurity.h"
#include "shell/setup/tfrmstoremaint.h"

void installSetupScreens()
{
    installStoreScreen();
    installSecurityScreen();
    installMachineScreen();
}
