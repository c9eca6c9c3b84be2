#include "model/run_setup.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "core/step_check.h"
#include "model/diffur.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
#include "model/retardations.h"
#include "model/run_loop.h"
#include "model/step_caches.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

const char* const kBadData = "Задайте правильно данные";

RunRefusal refuse(const char* text, const char* title)
{
    return RunRefusal{true, text, title};
}

// Planned number of records of the orbit-measurement file; not finite when the inputs give none.
double plannedRecords(bool energy, int32_t objectJ, double godEnd, int32_t god0, double dT0, int16_t nc0)
{
    if (objectJ == 3)
        return 32000;
    // A backward run counts its years back to the end year.
    const double years = std::fabs(godEnd - double(god0));
    if (energy)
        return Fix(years * 1.1 * 365.25 * 24 * 3600 / dT0 / nc0);
    return Fix(3 * years * 365.25 / Main.Period0[objectJ]);
}

// The mass a body carries in the run (the Earth alone and the Moon in the Earth–Moon mode).
double runMass(int b)
{
    if (Main.kodMoon == 1 && b == 3)
        return Main.mPl[13];
    if (Main.kodMoon == 1 && b == 10)
        return Main.mPl[11];
    return Main.mPl[b];
}

double wrapAbove(double a)
{
    return a > 360 ? a - 360 : a;
}

}  // namespace

int32_t ObjectOfFiles(int32_t object)
{
    return Main.kodMoon == 1 ? 11 : object;
}

void ModelWindowDefaults(MainState& m)
{
    m.N1 = 1;
    m.N2 = 2;
    m.kodPgr = NoPressureLaw::kodPgr;
    m.kodDX = VelocityRetardation::kodDX;
    m.flagEfull = 1;
    m.flagDRdt = 1;
    m.flagBaryOut = 0;
    m.flagBaryCur = 0;
    m.kPgr1 = 0;
    m.kPgr2 = 0;
    m.flagTest = 0;
}

int32_t CentreOf(bool sun, bool earth, bool mass)
{
    int32_t c = 15;
    if (sun)
        c = 0;
    if (earth)
        c = 3;
    if (mass)
        c = 14;
    return c;
}

double HistoryLength(double vgr, double dT0)
{
    const double k = CInt(Main.Vsv * 5 * 3600 / vgr / dT0);
    return k < 2 ? 2 : k;
}

bool HistoryServes(const MainState& m)
{
    const auto& x = m.XDX3;
    const bool shaped = x.cols() >= 2 && x.rows() > std::size_t(m.Nobj_max) && m.YDX3.rows() == x.rows() &&
                        m.YDX3.cols() == x.cols() && m.ZDX3.rows() == x.rows() && m.ZDX3.cols() == x.cols();
    return shaped && m.Tmod - m.Tshift <= m.dT0;
}

bool HistoryCanStart(const MainState& m)
{
    return m.Vgr > 0 && m.dT0 > 0 && FitsInt16(HistoryLength(m.Vgr, m.dT0));
}

void StartHistory()
{
    MainState& m = Main;
    const int nMax = m.Nobj_max;
    Stat.kmax = static_cast<int16_t>(HistoryLength(m.Vgr, m.dT0));
    const std::size_t points = std::size_t(Stat.kmax) + 1;
    for (DynMat<double>* h : {&m.XDX3, &m.YDX3, &m.ZDX3, &m.Xk, &m.Yk, &m.Zk})
        h->redim(std::size_t(nMax) + 1, points);
    for (int b = 0; b <= nMax; ++b)
        for (std::size_t u = 0; u < points; ++u) {
            m.XDX3(b, u) = m.X[b] - m.dT0 * m.VX[b] * double(u);
            m.YDX3(b, u) = m.Y[b] - m.dT0 * m.VY[b] * double(u);
            m.ZDX3(b, u) = m.Z[b] - m.dT0 * m.VZ[b] * double(u);
        }
    m.Tshift = m.Tmod;
}

