#!/usr/bin/python3
"""Whole-command timings of kantorel-cli: each command run 5 times, the medians
of the wall time and of the processor time (user + system, the command's
processes together) printed in milliseconds beside the target. Start-up counts
here, so these are measured as a user meets them, from process start to exit.
On a busy machine the wall time grows with the load and the processor time much
less: read both.

usage: bench/cli_times.py [path/to/kantorel-cli] [path/to/demo.krm]
"""

import os
import resource
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/program/kantorel-cli")
DEMO = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/program/demo.krm")

# The same score the in-process MIDI benchmark uses: 10,000 notes in 4 voices.
LINES = [
    "1 2 3 4/z5z6 z7z8 <1 1/q15w Z5V5 3/2 1 7 1/",
    "*5 *6 *7 1/z3z4 z5z6 >7 7/*5 *5 *6 *7/1 *7 *6 *5/",
    "3 4 5 6/z1z2 z3z4 5 |6/q37w 5 4 3/2 3 4 5/",
    "(1 (5 (1 (5/m1m5 m1m5 (1 (5/(1 (5 (1 (5/(1 (5 (1 (5/",
]


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def run(args, out=subprocess.DEVNULL):
    cpu = children_cpu()
    start = time.perf_counter()
    done = subprocess.run([CLI] + args, stdout=out, stderr=subprocess.PIPE)
    took = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit("kantorel-cli %s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return took, (children_cpu() - cpu) * 1000, done


def median(args, before=None):
    walls, cpus = [], []
    for _ in range(5):
        if before:
            before()
        wall, cpu, _ = run(args)
        walls.append(wall)
        cpus.append(cpu)
    return statistics.median(walls), statistics.median(cpus)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        score = os.path.join(tmp, "score.krm")
        run(["new", score])
        db = sqlite3.connect(score)
        text = "\r\n".join(LINES)
        for i in range(10_000 // 4 // 16 + 1):
            db.execute(
                "insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                " values (1, 1191, ?, 10716, ?, 'musicsignvtd', 16, 0, 0, 0, ?, ?, '', '0,1,,,,,,,,', 1, 0, '')",
                (1000 + (i % 10) * 1500, 2400 + (i % 10) * 1500, text, i // 10))
        db.commit()
        db.close()
        midi = os.path.join(tmp, "score.mid")
        run(["export-midi", score, midi])
        imported = os.path.join(tmp, "imported.krm")
        png = os.path.join(tmp, "page.png")
        pdf = os.path.join(tmp, "imported")
        _, _, done = run(["import-midi", midi, imported], out=subprocess.PIPE)
        print("the imported score: " + done.stdout.decode().strip().splitlines()[-1])

        rows = [
            ("--help", ["--help"], None, 25),
            ("info demo", ["info", DEMO], None, 25),
            ("render demo page 1 to PNG", ["render", DEMO, "--out", png], None, 80),
            ("import-midi 10,000 notes, 4 tracks", ["import-midi", midi, imported, "--replace"], None, 70),
            ("export-midi 10,000 notes", ["export-midi", score, midi], None, None),
            ("transpose 10,000 notes", ["transpose", score, "--semitones", "2"], None, None),
            ("PDF of the imported score", ["export", imported, "--format", "pdf", "--out", pdf], None, 1500),
        ]
        print("%-38s %10s %10s" % ("", "wall", "processor"))
        for name, args, before, target in rows:
            wall, cpu = median(args, before)
            _, _, done = run(args)
            err = done.stderr
            quiet = "quiet" if not err.strip() else "stderr: " + err.decode(errors="replace").strip()[:60]
            goal = "target %d ms" % target if target else ""
            print("%-38s %7.1f ms %7.1f ms  %-16s %s" % (name, wall, cpu, goal, quiet))


if __name__ == "__main__":
    main()
