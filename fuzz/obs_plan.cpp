// The plan experiment file of a plan on observations on any bytes, taken from Windows-1251 as the plan window
// takes them (lines 1 to 15 are read). A refused file
// leaves the values it would fill as they were and changes nothing shared; an accepted one, written out again
// as the plan window writes it, is written the same once more from what it reads back.

#include <cstdint>
#include <string>
#include <vector>

#include "core/obs_plan_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/text_file.h"

namespace {

ObsPlanValues Marked()
{
    ObsPlanValues v;
    v.title = "marked";
    v.Den0 = -1.25;
    v.Mes0 = -2;
    v.God0 = -3;
    v.GodEnd = -4;
    v.JDsr = -5.5;
    v.X0f.fill(-6.5);
    v.dXf.fill(-7.5);
    v.Xopt.fill(-8.5);
    v.XoptN.fill(-9.5);
    v.VXsys = v.VYsys = v.VZsys = -10.5;
    v.Prec100 = -11.5;
    return v;
}

bool Same(const ObsPlanValues& a, const ObsPlanValues& b)
{
    return a.title == b.title && a.Den0 == b.Den0 && a.Mes0 == b.Mes0 && a.God0 == b.God0 &&
           a.GodEnd == b.GodEnd && a.JDsr == b.JDsr && a.X0f == b.X0f && a.dXf == b.dXf && a.Xopt == b.Xopt &&
           a.XoptN == b.XoptN && a.VXsys == b.VXsys && a.VYsys == b.VYsys && a.VZsys == b.VZsys &&
           a.Prec100 == b.Prec100;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    ObsPlanValues v = Marked();
    const std::string text = FromCp1251(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))).toStdString();
    const bool ok = ParseObsPlanFile(text, v);
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a plan experiment file changed the shared state");
    if (!ok) {
        fuzz::Require(Same(v, Marked()), "a refused plan experiment file changed the values");
        return 0;
    }
    // Written as the plan window writes it and read again, the file is written the same the second time
    // (a number beyond the file's whole units, typed into a file by hand, is cut at the first writing).
    std::vector<std::string> lines;
    if (!ObsPlanFileLines(v, 0, lines))
        return 0;
    std::string written;
    for (const std::string& l : lines)
        written += l + "\r\n";
    ObsPlanValues again = Marked();
    fuzz::Require(ParseObsPlanFile(written, again), "a plan experiment file written from a read one cannot be read");
    std::vector<std::string> twice;
    fuzz::Require(ObsPlanFileLines(again, 0, twice) && twice == lines,
                  "a plan experiment file written again from its own reading changes");
    return 0;
}