RunRefusal CheckRunSettings(const RunSettings& s)
{
    // The object first: nothing else is read for a wrong one.
    if (s.object < ObjectRange(s.measure).lo || s.object > ObjectRange(s.measure).hi)
        return ObjectRefusal(s.measure);
    if (!s.countRefusal.empty())
        return RunRefusal{true, s.countRefusal, "Orvane7"};
    if (!s.numbersOk)
        return refuse(kBadData, "Orvane7");
    if (!RetardationKnown(Main.kodDX))
        return refuse(kBadData, "Orvane7");
    if (const RunRefusal year = EndYearRefusal(s.godEnd); year.refused)
        return year;

    // Gravity speed: zero or negative where something divides by it, or too slow for the bodies.
    const double vgr = s.vgrFactor * Main.Vsv;
    const bool dx3 = RetardationTraitsOf(Main.kodDX).storedHistory;
    const RunRefusal speed = GravitySpeedRefusal(s.vgrFactor, s.finiteSpeed, s.oto, dx3, FastestStartSpeed(s.model));
    if (speed.refused)
        return speed;
    if (s.model)
        if (const RunRefusal law =
                LienardWiechertRefusal(s.vgrFactor, s.finiteSpeed, s.oto, LienardWiechertStartSpeed(s.powR));
            law.refused)
            return law;

    // Step and output interval: the run divides by them and counts with them.
    if (s.nc0 <= 0 || !RunStepsMove(s.dT0, s.stepDiv, 0, 0, Main.JDstart, s.backward ? -1 : 1))
        return refuse(kBadData, "Orvane7");
    if (dx3 && !FitsInt16(HistoryLength(vgr, s.dT0)))
        return RunRefusal{true, LongHistoryText(s.vgrFactor, s.dT0), "Orvane7"};

    if (!s.model) {
        if (s.energy && Main.kodMoon == 1)
            return refuse("В имитаторах энергия системы считается только для Луны вместе с Землей\n"
                          "      (если надо то задайте на форме 1 движение Луны и Земли совместное)",
                          "Orvane7.0");
        if (!s.simJpl2 && (Main.kodMoon == 1 || s.object == 0 || s.object == 10))
            return refuse("     В имитаторах New0 и JPL0 не может быть номер объекта 0 или 10\n"
                          "и не может быть задано на форме 1 отдельно движение Луны и Земли",
                          "Orvane7");
        if (s.simJpl2 && Main.kodMoon == 0 && s.object == 10)
            return refuse("     В имитаторе JPL2 объектом 10 может быть только Луна\n"
                          "(если надо то задайте на форме 1 отдельно движение Луны и Земли)",
                          "Orvane7");
    } else {
        // The equations of motion divide by the masses of the included bodies.
        for (int b = 0; b <= Main.Nobj_max; ++b) {
            const double m = runMass(b);
            if (Main.ObjOn[b] == 1 && (m == 0 || !std::isfinite(m)))
                return refuse(kBadData, "Orvane7");
        }
    }
    // The barycentre divides by the mass of the included bodies.
    bool anyIncluded = false;
    for (int b = 0; b <= (s.model ? Main.Nobj_max : Main.Nobj_max - 1); ++b)
        anyIncluded = anyIncluded || Main.ObjOn[b] == 1;
    if (!anyIncluded)
        return refuse(kBadData, "Orvane7");

    // The Earth measured from the Earth has no direction.
    if (s.object == 3 && CentreOf(s.centreSun, s.centreEarth, s.centreMass) == 3)
        return refuse(kBadData, "Orvane7");

    // The start date and the planned number of records of the orbit-measurement file.
    Main.ErrDate = 0;
    JDToDate(Main.JDstart);
    if (Main.ErrDate == 1)
        return RunRefusal{true, {}, {}};
    const int32_t objectJ = ObjectOfFiles(s.object);
    const double records = plannedRecords(s.energy, objectJ, s.godEnd, Main.God, s.dT0, s.nc0);
    if (!FitsInt32(records))
        return refuse(kBadData, "Orvane7");
    const int16_t napr = s.backward ? -1 : 1;
    const int32_t godEnd = static_cast<int32_t>(s.godEnd);  // within the calendar's years (EndYearRefusal)
    if (s.endAtYear && !s.testMode && EndYearPassed(Main.God, godEnd, napr))
        return RunRefusal{true, EndYearPassedText(godEnd, Main.God, napr), kRunDateTitle};
    return {};
}

