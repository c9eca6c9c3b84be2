/*
 * Computes the forces between two bodies, Main.N1 and Main.N2, when a body pulls from its trace,
 * an earlier place set by how long gravity takes to reach the other. A set-up fills positions and
 * velocities and has PairNewtonValues seed the travel times Tik. An iteration then needs
 * PairTraces, PairReferenceAngles, PairFirstPass and PairSecondPass in that order, since the
 * passes read traces and angles from Main. PairFirstPass leaves new travel times for the traces of
 * the next iteration. Steps that return false stop where they are and leave in Main what they had
 * already written.
 */
#include "gravity_benches/pair_test.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "core/basic_math.h"
#include "core/elements.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "model/retardations.h"

namespace {

constexpr int kHistoryBodies = 11;  // the history holds bodies 0..10

bool Finite(double a) { return std::isfinite(a); }
bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// The bodies that take part in an iteration: 0 .. Nobj_max - 1, within the pair tables.
int BodyCount()
{
    // Limits the loops of both passes to the tables: an Nobj_max of 15 gives 12, and a negative
    // one gives 0, so the passes visit no pair.
    const int n = Main.Nobj_max;
    if (n < 0) return 0;
    return n > 12 ? 12 : n;
}

double SignOf(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The quadrant rule of the direction from the trace of i to k: (0, 2 pi].
double DirectionAngle(double dx, double dy)
{
    // The arctangent covers only the right half plane, so dx < 0 adds half a turn: dx = -1, dy = 1
    // gives -pi/4 + pi = 3 pi/4. With dx > 0 and dy = 0 the result is 2 pi, not 0. With dx = 0 the
    // sign of dy decides, and dy = 0 counts as up.
    const double pi = Main.Pi;
    double a = dy < 0 ? 3 * pi / 2 : pi / 2;
    if (dx != 0) {
        a = std::atan(dy / dx);
        if (dx > 0 && dy <= 0) a += 2 * pi;
        if (dx < 0) a += pi;
    }
    return a;
}

double Wrap(double a)
{
    // One turn is enough here: the reference angles lie in 0 .. 3 pi/2 and the direction in (0, 2
    // pi], so differences stay between -2 pi and 3 pi/2. For example, 0 - 3 pi/2 becomes pi/2.
    const double pi = Main.Pi;
    if (a > pi) a -= 2 * pi;
    if (a < -pi) a += 2 * pi;
    return a;
}

bool HistoryHolds(const DynMat<double>& h, int kmax)
{
    // Interpolation in SledDX3 reads column c + 1 with c up to kmax - 1, hence kmax + 1 columns.
    // The sign test comes first because a negative kmax would turn into a huge unsigned number.
    return kmax >= 0 && h.rows() >= std::size_t(kHistoryBodies) && h.cols() >= std::size_t(kmax) + 1;
}

}  // namespace

bool PickPair(const std::array<bool, 10>& ticked)
{
    // Bodies are taken in rising order, so a successful pick has N1 < N2. N1 and N2 are written
    // during the search, so a refused pick may already have changed them.
    int found = 0;
    for (int b = 0; b < 10; ++b) {
        if (!ticked[std::size_t(b)]) continue;
        if (found == 0)
            Main.N1 = b;
        else if (found == 1)
            Main.N2 = b;
        else
            return false;
        ++found;
    }
    return found == 2;
}

bool PairValid()
{
    // Must hold before N1 and N2 serve as indexes; PairTraces checks it itself, while
    // PairNewtonValues, PairDirection and AddSystemVelocity index without a check.
    return Main.N1 >= 0 && Main.N1 <= 9 && Main.N2 >= 0 && Main.N2 <= 9 && Main.N1 != Main.N2;
}

void TakeModelSnapshot()
{
    MainState& m = Main;
    const StatState& s = Stat;
    for (std::size_t b = 0; b < std::size_t(kHistoryBodies); ++b) {
        m.X[b] = s.XJ[b];
        m.Y[b] = s.YJ[b];
        m.Z[b] = s.ZJ[b];
        m.VX[b] = s.VXJ[b];
        m.VY[b] = s.VYJ[b];
        m.VZ[b] = s.VZJ[b];
        // In the model's arrays the accelerations follow the 11 positions, so AX of body 3 comes
        // from XJ[14].
        m.AX[b] = s.XJ[kHistoryBodies + b];
        m.AY[b] = s.YJ[kHistoryBodies + b];
        m.AZ[b] = s.ZJ[kHistoryBodies + b];
    }
}

bool PairAngle(int body, double& degrees)
{
    if (body == 0) {
        degrees = 0;
        return true;
    }
    const auto b = std::size_t(body);
    // A body with the same X and Y as body 0 has no direction in the plane, so no angle can be
    // given.
    if (Main.X[b] == Main.X[0] && Main.Y[b] == Main.Y[0]) return false;
    RelPos(0, int16_t(body));
    degrees = Main.LongRel[b];
    return std::isfinite(degrees);
}

void PlaceCircular(double alfa1Degrees, double alfa2Degrees)
{
    MainState& m = Main;
    // Body 0 rests at the origin, so a pair that includes it needs only the other body placed; the
    // loop skips body 0.
    m.X[0] = m.Y[0] = m.Z[0] = 0;
    m.VX[0] = m.VY[0] = m.VZ[0] = 0;
    const std::array<std::pair<int, double>, 2> pair{{{m.N1, alfa1Degrees}, {m.N2, alfa2Degrees}}};
    for (const auto& [body, degrees] : pair) {
        if (body < 1 || body > 9) continue;
        const auto i = std::size_t(body);
        // ElemDox0 and MassDox0 take no argument, so the body is named through Nobj before they
        // run, and the orbit values are read only afterwards. Nobj keeps the last body placed.
        m.Nobj = int16_t(body);
        ElemDox0();
        MassDox0();
        const double alfa = degrees / m.kUgol;
        const double r = m.R0sr[i], beta = m.Betta0[i], vt = m.W0sr[i] * r;
        m.X[i] = std::cos(alfa) * r * std::cos(beta);
        m.Y[i] = std::sin(alfa) * r * std::cos(beta);
        m.Z[i] = 0;
        // The velocity is perpendicular to the radius, and its squares add up to vt squared for
        // any beta, because the part lost in the plane by cos(beta) goes into VZ.
        m.VX[i] = -std::sin(alfa) * vt * std::cos(beta);
        m.VY[i] = std::cos(alfa) * vt * std::cos(beta);
        m.VZ[i] = vt * std::sin(beta);
        m.AX[i] = m.AY[i] = m.AZ[i] = 0;
    }
}

void AddSystemVelocity(double vx, double vy, double vz)
{
    for (int body : {Main.N1, Main.N2}) {
        const auto i = std::size_t(body);
        // Turns km/s into m/s. Both bodies get the same addition, so their relative velocity is
        // unchanged; a repeated call adds the velocity again.
        Main.VX[i] += vx * 1000;
        Main.VY[i] += vy * 1000;
        Main.VZ[i] += vz * 1000;
    }
}

bool PairNewtonValues()
{
    MainState& m = Main;
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);
    const double dx = m.X[b] - m.X[a], dy = m.Y[b] - m.Y[a], dz = m.Z[b] - m.Z[a];
    if (!Finite(dx, dy, dz)) return false;
    m.DXrel(a, b) = dx;
    m.DYrel(a, b) = dy;
    m.DZrel(a, b) = dz;
    const double ro = std::sqrt(dx * dx + dy * dy);
    const double r = std::sqrt(dz * dz + ro * ro);
    // Finite differences can still overflow when squared: 1e200 squared is infinite, so the
    // distances are tested as well.
    if (!Finite(ro) || !Finite(r)) return false;
    m.RoRel(a, b) = ro;
    m.Rik(a, b) = r;
    if (m.Vgr == 0) return false;
    const double t = r / m.Vgr;
    if (!Finite(t)) return false;
    // Both directions start with the same time because the distance is taken between present
    // positions. PairTraces reads each direction separately, and PairFirstPass later makes them
    // differ.
    m.Tik(a, b) = t;
    m.Tik(b, a) = t;
    if (r == 0) return false;
    const double f = m.mPl[b] * m.mPl[a] * m.gamma / (r * r);
    if (!Finite(f)) return false;
    m.Fik(a, b) = f;
    return true;
}

