#pragma once
// The number of fields of an aggregate, worked out by the compiler: the largest n for which
// T{{a1}, ..., {an}} is well formed, each a_i an object that converts to any type. Each initialiser is a
// braced list of its own, so it initialises exactly one field, whatever its type: a scalar or a class from
// the object itself, a C array (double b[3]) or a nested aggregate from its first element, the rest of it
// value-initialised. (Bare initialisers would count a C array once per element: brace elision hands an
// initialiser that cannot take the array whole on to its elements.) One initialiser more is an error, so n
// is exactly the count of fields, provided every field can be list-initialised from one such object (no
// reference field; none of a class whose one-argument constructors make the conversion ambiguous): at a
// field that cannot, the count stops short.
//
// A table that must name every field of a struct holds its length against this count (FieldNamesCheck), so
// that a field added to the struct and left out of the table fails the build, with a message that says
// whether a field is not named or the count stopped short of the struct's fields.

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
    return requires { T{{AnyAt<I>{}}...}; };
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

// A table of `names` distinct names, each a field of T, against the fields of T:
//   kAllNamed    as many names as fields: every field is named once;
//   kUnnamed     fewer names than fields: a field of T is named nowhere;
//   kCountShort  more names than the count: the count stopped at a field it cannot initialise (see above),
//                so the table cannot be checked until that field's type can be counted.
enum class FieldNames { kAllNamed, kUnnamed, kCountShort };

template <typename T>
constexpr FieldNames FieldNamesCheck(std::size_t names)
{
    if (names == kFieldCount<T>) return FieldNames::kAllNamed;
    return names < kFieldCount<T> ? FieldNames::kUnnamed : FieldNames::kCountShort;
}
