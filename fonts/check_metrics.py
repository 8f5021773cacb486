#!/usr/bin/python3
"""Check the notation faces against the metric tables.

    /usr/bin/python3 fonts/check_metrics.py [sizes...]

For every size s the text is drawn at ppem = s * 1.3, rounded to whole pixels
as Qt does with FreeType, with the top of the text line at the drawing
position, so the baseline lies `ascent` pixels below it
(rounded to whole pixels, as Qt does where it has no subpixel positioning;
the unrounded value is shown too).  The ink top of "1" must lie within one
pixel of H(s) and its advance within one pixel of W(s).  Its foot must lie
about 2 r above B(s) (from FOOT_ABOVE pixels above B(s) - 2 r to FOOT_BELOW
below it) and a pixel above the first octave dot below a note
without duration lines, drawn at B(s) + round(r) - 2 (column "dot gap");
column "line gap" is its distance to the first duration line, B(s) + r.
Prints a table per face; exits with 1 when a value is out of tolerance.
"""

import os
import sys

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from fontgen import metrics as M  # noqa: E402

FACES = ("musicsign.ttf", "KRNF_Arial.ttf")
DEFAULT_SIZES = (8, 16, 30, 60)
DEGREES = "01234567"
# A scalable outline can only follow the tables in proportion to the size;
# the foot table carries a constant of about 2.5 px at small sizes (see
# README.md) and the dot's offset of -2 px is not scaled, so the foot keeps
# a wider margin on the side away from the marks below it.
TOLERANCE = {"top": 1.0, "advance": 1.0}
FOOT_ABOVE = 3.5
FOOT_BELOW = 1.0
# The round degrees overshoot the foot by a fraction of a pixel (0.13 px at
# size 12), too little to darken a row of their own.
MIN_DOT_GAP = 0.85


def measure(font, size, char="1"):
    upm = font["head"].unitsPerEm
    scale = M.ppem(size) / upm
    name = font.getBestCmap()[ord(char)]
    glyph = font["glyf"][name]
    ascent = font["OS/2"].sTypoAscender * scale
    descent = -font["OS/2"].sTypoDescender * scale
    baseline = round(ascent)
    return {
        "ascent": ascent,
        "baseline": baseline,
        "top": baseline - glyph.yMax * scale,
        # The lowest ink of any degree: the round ones overshoot the foot of "1".
        "foot": baseline - min(font["glyf"][font.getBestCmap()[ord(d)]].yMin
                               for d in DEGREES) * scale,
        "advance": font["hmtx"][name][0] * scale,
        "height": ascent + descent,
    }


def check_face(path, sizes, out):
    font = TTFont(path)
    fs = font["OS/2"].fsSelection
    hhea, os2 = font["hhea"], font["OS/2"]
    consistent = (hhea.ascent == os2.sTypoAscender == os2.usWinAscent
                  and -hhea.descent == -os2.sTypoDescender == os2.usWinDescent
                  and hhea.lineGap == os2.sTypoLineGap == 0 and fs & 0x80)
    out.write("%s: ascent %d, descent %d units of %d; metrics %s\n" % (
        os.path.basename(path), os2.sTypoAscender, -os2.sTypoDescender,
        font["head"].unitsPerEm, "consistent, USE_TYPO_METRICS" if consistent else "INCONSISTENT"))
    out.write(" size  ppem  ascent(px)   top  H(s)  dTop   foot B-2r dFoot dot gap line gap"
              "   adv  W(s)  dAdv  text height\n")
    ok = bool(consistent)
    for s in sizes:
        m = measure(font, s)
        d_top = m["top"] - M.H[s]
        aim = M.B[s] - 2 * M.size_ratio(s)
        d_foot = m["foot"] - aim
        d_adv = m["advance"] - M.W[s]
        dot_gap = M.first_dot_below(s) - m["foot"]
        line_gap = M.first_line(s) - m["foot"]
        good = (abs(d_top) <= TOLERANCE["top"]
                and -FOOT_ABOVE <= d_foot <= FOOT_BELOW and dot_gap >= MIN_DOT_GAP
                and abs(d_adv) <= TOLERANCE["advance"])
        ok &= good
        out.write("%5d %5.1f %6.2f->%3d %6.1f %5.1f %+5.1f %6.1f %5.1f %+5.1f %7.1f %8.1f %5.1f"
                  " %5.1f %+5.1f %8.1f %s\n" % (
                      s, M.ppem(s), m["ascent"], m["baseline"], m["top"], M.H[s], d_top,
                      m["foot"], aim, d_foot, dot_gap, line_gap, m["advance"], M.W[s], d_adv,
                      m["height"], "ok" if good else "OUT"))
    return ok


def main(argv):
    sizes = [int(a) for a in argv[1:]] or list(DEFAULT_SIZES)
    ok = True
    for name in FACES:
        ok &= check_face(os.path.join(HERE, name), sizes, sys.stdout)
        sys.stdout.write("\n")
    sys.stdout.write("all within tolerance\n" if ok else "some values out of tolerance\n")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