bool PairDirection()
{
    MainState& m = Main;
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);
    const double dx = m.DXrel(a, b), dy = m.DYrel(a, b), dz = m.DZrel(a, b), ro = m.RoRel(a, b);
    // Needs the differences, RoRel and Fik left by PairNewtonValues. Bodies one straight above the
    // other have no direction in the plane, and dz / ro would divide by zero.
    if (ro == 0) return false;
    const double beta = std::fabs(std::atan(dz / ro));
    double alfa = dy < 0 ? 3 * m.Pi / 2 : m.Pi / 2;
    if (dx != 0) alfa = std::fabs(std::atan(dy / dx));
    m.Bettaik(a, b) = beta;
    m.Alfaik(a, b) = alfa;
    const double f = m.Fik(a, b);
    // The components are sizes without sign: dx = -3, dy = 4, dz = 0 and a force of 10 give 6 and
    // 8.
    m.FXik(a, b) = std::fabs(std::cos(alfa)) * f * std::cos(beta);
    m.FYik(a, b) = std::fabs(std::sin(alfa)) * f * std::fabs(std::cos(beta));
    m.FZik(a, b) = std::fabs(std::sin(beta)) * f;
    return true;
}

int HistoryDrawStep(int kmax)
{
    // A kmax of 100 gives 10, and a kmax of 0 is raised to 1, so a loop that advances by this step
    // does not stand still.
    const int s = int(CInt(kmax / 10.0));
    return s < 1 ? 1 : s;
}

