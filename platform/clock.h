#pragma once
// The clock, pauses and sounds.
//   Timer()        seconds since midnight of the local time, with milliseconds (e.g. 51234.567)
//   TimeText()     the time of day "hh:mm:ss" (e.g. "09:05:07")
//   DateText()     today's date in the short Russian form "dd.MM.yyyy" (e.g. "14.12.2026")
//   Sleep(ms)      blocks the thread for ms milliseconds; no events are processed meanwhile
//   SteadyNow()    a monotonic clock (not upset by midnight or a change of the system time), for pacing
//                  what a window shows during a long run
//   PlaySoundAsync(path)
//                  starts playing a .wav file and returns at once; a new sound stops the one before. A
//                  missing file or a machine without audio plays nothing and reports nothing; nothing
//                  ever waits for a sound to end.

#include <QString>

#include <chrono>
#include <functional>

double Timer();
QString TimeText();
QString DateText();
void Sleep(int ms);
std::chrono::steady_clock::time_point SteadyNow();
void PlaySoundAsync(const QString& path);

// Tests and benchmarks: a hook called in place of the pause (to skip it or count it), one called in place
// of the sound player (to record what was played) and one read in place of the monotonic clock (a clock the
// test moves itself). Each setter returns the hook installed before; an empty function restores the real
// pause, player or clock.
using SleepHook = std::function<void(int ms)>;
using SoundHook = std::function<void(const QString& path)>;
using SteadyClockHook = std::function<std::chrono::steady_clock::time_point()>;
SleepHook setSleepHook(SleepHook hook);
SoundHook setSoundHook(SoundHook hook);
SteadyClockHook setSteadyClockHook(SteadyClockHook hook);
