#pragma once
// Installs the Polling mode's setup screens: stores, users and machine setup.
void installSetupScreens();
