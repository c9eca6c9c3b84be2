#pragma once
// The clock, pauses and sounds.
//   Timer()        seconds since midnight of the local time, with milliseconds (e.g. 51234.567)
//   TimeText()     the time of day "hh:mm:ss" (e.g. "09:05:07")
//   DateText()     today's date in the short Russian form "dd.MM.yyyy" (e.g. "14.12.2026")
//   Sleep(ms)      blocks the thread for ms milliseconds; no events are processed meanwhile
//   PlaySoundAsync(path)
//                  starts playing a .wav file and returns at once; a new sound stops the one before. A
//                  missing file or a machine without audio plays nothing and reports nothing; nothing
//                  ever waits for a sound to end.

#include <QString>

#include <functional>

double Timer();
QString TimeText();
QString DateText();
void Sleep(int ms);
void PlaySoundAsync(const QString& path);

// Tests and benchmarks: a hook called in place of the pause (to skip it or count it) and one called in
// place of the sound player (to record what was played). Each setter returns the hook installed before;
// an empty function restores the real pause or player.
using SleepHook = std::function<void(int ms)>;
using SoundHook = std::function<void(const QString& path)>;
SleepHook setSleepHook(SleepHook hook);
SoundHook setSoundHook(SoundHook hook);
