"""Glyph outlines built in em units and written as TrueType quadratic contours.

An Outline collects contours from two kinds of parts: shapes drawn here
(rectangles, ellipses, polygons, stroked curves) and glyphs borrowed from
source fonts under an affine transform.  When it is written, every contour is
converted to quadratic curves (cubic sources through cu2qu), scaled to font
units, rounded and turned so that filled contours run clockwise, the TrueType
convention (holes run the other way).
"""

import math

from fontTools.misc.transform import Transform
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import DecomposingRecordingPen, RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.roundingPen import RoundingPen
from fontTools.pens.transformPen import TransformPen

from .metrics import UPM

CU2QU_MAX_ERR = 0.6  # font units


def _split_contours(recording):
    contours, current = [], []
    for op, args in recording.value:
        current.append((op, args))
        if op in ("closePath", "endPath"):
            contours.append(current)
            current = []
    if current:
        contours.append(current)
    return contours


def _area(contour):
    pen = AreaPen()
    for op, args in contour:
        getattr(pen, op)(*args)
    return pen.value


def _replay(contour, pen, reverse):
    target = ReverseContourPen(pen) if reverse else pen
    for op, args in contour:
        getattr(target, op)(*args)


class Outline:
    """Contours of one glyph; coordinates in em, y up from the baseline."""

    def __init__(self):
        # Each part: (recording in em, transform to em, cubic?, mode) where
        # mode is "fill", "hole" or "glyph" (keep a source glyph's own
        # inner/outer relation, only fix its overall direction).
        self._parts = []
        self.sources = set()  # paths of the source fonts borrowed from

    # -- shapes ----------------------------------------------------------
    def _contour(self, draw, hole=False, cubic=False):
        rec = RecordingPen()
        draw(rec)
        self._parts.append((rec, Transform(), cubic, "hole" if hole else "fill"))
        return self

    def polygon(self, points, hole=False):
        def draw(pen):
            pen.moveTo(points[0])
            for p in points[1:]:
                pen.lineTo(p)
            pen.closePath()
        return self._contour(draw, hole)

    def rect(self, x0, y0, x1, y1, hole=False):
        x0, x1 = min(x0, x1), max(x0, x1)
        y0, y1 = min(y0, y1), max(y0, y1)
        return self.polygon([(x0, y0), (x0, y1), (x1, y1), (x1, y0)], hole)

    def ellipse(self, cx, cy, rx, ry, hole=False):
        k = 1 / math.cos(math.pi / 8)

        def draw(pen):
            pts = [(cx + rx * math.cos(i * math.pi / 4), cy + ry * math.sin(i * math.pi / 4))
                   for i in range(8)]
            offs = [(cx + rx * k * math.cos((i + 0.5) * math.pi / 4),
                     cy + ry * k * math.sin((i + 0.5) * math.pi / 4)) for i in range(8)]
            pen.moveTo(pts[0])
            for i in range(8):
                pen.qCurveTo(offs[i], pts[(i + 1) % 8])
            pen.closePath()
        return self._contour(draw, hole)

    def ring(self, cx, cy, rx, ry, thickness):
        self.ellipse(cx, cy, rx, ry)
        return self.ellipse(cx, cy, rx - thickness, ry - thickness, hole=True)

    def line(self, p0, p1, width):
        """A straight stroke of the given width with square ends."""
        (x0, y0), (x1, y1) = p0, p1
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
        return self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                             (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])

    def polyline(self, points, width):
        """Straight strokes through the points, joined by round dots."""
        for a, b in zip(points, points[1:]):
            self.line(a, b, width)
        for p in points[1:-1]:
            self.ellipse(p[0], p[1], width / 2, width / 2)
        return self

    def band(self, path, width_at, samples=32):
        """A smooth filled band along path(t), t in [0, 1], whose width at t is
        width_at(t).  The sides are written as quadratic splines through
        sampled points, so curves stay smooth at every size."""
        left, right = [], []
        eps = 1e-4
        for i in range(samples + 1):
            t = i / samples
            x, y = path(t)
            xa, ya = path(max(0.0, t - eps))
            xb, yb = path(min(1.0, t + eps))
            length = math.hypot(xb - xa, yb - ya) or 1.0
            nx, ny = -(yb - ya) / length, (xb - xa) / length
            w = width_at(t) / 2
            left.append((x + nx * w, y + ny * w))
            right.append((x - nx * w, y - ny * w))

        def draw(pen):
            pen.moveTo(left[0])
            pen.qCurveTo(*left[1:])
            pen.lineTo(right[-1])
            pen.qCurveTo(*reversed(right[:-1]))
            pen.closePath()
        return self._contour(draw)

    def stroke(self, path, width, samples=32):
        return self.band(path, lambda t: width, samples)

    # -- borrowed glyphs -------------------------------------------------
    def glyph(self, source, name, transform):
        """Add glyph `name` of `source` (a Source) mapped to em by transform."""
        rec = DecomposingRecordingPen(source.glyphset)
        source.glyphset[name].draw(rec)
        self._parts.append((rec, Transform(*transform), source.cubic, "glyph"))
        self.sources.add(source.path)
        return self

    def merge(self, other, dx=0.0, dy=0.0):
        """Add the parts of another outline, moved by (dx, dy) em."""
        for rec, tr, cubic, mode in other._parts:
            self._parts.append((rec, Transform(1, 0, 0, 1, dx, dy).transform(tr), cubic, mode))
        self.sources |= other.sources
        return self

    # -- output ----------------------------------------------------------
    def _unit_contours(self):
        """Yield (contour in font units, quadratic, mode) for every part."""
        scale = Transform(UPM, 0, 0, UPM, 0, 0)
        for rec, tr, cubic, mode in self._parts:
            out = RecordingPen()
            pen = Cu2QuPen(out, CU2QU_MAX_ERR) if cubic else out
            rec.replay(TransformPen(pen, scale.transform(tr)))
            yield _split_contours(out), mode

    def bounds(self):
        """(xMin, yMin, xMax, yMax) in em, or None when empty."""
        pen = BoundsPen(None)
        self.draw(pen)
        if pen.bounds is None:
            return None
        return tuple(v / UPM for v in pen.bounds)

    def draw(self, pen):
        """Write the outline into a point pen of font units (rounded)."""
        out = RoundingPen(pen)
        for contours, mode in self._unit_contours():
            if mode == "glyph":
                total = sum(_area(c) for c in contours)
                reverse = total > 0
                for c in contours:
                    _replay(c, out, reverse)
            else:
                for c in contours:
                    area = _area(c)
                    reverse = (area > 0) if mode == "fill" else (area < 0)
                    _replay(c, out, reverse)

    def is_empty(self):
        return not self._parts
