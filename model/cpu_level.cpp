#include "model/cpu_level.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

int ProcessorOwnLevel()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v4") ? 4 : (__builtin_cpu_supports("x86-64-v3") ? 3 : 1);
}

ProcessorLevels LevelsUnder(int own, const char* text, std::FILE* report)
{
    ProcessorLevels p;
    p.own = own;
    p.level = own;
    p.set = text != nullptr;
    int cap = own, pin = -1;
    if (text) {
        static const struct {
            const char* text;
            int level;
        } kCaps[] = {{"1", 1}, {"3", 3}, {"4", 4}};
        bool known = false;
        for (const auto& c : kCaps)
            if (std::strcmp(text, c.text) == 0) known = true, cap = c.level < own ? c.level : own;
        for (int l = 0; l < kLayouts; ++l)
            if (std::strcmp(text, kLayoutNames[l].name) == 0) known = true, pin = l;
        if (!known && report)
            std::fprintf(report,
                         "ORVANE_CPU_LEVEL=\"%s\" is not 1, 3, 4 or a layout (4/16, 4/12, 3/12, 1/12): it caps "
                         "nothing, level %d runs\n",
                         text, own);
        if (pin >= 0 && kLayoutNames[pin].level > own) {
            if (report)
                std::fprintf(report, "ORVANE_CPU_LEVEL=\"%s\": this processor offers level %d, its own layouts run\n",
                             text, own);
            pin = -1;
        }
    }
    if (pin >= 0) {
        p.pinned = true;
        p.allowed[pin] = true;
        p.level = kLayoutNames[pin].level;
        return p;
    }
    p.level = cap;
    for (int l = 0; l < kLayouts; ++l) p.allowed[l] = kLayoutNames[l].level <= cap;
    return p;
}

const ProcessorLevels& ProcessorLevelChoice()
{
    static const ProcessorLevels levels = LevelsUnder(ProcessorOwnLevel(), std::getenv("ORVANE_CPU_LEVEL"), stderr);
    return levels;
}

Layout FastestOf(const bool (&allowed)[kLayouts], const double (&ns)[kLayouts])
{
    int best = -1;
    for (int l = 0; l < kLayouts; ++l)
        if (allowed[l] && (best < 0 || ns[l] < ns[best])) best = l;
    return static_cast<Layout>(best < 0 ? kLayouts - 1 : best);
}

namespace {

struct Choice {
    std::string kernel;
    bool timed[kLayouts];
    double ns[kLayouts];
    Layout chosen;
};

std::mutex& ChoicesLock()
{
    static std::mutex m;
    return m;
}

std::vector<Choice>& Choices()
{
    static std::vector<Choice> c;
    return c;
}

}  // namespace

namespace cpu_level_detail {

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Record(const char* kernel, const bool (&timed)[kLayouts], const double (&ns)[kLayouts], Layout chosen)
{
    Choice c{kernel, {}, {}, chosen};
    for (int l = 0; l < kLayouts; ++l) {
        c.timed[l] = timed[l] && ns[l] < 1e300;
        c.ns[l] = ns[l];
    }
    const std::lock_guard<std::mutex> lock(ChoicesLock());
    Choices().push_back(c);
}

}  // namespace cpu_level_detail

std::string LayoutReport()
{
    const std::lock_guard<std::mutex> lock(ChoicesLock());
    std::string out;
    char buf[96];
    for (const Choice& c : Choices()) {
        out += c.kernel + ":";
        bool any = false;
        for (int l = 0; l < kLayouts; ++l)
            if (c.timed[l]) {
                std::snprintf(buf, sizeof buf, " %s %.0f ns", kLayoutNames[l].name, c.ns[l]);
                out += buf;
                any = true;
            }
        std::snprintf(buf, sizeof buf, "%s %s runs\n", any ? ";" : "", NameOf(c.chosen).name);
        out += buf;
    }
    return out;
}
