"""`KRSS3`: a palette of notation signs for text records (the symbol dialog
shows faces by character), one sign per letter, metre digits on the digits.
The program installs it with the other faces and uses no particular glyph."""

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import Frame, emm

ASCENT, DESCENT = 1.0, 0.35
F = Frame(ASCENT, M.SHIFT)
SPACE = 0.25                       # staff space of the palette signs, em
LILY = SPACE / sources.EMMENTALER_SPACE
MIDDLE = 0.35                      # signs are centred on this height (em above baseline)

SIGNS = (
    ("a", "scripts.ufermata", "fermata"),
    ("b", "scripts.segno", "segno"),
    ("c", "scripts.coda", "coda"),
    ("d", "scripts.trill", "trill"),
    ("e", "scripts.turn", "turn"),
    ("f", "scripts.mordent", "mordent"),
    ("g", "scripts.prall", "short trill"),
    ("h", "scripts.rcomma", "breath mark"),
    ("i", "scripts.caesura.straight", "caesura"),
    ("j", "scripts.sforzato", "accent"),
    ("k", "scripts.umarcato", "marcato"),
    ("l", "scripts.staccato", "staccato"),
    ("m", "scripts.tenuto", "tenuto"),
    ("n", "scripts.upbow", "up-bow"),
    ("o", "scripts.downbow", "down-bow"),
    ("p", "scripts.arpeggio", "arpeggio piece"),
    ("q", "clefs.G", "treble clef"),
    ("r", "clefs.F", "bass clef"),
    ("s", "pedal.Ped", "pedal down"),
    ("t", "pedal.*", "pedal up"),
    ("A", "rests.0", "whole rest"),
    ("B", "rests.1", "half rest"),
    ("C", "rests.2", "quarter rest"),
    ("D", "rests.3", "eighth rest"),
    ("E", "rests.4", "sixteenth rest"),
    ("F", "accidentals.sharp", "sharp"),
    ("G", "accidentals.flat", "flat"),
    ("H", "accidentals.natural", "natural"),
    ("I", "accidentals.doublesharp", "double sharp"),
    ("J", "accidentals.flatflat", "double flat"),
    ("K", "timesig.C44", "common time"),
    ("L", "timesig.C22", "cut time"),
)

DIGITS = ("zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine")


def sign(name):
    o = Outline()
    box = emm(o, name, scale=LILY, left=F.x(0.05), cy=MIDDLE)
    return o, box[2] - M.SHIFT + 0.05


def note(flags, half=False):
    o = Outline()
    box = emm(o, "noteheads.s1" if half else "noteheads.s2", scale=LILY, left=F.x(0.05), cy=0.1)
    stem_x = box[2]
    o.rect(stem_x - 0.03, 0.15, stem_x, 0.1 + 3.5 * SPACE)
    right = box[2]
    if flags:
        fb = emm(o, "flags.u%d" % (flags + 2), scale=LILY, ox=stem_x - 0.015,
                 oy=0.1 + 3.5 * SPACE)
        right = fb[2]
    return o, right - M.SHIFT + 0.05


def build():
    face = Face("KRSS3", "KRSS_3.ttf", ASCENT, DESCENT,
                "A palette of notation signs for Kantorel text records.")
    add = face.add
    for ch, name, what in SIGNS:
        outline, adv = sign(name)
        add(ch, adv, outline, what)
    for ch, flags, half, what in (("u", 0, True, "half note"), ("v", 0, False, "quarter note"),
                                  ("w", 1, False, "eighth note"), ("x", 2, False, "sixteenth note")):
        outline, adv = note(flags, half)
        add(ch, adv, outline, what)
    o = Outline()
    box = emm(o, "noteheads.s0", scale=LILY, left=F.x(0.05), cy=0.1)
    add("y", box[2] - M.SHIFT + 0.05, o, "whole note")
    for digit, name in enumerate(DIGITS):
        o = Outline()
        box = emm(o, name, scale=LILY * 1.2, left=F.x(0.03), bottom=0.0)
        add(str(digit), box[2] - M.SHIFT + 0.03, o, "metre digit %d" % digit)
    for ch, name, what in (("+", "plus", "plus"), (",", "comma", "comma"),
                           ("-", "hyphen", "hyphen"), (".", "period", "period")):
        o = Outline()
        box = emm(o, name, scale=LILY * 1.2, left=F.x(0.02), oy=0.0)
        add(ch, box[2] - M.SHIFT + 0.02, o, what)
    for ch, letters in (("P", "p"), ("M", "m"), ("Q", "f"), ("R", "s"), ("S", "z"), ("T", "r")):
        o = Outline()
        box = emm(o, letters, scale=0.0014, left=F.x(0.03), oy=0.0)
        add(ch, box[2] - M.SHIFT + 0.03, o, "dynamic letter %s" % letters)
    add(" ", 0.3, None, "space")
    return face
