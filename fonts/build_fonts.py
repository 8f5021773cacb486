#!/usr/bin/python3
"""Build Kantorel's music faces into this folder.

Run with Debian's Python and fontTools (python3-fonttools):

    /usr/bin/python3 fonts/build_fonts.py

The outlines come from open-licensed fonts installed by Debian packages
(fonts-dejavu-core, lilypond-fonts, fonts-wqy-microhei) and from shapes drawn
here.  The output is deterministic: two runs give byte-identical files.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from fontgen import (face_krnf_arial, face_krss, face_krss2, face_krss3,  # noqa: E402
                     face_krss_a, face_krwx, face_musicsign)
from fontgen.glyphs_doc import write_glyphs_doc  # noqa: E402
from fontgen.licences import write_licences  # noqa: E402

BUILDERS = (face_musicsign, face_krnf_arial, face_krss, face_krss2, face_krss3,
            face_krss_a, face_krwx)


def main(argv):
    only = set(argv[1:])
    faces = []
    for module in BUILDERS:
        face = module.build()
        if only and face.family not in only:
            continue
        path = os.path.join(HERE, face.filename)
        face.save(path)
        faces.append(face)
        print("%-14s %-16s %4d glyphs" % (face.family, face.filename, len(face.glyphs)))
    if not only:
        write_glyphs_doc(os.path.join(HERE, "GLYPHS.md"), faces)
        write_licences(HERE)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
