#!/usr/bin/python3
# Mercury's displacement by a gravity-pressure law after two years, worked out apart from the program from
# the formulas of the model (Debian's python3 and python3-numpy):
#
#     /usr/bin/python3 -I tests/model/law_start_reference.py [--law weber|gerber] [--years Y]
#                                                            [--start motion|zero|instant] [--pause P]
#
# The run: the Sun and the nine planets from the initial data of 1.5 January 1801 below (the Dox0 masses,
# positions and velocities that the program starts with; G = 6.672e-11), gravity speed c = 299792500 m/s,
# the trace by the velocity (DX1), fourth-order Runge-Kutta steps of h = 3600 s, the Sun put back at the
# origin after every step, 17532 steps for two years; once without a law and once with Weber
# (k1 = k2 = 1) or Gerber (k1 = 3, k2 = 6). Prints Mercury's distance between the two runs in km.
#
# The equations, for every source i and receiver k (both 0..9, i != k), at every stage:
#   p = x_k - x_i;  T1 = |p| / c;  d1 = p + T1 v_i;  T = |d1| / c;  D = p + T v_i;  R = |D|;  T = R / c
#   without a law  a_k += -G m_i D / R^3
#   with a law     a_k += -G m_i phi D / R^3
#     Weber   phi = 1 - k1 vr^2 / c^2 + k2 R ar / c^2
#     Gerber  phi = 1 - k1 vr^2 / Ve^2 + k2 R ar / Ve^2,  Ve = c + vi
#   u = v_i - T A_i (A the averaged acceleration of the last step), vi = sum_j sgn(v_i,j) |u_j| D_j / R,
#   vk = v_k . D / R, vr = vk - vi;
#   ar at stage 1: d2R as the kinematics after the last step left it; at stages 2 and 3
#   (vk - vkP - vi + viP) * 2 / h; at stage 4 the same over h.
# After every step (A := (a1 + 2 a2 + 2 a3 + a4) / 6, positions centred), the kinematics of every pair at
# the new state (D, R, T, u, vi, vk as above):
#   viDt = (vi - viP) / h, vkDt = (vk - vkP) / h, vi2 = (viDt - viDtP) / h, vk2 = (vkDt - vkDtP) / h;
#   viP, vkP, viDtP, vkDtP := vi, vk, viDt, vkDt;  d2R = (vkDtP + h vk2 / 2) - (viDtP + h vi2 / 2).
# The memories at the start (--start):
#   motion   (default) the kinematics above worked out at t0 - 2h, t0 - h and t0 along the initial motion
#            (x - n h v + (n h)^2 A / 2, v - n h A, n = 2, 1, 0; A Newton's pull at the initial positions),
#            starting from zeros: the speeds of the initial state, their rates over the step before;
#   zero     every memory 0 (viP = vkP = 0, the rates and d2R 0);
#   instant  viP, vkP those of the initial state, the rates and d2R 0.
# In both runs A starts as Newton's pull at the initial positions.

import argparse

import numpy as np

G = 6.672e-11
C = 299792500.0
H = 3600.0

# Sun, Mercury .. Pluto: mass (kg), x, y, z (m), vx, vy, vz (m/s)
BODIES = np.array([
    [1.9897600000000001e+30, 0, 0, 0, 0, 0, 0],
    [3.3032737897602763e+23, -59187687012.334244, -12325488064.519215, 4458132298.2361765, -174.69555536217194, -45541.31678109261, -3692.2126525742178],
    [4.8706108147309245e+24, 105341586053.85258, 25629353993.583183, -5760388046.8349037, -8409.2874854893616, 33872.443159803741, 930.84762200878583],
    [6.0497312364879415e+24, -34278766937.278145, 143056737594.53729, 63655696.46752952, -29460.506594256505, -7048.689280465147, -4.2818445327916734],
    [6.4212568593103965e+23, 49075179076.621346, 225358654095.64969, 3479240387.4133949, -22725.573432249363, 7194.9789400586596, 718.51069567374543],
    [1.8998068073991793e+27, -403073527101.36694, 676388419419.88977, 6362424512.2089701, -11385.509369605321, -6077.4369904275209, 280.22827672628341],
    [5.6884448889018489e+26, -1078598962233.0658, 848662951228.07141, 27532545138.962437, -6491.6509118701042, -7622.1023730634297, 392.23571456196123],
    [8.6877777476992081e+25, -2736450781040.998, -77596383585.871857, 35392371089.621803, 137.41159149268088, -7122.1452190004529, -28.541460396948018],
    [1.025002781750071e+26, -2909495836612.5396, -3477702871241.0249, 138603027924.29089, 4133.3473999063599, -3454.2849531054731, -24.077509415285832],
    [1.4717159763313611e+22, 5516664592513.7451, -2386354217947.2969, -1339737784449.7212, 2531.0125119456029, 3603.2496872100296, -1117.9927213966357],
])

LAWS = {"weber": (1.0, 1.0), "gerber": (3.0, 6.0)}


