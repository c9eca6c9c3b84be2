#pragma once
// The retardations of the source positions. With the finite gravity speed c on, retardation kodDX takes a
// source i, as a receiver k feels it, at its trace: where it was when the pull now reaching k left it, the
// travel time T before, in two passes (T₁ = |x_k − x_i| / c, then T₂ = |d₁| / c of the first pass's
// separation d₁; the pull takes the second pass's d):
//
//   kodDX  retardation                                  the separation d of k from i's trace (m)
//   0      none                                         d = x_k − x_i
//   1      by the velocity                              d = (x_k − x_i) + T v_i
//   2      by the velocity and the kept acceleration    d = (x_k − x_i) + T v_i − T² a_i / 2
//   3      from the stored history                      d = x_k − H_i(T), the stored positions of i
//                                                       interpolated at the time T before (past the
//                                                       history's end the trace of 2; the cases are
//                                                       model/stored_history_reference.h's)
//   any other code: none; the run's set-up refuses it (CheckRunSettings), so that no step sees it.
//
// x_i, x_k the stage positions (m), v_i the source's stage velocity (m/s), a_i its kept acceleration AX ..
// AZ (m/s²), T in s. In every row T stands for δ T, δ the entry's delay: a retardation takes its trace δ
// travel times back (each entry of the table the whole travel time, δ = 1; the stored history's too, its
// stored positions read δ T back). The trace by the motion is TraceSeparation (model/pull_formulas.h). The
// pair's pull is then the law-free pull or the law's (model/pressure_laws.h) across d.
//
// Retardations is the table of the retardations: each entry gives the code, the caption of its option in the
// interaction window (Form23), what it does (RetardationTraits: whether the sources are taken at their
// traces and how far back, its kernel, whose trace by the motion (KernelTakesAcceleration) the law kinematics
// after a step take, whether the run keeps the stored history), the scalar reference form (the formula above for one pair) and the vector
// form: the retarded stages' kernel kGeo (model/retarded_stages.inc, reached through this table). Whatever
// asks what the retardation does asks its entry (RetardationTraitsOf), not its code: the stages, the law
// kinematics and their trace velocity, the pair test's traces, the interaction window's group and the
// stages' choice of layout (one per entry). An entry gives its code, its kernel and its delay; the rest of
// its traits follow from the kernel (RetardationEntry), which the stages ask by name (the predicates beside
// RetardationKernel). A new retardation is an entry here, its kernel (a new one: its row of WaysOfKernel) and
// its row of the tests (tests/model/diffur_gtest.cpp). The tests run entries of their own (another delay)
// through the same places in place of the table's entry of their code (RetardationStandIn).

#include <array>
#include <cmath>
#include <cstdint>

#include "model/pull_formulas.h"
#include "model/stored_history_reference.h"

// The kernels of the retarded stages (model/retarded_stages.inc): none, the trace by the velocity, by the
// velocity and the kept acceleration, the stored history.
enum RetardationKernel : int { kNoTrace = 0, kVelocityTrace = 1, kAccelerationTrace = 2, kHistoryTrace = 3 };

// What a kernel does, each kernel named once. A kernel added to the enum and not here fails the build (the
// switch names every kernel); an entry whose kernel is none of them fails it too (KernelKnown, asserted by
// RetardationEntry and for the table).
struct KernelWays {
    bool known = false;
    bool retards = false;       // takes the sources at their traces
    bool history = false;       // reads them from the stored history
    bool acceleration = false;  // its trace by the motion takes the kept acceleration (the stored history's
                                // past the history's end)
};
constexpr KernelWays WaysOfKernel(RetardationKernel k)
{
    switch (k) {
        case kNoTrace: return {true, false, false, false};
        case kVelocityTrace: return {true, true, false, false};
        case kAccelerationTrace: return {true, true, false, true};
        case kHistoryTrace: return {true, true, true, true};
    }
    return {};
}

