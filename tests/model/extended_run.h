#pragma once
// The model's Newtonian run worked in long double, as a yardstick for the rounding of the model's own sums:
// the same scheme (the classic Runge-Kutta step of Newton's pull with the exponent 2 over the pairs that
// Main switches on, then the chosen centre, the Sun or the centre of mass, subtracted from every body),
// started from the state in Main.Yint and reading G, the masses and the pairs from Main.

#include <cmath>

#include "core/main_state.h"
#include "model/diffur.h"

struct ExtendedRun {
    using L = long double;
    L y[6][kBodies];  // x, y, z, vx, vy, vz of bodies 0..10
    bool cm;          // the centre of mass as the centre, else the Sun

    explicit ExtendedRun(bool centreOfMass) : cm(centreOfMass)
    {
        for (int c = 0; c < 6; ++c)
            for (int b = 0; b < kBodies; ++b) y[c][b] = Main.Yint[StateIndex(c, b)];
    }

    // The rates of the state s: velocities, and a_k = sum over i of G m_i (x_i - x_k) / |x_i - x_k|^3.
    void Rates(const L (&s)[6][kBodies], L (&r)[6][kBodies]) const
    {
        for (int k = 0; k < kBodies; ++k) {
            for (int c = 0; c < 3; ++c) r[c][k] = s[3 + c][k];
            L a[3] = {0, 0, 0};
            for (int i = 0; i < kBodies; ++i) {
                if (i == k || Main.PairOn(i, k) == 0) continue;
                const L d[3] = {s[0][i] - s[0][k], s[1][i] - s[1][k], s[2][i] - s[2][k]};
                const L r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2], q = std::sqrt(r2) * r2;
                const L gm = static_cast<L>(Main.gamma * Main.mPl[static_cast<std::size_t>(i)]);
                for (int c = 0; c < 3; ++c) a[c] += gm * d[c] / q;
            }
            for (int c = 0; c < 3; ++c) r[3 + c][k] = a[c];
        }
    }

    void Step(L h)
    {
        L k1[6][kBodies], k2[6][kBodies], k3[6][kBodies], k4[6][kBodies], s[6][kBodies];
        auto stage = [&](const L (&k)[6][kBodies], L f) {
            for (int c = 0; c < 6; ++c)
                for (int b = 0; b < kBodies; ++b) s[c][b] = y[c][b] + f * h * k[c][b];
        };
        Rates(y, k1);
        stage(k1, 0.5L);
        Rates(s, k2);
        stage(k2, 0.5L);
        Rates(s, k3);
        stage(k3, 1);
        Rates(s, k4);
        for (int c = 0; c < 6; ++c)
            for (int b = 0; b < kBodies; ++b)
                y[c][b] += h / 6 * (k1[c][b] + 2 * k2[c][b] + 2 * k3[c][b] + k4[c][b]);
        for (int c = 0; c < 3; ++c) {
            L centre = y[c][0];
            if (cm) {
                L sum = 0;
                for (int b = 0; b < kBodies; ++b) {
                    const auto n = static_cast<std::size_t>(b);
                    sum += static_cast<L>(Main.ObjOn[n] * Main.mPl[n]) * y[c][b];
                }
                centre = sum / static_cast<L>(Main.mSum);
            }
            for (int b = 0; b < kBodies; ++b) y[c][b] -= centre;
        }
    }

    // The direction of time turned: the velocities turned.
    void Reverse()
    {
        for (int c = 3; c < 6; ++c)
            for (int b = 0; b < kBodies; ++b) y[c][b] = -y[c][b];
    }

    // The distance (m) of body b from where Main's positions put it, both taken from the Sun.
    double Apart(int b) const
    {
        const auto n = static_cast<std::size_t>(b);
        const L d[3] = {(Main.X[n] - Main.X[0]) - (y[0][b] - y[0][0]), (Main.Y[n] - Main.Y[0]) - (y[1][b] - y[1][0]),
                        (Main.Z[n] - Main.Z[0]) - (y[2][b] - y[2][0])};
        return static_cast<double>(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
};