def trace(x, v):
    """The separation D[i, k] of receiver k from the trace of source i, R = |D| and T = R / c."""
    p = x[None, :, :] - x[:, None, :]
    n = len(x)
    eye = np.eye(n, dtype=bool)
    T = np.linalg.norm(p, axis=2) / C
    d = p + T[:, :, None] * v[:, None, :]
    T = np.linalg.norm(d, axis=2) / C
    D = p + T[:, :, None] * v[:, None, :]
    R = np.linalg.norm(D, axis=2)
    R[eye] = 1.0  # no pair
    return D, R, R / C


def speeds(x, v, A):
    """The line-of-sight speeds vi (the trace's, signed as the source's velocity) and vk of every pair."""
    D, R, T = trace(x, v)
    u = v[:, None, :] - T[:, :, None] * A[:, None, :]
    s = np.where(v >= 0, 1.0, -1.0)
    vi = np.sum(s[:, None, :] * np.abs(u) * D, axis=2) / R
    vk = np.sum(v[None, :, :] * D, axis=2) / R
    return D, R, vi, vk


class Memory:
    def __init__(self, n):
        z = lambda: np.zeros((n, n))
        self.viP, self.vkP, self.viDtP, self.vkDtP, self.d2R = z(), z(), z(), z(), z()

    def after_step(self, x, v, A):
        _, _, vi, vk = speeds(x, v, A)
        viDt = (vi - self.viP) / H
        vkDt = (vk - self.vkP) / H
        vi2 = (viDt - self.viDtP) / H
        vk2 = (vkDt - self.vkDtP) / H
        self.viP, self.vkP, self.viDtP, self.vkDtP = vi, vk, viDt, vkDt
        self.d2R = (vkDt + H * vk2 / 2) - (viDt + H * vi2 / 2)


def accelerations(x, v, m, law, stage, mem, A):
    n = len(x)
    eye = np.eye(n, dtype=bool)
    if law is None:
        D, R, _ = trace(x, v)
        phi = np.ones((n, n))
    else:
        k1, k2, gerber = law
        D, R, vi, vk = speeds(x, v, A)
        vr = vk - vi
        if stage == 1:
            ar = mem.d2R
        else:
            ar = (vk - mem.vkP - vi + mem.viP) * (2 / H if stage in (2, 3) else 1 / H)
        q = (C + vi) ** 2 if gerber else C * C
        phi = 1 - k1 * vr * vr / q + k2 * R * ar / q
    f = G * m[:, None] * phi / R**3
    f[eye] = 0.0
    return -np.sum(f[:, :, None] * D, axis=0)


def newton(x, m):
    p = x[None, :, :] - x[:, None, :]
    r = np.linalg.norm(p, axis=2)
    np.fill_diagonal(r, 1.0)
    f = G * m[:, None] / r**3
    np.fill_diagonal(f, 0.0)
    return -np.sum(f[:, :, None] * p, axis=0)


def run(law, steps, start, before=0):
    """Mercury's place after `before` steps without a law, then `steps` steps with `law` (None: without)."""
    m = BODIES[:, 0].copy()
    x = BODIES[:, 1:4].copy()
    v = BODIES[:, 4:7].copy()
    n = len(m)
    A = newton(x, m)
    mem = Memory(n)
    active = None
    for i in range(before + steps):
        if i == before:
            active = law
            if law is not None and start == "motion":
                for k in (2, 1, 0):
                    t = k * H
                    mem.after_step(x - t * v + t * t / 2 * A, v - t * A, A)
            elif law is not None and start == "instant":
                _, _, mem.viP, mem.vkP = speeds(x, v, A)
        a1 = accelerations(x, v, m, active, 1, mem, A)
        k1x, k1v = H * v, H * a1
        a2 = accelerations(x + k1x / 2, v + k1v / 2, m, active, 2, mem, A)
        k2x, k2v = H * (v + k1v / 2), H * a2
        a3 = accelerations(x + k2x / 2, v + k2v / 2, m, active, 3, mem, A)
        k3x, k3v = H * (v + k2v / 2), H * a3
        a4 = accelerations(x + k3x, v + k3v, m, active, 4, mem, A)
        k4x, k4v = H * (v + k3v), H * a4
        x = x + (k1x + 2 * k2x + 2 * k3x + k4x) / 6
        v = v + (k1v + 2 * k2v + 2 * k3v + k4v) / 6
        A = (a1 + 2 * a2 + 2 * a3 + a4) / 6
        x = x - x[0]
        if active is not None:
            mem.after_step(x, v, A)
    return x[1] - x[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--law", choices=sorted(LAWS), default="weber")
    ap.add_argument("--years", type=float, default=2.0)
    ap.add_argument("--start", choices=("motion", "zero", "instant"), default="motion")
    ap.add_argument("--pause", type=float, default=0.0)
    a = ap.parse_args()
    steps = round(a.years * 365.25 * 86400 / H)
    before = round(a.pause * 365.25 * 86400 / H)
    k1, k2 = LAWS[a.law]
    free = run(None, steps, a.start, before)
    law = run((k1, k2, a.law == "gerber"), steps, a.start, before)
    d = np.linalg.norm(law - free)
    print(f"{a.law} k1 = {k1:g}, k2 = {k2:g}, start {a.start}, {before} steps without it, {steps} steps of {H:g} s: "
          f"Mercury moved by the law {d / 1000:.6f} km")


if __name__ == "__main__":
    main()