bool StartRun(const RunSettings& s)
{
    Main.Nvyb = s.object;
    Main.kodStop = 0;
    Main.flagNode = 0;
    Main.flagWin = 0;
    Main.kodWin = 2;
    Main.kodModel = s.model ? 1 : 0;
    Main.kodOTO = s.oto ? 1 : 0;
    Main.kodJPL2 = s.simJpl2 ? 1 : 0;
    Main.Napr = s.backward ? -1 : 1;
    Main.kodVgr = s.finiteSpeed ? 1 : 0;
    Main.flagTest = s.testMode ? 1 : 0;

    ApplyGravitySpeed(s.vgrFactor);
    Main.PowR = s.powR;

    Main.MdAlfa = s.mdAlfa;
    Main.MT = s.mt;
    Main.Mx = s.mx;
    Main.dY = s.dY;
    Main.Nfile = s.nfile;
    Stat.Nobor = 0;
    Main.Nstep = 0;
    Main.kBright = 1;
    Main.dT0 = s.dT0;
    Main.dT = Main.dT0;
    Main.NC0 = s.nc0;
    Main.StepDiv = s.stepDiv;
    Main.dTprev = Main.dT;

    Main.JD = Main.JDstart;
    JDToDate(Main.JDstart);
    Main.God0 = Main.God;
    Main.Mes0 = Main.Mes;
    Main.Den0 = Main.Den;
    Main.GodEnd = static_cast<int32_t>(s.godEnd);  // within the calendar's years (EndYearRefusal)
    Main.JDjpl = Main.JD;
    Main.ModelDate.Start(Main.JDjpl);

    Main.Tperih = 0;
    Main.Tmod = 0;
    Main.TgZ = 0;
    Main.Tshift = 0;

    if (s.measure) {
        const int n = s.object;
        Main.AlfaP = Stat.ParOrb0(1, n) * Main.kUgol;
        Main.AlfaU = Stat.ParOrb0(2, n) * Main.kUgol;
        Main.Betta = Stat.ParOrb0(3, n);
        Main.Eks = Stat.ParOrb0(4, n);
        Main.Rv[n] = Stat.ParOrb0(5, n);
        Main.Lmin = (1 - Main.Eks) * Main.Rv[n];
        Main.Lmax = (1 + Main.Eks) * Main.Rv[n];
        Main.AlfaPref = Main.AlfaP;
        Main.AlfaUref = Main.AlfaU;
        Main.BettaRef = Main.Betta;
        Main.EksRef = Main.Eks;
        Main.RsrRef = Main.Rv[n];
        Main.dAlfa = s.dAlfa;
        Main.AlfaPmax = wrapAbove(Main.AlfaP + 45);
        Main.AlfaPmin = Main.AlfaP - 45;
        Main.AlfaUmax = wrapAbove(Main.AlfaU + Main.dAlfa);
        Main.AlfaUmin = Main.AlfaU - Main.dAlfa;
        Main.Prec100 = wrapAbove(Main.AlfaP + 180 + 45);
        Main.AlfaAmin = wrapAbove(Main.AlfaP + 180 - 45);
        Main.AlfaU2max = wrapAbove(Main.AlfaU + 180 + Main.dAlfa);
        Main.AlfaU2min = wrapAbove(Main.AlfaU + 180 - Main.dAlfa);
        if (Main.AlfaPmin < 0)
            Main.AlfaPmin += 360;
        if (Main.AlfaUmin < 0)
            Main.AlfaUmin += 360;
    }

    if (s.model) {
        Main.NameTab = s.oto ? "OTO  " : "КЛАССИКА  ";
        static const char* const tags[] = {" NEW0", " JPL0", " FILE", " SCREEN", " DOX0", " JPL2", ""};
        Main.NameTab += tags[static_cast<int>(s.source)];
    } else {
        MassJPL();
        Main.NobjJ = ObjectOfFiles(s.object);
        const std::string objectJ = std::to_string(Main.NobjJ);
        if (!s.simJpl2) {
            if (s.simNew0) {
                MassNew0();
                Main.NameTab = "NEW_0";
                Main.PathRas = "\\NEW\\Orvane" + objectJ + "Nab.txt";
            } else {
                Main.NameTab = "JPL_0";
                Main.PathRas = "\\JPL\\Orvane" + objectJ + "Nab.txt";
            }
        } else {
            Main.NameTab = "JPL_DE405 ";
            Main.PathRas = "\\JPL\\Orvane" + objectJ + "Nab.txt";
            JplClose();
            Main.JD = Main.JDstart;
            // A date that no installed file holds, or whose file is missing or damaged: the reader says so,
            // naming the file.
            if (JplLoad() != JplLoadResult::Loaded)
                return false;
        }
    }

    if (Main.kodMoon == 1) {
        Main.mPl[3] = Main.mPl[13];
        Main.mPl[10] = Main.mPl[11];
    }
    return true;
}

