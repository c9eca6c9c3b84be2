#pragma once
// The number of fields of an aggregate, worked out by the compiler: the largest n for which T{a1, ..., an}
// is well formed, each a_i an object that converts to any type. Such an object initialises a field of any
// type directly (an array field takes it whole, no brace elision), so n is exactly the count of fields:
// one initialiser more is an error. A table that must name every field of a struct holds its length
// against this count, so that a field added to the struct and left out of the table fails the build.

#include <cstddef>
#include <utility>

namespace field_count_detail {

struct AnyField {
    template <typename T>
    operator T() const;  // never defined: used only where nothing is evaluated
};

template <std::size_t>
using AnyAt = AnyField;

template <typename T, std::size_t... I>
constexpr bool TakesInitialisers(std::index_sequence<I...>)
{
    return requires { T{AnyAt<I>{}...}; };
}

// T{} with Lo initialisers is well formed, with Hi not.
template <typename T, std::size_t Lo, std::size_t Hi>
constexpr std::size_t Count()
{
    if constexpr (Hi - Lo <= 1) {
        return Lo;
    } else {
        constexpr std::size_t mid = Lo + (Hi - Lo) / 2;
        if constexpr (TakesInitialisers<T>(std::make_index_sequence<mid>{}))
            return Count<T, mid, Hi>();
        else
            return Count<T, Lo, mid>();
    }
}

}  // namespace field_count_detail

// Aggregates of up to 4095 fields.
template <typename T>
inline constexpr std::size_t kFieldCount = field_count_detail::Count<T, 0, 4096>();
