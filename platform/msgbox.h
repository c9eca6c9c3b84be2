#pragma once
// Modal message boxes.
//   MsgBox("Задайте правильно данные", "Orvane7")                      -> MsgAnswer::OK
//   if (MsgBox(text, "Orvane7m", MsgButtons::YesNo) == MsgAnswer::Yes) ...
// The box is application-modal (QMessageBox::exec) and counts as a nested event loop for the window
// registry (no window is deleted while it is open, platform/forms.h).
// Shown during a wait (platform/busy.h), it has the usual cursor, not the busy one.
//
// Tests: setMsgAnswerer installs a function that is called instead of showing a box; it gets the text,
// the title and the buttons and returns the answer, so no test ever blocks on a dialog (tests/support has
// a recorder built on it). An empty function restores the real box.
//
// installCoreMessages() routes the core's messages (core/messages.h, CoreMsg) to MsgBox with an OK button;
// the workbench start calls it.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

enum class MsgButtons { OK, YesNo };
enum class MsgAnswer { OK, Yes, No };

MsgAnswer MsgBox(const QString& text, const QString& title, MsgButtons buttons = MsgButtons::OK);
MsgAnswer MsgBox(const std::string& text, const std::string& title, MsgButtons buttons = MsgButtons::OK);

using MsgAnswerer = std::function<MsgAnswer(const QString& text, const QString& title, MsgButtons buttons)>;
// Returns the answerer installed before.
MsgAnswerer setMsgAnswerer(MsgAnswerer answerer);

void installCoreMessages();

// A box described by its lead and range (WholeBox, platform/numbers.h): true with the number in value;
// otherwise the box's refusal of the text (WholeBox::refusal(text)) shown under the window's title, false, value
// unchanged.
struct WholeBox;
bool ReadWhole(const QString& text, int32_t& value, const WholeBox& box, const QString& title);
bool ReadWhole(const QString& text, int16_t& value, const WholeBox& box, const QString& title);
