#!/usr/bin/env python3
"""Writes the message window's cancel and move sounds, "se002" (a falling blip) and "se004" (a
short tick), into data/pack/sound as 16-bit mono 22050 Hz WAV files."""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(path, seconds, start_hz, end_hz, level):
    count = int(RATE * seconds)
    frames = bytearray()
    phase = 0.0
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / RATE
        envelope = min(1.0, i / 80) * (1.0 - t) ** 2
        frames += struct.pack("<h", int(32767 * level * envelope * math.sin(phase)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main(root):
    folder = os.path.join(root, "data", "pack", "sound")
    os.makedirs(folder, exist_ok=True)
    tone(os.path.join(folder, "se002.wav"), 0.16, 880, 440, 0.5)
    tone(os.path.join(folder, "se004.wav"), 0.06, 1500, 1500, 0.35)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
