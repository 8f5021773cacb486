"""Licence texts of the source fonts, taken from Debian's copyright files and
written beside the built faces."""

import os

DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
LILYPOND_COPYRIGHT = "/usr/share/doc/lilypond-fonts/copyright"
WQY_COPYRIGHT = "/usr/share/doc/fonts-wqy-microhei/copyright"
APACHE_TEXT = "/usr/share/common-licenses/Apache-2.0"


def _paragraphs(path):
    """Paragraphs of a machine-readable Debian copyright file as lists of
    (field, value lines)."""
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    result = []
    for block in blocks:
        fields, current = [], None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and current is not None:
                text = line.strip()
                current[1].append("" if text == "." else text)
            elif ":" in line:
                key, value = line.split(":", 1)
                current = (key.strip(), [value.strip()] if value.strip() else [])
                fields.append(current)
        if fields:
            result.append(fields)
    return result


def _render(paragraph):
    out = []
    for key, lines in paragraph:
        out.append("%s: %s" % (key, lines[0] if lines else ""))
        out.extend("    " + l if l else "" for l in lines[1:])
    return "\n".join(out)


def _find(paragraphs, key, value):
    for p in paragraphs:
        for k, lines in p:
            if k == key and lines and lines[0] == value:
                return p
    raise KeyError("%s: %s not found" % (key, value))


def _licence_text(paragraphs, name):
    for p in paragraphs:
        if p[0][0] == "License" and p[0][1] and p[0][1][0] == name and len(p[0][1]) > 1:
            return "\n".join(p[0][1][1:])
    raise KeyError("licence text %s not found" % name)


HEADER = ("The faces in this folder contain outlines taken from the font below.\n"
          "Source: %s (Debian package %s), copied from %s.\n\n")


def dejavu_text():
    paras = _paragraphs(DEJAVU_COPYRIGHT)
    files = _find(paras, "Files", "*")
    return HEADER % ("DejaVu fonts", "fonts-dejavu-core", DEJAVU_COPYRIGHT) + _render(files) + "\n"


def emmentaler_text():
    paras = _paragraphs(LILYPOND_COPYRIGHT)
    files = _find(paras, "Files", "mf/*")
    return (HEADER % ("Emmentaler, LilyPond's music font", "lilypond-fonts", LILYPOND_COPYRIGHT)
            + _render(files) + "\n\n"
            + "The faces that contain Emmentaler outlines are Modified Versions under the\n"
            + "licence below and carry none of its Reserved Font Names.\n\n"
            + _licence_text(paras, "OFL-1.1") + "\n")


def wqy_text():
    paras = _paragraphs(WQY_COPYRIGHT)
    files = _find(paras, "Files", "*")
    with open(APACHE_TEXT, encoding="utf-8") as f:
        apache = f.read()
    return (HEADER % ("WenQuanYi Micro Hei", "fonts-wqy-microhei", WQY_COPYRIGHT)
            + _render(files) + "\n\nThe glyphs are used under the Apache License 2.0:\n\n"
            + apache)


def write_licences(folder):
    for name, text in (("LICENSE-DejaVu.txt", dejavu_text()),
                       ("LICENSE-Emmentaler-OFL.txt", emmentaler_text()),
                       ("LICENSE-WenQuanYi.txt", wqy_text())):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