bool HistoryCopyAvailable()
{
    const int kmax = Stat.kmax;
    return HistoryHolds(Main.Xk, kmax) && HistoryHolds(Main.Yk, kmax) && HistoryHolds(Main.Zk, kmax);
}

bool SledDX3(SledPrint& print, double delay)
{
    MainState& m = Main;
    print = SledPrint{};
    // The bodies come from Main: Nobj is the one whose trace is sought, Nobj2 the partner whose
    // travel time is used.
    const int i = m.Nobj, k = m.Nobj2;
    if (i < 0 || i > 9 || k < 0 || k > 11) return false;
    const auto ui = std::size_t(i);
    const double T = delay * m.Tik(ui, std::size_t(k));  // how far back the retardation takes the trace
    const double tr = m.Tr, step = m.dT0;
    const int kmax = Stat.kmax;
    if (!Finite(T)) return false;

    double x = 0, y = 0, z = 0;
    if (T <= tr) {
        if (!HistoryCopyAvailable() || tr == 0) return false;
        // History column 0 lies tr back in time, so the trace is on the line from the present
        // place to it: tr = 10 and T = 4 go 0.4 of the way. A zero tr is refused above because of
        // this division.
        const double f = T / tr;
        x = m.X[ui] - (m.X[ui] - m.Xk(ui, 0)) * f;
        y = m.Y[ui] - (m.Y[ui] - m.Yk(ui, 0)) * f;
        z = m.Z[ui] - (m.Z[ui] - m.Zk(ui, 0)) * f;
    } else if (T <= tr + kmax * step) {
        if (!HistoryCopyAvailable()) return false;
        int found = -1;
        // Column c lies tr + c * step back. With tr = 10, step = 100 and T = 260, column 2 is
        // found (210 < 260 <= 310), u is 50, and the trace falls halfway between columns 2 and 3.
        // The intervals are open below, so a T on a boundary belongs to the earlier column.
        for (m.Cnt = 0; m.Cnt <= kmax - 1; ++m.Cnt)
            if (tr + m.Cnt * step < T && T <= tr + (m.Cnt + 1) * step) found = m.Cnt;
        if (found < 0) return false;
        const auto c = std::size_t(found);
        const double u = T - tr - found * step;
        x = m.Xk(ui, c) - u * (m.Xk(ui, c) - m.Xk(ui, c + 1)) / step;
        y = m.Yk(ui, c) - u * (m.Yk(ui, c) - m.Yk(ui, c + 1)) / step;
        z = m.Zk(ui, c) - u * (m.Zk(ui, c) - m.Zk(ui, c + 1)) / step;
        print.made = true;
        print.cnt = found;
        print.xkNext = m.Xk(ui, c + 1);
        print.xk = m.Xk(ui, c);
        print.xsled = x;
    } else {
        // Beyond the history the path is run backwards from the present state with constant
        // acceleration: place 1000, speed 10, acceleration 2 and T = 5 give 1000 - 50 + 25 = 975.
        x = m.X[ui] - T * m.VX[ui] + T * T * m.AX[ui] / 2;
        y = m.Y[ui] - T * m.VY[ui] + T * T * m.AY[ui] / 2;
        z = m.Z[ui] - T * m.VZ[ui] + T * T * m.AZ[ui] / 2;
    }
    if (!Finite(x, y, z)) {
        // The interpolating branch may have set this already; a refused trace must not be reported
        // as made.
        print.made = false;
        return false;
    }
    m.Xsled[ui] = x;
    m.Ysled[ui] = y;
    m.Zsled[ui] = z;
    return true;
}

