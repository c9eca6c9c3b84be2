// Epochs per second of a reduction run: the apparent-place chain alone (the Moon and Mars with the
// window's default corrections), and the epoch loop without animation or pause over 10 000 table epochs,
// with and without the "+File Отладка" trace file. Also counts the heap allocations of the chain (there
// must be none).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "bench/heap_count.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "observations/apparent_place.h"
#include "observations/reduction_run.h"

namespace {

using Clock = std::chrono::steady_clock;

void Init() {
    Main = {};
    Stat = {};
    InitConstants();
    Main.gamma = 66.7259e-12;
    Main.KvozL[3] = -1.2739;
    Main.KvozL[4] = 0.6583;
}

// A window that draws nothing: options fixed, boxes dropped, the table gives a fixed place.
struct QuietHost : ReductionHost {
    RunOptions options;
    void ReadOptions(RunOptions& o) override { o = options; }
    bool ReadLoopSettings(ReductionSettings&) override { return true; }
    bool EvalTable() override {
        Main.LamB[Main.Nvyb] = 120;
        Main.BetB[Main.Nvyb] = 1;
        return true;
    }
    ObservationFile::Result ReadObsRecord() override { return ObservationFile::Result::End; }
    void RewindObsFile() override {}
    void SetBox(int, const std::string&) override {}
    void Message(const std::string& text, const std::string&) override { std::printf("message: %s\n", text.c_str()); }
    void FileFailed(const std::string& path) override { std::printf("cannot write: %s\n", path.c_str()); }
    void Sleep(int) override {}
    bool PumpEvents() override { return true; }
};

double ChainRate(int body) {
    Init();
    Main.Nvyb = body;
    ApparentOptions o;
    o.animate = false;
    ApparentHooks none;
    ApparentPlace p;
    const int n = 100000;
    const long before = HeapAllocations();
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        Main.JD = Main.JDut = 2415020.5 + i * 0.37;
        Main.JDet = Main.JDut + DeltaT1900() / 86400;
        Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
        ApparentPosition(o, none, p);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("  allocations in the chain: %ld\n", HeapAllocations() - before);
    return n / s;
}

double LoopRate(bool debugFile, const std::filesystem::path& dir) {
    Init();
    QuietHost host;
    host.options.chain.animate = false;
    host.options.debugFile = debugFile;
    ReductionRun run;
    run.set.dT = 1;
    Main.Nvyb = 11;
    Main.JDepoh = 2415020.5;
    Main.GodEnd = 1900 + 10000 / 365;  // 10 000 daily epochs and a little more
    run.Reset(false);
    if (debugFile) run.files.CreateRas((dir / "Ras_data_bench.txt").string(), 11, "bench");
    Main.kodStop = 0;
    const auto t0 = Clock::now();
    run.ReduceObsRun(host);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return Stat.Nobor / s;
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvane_reduction_bench";
    std::filesystem::create_directories(dir);
    std::printf("apparent-place chain, the Moon: %.0f epochs/s (target >= 20000)\n", ChainRate(11));
    std::printf("apparent-place chain, Mars:     %.0f epochs/s (target >= 20000)\n", ChainRate(4));
    std::printf("epoch loop, no animation, no pause:          %.0f epochs/s (target >= 2000)\n", LoopRate(false, dir));
    std::printf("epoch loop, no animation, \"+File Отладка\":  %.0f epochs/s (target >= 2000)\n", LoopRate(true, dir));
    std::printf("  epochs per run: %d\n", Stat.Nobor);
    std::filesystem::remove_all(dir);
    return 0;
}
