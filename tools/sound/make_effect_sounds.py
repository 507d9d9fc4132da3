#!/usr/bin/env python3
"""Writes the sample game's effect sounds into data/pack/sound as 16-bit mono 22050 Hz WAV files:
"ef073" (a rising chime of a skill effect), "se910" (a short low thud of an item effect), and the
hit cues of the sample's actions: "se100" (a quick falling slap of a normal attack) and "se101" (a
longer, brighter strike of a skill)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_sounds import tone  # noqa: E402


def main(root):
    folder = os.path.join(root, "data", "pack", "sound")
    os.makedirs(folder, exist_ok=True)
    tone(os.path.join(folder, "ef073.wav"), 0.35, 660, 1320, 0.45)
    tone(os.path.join(folder, "se910.wav"), 0.12, 180, 90, 0.6)
    tone(os.path.join(folder, "se100.wav"), 0.08, 900, 250, 0.55)
    tone(os.path.join(folder, "se101.wav"), 0.2, 1400, 500, 0.5)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
