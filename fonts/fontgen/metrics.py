"""The notation metric tables and the face geometry fitted to them.

The renderers place octave dots, duration lines, slurs and marks from three
tables indexed by the whole font size s: H(s), the offset of a degree's top
below the drawing position (the top of the text line), B(s), the offset of
its foot, and W(s), the width of one unit.  Text is drawn at an em of
s * 1.3 pixels (rounded, see ppem), so a scalable face can only follow the
tables in proportion to the em: every length below is a fraction of it.  H and W are fitted
by least squares through the origin over the sizes 6 to 60 (sizes 1 to 5
hold placeholder values).  B grows about 2.5 px faster than in proportion at
small sizes, which no outline can follow.  B is not where a degree's ink
ends: the renderers count the gaps of their settings from the foot but place
the marks from B, the first duration line at B + r (r = H(s)/H(16)) and the
first dot below a note without lines at B + round(r) - 2, so the ink ends
about 2 r above B.  The foot takes the largest ratio that keeps it at least one
pixel above that dot at every size from 8 on, whether the em is rounded to
whole pixels or not, round degrees' overshoot included.  The text height, on which bar lines and the multi-bar
rest are placed, keeps the foot the line layout was made with (TABLE_FOOT).
"""

H_TEXT = (
    "|4|6|8|10|14|11|12.6|15.4|17|19|20.8|22.2|24|25.9|27.8|30.4|32.3|33.8|35.8|37.2|39.7"
    "|41.6|43.3|45|46.8|48.5|50.3|52.2|54.8|56.5|58|60|61.5|63.6|66|67.8|69.5|71|73|76.5"
    "|78|80|82|83.5|86|87.7|89.4|91.2|93|94.5|96.6|98.4|100.7|102.3|104.3|106|108|110.3"
    "|112.6|114|"
)
B_TEXT = (
    "|4|6|8|10|14|18|20|23|25|28|30|32|35|38|40|43|45|48|50|53|55|58|60|63|65|68|70|73|75"
    "|78|80|83|86|88|90|93|96|98|101|104|107|109|112|114|117|119|122|125|127|129|132|134"
    "|137|139|142|144|147|150|152|155|"
)
W_TEXT = (
    "|1|1|1|1|1|3|4|5|5|5|6|6.5|7|8|8.5|9|9.5|10|10|11|12|12|13|13|14|14|15|15|16|16|17"
    "|18|18|18|19|20|20|21|21|22|23|23|23|24|25|25|26|26|27|28|28|28|29|30|30|31|31|32"
    "|32|33|"
)

import math

EM_PER_SIZE = 1.3          # pixels of em per unit of font size
FIT_FIRST, FIT_LAST = 6, 60
UPM = 2048                 # font units per em of every face


def parse_table(text):
    """Entry s of the returned list is the table value for size s (entry 0 unused)."""
    return [None] + [float(v) for v in text.strip("|").split("|")]


def ppem(size):
    """Pixels per em at a font size.  Qt hands FreeType whole pixel sizes (a
    font asked for 20.8 px is rasterised at 21 px), as GDI did when the tables
    were measured, so the em is size * 1.3 rounded half up."""
    return math.floor(EM_PER_SIZE * size + 0.5)


def fit_through_origin(table, first=FIT_FIRST, last=FIT_LAST):
    """Least-squares k for table[s] ~ k * ppem(s)."""
    num = sum(table[s] * ppem(s) for s in range(first, last + 1))
    den = sum(ppem(s) ** 2 for s in range(first, last + 1))
    return num / den


def size_ratio(size):
    """r: the factor applied to every pixel setting of the renderers."""
    return H[size] / H[16]


def first_line(size):
    """Offset of the first duration line below the line top, in pixels."""
    return B[size] + size_ratio(size) * 1.0


def first_dot_below(size):
    """Top of the first octave dot below a note without duration lines, in
    pixels below the line top: B + round(("LPNoteSpa" - 1) * r) - 2."""
    return B[size] + math.floor(size_ratio(size) + 0.5) - 2


def foot_clear_of_lines(first=FIT_FIRST, last=FIT_LAST):
    """Largest k with k * ppem(s) <= first_line(s) - 1 for every size: the
    foot the line layout was made with, which fixes the text height."""
    return min((first_line(s) - 1.0) / ppem(s) for s in range(first, last + 1))


FOOT_FIRST = 8          # sizes 6 and 7 are too small for a pixel of gap
# Round degrees (0, 3, 5, 6) reach 17/2048 em below the foot of "1"; the
# foot keeps their ink, not only that of "1", clear of the dots.
OVERSHOOT = 0.01


def foot_clear_of_dots(first=FOOT_FIRST, last=FIT_LAST):
    """Largest k that keeps k * em at least one pixel above the first dot
    below, for the em rounded to whole pixels and for s * 1.3 unrounded."""
    return min((first_dot_below(s) - 1.0) / em - OVERSHOOT
               for s in range(first, last + 1)
               for em in (ppem(s), EM_PER_SIZE * s))


H = parse_table(H_TEXT)
B = parse_table(B_TEXT)
W = parse_table(W_TEXT)

# Fractions of the em, measured down from the top of the text line.
TOP = fit_through_origin(H)        # top of a degree
FOOT = foot_clear_of_dots()        # foot of a degree; the baseline sits here
TABLE_FOOT = foot_clear_of_lines() # the foot the line layout was made with
UNIT = fit_through_origin(W)       # width of one unit, the advance of a degree

# The multi-bar rest is drawn at 0.6 of the text height and bar lines run from
# 35 % to 80 % of it; both are meant to sit on the middle of the degrees, which
# fixes the text height (ascent + descent) of the notation faces.  It keeps
# the foot the layout was made with, so that raising the degrees' foot moves
# no line, bar line or mark.
TEXT_HEIGHT = (TOP + TABLE_FOOT) / 2 / 0.6
ASCENT = FOOT
DESCENT = TEXT_HEIGHT - ASCENT

# The text primitive puts every glyph 0.38 * W(s) pixels left of its drawing
# position; all faces move their outlines right by the same amount so that ink
# lands where the renderers expect it.
SHIFT = 0.38 * UNIT

# Staff space of the staff face: 0.24 * H(s).
STAFF_SPACE = 0.24 * TOP
# Accidental offset and head width on a staff: 0.83 * W(s).
STAFF_ACCIDENTAL_OFFSET = 0.83 * UNIT


def units(em):
    """Font units for a length in em, rounded."""
    return int(round(em * UPM))
