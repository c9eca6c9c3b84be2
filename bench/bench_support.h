#pragma once
// The start that the benchmarks driving the workbench share: the platform, the message boxes answered
// and printed, a workspace of this build, and the workbench started as the program starts it.

#include <QString>

#include <cstdio>

// Makes the application made next run offscreen; with `keepChosen` a platform named in QT_QPA_PLATFORM is
// kept (to watch the windows while they run). Call before the QApplication is made.
void UseOffscreenPlatform(bool keepChosen = false);

// A workspace of this build for this run: a temporary folder (removed at the end) laid out from the build's
// shared files as the program lays out a new workspace, DE405 files included.
QString BenchWorkspace();

// Answers every message box with OK and prints "message: <text>" to `out`.
void AnswerMessagesWithOk(std::FILE* out = stdout);
// How many message boxes were answered so far.
int AnsweredMessages();

// The shared state cleared, then the workbench started (startWorkbench()).
void StartBenchWorkbench();
