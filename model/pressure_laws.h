#pragma once
// The gravity-pressure laws. With the finite gravity speed c on, law kodPgr scales the pull of a source i on
// a receiver k by a factor φ of the pair's motion along the line that joins them, or replaces it
// (Liénard–Wiechert), with the coefficients k1 = kPgr1 and k2 = kPgr2:
//
//   kodPgr  law                    the receiver's acceleration from the pair (m/s²)
//   2       Weber                  −f0 φ D,  φ = 1 − k1 vr² / c² + k2 R ar / c²
//   3       Gerber                 −f0 φ D,  φ = 1 − k1 vr² / Ve² + k2 R ar / Ve²,   Ve = c + vi
//   4       Gerber, closed form    −f0 φ D,  φ = Ve² (k1 vr² + Ve² + k2 R ar − 4 Ve vr) / (Ve − vr)⁴
//   6       "Нурф"                 −f0 φ D,  φ = (1 − k1 vk / c) / (1 − k2 vi / c)
//   7       "Vazivorud"            −f0 φ D,  φ = √(c² + v_k² − 2 c vk) / √(c² + v_i² − 2 c vi)
//   5       Liénard–Wiechert       F ((c² + k1 R Ai − |u|²) (D − u R / c) − Rz R k2 A),
//                                  or with the velocity-only form (flagLV = 1) c² F (D − u R / c),
//                                  Rz = R − vi R / c (m),  F = −G m_i / (Rz³ c²) (1/m²)
//   0, and any other code: no law, the pull −f0 D.
//
// D is the separation of the receiver from the source's trace (m), R = |D|, f0 = G m_i / R^(n+1) the pull
// per metre of separation without a law (1/s², n the exponent PowR; Liénard–Wiechert takes none), vi and vk
// the velocities of the trace and of the receiver along D (m/s; the trace's projected with the signs of the
// source's stage velocity), vr = dR/dt = vk − vi, ar = d²R/dt² (m/s²), v_i and v_k the stage speeds of the
// source and the receiver, u the trace velocity (m/s), A the trace acceleration and Ai its part along D
// (m/s², projected as vi is). What each law's pair table Fik shows, per kilogram of the receiver, is F: f0 φ R
// for the scaled laws (N/kg), F above for Liénard–Wiechert.
//
// What a stage gives a law of the pair (LawInputsReference, one pair; the stages' vector form is
// model/law_stages.inc). With the kinematics at every stage (flagDRdt = 1), from the stage state:
//
//   T = R / c (s),   u = v_i − δ T a_i   (m/s; a_i the kept acceleration, δ the retardation's delay,
//                                          model/retardations.h, 0 while the positions are not retarded)
//   vi = Σ_j sgn(v_i,j) |u_j| D_j / R,   vk = v_k·D / R,   vr = vk − vi                                  (m/s)
//   ar = d²R/dt² by the stage and flagD2R (the four ways; q = 2/h and s = h at stages 2 and 3, q = 1/h and
//        s = 3h/2 at stage 4, h the step):
//        way 0, stage 1, flagD2R = 0     ar = d2Rdt2                          (the kinematics after the step)
//        way 1, stage 1, flagD2R = 1     ar = dVkDt − dViDt
//        way 2, stages 2..4, flagD2R = 0 ar = (vk − dVkPred − vi + dViPred) q
//        way 3, stages 2..4, flagD2R = 1 ar = (d2VkDt s + dVkDtPred) − (d2ViDt s + dViDtPred)            (m/s²)
//   Liénard–Wiechert: the trace acceleration A (m/s²) by the same ways: at stage 1 (ways 0 and 1) A = AXsled ..
//        as the kinematics after the step left it, way 2 A = (u − u_s) q (u_s = VXsled .., the trace velocity
//        they left), way 3 A = A0 + s_A dA_i/dt (A0 = AXsled0 .., s_A = h/2 at stages 2 and 3, h at stage 4,
//        dA_i/dt = dAXdt .. the rate of the source's kept acceleration); Ai = Σ_j sgn(v_i,j) |A_j| D_j / R,
//        and |u|².
// With flagDRdt = 0 the stage takes them as the kinematics after the last step left them: vi = dVi, vk = dVk,
// vr = dRdt, ar = d2Rdt2 (way 0 at every stage), for Liénard–Wiechert u = VXzap .., |u| = Vzap, A = AXsled ..,
// Ai = dAi. The scaled laws take v_i² and v_k² of the stage velocities and f0 = G m_i / R^(n+1).
//
// PressureLaws is the table of the laws: each entry gives the code, the caption of its option in the
// interaction window (Form23), the coefficients that the option puts into its boxes, the scalar reference
// form (the formula as it reads above, for one pair) and the vector form (the stages' arithmetic, for any
// lane type). The window, the stage set-up, the stages' law dispatch and the per-step kinematics all take the
// laws from it (a law's kind, not its code, says what it does with the pull), so a new law is one entry here
// and its rows of the fixed pair in the tests (tests/model/fixed_pair.py, which writes tests/model/fixed_pair.h).

