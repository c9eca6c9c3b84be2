#include "core/frames.h"

#include <cmath>

#include "core/kepler.h"
#include "core/main_state.h"
#include "core/stat_state.h"

namespace {

// Degrees per radian for the routines that do not read kUgol: the start-up value of kUgol.
constexpr double kDeg = 180.0 / 3.14159265359;
constexpr double kArcsecPerRad = 206264.8062;

// Rotation of a vector by MatR, the new components held in VXJ(21..23) first.
void applyMatR(double& x, double& y, double& z) {
    auto& m = Main.MatR;
    Stat.VXJ[21] = m(1, 1) * x + m(1, 2) * y + m(1, 3) * z;
    Stat.VXJ[22] = m(2, 1) * x + m(2, 2) * y + m(2, 3) * z;
    Stat.VXJ[23] = m(3, 1) * x + m(3, 2) * y + m(3, 3) * z;
    x = Stat.VXJ[21];
    y = Stat.VXJ[22];
    z = Stat.VXJ[23];
}

// Mean obliquity of date (IAU 1976), radians.
double obliquityOfDate(double T) {
    return (23.43929111 - (46.815 * T + 0.00059 * T * T - 0.001813 * T * T * T) / 3600.0) / kDeg;
}

}  // namespace

void RelPos(int16_t from, int16_t to) {
    const double dx = Main.X[to] - Main.X[from];
    const double dy = Main.Y[to] - Main.Y[from];
    const double dz = Main.Z[to] - Main.Z[from];
    Main.DXrel(from, to) = dx;
    Main.DYrel(from, to) = dy;
    Main.DZrel(from, to) = dz;
    const double ro = std::sqrt(dx * dx + dy * dy);
    Main.RoRel(from, to) = ro;
    Main.Rrel = std::sqrt(ro * ro + dz * dz);

    Main.LongRel[to] = PlaneLongitude(dx, dy, kDeg);

    // Both points on one line parallel to z: the pole, or 0 when they coincide.
    if (ro == 0)
        Main.BetRel = dz > 0 ? 90.0 : (dz < 0 ? -90.0 : 0.0);
    else
        Main.BetRel = std::atan(dz / ro) * kDeg;
}

void ShiftOrigin(int16_t b, int16_t c, int16_t o) {
    MainState& m = Main;
    m.X[b] -= m.X[c];
    m.Y[b] -= m.Y[c];
    m.Z[b] -= m.Z[c];
    m.X[o] = -m.X[c];
    m.Y[o] = -m.Y[c];
    m.Z[o] = -m.Z[c];
    m.X[c] = m.Y[c] = m.Z[c] = 0;
}

void SphToXYZ(int16_t i, double lon, double lat, double r) {
    const double l = lon / Main.kUgol;
    const double b = lat / Main.kUgol;
    Main.X[i] = r * std::cos(b) * std::cos(l);
    Main.Y[i] = r * std::cos(b) * std::sin(l);
    Main.Z[i] = r * std::sin(b);
}

void EquToEcl(double T) {
    const double eps = obliquityOfDate(T);
    Main.BetRel = eps;
    const int n = Main.Nobj;
    const double y = Main.Y[n], z = Main.Z[n];
    Stat.VXJ[22] = y * std::cos(eps) + z * std::sin(eps);
    Main.Z[n] = z * std::cos(eps) - y * std::sin(eps);
    Main.Y[n] = Stat.VXJ[22];
}

void EclToEqu(double T) {
    const double eps = obliquityOfDate(T);
    Main.BetRel = eps;
    const int n = Main.Nobj;
    const double y = Main.Y[n], z = Main.Z[n];
    Stat.VXJ[22] = y * std::cos(eps) - z * std::sin(eps);
    Main.Z[n] = z * std::cos(eps) + y * std::sin(eps);
    Main.Y[n] = Stat.VXJ[22];
}

void TiltPlane(double angle) {
    const int n = Main.Nobj;
    Main.Z[n] = Main.Z[n] - Main.Y[n] * std::tan(angle);
    Main.Y[n] = Main.Y[n] / std::cos(angle);
}

void PrecMatEcl(double T0, double T1) {
    const double T = T0, t = T1 - T0;
    Main.Tcy = t;
    const double toRad = 1.0 / 3600.0 / Main.kUgol;
    const double p = ((5029.0966 + 2.22226 * T - 0.000042 * T * T) * t + (1.11113 - 0.000042 * T) * t * t -
                      0.000006 * t * t * t) * toRad;
    Main.Pprec = p;
    const double Pi0 = (174.876383889 + (3289.4789 * T + 0.60622 * T * T - (869.8089 + 0.50491 * T) * t +
                                         0.03536 * t * t) / 3600.0) / Main.kUgol;
    const double pin = ((47.0029 - 0.06603 * T + 0.000598 * T * T) * t + (-0.03302 + 0.000598 * T) * t * t +
                        0.00006 * t * t * t) * toRad;
    const double A = Pi0 + p;
    const double cA = std::cos(A), sA = std::sin(A), cP = std::cos(Pi0), sP = std::sin(Pi0);
    const double cp = std::cos(pin), sp = std::sin(pin);
    auto& m = Main.MatR;
    m(1, 1) = cA * cP + sA * sP * cp;
    m(1, 2) = cA * sP - sA * cP * cp;
    m(1, 3) = -sA * sp;
    m(2, 1) = sA * cP - cA * sP * cp;
    m(2, 2) = sA * sP + cA * cP * cp;
    m(2, 3) = cA * sp;
    m(3, 1) = sP * sp;
    m(3, 2) = -cP * sp;
    m(3, 3) = cp;
}

