#pragma once
// Helpers shared by the GoogleTest programs (tests/*/..._gtest.cpp and core_tests): the core's messages
// recorded, the shared state cleared, the program's DE405 folder, and temporary folders and files.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// Records every message that the core shows (CoreMsgHandler) while it lives; the handler is removed again
// at the end.
class CoreMessages {
public:
    CoreMessages();
    ~CoreMessages();
    CoreMessages(const CoreMessages&) = delete;
    CoreMessages& operator=(const CoreMessages&) = delete;

    // The texts and the titles of the messages in the order shown (titles[i] belongs to texts[i]).
    std::vector<std::string> texts, titles;
    bool has(const std::string& text) const;
    void clear();
};

// Main and Stat as a fresh program holds them before anything is loaded.
void ClearSharedState();
// ClearSharedState(), then the constants that the program sets at start (InitConstants).
void FreshSharedState();

// The JPL folder of the built program: $ORVANE_PROGRAM_DIR/JPL when that is set, else the build's app/JPL
// (scripts/setup-jpl.sh puts the DE405 files there).
std::filesystem::path ProgramJplFolder();
// Whether `dir` holds every one of these files.
bool HaveFiles(const std::filesystem::path& dir, std::initializer_list<const char*> names);
// Closes the DE405 file in memory and points the reader at ProgramJplFolder().
void UseProgramJplFolder();

// Skips the test when the program's JPL folder lacks one of the DE405 files named.
#define REQUIRE_DE405(...)                                                                                  \
    if (!HaveFiles(ProgramJplFolder(), {__VA_ARGS__}))                                                      \
    GTEST_SKIP() << "no DE405 files in " << ProgramJplFolder() << " (run scripts/setup-jpl.sh)"

// A new empty folder in the system's temporary folder, removed with all it holds when this object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` (which may hold sub-folders) inside the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The bytes of a file, or "<missing>" when it cannot be opened.
std::string FileBytes(const std::filesystem::path& path);
// Writes `bytes` as the whole file; false when it cannot be written.
bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
