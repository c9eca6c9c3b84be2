// The compiler's count of an aggregate's fields (core/field_count.h), which holds the tables of
// model/run_state_fields.h against MainState and StatState: every field counted once, a C array too, and
// the check of a table of names telling a field named nowhere from a field the count cannot take. The
// checks are made by the compiler: this file failing to build is the failure.

#include <array>
#include <string>
#include <vector>

#include "core/dyn_matrix.h"
#include "core/field_count.h"
#include "core/matrix.h"

namespace {

struct Inner {
    double p, q;
};

// Fields of the kinds the shared state holds, with C arrays among them.
struct Mixed {
    int16_t n;
    double b[3];
    std::array<double, 4> c;
    Inner inner;
    double m[2][5];
    std::string s;
    std::vector<double> v;
    DynMat<double> d;
    Mat<double, 3, 3> mat;
    float f[1];
};

struct OnlyArray {
    double b[3];
};

// A type that takes no single value (a field of it is only default-initialised): the count stops at it.
struct NoValue {
    NoValue() = default;
    template <typename T>
    NoValue(T) = delete;
};
struct WithNoValue {
    int a;
    NoValue x;
    int c;
};

// A table of names as model/run_state_fields.h writes one, naming the C array `b` as one field.
#define FIELD_COUNT_TEST_FIELDS(F) F(n) F(b) F(c) F(inner) F(m) F(s) F(v) F(d) F(mat) F(f)
namespace mixed_fields {
#define FIELD_COUNT_TEST_NAME(name) name,
enum Name { FIELD_COUNT_TEST_FIELDS(FIELD_COUNT_TEST_NAME) kCount };
#undef FIELD_COUNT_TEST_NAME
}  // namespace mixed_fields
#undef FIELD_COUNT_TEST_FIELDS

// A C array is one field, whatever its extent or rank.
static_assert(kFieldCount<OnlyArray> == 1);
static_assert(kFieldCount<Mixed> == 10);
static_assert(kFieldCount<Inner> == 2);
// The table that names every field of Mixed, the array among them, is all named; one name fewer is a field
// named nowhere; a count that stops short (at NoValue) is told apart from a field named nowhere.
static_assert(FieldNamesCheck<Mixed>(mixed_fields::kCount) == FieldNames::kAllNamed);
static_assert(FieldNamesCheck<Mixed>(mixed_fields::kCount - 1) == FieldNames::kUnnamed);
static_assert(kFieldCount<WithNoValue> == 1);
static_assert(FieldNamesCheck<WithNoValue>(3) == FieldNames::kCountShort);

}  // namespace
