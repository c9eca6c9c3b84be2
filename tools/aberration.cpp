/*
 * Runs one pass of the light-time count between the Earth in slot 3 and the object in slot N,
 * working through the shared Main arrays. AberrIterate turns the light time it is given into a
 * retarded position, measures directions with CheckedRelPos, splits the shift into source and
 * receiver parts and leaves a new light time for the next call. BetRel and Rrel are single values
 * that a further measurement overwrites, so they are copied out first. Slot 3 of Main.X, Y, Z must
 * already hold the Earth's position.
 */
#include "tools/aberration.h"

#include "core/frames.h"
#include "core/main_state.h"

#include <cmath>

// At most one turn is added or taken, so the result lies within -180..180 only for inputs from
// -540 to 540; 600 would come back as 240.
double WrapAngle(double a)
{
    if (a < -180)
        a += 360;
    if (a > 180)
        a -= 360;
    return a;
}

bool CheckedRelPos(int from, int to)
{
    const double dx = Main.X[to] - Main.X[from];
    const double dy = Main.Y[to] - Main.Y[from];
    const double dz = Main.Z[to] - Main.Z[from];
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz))
        return false;
    if (dx == 0 && dy == 0 && dz == 0)
        return false;
    RelPos(static_cast<int16_t>(from), static_cast<int16_t>(to));
    return std::isfinite(Main.Rrel) && Main.Rrel > 0;
}

bool AberrIterate(AberrIteration& it)
{
    const int N = it.N;
    if (N < 0 || N > 11 || !(it.cPrime != 0) || !std::isfinite(it.cPrime))
        return false;
    const double c = it.cPrime;

    // 2. Velocities with the system's velocity; a star keeps its own.
    const std::array<double, 3> v0E{Main.VX0[3], Main.VY0[3], Main.VZ0[3]};
    const std::array<double, 3> v0N{Main.VX0[N], Main.VY0[N], Main.VZ0[N]};
    for (int i = 0; i < 3; ++i) {
        it.VE[i] = v0E[i] + 1000 * it.Vs[i];
        it.VN[i] = N != 10 ? v0N[i] + 1000 * it.Vs[i] : v0N[i];
    }
    Main.VX[3] = it.VE[0];
    Main.VY[3] = it.VE[1];
    Main.VZ[3] = it.VE[2];
    Main.VX[N] = it.VN[0];
    Main.VY[N] = it.VN[1];
    Main.VZ[N] = it.VN[2];

    // 3. The retarded source.
    const std::array<double, 3> p0N{Main.X0[N], Main.Y0[N], Main.Z0[N]};
    // Starting from X0 again keeps repeated passes from piling up displacements; only T carries
    // over between them.
    for (int i = 0; i < 3; ++i)
        it.Ps[i] = p0N[i] - it.T * it.VN[i];
    Main.X[N] = it.Ps[0];
    Main.Y[N] = it.Ps[1];
    Main.Z[N] = it.Ps[2];

    // 5. Its distance, the new light time and its direction.
    if (!CheckedRelPos(3, N))
        return false;
    const double S = Main.Rrel;
    it.Sprime = S;
    Main.Rdist = S;
    it.T = S / c;
    Main.Tik(3, N) = it.T;
    it.Lret = Main.LongRel[N];
    it.Bret = Main.BetRel;

    // 6. The longitude shift scaled by cos B.
    const double k = std::cos(it.Breal / Main.kUgol);
    // A Breal of 60 degrees gives k = 0.5, which halves the displacement. Only a longitude is
    // taken from slot 12, so its Z is not set here.
    if (it.cosB) {
        Main.X[12] = p0N[0] - k * it.VN[0] * S / c;
        Main.Y[12] = p0N[1] - k * it.VN[1] * S / c;
        if (!CheckedRelPos(3, 12))
            return false;
        it.Lret = Main.LongRel[12];
    }

    // 7. Aberration of the source.
    it.AisL = WrapAngle(it.Lret - it.Lreal);
    it.AisB = WrapAngle(it.Bret - it.Breal);

    // 8. The Earth moved back along its velocity over the light time.
    const std::array<double, 3> pE{Main.X[3], Main.Y[3], Main.Z[3]};
    for (int i = 0; i < 3; ++i)
        it.P13[i] = pE[i] - S * it.VE[i] / c;
    Main.X[13] = it.P13[0];
    Main.Y[13] = it.P13[1];
    Main.Z[13] = it.P13[2];

    // 10. The apparent source.
    for (int i = 0; i < 3; ++i)
        it.Pa[i] = it.Ps[i] + S * it.VE[i] / c;
    // Shifting the source by S VE / c gives the same direction from the unmoved Earth as moving
    // the Earth back to P13.
    Main.X[N] = it.Pa[0];
    Main.Y[N] = it.Pa[1];
    Main.Z[N] = it.Pa[2];
    if (!CheckedRelPos(3, N))
        return false;
    it.Lobs = Main.LongRel[N];
    it.Bobs = Main.BetRel;

    // 11.
    if (it.cosB) {
        Main.X[11] = Main.X[12] + k * it.VE[0] * S / c;
        Main.Y[11] = Main.Y[12] + k * it.VE[1] * S / c;
        if (!CheckedRelPos(3, 11))
            return false;
        it.Lobs = Main.LongRel[11];
    }

    // 12, 13. Aberration of the receiver and the sum.
    it.AprL = WrapAngle(it.Lobs - it.Lret);
    it.AprB = WrapAngle(it.Bobs - it.Bret);
    it.AsL = it.AisL + it.AprL;
    it.AsB = it.AisB + it.AprB;

    const double all[] = {it.T, it.AisL, it.AisB, it.AprL, it.AprB, it.AsL, it.AsB};
    for (double v : all)
        if (!std::isfinite(v))
            return false;
    return true;
}
