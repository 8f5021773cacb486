"""`KRNF_Arial`: a plain sans face offered as a note font.

Faces whose names begin with "KRNF" can replace the notation face of note
records, so this one keeps the notation face's vertical metrics and degree
placement: digits are one unit wide with their ink from H to B, and the other
characters of Basic Latin and Latin-1 follow at the same scale.
"""

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import Frame
from .place import place

F = Frame(M.ASCENT, M.SHIFT)
DIGIT_SQUEEZE = 0.9


def build():
    face = Face("KRNF_Arial", "KRNF_Arial.ttf", M.ASCENT, M.DESCENT,
                "A plain sans note font for Kantorel.")
    src = sources.dejavu("DejaVuSans")
    one = src.bounds(src.name_of("1"))
    scale = (M.FOOT - M.TOP) / (one[3] - one[1])
    codes = list(range(33, 127)) + list(range(0xA1, 0x100))
    for code in codes:
        ch = chr(code)
        name = src.cmap.get(code)
        if name is None:
            continue
        o = Outline()
        if ch.isdigit() and code < 128:
            place(o, src, name, scale, squeeze=DIGIT_SQUEEZE, cx=F.x(M.UNIT / 2), oy=0.0)
            face.add(ch, M.UNIT, o, "digit %s, one unit wide" % ch)
        else:
            o.glyph(src, name, (scale, 0, 0, scale, F.x(0), 0))
            face.add(ch, src.advance(name) * scale, o, "")
    face.add(" \u00a0", 0.5 * M.UNIT, None, "space (half a unit)")
    return face
