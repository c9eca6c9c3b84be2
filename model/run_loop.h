#pragma once
// The model's run loop: integrates the motion from the state that the run set-up left in Main until the
// run ends or is stopped. It touches no window: what happens once per output interval, the orbit
// measurement and the simulators are the caller's, handed in as hooks; the check boxes that the loop
// reads at every step come from RunSw (model/run_switches.h).
//
// One pass of the loop is one step:
//   1. a fourth-order Runge-Kutta step of Diffur or DiffurOTO (kodOTO) with the step dT, or, in the
//      simulator mode (kodModel = 0), the simulator hook;
//   2. centring: the chosen centre ("Xsol=0", "Xzem=0", "Хцм=0", the later box winning) is subtracted
//      from the positions of all bodies, in the state vector and in the stored history, and kept in
//      Yint(66..68);
//   3. model only: with the retardation that keeps it (model/retardations.h) the stored position history
//      takes a new point whenever the model time has passed the time of the next point (Tshift + dT0);
//      the point is the state at exactly that time, interpolated within the step, so column n is the
//      position at Tshift - n * dT0;
//   4. model only: the test display while "текст теста" is ticked (the newest stored point is then
//      Trk - Tshift old); with a gravity-pressure law (kodPgr != 0) the per-step kinematics, then
//      dTprev := dT;
//   5. time: Nstep + 1; Tmod and TgZ (signed by Napr) advance by the step just made, and JDjpl = JD is
//      the date the run started from plus the exact signed time stepped since (ModelDate,
//      core/stepped_date.h), so that it does not drift however many fine steps the run makes (the
//      calendar date God, Mes, Den is worked out from JD where it is shown or written: before every
//      output interval and at the end of the run);
//   6. Ncentr and DZrel(Ncentr, Nvyb), then the orbit measurement while it is ticked (it chooses dT for
//      the next step and sees the clock of the state it measures); the last degree of longitude before 0
//      in the direction of time (above 359 forward, below 1 backward) gives the fine step dT0 / StepDiv;
//   7. the end year ("закончить в") ends the run: forward at the first date in the year after GodEnd,
//      backward at the first date before the year GodEnd, by comparing JD with the first Julian date of
//      that year in the run's calendar (worked out when the loop starts and again after every output
//      interval, so that the step is the one whose date JDToDate puts in that year; a year beyond the
//      calendar's years is not given to the calendar: its bound is the end of those years, which the run
//      does not pass). A run that enters the loop with that date already passed ends at once with the
//      message that names the end year (EndYearPassedText);
//   8. every NC0 steps: Nstep := 0, the output interval (the run ends when it reports that no window is
//      left), then the run ends on kodStop = 1, or at once, with no further step, when the end year that
//      the output interval read has already been passed; else the event pump runs and the run ends when
//      it reports that no window is left.
// The loop's code makes these steps in parts named for them (Run, model/run_loop.cpp).
// When the loop is entered and after every event pump (where the settings may have changed), a loop given
// the per-step kinematics renews the law tables for settings that differ from those they were worked out
// for (RenewLawTables, model/pressure_kinematics.h).
// The run's date stays within the calendar's years (kCalendarYears, core/calendar.h): a step whose date
// would leave them is not made, and the run ends where it stands with the message that names them
// ("Дата вне пределов ...: шаг остановлен"), whether or not "закончить в" is ticked.
// A step that yields a number that is not finite, or a model step whose centre is not a finite point (or a
// step length that is not a positive number) ends the run with "Ошибка решения уравнений": Main is put back
// as the last good step left it (its state and X .. VZ, AX .. AZ, Yint(66..68), Vpl, Yint0, Fint, Fint1 ..
// Fint4), so that "Продолжить" does not go on from a broken state and no reader of Main sees the failed
// step. A simulator's step whose centre is not a finite point ends it so too, its bodies at the step's date
// as the simulator put them.
// With flagTest = 1 no step is made: the test-mode hook gives the synthetic response instead.
// Every end of the run, whatever its cause, calls endOfRun (the series hand-off); every return keeps the
// run's state as its own (KeepRunState, model/run_state.h).
// The state's sums are compensated. A run of a million fine steps adds a million increments to each
// position, each some 1e-5 of it or less, and subtracts the centre as often: rounded in double precision
// those sums alone move Mercury by decimetres over two years, more than the finite gravity speed's own
// effect differs between steps. So beside each position and velocity its low part, what the rounding of
// those sums left out, is carried (model/stage_loop.inc): the next step's increment is added together with
// it (y = y0 + (d + e), e := (d + e) - (y - y0)), and the centre is subtracted together with the same centre
// of the low parts. This keeps the state to the scheme's own accuracy at the cost of a few additions per
// number each step, where positions kept in two parts would have to be added up for every stage. The stages
// read the positions alone (a low part changes a pull by less than its own rounding). The low parts are
// Main.YintLow, kept with the state they belong to (YintLowOf): a step starts with them only from that very
// state, so whatever sets the state otherwise (a load, a window, a step taken back) starts it with none; a
// new run's set-up clears them, and turning the direction of time turns them with the velocities. Yint and
// X .. VZ hold the state's rounded value, which is what every window shows and writes.
// The model's steps work on a state the loop carries from step to step in flat arrays of its own
// (model/stage_loop.inc); what others read of it goes into Main when they can read it: after every step
// X .. VZ, AX .. AZ, Yint(66..68) and the stage time; before every hook called after a step (the
// measurement, unless it reads only those (measureSeesBodiesOnly), the test display, the law kinematics)
// the state Yint and Vpl too; at every output interval
// and every end of the run (a fault's included) also Yint0 and the accelerations Fint, Fint1 .. Fint4 of
// the last step. After the output interval and the event pump the next step starts from Main.Yint as the
// window left it. The hooks called after a step read the shared state but do not write Yint.