#include <array>
#include <cstdint>
#include <cmath>

#include "model/pull_formulas.h"

// What a law takes of one pair, for the lane type L (a double for the reference form). The kinematics a
// law does not read may be left unset.
template <class L>
struct LawPair {
    L dx, dy, dz;     // D, m
    L R;              // |D|, m
    L f0;             // the pull per metre without a law, 1/s²
    L w;              // G m_i, m³/s²
    L vi, vk, vr, ar; // m/s, m/s, m/s, m/s²
    L si2, sk2;       // v_i², v_k², m²/s²
    L ux, uy, uz;     // u, m/s
    L axs, ays, azs;  // A, m/s²
    L Rvi, RAi;       // R vi (m²/s) and R Ai (m²/s²)
    L u2;             // |u|², m²/s²
};

// What a stage takes of one pair besides its separation D and the settings (the reference form's
// inputs): the stage velocities of the source and the receiver, the source's kept acceleration and its
// rate, G m_i, and the pair's tables as the kinematics after the last step and the stages before left
// them (model/pressure_kinematics.h; the names those of the tables).
struct LawPairState {
    double dx, dy, dz;          // D, m
    double vxi, vyi, vzi;       // v_i, m/s
    double axi, ayi, azi;       // a_i, the kept acceleration, m/s²
    double rxi, ryi, rzi;       // dA_i/dt, m/s³
    double vxk, vyk, vzk;       // v_k, m/s
    double w;                   // G m_i, m³/s²
    double dVi, dVk, dRdt, d2Rdt2;                       // m/s, m/s, m/s, m/s²
    double dViDt, dVkDt, dViPred, dVkPred;               // m/s², m/s², m/s, m/s
    double d2ViDt, d2VkDt, dViDtPred, dVkDtPred;         // m/s³, m/s³, m/s², m/s²
    double VXzap, VYzap, VZzap, Vzap;                    // m/s
    double VXsled, VYsled, VZsled;                       // m/s
    double AXsled0, AYsled0, AZsled0, AXsled, AYsled, AZsled, dAi;  // m/s²
};

// Σ_j sgn(v_j) |x_j| D_j: the projection on D of a trace vector x (a velocity or an acceleration) signed
// as the source's own velocity v, times R (the scalar form of vi R and Ai R above).
inline double SignedAlong(const double (&v)[3], const double (&x)[3], const double (&D)[3])
{
    double s = 0;
    for (int j = 0; j < 3; ++j) s += (v[j] >= 0 ? 1.0 : -1.0) * std::fabs(x[j]) * D[j];
    return s;
}

// The stage and the switches of the kinematics.
struct LawStageWay {
    int stage;       // 1 the start of the step, 2 and 3 the middle, 4 the end
    bool own;        // flagDRdt = 1: the kinematics at every stage
    bool d2r;        // flagD2R = 1
    double delay;    // the retardation's delay δ, 0 while the positions are not retarded
    double h, c, n;  // the step (s), the gravity speed (m/s), the exponent PowR
};

