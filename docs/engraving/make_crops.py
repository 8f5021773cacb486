#!/usr/bin/python3
"""Renders the engraving fixtures and crops one picture per case.

    /usr/bin/python3 docs/engraving/make_crops.py PROGRAM_DIR SUFFIX [NAME ...]

PROGRAM_DIR is a program folder (build/program) whose kantorel-cli and Fonts/
draw the pictures; SUFFIX ("before", "after") ends the names of the crops
written beside this script; NAMEs, when given, draw only those crops.  Each fixture in fixtures/ is a text score; the
cases below name the fixture, a box in page twips and the picture's name.
Pages are drawn at zoom 4 (4 pixels per 15 twips).
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ZOOM = 4
TWIPS_PER_PIXEL = 15

# name, fixture, (left, top, right, bottom) in page twips
CASES = [
    ("octave-dots", "octave-dots", (1191, 1500, 6300, 2850)),
    ("octave-dots-size-30", "octave-dots", (1191, 3300, 8600, 5400)),
    ("grace-after-bar", "grace", (1191, 1500, 6600, 2700)),
    ("slurs-ties-tuplets", "slurs", (1191, 1400, 7600, 2700)),
    ("endings", "endings", (1191, 1300, 7600, 2700)),
    ("verse-numbers", "verses", (700, 1500, 6400, 3800)),
    ("grace-size8", "grace-size8", (1530, 1500, 5220, 2160)),
    ("repeat-size8", "repeat-size8", (1180, 1850, 5220, 2200)),
    ("grace-dots-size8", "grace-dots-size8", (1500, 1780, 4300, 2150)),
    ("accidental-after-bar", "accidental-after-bar", (1180, 2000, 6000, 2580)),
    # Staff lines: four pieces, compared with LilyPond's engraving (lilypond/).
    ("staff-folk-song", "piece-folk-song", (1100, 1400, 10800, 3900)),
    ("staff-hymn", "piece-hymn", (1100, 1400, 10800, 4700)),
    ("staff-hymn-numbered", "piece-hymn", (1100, 4700, 10800, 7400)),
    ("staff-dance", "piece-dance", (1100, 1200, 10800, 5600)),
    ("staff-dense", "piece-dense", (1100, 1200, 10800, 5700)),
]


def render(program, fixture, work):
    cli = os.path.join(program, "kantorel-cli")
    doc = os.path.join(work, fixture + ".krm")
    subprocess.run([cli, "import-text", os.path.join(HERE, "fixtures", fixture + ".txt"), doc,
                    "--replace"], check=True, stdout=subprocess.DEVNULL)
    out = os.path.join(work, fixture + ".png")
    subprocess.run([cli, "render", doc, "--zoom", str(ZOOM), "--out", out], check=True,
                   stdout=subprocess.DEVNULL)
    return Image.open(out)


def main(argv):
    program, suffix, names = argv[1], argv[2], set(argv[3:])
    pages = {}
    with tempfile.TemporaryDirectory() as work:
        for name, fixture, box in CASES:
            if names and name not in names:
                continue
            if fixture not in pages:
                pages[fixture] = render(program, fixture, work)
            k = ZOOM / TWIPS_PER_PIXEL
            crop = pages[fixture].crop(tuple(round(v * k) for v in box))
            crop.save(os.path.join(HERE, "%s-%s.png" % (name, suffix)), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