namespace {

template <typename... T>
void Zero(T&... t)
{
    ((t = T{}), ...);
}

// What the steps carry from one step to the next starts from the run's own initial state, never from the
// run before: the kept accelerations AX .. AZ (and the previous step's, AXpred ..) are Newton's pull at
// the initial positions, the rates, trace values and angles of the laws are 0 (a model run with a law
// then works its kinematics out at the start, StartLawTables in BuildRunState).
void StartCarriedValues()
{
    MainState& m = Main;
    Zero(m.Alfaik, m.Bettaik, m.AlfaVX, m.AlfaVY, m.BettaVZ, m.dAlfaVXi, m.dAlfaVYi, m.dBettaVZi, m.dAlfaVXk,
         m.dAlfaVYk, m.dBettaVZk);
    Zero(m.dVXi, m.dVYi, m.dVZi, m.dVXk, m.dVYk, m.dVZk, m.dVi, m.dVk, m.dViPred, m.dVkPred, m.dViDt, m.dVkDt,
         m.dViDtPred, m.dVkDtPred, m.d2ViDt, m.d2VkDt, m.dRdt, m.d2Rdt2);
    Zero(m.dAXdt, m.dAYdt, m.dAZdt, m.AXsled, m.AYsled, m.AZsled, m.AXsled0, m.AYsled0, m.AZsled0, m.dAXi, m.dAYi,
         m.dAZi, m.dAi);
    Zero(m.VXsled, m.VYsled, m.VZsled, m.VXzap, m.VYzap, m.VZzap, m.Vzap, m.Rzap);
    FlatBodies y{};
    for (int b = 0; b < kBodies; ++b) {
        y.x[b] = m.X[b];
        y.y[b] = m.Y[b];
        y.z[b] = m.Z[b];
    }
    PrepareStages();
    FlatAccel a{};
    NewtonAccelerations(y, a);
    for (int b = 0; b < kBodies; ++b) {
        m.AX[b] = m.AXpred[b] = a.x[b];
        m.AY[b] = m.AYpred[b] = a.y[b];
        m.AZ[b] = m.AZpred[b] = a.z[b];
    }
}

}  // namespace

