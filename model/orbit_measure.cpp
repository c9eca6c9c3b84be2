/*
 * Follows one body's longitude, latitude and distance from step to step and recognises crossings
 * of longitude 0, nodes and apsides by comparing the present sample with the one kept in Main. The
 * node is the reference for the perihelion angle, and the largest latitude since the last apsis
 * serves as the inclination. Passages recentre the longitude windows, which decide where later
 * steps are shortened. StartMeasurement has to run first so that the first comparison has a
 * previous longitude.
 */
#include "model/orbit_measure.h"

#include <cmath>

#include "core/calendar.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "core/stat_state.h"

namespace {

int Sign(double v) { return (v > 0) - (v < 0); }

// Whether longitude x lies in the window [lo, hi]; a window with lo >= hi wraps through 0.
bool InWindow(double x, double lo, double hi)
{
    if (lo < hi) return lo <= x && x <= hi;
    return x <= hi || x >= lo;
}

double Above360(double a) { return a > 360 ? a - 360 : a; }
double Below0(double a) { return a < 0 ? a + 360 : a; }

MeasureResult::Date Today(double jd)
{
    JDToDate(jd);
    return {Main.God, Main.Mes, Main.Den};
}

}  // namespace

OrbitRecord CurrentOrbitRecord()
{
    const MainState& m = Main;
    OrbitRecord r;
    r.nobor = Stat.Nobor;
    r.tgz = m.TgZ;
    r.alfaP = m.AlfaP;
    r.alfaU = m.AlfaU;
    r.betta = m.Betta;
    r.eks = m.Eks;
    r.rv = (m.Nvyb >= 0 && m.Nvyb < 14) ? m.Rv[static_cast<std::size_t>(m.Nvyb)] : 0;
    r.period = m.Period;
    return r;
}

void StartMeasurement()
{
    MainState& m = Main;
    if (m.Nvyb < 0 || m.Nvyb > 10 || m.Ncentr < 0 || m.Ncentr > 15 || m.Nvyb == m.Ncentr) return;
    RelPos(static_cast<int16_t>(m.Ncentr), static_cast<int16_t>(m.Nvyb));
}

