#include "shell/polling/pollingscreens.h"

PollingScreens& pollingScreens()
{
    static PollingScreens screens;
    return screens;
}