void BuildRunState(const RunSettings& s)
{
    const int nMax = Main.Nobj_max;

    // Positions, velocities with the system's own velocity and the direction of time, the pair memories.
    for (int b = 0; b <= nMax; ++b) {
        Main.X[b] = Main.X0[b];
        Main.Y[b] = Main.Y0[b];
        Main.Z[b] = Main.Z0[b];
        Main.VX[b] = (1000 * Main.VXsys + Main.VX0[b]) * Main.Napr;
        Main.VY[b] = (1000 * Main.VYsys + Main.VY0[b]) * Main.Napr;
        Main.VZ[b] = (1000 * Main.VZsys + Main.VZ0[b]) * Main.Napr;
        Main.Xsled[b] = Main.X[b];
        Main.Ysled[b] = Main.Y[b];
        Main.Zsled[b] = Main.Z[b];
        for (int k = 0; k <= nMax; ++k) {
            if (k == b)
                continue;
            Main.dViPred(b, k) = 0;
            Main.dVkPred(b, k) = 0;
            Main.dViDt(b, k) = 0;
            Main.dVkDt(b, k) = 0;
        }
    }

    StartCarriedValues();
    InvalidateStepCaches();  // a new run keeps nothing of the step of another
    // A law's first step takes the speeds and rates of the motion through the initial state.
    StartLawTables(StageLayout());

    // The history of positions for the stored-history retardation; a run without it keeps none of another.
    if (RetardationTraitsOf(Main.kodDX).storedHistory)
        StartHistory();
    else
        for (DynMat<double>* h : {&Main.XDX3, &Main.YDX3, &Main.ZDX3}) h->clear();

    // State vector, distances, speeds, energy, momentum and the barycentre of bodies 0..B.
    Main.E0sys = 0;
    Main.M0sys = 0;
    Main.mSum = 0;
    for (int j = 16; j <= 17; ++j)
        Main.X[j] = Main.Y[j] = Main.Z[j] = 0;
    const int last = Main.kodModel == 1 ? nMax : nMax - 1;
    const BodyRows rows = BodyRowsOf(Main);
    Main.YintLow = {};  // a new run's state has no low parts (model/run_loop.h)
    for (int b = 0; b <= last; ++b) {
        const double w = Main.ObjOn[b] * Main.mPl[b];
        if (b < kBodies)  // the state vector holds bodies 0..10 (StateIndex)
            for (int c = 0; c < 6; ++c) Main.Yint[StateIndex(c, b)] = rows[c][b];
        Main.Rcen0[b] = std::sqrt((Main.X[b] - Main.X[0]) * (Main.X[b] - Main.X[0]) +
                                  (Main.Y[b] - Main.Y[0]) * (Main.Y[b] - Main.Y[0]) +
                                  (Main.Z[b] - Main.Z[0]) * (Main.Z[b] - Main.Z[0]));
        Main.Vabs[b] = std::sqrt(Main.VX[b] * Main.VX[b] + Main.VY[b] * Main.VY[b] + Main.VZ[b] * Main.VZ[b]);
        Main.M0sys += w * ((Main.VY[b] - Main.VY[0]) * (Main.X[b] - Main.X[0]) -
                           (Main.VX[b] - Main.VX[0]) * (Main.Y[b] - Main.Y[0]));
        Main.E0sys += w * Main.Vabs[b] * Main.Vabs[b] / 2;
        Main.mSum += w;
        Main.X[16] += w * Main.X[b];
        Main.Y[16] += w * Main.Y[b];
        Main.Z[16] += w * Main.Z[b];
        Main.X[17] += w * Main.VX[b];
        Main.Y[17] += w * Main.VY[b];
        Main.Z[17] += w * Main.VZ[b];
    }
    Main.X[14] = Main.X[16] / Main.mSum;
    Main.Y[14] = Main.Y[16] / Main.mSum;
    Main.Z[14] = Main.Z[16] / Main.mSum;
    Main.VX[14] = Main.X[17] / Main.mSum;
    Main.VY[14] = Main.Y[17] / Main.mSum;
    Main.VZ[14] = Main.Z[17] / Main.mSum;

    // Refined energy and momentum: the mutual potential energy of the planets, the momentum about the
    // barycentre. A pair that does not interact adds nothing (also when its bodies coincide).
    if (s.energy && Main.flagEfull == 1) {
        for (int i = 1; i <= last; ++i)
            for (int k = 1; k <= last; ++k) {
                if (i == k || Main.PairOn(i, k) == 0)
                    continue;
                const double dx = Main.X[k] - Main.X[i], dy = Main.Y[k] - Main.Y[i], dz = Main.Z[k] - Main.Z[i];
                const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
                Main.E0sys -= Main.PairOn(i, k) * Main.gamma * Main.mPl[i] * Main.mPl[k] / r / 2;
            }
        Main.M0sys = 0;
        for (int b = 0; b <= last; ++b) {
            const double w = Main.ObjOn[b] * Main.mPl[b];
            Main.M0sys += w * ((Main.VY[b] - Main.VY[14]) * (Main.X[b] - Main.X[14]) -
                               (Main.VX[b] - Main.VX[14]) * (Main.Y[b] - Main.Y[14]));
        }
    }

    // Centre, period and the planned number of records.
    Main.X[15] = Main.Y[15] = Main.Z[15] = 0;
    Main.Ncentr = CentreOf(s.centreSun, s.centreEarth, s.centreMass);
    Main.DZpred = Main.Z[Main.Nvyb] - Main.Z[Main.Ncentr];
    Main.NobjJ = ObjectOfFiles(Main.Nvyb);
    Main.Period = Main.Period0[Main.NobjJ];
    Main.PeriodRef = Main.Period;
    Stat.NP1max = static_cast<int32_t>(
        plannedRecords(s.energy, Main.NobjJ, Main.GodEnd, Main.God0, Main.dT0, Main.NC0));
}

