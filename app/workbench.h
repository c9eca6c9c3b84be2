#pragma once

// Starts the workbench the way the program starts: sets up the process (numeric locale), prepares and
// checks the workspace (platform/workspace.h: laid out at its first start, one message when something is
// wrong with it), then loads and shows the startup window.
// Window tests call it the same way.
void startWorkbench();
