"""`KRWX`: the staff face.

The staff painter draws every note glyph with its drawing position 3.5 staff
spaces above the note head's centre, so this face puts its baseline on the
head centre (ascent = 3.5 S).  S = 0.24 H(s) and the head width A = 0.83 W(s)
come from the metric tables; heads are A wide so that the painter's stems at
x (down) and x + A (up) touch them and displaced heads in seconds sit side by
side.  Rests are placed for the painter's rest origin (1.5 S below the line
top plus its per-type adjustment), so that they land in the usual place on
the staff.
"""

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import emm

S = M.STAFF_SPACE
A = M.STAFF_ACCIDENTAL_OFFSET
LILY = S / sources.EMMENTALER_SPACE      # em per Emmentaler unit at our staff space
X0 = M.SHIFT                             # the drawing position, in outline x
STEM = 0.045
HEAD_H = 1.0 * S
HEAD_W = 1.1 * A
STEM_LENGTH = {0: 3.5 * S, 1: 3.5 * S, 2: 3.75 * S, 3: 4.25 * S}


def y_below_origin(d):
    """Outline y of a point d below the drawing position."""
    return 3.5 * S - d


def head(kind):
    o = Outline()
    name = {"black": "noteheads.s2", "half": "noteheads.s1"}[kind]
    src = sources.emmentaler()
    b = src.bounds(name)
    sy = HEAD_H / (b[3] - b[1])
    emm(o, name, scale=sy, squeeze=HEAD_W / ((b[2] - b[0]) * sy), left=X0, cy=0.0)
    return o


def whole_head():
    o = Outline()
    src = sources.emmentaler()
    b = src.bounds("noteheads.s0")
    sy = HEAD_H / (b[3] - b[1])
    box = emm(o, "noteheads.s0", scale=sy, squeeze=0.85, left=X0, cy=0.0)
    return o, box[2] - X0


def note(kind, up, flags=0):
    """A head with its stem (and flags) as one glyph."""
    o = head(kind)
    length = STEM_LENGTH[flags]
    if up:
        sx = X0 + HEAD_W
        o.rect(sx - STEM, 0.15 * S, sx, length)
        if flags:
            emm(o, "flags.u%d" % (flags + 2), scale=LILY, ox=sx - STEM / 2, oy=length)
    else:
        o.rect(X0, -0.15 * S, X0 + STEM, -length)
        if flags:
            emm(o, "flags.d%d" % (flags + 2), scale=LILY, ox=X0 + STEM / 2, oy=-length)
    return o


def chord_flag(flags, up):
    """Flags for a chord's shared stem.  Stem up, the painter draws them at
    the top of the stem.  Stem down, it draws them 1.2 S below the top note's
    origin while the stem ends 6.5 S below the lowest note's origin, so the
    flag is placed for the commonest case, a chord a third wide (the stem end
    6.3 S below the drawing position)."""
    o = Outline()
    if up:
        emm(o, "flags.u%d" % (flags + 2), scale=LILY, ox=X0 + A + STEM / 2,
            oy=y_below_origin(0.0))
    else:
        emm(o, "flags.d%d" % (flags + 2), scale=LILY, ox=X0 + STEM / 2,
            oy=y_below_origin(6.3 * S))
    return o


# The painter draws a rest at 1.5 S below the line top plus an adjustment per
# type; the staff's middle line is then `middle` below the drawing position.
RESTS = (
    ("b", "rests.2", 0.0, "quarter rest"),
    ("a", "rests.1", 0.3, "half rest"),
    ("`", "rests.0", 0.5, "whole rest"),
    ("c", "rests.3", -0.5, "eighth rest"),
    ("d", "rests.4", 0.1, "sixteenth rest"),
    ("e", "rests.5", 0.2, "thirty-second rest"),
)


def rest(name, adjust):
    o = Outline()
    middle = (5 - 1.5 - adjust) * S          # middle line below the drawing position
    origin = middle
    if name == "rests.0":
        origin = middle - S                   # a whole rest hangs from the fourth line
    box = emm(o, name, scale=LILY, left=X0, oy=y_below_origin(origin))
    return o, box[2] - X0


def accidental(name):
    o = Outline()
    emm(o, name, scale=LILY, right=X0 + A - 0.12 * S, oy=0.0)
    return o


def dot_glyph():
    # Drawn at the head's origin raised by a quarter space on lines.
    return Outline().ellipse(X0 + 0.25 * S, 0.25 * S, 0.225 * S, 0.225 * S)


def digit(ch):
    o = Outline()
    names = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
    emm(o, names[int(ch)], height=1.6 * S, cx=X0 + A / 2, cy=0.0)
    return o


def clef(name, line_below_top):
    """Clefs are placed for drawing at the staff's line top."""
    o = Outline()
    box = emm(o, name, scale=LILY, left=X0 + 0.1 * S, oy=y_below_origin(line_below_top))
    return o, box[2] - X0 + 0.3 * S


def build():
    face = Face("KRWX", "KRWX.ttf", 3.5 * S, 5.2 * S,
                "Staff-notation glyphs for Kantorel staff lines.")
    add = face.add
    add("s", A, head("black"), "filled note head")
    add("{", A, head("half"), "open (half-note) head")
    outline, width = whole_head()
    add("@", width, outline, "whole note")
    add("B", A, note("black", True), "quarter note, stem up")
    add("R", A, note("black", False), "quarter note, stem down")
    add("A", A, note("half", True), "half note, stem up")
    add("Q", A, note("half", False), "half note, stem down")
    for ch, flags in (("C", 1), ("D", 2), ("E", 3)):
        add(ch, A, note("black", True, flags), "%s note, stem up" % ["eighth", "sixteenth",
                                                                 "thirty-second"][flags - 1])
    for ch, flags in (("S", 1), ("T", 2), ("U", 3)):
        add(ch, A, note("black", False, flags), "%s note, stem down" % ["eighth", "sixteenth",
                                                                   "thirty-second"][flags - 1])
    for ch, flags in (("H", 1), ("I", 2), ("J", 3)):
        add(ch, A, chord_flag(flags, True), "%d flag(s) of a stem-up chord" % flags)
    for ch, flags in (("X", 1), ("Y", 2), ("Z", 3)):
        add(ch, A, chord_flag(flags, False), "%d flag(s) of a stem-down chord" % flags)
    add(":", 0.5 * S, dot_glyph(), "augmentation dot (stem-down dotted half)")
    add("!<", A, accidental("accidentals.sharp"), "sharp (drawn A left of the head)")
    add('">', A, accidental("accidentals.flat"), "flat (drawn A left of the head)")
    add("#|", A, accidental("accidentals.natural"), "natural (drawn A left of the head)")
    for ch, name, adjust, what in RESTS:
        outline, width = rest(name, adjust)
        add(ch, width, outline, what)
    for ch in "0123456789":
        add(ch, A, digit(ch), "digit %s" % ch)
    outline, width = clef("clefs.G", 6 * S)
    add("&", width, outline, "treble clef (drawn at the staff's line top)")
    outline, width = clef("clefs.F", 4 * S)
    add("?", width, outline, "bass clef (drawn at the staff's line top)")
    add(" ", 0.5 * A, None, "space")
    return face