bool RunStepsMove(double dT0, int16_t stepDiv, double tmod, double tgz, double jd, int16_t napr)
{
    if (!(dT0 > 0) || stepDiv <= 0)
        return false;
    const double sign = napr < 0 ? -1.0 : 1.0;
    for (const double h : {dT0, dT0 / stepDiv})
        if (!StepMoves(tmod, h) || !StepMovesDate(tgz, jd, sign * h, Main.sekD))
            return false;
    return true;
}

void ApplyGravitySpeed(double factor)
{
    Main.Vgr = factor * Main.Vsv;
}

namespace {

double fastestSpeed(bool model, const auto& objOn, const auto& speedOf)
{
    double vmax = 0;
    for (int b = 0; b <= (model ? Main.Nobj_max : Main.Nobj_max - 1); ++b)
        if (objOn[b] == 1)
            vmax = std::max(vmax, speedOf(b));
    return vmax;
}

}  // namespace

double FastestStartSpeed(bool model)
{
    const MainState& m = Main;
    return fastestSpeed(model, m.ObjOn, [&m](int b) {
        return std::sqrt(std::pow(1000 * m.VXsys + m.VX0[b], 2) + std::pow(1000 * m.VYsys + m.VY0[b], 2) +
                         std::pow(1000 * m.VZsys + m.VZ0[b], 2));
    });
}

double FastestRunSpeed(const MainState& run)
{
    return fastestSpeed(run.kodModel == 1, run.ObjOn, [&run](int b) {
        return std::sqrt(run.VX[b] * run.VX[b] + run.VY[b] * run.VY[b] + run.VZ[b] * run.VZ[b]);
    });
}

CountRange ObjectRange(bool measure)
{
    return {measure ? 1 : 0, 10};
}

RunRefusal ObjectRefusal(bool measure)
{
    const CountRange r = ObjectRange(measure);
    const std::string range = " должен быть от " + std::to_string(r.lo) + " до " + std::to_string(r.hi);
    return measure ? RunRefusal{true, "Номер планеты для вычисления параметров" + range, "Orvane7"}
                   : RunRefusal{true, "номер объекта" + range, "Orvane7.0"};
}

const char* GravitySpeedText(double speed)
{
    return speed < 0 ? "Надо задать скорость гравитации больше нуля" : "Надо задать скорость гравитации отличную от нуля";
}

namespace {

// x > 0 rounded up to four significant digits: a factor typed above it is above x.
double UpToFourDigits(double x)
{
    const double r = RoundSignificant(x, 4);
    if (r >= x)
        return r;
    return RoundSignificant(r + std::pow(10.0, std::floor(std::log10(r)) - 3), 4);
}

// A speed in m/s as the messages show it: km/s to three decimals (four significant digits where they show
// fewer). A speed below the normal numbers (1e-320 of the speed of light) has too few bits for its digits to
// round to four: it is rounded scaled up by 10^200, and its exponent moved back.
std::string KmPerSecond(double speed)
{
    const double km = speed / 1000;
    if (km == 0 || std::fabs(km) >= std::numeric_limits<double>::min())
        return RoundText(km, 3);
    const std::string scaled = RoundText(km * 1e200, 3);
    const std::size_t e = scaled.find('E');
    return scaled.substr(0, e) + "E-" + std::to_string(200 - std::stoi(scaled.substr(e + 1)));
}

std::string FactorAbove(double speed, double vsv)
{
    return "задайте множитель больше " + NumText(UpToFourDigits(speed / vsv));
}

}  // namespace

