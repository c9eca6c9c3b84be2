#pragma once

// Starts the workbench the way the program starts: sets up the process (numeric locale), lays out the
// workspace at its first start (platform/workspace.h), then loads and shows the startup window.
// Window tests call it the same way.
void startWorkbench();