// The questions the stages, the entries' traits and the kinematics ask of a kernel, one predicate each.
// Whether kernel k is one of the kernels above.
constexpr bool KernelKnown(RetardationKernel k) { return WaysOfKernel(k).known; }
// Whether it retards at all: the sources at their traces, the travel times worked out (else d = x_k − x_i).
constexpr bool KernelRetards(RetardationKernel k) { return WaysOfKernel(k).retards; }
// Whether it reads the stored history (the separations from the passes of model/stored_history.inc).
constexpr bool KernelReadsHistory(RetardationKernel k) { return WaysOfKernel(k).history; }
// Whether its trace by the motion takes the kept acceleration (the T² a_i / 2 term).
constexpr bool KernelTakesAcceleration(RetardationKernel k) { return WaysOfKernel(k).acceleration; }
// Whether the stages work out its trace by the motion themselves (the two passes of
// model/trace_by_motion.inc): it retards and reads no stored history.
constexpr bool KernelTracesByMotion(RetardationKernel k) { return KernelRetards(k) && !KernelReadsHistory(k); }

// What a retardation does.
struct RetardationTraits {
    int16_t kodDX;
    const char* caption;
    RetardationKernel geo;  // the retarded stages' kernel (model/retarded_stages.inc): kGeo
    bool retards;           // the sources are taken at their traces
    double delay;           // δ, the trace's time before the stage in travel times T: the trace by the motion
                            // is taken δ T back (TraceInverseSpeed), the laws' trace velocity is u = v_i − δ T a_i
    bool storedHistory;     // the run keeps the stored history of the positions (XDX3 .. ZDX3)
};

// The inverse speed that the trace by the motion takes (s/m): the travel time T = |d| ic put δ T back by
// the retardation's delay δ; ic as it is without one.
constexpr double TraceInverseSpeed(double ic, double delay) { return delay != 0 ? ic * delay : ic; }

// What the reference forms read: the stage (model/stored_history_reference.h).
using RetardationStage = stored_history_reference::Stage;
using RetardationVec = stored_history_reference::Vec3;

// The separation of the receiver from the source's trace by the motion, in the two passes above: from
// p = x_k − x_i (m), the source's velocity v (m/s) and kept acceleration a (m/s²; its term only with
// `accel`, DX2) and ic = 1 / c (s/m).
inline RetardationVec MotionTrace(RetardationVec p, RetardationVec v, RetardationVec a, bool accel, double ic)
{
    RetardationVec d = p;
    for (int pass = 0; pass < 2; ++pass) {
        const double T = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * ic, T2 = accel ? T * T / 2 : 0.0;
        d = {p.x + T * v.x - T2 * a.x, p.y + T * v.y - T2 * a.y, p.z + T * v.z - T2 * a.z};
    }
    return d;
}

// The same for source i and receiver k of a stage, the trace δ travel times back (δ = delay).
inline RetardationVec MotionTraceReference(const RetardationStage& st, int i, int k, bool accel, double delay)
{
    const FlatBodies& b = *st.bodies;
    return MotionTrace({b.x[k] - b.x[i], b.y[k] - b.y[i], b.z[k] - b.z[i]}, {b.vx[i], b.vy[i], b.vz[i]},
                       {st.ax[i], st.ay[i], st.az[i]}, accel, TraceInverseSpeed(st.ic, delay));
}

// The separation of receiver k from source i's trace from the stored history (model/stored_history_reference.h),
// read δ travel times back (δ = delay).
inline RetardationVec HistoryTraceReference(const RetardationStage& st, int i, int k, double delay)
{
    RetardationStage back = st;
    back.ic = TraceInverseSpeed(st.ic, delay);
    return stored_history_reference::Separation(back, i, k);
}

// An entry of code kCode with the retarded stages' kernel kKernel, its trace δ = kDelay travel times back.
// What it does beside follows from its kernel (the predicates above): it retards with any kernel but none
// (and then only, some time back); the law kinematics after a step, which keep no history, take the
// kernel's trace by the motion (the stored history's past its end, the trace by the acceleration); the run
// keeps the stored history for its kernel alone.
template <int16_t kCode, RetardationKernel kKernel, double kDelay>
struct RetardationEntry {
    static_assert(KernelKnown(kKernel), "a kernel of the retarded stages");
    static_assert(KernelRetards(kKernel) == (kDelay != 0), "a kernel takes its trace some time back, none takes none");
    static constexpr int16_t kodDX = kCode;
    static constexpr RetardationKernel kGeo = kKernel;
    static constexpr bool retards = KernelRetards(kKernel);
    static constexpr double delay = kDelay;
    static constexpr bool storedHistory = KernelReadsHistory(kKernel);
};