void PrecMatEqu(double T0, double T1) {
    const double T = T0, t = T1 - T0;
    Main.Tcy = t;
    const double toRad = 1.0 / 3600.0 / Main.kUgol;
    const double zeta = (2306.2181 + 1.39656 * T - 0.000139 * T * T) * t + (0.30188 - 0.000345 * T) * t * t +
                        0.017998 * t * t * t;
    const double z = zeta + (0.7928 + 0.000411 * T) * t * t + 0.000205 * t * t * t;
    const double theta = (2004.3109 - 0.8533 * T - 0.000217 * T * T) * t - (0.42665 + 0.000217 * T) * t * t -
                         0.041833 * t * t * t;
    const double cz = std::cos(zeta * toRad), sz = std::sin(zeta * toRad);
    const double cZ = std::cos(z * toRad), sZ = std::sin(z * toRad);
    const double ct = std::cos(theta * toRad), st = std::sin(theta * toRad);
    auto& m = Main.MatR;
    m(1, 1) = cz * ct * cZ - sz * sZ;
    m(1, 2) = -sz * ct * cZ - cz * sZ;
    m(1, 3) = -st * cZ;
    m(2, 1) = cz * ct * sZ + sz * cZ;
    m(2, 2) = -sz * ct * sZ + cz * cZ;
    m(2, 3) = -st * sZ;
    m(3, 1) = cz * st;
    m(3, 2) = -sz * st;
    m(3, 3) = ct;
}

void RotatePos() {
    const int n = Main.Nobj;
    applyMatR(Main.X[n], Main.Y[n], Main.Z[n]);
}

void RotateVel() {
    const int n = Main.Nobj;
    applyMatR(Main.VX[n], Main.VY[n], Main.VZ[n]);
}

void Nutation(double T, double& x, double& y, double& z, int16_t dir) {
    const double turn = 2.0 * Main.Pi;
    const double ls = turn * FracSigned(0.993133 + 99.997306 * T);
    const double D = turn * FracSigned(0.827362 + 1236.853087 * T);
    const double F = turn * FracSigned(0.259089 + 1342.227826 * T);
    const double om = turn * FracSigned(0.347346 - 5.372447 * T);
    const double dpsi = (-17.2 * std::sin(om) - 1.319 * std::sin(2.0 * (F - D + om)) -
                         0.227 * std::sin(2.0 * (F + om)) + 0.206 * std::sin(2.0 * om) + 0.143 * std::sin(ls)) /
                        kArcsecPerRad;
    const double deps = (9.203 * std::cos(om) + 0.574 * std::cos(2.0 * (F - D + om)) +
                         0.098 * std::cos(2.0 * (F + om)) - 0.09 * std::cos(2.0 * om)) /
                        kArcsecPerRad;
    const double eps = 0.4090928 - 0.00022696 * T;
    const double c = dpsi * std::cos(eps), s = dpsi * std::sin(eps);
    const double dx = -(c * y + s * z);
    const double dy = c * x - deps * z;
    const double dz = s * x + deps * y;
    if (dir == 0) {
        x += dx;
        y += dy;
        z += dz;
    } else if (dir == 1) {
        x -= dx;
        y -= dy;
        z -= dz;
    }
}

void EquToHor(int16_t i) {
    const double H = Main.TAU / Main.kUgol;
    const double d = Main.BetB[i] / Main.kUgol;
    const double f = Main.ObsB / Main.kUgol;
    Main.X[i] = std::sin(f) * std::cos(d) * std::cos(H) - std::cos(f) * std::sin(d);
    Main.Y[i] = std::cos(d) * std::sin(H);
    Main.Z[i] = std::cos(f) * std::cos(d) * std::cos(H) + std::sin(f) * std::sin(d);
}

void HorToEqu(int16_t i) {
    const double A = Main.Azim / Main.kUgol;
    const double h = Main.Hgt / Main.kUgol;
    const double f = Main.ObsB / Main.kUgol;
    Main.X[i] = std::sin(f) * std::cos(h) * std::cos(A) + std::cos(f) * std::sin(h);
    Main.Y[i] = std::cos(h) * std::sin(A);
    Main.Z[i] = std::sin(f) * std::sin(h) - std::cos(f) * std::cos(h) * std::cos(A);
}

double Refraction(double z) {
    // Refraction in arcseconds near the horizon, every half degree of zenith distance from 86 to 90.
    static constexpr double table[9] = {755.74, 832.67, 925, 1026, 1147, 1321.5, 1536, 1788, 2040};
    Main.TgZ = std::tan(z / Main.kUgol);
    double R;
    if (!std::isfinite(z)) {
        R = std::nan("");  // no zenith distance, no refraction: the caller sees a number that is not one
    } else if (z <= 86) {
        R = 57.1 * Main.TgZ - 0.0208 * Main.TgZ * Main.TgZ * Main.TgZ;
    } else if (z <= 90) {
        // The half degree (z0, z0 + 0.5] that holds z.
        int k = static_cast<int>(std::ceil((z - 86.0) * 2.0)) - 1;
        if (k < 0) k = 0;
        if (k > 7) k = 7;
        const double z0 = 86.0 + 0.5 * k;
        R = table[k] + (z - z0) * 2.0 * (table[k + 1] - table[k]);
    } else {
        R = 2040;
    }
    return R / 3600.0;
}
