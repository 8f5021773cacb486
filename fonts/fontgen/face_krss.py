"""`KRss`: wave pieces of wavy lines, the key-and-metre title text, and the
sign beside the lines of repeated chorus systems.

Wavy lines repeat "s" (horizontal, one period per advance, centred 2/3 of
the text height below the drawing position) and "t" (vertical, one period
per tenth of the text height, from 0.6 to 0.7 text heights below the drawing
position, centred 2/3 of its advance right of it).  The title text reads
"1=" key, three spaces, a numerator glyph ("efghqjklmnop" for 1 to 12) and a
denominator glyph ("abcd" for 2, 4, 8, 16), "<" and ">" standing for sharp
and flat.
"""

import math

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import Frame, dot, fraction_half

ASCENT, DESCENT = 1.1, 0.5
TH = ASCENT + DESCENT
F = Frame(ASCENT, M.SHIFT)
CAP = 0.729                        # DejaVu Sans cap height at scale 1

WAVE_PERIOD = 0.45
WAVE_AMPLITUDE = 0.16
WAVE_STROKE = 0.06
VWAVE_ADVANCE = 0.3
VWAVE_AMPLITUDE = 0.07


def horizontal_wave():
    o = Outline()
    cy = F.y(TH * 2 / 3)
    x0 = F.x(0)

    def path(t):
        # Slightly longer than one period so neighbours overlap.
        u = -0.01 + 1.02 * t
        return (x0 + u * WAVE_PERIOD, cy + WAVE_AMPLITUDE * math.sin(2 * math.pi * u))
    o.stroke(path, WAVE_STROKE, samples=24)
    return o


def vertical_wave():
    o = Outline()
    cx = F.x(VWAVE_ADVANCE * 2 / 3)
    top, period = F.y(0.6 * TH), TH / 10

    def path(t):
        u = -0.02 + 1.04 * t
        return (cx + VWAVE_AMPLITUDE * math.sin(2 * math.pi * u), top - u * period)
    o.stroke(path, 0.05, samples=20)
    return o


def repeat_sign():
    """A start-repeat sign beside a repeated chorus: thick and thin bar, dots."""
    o = Outline()
    top, bottom = F.y(0.2), F.y(TH - 0.2)
    o.rect(F.x(0.05), bottom, F.x(0.14), top)
    o.rect(F.x(0.2), bottom, F.x(0.235), top)
    mid = (top + bottom) / 2
    dot(o, F.x(0.33), mid + 0.15, 0.09)
    dot(o, F.x(0.33), mid - 0.15, 0.09)
    return o


def accidental(char):
    src = sources.dejavu("DejaVuSans")
    o = Outline()
    name = src.name_of(char)
    b = src.bounds(name)
    s = 0.5 / (b[3] - b[1])
    o.glyph(src, name, (s, 0, 0, s, F.x(0.02) - b[0] * s, 0.3 - b[1] * s))
    return o, (b[2] - b[0]) * s + 0.06


FRACTION_ADVANCE = 0.7
FRACTION_DIGIT = 0.42


def fraction(number, upper):
    o = Outline()
    fraction_half(o, number, upper, F.x(FRACTION_ADVANCE / 2), CAP / 2, FRACTION_DIGIT,
                  0.05, 0.05)
    return o


def plain(ch):
    src = sources.dejavu("DejaVuSans")
    o = Outline()
    name = src.name_of(ch)
    s = 1.0 / src.upm
    o.glyph(src, name, (s, 0, 0, s, F.x(0), 0))
    return o, src.advance(name) * s


def build():
    face = Face("KRss", "KRss.ttf", ASCENT, DESCENT,
                "Wavy-line pieces and title signs for Kantorel.")
    add = face.add
    add("s", WAVE_PERIOD, horizontal_wave(), "one period of a horizontal wavy line")
    add("t", VWAVE_ADVANCE, vertical_wave(), "one period of a vertical wavy line")
    add("K", 0.45, repeat_sign(), "repeat sign beside the lines of a repeated chorus")
    for ch, n in zip("efghqjklmnop", range(1, 13)):
        add(ch, 0, fraction(n, True), "metre numerator %d (upper half, no advance)" % n)
    for ch, n in zip("abcd", (2, 4, 8, 16)):
        add(ch, FRACTION_ADVANCE, fraction(n, False), "metre denominator %d (lower half)" % n)
    outline, adv = accidental("\u266f")
    add("<", adv, outline, "sharp of the key")
    outline, adv = accidental("\u266d")
    add(">", adv, outline, "flat of the key")
    face.fill_ascii(plain)
    return face
