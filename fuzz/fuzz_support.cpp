#include "fuzz/fuzz_support.h"

#include <clocale>

#include "core/startup.h"

namespace fuzz {
namespace {

struct Base {
    MainState main;
    StatState stat;
    Base()
    {
        std::setlocale(LC_NUMERIC, "C");
        Main = {};
        Stat = {};
        InitConstants();
        main = Main;
        stat = Stat;
    }
};

const Base& TheBase()
{
    static const Base base;
    return base;
}

}  // namespace

const MainState& BaseMain() { return TheBase().main; }
const StatState& BaseStat() { return TheBase().stat; }

void RequireState(const MainState& m, const StatState& s, const char* what)
{
    Require(Main == m, what);
    Require(Stat == s, what);
}

// One snapshot at a time, kept in static storage: a quarter of a megabyte allocated and freed per input
// would make the sanitizer's allocator map and unmap memory all the time.
struct Snapshot::Copy {
    MainState main;
    StatState stat;
    bool taken = false;
};

namespace {
Snapshot::Copy& TheCopy()
{
    static Snapshot::Copy copy;
    return copy;
}
}  // namespace

Snapshot::Snapshot() : copy_(&TheCopy())
{
    Require(!copy_->taken, "two snapshots at once");
    copy_->main = Main;
    copy_->stat = Stat;
    copy_->taken = true;
}
Snapshot::~Snapshot() { copy_->taken = false; }
void Snapshot::RequireSame(const char* what) const { RequireState(copy_->main, copy_->stat, what); }
const MainState& Snapshot::main() const { return copy_->main; }

void ResetState()
{
    Main = BaseMain();
    Stat = BaseStat();
}

}  // namespace fuzz