double LeastGravitySpeed()
{
    static const double least = [] {
        double v = 1 / std::sqrt(std::numeric_limits<double>::max());
        while (!std::isfinite(1 / (v * v)))
            v = std::nextafter(v, std::numeric_limits<double>::infinity());
        return v;
    }();
    return least;
}

std::string SlowGravitySpeedText(double vgr, double fastest, double vsv)
{
    return "Скорость гравитации " + KmPerSecond(vgr) + " км/с не больше скорости самого быстрого тела " +
           KmPerSecond(fastest) + " км/с: " + FactorAbove(fastest, vsv);
}

std::string SmallGravitySpeedText(double vgr, double least, double vsv)
{
    return "Скорость гравитации " + KmPerSecond(vgr) +
           " км/с так мала, что время пути гравитации выходит за пределы чисел: " + FactorAbove(least, vsv);
}

RunRefusal GravitySpeedRefusal(double factor, bool finiteSpeed, bool oto, bool dx3, double vmax)
{
    const double vgr = factor * Main.Vsv;
    if (!std::isfinite(vgr))
        return refuse(kBadData, "Orvane7");
    const bool used = finiteSpeed || oto;
    if (vgr < 0 || (vgr == 0 && (used || dx3))) {
        if (vgr < 0 || finiteSpeed || !oto)
            return refuse(GravitySpeedText(vgr), "Orvane7mmm");
        return refuse("Скорость гравитации в ОТО не может быть равна нулю", "Orvane7mmm");
    }
    if (!used || (vgr > vmax && std::isfinite(1 / (vgr * vgr))))
        return {};
    // A positive speed that does not serve: told with the speed it needs.
    if (vgr <= vmax && vmax >= LeastGravitySpeed())
        return RunRefusal{true, SlowGravitySpeedText(vgr, vmax, Main.Vsv), "Orvane7mmm"};
    return RunRefusal{true, SmallGravitySpeedText(vgr, LeastGravitySpeed(), Main.Vsv), "Orvane7mmm"};
}

std::string LongHistoryText(double factor, double dT0)
{
    const double vsv = Main.Vsv;
    // The least factor whose history fits, up to four significant digits: the count rounds to 32767 below
    // 32767,5 points.
    double least = UpToFourDigits(vsv * 5 * 3600 / 32767.5 / dT0 / vsv);
    while (!FitsInt16(HistoryLength(least * vsv, dT0)))
        least = UpToFourDigits(std::nextafter(least, std::numeric_limits<double>::infinity()));
    return "Массив для DX3 из " + NumText(HistoryLength(factor * vsv, dT0)) + " точек больше 32767 точек: " +
           "задайте множитель больше " + NumText(least) + " (или шаг больше)";
}

double LienardWiechertLeastSpeed(const double* x, const double* y, const double* z, const double* ax,
                                 const double* ay, const double* az)
{
    const MainState& m = Main;
    if (PressureLawKind(m.kodPgr) != LawKind::kReplaces || m.flagLV == 1)
        return 0;
    const double k = std::max(std::fabs(m.kPgr1), std::fabs(m.kPgr2));
    double ra = 0;
    for (int i = 0; i < kBodies; ++i)
        for (int r = 0; r < kBodies; ++r)
            if (r != i && m.PairOn(i, r) != 0)
                ra = std::max(ra, std::hypot(x[r] - x[i], y[r] - y[i], z[r] - z[i]) *
                                      std::hypot(ax[i], ay[i], az[i]));
    return std::sqrt(16 * k * ra);
}

