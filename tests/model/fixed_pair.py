#!/usr/bin/python3
"""Writes tests/model/fixed_pair.h: the pull of two bodies under every gravity-pressure law, in 50-digit
decimals from the formulas of model/pressure_laws.h (its opening comment) and of the header's own comment,
with nothing taken from the program.

    /usr/bin/python3 -I tests/model/fixed_pair.py > tests/model/fixed_pair.h

Debian's python3 with its standard library alone (decimal). A new law is a function in LAWS below and its rows in ROWS.
"""

import decimal
from decimal import Decimal as D

decimal.getcontext().prec = 50

# The pair, the gravity speed and the step, as the header states them.
MASS = [D("2e30"), D("6e24")]  # kg
BODY = [  # x, y, z (m), vx, vy, vz (m/s), the kept ax, ay, az (m/s²)
    ["1e9", "-2e9", "5e8", "3e4", "-2e4", "6e3", "1e-3", "2e-3", "3e-2"],
    ["2.1e10", "2.8e10", "6.05e10", "-1e4", "2.5e4", "3e3", "-2e-3", "1e-3", "5e-4"],
]
C, G, STEP = "2e5", "6.67259e-11", "3600"
KEPT = [  # dViPred, dVkPred (m/s) and VXsled, VYsled, VZsled (m/s) of the pairs (0, 1) and (1, 0)
    ["1e4", "6.2e3", "2.9e4", "-2.1e4", "-4e3"],
    ["-7.2e3", "-9.25e3", "-1.2e4", "2.4e4", "2.5e3"],
]
POW_R = 2  # the exponent n of the law-free pull G m_i / R^n


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def sign(x):
    return D(1) if x >= 0 else D(-1)


def pair(i, k):
    """The kinematics of source i seen from receiver k (DX2, the last stage of a step)."""
    c, h = D(C), D(STEP)
    b_i, b_k = [D(s) for s in BODY[i]], [D(s) for s in BODY[k]]
    x_i, v_i, a_i = b_i[0:3], b_i[3:6], b_i[6:9]
    x_k, v_k = b_k[0:3], b_k[3:6]
    kept = [D(s) for s in KEPT[0 if i == 0 else 1]]

    p = [xk - xi for xk, xi in zip(x_k, x_i)]
    t1 = dot(p, p).sqrt() / c
    d1 = [pj + t1 * vj - t1 * t1 * aj / 2 for pj, vj, aj in zip(p, v_i, a_i)]
    t2 = dot(d1, d1).sqrt() / c
    d = [pj + t2 * vj - t2 * t2 * aj / 2 for pj, vj, aj in zip(p, v_i, a_i)]
    r = dot(d, d).sqrt()
    u = [vj - r / c * aj for vj, aj in zip(v_i, a_i)]
    # The trace's projections are signed as the source's own velocity.
    signed = lambda w: sum(sign(vj) * abs(wj) * dj for vj, wj, dj in zip(v_i, w, d))
    vi = signed(u) / r
    vk = dot(v_k, d) / r
    vr = vk - vi
    ar = (vk - kept[1] - vi + kept[0]) / h
    acc = [(uj - sj) / h for uj, sj in zip(u, kept[2:5])]
    w = D(G) * MASS[i]
    return {
        "dx": d[0], "dy": d[1], "dz": d[2], "R": r, "vi": vi, "vk": vk, "vr": vr, "ar": ar,
        "ux": u[0], "uy": u[1], "uz": u[2], "axs": acc[0], "ays": acc[1], "azs": acc[2],
        "Rvi": signed(u), "RAi": signed(acc), "u2": dot(u, u), "si2": dot(v_i, v_i), "sk2": dot(v_k, v_k),
        "w": w, "f0": w / r ** (POW_R + 1), "Ai": signed(acc) / r,
    }


KINEMATICS = ["dx", "dy", "dz", "R", "vi", "vk", "vr", "ar", "ux", "uy", "uz", "axs", "ays", "azs", "Rvi", "RAi",
              "u2", "si2", "sk2", "w", "f0"]


# The scaled laws' factor φ of the pair p with the coefficients k1, k2 (model/pressure_laws.h).
def weber(p, k1, k2):
    c = D(C)
    return 1 - k1 * p["vr"] ** 2 / c ** 2 + k2 * p["R"] * p["ar"] / c ** 2


def gerber(p, k1, k2):
    ve = D(C) + p["vi"]
    return 1 - k1 * p["vr"] ** 2 / ve ** 2 + k2 * p["R"] * p["ar"] / ve ** 2


