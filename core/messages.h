#pragma once
#include <functional>
#include <string>
// How the core reports a failure to the user: the platform installs a message-box handler at start-up;
// tests may install one that records the text. With none installed the message is dropped.
inline std::function<void(const std::string& text, const std::string& title)> CoreMsgHandler;
inline void CoreMsg(const std::string& text, const std::string& title) { if (CoreMsgHandler) CoreMsgHandler(text, title); }