bool PairCount()
{
    // The count stops at 32767, the top of a signed 16-bit integer, and is tested before it is
    // raised.
    if (Main.NDiffur >= 32767) return false;
    ++Main.NDiffur;
    return true;
}

void PairReferenceAngles()
{
    MainState& m = Main;
    const double pi = m.Pi;
    for (int n = 0; n < BodyCount(); ++n) {
        const auto b = std::size_t(n);
        // The sign of each velocity component becomes the direction of its axis, with zero taken
        // as positive: VY = -5 gives 3 pi/2. PairFirstPass subtracts the line's direction from
        // these angles.
        m.BettaVZ[b] = m.VZ[b] < 0 ? -pi / 2 : pi / 2;
        m.AlfaVX[b] = m.VX[b] < 0 ? pi : 0;
        m.AlfaVY[b] = m.VY[b] < 0 ? 3 * pi / 2 : pi / 2;
    }
}

bool PairTraces(bool useDX, SledPrint& print1, SledPrint& print2)
{
    MainState& m = Main;
    print1 = print2 = SledPrint{};
    if (!PairValid()) return false;
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);
    const RetardationTraits& dx = RetardationTraitsOf(useDX ? m.kodDX : NoRetardation::kodDX);
    if (dx.storedHistory) {
        // SledDX3 takes its bodies from Nobj and Nobj2, so the second call needs them swapped. If
        // it fails, the trace of N1 is already stored.
        m.Nobj = int16_t(m.N1);
        m.Nobj2 = int16_t(m.N2);
        if (!SledDX3(print1, dx.delay)) return false;
        m.Nobj = int16_t(m.N2);
        m.Nobj2 = int16_t(m.N1);
        return SledDX3(print2, dx.delay);
    }
    for (const auto& [i, Tik] : {std::pair{a, m.Tik(a, b)}, std::pair{b, m.Tik(b, a)}}) {
        const double T = dx.delay * Tik;  // how far back the retardation takes the trace
        // Starts from the present place, which remains the trace when neither correction below
        // applies.
        double x = m.X[i], y = m.Y[i], z = m.Z[i];
        if (dx.retards) {
            x -= T * m.VX[i];
            y -= T * m.VY[i];
            z -= T * m.VZ[i];
        }
        if (KernelTakesAcceleration(dx.geo)) {
            x += T * T * m.AX[i] / 2;
            y += T * T * m.AY[i] / 2;
            z += T * T * m.AZ[i] / 2;
        }
        if (!Finite(x, y, z)) return false;
        m.Xsled[i] = x;
        m.Ysled[i] = y;
        m.Zsled[i] = z;
    }
    return true;
}

