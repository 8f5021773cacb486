"""`KRSS2` (also found as "KRss2"): dynamics, tempo note symbols, the pieces of
system brackets and braces, the curves under grace groups and the sign in the
middle of an ending bracket.

Offsets d below the drawing position are in em; one pixel at size 16 is
1/20.8 em and the system bracket places its pieces in twips times size/16, so
at 15 twips per pixel one twip is 1/312 em at every size.
"""

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import Frame, emm, slur_band
from .place import place

ASCENT, DESCENT = 1.0, 0.5
TH = ASCENT + DESCENT
F = Frame(ASCENT, M.SHIFT)
TWIP = 1 / 312.0                  # em per twip at 15 twips per pixel, em = 20.8 px at size 16


def x(a):
    return F.x(a)


def y(d):
    return F.y(d)


# -- dynamics -------------------------------------------------------------
DYN_SCALE = 0.0014                # em per Emmentaler unit
DYN_OVERLAP = 0.05


def dynamic(letters):
    """Dynamic letters side by side, the italic ink of each slightly under the
    next one as in engraved dynamics."""
    src = sources.emmentaler()
    o = Outline()
    ink_right = x(0.04)
    for i, name in enumerate(letters):
        b = src.bounds(name)
        left = ink_right - (DYN_OVERLAP if i else 0.0)
        dx = left - b[0] * DYN_SCALE
        o.glyph(src, name, (DYN_SCALE, 0, 0, DYN_SCALE, dx, 0.0))
        ink_right = dx + b[2] * DYN_SCALE
    return o, ink_right - M.SHIFT + 0.04


# -- tempo note symbols ---------------------------------------------------
NOTE_SCALE = 0.001                # staff space 0.25 em


def tempo_note(kind):
    o = Outline()
    head = "noteheads.s1" if kind == "half" else "noteheads.s2"
    box = emm(o, head, scale=NOTE_SCALE, left=x(0.04), cy=0.07)
    stem_x = box[2]
    o.rect(stem_x - 0.03, 0.12, stem_x, 0.92)
    right = box[2]
    if kind == "eighth":
        fb = emm(o, "flags.u3", scale=NOTE_SCALE, ox=stem_x - 0.015, oy=0.92)
        right = fb[2]
    if kind == "dotted":
        o.ellipse(stem_x + 0.09, 0.07, 0.045, 0.045)
        right = stem_x + 0.135
    return o, right - M.SHIFT + 0.06


# -- system brackets and braces ------------------------------------------
def bracket_tip(upper):
    """The ends of a system bracket.  The bar runs from 34 to -14 twips
    (times size/16) around the bracket's x and the tip is drawn 43 twips left
    of it and 280 above the system's top (or bottom); the bar reaches 10 past
    the top and bottom."""
    o = Outline()
    src = sources.emmentaler()
    bar_left, bar_right = 9 * TWIP, 57 * TWIP
    scale = (bar_right - bar_left) / 112.0
    if upper:
        place_y = y(270 * TWIP)
        place(o, src, "brackettips.up", scale, ox=x(bar_left), oy=place_y + 56 * scale)
    else:
        place_y = y(290 * TWIP)
        place(o, src, "brackettips.down", scale, ox=x(bar_left), oy=place_y - 56 * scale)
    # Extend the tip down (or up) a little so that it always meets the bar.
    if upper:
        o.rect(x(bar_left), place_y - 0.02, x(bar_right), place_y + 0.01)
    else:
        o.rect(x(bar_left), place_y - 0.01, x(bar_right), place_y + 0.02)
    return o


BRACE_ADVANCE = 0.144


def brace():
    """A brace filling the whole text box, so that stretching the text box to
    the system's size stretches the brace to it."""
    o = Outline()
    src = sources.emmentaler_brace()
    name = "brace99"
    b = src.bounds(name)
    sy = TH / (b[3] - b[1])
    sx = BRACE_ADVANCE / (b[2] - b[0])
    place(o, src, name, sy, squeeze=sx / sy, left=x(0), bottom=-DESCENT)
    return o


def full_height_bar():
    return Outline().rect(x(0.02), -DESCENT, x(0.08), ASCENT)


