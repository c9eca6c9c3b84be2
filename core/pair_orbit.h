#pragma once
// Two bodies by Newton's law: the equations of motion, the classical fourth-order Runge–Kutta step, and the
// apse windows that measure the orbit of one body about the other (or about their centre of mass) at every
// apse and ascending node, with the step divided inside the windows around them. The orbit check of the
// startup window, the Earth–Moon check and the two-body bench each keep their own run state (a PairState,
// an ApseWindows, their clock and counters) and call these; nothing here reads or writes the shared state.
//
// State of the pair, 1-based (index 0 unused): y1..y3 = r_c, y4..y6 = r_b, y7..y9 = v_c, y10..y12 = v_b, with
// c the central body and b the body measured. Units: m, m/s, kg, s, G in m³ kg⁻¹ s⁻²; angles in degrees unless
// named otherwise.
//
// Equations of motion (PairPull):
//   d = r_b − r_c,   F = G m_b m_c / |d|²                               (N)
//   dr_c/dt = v_c,   dr_b/dt = v_b                                      (m/s)
//   dv_b/dt = −F d / (|d| m_b),   dv_c/dt = +F d / (|d| m_c)            (m/s²)
// Runge–Kutta step of h seconds for dy/dt = f(y) (PairRungeKutta):
//   k1 = h f(y),  k2 = h f(y + k1/2),  k3 = h f(y + k2/2),  k4 = h f(y + k3)
//   y(t + h) = y + (k1 + 2 k2 + 2 k3 + k4) / 6
// Energy and angular momentum of the pair (PairEnergy, PairMoment):
//   E = G m_b m_c (1/r0 − 1/|d|) + m_b v_b²/2 + m_c v_c²/2             (J; r0 the separation at the start,
//                                                      the first term 0 at |d| = r0, so the start's E is kinetic)
//   K = m_b [d_x (v_b − v_c)_y − d_y (v_b − v_c)_x]                      (kg m²/s)
// b seen from the origin (PairFromOrigin): ρ = d from c, ρ = d m_c / (m_b + m_c) from the centre of mass;
//   longitude λ of (ρ_x, ρ_y) in [0°, 360°), latitude β = atan(ρ_z / √(ρ_x² + ρ_y²)), distance R = |ρ| (m).
// Apse windows (ApseWindows::Step, after every step):
//   - a passage between two steps lies at the mean λm of λ before and after the step (PassageMean);
//   - ascending node: ρ_z turns from ≤ 0 to another sign; Ω = λm;
//   - the apse window is ϖ_ref ± 45° at the start, then λm ± Δα about the last apse seen; the node window is
//     Ω_ref ± Δα (moved to Ω ± Δα at each node where the run asks for it). Inside the apse window until its
//     apse is passed, inside the node window and beyond 359° the next step is h0 / n, elsewhere h0 (s);
//   - apse: the first step inside its window after which R did not fall. Its longitude in the orbit plane,
//     counted from the node through ψ = λm − Ω in (0°, 360°] at b's latitude β, with the inclination i taken
//     as the largest |β| since the last apse:
//       x = R cos β cos ψ,   y = R cos β sin ψ / cos i,   ϖ = Ω + λ(x, y)
//     and the orbit since the last apse: a = (R_max + R_min) / 2 (m), e = 1 − R_min / a.

#include <array>
#include <cmath>
#include <cstdint>

using PairState = std::array<double, 13>;
using PairVector = std::array<double, 3>;

// The derivative f = dy/dt of the pair under Newton's pull. False when the bodies are at one point or a value
// is not a finite number.
bool PairPull(const PairState& y, PairState& f, double mb, double mc, double G);