// The law's inputs of the pair by the formulas above, for one pair (the reference form of what the
// stages work out in model/law_stages.inc).
inline LawPair<double> LawInputsReference(const LawPairState& q, const LawStageWay& k)
{
    LawPair<double> p{};
    p.dx = q.dx, p.dy = q.dy, p.dz = q.dz;
    const double R = std::sqrt(p.dx * p.dx + p.dy * p.dy + p.dz * p.dz);
    p.R = R;
    p.w = q.w;
    p.f0 = q.w / std::pow(R, k.n + 1);
    p.si2 = q.vxi * q.vxi + q.vyi * q.vyi + q.vzi * q.vzi;
    p.sk2 = q.vxk * q.vxk + q.vyk * q.vyk + q.vzk * q.vzk;
    const double v[3] = {q.vxi, q.vyi, q.vzi}, D[3] = {q.dx, q.dy, q.dz};
    const double qd = k.stage == 4 ? 1 / k.h : 2 / k.h;
    const double s = k.stage == 4 ? 3 * k.h / 2 : k.h;
    const double sA = k.stage == 4 ? k.h : k.h / 2;
    const int way = !k.own ? 0 : (k.stage == 1 ? (k.d2r ? 1 : 0) : (k.d2r ? 3 : 2));
    double Ai = 0;
    if (k.own) {
        const double T = R / k.c;
        const double a = k.delay;
        p.ux = q.vxi - T * a * q.axi, p.uy = q.vyi - T * a * q.ayi, p.uz = q.vzi - T * a * q.azi;
        p.vi = SignedAlong(v, {p.ux, p.uy, p.uz}, D) / R;
        p.vk = (q.vxk * p.dx + q.vyk * p.dy + q.vzk * p.dz) / R;
        p.vr = p.vk - p.vi;
        p.u2 = p.ux * p.ux + p.uy * p.uy + p.uz * p.uz;
        if (way == 2) {
            p.axs = (p.ux - q.VXsled) * qd, p.ays = (p.uy - q.VYsled) * qd, p.azs = (p.uz - q.VZsled) * qd;
        } else if (way == 3) {
            p.axs = q.AXsled0 + sA * q.rxi, p.ays = q.AYsled0 + sA * q.ryi, p.azs = q.AZsled0 + sA * q.rzi;
        } else {
            p.axs = q.AXsled, p.ays = q.AYsled, p.azs = q.AZsled;
        }
        Ai = SignedAlong(v, {p.axs, p.ays, p.azs}, D) / R;
    } else {
        p.vi = q.dVi, p.vk = q.dVk, p.vr = q.dRdt;
        p.ux = q.VXzap, p.uy = q.VYzap, p.uz = q.VZzap;
        p.u2 = q.Vzap * q.Vzap;
        p.axs = q.AXsled, p.ays = q.AYsled, p.azs = q.AZsled;
        Ai = q.dAi;
    }
    switch (way) {
        case 0: p.ar = q.d2Rdt2; break;
        case 1: p.ar = q.dVkDt - q.dViDt; break;
        case 2: p.ar = (p.vk - q.dVkPred - p.vi + q.dViPred) * qd; break;
        default: p.ar = (q.d2VkDt * s + q.dVkDtPred) - (q.d2ViDt * s + q.dViDtPred); break;
    }
    p.Rvi = p.vi * R;
    p.RAi = Ai * R;
    return p;
}

// The settings every pair of a stage shares.
struct LawConstants {
    double c, k1, k2;
    bool velocityOnly;  // flagLV = 1
    double c2, ic, ic2;  // c², 1/c, 1/c²

    LawConstants(double c_, double k1_, double k2_, bool velocityOnly_)
        : c(c_), k1(k1_), k2(k2_), velocityOnly(velocityOnly_), c2(c_ * c_), ic(1 / c_), ic2(1 / (c_ * c_))
    {
    }
};

// The receiver's acceleration from the pair, s (x, y, z) (m/s²), and F (see above).
template <class L>
struct LawPull {
    L s, x, y, z;
    L F;
    L Rz;  // Rz of Liénard–Wiechert (m); the scaled laws leave R
};

enum class LawKind { kNone, kScales, kReplaces };

// The scaled laws' pull from their factor φ.
template <class L>
__attribute__((always_inline)) inline LawPull<L> ScaledPull(const LawPair<L>& p, L phi)
{
    const L f = p.f0 * phi;
    return {-f, p.dx, p.dy, p.dz, f * p.R, p.R};
}

// An entry of the table: the law's code, what it does with the pull and the coefficients its option puts.
template <int16_t kCode, LawKind kKind, double kK1, double kK2>
struct LawEntry {
    static constexpr int16_t kodPgr = kCode;
    static constexpr LawKind kind = kKind;
    static constexpr double k1 = kK1, k2 = kK2;
};

struct NoPressureLaw : LawEntry<0, LawKind::kNone, 0.0, 0.0> {
    static constexpr const char* caption = "Не учитывать давление гравитации";
    static double Reference(const LawPair<double>&, const LawConstants&) { return 1; }
    template <class L>
    __attribute__((always_inline)) static L Lanes(const LawPair<L>&, const LawConstants&)
    {
        return L{} + 1;
    }
};

