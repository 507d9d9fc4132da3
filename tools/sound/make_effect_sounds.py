#!/usr/bin/env python3
"""Writes the sample game's effect sounds into data/pack/sound as 16-bit mono 22050 Hz WAV files:
"ef073" (a rising chime of a skill effect), "se910" (a short low thud of an item effect), the hit
cues of the sample's actions: "se100" (a quick falling slap of a normal attack) and "se101" (a
longer, brighter strike of a skill), and the cues of fire, sparks, combos and ice: "se906" (the hit
spark's ping), "ef063" and "ef064" (the roar and hiss of fire), "ef703" and "ef704" (the deeper
blasts of a strong fire), "ef082", "ef109" and "ef802" (the combo's strikes and shimmer), "ef805"
(a casting hum), "ef933" (a rising spray), "ef376" and "ef051" (ice forming and its chill), "ef095"
and "ef806" (ice shattering, and its larger crash), and the cues of blades and blows: "ef70z" (a
falling whistle), "ef060" and "ef061" (a heavy impact and its rumble), "ef803" (a deep boom), "se908"
and "se909" (a blade's swish and a stronger one), "se911" (a rising whirr), "ef810" (a spin's whoosh),
"ef153" and "ef931" (the crack of lightning and its buzz), "ef077" and "ef930b" (a pillar's hum and
its shimmer), "ef044" (a sharp stab) and "ef078c" (a gathering swell), and the cues of conditions and heals:
"ef072" (a puff of gas), "ef807z" (a sickly gurgle), "ef103" (a dull fizzle of a failed item),
"ef098" (a falling drone of a stat down), "ef071" (a soft rising shimmer of a heal), "ef108" and
"ef112" (its chime and its brighter flash), "ef014" and "ef228" (the chimes of a filled gauge), and
the cues of the laser and the last attacks: "ef925b" (a laser's charge), "ef077c" (its hum), "ef048"
(its crackle), "ef075" (a gathering drone), "ef104" (a deepening pulse), "ef929" (a blast), "ef078"
and "ef079" (its roar and its echo), and of game events: "ef105" (a splash), and of the bombs,
storms and knife bursts: "ef929b" and "ef078b" (an explosion's blast and roar), "ef121" (a howling
wind) and "se907" (a light swish), and of a fight: "sb005" (the dull thump of a knocked-back unit
landing) and "sb200" (the chime of a found item reaching the item box)."""
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_sounds import RATE, tone  # noqa: E402


def noise(path, seconds, smoothing, level, seed):
    """A burst of noise, smoothed by `smoothing` (0 harsh .. near 1 dull), rising at once and dying
    away; the seed keeps the file the same on every run."""
    rng = random.Random(seed)
    count = int(RATE * seconds)
    frames = bytearray()
    value = 0.0
    for i in range(count):
        t = i / count
        value = smoothing * value + (1 - smoothing) * (rng.random() * 2 - 1)
        envelope = min(1.0, i / 200) * (1.0 - t) ** 1.5
        frames += struct.pack("<h", int(32767 * max(-1.0, min(1.0, level * envelope * value * 3))))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main(root):
    folder = os.path.join(root, "data", "pack", "sound")
    os.makedirs(folder, exist_ok=True)

    def at(name):
        return os.path.join(folder, name + ".wav")

    tone(at("ef073"), 0.35, 660, 1320, 0.45)
    tone(at("se910"), 0.12, 180, 90, 0.6)
    tone(at("se100"), 0.08, 900, 250, 0.55)
    tone(at("se101"), 0.2, 1400, 500, 0.5)
    tone(at("se906"), 0.15, 2200, 1600, 0.4)
    noise(at("ef063"), 0.6, 0.85, 0.6, 63)
    noise(at("ef064"), 0.4, 0.3, 0.35, 64)
    noise(at("ef703"), 0.8, 0.95, 0.8, 703)
    noise(at("ef704"), 0.6, 0.92, 0.7, 704)
    tone(at("ef082"), 0.12, 1200, 400, 0.5)
    tone(at("ef109"), 0.3, 800, 1600, 0.35)
    tone(at("ef802"), 0.25, 500, 250, 0.5)
    tone(at("ef805"), 0.8, 220, 330, 0.3)
    tone(at("ef933"), 0.6, 400, 1800, 0.3)
    tone(at("ef376"), 0.4, 1800, 2600, 0.3)
    tone(at("ef051"), 0.5, 3000, 2400, 0.2)
    noise(at("ef095"), 0.35, 0.1, 0.45, 95)
    noise(at("ef806"), 0.7, 0.5, 0.6, 806)
    tone(at("ef70z"), 0.5, 1800, 300, 0.35)
    noise(at("ef060"), 0.4, 0.9, 0.8, 60)
    noise(at("ef061"), 0.7, 0.97, 0.7, 61)
    tone(at("ef803"), 0.6, 90, 45, 0.7)
    noise(at("se908"), 0.18, 0.4, 0.5, 908)
    noise(at("se909"), 0.28, 0.5, 0.6, 909)
    tone(at("se911"), 0.3, 300, 900, 0.35)
    noise(at("ef810"), 0.35, 0.75, 0.55, 810)
    noise(at("ef153"), 0.25, 0.05, 0.6, 153)
    tone(at("ef931"), 0.5, 120, 140, 0.3)
    tone(at("ef077"), 0.9, 160, 240, 0.3)
    tone(at("ef930b"), 0.7, 2000, 2400, 0.2)
    tone(at("ef044"), 0.1, 1600, 700, 0.5)
    tone(at("ef078c"), 0.6, 200, 800, 0.4)
    noise(at("ef072"), 0.4, 0.8, 0.4, 72)
    tone(at("ef807z"), 0.5, 300, 180, 0.35)
    noise(at("ef103"), 0.3, 0.9, 0.45, 103)
    tone(at("ef098"), 0.6, 600, 200, 0.3)
    tone(at("ef071"), 0.7, 500, 1000, 0.3)
    tone(at("ef108"), 0.3, 1500, 1900, 0.3)
    tone(at("ef112"), 0.45, 1800, 2600, 0.35)
    tone(at("ef014"), 0.35, 1300, 1700, 0.35)
    tone(at("ef228"), 0.3, 1000, 1300, 0.3)
    tone(at("ef925b"), 0.5, 400, 2000, 0.35)
    tone(at("ef077c"), 1.5, 240, 260, 0.25)
    noise(at("ef048"), 0.5, 0.3, 0.35, 48)
    tone(at("ef075"), 2.0, 80, 160, 0.35)
    tone(at("ef104"), 0.8, 120, 60, 0.4)
    noise(at("ef929"), 1.2, 0.96, 0.9, 929)
    noise(at("ef078"), 1.0, 0.9, 0.7, 78)
    noise(at("ef079"), 1.5, 0.98, 0.5, 79)
    noise(at("ef105"), 0.6, 0.6, 0.5, 105)
    noise(at("ef929b"), 1.0, 0.95, 0.85, 9292)
    noise(at("ef078b"), 0.9, 0.92, 0.65, 782)
    noise(at("ef121"), 1.4, 0.7, 0.4, 121)
    noise(at("se907"), 0.15, 0.3, 0.45, 907)
    noise(at("sb005"), 0.15, 0.9, 0.6, 5)
    tone(at("sb200"), 0.2, 1200, 1800, 0.35)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
