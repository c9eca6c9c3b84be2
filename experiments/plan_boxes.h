#pragma once
// The number boxes of the plan windows (Form13, Form15, Form19), each read by the one rule of a whole-number
// box and refused with its own lead and the range it takes (WholeBox, platform/numbers.h):
//   kPlanBox.refusal()   "Задайте правильно номер плана: целое число от 0 до 32767"
// The experiments of a series lie within the runs of the plan built in the tables:
//   kLastExperimentBox.within(1, Stat.Nplan)

#include "platform/numbers.h"

// The plan and experiment numbers themselves, kPlanBox and kExperimentBox, are in platform/numbers.h.
// The first and the last experiment of a series.
inline constexpr WholeBox kFirstExperimentBox{u"Задайте правильно номер первого эксперимента", 1, 32767};
inline constexpr WholeBox kLastExperimentBox{u"Задайте правильно номер последнего эксперимента", 1, 32767};
