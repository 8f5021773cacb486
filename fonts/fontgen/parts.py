"""Building blocks shared by several faces: text runs from DejaVu, notation
signs from Emmentaler, dots and simple drawn signs."""

import math

from . import sources
from .outline import Outline
from .place import place, scale_for_height


class Frame:
    """Coordinates of a face measured from the drawing position.

    Renderers draw text with the top of the text line at the drawing position
    and (through the text primitive) the glyph origin `shift` em left of it.
    `x(a)` and `y(d)` turn an offset a right of and d below the drawing
    position into outline coordinates (em, y up from the baseline)."""

    def __init__(self, ascent, shift):
        self.ascent = ascent
        self.shift = shift

    def x(self, a):
        return self.shift + a

    def y(self, d):
        return self.ascent - d


def text_run(outline, text, src, height, cx=None, left=None, bottom=0.0, ref="0",
             tracking=0.0):
    """Characters of `src` in a row, scaled so that the ink height of `ref`
    becomes `height`; the row's ink is centred on cx or starts at left.
    Returns the run's ink width."""
    scale = scale_for_height(src, src.name_of(ref), height)
    pen_x, boxes = 0.0, []
    for ch in text:
        name = src.name_of(ch)
        boxes.append((pen_x, name))
        pen_x += src.advance(name) * scale + tracking
    if not boxes:
        return 0.0
    first = src.bounds(boxes[0][1])
    last_x, last = boxes[-1][0], src.bounds(boxes[-1][1])
    ink_left = first[0] * scale
    ink_right = last_x + last[2] * scale
    width = ink_right - ink_left
    start = (left if left is not None else cx - width / 2) - ink_left
    ref_bottom = src.bounds(src.name_of(ref))[1] * scale
    for px, name in boxes:
        outline.glyph(src, name, (scale, 0, 0, scale, start + px, bottom - ref_bottom))
    return width


def emm(outline, name, height=None, scale=None, **anchors):
    """An Emmentaler glyph scaled to an ink height (or by scale, em per unit)."""
    src = sources.emmentaler()
    if scale is None:
        scale = scale_for_height(src, name, height)
    return place(outline, src, name, scale, **anchors)


def dot(outline, cx, cy, diameter):
    outline.ellipse(cx, cy, diameter / 2, diameter / 2)


def arrow(outline, tail, head, shaft, head_len, head_width):
    (x0, y0), (x1, y1) = tail, head
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    bx, by = x1 - ux * head_len, y1 - uy * head_len
    outline.line((x0, y0), (bx + ux * 0.01, by + uy * 0.01), shaft)
    nx, ny = -uy * head_width / 2, ux * head_width / 2
    outline.polygon([(x1, y1), (bx + nx, by + ny), (bx - nx, by - ny)])


def wave(outline, x0, x1, cy, amplitude, periods, width, samples_per_period=16):
    """A horizontal sine wave from x0 to x1 around cy."""
    def path(t):
        return (x0 + (x1 - x0) * t, cy + amplitude * math.sin(2 * math.pi * periods * t))
    outline.stroke(path, width, samples=max(8, int(samples_per_period * periods)))


def cubic(p0, p1, p2, p3):
    def path(t):
        mt = 1 - t
        return tuple(mt ** 3 * a + 3 * mt * mt * t * b + 3 * mt * t * t * c + t ** 3 * d
                     for a, b, c, d in zip(p0, p1, p2, p3))
    return path


def slur_band(outline, p0, p1, p2, p3, thick, thin):
    """A slur: a cubic band, thick in the middle and thin at the ends."""
    outline.band(cubic(p0, p1, p2, p3), lambda t: thin + (thick - thin) * math.sin(math.pi * t))


def new():
    return Outline()


def fraction_half(outline, number, upper, cx, mid_y, digit_height, gap, rule):
    """One half of a stacked fraction (a time signature) centred on cx with its
    rule centred on mid_y (em, y up).  Each half draws the rule under or over
    its own digits; drawn together, the longer rule shows."""
    src = sources.dejavu("DejaVuSansCondensed-Bold")
    if upper:
        bottom = mid_y + rule / 2 + gap
    else:
        bottom = mid_y - rule / 2 - gap - digit_height
    width = text_run(outline, str(number), src, digit_height, cx=cx, bottom=bottom, ref="1",
                     tracking=-0.08 * digit_height)
    half = width / 2 + 0.1 * digit_height
    outline.rect(cx - half, mid_y - rule / 2, cx + half, mid_y + rule / 2)
