#!/usr/bin/env python3
"""Writes the sample game's voices and name plates: short spoken-line stand-ins (tones that rise
and fall like a phrase) into data/pack/voice as 16-bit mono 22050 Hz WAV files named by their
group's code, and data/pack/data/mainName.dat, the 72-byte plate records (name, format, x offset
in text heights, ARGB colour), record 0 the default."""
import math
import os
import struct
import sys
import wave

RATE = 22050

# name, base pitch in Hz, syllables
VOICES = [
    ("Vs0001", 330, 5),
    ("Vs0002", 350, 3),
    ("Vs0003", 310, 4),
    ("Vs0101", 420, 2),
    ("Vs0102", 360, 1),
    ("Ov0001", 140, 4),
    ("Me0001", 180, 3),
]

# speaker (Shift-JIS in the file), format, x offset, colour
PLATES = [
    ("*", "%s", 0, 0xFFFFFFFF),
    ("ミナ", "【%s】", 1, 0xFFFFC8A0),
]


def phrase(path, base_hz, syllables):
    frames = bytearray()
    phase = 0.0
    syllable = int(RATE * 0.14)
    for s in range(syllables):
        pitch = base_hz * (1.0 + 0.12 * math.sin(s * 1.7))
        for i in range(syllable):
            t = i / syllable
            phase += 2 * math.pi * pitch * (1.0 - 0.1 * t) / RATE
            envelope = math.sin(math.pi * t) ** 2
            sample = 0.6 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase)
            frames += struct.pack("<h", int(32767 * 0.35 * envelope * sample))
        frames += bytes(2 * int(RATE * 0.03))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def field(text):
    data = text.encode("cp932")
    assert len(data) < 32, text
    return data.ljust(32, b"\0")


def plates(path):
    with open(path, "wb") as out:
        for name, form, offset, colour in PLATES:
            out.write(field(name) + field(form) + struct.pack("<iI", offset, colour))


def main(root):
    voices = os.path.join(root, "data", "pack", "voice")
    os.makedirs(voices, exist_ok=True)
    for name, base_hz, syllables in VOICES:
        phrase(os.path.join(voices, name + ".wav"), base_hz, syllables)
    plates(os.path.join(root, "data", "pack", "data", "mainName.dat"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
