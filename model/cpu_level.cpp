#include "model/cpu_level.h"

#include <cstdlib>
#include <cstring>

int ProcessorOwnLevel()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v4") ? 4 : (__builtin_cpu_supports("x86-64-v3") ? 3 : 1);
}

int CappedLevel(int own, const char* text, std::FILE* report)
{
    if (!text) return own;
    static const struct {
        const char* text;
        int level;
    } kCaps[] = {{"1", 1}, {"3", 3}, {"4", 4}};
    int cap = 0;
    for (const auto& c : kCaps)
        if (std::strcmp(text, c.text) == 0) cap = c.level;
    if (cap == 0) {
        if (report)
            std::fprintf(report, "ORVANE_CPU_LEVEL=\"%s\" is not 1, 3 or 4: it caps nothing, level %d runs\n", text,
                         own);
        return own;
    }
    return cap < own ? cap : own;
}

const ProcessorLevels& ProcessorLevelChoice()
{
    static const ProcessorLevels levels = [] {
        ProcessorLevels l;
        const char* text = std::getenv("ORVANE_CPU_LEVEL");
        l.own = ProcessorOwnLevel();
        l.level = CappedLevel(l.own, text, stderr);
        l.set = text != nullptr;
        return l;
    }();
    return levels;
}