#include <cstdint>
#include <functional>
#include <string>

#include "core/run_flags.h"  // RunLoopActive
#include "model/cpu_level.h"  // Layout

struct RunLoopHooks {
    // Once per output interval, after Nstep := 0: the window's output work (progress, settings read
    // again into Main, records, drawing). Returns false when no window is left (the run then ends so).
    std::function<bool()> outputInterval;
    // The event pump, once per output interval unless kodStop = 1; returns false when no window is left.
    // The window refreshes RunSw from its boxes here. Without it the loop runs on as if a window were open.
    std::function<bool()> pumpEvents;
    // Orbit measurement of the chosen body after every step while RunSw.measure is set; it sets dT, the
    // step of the next step.
    std::function<void()> measureStep;
    // Set when measureStep reads of the step only what Main holds after every step (X .. VZ, AX .. AZ,
    // Yint(66..68), the clock), as the orbit measurement does (MeasureOrbit): the loop then does not put the
    // state's Yint and Vpl into Main before it, and the hook calls RunStateToMain() before it reads them or
    // lets anything else run (a message box).
    bool measureSeesBodiesOnly = false;
    // Test display after every model step while RunSw.testText is set; `tables` tells that the step filled
    // the pair tables and test lines (see showComing).
    std::function<void(bool tables)> testDisplay;
    // While RunSw.testText is set, before the last step of an output interval: whether the window will show
    // the run at that interval. The step fills the pair tables and test lines only when they will be shown:
    // then, and before a step that ends the run (at its end year, or at a stop asked for). Without this
    // hook every step fills them.
    std::function<bool()> showComing;
    // Per-step kinematics of the gravity-pressure laws after every model step while kodPgr != 0; with it the
    // loop also renews the law tables when their settings have changed (RenewLawTables). It is given the
    // layout the step's stages ran (model/cpu_level.h), which the kinematics run too.
    std::function<void(Layout stages)> pressureKinematics;
    // In the simulator mode (kodModel = 0), in place of the Runge-Kutta step: puts the bodies' positions
    // and velocities at the model date into X .. VZ; returns false when the run must end at once.
    std::function<bool()> simulatorStep;
    // The synthetic response of a test-mode run (flagTest = 1), made in place of every step.
    std::function<void()> testMode;
    // End of the run, whatever its cause; windowLeft is false when the run ended for lack of a window.
    std::function<void(bool windowLeft)> endOfRun;
    // Shows the loop's own messages (a fault, an end year already passed, the end of the calendar's years);
    // CoreMsg without it. The window names there the experiment of a series whose run ends so.
    std::function<void(const char* text, const char* title)> message;
};