def fermata():
    o = Outline()
    emm(o, "scripts.ufermata", height=0.35, cx=x(0.3), bottom=y(0.42))
    return o


# -- curves under grace groups -------------------------------------------
# The painter sets a curve before its note at the middle of the grace group and
# centres one after its note on that middle.  The main note, a size larger,
# reaches down past the curve, so the curve runs under the grace notes and
# stops short of it: a single grace note leaves half its width and the main
# note's side bearing, less a pixel, about 0.29 em of the small size.  Ink
# runs from `back` em behind the middle (away from the main note) to `reach`
# em towards it.
SHORT_BACK, SHORT_REACH = 0.20, 0.26    # fewer than three grace notes
LONG_BACK, LONG_REACH = 0.40, 0.55      # three or more: at least 0.63 em to the middle


def grace_curve(advance, back, reach, rising_to_right, slashed):
    """A slur under a grace group towards its main note (falling to the right
    before the note, rising after it), clear of the main note."""
    o = Outline()
    hi, lo, sag = 0.30, 0.42, 0.56
    if rising_to_right:
        # Drawn centred on the group's middle: the main note lies to the left.
        left, right = advance / 2 - reach, advance / 2 + back
        d0, d1 = lo, hi
    else:
        left, right = -back, reach
        d0, d1 = hi, lo
    width = right - left
    slur_band(o, (x(left), y(d0)), (x(left + width * 0.25), y(sag)), (x(left + width * 0.7), y(sag)),
              (x(right), y(d1)), 0.055, 0.015)
    if slashed:
        sx = x(left + 0.08) if not rising_to_right else x(right - 0.08)
        o.line((sx - 0.09, y(0.58)), (sx + 0.09, y(0.26)), 0.03)
    return o


def build():
    face = Face("KRSS2", "KRSS_2.ttf", ASCENT, DESCENT,
                "Dynamics, tempo notes, system brackets and grace curves for Kantorel.")
    add = face.add
    for ch, text in zip("abcdefgh", ("ppp", "pp", "p", "mp", "mf", "f", "ff", "fff")):
        outline, adv = dynamic(text)
        add(ch, adv, outline, "dynamic %s" % text)
    for ch, kind, what in (("i", "half", "half note"), ("j", "quarter", "quarter note"),
                           ("k", "eighth", "eighth note"), ("l", "dotted", "dotted quarter note")):
        outline, adv = tempo_note(kind)
        add(ch, adv, outline, "tempo mark: %s" % what)
    dejavu = sources.dejavu("DejaVuSans")
    for ch in "0123456789=.()":
        o = Outline()
        name = dejavu.name_of(ch)
        s = 1.0 / dejavu.upm
        o.glyph(dejavu, name, (s, 0, 0, s, x(0), 0))
        add(ch, dejavu.advance(name) * s, o, "plain character for tempo texts")
    add(" ", 0.3, None, "space")
    add("[", 0.2, bracket_tip(True), "top end of a system bracket")
    add("]", 0.2, bracket_tip(False), "bottom end of a system bracket")
    add("{", BRACE_ADVANCE, brace(), "brace filling the text box (stretched to the system)")
    add("|", 0.1, full_height_bar(), "bar filling the text height (stretched beside a system)")
    add("K", 0.6, fermata(), "fermata in the middle of an ending bracket's top line")
    short, long_ = (SHORT_BACK, SHORT_REACH), (LONG_BACK, LONG_REACH)
    for ch, width, (back, reach), rising, slashed, what in (
            ("u", 0.55, short, False, False, "grace notes before the note, fewer than three"),
            ("w", 0.95, long_, False, False, "grace notes before the note, three or more"),
            ("y", 0.55, short, False, True, "slashed grace notes before the note"),
            ("v", 0.55, short, True, False, "grace notes after the note, fewer than three"),
            ("x", 0.95, long_, True, False, "grace notes after the note, three or more"),
            ("z", 0.55, short, True, True, "slashed grace notes after the note")):
        add(ch, width, grace_curve(width, back, reach, rising, slashed),
            "curve under %s, stopping short of the main note" % what)
    return face
