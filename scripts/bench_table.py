#!/usr/bin/env python3
"""Reads benchmark logs and prints one table row per judged figure.

Usage: bench_table.py <log folder> <name>...   (each <name>.log beside its <name>.status)

A benchmark states a judged figure on a line of its own, the figure last before a parenthesis that
holds the goal: "buy page / bare draws: 1.42x (at most 1.5x)", "ratio 21.0 (goal: at least 20)",
"share of a 60 Hz frame: 0.31 % (goal 0.5 %)". "at least", ">=" and "or more" ask for the figure to
reach the goal; every other goal is a bound from above. Benchmarks that have no goal (`NOT_JUDGED`)
are shown with their own summary line. Exits 1 when a benchmark crashed, timed out, left a sanitizer
report or printed no judged figure though it has a goal, 0 otherwise (a missed goal is reported,
not an error).
"""
import re
import sys
from pathlib import Path

NUMBER = r"-?\d+(?:\.\d+)?"
BOUND_WORDS = r"at most|at least|under|below|>=|<=|goal:?|target:?"
FROM_BELOW = ("at least", ">=", "or more")
# Measured for the record, with no goal to meet: their summary line is shown as it stands.
NOT_JUDGED = ("skinning_bench", "sprite_advance_bench")
# A sanitizer build's report; it normally ends the program too, but a report is a fault either way.
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak|Thread)Sanitizer|runtime error: ")


def goal_of(group):
    """The goal's direction and number from a parenthesised clause, or None when it states none."""
    phrases = list(re.finditer(BOUND_WORDS, group))
    if not phrases:
        return None
    last = phrases[-1]
    after = re.search(NUMBER, group[last.end():])
    number = after.group() if after else None
    if number is None:
        first = re.search(NUMBER, group)
        number = first.group() if first else None
    if number is None:
        return None
    tail = group[last.start():]
    from_below = any(word in tail for word in FROM_BELOW)
    return ("at least" if from_below else "at most", float(number))


def judged(line):
    """(label, figure, direction, goal) of a line that states a judged figure, else None."""
    for group in reversed(list(re.finditer(r"\(([^()]*)\)", line))):
        goal = goal_of(group.group(1))
        if goal is None:
            continue
        before = line[:group.start()]
        figures = re.findall(NUMBER, re.sub(r"\d+ Hz", "", before))
        if not figures:
            return None
        label = re.split(r"[:;=]", before.strip())[0]
        label = re.sub(NUMBER + r"\S*$", "", label.strip()).strip()[:60]
        return label, float(figures[-1]), goal[0], goal[1]
    return None


def rows_of(log):
    rows = []
    for line in log.splitlines():
        found = judged(line)
        if found:
            rows.append(found)
    return rows


def summary_of(log):
    """The first line of a log that states a figure in words (not a table of timings)."""
    for line in log.splitlines():
        if re.search(NUMBER, line) and re.search(r"[a-z]{3,} [a-z]{3,}", line) and "Running" not in line:
            return line.strip()[:90]
    return "no figure printed"


def main():
    folder = Path(sys.argv[1])
    failed = False
    print("| benchmark | figure | value | goal | met |")
    print("|---|---|---|---|---|")
    for name in sys.argv[2:]:
        status = (folder / f"{name}.status").read_text().strip()
        log = (folder / f"{name}.log").read_text(errors="replace")
        rows = rows_of(log)
        if status != "0":
            cause = "timed out" if status == "124" else f"exit status {status}"
            print(f"| {name} | {cause} | | | CRASHED |")
            failed = True
            continue
        if SANITIZER_REPORT.search(log):
            print(f"| {name} | sanitizer report | | | FAULT |")
            failed = True
            continue
        if name in NOT_JUDGED:
            print(f"| {name} | {summary_of(log)} | | no goal | not judged |")
            continue
        if not rows:
            print(f"| {name} | no judged figure printed | | | ? |")
            failed = True
            continue
        for label, figure, direction, goal in rows:
            met = figure >= goal if direction == "at least" else figure <= goal
            print(f"| {name} | {label} | {figure:g} | {direction} {goal:g} | {'yes' if met else 'NO'} |")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
