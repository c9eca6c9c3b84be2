#include "model/diffur.h"

#include <cmath>
#include <string>

#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "model/pressure.h"
#include "model/run_switches.h"

namespace {

constexpr int kB = 11;        // bodies 0..10 of the state vector
constexpr int kVel = 3 * kB;  // index of the first velocity in Yint and of the first acceleration in Fint

const char* const kPassLine = " число итераций DX=  2";

// What the trace lookup needs of the stored history, taken once per call.
struct History {
    bool ok = false;     // the arrays are sized for bodies 0..10 and points 0..kmax
    int kmax = 0;
    double step = 0;     // spacing of the stored points, s
    double s = 0;        // age of the newest stored point at this stage, s
};

History TakeHistory()
{
    History h;
    if (Main.kodDX != 3) return h;
    // The history's length is its own (the columns its set-up gave it), not the shared kmax, which a plan
    // built while the run is paused rewrites.
    const int kmax = static_cast<int>(Main.XDX3.cols()) - 1;
    h.kmax = kmax;
    h.step = Main.dT0;
    h.s = Main.Trk - Main.Tshift;
    h.ok = kmax >= 1 && h.step > 0 && Main.XDX3.rows() >= static_cast<std::size_t>(kB) &&
           Main.XDX3.cols() >= static_cast<std::size_t>(kmax + 1) && Main.YDX3.rows() == Main.XDX3.rows() &&
           Main.YDX3.cols() == Main.XDX3.cols() && Main.ZDX3.rows() == Main.XDX3.rows() &&
           Main.ZDX3.cols() == Main.XDX3.cols();
    return h;
}

// Separation of receiver k from the trace of source i for the travel time T, by kodDX (1..3).
inline void TraceSeparation(int i, int k, double T, const History& h, double& dx, double& dy, double& dz)
{
    const MainState& m = Main;
    if (m.kodDX == 3 && h.ok) {
        if (T <= h.s) {
            if (h.s > 0) {  // between the newest stored point and the stage position
                const double f = T / h.s;
                dx = m.X[k] - (m.X[i] - (m.X[i] - m.XDX3(i, 0)) * f);
                dy = m.Y[k] - (m.Y[i] - (m.Y[i] - m.YDX3(i, 0)) * f);
                dz = m.Z[k] - (m.Z[i] - (m.Z[i] - m.ZDX3(i, 0)) * f);
            }
            return;
        }
        if (T <= h.kmax * h.step + h.s) {
            const double u = (T - h.s) / h.step;
            int n = static_cast<int>(u);
            if (n > h.kmax - 1) n = h.kmax - 1;
            const double f = u - n;
            dx = m.X[k] - (m.XDX3(i, n) + (m.XDX3(i, n + 1) - m.XDX3(i, n)) * f);
            dy = m.Y[k] - (m.YDX3(i, n) + (m.YDX3(i, n + 1) - m.YDX3(i, n)) * f);
            dz = m.Z[k] - (m.ZDX3(i, n) + (m.ZDX3(i, n + 1) - m.ZDX3(i, n)) * f);
            return;
        }
    }
    dx = m.X[k] - m.X[i] + T * m.VX[i];
    dy = m.Y[k] - m.Y[i] + T * m.VY[i];
    dz = m.Z[k] - m.Z[i] + T * m.VZ[i];
    if (m.kodDX != 1) {  // DX2, and DX3 beyond its history
        const double t2 = T * T / 2;
        dx -= t2 * m.AX[i];
        dy -= t2 * m.AY[i];
        dz -= t2 * m.AZ[i];
    }
}

void Unpack()
{
    MainState& m = Main;
    for (int b = 0; b < kB; ++b) {
        m.X[b] = m.Yint[b];
        m.Y[b] = m.Yint[kB + b];
        m.Z[b] = m.Yint[2 * kB + b];
        m.VX[b] = m.Yint[kVel + b];
        m.VY[b] = m.Yint[kVel + kB + b];
        m.VZ[b] = m.Yint[kVel + 2 * kB + b];
    }
    for (int j = 0; j < kVel; ++j) m.Fint[j] = m.Yint[kVel + j];
}

inline double TravelTime(double r)
{
    // With the finite speed off a zero gravity speed is allowed; no travel time is known then.
    return Main.Vgr != 0 ? r / Main.Vgr : 0.0;
}

// Pull of the pair at distance r: m_i * m_k * G / r^n, 0 for a pair that does not interact (bodies left
// out of the run may stand at one point).
inline double Pull(int i, int k, double r)
{
    if (Main.PairOn(i, k) == 0)
        return 0;
    const double rn = Main.PowR == 2 ? r * r : std::pow(r, Main.PowR);
    return Main.mPl[i] * Main.mPl[k] * Main.gamma / rn;
}

std::string Line3(const char* a, double x, const char* b, double y, const char* c, double z)
{
    return a + NumText(x) + b + NumText(y) + c + NumText(z);
}

bool TestPairValid()
{
    return Main.N1 >= 0 && Main.N1 < kB && Main.N2 >= 0 && Main.N2 < kB && Main.N1 != Main.N2;
}

// The pairs of bodies 0..10: each unordered pair once (i < k), and each ordered pair with the
// unordered pair it belongs to and the sign of its separation against that pair's.
struct PairLists {
    int si[55] = {}, sk[55] = {};
    int oi[110] = {}, ok[110] = {}, os[110] = {};
    double sign[110] = {};
    constexpr PairLists()
    {
        int n = 0;
        for (int i = 0; i < kB; ++i)
            for (int k = i + 1; k < kB; ++k, ++n) {
                si[n] = i;
                sk[n] = k;
            }
        int o = 0;
        for (int i = 0; i < kB; ++i)
            for (int k = 0; k < kB; ++k) {
                if (k == i) continue;
                const int a = i < k ? i : k, b = i < k ? k : i;
                int idx = 0;
                for (int p = 0; p < 55; ++p)
                    if (si[p] == a && sk[p] == b) idx = p;
                oi[o] = i;
                ok[o] = k;
                os[o] = idx;
                sign[o] = i < k ? 1.0 : -1.0;
                ++o;
            }
    }
};
constexpr PairLists kPairs;
constexpr int kSym = 55;
constexpr int kOrd = 110;

__attribute__((always_inline)) inline void StoreAccelerations(const double (&ax)[kB], const double (&ay)[kB], const double (&az)[kB])
{
    MainState& m = Main;
    for (int b = 0; b < kB; ++b) {
        m.Fint[kVel + b] = ax[b];
        m.Fint[kVel + kB + b] = ay[b];
        m.Fint[kVel + 2 * kB + b] = az[b];
    }
}

// Separations of the unordered pairs (k minus i, i < k, in the order of kPairs) and their squared lengths.
__attribute__((always_inline)) inline void SymmetricSeparations(double (&dx)[kSym], double (&dy)[kSym], double (&dz)[kSym], double (&r2)[kSym])
{
    const MainState& m = Main;
    int p = 0;
    for (int i = 0; i < kB; ++i) {
        const double xi = m.X[i], yi = m.Y[i], zi = m.Z[i];
        for (int k = i + 1; k < kB; ++k, ++p) {
            dx[p] = m.X[k] - xi;
            dy[p] = m.Y[k] - yi;
            dz[p] = m.Z[k] - zi;
        }
    }
    for (int q = 0; q < kSym; ++q) r2[q] = dx[q] * dx[q] + dy[q] * dy[q] + dz[q] * dz[q];
}

// Plain Newtonian pull, each pair once for both bodies.
__attribute__((target_clones("avx512f", "avx2", "default"))) void NewtonSymmetric()
{
    MainState& m = Main;
    double dx[kSym], dy[kSym], dz[kSym], q[kSym];
    SymmetricSeparations(dx, dy, dz, q);
    if (m.PowR == 2) {
        for (int p = 0; p < kSym; ++p) q[p] = 1 / (q[p] * std::sqrt(q[p]));
    } else {
        const double e = -(m.PowR + 1) / 2;
        for (int p = 0; p < kSym; ++p) q[p] = std::pow(q[p], e);
    }
    double gm[kB];
    for (int b = 0; b < kB; ++b) gm[b] = m.gamma * m.mPl[b];
    double ax[kB] = {}, ay[kB] = {}, az[kB] = {};
    int p = 0;
    for (int i = 0; i < kB; ++i) {
        double sx = 0, sy = 0, sz = 0;
        for (int k = i + 1; k < kB; ++k, ++p) {
            // A pair that does not interact adds nothing, even where its bodies stand at one point.
            const double onK = m.PairOn(i, k) != 0 ? gm[i] * q[p] : 0.0;  // k pulled toward i
            const double onI = m.PairOn(k, i) != 0 ? gm[k] * q[p] : 0.0;  // i pulled toward k
            ax[k] -= onK * dx[p];
            ay[k] -= onK * dy[p];
            az[k] -= onK * dz[p];
            sx += onI * dx[p];
            sy += onI * dy[p];
            sz += onI * dz[p];
        }
        ax[i] += sx;
        ay[i] += sy;
        az[i] += sz;
    }
    StoreAccelerations(ax, ay, az);
}

// Retarded pull by the velocity (DX1) or by the velocity and the kept acceleration (DX2) over the
// ordered pairs, in flat arrays; both passes of every pair start from the instantaneous separation.
template <bool kWithAccel>
__attribute__((always_inline)) inline void RetardedByMotionT()
{
    MainState& m = Main;
    const double ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    double sx[kSym], sy[kSym], sz[kSym], t0[kSym];
    SymmetricSeparations(sx, sy, sz, t0);
    for (int p = 0; p < kSym; ++p) t0[p] = std::sqrt(t0[p]) * ic;

    double dx[kOrd], dy[kOrd], dz[kOrd], vx[kOrd], vy[kOrd], vz[kOrd], hx[kOrd], hy[kOrd], hz[kOrd], t[kOrd];
    for (int o = 0; o < kOrd; ++o) {
        const int p = kPairs.os[o], i = kPairs.oi[o];
        const double sg = kPairs.sign[o];
        dx[o] = sg * sx[p];
        dy[o] = sg * sy[p];
        dz[o] = sg * sz[p];
        t[o] = t0[p];
        vx[o] = m.VX[i];
        vy[o] = m.VY[i];
        vz[o] = m.VZ[i];
        if constexpr (kWithAccel) {
            hx[o] = m.AX[i] / 2;
            hy[o] = m.AY[i] / 2;
            hz[o] = m.AZ[i] / 2;
        }
    }
    // Pass 1: the travel time of the separation from the trace at the instantaneous travel time.
    for (int o = 0; o < kOrd; ++o) {
        const double T = t[o];
        double ex = dx[o] + T * vx[o], ey = dy[o] + T * vy[o], ez = dz[o] + T * vz[o];
        if constexpr (kWithAccel) {
            const double T2 = T * T;
            ex -= T2 * hx[o];
            ey -= T2 * hy[o];
            ez -= T2 * hz[o];
        }
        t[o] = std::sqrt(ex * ex + ey * ey + ez * ez) * ic;
    }
    // Pass 2: the separation used by the pull, and 1 / R^3.
    double q[kOrd];
    for (int o = 0; o < kOrd; ++o) {
        const double T = t[o];
        dx[o] += T * vx[o];
        dy[o] += T * vy[o];
        dz[o] += T * vz[o];
        if constexpr (kWithAccel) {
            const double T2 = T * T;
            dx[o] -= T2 * hx[o];
            dy[o] -= T2 * hy[o];
            dz[o] -= T2 * hz[o];
        }
        q[o] = dx[o] * dx[o] + dy[o] * dy[o] + dz[o] * dz[o];
    }
    if (m.PowR == 2) {
        for (int o = 0; o < kOrd; ++o) q[o] = 1 / (q[o] * std::sqrt(q[o]));
    } else {
        const double e = -(m.PowR + 1) / 2;
        for (int o = 0; o < kOrd; ++o) q[o] = std::pow(q[o], e);
    }
    double gm[kB];
    for (int b = 0; b < kB; ++b) gm[b] = m.gamma * m.mPl[b];
    double ax[kB] = {}, ay[kB] = {}, az[kB] = {};
    for (int o = 0; o < kOrd; ++o) {
        const int i = kPairs.oi[o], k = kPairs.ok[o];
        const double f = m.PairOn(i, k) != 0 ? gm[i] * q[o] : 0.0;
        ax[k] -= f * dx[o];
        ay[k] -= f * dy[o];
        az[k] -= f * dz[o];
    }
    StoreAccelerations(ax, ay, az);
    if (m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void RetardedByMotion()
{
    if (Main.kodDX == 2)
        RetardedByMotionT<true>();
    else
        RetardedByMotionT<false>();
}

// Retarded pull from the stored history (DX3): the traces pair by pair, the lengths in flat arrays.
__attribute__((target_clones("avx512f", "avx2", "default"))) void RetardedFromHistory()
{
    MainState& m = Main;
    const History h = TakeHistory();
    const double ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    double sx[kSym], sy[kSym], sz[kSym], t0[kSym];
    SymmetricSeparations(sx, sy, sz, t0);
    for (int p = 0; p < kSym; ++p) t0[p] = std::sqrt(t0[p]) * ic;

    double dx[kOrd], dy[kOrd], dz[kOrd], t[kOrd], q[kOrd];
    for (int o = 0; o < kOrd; ++o) {
        const int p = kPairs.os[o];
        const double sg = kPairs.sign[o];
        dx[o] = sg * sx[p];
        dy[o] = sg * sy[p];
        dz[o] = sg * sz[p];
        t[o] = t0[p];
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int o = 0; o < kOrd; ++o) TraceSeparation(kPairs.oi[o], kPairs.ok[o], t[o], h, dx[o], dy[o], dz[o]);
        for (int o = 0; o < kOrd; ++o) q[o] = dx[o] * dx[o] + dy[o] * dy[o] + dz[o] * dz[o];
        if (pass == 0)
            for (int o = 0; o < kOrd; ++o) t[o] = std::sqrt(q[o]) * ic;
    }
    if (m.PowR == 2) {
        for (int o = 0; o < kOrd; ++o) q[o] = 1 / (q[o] * std::sqrt(q[o]));
    } else {
        const double e = -(m.PowR + 1) / 2;
        for (int o = 0; o < kOrd; ++o) q[o] = std::pow(q[o], e);
    }
    double ax[kB] = {}, ay[kB] = {}, az[kB] = {};
    for (int o = 0; o < kOrd; ++o) {
        const int i = kPairs.oi[o], k = kPairs.ok[o];
        const double f = m.PairOn(i, k) != 0 ? m.gamma * m.mPl[i] * q[o] : 0.0;
        ax[k] -= f * dx[o];
        ay[k] -= f * dy[o];
        az[k] -= f * dz[o];
    }
    StoreAccelerations(ax, ay, az);
    if (m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;
}

void SetGeometry(int i, int k, double dx, double dy, double dz)
{
    MainState& m = Main;
    m.DXrel(i, k) = dx;
    m.DYrel(i, k) = dy;
    m.DZrel(i, k) = dz;
    const double ro = std::sqrt(dy * dy + dx * dx);
    m.RoRel(i, k) = ro;
    const double r = std::sqrt(dz * dz + ro * ro);
    m.Rik(i, k) = r;
    m.Tik(i, k) = TravelTime(r);
}

}  // namespace

void DiffurWithTables()
{
    MainState& m = Main;
    const bool test = RunSw.testText;
    const bool testPair = test && TestPairValid();
    const int n1 = m.N1, n2 = m.N2;
    Unpack();

    // Instantaneous geometry and pull.
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            SetGeometry(i, k, m.X[k] - m.X[i], m.Y[k] - m.Y[i], m.Z[k] - m.Z[i]);
            m.Fik(i, k) = Pull(i, k, m.Rik(i, k));
        }
    if (testPair)
        m.TxtArr[10] = Line3("F12=   ", m.Fik(n1, n2), "    R12=   ", m.Rik(n1, n2), "    T12=   ", m.Tik(n1, n2));

    // Retarded positions of the sources: two passes, each pair from its own travel time.
    if (m.kodVgr != 0 && m.kodDX != 0) {
        const History h = TakeHistory();
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < kB; ++i)
                for (int k = 0; k < kB; ++k) {
                    if (k == i) continue;
                    double dx = m.DXrel(i, k), dy = m.DYrel(i, k), dz = m.DZrel(i, k);
                    TraceSeparation(i, k, m.Tik(i, k), h, dx, dy, dz);
                    SetGeometry(i, k, dx, dy, dz);
                }
        }
        if (m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;
    }

