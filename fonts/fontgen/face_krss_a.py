"""`KRss_A`: pieces of glyph-built flat slurs and the key-signature text.

Flat slurs are laid out at size 16 from "{" (left end), a run of "|" pieces
every 6 x 16 twips (0.3077 em at 15 twips per pixel and 20.8 px per em) and
"}" (right end, 1.5 pieces wide).  Their feet lie 7 pixels (0.337 em) below
the drawing position and the flat part about that much higher.

The key text is "1=" and the key, "-" meaning sharp and "." flat; a key
change reads ";" key "K?" marks degree "=@" marks degree "L", drawn as
"1=C (前5=后1)", where the marks "8" and ":" put a dot above or below the
following degree and "-" / "." a sharp or flat before it.
"""

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import Frame, cubic, dot

ASCENT, DESCENT = 1.0, 0.3
F = Frame(ASCENT, M.SHIFT)
SEGMENT = 96 / 312.0               # 6 x 16 twips in em at size 16
FOOT = F.y(7 / 20.8)
CREST = F.y(0.01)
STROKE = 0.055
HOOK = 10 / 20.8                   # the drawn flat slur's hook runs 10 px (2 x 5)


def slur_left():
    o = Outline()
    x0 = F.x(0)
    o.stroke(cubic((x0, FOOT), (x0 + 3 / 20.8, CREST), (x0 + HOOK * 0.6, CREST),
                   (x0 + 1.5 * SEGMENT + 0.01, CREST)), STROKE)
    return o


def slur_middle():
    return Outline().rect(F.x(-0.01), CREST - STROKE / 2, F.x(SEGMENT + 0.01), CREST + STROKE / 2)


def slur_right():
    o = Outline()
    x1 = F.x(1.5 * SEGMENT)
    o.stroke(cubic((F.x(-0.01), CREST), (x1 - HOOK * 0.6, CREST), (x1 - 3 / 20.8, CREST),
                   (x1, FOOT)), STROKE)
    return o


DIGIT_ADVANCE = 1303 / 2048        # DejaVu Sans digits


def plain(ch, src=None):
    src = src or sources.dejavu("DejaVuSans")
    o = Outline()
    name = src.name_of(ch)
    s = 1.0 / src.upm
    o.glyph(src, name, (s, 0, 0, s, F.x(0), 0))
    return o, src.advance(name) * s


def accidental(char):
    src = sources.dejavu("DejaVuSans")
    o = Outline()
    name = src.name_of(char)
    b = src.bounds(name)
    s = 0.5 / (b[3] - b[1])
    o.glyph(src, name, (s, 0, 0, s, F.x(0.02) - b[0] * s, 0.3 - b[1] * s))
    return o, (b[2] - b[0]) * s + 0.06


def octave_dot(above):
    o = Outline()
    dot(o, F.x(DIGIT_ADVANCE / 2), 0.87 if above else -0.14, 0.11)
    return o


def cjk(ch):
    src = sources.wqy()
    o = Outline()
    name = src.name_of(ch)
    b = src.bounds(name)
    s = 0.85 / (b[3] - b[1])
    o.glyph(src, name, (s, 0, 0, s, F.x(0.03) - b[0] * s, -0.08 - b[1] * s))
    return o, (b[2] - b[0]) * s + 0.06


def build():
    face = Face("KRss_A", "KRss_A.ttf", ASCENT, DESCENT,
                "Flat-slur pieces and key-signature text for Kantorel.")
    add = face.add
    add("{", 1.5 * SEGMENT, slur_left(), "left end of a flat slur")
    add("|", SEGMENT, slur_middle(), "middle piece of a flat slur")
    add("}", 1.5 * SEGMENT, slur_right(), "right end of a flat slur")
    outline, adv = accidental("\u266f")
    add("-", adv, outline, "sharp before a key or degree")
    outline, adv = accidental("\u266d")
    add(".", adv, outline, "flat before a key or degree")
    add("8", 0, octave_dot(True), "dot above the following degree (no advance)")
    add(":", 0, octave_dot(False), "dot below the following degree (no advance)")
    add(";", 0.25, None, "gap before a key change")
    outline, adv = plain("(")
    add("K", adv, outline, "opening parenthesis of a key change")
    outline, adv = cjk("前")
    add("?", adv, outline, "前 (the degree in the old key)")
    outline, adv = cjk("后")
    add("@", adv, outline, "后 (the degree in the new key)")
    outline, adv = plain(")")
    add("L", adv, outline, "closing parenthesis of a key change")
    face.fill_ascii(plain)
    return face
