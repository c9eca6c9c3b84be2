#pragma once
// A small fixed two-dimensional array indexed (i, k), the first index's bounds first.
// Bounds start at 0; Rows and Cols are the element counts (upper bound + 1).

#include <array>
#include <cstddef>

template <typename T, std::size_t Rows, std::size_t Cols>
struct Mat {
    std::array<T, Rows * Cols> a{};

    constexpr T& operator()(std::size_t i, std::size_t k) { return a[i * Cols + k]; }
    constexpr const T& operator()(std::size_t i, std::size_t k) const { return a[i * Cols + k]; }
    static constexpr std::size_t rows() { return Rows; }
    static constexpr std::size_t cols() { return Cols; }
    constexpr void fill(const T& v) { a.fill(v); }
    friend constexpr bool operator==(const Mat&, const Mat&) = default;
};