bool PairFirstPass(PairTraceForces& fs)
{
    MainState& m = Main;
    const int n = BodyCount();
    // Goes through all ordered pairs of bodies, not only N1 and N2, so a zero distance in any of
    // them ends the pass with false. The counters are the shared Nobj and Nobj2.
    for (m.Nobj = 0; m.Nobj < n; ++m.Nobj)
        for (m.Nobj2 = 0; m.Nobj2 < n; ++m.Nobj2) {
            if (m.Nobj2 == m.Nobj) continue;
            const auto i = std::size_t(m.Nobj), k = std::size_t(m.Nobj2);
            // From the trace of i to the present place of k, so (i, k) and (k, i) generally give
            // different distances, times and forces.
            const double dx = m.X[k] - m.Xsled[i], dy = m.Y[k] - m.Ysled[i], dz = m.Z[k] - m.Zsled[i];
            if (!Finite(dx, dy, dz)) return false;
            m.DXrel(i, k) = dx;
            m.DYrel(i, k) = dy;
            m.DZrel(i, k) = dz;
            const double ro = std::sqrt(dy * dy + dx * dx);
            const double r = std::sqrt(dz * dz + ro * ro);
            if (!Finite(ro) || !Finite(r)) return false;
            m.RoRel(i, k) = ro;
            m.Rik(i, k) = r;
            if (m.Vgr == 0) return false;
            const double t = r / m.Vgr;
            if (!Finite(t)) return false;
            m.Tik(i, k) = t;
            if (r == 0) return false;
            const double f = m.mPl[i] * m.mPl[k] * m.gamma / r / r;
            if (!Finite(f)) return false;
            m.Fik(i, k) = f;
            if (ro == 0) return false;
            const double beta = std::atan(dz / ro);
            m.Bettaik(i, k) = beta;
            const double alfa = DirectionAngle(dx, dy);
            m.Alfaik(i, k) = alfa;
            m.dAlfaVXi(i, k) = Wrap(m.AlfaVX[i] - alfa);
            m.dAlfaVYi(i, k) = Wrap(m.AlfaVY[i] - alfa);
            // Needs no wrapping: pi/2 or -pi/2 less a beta within the same limits stays between
            // -pi and pi.
            m.dBettaVZi(i, k) = m.BettaVZ[i] - beta;
            m.dAlfaVXk(i, k) = Wrap(m.AlfaVX[k] - alfa);
            m.dAlfaVYk(i, k) = Wrap(m.AlfaVY[k] - alfa);
            m.dBettaVZk(i, k) = m.BettaVZ[k] - beta;
            double fx = std::fabs(std::cos(beta) * std::cos(alfa)) * f;
            double fy = std::fabs(std::cos(beta) * std::sin(alfa)) * f;
            double fz = std::fabs(std::sin(beta)) * f;
            // The force acts on k and points back to the trace of i, against the difference: dx =
            // 3, dy = -4, dz = 0 and a force of 10 give -6 and 8.
            if (dx > 0) fx = -fx;
            if (dy > 0) fy = -fy;
            if (dz > 0) fz = -fz;
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
        }
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);
    const std::array<std::pair<std::size_t, std::size_t>, 2> dirs{{{a, b}, {b, a}}};
    for (std::size_t d = 0; d < 2; ++d) {
        const auto [i, k] = dirs[d];
        // Copies the forces before PairSecondPass, which overwrites them in Main when pressure is
        // on. Index 0 is the force on N2 from the trace of N1, index 1 the reverse.
        fs.Fs[d] = m.Fik(i, k);
        fs.FXs[d] = m.FXik(i, k);
        fs.FYs[d] = m.FYik(i, k);
        fs.FZs[d] = m.FZik(i, k);
    }
    return true;
}

