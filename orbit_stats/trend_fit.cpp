/*
 * Averages a dated sample into equal-sized groups and fits a constant, linear or quadratic trend
 * to the group means by weighted least squares, giving coefficients, scatter and a drift at a
 * chosen year. The quadratic case goes through the 3x3 solver; the other two are solved in place.
 * A separate search takes drifts and errors already found for each group size and condenses them
 * into a best, a band and a mean estimate. The fit and the search keep no state between calls,
 * while the random numbers come from one generator that can be restarted.
 */
#include "orbit_stats/trend_fit.h"

#include <cmath>
#include <cstdint>
#include <random>

// One more than the number of coefficients, so that FitTrend's divisor G - m is at least 1.
int MinGroups(TrendDegree degree)
{
    switch (degree) {
    case TrendDegree::Const: return 2;
    case TrendDegree::Linear: return 3;
    case TrendDegree::Quadratic: return 4;
    }
    return 3;
}

bool SolveNormal3(const double a[3][3], const double b[3], double k[3])
{
    double m[3][4];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = a[i][j];
        m[i][3] = b[i];
    }
    // The third equation removes k2 from the first two.
    if (m[2][2] == 0)
        return false;
    // The factor is taken before the inner loop, which overwrites m[i][2]. Rows are not swapped,
    // so a zero pivot ends the solve with k untouched.
    for (int i = 0; i < 2; ++i) {
        const double f = -m[i][2] / m[2][2];
        for (int j = 0; j < 4; ++j)
            m[i][j] += f * m[2][j];
    }
    // The new second removes k1 from the new first.
    if (m[1][1] == 0)
        return false;
    const double f = -m[0][1] / m[1][1];
    for (int j = 0; j < 4; ++j)
        m[0][j] += f * m[1][j];
    if (m[0][0] == 0)
        return false;
    // The matrix is now lower triangular, so k0 comes first and each later coefficient uses those
    // before it.
    k[0] = m[0][3] / m[0][0];
    k[1] = (m[1][3] - m[1][0] * k[0]) / m[1][1];
    k[2] = (m[2][3] - m[2][0] * k[0] - m[2][1] * k[1]) / m[2][2];
    return std::isfinite(k[0]) && std::isfinite(k[1]) && std::isfinite(k[2]);
}

