#pragma once
// The laws of the table (model/pressure_laws.h) as the tests walk it, so that a law added to the table is
// taken by them without an edit.

#include <vector>

#include "model/pressure_laws.h"
#include "tests/model/fixed_pair.h"

// The codes of the laws of the table (model/pressure_laws.h) that reduce to the pull without a law when
// their coefficients are 0: those whose reference form with k1 = k2 = 0 gives, to the last bit, the law-free
// pull of a pair in motion (the fixed pair of tests/model/fixed_pair.h, every rate of it far from 0).
template <class... Laws>
inline std::vector<int> LawsFreeAtZeroCoefficients(LawList<Laws...>)
{
    const fixed_pair::Kinematics& q = fixed_pair::kPair[0];
    LawPair<double> p{};
    p.dx = q.dx, p.dy = q.dy, p.dz = q.dz, p.R = q.R, p.f0 = q.f0, p.w = q.w;
    p.vi = q.vi, p.vk = q.vk, p.vr = q.vr, p.ar = q.ar, p.si2 = q.si2, p.sk2 = q.sk2;
    p.ux = q.ux, p.uy = q.uy, p.uz = q.uz, p.axs = q.axs, p.ays = q.ays, p.azs = q.azs;
    p.Rvi = q.Rvi, p.RAi = q.RAi, p.u2 = q.u2;
    const LawConstants zero(fixed_pair::kC, 0, 0, false);
    const LawPull<double> lawFree = ScaledPull(p, 1.0);
    const auto same = [&lawFree](const LawPull<double>& a) {
        const LawPull<double>& f = lawFree;
        return a.s == f.s && a.x == f.x && a.y == f.y && a.z == f.z && a.F == f.F;
    };
    std::vector<int> codes;
    ((Laws::kind != LawKind::kNone && same(LawPullReference<Laws>(p, zero)) ? codes.push_back(Laws::kodPgr)
                                                                              : void()),
     ...);
    return codes;
}

inline std::vector<int> LawsFreeAtZeroCoefficients() { return LawsFreeAtZeroCoefficients(PressureLaws{}); }
