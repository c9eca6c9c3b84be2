// The DE405 reader on the bytes of an ascp<yyyy>.405 file: the records up to the one that holds a date, then
// every body in both frames, then reading on record by record as the model's run does.
// The first byte chooses the layout and the date: bit 0 a small layout of its own (one body, Mars, with two
// coefficients per component in one 32-day interval: records of 10 numbers), else the program's; bits 1..2
// one of four dates; bit 3 also writes the bytes to a folder as its ascp2000.405, its header.405 and its
// record of checksums, and checks the files as the start of the program does, which must change nothing of
// the reader's state. A refused file must leave no file open and
// no record that an evaluation would use.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/de405.h"
#include "fuzz/fuzz_support.h"

namespace {

// The body state of every body, bit for bit (NaN included).
bool SameBodies(const MainState& a)
{
    auto same = [](const auto& x, const auto& y) { return std::memcmp(x.data(), y.data(), sizeof(x)) == 0; };
    return same(a.X, Main.X) && same(a.Y, Main.Y) && same(a.Z, Main.Z) && same(a.VX, Main.VX) &&
           same(a.VY, Main.VY) && same(a.VZ, Main.VZ);
}

// After a refusal: nothing open, the user's stop flag as it was, and an evaluation refuses and changes no
// body.
void RequireNothingUsable()
{
    fuzz::Require(!JplFileIsOpen(), "a refused DE405 file stays open");
    fuzz::Require(Main.kodStop == 0, "a refused DE405 file sets the user's stop flag");
    const fuzz::Snapshot before;
    for (int32_t body : {0, 4, 10}) {
        fuzz::Require(!JplEval(body, 1), "an evaluation after a refused DE405 file is not refused");
        fuzz::Require(SameBodies(before.main()), "an evaluation after a refused DE405 file changes a body");
    }
}

// The bytes as the ascp file of 2000, the header and the record of checksums in a folder of this process,
// checked for wholeness and against the record: the reader's open file, its place and the record in memory
// stay as they were.
void CheckWhole(std::string_view bytes)
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("de405_records_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"ascp2000.405", "header.405", JplChecksumsName}) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const bool open = JplFileIsOpen();
    const fuzz::Snapshot before;
    JplFileWhole(folder / "ascp2000.405", 2000);
    JplFileSound(folder, "ascp2000.405");
    JplFileSound(folder, "header.405");
    fuzz::Require(JplFileIsOpen() == open, "the check for wholeness opens or closes the reader's file");
    before.RequireSame("the check for wholeness changes the shared state");
    std::filesystem::remove_all(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    fuzz::ResetState();
    const uint8_t mode = data[0];
    const bool small = mode & 1;
    if (small) {
        Main.IptJPL.fill(0);
        Main.NcJPL.fill(0);
        Main.DdJPL.fill(0);
        Main.IptJPL[4] = 3;
        Main.NcJPL[4] = 2;
        Main.DdJPL[4] = 32;
        Main.NcoefJPL = 10;
        constexpr double dates[] = {0.5, 16, 32, 100.25};
        Main.JDjpl = dates[(mode >> 1) & 3];
    } else {
        constexpr double dates[] = {2451545.0, 2451536.5, 2451568.5, 2436912.5};
        Main.JDjpl = dates[(mode >> 1) & 3];
    }
    Main.kodStop = 0;
    if (mode & 8)
        CheckWhole(fuzz::Bytes(data + 1, size - 1));
    JplOpenBytes(fuzz::Bytes(data + 1, size - 1));
    if (!JplReadToDate()) {
        RequireNothingUsable();
        return 0;
    }
    fuzz::Require(JplFileIsOpen(), "a record was read but the file is closed");
    fuzz::Require(Main.JDbeg <= Main.JDjpl && Main.JDjpl < Main.JDend, "the record read does not hold the date");
    for (int32_t body = 0; body <= 11; ++body)
        for (int16_t frame = 0; frame <= 2; ++frame)
            if (JplEval(body, frame) && frame < 2)
                fuzz::Require(std::isfinite(Main.X[body]) && std::isfinite(Main.VZ[body]),
                              "an evaluation gives a value that is not finite");
    // Reading on, as the run loop does, to the end of the bytes.
    while (JplReadRecord()) {
    }
    RequireNothingUsable();
    JplClose();
    return 0;
}
