"""The open-licensed source fonts installed by Debian packages.

- DejaVu (fonts-dejavu-core): digits, letters and punctuation.
- Emmentaler, LilyPond's notation font (lilypond-fonts): note heads, flags,
  rests, accidentals, clefs, dynamics letters, articulations, brace.
- WenQuanYi Micro Hei (fonts-wqy-microhei): the two CJK characters of the
  key-change text.
"""

import functools
import glob
import os

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"
LILYPOND_GLOB = "/usr/share/lilypond/*/fonts/otf"
WQY_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


class Source:
    def __init__(self, path, font_number=-1):
        self.path = path
        self.font = TTFont(path, fontNumber=font_number, lazy=False)
        self.glyphset = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upm = self.font["head"].unitsPerEm
        self.cubic = "CFF " in self.font

    def name_of(self, char):
        name = self.cmap.get(ord(char))
        if name is None:
            raise KeyError("%s has no glyph for %r" % (os.path.basename(self.path), char))
        return name

    @functools.lru_cache(maxsize=None)
    def bounds(self, name):
        pen = BoundsPen(self.glyphset)
        self.glyphset[name].draw(pen)
        return pen.bounds

    def advance(self, name):
        return self.glyphset[name].width


def _lilypond_dir():
    dirs = sorted(glob.glob(LILYPOND_GLOB))
    if not dirs:
        raise FileNotFoundError("LilyPond fonts not found (install lilypond-fonts)")
    return dirs[-1]


@functools.lru_cache(maxsize=None)
def dejavu(style="DejaVuSans"):
    return Source(os.path.join(DEJAVU_DIR, style + ".ttf"))


@functools.lru_cache(maxsize=None)
def emmentaler():
    """Emmentaler at its 20-point design size: staff space 250 units of 1000."""
    return Source(os.path.join(_lilypond_dir(), "emmentaler-20.otf"))


@functools.lru_cache(maxsize=None)
def emmentaler_brace():
    return Source(os.path.join(_lilypond_dir(), "emmentaler-brace.otf"))


@functools.lru_cache(maxsize=None)
def wqy():
    return Source(WQY_FILE, font_number=0)


EMMENTALER_SPACE = 250.0  # staff space of emmentaler-20 in its units
