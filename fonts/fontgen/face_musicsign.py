"""`musicsignvtd`: the numbered-notation face, the default face of note records.

Every character of the notation code that the renderers draw as a glyph has
its sign here; the characters the renderers turn into drawn shapes or consume
(octave and duration marks, span marks, switches) get light previews or
nothing, because the in-place editor shows the code in this face too.

Vertical positions are offsets d below the drawing position (the top of the
text line) in em, horizontal ones offsets a right of the drawing position in
units U = W(s); see metrics.py for how they follow the metric tables.
"""

from . import metrics as M
from . import sources
from .face import Face
from .outline import Outline
from .parts import Frame, arrow, dot, emm, fraction_half, slur_band, text_run, wave
from .place import place

U = M.UNIT
MID = (M.TOP + M.FOOT) / 2          # middle of a degree
TH = M.TEXT_HEIGHT
PX = M.TOP / 30.4                    # one pixel at size 16, scaled with the size (r)
DOT = 0.3 * U                        # octave dot diameter ("PPRadius" 30 % of W)
LINE = 0.04                          # duration-line preview thickness
THIN = 0.045                         # bar line and other thin strokes
F = Frame(M.ASCENT, M.SHIFT)
DIGIT_STYLE = "DejaVuSansCondensed-Bold"
DIGIT_SQUEEZE = 0.86                 # keeps bold degrees inside the unit width

MARK_FOOT = 0.95                     # foot of a mark above, below its drawing position
MARK_HEIGHT = 0.27                   # marks stack 0.1 text height apart
BAR_TOP, BAR_BOTTOM = 0.35 * TH, 0.8 * TH


def x(a):
    return F.x(a)


def y(d):
    return F.y(d)


# -- degrees and signs standing in the note's unit ------------------------
def degree(ch, src=None, squeeze=DIGIT_SQUEEZE):
    """A degree glyph: ink from TOP to FOOT, centred in the unit."""
    src = src or sources.dejavu(DIGIT_STYLE)
    o = Outline()
    name = src.name_of(ch)
    ref = src.bounds(src.name_of("1"))
    scale = (M.FOOT - M.TOP) / (ref[3] - ref[1])
    place(o, src, name, scale, squeeze=squeeze, cx=x(U / 2), oy=0.0)
    return o


def dash():
    return Outline().rect(x(0.1 * U), y(MID - 0.03), x(0.9 * U), y(MID + 0.03))


def silent_ring():
    r = 0.17
    return Outline().ring(x(U / 2), y(MID), r, r, 0.055)


def arrow_glyph(direction):
    o = Outline()
    cx, cy = x(U / 2), y(MID)
    half_w, half_h = 0.42 * U, 0.24
    if direction == "left":
        arrow(o, (cx + half_w, cy), (cx - half_w, cy), 0.05, 0.13, 0.2)
    elif direction == "right":
        arrow(o, (cx - half_w, cy), (cx + half_w, cy), 0.05, 0.13, 0.2)
    else:
        arrow(o, (cx, cy - half_h), (cx, cy + half_h), 0.05, 0.13, 0.2)
    return o


def multibar_rest():
    o = Outline()
    o.rect(x(0.08 * U), y(MID - 0.045), x(0.92 * U), y(MID + 0.045))
    o.rect(x(0.08 * U), y(MID - 0.15), x(0.08 * U) + THIN, y(MID + 0.15))
    o.rect(x(0.92 * U) - THIN, y(MID - 0.15), x(0.92 * U), y(MID + 0.15))
    return o


# -- accidentals before a degree -------------------------------------------
ACC_ADVANCE = 0.55 * U


def accidental(name):
    o = Outline()
    scale = 0.52 / 750.0  # a sharp 0.52 em high, raised towards the degree's top
    right = x(0.5 * U)
    if name == "accidentals.flat":
        emm(o, name, scale=scale, right=right, bottom=y(M.TOP + 0.36))
    else:
        emm(o, name, scale=scale, right=right, cy=y(M.TOP + 0.1))
    return o


# -- octave dots and duration lines (previews of drawn shapes) -------------
def dots_above(count):
    o = Outline()
    d = M.TOP - 3 * PX - DOT / 2
    for _ in range(count):
        dot(o, x(U / 2), y(d), DOT)
        d -= PX + DOT
    return o