MeasureResult MeasureOrbit(bool renew)
{
    MainState& m = Main;
    MeasureResult r;
    const auto n = static_cast<std::size_t>(m.Nvyb);
    const auto c = static_cast<std::size_t>(m.Ncentr);
    const bool back = m.Napr < 0;

    // Seen position; the latitude in radians, positive.
    m.AlfaPred = m.LongRel[n];
    RelPos(static_cast<int16_t>(c), static_cast<int16_t>(n));
    const double dist = m.Rrel;
    m.BetRel = std::fabs(m.BetRel) / m.kUgol;
    if (m.Betta < m.BetRel) m.Betta = m.BetRel;
    const double L = m.LongRel[n];

    // Crossing of longitude 0: the longitude did not move on in the direction of time.
    if (back ? L >= m.AlfaPred : L <= m.AlfaPred) {
        if (Stat.Nobor > 0) m.Period = (m.Tmod - m.Tperih) / m.sekD;
        if (Stat.Nobor == 2 && renew) {
            m.PeriodRef = m.Period;
            r.periodRefRenewed = true;
        }
        m.Tperih = m.Tmod;
    }

    // Node passage: z relative to the centre changed its sign. The kind is that of the earlier state in
    // time: from below (or from the plane) it is the ascending node.
    const double dz = m.DZrel(c, n);
    if (Sign(dz) != Sign(m.DZpred)) {
        m.AlfaU = MeanLongitude(m.AlfaPred, L);
        const int earlier = back ? Sign(dz) : Sign(m.DZpred);
        if (earlier <= 0) {
            // With AlfaU 358 and dAlfa 5 the window runs from 353 to 3, which InWindow reads as
            // wrapping through 0.
            m.AlfaUmax = Above360(m.AlfaU + m.dAlfa);
            m.AlfaUmin = Below0(m.AlfaU - m.dAlfa);
            r.ascendingNode = true;
            r.nodeDate = Today(m.JD);
        } else {
            m.AlfaU2max = Above360(m.AlfaU + m.dAlfa);
            m.AlfaU2min = Below0(m.AlfaU - m.dAlfa);
            // A descending node at 230 gives 410, hence 50, so AlfaU holds the ascending side in
            // both cases.
            m.AlfaU = Above360(m.AlfaU + 180);
        }
        r.node = true;
        m.flagNode = 1;
    }
    m.DZpred = dz;

    // Apsis windows.
    bool inWindow = false;
    if (InWindow(L, m.AlfaPmin, m.AlfaPmax)) {
        m.flagWin = 1;
        inWindow = true;
    } else if (InWindow(L, m.AlfaAmin, m.Prec100) && Stat.Nobor != 0) {
        m.flagWin = 0;
        inWindow = true;
    } else {
        m.kodWin = 0;
        m.dT = m.dT0;
    }
    bool turned = false;
    if (inWindow) {
        // kodWin is 1 while the body still approaches the apsis and 2 once the distance has
        // turned; 2 keeps the full step until the windows are left, so one passage is not reported
        // twice.
        if (m.kodWin == 2) {
            m.dT = m.dT0;
        } else {
            m.dT = m.dT0 / m.StepDiv;
            m.kodWin = 0;
            if (m.flagWin == 1 && m.RrelPrev >= dist) {
                m.Lmin = dist;
                m.kodWin = 1;
            } else if (m.flagWin == 0 && m.RrelPrev <= dist) {
                m.Lmax = dist;
                m.kodWin = 1;
            } else {
                m.kodWin = 2;
                turned = true;
            }
        }
    }

    if (turned) {
        // The apsis lies between the previous step and this one; its angle from the node is measured in
        // the orbit plane (working slot 12).
        m.AlfaP = MeanLongitude(m.AlfaPred, L);
        // The raw longitude is kept for the windows, since AlfaP is rebuilt from the node below.
        m.LongRel[20] = m.AlfaP;
        m.dLam = m.AlfaP - m.AlfaU;
        if (m.dLam <= 0) m.dLam += 360;
        const double lat = std::fabs(m.BetRel) * m.kUgol;
        m.Nobj = 12;
        SphToXYZ(12, m.dLam, lat, dist);
        TiltPlane(m.Betta);
        RelPos(15, 12);
        m.Rrel = dist;  // the distance stays the body's
        m.AlfaP = m.AlfaU + m.LongRel[12];
        // At the aphelion a half turn leads to the perihelion side: AlfaU 300 and LongRel 200 give
        // 500, then 320.
        if (m.flagWin == 0) m.AlfaP -= 180;
        if (m.AlfaP < 0) m.AlfaP += 360;
        if (m.AlfaP > 360) m.AlfaP -= 360;

        bool perihelion = m.flagWin == 1;
        if (Stat.Nobor <= 0) {
            m.AlfaPref = m.AlfaP;
            r.firstPerihelion = true;
            perihelion = true;
        } else {
            // Distances 6 and 4 give a semi-major axis of 5 and an eccentricity of 1 - 4/5 = 0.2.
            m.Rv[n] = (m.Lmax + m.Lmin) / 2;
            m.Eks = 1 - m.Lmin / m.Rv[n];
            // Nobor is raised further down, so it is still 1 at the second perihelion, which
            // renews the references again after the aphelion before it.
            if (Stat.Nobor == 1 && renew) {
                m.AlfaUref = m.AlfaU;
                m.BettaRef = m.Betta;
                m.EksRef = m.Eks;
                m.RsrRef = m.Rv[n];
                r.refsRenewed = true;
            }
            r.elements = true;
        }
        if (perihelion) {
            ++Stat.Nobor;
            m.AlfaPmax = Above360(m.LongRel[20] + m.dAlfa);
            m.AlfaPmin = Below0(m.LongRel[20] - m.dAlfa);
            r.periDate = Today(m.JD);
        } else {
            m.Prec100 = Above360(m.LongRel[20] + m.dAlfa);
            m.AlfaAmin = Below0(m.LongRel[20] - m.dAlfa);
        }
        r.apsis = true;
        r.perihelion = perihelion;
        // Taken after the count is raised and before Betta is cleared, so the record carries the
        // new count and the inclination just found.
        r.record = CurrentOrbitRecord();
        m.Betta = 0;
        m.flagNode = 0;
    }

    m.RrelPrev = dist;
    // Shortens the step near an expected node until one is passed; the next apsis clears flagNode
    // and arms this again.
    if (m.flagNode != 1 && (InWindow(L, m.AlfaUmin, m.AlfaUmax) || InWindow(L, m.AlfaU2min, m.AlfaU2max)))
        m.dT = m.dT0 / m.StepDiv;
    return r;
}
