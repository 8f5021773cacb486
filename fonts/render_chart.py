#!/usr/bin/python3
"""Draw a chart of a built face to PNG for checking the glyphs by eye.

    /usr/bin/python3 fonts/render_chart.py fonts/musicsign.ttf out.png [size] [chars]

Needs python3-pil (FreeType rendering).  Each cell draws one character the
way the renderers do: top of the text line at the cell's drawing position,
em = size * 1.3 pixels, glyph origin 0.38 * W(size) left of the drawing
position.  Guides: grey vertical lines at the drawing position and one unit
W(size) right of it, red lines at H(size) and B(size) below the line top,
blue line at the baseline.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fontgen import metrics as M  # noqa: E402

LABEL_H = 14


def chars_of(font):
    return "".join(sorted(chr(c) for c in font.getBestCmap() if c > 32))


def main(argv):
    path, out = argv[1], argv[2]
    size = int(argv[3]) if len(argv) > 3 else 40
    tt = TTFont(path)
    chars = argv[4] if len(argv) > 4 else chars_of(tt)
    ppem = round(M.ppem(size))
    upm = tt["head"].unitsPerEm
    ascent = tt["hhea"].ascent * ppem / upm
    descent = -tt["hhea"].descent * ppem / upm
    font = ImageFont.truetype(path, ppem)
    label_font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10)
    unit = M.W[size] if size <= 60 else M.UNIT * ppem
    cell_w = int(max(4 * unit, ppem * 1.6))
    cell_h = int(ascent + descent + LABEL_H + ppem * 0.6)
    cols = 12
    rows = (len(chars) + cols - 1) // cols
    img = Image.new("RGB", (cols * cell_w, rows * cell_h), "white")
    d = ImageDraw.Draw(img)
    for i, ch in enumerate(chars):
        cx, cy = (i % cols) * cell_w, (i // cols) * cell_h
        x0 = cx + int(cell_w * 0.3)
        top = cy + LABEL_H + int(ppem * 0.3)
        d.rectangle([cx, cy, cx + cell_w - 1, cy + cell_h - 1], outline=(220, 220, 220))
        d.text((cx + 2, cy + 1), "%s U+%04X" % (ch, ord(ch)), fill=(90, 90, 90), font=label_font)
        d.line([x0, top, x0, top + ascent + descent], fill=(200, 200, 200))
        d.line([x0 + unit, top, x0 + unit, top + ascent + descent], fill=(200, 200, 200))
        d.line([cx, top, cx + cell_w, top], fill=(200, 200, 200))
        if size <= 60 and ("musicsign" in path or "KRNF" in path):
            for v in (M.H[size], M.B[size]):
                d.line([cx, top + v, cx + cell_w, top + v], fill=(255, 150, 150))
        d.line([cx, top + ascent, cx + cell_w, top + ascent], fill=(160, 160, 255))
        d.text((x0 - 0.38 * unit, top), ch, fill="black", font=font, anchor="la")
    img.save(out)
    print("wrote %s (%d glyphs, size %d, ppem %d)" % (out, len(chars), size, ppem))


if __name__ == "__main__":
    main(sys.argv)
