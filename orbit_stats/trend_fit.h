#pragma once
// The trend fit of a stretch of a sample: the points are split into groups of equal size, a constant, a
// line or a parabola in time (centuries from the origin) is fitted to the group means by weighted least
// squares, and the drift per century with twice the standard deviation comes out in the display unit.
// Then the group-size search, which condenses the drifts and errors of all group sizes into one, and
// the test data generator. No window, no shared state: the window passes the sample in and draws.

#include <vector>

enum class TrendDegree { Const = 0, Linear = 1, Quadratic = 2 };

// The least number of groups of a degree: 2, 3, 4.
int MinGroups(TrendDegree degree);

struct TrendInput {
    const std::vector<double>* value = nullptr;   // (0..N): the chosen column per point
    const std::vector<double>* dT = nullptr;      // (0..N): days after jd0
    const std::vector<double>* ddT = nullptr;     // (0..N): measuring intervals
    const std::vector<double>* weight = nullptr;  // (0..N): point weights (dated element points)
    double jd0 = 0;
    double jdOrigin = 0;          // time origin of the fit (1.5 January of year y0)
    int first = 1, last = 1;      // the stretch i1..i2
    int groupSize = 1;
    TrendDegree degree = TrendDegree::Linear;
    bool doxRules = false;        // groups at their last point's interval middle, with its weight
    bool noHalfInterval = false;  // dated points whose interval does not enter the time (AlfaL0, the Moon's angles)
    bool unitWeights = false;     // "+Ves=1"
    bool hasUnit = true;          // false for the weight column: no drift
    double factor = 1;            // display unit per sample unit
    double yearOrigin = 2000, yearIG = 2000;
};

struct TrendGroup {
    double t = 0;  // centuries from the origin
    double y = 0;  // mean of the group's values
    double w = 0;  // normalised weight
};

struct TrendResult {
    bool ok = false;           // false: a division by zero or a number that is not finite on the way
    std::vector<TrendGroup> groups;
    double vesMax = 0, vesSum = 0;
    double k0 = 0, k1 = 0, k2 = 0;
    double sigma = 0;
    double drift = 0, driftErr = 0;  // display units; set only when hasUnit
    bool hasValueAtIG = false;
    double valueAtIG = 0;            // the trend at year IG (linear and quadratic fits)
};

// One pass with input.groupSize. The caller checks the stretch and that it makes at least MinGroups groups.
TrendResult FitTrend(const TrendInput& input);

// The three equations S0 k0 + S1 k1 + S2 k2 = Q0 ... solved by elimination from the last coefficient up,
// without row exchange; false on a zero pivot.
bool SolveNormal3(const double a[3][3], const double b[3], double k[3]);

// The group-size search over D(s), E(s) for s = 1..Smax (index 0 unused).
enum class SearchCriterion { Min, MaxMin, Mean };
struct BandStep {
    int s = 0;            // the size at which the band moved
    int from = 0;         // P: the last size at which it moved before
    double hi = 0, lo = 0;  // the band in force before the move
    bool raisedHi = false;  // true: Hi rose (lower bound above it), false: Lo fell
};
struct SearchResult {
    int ncp0 = 0;
    double hi = 0, lo = 0;
    double minDrift = 0, minErr = 0;   // criterion "min"
    double maxMinDrift = 0, maxMinErr = 0;
    double meanDrift = 0, meanErr = 0;
    std::vector<BandStep> steps;
};
SearchResult GroupSizeSearch(const std::vector<double>& D, const std::vector<double>& E, int smax);

// The test data generator: numbers uniform in [0, 1), the same sequence after every start of the program.
double TestRnd();
void TestRndRestart();