struct WeberLaw : LawEntry<2, LawKind::kScales, 0.5, 1.0> {
    static constexpr const char* caption =
        "Вебер   Fik = F0ik * (1 - k1 * (dR/dt)^2  / Vgr^2 + k2 * R * d2R/dt2 /  Vgr^2";
    static double Reference(const LawPair<double>& p, const LawConstants& k)
    {
        return 1 - k.k1 * p.vr * p.vr / (k.c * k.c) + k.k2 * p.R * p.ar / (k.c * k.c);
    }
    template <class L>
    __attribute__((always_inline)) static L Lanes(const LawPair<L>& p, const LawConstants& k)
    {
        return 1 - k.k1 * p.vr * p.vr * k.ic2 + k.k2 * p.R * p.ar * k.ic2;
    }
};

struct GerberLaw : LawEntry<3, LawKind::kScales, 3.0, 6.0> {
    static constexpr const char* caption =
        "Гербер Fik = F0ik * (1 - k1  * (dR/dt)^2 / Ve^2 + k2 * R * d2R/dt2  / Ve^2) ";
    static double Reference(const LawPair<double>& p, const LawConstants& k)
    {
        const double ve = k.c + p.vi;
        return 1 - k.k1 * p.vr * p.vr / (ve * ve) + k.k2 * p.R * p.ar / (ve * ve);
    }
    template <class L>
    __attribute__((always_inline)) static L Lanes(const LawPair<L>& p, const LawConstants& k)
    {
        const L ve = k.c + p.vi, ve2 = ve * ve;
        return 1 - k.k1 * p.vr * p.vr / ve2 + k.k2 * p.R * p.ar / ve2;
    }
};

struct GerberClosedLaw : LawEntry<4, LawKind::kScales, 3.0, 6.0> {
    static constexpr const char* caption =
        "Гербер Fik = F0ik *Ve^2* (Ve^2 + 3*(dR/dt)^2 + 6*R*d2R/dt2 - 4*Ve*dR/dt) / (Ve - dR/dt)^4";
    static double Reference(const LawPair<double>& p, const LawConstants& k)
    {
        const double ve = k.c + p.vi;
        return ve * ve * (k.k1 * p.vr * p.vr + ve * ve + k.k2 * p.R * p.ar - 4 * ve * p.vr) / std::pow(ve - p.vr, 4);
    }
    template <class L>
    __attribute__((always_inline)) static L Lanes(const LawPair<L>& p, const LawConstants& k)
    {
        const L ve = k.c + p.vi, ve2 = ve * ve;
        const L d = ve - p.vr, d2 = d * d;
        return ve2 * (k.k1 * p.vr * p.vr + ve2 + k.k2 * p.R * p.ar - 4 * ve * p.vr) / (d2 * d2);
    }
};

struct LienardWiechertLaw : LawEntry<5, LawKind::kReplaces, 1.0, 1.0> {
    static constexpr const char* caption =
        "Л-В Fik= (F00ik / Rf / Vgr^2) * ((R' - R'*Vik' / Vgr) * (k1*R' * Ai' + Vgr^2 - Vi'^2) - k2*R'*Rf * Ai')";
    static LawPull<double> Reference(const LawPair<double>& p, const LawConstants& k)
    {
        const double c = k.c, R = p.R, vi = p.Rvi / R, Ai = p.RAi / R;
        const double Rz = R - vi * R / c;
        const double F = -p.w / (Rz * Rz * Rz) / (c * c);
        const double ex = p.dx - p.ux * R / c, ey = p.dy - p.uy * R / c, ez = p.dz - p.uz * R / c;
        if (k.velocityOnly) return {c * c * F, ex, ey, ez, F, Rz};
        const double a = c * c + k.k1 * R * Ai - p.u2, b = Rz * R * k.k2;
        return {F, a * ex - b * p.axs, a * ey - b * p.ays, a * ez - b * p.azs, F, Rz};
    }
    // The projections come in times R (Rvi, RAi), so that the force's is the only division.
    template <class L>
    __attribute__((always_inline)) static LawPull<L> Lanes(const LawPair<L>& p, const LawConstants& k)
    {
        const L Rc = p.R * k.ic;
        const L Rz = p.R - p.Rvi * k.ic;
        const L F = (p.w / (Rz * Rz * Rz)) * -k.ic2;
        const L ex = p.dx - p.ux * Rc, ey = p.dy - p.uy * Rc, ez = p.dz - p.uz * Rc;
        if (k.velocityOnly) return {k.c2 * F, ex, ey, ez, F, Rz};
        const L a = (k.k1 * p.RAi + k.c2) - p.u2, b = Rz * p.R * k.k2;
        return {F, a * ex - b * p.axs, a * ey - b * p.ays, a * ez - b * p.azs, F, Rz};
    }
};

