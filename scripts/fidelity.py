#!/usr/bin/python3
"""Fidelity of staff scores through Kantorel, note by note, against MuseScore 3.

For each MusicXML file (or MuseScore score, which MuseScore first writes as
MusicXML) the harness compares three ways of hearing it:

  import   kantorel-cli import-musicxml, then export-midi, against MuseScore's
           own MIDI of the same file (the reference);
  round    the imported document written back with export-musicxml and played
           by MuseScore, against the same reference;
  midi     MuseScore's MIDI of the file through kantorel-cli import-midi and
           export-midi, against that MIDI itself.

A note matches when a note of the same pitch starts within 1/24 of a quarter of
it; its length counts as kept when it is within 1/8 of a quarter or 10 %. The
table gives, per file and way, the notes of the reference, the share matched
(pitch and onset) and the share of matched notes whose length was kept; for the
round trip also whether the exported MusicXML validates against the MusicXML
schema (the one MuseScore 3 carries in its program) and whether LilyPond's
musicxml2ly converts it without error. Drum
channels are left out: they have no pitch to keep. Repeats and jumps are played as
written by MuseScore and once by Kantorel, so scores with them are listed with the
note "repeats".

Usage: scripts/fidelity.py [--cli build/program/kantorel-cli] [--keep DIR] FILE...
Exit status 0 when every file was compared (whatever the shares), 1 when a tool
failed on a file, 2 on a usage error.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from collections import defaultdict

ONSET_TOLERANCE = 1 / 24
LENGTH_TOLERANCE = 1 / 8


def read_vlq(data, at):
    value = 0
    while True:
        b = data[at]
        at += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, at


def midi_notes(path):
    """The notes of a Standard MIDI File as (pitch, onset, length) in quarters."""
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise ValueError(f"{path}: not a MIDI file")
    header_len = struct.unpack(">I", data[4:8])[0]
    _fmt, _ntracks, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise ValueError(f"{path}: SMPTE time is not compared")
    at = 8 + header_len
    notes = []
    while at + 8 <= len(data):
        chunk, length = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        body, at = data[at + 8:at + 8 + length], at + 8 + length
        if chunk != b"MTrk":
            continue
        i, tick, status = 0, 0, 0
        sounding = defaultdict(list)
        while i < len(body):
            delta, i = read_vlq(body, i)
            tick += delta
            b = body[i]
            if b & 0x80:
                status = b
                i += 1
            if status == 0xFF:
                _kind = body[i]
                n, i = read_vlq(body, i + 1)
                i += n
                status = 0
                continue
            if status in (0xF0, 0xF7):
                n, i = read_vlq(body, i)
                i += n
                status = 0
                continue
            kind, channel = status & 0xF0, status & 0x0F
            size = 1 if kind in (0xC0, 0xD0) else 2
            args = body[i:i + size]
            i += size
            if kind not in (0x80, 0x90) or channel == 9:
                continue
            pitch, velocity = args[0], args[1]
            if kind == 0x90 and velocity > 0:
                sounding[(channel, pitch)].append(tick)
            elif sounding[(channel, pitch)]:
                start = sounding[(channel, pitch)].pop(0)
                notes.append((pitch, start / division, (tick - start) / division))
    return notes


def compare(reference, tried):
    """(reference notes, matched, lengths kept) of one comparison."""
    by_pitch = defaultdict(list)
    for pitch, onset, length in tried:
        by_pitch[pitch].append([onset, length, False])
    for entries in by_pitch.values():
        entries.sort()
    matched = kept = 0
    for pitch, onset, length in sorted(reference, key=lambda n: n[1]):
        best = None
        for entry in by_pitch.get(pitch, ()):
            if entry[2] or abs(entry[0] - onset) > ONSET_TOLERANCE:
                continue
            if best is None or abs(entry[0] - onset) < abs(best[0] - onset):
                best = entry
        if best is None:
            continue
        best[2] = True
        matched += 1
        if abs(best[1] - length) <= max(LENGTH_TOLERANCE, 0.1 * length):
            kept += 1
    return len(reference), matched, kept


class Tools:
    def __init__(self, cli, work):
        self.cli = cli
        self.work = work
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def run(self, args):
        r = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True, timeout=600)
        if r.returncode != 0 or (args[0].endswith("mscore3") and not os.path.exists(args[-2])):
            raise RuntimeError(f"{' '.join(args)}: {r.stdout.strip()[-400:]}")
        return r.stdout

    def mscore(self, source, target):
        self.run(["mscore3", "-o", target, source])
        if not os.path.exists(target):
            raise RuntimeError(f"mscore3 wrote no {target}")

    def kantorel(self, *args):
        return self.run([self.cli, *args])


def extract_schema(folder):
    """The MusicXML schema MuseScore 3 carries in its program (the schema itself packed
    as a resource, the XML and XLink schemas it imports in the clear), written to
    `folder` with the imports pointing at the files beside it. None when not found."""
    program = shutil.which("mscore3")
    if not program:
        return None
    data = open(os.path.realpath(program), "rb").read()
    schema = None
    for m in re.finditer(rb"\x78[\x01\x5e\x9c\xda]", data):
        try:
            head = zlib.decompressobj().decompress(data[m.start():m.start() + 400])
        except zlib.error:
            continue
        if b"<xs:schema" in head and b"musicxml" in head.lower():
            schema = zlib.decompressobj().decompress(data[m.start():m.start() + 4_000_000])
            break
    if schema is None:
        return None
    for namespace, name in ((b"http://www.w3.org/XML/1998/namespace", "xml.xsd"),
                            (b"http://www.w3.org/1999/xlink", "xlink.xsd")):
        at = data.find(b'<xs:schema targetNamespace="' + namespace + b'"')
        if at < 0:
            return None
        start = data.rfind(b"<?xml", max(0, at - 200), at)
        end = data.find(b"</xs:schema>", at) + len(b"</xs:schema>")
        open(os.path.join(folder, name), "wb").write(data[start if start >= 0 else at:end])
        schema = schema.replace(b"http://www.musicxml.org/xsd/" + name.encode(), name.encode())
    path = os.path.join(folder, "musicxml.xsd")
    open(path, "wb").write(schema)
    return path


def checks(tools, xml, schema):
    """Whether exported MusicXML validates against the schema and LilyPond's
    musicxml2ly converts it without error: 'yes', 'no' or '-' (tool missing)."""
    valid = converts = "-"
    if schema and shutil.which("xmllint"):
        r = subprocess.run(["xmllint", "--noout", "--schema", schema, xml], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True)
        valid = "yes" if r.returncode == 0 else "no"
        if r.returncode:
            print(r.stdout.strip()[-600:], file=sys.stderr)
    if shutil.which("musicxml2ly"):
        r = subprocess.run(["musicxml2ly", "--output", xml + ".ly", xml], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, env=tools.env)
        converts = "yes" if r.returncode == 0 and "error" not in r.stdout.lower() else "no"
        if converts == "no":
            print(r.stdout.strip()[-600:], file=sys.stderr)
    return valid, converts


def has_repeats(xml_path):
    """Repeats, endings or jumps (da capo, dal segno, coda), which MuseScore plays."""
    text = open(xml_path, encoding="utf-8", errors="replace").read()
    return "<repeat " in text or "<ending " in text or re.search(r"<sound [^>]*(dacapo|dalsegno|tocoda)=", text) is not None


def share(part, whole):
    return f"{100.0 * part / whole:5.1f}%" if whole else "    -"


def measure(tools, source, name, schema):
    """The rows of one file: way, reference notes, matched, kept."""
    base = os.path.join(tools.work, name)
    xml = source
    if not source.endswith((".musicxml", ".xml", ".mxl")):
        xml = base + ".musicxml"
        tools.mscore(source, xml)
    reference = base + ".ref.mid"
    tools.mscore(xml, reference)
    ref_notes = midi_notes(reference)
    rows = []

    doc = base + ".krm"
    tools.kantorel("import-musicxml", xml, doc, "--replace")
    ours = base + ".ours.mid"
    tools.kantorel("export-midi", doc, ours)
    rows.append(("import", *compare(ref_notes, midi_notes(ours))))

    back = base + ".back.musicxml"
    tools.kantorel("export-musicxml", doc, back)
    back_mid = base + ".back.mid"
    tools.mscore(back, back_mid)
    rows.append(("round", *compare(ref_notes, midi_notes(back_mid))))
    valid, converts = checks(tools, back, schema)

    midi_doc = base + ".mid.krm"
    tools.kantorel("import-midi", reference, midi_doc, "--replace")
    midi_back = base + ".mid.ours.mid"
    tools.kantorel("export-midi", midi_doc, midi_back)
    rows.append(("midi", *compare(ref_notes, midi_notes(midi_back))))
    return rows, has_repeats(xml), valid, converts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build", "program", "kantorel-cli"))
    parser.add_argument("--keep", help="keep the converted files in this folder")
    parser.add_argument("files", nargs="+")
    a = parser.parse_args()
    if not shutil.which("mscore3"):
        print("mscore3 is not installed: nothing to compare against", file=sys.stderr)
        return 2
    work = a.keep or tempfile.mkdtemp(prefix="fidelity-")
    os.makedirs(work, exist_ok=True)
    tools = Tools(os.path.abspath(a.cli), work)
    failed = False
    schema = extract_schema(work)
    print(f"{'file':32} {'way':7} {'notes':>6} {'matched':>8} {'lengths':>8} {'schema':>6} {'ly':>4}  note")
    for path in a.files:
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            rows, repeats, valid, converts = measure(tools, os.path.abspath(path), name, schema)
        except (RuntimeError, ValueError, subprocess.TimeoutExpired) as e:
            print(f"{name[:32]:32} failed: {e}")
            failed = True
            continue
        for way, total, matched, kept in rows:
            exported = way == "round"
            print(f"{name[:32]:32} {way:7} {total:6d} {share(matched, total):>8} {share(kept, matched):>8}"
                  f" {valid if exported else '':>6} {converts if exported else '':>4}  {'repeats' if repeats else ''}")
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
