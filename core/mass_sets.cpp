#include "core/mass_sets.h"

#include <array>

#include "core/main_state.h"

namespace {

// Ratios km(0..11): the Sun, Mercury .. Pluto (3 = the Earth with the Moon), the tenth body,
// and for 11 the ratio of the Earth's mass to the Moon's.
constexpr std::array<double, 12> kRatiosNew0 = {
    1, 6000000, 408000, 329390, 3093500, 1047.355, 3501.6, 22869, 19700, 15408856, 19412.24, 81.3};
constexpr std::array<double, 12> kRatiosJPL = {
    1, 6023600, 408523.71, 328900.5614, 3098708, 1047.3486, 3497.898, 22902.98, 19412.24, 135200000,
    19412.24, 81.300585};
constexpr std::array<double, 12> kRatiosDox0 = {
    1, 6023600, 408523.71, 328900.5614, 3098708, 1047.3486, 3497.898, 22902.98, 19412.24, 135200000,
    19412.24, 81.3};

void FillMasses(double sunCoef, const std::array<double, 12>& ratios, int firstBody) {
    Main.mPl[0] = 1e30 * sunCoef;
    for (int i = 0; i <= 11; ++i) Main.km[i] = ratios[i];
    for (Main.Nobj2 = static_cast<int16_t>(firstBody); Main.Nobj2 <= 10; ++Main.Nobj2)
        Main.mPl[Main.Nobj2] = Main.mPl[0] / Main.km[Main.Nobj2];
    // The Earth alone, then the Moon.
    Main.mPl[13] = Main.mPl[3] / (1 + 1 / Main.km[11]);
    Main.mPl[11] = Main.mPl[13] / Main.km[11];
}

}  // namespace

void MassNew0() { FillMasses(1.98976, kRatiosNew0, 1); }

void MassJPL() { FillMasses(1.98892, kRatiosJPL, 1); }

void MassDox0() { FillMasses(1.98976, kRatiosDox0, 0); }
