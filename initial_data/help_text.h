#pragma once
// The text of the help on the program's buttons: an introduction, the index of the windows and the
// buttons of every window in the order of the window numbers. Lines end with CR LF.

#include <string>

std::string HelpText();