def lines_and_dots_below(levels, dots):
    # Where the painter draws them: the first line 3 px below the degree's
    # foot ("CTLNoteSpa"), the next 3 px apart ("CTLCTLSpa"), the first dot
    # 1 px under the last line ("CTLPointSpa") or, without lines, 1 px under
    # the foot ("LPNoteSpa" less one).
    o = Outline()
    for k in range(levels):
        d = M.FOOT + 3 * PX + 3 * PX * k
        o.rect(x(0.1 * U), y(d), x(0.9 * U), y(d - LINE))
    if levels:
        top = M.FOOT + (4 + 3 * (levels - 1)) * PX
    else:
        top = M.FOOT + PX
    for _ in range(dots):
        dot(o, x(U / 2), y(top + DOT / 2), DOT)
        top += PX + DOT
    return o


def augmentation_dot():
    # The painter draws ";" 0.02 text heights lower than the line top.
    return Outline().ellipse(x(0.3 * U), y(MID - 0.02 * TH), DOT / 2, DOT / 2)


def octave_dot_glyph():
    # Drawn at (note x, dot top - 1.5 H) when dots are glyphs, so its ink top
    # lies 1.5 H below the drawing position, centred over the unit.
    return Outline().ellipse(x(U / 2), y(1.5 * M.TOP + DOT / 2), DOT / 2, DOT / 2)


# -- marks above the next note ---------------------------------------------
def mark(name, height, **extra):
    o = Outline()
    emm(o, name, height=height, cx=x(U / 2), bottom=y(MARK_FOOT), **extra)
    return o


def vibrato_mark():
    o = Outline()
    wave(o, x(U / 2 - 0.22), x(U / 2 + 0.22), y(MARK_FOOT - 0.07), 0.045, 2.5, 0.04)
    return o


# -- marks between two notes -----------------------------------------------
def breath_v():
    o = Outline()
    top, bottom = y(1.08), y(1.36)
    o.polyline([(x(-0.09), top), (x(0.0), bottom), (x(0.09), top)], 0.04)
    return o


def between(name, height, d_centre):
    o = Outline()
    emm(o, name, height=height, cx=x(0.0), cy=y(d_centre))
    return o


def slide(up):
    o = Outline()
    d0, d1 = (1.92, 1.50) if up else (1.50, 1.92)
    slur_band(o, (x(-0.2), y(d0)), (x(-0.05), y(d0)), (x(0.08), y((d0 + d1) / 2)),
              (x(0.2), y(d1)), 0.05, 0.03)
    return o


def portamento_arc():
    o = Outline()
    slur_band(o, (x(-0.18), y(1.45)), (x(-0.08), y(1.30)), (x(0.08), y(1.30)),
              (x(0.18), y(1.45)), 0.045, 0.02)
    return o


def gliss_wave():
    o = Outline()
    wave(o, x(-0.2), x(0.2), y(MID), 0.04, 2, 0.035)
    return o


# -- suffix glyphs after a note --------------------------------------------
SUFFIX_ADVANCE = 0.6 * U


def suffix_slide(up):
    o = Outline()
    d0, d1 = (1.80, 1.45) if up else (1.50, 1.90)
    slur_band(o, (x(0.05 * U), y(d0)), (x(0.3 * U), y(d0)), (x(0.45 * U), y((d0 + d1) / 2)),
              (x(0.55 * U), y(d1)), 0.045, 0.025)
    return o


def suffix_wave():
    o = Outline()
    wave(o, x(0.05 * U), x(0.55 * U), y(MID), 0.035, 1.5, 0.035)
    return o


def harmonic():
    return Outline().ring(x(0.3 * U), y(M.TOP + 0.06), 0.075, 0.075, 0.025)