// One Runge–Kutta step of h on y with the right-hand side rhs(const PairState& y, PairState& f) -> bool. False,
// leaving y as it was, when a stage's right-hand side fails or the new state is not finite.
template <class Rhs>
bool PairRungeKutta(PairState& y, double h, Rhs&& rhs)
{
    // Index 0 is carried over and never read; the stages fill 1..12.
    PairState f, s, k1, k2, k3;
    s[0] = y[0];
    if (!rhs(y, f))
        return false;
    for (int i = 1; i <= 12; ++i) {
        k1[i] = h * f[i];
        s[i] = y[i] + k1[i] / 2;
    }
    if (!rhs(s, f))
        return false;
    for (int i = 1; i <= 12; ++i) {
        k2[i] = h * f[i];
        s[i] = y[i] + k2[i] / 2;
    }
    if (!rhs(s, f))
        return false;
    for (int i = 1; i <= 12; ++i) {
        k3[i] = h * f[i];
        s[i] = y[i] + k3[i];
    }
    if (!rhs(s, f))
        return false;
    bool finite = true;
    for (int i = 1; i <= 12; ++i) {
        s[i] = y[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + h * f[i]) / 6;
        finite = finite && std::isfinite(s[i]);
    }
    if (!finite)
        return false;
    y = s;
    return true;
}

double PairDistance(const PairState& y);
double PairEnergy(const PairState& y, double mb, double mc, double G, double r0);
double PairMoment(const PairState& y, double mb);
PairVector PairFromOrigin(const PairState& y, double mb, double mc, bool fromCentreOfMass);

// A longitude L inside the window [lo, hi] of degrees 0..360; a window with hi <= lo lies across 0.
bool InLongitudeWindow(double L, double lo, double hi);
// The window of longitudes c ± w (degrees): lo taken into the turn when below 0, hi when above 360.
void WindowAbout(double c, double w, double& lo, double& hi);

// The mean of two longitudes of successive steps:
//   OneTurn    across 0 when they lie more than half a turn apart, reduced to [0, 360) (MeanLongitude);
//   AcrossZero (λ1 + λ2)/2, less 180 when they lie more than 5° apart (a step moves a body by far less), not
//              reduced: a passage a hair before 0 keeps its small negative longitude.
enum class PassageMean : uint8_t { OneTurn, AcrossZero };
double PassageLongitude(PassageMean rule, double previous, double current);

struct ApseSettings {
    double dAlfa = 1;   // half-width of the node window and of the apse windows after the first, degrees
    double kUgol = 0;   // degrees per radian
    PassageMean mean = PassageMean::OneTurn;
    bool nodeWindowFollows = false;  // the node window moves to each node measured
};

class ApseWindows {
public:
    enum Event : unsigned { kNode = 1, kApse = 2 };

    // The windows about the given apse and node longitudes (degrees), b at rho from the origin, and the given
    // inclination (radians) as the largest latitude so far.
    void Start(const ApseSettings& s, const PairVector& rho, double alfaPref, double alfaUref, double betta0);
    // After a step: b at rho from the origin; sets `events` and the next step dT from the base step dT0 and its
    // divisor. False when b is at the origin or a window needs the divisor and it is 0 (the state is then not
    // usable for another step).
    bool Step(const PairVector& rho, double dT0, int16_t StepDiv, double& dT, unsigned& events);

    ApseSettings set;
    // The windows, degrees, and where the apse window stands: 0 outside it, 1 inside with R falling, 2 its
    // apse passed (the state at the start too, so a start inside the window measures nothing there).
    double AlfaPmin = 0, AlfaPmax = 0, AlfaUmin = 0, AlfaUmax = 0;
    int16_t kodWin = 2;
    // b after the last step: longitude and latitude (degrees), |latitude| (radians), distance (m), rho_z (m);
    // the longitude, rho_z and distance one step earlier.
    double L = 0, Lat = 0, BetRel = 0, Rrel = 0, DZrel = 0;
    double AlfaPred = 0, DZpred = 0, RrelPrev = 0;
    // Since the last apse: the largest |latitude| (radians), the least and greatest distance (m).
    double Betta = 0, Lmin = 0, Lmax = 0;
    // Measured: the node and the apse (degrees), the apse as seen (its window's centre), and at the apse the
    // semi-major axis (m), the eccentricity and the inclination (radians).
    double AlfaU = 0, AlfaP = 0, AlfaPseen = 0, Rv = 0, Eks = 0, BettaMeasured = 0;

private:
    void See(const PairVector& rho, double& lon, double& lat, double& r) const;
    void TakeApse();
};
