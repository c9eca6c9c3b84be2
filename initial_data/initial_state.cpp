#include "initial_data/initial_state.h"

#include "core/de405.h"
#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"

#include <cmath>

namespace {

constexpr double kGammaNew0 = 1e-12 * 66.7006;
constexpr double kGammaJPL = 1e-12 * 66.7259;

const char* const kMoonTheoryLine = "Для расчета параметров орбиты Луны использована ";

// The six components of the initial data of one slot.
struct Slot {
    double* v[6];
};
Slot InitialSlot(int i)
{
    MainState& M = Main;
    return {{&M.X0[i], &M.Y0[i], &M.Z0[i], &M.VX0[i], &M.VY0[i], &M.VZ0[i]}};
}
Slot CurrentSlot(int i)
{
    MainState& M = Main;
    return {{&M.X[i], &M.Y[i], &M.Z[i], &M.VX[i], &M.VY[i], &M.VZ[i]}};
}
void Copy(const Slot& from, const Slot& to)
{
    for (int c = 0; c < 6; ++c)
        *to.v[c] = *from.v[c];
}

void Elements(void (*theory)(), int from, int to)
{
    for (int n = from; n <= to; ++n) {
        Main.Nobj = static_cast<int16_t>(n);
        theory();
    }
}

void MoonTheory(void (*theory)(), const char* name, std::string& message)
{
    Main.Nobj = 11;
    theory();
    if (theory == ElemJPL0)
        PrecMoonElem();
    MoonToSlot10();
    if (name)
        message = std::string(kMoonTheoryLine) + "\n" + name;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

void MoonToSlot10()
{
    MainState& M = Main;
    const double turn = 2 * M.Pi;
    for (double* a : {&M.AlfaL[11], &M.AlfaP0[11], &M.AlfaU0[11]})
        *a = turn * Frac(*a / turn);
    M.km[10] = M.km[11];
    M.mPl[10] = M.mPl[11];
    M.AlfaL[10] = M.AlfaL[11];
    M.AlfaU0[10] = M.AlfaU0[11];
    M.AlfaP0[10] = M.AlfaP0[11];
    M.Eks0[10] = M.Eks0[11];
    M.R0sr[10] = M.R0sr[11];
    M.Betta0[10] = M.Betta0[11];
    M.W0sr[10] = M.W0sr[11];
}

void SlotTenDefaults()
{
    MainState& M = Main;
    M.AlfaL[10] = 0.01;
    M.W0sr[10] = 0.00001 / M.sekD;
    M.km[10] = 9888777;
    M.Eks0[10] = 0.001;
    M.Betta0[10] = 0.01;
    M.AlfaU0[10] = 0.01;
    M.AlfaP0[10] = M.Pi / 2;
    M.RsrAU[10] = 50.01;
    M.R0sr[10] = M.Lae * M.RsrAU[10];
    M.mPl[10] = M.mSol / M.km[10];
}

bool LoadElementSet(ElementSet set, std::string& moonMessage)
{
    MainState& M = Main;
    moonMessage.clear();
    const bool moon = M.kodMoon == 1;
    switch (set) {
    case ElementSet::JPL0:
        MassJPL();
        M.gamma = kGammaJPL;
        M.mSol = M.mPl[0];
        M.JDepoh = M.JD2000;
        Elements(ElemJPL0, 1, 9);
        if (moon)
            MoonTheory(ElemJPL0, "теория из Мееуса с пересчетом в эпоху J2000 ", moonMessage);
        else
            SlotTenDefaults();
        return true;
    case ElementSet::Dox0:
        MassDox0();
        M.gamma = kGammaJPL;
        M.mSol = M.mPl[0];
        M.JDepoh = M.JD2000;
        Elements(ElemDox0, 1, 9);
        if (moon)
            MoonTheory(ElemDox0, nullptr, moonMessage);
        else
            SlotTenDefaults();
        return true;
    case ElementSet::New0:
        MassNew0();
        M.gamma = kGammaNew0;
        M.mSol = M.mPl[0];
        Elements(ElemNew0, 1, 9);
        if (moon)
            MoonTheory(ElemNew0, "теория Брауна в книге Чеботарева ", moonMessage);
        else
            SlotTenDefaults();
        return true;
    case ElementSet::JPL2:
        break;
    }

    // JPL2: the JPL0 masses and elements (shown in the grid); the positions and velocities from DE405.
    MassJPL();
    M.gamma = kGammaJPL;
    M.mSol = M.mPl[0];
    M.JDepoh = M.JD2000;
    Elements(ElemJPL0, 1, 9);
    bool ok = true;
    for (int32_t body = 0; body <= 9 && ok; ++body) {
        M.NobjJ = body;
        ok = JplEval(body, 1);
        if (ok)
            Copy(CurrentSlot(body), InitialSlot(body));
    }
    if (ok && moon) {
        moonMessage = "Для расчета параметров неоскулирующей \nорбиты Луны использована теория Dox0 ";
        M.Nobj = 11;
        M.JD = M.JDsr;
        ElemDox0();
        M.JD = M.JDet;
        MoonToSlot10();
        ok = JplEval(11, 1);
        if (ok) {
            Copy(CurrentSlot(11), InitialSlot(11));
            ok = SplitMoonRel() && PlaceEarthMoon();
            // The heliocentric Moon is also the current state of slot 10, as after the computation from
            // elements, so that the grid and a saved file show it.
            Copy(InitialSlot(10), CurrentSlot(10));
        }
    }
    JplClose();
    M.kodFile = 0;
    if (ok && !moon) {
        M.X[10] = M.X0[10] = 7555444333222;
        M.Y[10] = M.Y0[10] = 0;
        M.Z[10] = M.Z0[10] = 0;
        M.VX[10] = M.VX0[10] = 0;
        M.VY[10] = M.VY0[10] = 4333;
        M.VZ[10] = M.VZ0[10] = 0;
        SlotTenDefaults();
    }
    return ok;
}

bool SplitMoonRel()
{
    MainState& M = Main;
    if (M.mPl[13] == 0)
        return false;
    const double m = M.mPl[11] / M.mPl[13];
    const Slot moon = InitialSlot(11);
    const Slot earth = InitialSlot(13);
    for (int c = 0; c < 6; ++c) {
        const double r = *moon.v[c];
        *moon.v[c] = r / (1 + m);
        *earth.v[c] = -r * m / (1 + m);
    }
    return true;
}

bool SplitMoonBary()
{
    MainState& M = Main;
    if (M.mPl[13] == 0)
        return false;
    const double m = M.mPl[11] / M.mPl[13];
    const Slot moon = InitialSlot(11);
    const Slot earth = InitialSlot(13);
    for (int c = 0; c < 6; ++c)
        *earth.v[c] = -*moon.v[c] * m;
    return true;
}

bool PlaceEarthMoon()
{
    MainState& M = Main;
    if (M.mPl[13] == 0)
        return false;
    const Slot moonHelio = InitialSlot(10);
    const Slot moon = InitialSlot(11);
    const Slot earthHelio = InitialSlot(3);
    const Slot earth = InitialSlot(13);
    for (int c = 0; c < 6; ++c) {
        *moonHelio.v[c] = *moon.v[c] + *earthHelio.v[c];
        *earthHelio.v[c] = *earth.v[c] + *earthHelio.v[c];
    }
    M.mPl[3] = M.mPl[13];
    M.km[3] = M.mSol / M.mPl[13];
    return true;
}

bool InitialDataFromElements(bool bary3, bool earthMoon, bool bary)
{
    MainState& M = Main;
    // 1. Masses from the Sun-to-body ratios.
    for (int i = 0; i <= 10; ++i) {
        if (M.km[i] == 0 || !Finite(M.mSol / M.km[i]))
            return false;
        M.mPl[i] = M.mSol / M.km[i];
    }
    // 2. The Moon and the Earth alone (in the Earth–Moon mode slot 10 carries the Earth-to-Moon ratio and
    // the Moon's mass). Outside that mode "Ксена" keeps the Sun's mass over its own ratio, the mass that a
    // saved and loaded object data file gives it.
    M.km[11] = M.km[10];
    M.mPl[13] = M.mPl[3] / (1 / M.km[11] + 1);
    M.mPl[11] = M.mPl[13] / M.km[11];
    if (earthMoon)
        M.mPl[10] = M.mPl[11];
    if (!Finite(M.mPl[13]) || !Finite(M.mPl[11]))
        return false;
    // 3. Positions of bodies 1..10 from their elements.
    for (int n = 1; n <= 10; ++n) {
        M.Nobj = static_cast<int16_t>(n);
        if (!ElemToPos())
            return false;
        M.X0[n] = M.X[n];
        M.Y0[n] = M.Y[n];
        M.Z0[n] = M.Z[n];
    }
    // 4, 5. Velocities about the Sun; with "Bary3" the central mass of the Sun and the body together.
    M.kodMoon = 0;
    M.kodBary = bary3 ? 2 : 0;
    for (int n = 1; n <= 10; ++n) {
        M.Nobj = static_cast<int16_t>(n);
        if (!ElemToVel())
            return false;
        M.VX0[n] = M.VX[n];
        M.VY0[n] = M.VY[n];
        M.VZ0[n] = M.VZ[n];
    }
    // 6, 7. The Sun at rest at the origin, or placed so that it and body 3 have their centre of mass there.
    const Slot sun = InitialSlot(0);
    const Slot earth = InitialSlot(3);
    if (bary3 && M.mPl[0] == 0)
        return false;
    for (int c = 0; c < 6; ++c)
        *sun.v[c] = bary3 ? -*earth.v[c] * M.mPl[3] / M.mPl[0] : 0;
    Copy(sun, CurrentSlot(0));
    // 8. The Earth–Moon mode: the Moon about the Earth from its elements in slot 10, then split.
    if (earthMoon) {
        M.kodMoon = 1;
        M.Nobj = 10;
        if (!ElemToPos())
            return false;
        M.X0[11] = M.X[10];
        M.Y0[11] = M.Y[10];
        M.Z0[11] = M.Z[10];
        M.kodBary = bary ? 2 : 1;
        if (!ElemToVel())
            return false;
        M.VX0[11] = M.VX[10];
        M.VY0[11] = M.VY[10];
        M.VZ0[11] = M.VZ[10];
        if (!(M.kodBary == 1 ? SplitMoonRel() : SplitMoonBary()) || !PlaceEarthMoon())
            return false;
    }
    // 9. The current state of slot 10 is its initial data.
    Copy(InitialSlot(10), CurrentSlot(10));
    // Slots 11 and 13 carry initial data in the Earth–Moon mode only.
    for (int i = 0; i <= 13; ++i) {
        if (i == 12 || (i > 10 && !earthMoon))
            continue;
        for (const double* v : InitialSlot(i).v)
            if (!Finite(*v))
                return false;
    }
    return true;
}
