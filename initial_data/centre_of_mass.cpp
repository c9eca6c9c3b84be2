/*
 * Sums mass-weighted positions and velocities of the bodies switched on in Main.
 * CentreOfMassToOrigin relies on FindCentreOfMass, which leaves its result in slot 14 for the
 * shift to read; SunVelocityFromPlanets works on its own. Results are built in locals and tested
 * first, so a failed call stores nothing.
 */
#include "initial_data/centre_of_mass.h"

#include "core/main_state.h"

#include <cmath>

bool FindCentreOfMass()
{
    MainState& M = Main;
    double m = 0, sx = 0, sy = 0, sz = 0;
    for (int i = 0; i <= M.Nobj_max; ++i) {
        const double w = M.ObjOn[i] * M.mPl[i];
        m += w;
        sx += M.ObjOn[i] * M.X0[i] * M.mPl[i];
        sy += M.ObjOn[i] * M.Y0[i] * M.mPl[i];
        sz += M.ObjOn[i] * M.Z0[i] * M.mPl[i];
    }
    const double x = sx / m, y = sy / m, z = sz / m;
    // The test may follow the division: a zero mass only puts an infinity or NaN into locals.
    if (m == 0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    M.mSum = m;
    M.X[14] = x;
    M.Y[14] = y;
    M.Z[14] = z;
    return true;
}

bool CentreOfMassToOrigin()
{
    MainState& M = Main;
    if (!FindCentreOfMass())
        return false;
    for (int i = 0; i <= M.Nobj_max; ++i) {
        // Both copies come from the old X0, so a current position that differed from it is
        // overwritten.
        M.X[i] = M.X0[i] = M.X0[i] - M.X[14];
        M.Y[i] = M.Y0[i] = M.Y0[i] - M.Y[14];
        M.Z[i] = M.Z0[i] = M.Z0[i] - M.Z[14];
    }
    M.X[14] = M.Y[14] = M.Z[14] = 0;
    return true;
}

bool SunVelocityFromPlanets()
{
    MainState& M = Main;
    double px = 0, py = 0, pz = 0;
    for (int i = 1; i <= M.Nobj_max; ++i) {
        px += M.ObjOn[i] * M.VX0[i] * M.mPl[i];
        py += M.ObjOn[i] * M.VY0[i] * M.mPl[i];
        pz += M.ObjOn[i] * M.VZ0[i] * M.mPl[i];
    }
    const double vx = -px / M.mPl[0], vy = -py / M.mPl[0], vz = -pz / M.mPl[0];
    if (M.mPl[0] == 0 || !std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(vz))
        return false;
    M.VX[0] = M.VX0[0] = vx;
    M.VY[0] = M.VY0[0] = vy;
    M.VZ[0] = M.VZ0[0] = vz;
    return true;
}
