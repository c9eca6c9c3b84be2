#pragma once
// The program's own command-line options, answered before any window is made:
//   orvane --help  (or -h)     prints the usage: the options, the environment variables ORVANE_HOME and
//                              ORVANE_CPU_LEVEL, and the workspace this start would use
//   orvane --version (or -v)   prints "orvane <version>"
// Both exit with 0 and leave the workspace alone. Every other argument is left to Qt (its own options,
// such as -platform offscreen) and the program starts as usual, unless the window platform it would use
// has no display here (X11 without DISPLAY, Wayland without a compositor, as on a server): then one line
// on the error stream says so and how to start the program under xvfb-run, on a virtual screen of
// 1600x1000 as scripts/run.sh starts it (xvfb-run's own 1280x1024 cuts the startup window), and it exits
// with 1 before Qt would abort.

#include <optional>
#include <ostream>

// The exit code when the command line asked for an answer alone (written to `out`) or the program cannot
// open a window here (said on `err`), else none: start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
