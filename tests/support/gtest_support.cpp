/*
 * Gives each test a known starting point: core messages go into vectors, and Main and Stat are
 * reset in place. ProgramJplFolder picks the DE405 folder that UseProgramJplFolder hands to the
 * reader.
 */
#include "tests/support/gtest_support.h"

#include "core/de405.h"
#include "core/main_state.h"
#include "core/messages.h"
#include "core/startup.h"
#include "core/stat_state.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

CoreMessages::CoreMessages()
{
    // The lambda holds `this`, so the destructor must unhook it before the vectors go.
    CoreMsgHandler = [this](const std::string& text, const std::string& title) {
        texts.push_back(text);
        titles.push_back(title);
    };
}

CoreMessages::~CoreMessages() { CoreMsgHandler = nullptr; }

bool CoreMessages::has(const std::string& text) const
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void CoreMessages::clear()
{
    texts.clear();
    titles.clear();
}

void ClearSharedState()
{
    Main = {};
    Stat = {};
}

void FreshSharedState()
{
    ClearSharedState();
    InitConstants();
}

fs::path ProgramJplFolder()
{
    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    // An empty variable counts as unset.
    return fs::path(env && *env ? env : ORVANE_PROGRAM_DIR) / "JPL";
}

bool HaveFiles(const fs::path& dir, std::initializer_list<const char*> names)
{
    // True for an empty list.
    return std::all_of(names.begin(), names.end(), [&dir](const char* n) { return fs::exists(dir / n); });
}

void UseProgramJplFolder()
{
    JplClose();
    SetJplFolder(ProgramJplFolder());
}

TempFolder::TempFolder()
{
    // The process id keeps test programs that run side by side apart, the count the folders of one program.
    static int count = 0;
    path_ = fs::temp_directory_path() / ("orvane_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    // A killed earlier process with the same id may have left this folder behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // An empty file gives "" instead.
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFileBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Flushing brings out write errors still hidden by buffering; a failed open also ends as
    // false.
    return bool(out.flush());
}