enum class RunEnd {
    EndYear,        // the date reached the year after the end year
    Stopped,        // kodStop at an output interval, or the simulator asked to stop
    NoWindow,       // the event pump found no window open
    Fault,          // a step failed; "Ошибка решения уравнений" was shown
    TestMode,       // a test-mode run made its response
    Busy,           // a run loop is already running; nothing was done
    CalendarEnd,    // the next step would have left the calendar's years; their message was shown
};

inline constexpr const char* kRunFaultText = "Ошибка решения уравнений";
inline constexpr const char* kRunFaultTitle = "Orvane7m";
inline constexpr const char* kRunDateTitle = "Orvane7";  // the messages of the run's date and end year

RunEnd RunLoop(const RunLoopHooks& hooks);

// The steps that the run loops have made since the program started (for the benches that time them).
int64_t RunLoopSteps();

// From a hook of the run loop going: the state of the last step into Main.Yint and Vpl, where the loop has
// not put it there yet (see measureSeesBodiesOnly). Nothing when no run loop runs.
void RunStateToMain();

// Whether a date in year `god` lies beyond the end year `godEnd` in the direction of time `napr`.
bool EndYearPassed(int32_t god, int32_t godEnd, int16_t napr);

// The message of a run that stands in the year `god` beyond its end year `godEnd` in the direction of time
// `napr`: "Год окончания 1800 уже пройден: время идет вперед от 1801 года".
std::string EndYearPassedText(int32_t godEnd, int32_t god, int16_t napr);

// One classic fourth-order Runge-Kutta step of length Main.dT from Main.Yint: the four stages of the
// right-hand side (Diffur or DiffurOTO by kodOTO) on flat local arrays (model/diffur.h), the stage
// accelerations kept in Fint1..Fint4(33..65), their average in Fint(33..65) and AX, AY, AZ, the new
// Yint, X .. VZ and Vpl; Trk, dTstage and NDiffur are left as after the last stage. With `testTables`
// (the run loop sets it while "текст теста" is ticked) the pair tables, test lines and snapshot of the
// last stage are filled (DiffurWithTables), which changes nothing in the step. Returns false, with Yint,
// X .. VZ and Fint put back as before the step, when the new state is not finite. The low parts of the state
// (see the top of this file) go from one call to the next in Main.YintLow as the run loop's do, so a state
// set otherwise starts as the run loop's does.
bool RungeKuttaStep(bool testTables = false);

// Puts Yint, X .. VZ and Fint back as they were at the start of the last Runge-Kutta step (from Yint0
// and the kept accelerations AX, AY, AZ).
void RestoreStepStart();

// Centring after a step of the simulator: subtracts the chosen centre from X, Y, Z of bodies 0..Nobj_max, from
// their positions in Yint and, with the retardation that keeps it, from the stored history; writes Yint(66..68).
// `model` selects the bodies of the centre of mass (0..10 in the model, 0..9 in a simulator). Returns false when
// the centre is not a finite point (no included mass); nothing is moved then. The model's steps centre their
// carried state the same way (ChosenCentre, model/run_loop.cpp).
bool CentreBodies(bool model);
