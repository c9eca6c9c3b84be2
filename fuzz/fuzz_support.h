#pragma once
// What every reader target shares: the shared state as the program has it after its start-up constants,
// put back before each input, and the check that a refused input left it as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/main_state.h"
#include "core/stat_state.h"

namespace fuzz {

// The state after InitConstants(), made once. (This file's routines are built without sanitizers or coverage:
// they copy and compare a quarter of a megabyte per input, and that is not what is being tested.)
const MainState& BaseMain();
const StatState& BaseStat();

// Main and Stat as BaseMain() and BaseStat() (also makes them on the first call).
void ResetState();

// Stops the run (a crash libFuzzer reports, with the input) when `ok` is false.
inline void Require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "reader promise broken: %s\n", what);
        std::abort();
    }
}

// Main and Stat equal the given snapshot.
void RequireState(const MainState& m, const StatState& s, const char* what);

// Main and Stat as they are now, to be compared later.
class Snapshot {
public:
    Snapshot();
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    // Stops the run when Main or Stat differ from the snapshot.
    void RequireSame(const char* what) const;
    const MainState& main() const;

    struct Copy;

private:
    Copy* copy_;
};

inline std::string_view Bytes(const uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
