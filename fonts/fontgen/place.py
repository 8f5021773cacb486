"""Putting a source glyph into an outline by its ink box.

Positions are in em (y up from the baseline).  One horizontal anchor (left,
right, cx or ox for the source origin) and one vertical anchor (bottom, top,
cy or oy) place the scaled ink box.
"""


def _offset(lo, hi, origin_scaled, left, right, centre, origin):
    if left is not None:
        return left - lo
    if right is not None:
        return right - hi
    if centre is not None:
        return centre - (lo + hi) / 2
    if origin is not None:
        return origin - origin_scaled
    return 0.0


def place(outline, src, name, scale, squeeze=1.0, mirror_x=False, mirror_y=False,
          left=None, right=None, cx=None, ox=None,
          bottom=None, top=None, cy=None, oy=None):
    """Add glyph `name` of `src` scaled by `scale` em per source unit
    (horizontally also by `squeeze`) and anchored as asked."""
    sx = scale * squeeze * (-1 if mirror_x else 1)
    sy = scale * (-1 if mirror_y else 1)
    bx0, by0, bx1, by1 = src.bounds(name)
    xs = sorted((sx * bx0, sx * bx1))
    ys = sorted((sy * by0, sy * by1))
    dx = _offset(xs[0], xs[1], 0.0, left, right, cx, ox)
    dy = _offset(ys[0], ys[1], 0.0, bottom, top, cy, oy)
    outline.glyph(src, name, (sx, 0, 0, sy, dx, dy))
    return (xs[0] + dx, ys[0] + dy, xs[1] + dx, ys[1] + dy)


def ink_height(src, name):
    b = src.bounds(name)
    return b[3] - b[1]


def ink_width(src, name):
    b = src.bounds(name)
    return b[2] - b[0]


def scale_for_height(src, name, height):
    return height / ink_height(src, name)
