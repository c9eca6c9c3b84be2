#pragma once

// Starts the workbench the way the program starts: sets up the process (numeric locale; a write beyond the
// limit on the size of files fails, as on a full disk, instead of ending the program), prepares and checks
// the workspace (platform/workspace.h: laid out at its first start, one message when something is wrong with
// it), then loads and shows the startup window.
// Window tests call it the same way.
void startWorkbench();