    // Pull and its components, pointing from the receiver toward the source's trace.
    const double pi = m.Pi;
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            const double dx = m.DXrel(i, k), dy = m.DYrel(i, k), dz = m.DZrel(i, k);
            const double f = Pull(i, k, m.Rik(i, k));
            m.Fik(i, k) = f;
            if (f == 0) {  // no pull: nothing to resolve into components
                m.FXik(i, k) = m.FYik(i, k) = m.FZik(i, k) = 0;
                continue;
            }
            const double beta = std::atan(dz / m.RoRel(i, k));
            double alfa = dy < 0 ? 3 * pi / 2 : pi / 2;
            if (dx != 0) alfa = std::atan(dy / dx);
            m.Bettaik(i, k) = beta;
            m.Alfaik(i, k) = alfa;
            double fx = std::fabs(std::cos(beta) * std::cos(alfa)) * f;
            double fy = std::fabs(std::cos(beta) * std::sin(alfa)) * f;
            double fz = std::fabs(std::sin(beta)) * f;
            if (dx > 0) fx = -fx;
            if (dy > 0) fy = -fy;
            if (dz > 0) fz = -fz;
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
        }

    if (test) {
        if (testPair) {
            m.TxtArr[1] = Line3("X1=  ", m.X[n1], "       Y1=  ", m.Y[n1], "       Z1=  ", m.Z[n1]);
            m.TxtArr[2] = Line3("X1zap=  ", m.X[n2] - m.DXrel(n1, n2), "     Y1zap=  ", m.Y[n2] - m.DYrel(n1, n2),
                                "     Z1zap=  ", m.Z[n2] - m.DZrel(n1, n2));
            m.TxtArr[3] = Line3("VX1=  ", m.VX[n1], "      VY1=  ", m.VY[n1], "      VZ1=  ", m.VZ[n1]);
            m.TxtArr[5] = Line3("F12=   ", m.Fik(n1, n2), "    R12=   ", m.Rik(n1, n2), "    T12=   ", m.Tik(n1, n2));
            m.TxtArr[11] = Line3("X2=  ", m.X[n2], "       Y2=  ", m.Y[n2], "       Z2=  ", m.Z[n2]);
            m.TxtArr[12] = Line3("X2zap=  ", m.X[n1] - m.DXrel(n2, n1), "     Y2zap=  ", m.Y[n1] - m.DYrel(n2, n1),
                                 "     Z2zap=  ", m.Z[n1] - m.DZrel(n2, n1));
            m.TxtArr[13] = Line3("VX2=  ", m.VX[n2], "      VY2=  ", m.VY[n2], "      VZ2=  ", m.VZ[n2]);
            m.TxtArr[15] = Line3("F21=   ", m.Fik(n2, n1), "    R21=   ", m.Rik(n2, n1), "    T21=   ", m.Tik(n2, n1));
        }
        // Snapshot for the pair test bench: the stage state and the accelerations kept at the last step.
        for (int b = 0; b < kB; ++b) {
            Stat.XJ[b] = m.X[b];
            Stat.YJ[b] = m.Y[b];
            Stat.ZJ[b] = m.Z[b];
            Stat.VXJ[b] = m.VX[b];
            Stat.VYJ[b] = m.VY[b];
            Stat.VZJ[b] = m.VZ[b];
            Stat.XJ[kB + b] = m.AX[b];
            Stat.YJ[kB + b] = m.AY[b];
            Stat.ZJ[kB + b] = m.AZ[b];
        }
    }

    // Gravity-pressure factors (kodPgr != 0 with the finite speed on) act here on Fik and the
    // components of every pair, before the summation.
    if (m.kodPgr != 0 && m.kodVgr != 0) GravityPressure();

    for (int b = 0; b < kB; ++b) {
        double sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < kB; ++i) {
            if (i == b) continue;
            sx += m.FXik(i, b);
            sy += m.FYik(i, b);
            sz += m.FZik(i, b);
        }
        const double inv = m.mPl[b] != 0 ? 1 / m.mPl[b] : 0.0;  // a body left out may have no mass
        m.Fint[kVel + b] = sx * inv;
        m.Fint[kVel + kB + b] = sy * inv;
        m.Fint[kVel + 2 * kB + b] = sz * inv;
    }
    m.Nobj = 33;
}

void Diffur()
{
    MainState& m = Main;
    const bool retard = m.kodVgr != 0 && m.kodDX != 0;
    const bool pressure = m.kodVgr != 0 && m.kodPgr != 0;
    if (RunSw.testText || pressure) {
        DiffurWithTables();
        return;
    }
    Unpack();
    if (!retard)
        NewtonSymmetric();
    else if (m.kodDX == 3)
        RetardedFromHistory();
    else
        RetardedByMotion();
    m.Nobj = 33;
}