def gerber_closed(p, k1, k2):
    ve = D(C) + p["vi"]
    return ve ** 2 * (k1 * p["vr"] ** 2 + ve ** 2 + k2 * p["R"] * p["ar"] - 4 * ve * p["vr"]) / (ve - p["vr"]) ** 4


def nurf(p, k1, k2):
    c = D(C)
    return (1 - k1 * p["vk"] / c) / (1 - k2 * p["vi"] / c)


def vazivorud(p, k1, k2):
    c = D(C)
    return (c ** 2 + p["sk2"] - 2 * c * p["vk"]).sqrt() / (c ** 2 + p["si2"] - 2 * c * p["vi"]).sqrt()


def scaled(factor):
    """The pull of a law that scales it: F = f0 φ R and the acceleration -f0 φ D."""
    def pull(p, k1, k2, velocity_only):
        f = p["f0"] * factor(p, k1, k2)
        return f * p["R"], [-f * p["dx"], -f * p["dy"], -f * p["dz"]]
    return pull


def lienard_wiechert(p, k1, k2, velocity_only):
    """F = -G m_i / (Rz³ c²), Rz = R - vi R / c; the acceleration F ((c² + k1 R Ai - |u|²) (D - u R / c)
    - Rz R k2 A), or c² F (D - u R / c) in the velocity-only form."""
    c, r = D(C), p["R"]
    rz = r - p["vi"] * r / c
    f = -p["w"] / rz ** 3 / c ** 2
    e = [p["dx"] - p["ux"] * r / c, p["dy"] - p["uy"] * r / c, p["dz"] - p["uz"] * r / c]
    if velocity_only:
        return f, [c ** 2 * f * ej for ej in e]
    a, b = c ** 2 + k1 * r * p["Ai"] - p["u2"], rz * r * k2
    acc = [p["axs"], p["ays"], p["azs"]]
    return f, [f * (a * ej - b * aj) for ej, aj in zip(e, acc)]


def none(p, k1, k2, velocity_only):
    return scaled(lambda p, k1, k2: D(1))(p, k1, k2, velocity_only)


# The laws by their codes; any other code is no law.
LAWS = {
    2: scaled(weber),
    3: scaled(gerber),
    4: scaled(gerber_closed),
    5: lienard_wiechert,
    6: scaled(nurf),
    7: scaled(vazivorud),
}

# The rows of the table: code, k1, k2, flagLV and the comment over the row, if any.
ROWS = [
    (2, "0.5", "1", 0, None),
    (2, "1e4", "0", 0, "Weber with a large k1: the pull of (0, 1) turns into a push, every component changing sign"),
    (3, "3", "6", 0, None),
    (4, "3", "6", 0, None),
    (4, "0", "0", 0, "the closed form keeps velocity terms of its own with k1 = k2 = 0"),
    (6, "1", "1", 0, None),
    (6, "2", "-1", 0, None),
    (7, "0", "0", 0, None),
    (5, "1", "1", 0, None),
    (5, "2", "0.5", 0, None),
    (5, "1", "1", 1, "the velocity-only form: k1, k2 and the trace acceleration play no part"),
    (1, "3", "3", 0, "a code that no law has: the Newtonian pull of the retarded pair"),
]

