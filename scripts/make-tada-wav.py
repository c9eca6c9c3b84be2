#!/usr/bin/env python3
"""Writes data/Arhiv/tada.wav, the sound played at the end of a series of experiments: two short rising
tones (660 Hz, then 880 Hz), 8-bit mono at 22050 Hz, with soft edges."""
import math
import pathlib
import wave

RATE = 22050
frames = bytearray()
for freq, seconds in ((660, 0.15), (880, 0.30)):
    n = int(RATE * seconds)
    for i in range(n):
        envelope = min(1.0, i / 400, (n - i) / 2000)
        v = int(127.5 + 100 * envelope * math.sin(2 * math.pi * freq * i / RATE))
        frames.append(max(0, min(255, v)))

out = pathlib.Path(__file__).resolve().parent.parent / "data" / "Arhiv" / "tada.wav"
with wave.open(str(out), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(1)
    w.setframerate(RATE)
    w.writeframes(bytes(frames))
