#pragma once
// Vectors of four doubles for the pair loops of the model's inner loop (twelve receiver slots: three
// vectors). Every operation is the IEEE operation of each lane, so a processor clone that splits a
// vector into halves gives the same numbers. The helpers are always inlined into the clones, so no
// 32-byte vector crosses a call whose convention could differ between clones (the compiler's note about
// that ABI is silenced in the files that include this header).

#include <cmath>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace vec4 {

using V4 = double __attribute__((vector_size(32)));
using M4 = long long __attribute__((vector_size(32)));

__attribute__((always_inline)) inline V4 Load4(const double* p)
{
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((always_inline)) inline void Store4(double* p, V4 v) { std::memcpy(p, &v, sizeof v); }

__attribute__((always_inline)) inline V4 Splat4(double x) { return V4{x, x, x, x}; }

__attribute__((always_inline)) inline V4 Sqrt4(V4 a)
{
    return V4{std::sqrt(a[0]), std::sqrt(a[1]), std::sqrt(a[2]), std::sqrt(a[3])};
}

// |a| lane by lane with the sign of s, for s = 1 or -1: s |a| to the last bit, the sign bit of s put in
// place of a's (two bit operations, one on processors that combine them, instead of a multiply).
__attribute__((always_inline)) inline V4 SignAs4(V4 a, double s)
{
    const M4 bit = M4{} + static_cast<long long>(0x8000000000000000ULL);
    return reinterpret_cast<V4>((reinterpret_cast<M4>(a) & ~bit) | (reinterpret_cast<M4>(Splat4(s)) & bit));
}

}  // namespace vec4