bool PairSecondPass(bool useDX, bool pressure)
{
    MainState& m = Main;
    const int n = BodyCount();
    for (m.Nobj = 0; m.Nobj < n; ++m.Nobj)
        for (m.Nobj2 = 0; m.Nobj2 < n; ++m.Nobj2) {
            if (m.Nobj2 == m.Nobj) continue;
            const auto i = std::size_t(m.Nobj), k = std::size_t(m.Nobj2);
            double vx = m.VX[i], vy = m.VY[i], vz = m.VZ[i];
            if (useDX) {
                // This is the travel time just computed by PairFirstPass, while the trace position
                // was found from the time before it.
                const double t = m.Tik(i, k);
                vx -= t * m.AX[i];
                vy -= t * m.AY[i];
                vz -= t * m.AZ[i];
            }
            if (!Finite(vx, vy, vz)) return false;
            m.VXsled(i, k) = vx;
            m.VYsled(i, k) = vy;
            m.VZsled(i, k) = vz;
            if (!pressure) continue;

            // Projects the velocities on the line from the trace of i to k; the angle gives the
            // sign and the absolute value the size. For a line along +X, VX = -5 has the angle
            // difference -pi, and its cosine makes the share -5.
            const double cb = std::fabs(std::cos(m.Bettaik(i, k)));
            m.dVZi(i, k) = std::cos(m.dBettaVZi(i, k)) * std::fabs(vz);
            m.dVXi(i, k) = cb * std::cos(m.dAlfaVXi(i, k)) * std::fabs(vx);
            m.dVYi(i, k) = cb * std::cos(m.dAlfaVYi(i, k)) * std::fabs(vy);
            m.dVZk(i, k) = std::cos(m.dBettaVZk(i, k)) * std::fabs(m.VZ[k]);
            m.dVXk(i, k) = cb * std::cos(m.dAlfaVXk(i, k)) * std::fabs(m.VX[k]);
            m.dVYk(i, k) = cb * std::cos(m.dAlfaVYk(i, k)) * std::fabs(m.VY[k]);
            const double dvi = m.dVXi(i, k) + m.dVZi(i, k) + m.dVYi(i, k);
            const double dvk = m.dVXk(i, k) + m.dVZk(i, k) + m.dVYk(i, k);
            if (!Finite(dvi) || !Finite(dvk)) return false;
            m.dVi(i, k) = dvi;
            m.dVk(i, k) = dvk;
            if (m.Vgr == 0) return false;
            // A k moving away weakens the force, and an i moving towards k strengthens it: with
            // both factors 1, Vgr = 100, dvi = 20 and dvk = 10, the force is multiplied by 0.9 /
            // 0.8 = 1.125.
            const double denominator = 1 - m.kPgr2 * dvi / m.Vgr;
            if (denominator == 0 || !Finite(denominator)) return false;
            const double f = (1 - m.kPgr1 * dvk / m.Vgr) * m.Fik(i, k) / denominator;
            if (!Finite(f)) return false;
            // Replaces the force of the first pass, so a second run without a new PairFirstPass
            // would apply the correction twice.
            m.Fik(i, k) = f;
            const double beta = m.Bettaik(i, k), alfa = m.Alfaik(i, k);
            // Direction comes from the signs of the first pass and size from the new force; a
            // negative f therefore reverses the components, and a zero one stays zero.
            m.FZik(i, k) = SignOf(m.FZik(i, k)) * f * std::fabs(std::sin(beta));
            m.FXik(i, k) = SignOf(m.FXik(i, k)) * f * std::fabs(std::cos(beta) * std::cos(alfa));
            m.FYik(i, k) = SignOf(m.FYik(i, k)) * f * std::fabs(std::cos(beta) * std::sin(alfa));
        }
    return true;
}