TrendResult FitTrend(const TrendInput& in)
{
    TrendResult r;
    const auto& v = *in.value;
    const auto& dT = *in.dT;
    const auto& ddT = *in.ddT;
    const auto& wt = *in.weight;
    const int n = in.last - in.first + 1;
    const int s = in.groupSize;
    // Samples are indexed from 1, and all four arrays must reach in.last. The pointers themselves
    // must not be null, as they are dereferenced above.
    if (s < 1 || n < 1 || in.first < 1 || std::size_t(in.last) >= v.size() || std::size_t(in.last) >= dT.size() ||
        std::size_t(in.last) >= ddT.size() || std::size_t(in.last) >= wt.size())
        return r;
    // Points left over after the last full group are ignored: 10 points in groups of 3 give 3
    // groups and drop the tenth.
    const int G = n / s;
    for (int g = 0; g < G; ++g) {
        const int a = in.first + g * s, z = a + s - 1;
        double sum = 0;
        for (int i = a; i <= z; ++i)
            sum += v[std::size_t(i)];
        TrendGroup grp;
        grp.y = sum / s;
        if (!in.doxRules) {
            // Time is in Julian centuries of 36525 days from the origin, halfway between the
            // group's first and last points.
            grp.t = ((dT[std::size_t(a)] + dT[std::size_t(z)]) / 2 + in.jd0 - in.jdOrigin) / 36525;
            grp.w = 1;
        } else {
            const double h = in.noHalfInterval ? 0.0 : ddT[std::size_t(z)] / 2;
            // Here the group is dated by its last point plus half that point's ddT, and takes its
            // weight from that point too.
            grp.t = (in.jd0 + dT[std::size_t(z)] + h - in.jdOrigin) / 36525;
            grp.w = in.unitWeights ? 1.0 : wt[std::size_t(z)];
        }
        r.groups.push_back(grp);
    }
    double vesMax = 0;
    bool firstW = true;
    for (const auto& grp : r.groups)
        if (firstW || grp.w > vesMax) {
            vesMax = grp.w;
            firstW = false;
        }
    if (vesMax == 0)
        return r;
    double W = 0;
    for (auto& grp : r.groups) {
        // Scaling makes the largest weight 1; a zero maximum has already returned, since it would
        // be the divisor.
        grp.w /= vesMax;
        W += grp.w;
    }
    r.vesMax = vesMax;
    r.vesSum = W;
    double S[5] = {W, 0, 0, 0, 0}, Q[3] = {0, 0, 0};
    for (const auto& grp : r.groups) {
        const double t = grp.t;
        S[1] += grp.w * t;
        S[2] += grp.w * t * t;
        S[3] += grp.w * t * t * t;
        S[4] += grp.w * t * t * t * t;
        Q[0] += grp.w * grp.y;
        Q[1] += grp.w * t * grp.y;
        Q[2] += grp.w * t * t * grp.y;
    }
    double k0 = 0, k1 = 0, k2 = 0;
    int m = 1;
    switch (in.degree) {
    case TrendDegree::Const:
        if (S[0] == 0)
            return r;
        k0 = Q[0] / S[0];
        m = 1;
        break;
    case TrendDegree::Linear: {
        if (S[1] == 0 || S[2] == 0)
            return r;
        // K times the first normal equation cancels k1 in the second, leaving k0 alone; S[1] and
        // S[2] are both divisors.
        const double K = -S[2] / S[1];
        const double den = K * S[0] + S[1];
        if (den == 0)
            return r;
        k0 = (K * Q[0] + Q[1]) / den;
        k1 = (Q[1] - S[1] * k0) / S[2];
        m = 2;
        break;
    }
    case TrendDegree::Quadratic: {
        const double a[3][3] = {{S[0], S[1], S[2]}, {S[1], S[2], S[3]}, {S[2], S[3], S[4]}};
        double k[3];
        if (!SolveNormal3(a, Q, k))
            return r;
        k0 = k[0];
        k1 = k[1];
        k2 = k[2];
        m = 3;
        break;
    }
    }
    double R = 0;
    for (const auto& grp : r.groups) {
        const double d = grp.w * (grp.y - k0 - k1 * grp.t - k2 * grp.t * grp.t);
        R += d * d;
    }
    // With 3 groups a quadratic leaves 3 - 3 = 0 degrees of freedom and returns here, while a line
    // leaves 1.
    if (G - m <= 0)
        return r;
    r.k0 = k0;
    r.k1 = k1;
    r.k2 = k2;
    r.sigma = std::sqrt(R / (G - m));
    const double f = in.factor;
    // Centuries again, to match the groups' t: 2000 against an origin of 1950 gives 0.5.
    const double T = (in.yearIG - in.yearOrigin) / 100;
    switch (in.degree) {
    case TrendDegree::Const:
        r.drift = 0;
        break;
    case TrendDegree::Linear:
        r.drift = f * k1;
        r.hasValueAtIG = true;
        r.valueAtIG = k0 + k1 * T;
        break;
    case TrendDegree::Quadratic:
        // The slope of the parabola at T, scaled by the caller's factor.
        r.drift = f * (k1 + 2 * k2 * T);
        r.hasValueAtIG = true;
        r.valueAtIG = k0 + k1 * T + k2 * T * T;
        break;
    }
    r.driftErr = 2 * f * r.sigma;
    if (!in.hasUnit)
        r.drift = r.driftErr = 0;
    r.ok = std::isfinite(r.k0) && std::isfinite(r.k1) && std::isfinite(r.k2) && std::isfinite(r.sigma) &&
           std::isfinite(r.drift) && std::isfinite(r.driftErr) && std::isfinite(r.valueAtIG);
    return r;
}

SearchResult GroupSizeSearch(const std::vector<double>& D, const std::vector<double>& E, int smax)
{
    SearchResult r;
    double emin = 1e12;
    for (int s = 1; s <= smax; ++s)
        if (E[std::size_t(s)] < emin) {
            emin = E[std::size_t(s)];
            r.ncp0 = s;
        }
    if (r.ncp0 == 0)
        r.ncp0 = 1;
    const double d0 = D[std::size_t(r.ncp0)], e0 = E[std::size_t(r.ncp0)];
    r.minDrift = d0;
    r.minErr = e0;
    double lo = d0 - e0, hi = d0 + e0;
    int p = 0;
    for (int s = 2; s <= smax; ++s) {
        const double d = D[std::size_t(s)], e = E[std::size_t(s)];
        // The band grows just enough to touch this size's interval d ± e. From 4..6, a drift of 9
        // ± 2 starts at 7, so hi becomes 7 and the result is 5.5 ± 1.5. The step records the
        // limits from before the change.
        if (d - e > hi) {
            r.steps.push_back({s, p, hi, lo, true});
            p = s - 1;
            hi = d - e;
        }
        if (d + e < lo) {
            r.steps.push_back({s, p, hi, lo, false});
            p = s - 1;
            lo = d + e;
        }
    }
    r.hi = hi;
    r.lo = lo;
    r.maxMinDrift = (hi + lo) / 2;
    r.maxMinErr = (hi - lo) / 2;
    double sd = 0, se = 0;
    for (int s = 1; s <= smax; ++s) {
        sd += D[std::size_t(s)];
        se += E[std::size_t(s)];
    }
    r.meanDrift = smax > 0 ? sd / smax : 0;
    r.meanErr = smax > 0 ? se / smax : 0;
    return r;
}

namespace {
std::mt19937_64& generator()
{
    static std::mt19937_64 g;  // default seed: the same sequence after every start
    return g;
}
}  // namespace

double TestRnd()
{
    // The top 53 bits fill a double's mantissa exactly, giving values from 0 up to but not
    // including 1.
    return double(generator()() >> 11) * 0x1.0p-53;
}

void TestRndRestart()
{
    generator() = std::mt19937_64();
}
