// DE405 evaluations per second, and the heap allocations they make (there must be none).
// The evaluation runs on a made-up record with DE405's layout (the cost does not depend on the values).
// When the program folder's JPL files are present (argument: the JPL folder, or ORVANE_PROGRAM_DIR/JPL),
// the time of a load that reads a file to its last record is printed too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/de405.h"
#include "bench/heap_count.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    Main = {};
    Stat = {};
    InitConstants();

    // A record in memory made up in the shape of a real one, through a small file.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvane_de405_bench";
    std::filesystem::create_directories(dir);
    {
        std::FILE* f = std::fopen((dir / "ascp2000.405").c_str(), "wb");
        if (!f) return 1;
        std::fprintf(f, "%6d%6d\r\n", 1, 1018);
        for (int i = 1; i <= 1020; ++i) {
            const double v = i == 1 ? 2451536.5 : i == 2 ? 2451568.5 : 1e6 / (i % 17 + 1);
            std::fprintf(f, "%26.18E%s", v, i % 3 == 0 ? "  \r\n" : "");
        }
        std::fclose(f);
    }
    SetJplFolder(dir);
    Main.JD = 2451540.0;
    if (JplLoad() != JplLoadResult::Loaded) return 1;

    const int rounds = 200000;
    const long allocBefore = HeapAllocations();
    const auto t0 = Clock::now();
    double sink = 0;
    for (int r = 0; r < rounds; ++r) {
        Main.JDjpl = 2451536.5 + (r % 3200) * 0.01;
        for (int32_t body = 0; body <= 11; ++body) {
            if (!JplEval(body, 1)) return 1;
            sink += Main.X[body];
        }
    }
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    const long allocs = HeapAllocations() - allocBefore;
    std::printf("DE405 evaluations per second: %.3g (frame 1, bodies 0..11)\n", rounds * 12 / secs);
    std::printf("heap allocations during %d evaluations: %ld\n", rounds * 12, allocs);
    JplClose();
    std::filesystem::remove_all(dir);

    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    const std::filesystem::path jpl = argc > 1 ? std::filesystem::path(argv[1])
                                               : std::filesystem::path(env ? env : "app") / "JPL";
    if (std::filesystem::exists(jpl / "ascp2040.405")) {
        SetJplFolder(jpl);
        Main.JD = 2473456.4;  // the last record of the file of 2040
        const auto t1 = Clock::now();
        const JplLoadResult read = JplLoad();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        if (read == JplLoadResult::Loaded)
            std::printf("load reading a file to its record %d: %.1f ms\n", Main.NrecJPL, ms);
        JplClose();
    }
    if (sink == 42) std::printf("-\n");
    return allocs == 0 ? 0 : 2;
}