struct NurfLaw : LawEntry<6, LawKind::kScales, 1.0, 1.0> {
    static constexpr const char* caption = "Нурф Fik = F0ik * (1 - k1 * Vk / Vgr) / (1 - k2 * Vi / Vgr)";
    static double Reference(const LawPair<double>& p, const LawConstants& k)
    {
        return (1 - k.k1 * p.vk / k.c) / (1 - k.k2 * p.vi / k.c);
    }
    template <class L>
    __attribute__((always_inline)) static L Lanes(const LawPair<L>& p, const LawConstants& k)
    {
        return (1 - k.k1 * p.vk * k.ic) / (1 - k.k2 * p.vi * k.ic);
    }
};

struct VazivorudLaw : LawEntry<7, LawKind::kScales, 0.0, 0.0> {
    static constexpr const char* caption =
        "Vazivorud  Fik = F0ik * sqrt (Vgr^2 + V(k)^2 - 2 * Vgr * Vk) / sqrt (Vgr^2 + Vi^2 - 2 * Vgr * Vi)";
    static double Reference(const LawPair<double>& p, const LawConstants& k)
    {
        const double c = k.c;
        return std::sqrt(c * c + p.sk2 - 2 * c * p.vk) / std::sqrt(c * c + p.si2 - 2 * c * p.vi);
    }
    template <class L>
    __attribute__((always_inline)) static L Lanes(const LawPair<L>& p, const LawConstants& k)
    {
        return LaneSqrt(k.c2 + p.sk2 - 2 * k.c * p.vk) / LaneSqrt(k.c2 + p.si2 - 2 * k.c * p.vi);
    }
};

template <class... Laws>
struct LawList {
    static constexpr int size = sizeof...(Laws);
};

// The table of the laws, in the order of the window's options.
using PressureLaws =
    LawList<NoPressureLaw, WeberLaw, GerberLaw, GerberClosedLaw, LienardWiechertLaw, NurfLaw, VazivorudLaw>;

// The receiver's acceleration from the pair under law Law: the vector form for the lane type L.
template <class Law, class L>
__attribute__((always_inline)) inline LawPull<L> LawPullLanes(const LawPair<L>& p, const LawConstants& k)
{
    if constexpr (Law::kind == LawKind::kReplaces)
        return Law::Lanes(p, k);
    else
        return ScaledPull(p, Law::template Lanes<L>(p, k));
}

// The same by the reference form.
template <class Law>
inline LawPull<double> LawPullReference(const LawPair<double>& p, const LawConstants& k)
{
    if constexpr (Law::kind == LawKind::kReplaces)
        return Law::Reference(p, k);
    else
        return ScaledPull(p, Law::Reference(p, k));
}

// Calls f(Law{}) for the law of code kodPgr; false when no law has that code.
template <class F, class... Laws>
inline bool WithLawOf(int kodPgr, F&& f, LawList<Laws...>)
{
    return ((Laws::kodPgr == kodPgr ? (f(Laws{}), true) : false) || ...);
}
template <class F>
inline bool WithPressureLaw(int kodPgr, F&& f)
{
    return WithLawOf(kodPgr, f, PressureLaws{});
}

// What the law of code kodPgr does with the pull (kNone also for a code no law has).
inline LawKind PressureLawKind(int kodPgr)
{
    LawKind kind = LawKind::kNone;
    WithPressureLaw(kodPgr, [&kind](auto law) { kind = decltype(law)::kind; });
    return kind;
}

// An option of the interaction window: the law's code, caption and the coefficients its click puts.
struct PressureLawOption {
    int16_t kodPgr;
    const char* caption;
    double k1, k2;
};

template <class... Laws>
constexpr std::array<PressureLawOption, sizeof...(Laws)> OptionsOf(LawList<Laws...>)
{
    return {PressureLawOption{Laws::kodPgr, Laws::caption, Laws::k1, Laws::k2}...};
}
inline constexpr std::array<PressureLawOption, PressureLaws::size> kPressureLawOptions = OptionsOf(PressureLaws{});