# -- bar lines --------------------------------------------------------------
def bar(kind):
    """Previews of the bar lines the painter draws itself, with their widths."""
    o = Outline()
    px = 1 / 20.8                     # the drawn bar lines use screen pixels

    def thin(left_of):
        o.rect(x(width - left_of * px), y(BAR_TOP), x(width - left_of * px) + THIN, y(BAR_BOTTOM))

    def thick(a, b):
        o.rect(x(width - a * px), y(BAR_TOP), x(width - b * px), y(BAR_BOTTOM))

    def dots(left_of):
        centre = 0.575 * TH          # middle of the dot band of a bar line
        for dd in (-4 * px, 4 * px):
            dot(o, x(width - left_of * px + 1.5 * px), y(centre + dd), 3 * px)

    widths = {"/": 4, "{": 4, '"': 6, "[": 10, "]": 10, "?": 14, "μ": 4}
    width = widths.get(kind, 0) * px
    if kind == "/":
        thin(2)
    elif kind == "{":
        thin(4)
        thin(1)
    elif kind == '"':
        thin(6)
        thick(3, 1)
    elif kind == "[":
        thick(10, 8)
        thin(6)
        dots(4)
    elif kind == "]":
        dots(10)
        thin(6)
        thick(3, 1)
    elif kind == "?":
        dots(14)
        thin(10)
        thick(8, 6)
        thin(5)
        dots(3)
    elif kind == "μ":
        d = BAR_TOP
        while d < BAR_BOTTOM:
            o.rect(x(width - 2 * px), y(d), x(width - 2 * px) + THIN, y(min(d + 4 * px, BAR_BOTTOM)))
            d += 8.07 * px
    return o, width


def font_bar():
    return Outline().rect(x(0.25 * U), y(BAR_TOP), x(0.25 * U) + THIN, y(BAR_BOTTOM))


def beat_line():
    return Outline().rect(x(0.25 * U), y(M.TOP), x(0.25 * U) + THIN, y(M.FOOT))


def repeat_slash(with_dots):
    o = Outline()
    cx, cy = x(U * (0.7 if with_dots else 0.5)), y(MID)
    h = 0.25
    o.polygon([(cx - 0.16, cy - h), (cx - 0.06, cy - h), (cx + 0.16, cy + h), (cx + 0.06, cy + h)])
    if with_dots:
        dot(o, cx - 0.15, cy + 0.12, 0.08)
        dot(o, cx + 0.15, cy - 0.12, 0.08)
    return o


# -- span, ending and chord previews ---------------------------------------
SPAN_D = 0.95


def span_piece(kind):
    o = Outline()
    w = 0.03
    if kind == "start":
        slur_band(o, (x(U / 2), y(SPAN_D + 0.1)), (x(0.7 * U), y(SPAN_D)),
                  (x(0.9 * U), y(SPAN_D)), (x(U), y(SPAN_D)), w, w)
    elif kind == "middle":
        o.rect(x(0), y(SPAN_D - w / 2), x(U), y(SPAN_D + w / 2))
    else:
        slur_band(o, (x(0), y(SPAN_D)), (x(0.1 * U), y(SPAN_D)),
                  (x(0.3 * U), y(SPAN_D)), (x(U / 2), y(SPAN_D + 0.1)), w, w)
    return o


ENDING_LINE, ENDING_HOOK = 0.1 * TH, 0.1 * TH + TH / 7


def ending_piece(kind):
    o = Outline()
    if kind in ("start", "middle"):
        o.rect(x(0), y(ENDING_LINE), x(U), y(ENDING_LINE + THIN))
    if kind == "start":
        o.rect(x(0), y(ENDING_LINE), x(0) + THIN, y(ENDING_HOOK))
    if kind == "end":
        o.rect(x(-U + 0.1), y(ENDING_LINE), x(0.1), y(ENDING_LINE + THIN))
        o.rect(x(0.1) - THIN, y(ENDING_LINE), x(0.1), y(ENDING_HOOK))
    return o


def ending_label(text):
    # Set into the bracket's corner clear of its hook (a pixel wide at every
    # size, right of the label's drawing position) and of its top line.
    o = Outline()
    text_run(o, text, sources.dejavu("DejaVuSans-Bold"), 0.28, left=x(0.55 * U),
             bottom=y(ENDING_HOOK - 0.02), ref="1")
    return o


def chord_bracket(opening):
    o = Outline()
    xs = x(0.08 * U) if opening else x(0.17 * U)
    serif = 0.06 if opening else -0.06
    top, bottom = y(M.TOP - 0.08), y(M.FOOT + 0.08)
    o.rect(xs, top, xs + 0.03, bottom)
    o.rect(xs, top, xs + serif + (0.03 if serif < 0 else 0), top - 0.03)
    o.rect(xs, bottom, xs + serif + (0.03 if serif < 0 else 0), bottom + 0.03)
    return o