HEAD = """\
#pragma once
// Two bodies that alone interact, with a gravity speed low enough that every law's terms are large, at the
// last stage of a step (DX2, flagDRdt = 1, flagD2R = 0): the table of each law's pull of the pair, worked out
// apart from this program (50-digit decimals) from the formulas:
//
//   body 0: m = 2e30 kg, x = (1e9, -2e9, 5e8) m, v = (3e4, -2e4, 6e3) m/s, kept a = (1e-3, 2e-3, 3e-2) m/s²
//   body 1: m = 6e24 kg, x = (2.1e10, 2.8e10, 6.05e10) m, v = (-1e4, 2.5e4, 3e3) m/s, a = (-2e-3, 1e-3, 5e-4)
//   c = 2e5 m/s, G = 6.67259e-11, h = 3600 s; kept from the step before: dViPred, dVkPred (0, 1) = 1e4,
//   6.2e3 and (1, 0) = -7.2e3, -9.25e3 m/s; VXsled .. (0, 1) = (2.9e4, -2.1e4, -4e3), (1, 0) = (-1.2e4,
//   2.4e4, 2.5e3) m/s.
//
//   trace of i seen from k: p = x_k - x_i, T₁ = |p| / c, d₁ = p + T₁ v_i - T₁² a_i / 2, T₂ = |d₁| / c,
//   D = p + T₂ v_i - T₂² a_i / 2, R = |D|; u = v_i - (R / c) a_i;
//   vi = Σ sgn(v_i,j) |u_j| D_j / R (the trace's projection signed as the source's own velocity),
//   vk = v_k·D / R, vr = vk - vi, ar = (vk - dVkPred - vi + dViPred) / h;
//   Liénard–Wiechert: A = (u - VXsled ..) / h, Ai = Σ sgn(v_i,j) |A_j| D_j / R.
//
//   (0, 1): T₁ = 350000 s, T₂ = 356492.28 s, D = (3.0629142e10, 2.2744523e10, 6.0232982e10) m,
//           R = 7.1298456e10 m, u = (29643.51, -20712.98, -4694.77) m/s (u_z of the other sign than v_z,
//           projected as +|u_z|), vi = 10093.18, vk = 6213.607, vr = -3879.573 m/s, ar = -0.0221037 m/s²
//   (1, 0): T₂ = 335191.52 s, R = 6.7038304e10 m, vi = -7240.494, vk = -9209.333, vr = -1968.839 m/s,
//           ar = 0.0225448 m/s²
//
// then each law's factor or force (model/pressure_laws.h gives them), Fik and FXik .. FZik in newtons.
// Written by /usr/bin/python3 -I tests/model/fixed_pair.py > tests/model/fixed_pair.h.
// Shared by the test of the stages (tests/model/pressure_gtest.cpp) and of the laws' two forms
// (tests/model/pressure_laws_gtest.cpp).

namespace fixed_pair {

inline constexpr double kMass[2] = {2e30, 6e24};  // kg
// x, y, z (m), vx, vy, vz (m/s), the kept ax, ay, az (m/s²)
inline constexpr double kBody[2][9] = {{1e9, -2e9, 5e8, 3e4, -2e4, 6e3, 1e-3, 2e-3, 3e-2},
                                      {2.1e10, 2.8e10, 6.05e10, -1e4, 2.5e4, 3e3, -2e-3, 1e-3, 5e-4}};
inline constexpr double kC = 2e5, kG = 6.67259e-11, kStep = 3600;
// dViPred, dVkPred (m/s) and VXsled, VYsled, VZsled (m/s) of the pairs (0, 1) and (1, 0)
inline constexpr double kKept[2][5] = {{1e4, 6.2e3, 2.9e4, -2.1e4, -4e3}, {-7.2e3, -9.25e3, -1.2e4, 2.4e4, 2.5e3}};

// Each pair as the laws see it (model/pressure_laws.h; the same evaluation, rounded to doubles).
struct Kinematics {
    double dx, dy, dz, R, vi, vk, vr, ar;
    double ux, uy, uz, axs, ays, azs, Rvi, RAi, u2, si2, sk2, w, f0;
};
inline constexpr Kinematics kPair[2] = {"""

MIDDLE = """\
};

// Each law's pull of the pairs: Fik, FXik, FYik, FZik (N) of (0, 1) and of (1, 0).
struct Row {
    int law;
    double k1, k2;
    int flagLV;
    double pull[2][4];
};
inline constexpr Row kRows[] = {"""

TAIL = """\
};

}  // namespace fixed_pair"""


def number(x):
    """The double nearest to x in 17 significant digits (trailing zeros dropped): C++ reads it back as that double."""
    return "%.17g" % float(x)


def filled(items, first, rest, width=120):
    """items joined by ", " and wrapped at width, the first line indented by first, the others by rest."""
    lines, line = [], first
    for n, item in enumerate(items):
        piece = item + ("," if n + 1 < len(items) else "")
        if line.strip() and len(line) + 1 + len(piece) > width:
            lines.append(line)
            line = rest + piece
        else:
            line += ("" if not line.strip() else " ") + piece
    lines.append(line)
    return "\n".join(lines)


def main():
    out = [HEAD]
    pairs = [pair(0, 1), pair(1, 0)]
    for p in pairs:
        values = [number(p[name]) for name in KINEMATICS]
        body = filled(["{" + values[0]] + values[1:], "    ", "     ")
        out.append(body + "},")
    out.append(MIDDLE)
    for code, k1, k2, flag_lv, comment in ROWS:
        law = LAWS.get(code, none)
        pulls = []
        for p, m_k in zip(pairs, [MASS[1], MASS[0]]):
            f, acc = law(p, D(k1), D(k2), flag_lv == 1)
            pulls.append("{" + ", ".join(number(v * m_k) for v in [f] + acc) + "}")
        if comment:
            out.append("    // " + comment)
        out.append("    {%d, %s, %s, %d," % (code, k1, k2, flag_lv))
        out.append("     {" + pulls[0] + ",")
        out.append("      " + pulls[1] + "}},")
    out.append(TAIL)
    print("\n".join(out))


if __name__ == "__main__":
    main()
