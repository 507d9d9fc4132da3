#!/usr/bin/env python3
"""Writes the sample scene's rain, "rain" in data/pack/sound: two seconds of soft, low-passed noise
as a 16-bit mono 22050 Hz WAV file whose end runs into its start, so that it loops without a
click."""
import os
import random
import struct
import sys
import wave

RATE = 22050
SECONDS = 2.0
LEVEL = 0.25


def rain(count):
    generator = random.Random(7)
    noise = [generator.uniform(-1.0, 1.0) for _ in range(count)]
    # A one-pole low-pass run twice round the ring, so the first sample follows the last.
    value = 0.0
    smoothed = [0.0] * count
    for _ in range(2):
        for i in range(count):
            value += 0.18 * (noise[i] - value)
            smoothed[i] = value
    peak = max(abs(v) for v in smoothed)
    return [int(32767 * LEVEL * v / peak) for v in smoothed]


def main(root):
    folder = os.path.join(root, "data", "pack", "sound")
    os.makedirs(folder, exist_ok=True)
    samples = rain(int(RATE * SECONDS))
    with wave.open(os.path.join(folder, "rain.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
