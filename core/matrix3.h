#pragma once
// A small fixed three-dimensional array indexed (i, k, l), the first index's bounds first.
// Bounds start at 0; the sizes are the element counts (upper bound + 1).

#include <array>
#include <cstddef>

template <typename T, std::size_t N1, std::size_t N2, std::size_t N3>
struct Mat3 {
    std::array<T, N1 * N2 * N3> a{};

    constexpr T& operator()(std::size_t i, std::size_t k, std::size_t l) { return a[(i * N2 + k) * N3 + l]; }
    constexpr const T& operator()(std::size_t i, std::size_t k, std::size_t l) const { return a[(i * N2 + k) * N3 + l]; }
    static constexpr std::size_t dim1() { return N1; }
    static constexpr std::size_t dim2() { return N2; }
    static constexpr std::size_t dim3() { return N3; }
    constexpr void fill(const T& v) { a.fill(v); }
    friend constexpr bool operator==(const Mat3&, const Mat3&) = default;
};