double LienardWiechertStartSpeed(double powR)
{
    const MainState& m = Main;
    const PullExponent n = PullExponentOf(powR);
    double ax[kBodies] = {}, ay[kBodies] = {}, az[kBodies] = {};
    for (int i = 0; i < kBodies; ++i)
        for (int r = 0; r < kBodies; ++r)
            if (r != i && m.PairOn(i, r) != 0) {
                const double dx = m.X0[r] - m.X0[i], dy = m.Y0[r] - m.Y0[i], dz = m.Z0[r] - m.Z0[i];
                const double r2 = SquaredLength(dx, dy, dz);
                const double f = PullPerMetre(m.gamma * m.mPl[i], r2, std::sqrt(r2), n);
                ax[r] = Pulled(ax[r], f, dx);
                ay[r] = Pulled(ay[r], f, dy);
                az[r] = Pulled(az[r], f, dz);
            }
    return LienardWiechertLeastSpeed(m.X0.data(), m.Y0.data(), m.Z0.data(), ax, ay, az);
}

RunRefusal LienardWiechertRefusal(double factor, bool finiteSpeed, bool oto, double least)
{
    const double vgr = factor * Main.Vsv;
    if (!finiteSpeed || oto || !(vgr < least) || !std::isfinite(least))
        return {};
    return RunRefusal{true,
                      "Скорость гравитации " + KmPerSecond(vgr) +
                          " км/с мала для закона Л-В: его члены ускорения следа перевешивают Vgr^2: " +
                          FactorAbove(least, Main.Vsv),
                      "Orvane7mmm"};
}

RunRefusal EndYearRefusal(double godEnd)
{
    if (godEnd >= kCalendarYears.first && godEnd <= kCalendarYears.last)
        return {};
    return RunRefusal{true, "Год окончания " + NumText(godEnd) + " вне пределов " + kCalendarYears.Text(), "Orvane7"};
}

RunRefusal IntervalRefusal(const IntervalSettings& s, const MainState& run, int16_t napr)
{
    if (!s.dT0Ok || !s.stepDivOk || !s.nc0Ok || (s.godEndRead && !s.godEndOk) || (s.powRRead && !s.powROk) ||
        (s.speedRead && !s.speedOk))
        return refuse(kBadData, "Orvane7");
    if (s.godEndRead)
        if (const RunRefusal year = EndYearRefusal(s.godEnd); year.refused)
            return year;
    // A speed is checked when it changes the run's (a new value, or the finite speed switched on): the run
    // goes on with the speed it has whatever its bodies do meanwhile.
    const bool speedChanged = s.vgrFactor * Main.Vsv != run.Vgr || (s.finiteSpeed && run.kodVgr != 1);
    if (s.speedRead && speedChanged) {
        const RunRefusal speed =
            GravitySpeedRefusal(s.vgrFactor, s.finiteSpeed, run.kodOTO == 1,
                                RetardationTraitsOf(run.kodDX).storedHistory, FastestRunSpeed(run));
        if (speed.refused)
            return speed;
        if (run.kodModel == 1)
            if (const RunRefusal law = LienardWiechertRefusal(
                    s.vgrFactor, s.finiteSpeed, run.kodOTO == 1,
                    LienardWiechertLeastSpeed(run.X.data(), run.Y.data(), run.Z.data(), run.AX.data(), run.AY.data(),
                                              run.AZ.data()));
                law.refused)
                return law;
    }
    if (s.nc0 <= 0 || !RunStepsMove(s.dT0, s.stepDiv, run.Tmod, run.TgZ, run.JDjpl, napr))
        return refuse(kBadData, "Orvane7");
    return {};
}

bool IntervalSettingsServe(const IntervalSettings& s, const MainState& run, int16_t napr)
{
    return !IntervalRefusal(s, run, napr).refused;
}

bool ApplyIntervalSettings(const IntervalSettings& s, int16_t napr)
{
    if (!IntervalSettingsServe(s, Main, napr))
        return false;
    Main.dT0 = s.dT0;
    Main.StepDiv = s.stepDiv;
    Main.NC0 = s.nc0;
    if (s.godEndRead)
        Main.GodEnd = static_cast<int32_t>(s.godEnd);  // within the calendar's years (EndYearRefusal)
    if (s.powRRead)
        Main.PowR = s.powR;
    if (s.speedRead)
        ApplyGravitySpeed(s.vgrFactor);
    return true;
}
