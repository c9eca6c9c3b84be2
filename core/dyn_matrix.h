#pragma once
// A two-dimensional array whose bounds are set at run time, indexed (i, k) like Mat.
// It holds nothing until its filler sizes it. Sizes are element counts (upper bound + 1):
// an array (0 To a, 0 To b) is sized with redim(a + 1, b + 1).

#include <cstddef>
#include <vector>

template <typename T>
struct DynMat {
    std::vector<T> a;
    std::size_t nRows = 0;
    std::size_t nCols = 0;

    // New bounds, every element cleared.
    void redim(std::size_t rows, std::size_t cols) {
        nRows = rows;
        nCols = cols;
        a.assign(rows * cols, T{});
    }
    // New bounds keeping the elements that lie inside both the old and the new bounds; the rest cleared.
    void redimPreserve(std::size_t rows, std::size_t cols) {
        std::vector<T> b(rows * cols, T{});
        for (std::size_t i = 0; i < rows && i < nRows; ++i)
            for (std::size_t k = 0; k < cols && k < nCols; ++k) b[i * cols + k] = a[i * nCols + k];
        a.swap(b);
        nRows = rows;
        nCols = cols;
    }
    void clear() {
        a.clear();
        nRows = nCols = 0;
    }
    bool empty() const { return a.empty(); }
    std::size_t rows() const { return nRows; }
    std::size_t cols() const { return nCols; }
    T& operator()(std::size_t i, std::size_t k) { return a[i * nCols + k]; }
    const T& operator()(std::size_t i, std::size_t k) const { return a[i * nCols + k]; }
    friend bool operator==(const DynMat&, const DynMat&) = default;
};
