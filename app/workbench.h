#pragma once

// Starts the workbench the way the program starts: sets up the process (numeric locale),
// then loads and shows the startup window. Window tests call it the same way.
void startWorkbench();