# -- time signatures and small digits --------------------------------------
TS_ADVANCE = 0.62
TS_DIGIT = 0.36
TS_GAP = 0.05
TS_RULE = 0.045


def time_signature_half(number, upper):
    o = Outline()
    fraction_half(o, number, upper, x(TS_ADVANCE / 2), y(MID), TS_DIGIT, TS_GAP, TS_RULE)
    return o


def tuplet_digit(n):
    o = Outline()
    text_run(o, str(n), sources.dejavu("DejaVuSans-Oblique"), 0.30, cx=x(0.25 * U),
             bottom=y(1.25), ref="1")
    return o


def fallback(ch):
    """Characters without a notation meaning keep a plain sans shape."""
    src = sources.dejavu("DejaVuSansCondensed")
    o = Outline()
    name = src.name_of(ch)
    scale = (M.FOOT - M.TOP) / (src.bounds(src.name_of("1"))[3])
    o.glyph(src, name, (scale, 0, 0, scale, x(0), 0))
    return o, src.advance(name) * scale


def build():
    face = Face("musicsignvtd", "musicsign.ttf", M.ASCENT, M.DESCENT,
                "Numbered-notation signs for Kantorel note records.")
    add = face.add
    for ch in "1234567":
        add(ch, U, degree(ch), "degree %s" % ch)
    add("0", U, degree("0"), "rest")
    add(":", U, dash(), "dash: the note before it goes on")
    add("o", U, silent_ring(), "silent note-like sign (open ring)")
    add("←", U, arrow_glyph("left"), "silent note-like sign: arrow left")
    add("↑", U, arrow_glyph("up"), "silent note-like sign: arrow up")
    add("→", U, arrow_glyph("right"), "silent note-like sign: arrow right")
    add("┌", U, degree("0"), "whole-bar rest, drawn as a rest centred in its bar")
    add("ν", U, multibar_rest(), "multi-bar rest (the painter draws its own shape)")
    add("lΣ", U, None, "invisible placeholder (takes a unit, no ink)", name="placeholder")
    add("L", 0.5 * U, None, "spacer (half a unit, no ink)")
    add(" ", 0.5 * U, None, "space after a note (half a unit)")

    add("<", ACC_ADVANCE, accidental("accidentals.sharp"), "sharp before the degree")
    add(">", ACC_ADVANCE, accidental("accidentals.flat"), "flat before the degree")
    add("|", ACC_ADVANCE, accidental("accidentals.natural"), "natural before the degree")

    add("8", 0, dots_above(1), "one octave up: preview of one dot above (no advance)")
    add("9", 0, dots_above(2), "two octaves up: preview of two dots above (no advance)")
    add("*", 0, lines_and_dots_below(0, 1), "one octave down: preview of one dot below")
    add("(", 0, lines_and_dots_below(0, 2), "two octaves down: preview of two dots below")
    for chars, levels, dots_ in (("z", 1, 0), ("x", 2, 0), ("c", 3, 0),
                                 ("v", 1, 1), ("b", 2, 1), ("n", 3, 1),
                                 ("m", 1, 2), (",", 2, 2), (".", 3, 2)):
        what = ["eighth", "sixteenth", "thirty-second"][levels - 1]
        add(chars, 0, lines_and_dots_below(levels, dots_),
            "%s: preview of %d duration line(s)%s" % (
                what, levels, ["", ", one dot below", ", two dots below"][dots_]))
    add(";", 0.6 * U, augmentation_dot(), "augmentation dot")
    add("%", 0, octave_dot_glyph(),
        "octave dot drawn as a glyph (its top 1.5 H below the drawing position); "
        "also one octave down for playback")
    for ch, what in (("&", "one octave down for playback"), ("+", "one octave down for playback"),
                     ("^", "two octaves down for playback"), (")", "two octaves down for playback"),
                     ("=", "two octaves down for playback")):
        add(ch, 0, None, "%s (no ink)" % what)

    marks = (
        ("K", mark("scripts.ufermata", MARK_HEIGHT), "fermata"),
        ("d", mark("scripts.sforzato", 0.17), "accent"),
        ("f", mark("scripts.ustaccatissimo", 0.2), "staccato wedge"),
        ("g", mark("scripts.staccato", 0.09), "staccato dot"),
        ("h", mark("scripts.tenuto", 0.04), "tenuto line"),
        ("j", mark("scripts.trill", 0.32), "trill"),
        ("k", mark("scripts.prall", 0.15), "short trill (prall)"),
        ("╕", mark("scripts.mordent", 0.2), "mordent"),
        ("G", mark("scripts.turn", 0.16), "turn"),
        ("H", mark("scripts.umarcato", 0.22), "marcato (strong accent)"),
        ("╖", vibrato_mark(), "vibrato wave"),
        ("╗", mark("scripts.segno", 0.4), "segno"),
        ("╘", mark("scripts.coda", 0.4), "coda"),
    )
    for ch, outline, what in marks:
        add(ch, 0, outline, "mark above the next note or bar line: %s" % what)

    betweens = (
        ("}", breath_v(), "breath mark (V)"),
        ("A", between("scripts.rcomma", 0.25, 1.2), "breath mark (comma)"),
        ("S", between("scripts.caesura.straight", 0.3, 1.22), "caesura (//)"),
        ("Τ", slide(True), "slide up to the next note"),
        ("Π", slide(False), "slide down to the next note"),
        ("a", portamento_arc(), "portamento arc"),
        ("s", gliss_wave(), "glissando wave"),
    )
    for ch, outline, what in betweens:
        add(ch, 0, outline, "between two notes, centred on the drawing position: %s" % what)

    add("D", SUFFIX_ADVANCE, suffix_slide(True), "after the note: slide up")
    add("F", SUFFIX_ADVANCE, suffix_slide(False), "after the note: slide down")
    add("p", SUFFIX_ADVANCE, suffix_wave(), "after the note: vibrato wave")
    add("O", SUFFIX_ADVANCE, harmonic(), "after the note: harmonic (small ring)")

    add("€", 0.5 * U, font_bar(), "thin bar line drawn by the font")
    for ch in '/{"[]?μ':
        outline, width = bar(ch)
        add(ch, width, outline, "bar line preview (the painter draws its own shape)")
    add("I", 0.5 * U, beat_line(), "beat line (short thin line at degree height)")
    add("λ", U, repeat_slash(False), "beat repeat (slash)")
    add("‰", 1.4 * U, repeat_slash(True), "bar repeat (slash with two dots)")

    add("`", 0, ending_label("1."), "ending label 1.")
    add("~", 0, ending_label("2."), "ending label 2.")
    for n, ch in enumerate("ΖΗΙΚΜΝΟΡΥΧΨΩ", start=1):
        add(ch, 0, time_signature_half(n, True), "time signature numerator %d (upper half)" % n)
    for n, ch in zip((2, 4, 8, 16), "ΑΒΔΕ"):
        add(ch, TS_ADVANCE, time_signature_half(n, False),
            "time signature denominator %d (lower half)" % n)
    for n, ch in enumerate("├┤┬┴┼═║╒╓╔"):
        add(ch, 0.5 * U, tuplet_digit(n), "tuplet ratio digit %d" % n)

    for ch, kind in (("Z", "start"), ("Q", "start"), ("T", "start"), ("θ", "start"),
                     ("X", "middle"), ("W", "middle"), ("V", "end"), ("R", "end")):
        add(ch, 0, span_piece(kind), "slur or numbered-line mark: preview of the %s" % kind)
    for ch, kind in (("r", "start"), ("t", "middle"), ("y", "end")):
        add(ch, 0, ending_piece(kind), "ending bracket mark: preview of the %s" % kind)
    add("q", 0.25 * U, chord_bracket(True), "chord start")
    add("w", 0.25 * U, chord_bracket(False), "chord end")
    for ch in "BNMCEuUYi\\Pe!@#$α":
        add(ch, 0, None, "code mark without ink (consumed by the layout)")
    for ch in "J'-_":
        outline, adv = fallback(ch)
        add(ch, adv, outline, "plain character")
    return face