struct NoRetardation : RetardationEntry<0, kNoTrace, 0.0> {
    static constexpr const char* caption = "не учитывать запаздвание потенциала по координатам";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        const FlatBodies& b = *st.bodies;
        return {b.x[k] - b.x[i], b.y[k] - b.y[i], b.z[k] - b.z[i]};
    }
};

struct VelocityRetardation : RetardationEntry<1, kVelocityTrace, 1.0> {
    static constexpr const char* caption = "DX1-учитывать запаздывание по скоростям в текущий момент времени";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        return MotionTraceReference(st, i, k, false, delay);
    }
};

struct AccelerationRetardation : RetardationEntry<2, kAccelerationTrace, 1.0> {
    static constexpr const char* caption =
        "DX2-учитывать запаздывание по скоростям и ускорениям в текущий момент времени";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        return MotionTraceReference(st, i, k, true, delay);
    }
};

struct HistoryRetardation : RetardationEntry<3, kHistoryTrace, 1.0> {
    static constexpr const char* caption =
        "DX3-учитывать запаздывание по сохраненным в массиве координатам следов планет";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        return HistoryTraceReference(st, i, k, delay);
    }
};

template <class... Entries>
struct RetardationList {
    static constexpr int size = sizeof...(Entries);
    // Every entry's kernel is one the predicates know (KernelKnown).
    static constexpr bool kernelsKnown = (KernelKnown(Entries::kGeo) && ...);
};

// The table of the retardations, in the order of the window's options.
using Retardations = RetardationList<NoRetardation, VelocityRetardation, AccelerationRetardation, HistoryRetardation>;
static_assert(Retardations::kernelsKnown, "every kernel of the table is one the predicates know");

// The traits of an entry.
template <class Entry>
constexpr RetardationTraits TraitsOfEntry()
{
    return {Entry::kodDX, Entry::caption, Entry::kGeo, Entry::retards, Entry::delay, Entry::storedHistory};
}

template <class... Entries>
constexpr std::array<RetardationTraits, sizeof...(Entries)> TraitsOf(RetardationList<Entries...>)
{
    return {TraitsOfEntry<Entries>()...};
}
// The options of the interaction window, one per retardation, in the table's order.
inline constexpr std::array<RetardationTraits, Retardations::size> kRetardationOptions = TraitsOf(Retardations{});

// The position of the retardation of code kodDX in the table (of the first entry for a code none has).
constexpr int RetardationIndexOf(int kodDX)
{
    for (int r = 0; r < Retardations::size; ++r)
        if (kRetardationOptions[r].kodDX == kodDX) return r;
    return 0;
}

// Whether some retardation has the code kodDX (the run's set-up refuses any other).
constexpr bool RetardationKnown(int kodDX)
{
    for (const RetardationTraits& r : kRetardationOptions)
        if (r.kodDX == kodDX) return true;
    return false;
}

// The entry that stands in for the table's entry of its code while a RetardationStandIn lives (none in the
// product).
inline const RetardationTraits* retardationStandIn = nullptr;

// What the retardation of code kodDX does; a code none has retards nothing (the first entry's traits).
inline const RetardationTraits& RetardationTraitsOf(int kodDX)
{
    const RetardationTraits* standIn = retardationStandIn;
    if (standIn != nullptr && standIn->kodDX == kodDX) [[unlikely]]
        return *standIn;
    return kRetardationOptions[RetardationIndexOf(kodDX)];
}

// An entry outside the table (the tests': another delay) in place of the table's entry of its code while it
// lives: whatever asks what the retardation of that code does (RetardationTraitsOf: the stages, the law
// kinematics, the pair test, the run's set-up) runs it as it runs the table's entries.
class RetardationStandIn {
public:
    template <class Entry>
    explicit RetardationStandIn(Entry) : traits_(TraitsOfEntry<Entry>()), before_(retardationStandIn)
    {
        static_assert(RetardationKnown(Entry::kodDX), "it stands in for an entry of the table");
        retardationStandIn = &traits_;
    }
    ~RetardationStandIn() { retardationStandIn = before_; }
    RetardationStandIn(const RetardationStandIn&) = delete;
    RetardationStandIn& operator=(const RetardationStandIn&) = delete;

private:
    RetardationTraits traits_;
    const RetardationTraits* before_;
};
static_assert(kRetardationOptions[0].kodDX == NoRetardation::kodDX, "the first entry retards nothing");
