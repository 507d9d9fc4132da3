#!/usr/bin/env python3
"""Writes the guild hall's furniture sounds into data/pack/sound as 16-bit mono 22050 Hz WAV files:
"sg001" and "sg001b" (a piece of furniture landing: a soft knock and its wooden ring), "sg002" (a
piece taken away: a quick falling swoosh) and "sg002b" (a piece pushed, pulled or turned: a short
scrape)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_effect_sounds import noise  # noqa: E402
from make_menu_sounds import tone  # noqa: E402


def main(root):
    folder = os.path.join(root, "data", "pack", "sound")
    os.makedirs(folder, exist_ok=True)

    def at(name):
        return os.path.join(folder, name + ".wav")

    tone(at("sg001"), 0.1, 220, 110, 0.6)
    tone(at("sg001b"), 0.3, 520, 480, 0.3)
    tone(at("sg002"), 0.25, 900, 200, 0.4)
    noise(at("sg002b"), 0.2, 0.6, 0.5, 2)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
