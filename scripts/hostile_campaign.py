#!/usr/bin/python3
"""Replays hostile and unlucky inputs through the real command line (kantorel-cli)
and the real window (Kantorel, under xvfb-run), printing PASS or FAIL per case.

    scripts/hostile_campaign.py [BUILD]        BUILD defaults to build/

The inputs are made here, in a temporary folder: documents carrying triggers,
views and a virtual table, a document in WAL mode, a 40 MB record, MIDI files
with SMPTE timing or a RIFF wrapper, a damaged Windows metafile and an enhanced
metafile drawing far beyond its frame, a transposition that every record
refuses, a disk that fills up (a small tmpfs; skipped where mounting is not
allowed), and a save killed at many moments. The window cases run the program
on a copy of the program folder and look at the windows it shows.
"""

import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PROGRAM = os.path.join(BUILD, "program")
CLI = os.path.join(PROGRAM, "kantorel-cli")
GUI = os.path.join(PROGRAM, "Kantorel")
NO_SPACE = "No space left on device"

results = []


def report(name, ok, detail=""):
    results.append(ok)
    print(("PASS" if ok else "FAIL") + "  " + name + (("  (" + detail + ")") if detail else ""), flush=True)


def run(args, timeout=60, env=None):
    """Runs a command; returns (code, out, err, seconds, peak MB of the command or None)."""
    e = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if env:
        e.update(env)
    measure = tempfile.NamedTemporaryFile(prefix="kantorel-peak-", delete=False)
    measure.close()
    timed = (["/usr/bin/time", "-q", "-f", "%M", "-o", measure.name] if os.path.exists("/usr/bin/time") else []) + args
    start = time.time()
    try:
        p = subprocess.run(timed, capture_output=True, timeout=timeout, env=e)
        code, out, err = p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        code, out, err = "timeout", "", ""
    seconds = time.time() - start
    try:
        with open(measure.name) as f:
            peak = int(f.read().split()[-1]) / 1024.0
    except (OSError, ValueError, IndexError):
        peak = None
    os.remove(measure.name)
    return code, out, err, seconds, peak


def cli(*args, **kw):
    return run([CLI] + [str(a) for a in args], **kw)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def blank(path):
    shutil.copyfile(os.path.join(PROGRAM, "data.dat"), path)
    return path


def document(path, notes=("1 2 3 4 |", "5 6 5 3 |"), sql=None):
    blank(path)
    db = sqlite3.connect(path)
    for i, n in enumerate(notes):
        db.execute("insert into mem (t, x, y, w, h, fn, fs, datap, p, note) values (1, 500, ?, 9000, 600, 'musicsignvtd', 16, ?, 0, 1)",
                   (1000 + 800 * i, n))
    db.commit()
    if sql:
        db.executescript(sql)
    db.commit()
    db.close()
    return path


def integrity(path):
    try:
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        ok = db.execute("pragma integrity_check").fetchone()[0] == "ok"
        db.close()
        return ok
    except sqlite3.Error:
        return False


def png_pixels(path):
    """Decodes an 8-bit RGB or RGBA PNG (what the renderer writes): (width, height, rows of pixel tuples)."""
    data = read(path)
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        prev = line
    return width, height, rows


class SmallDisk:
    """A tmpfs of its own that fills up as a real disk does (needs the right to mount)."""

    def __init__(self, kb):
        self.path = tempfile.mkdtemp(prefix="kantorel-disk-")
        self.ok = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % kb, "tmpfs", self.path],
                                 capture_output=True).returncode == 0
        self.fills = 0

    def leave(self, room):
        st = os.statvfs(self.path)
        fill = st.f_bavail * st.f_frsize - room
        if fill > 0:
            with open(os.path.join(self.path, ".fill%d" % self.fills), "wb") as f:
                f.write(b"f" * fill)
            self.fills += 1

    def empty(self):
        for n in os.listdir(self.path):
            if n.startswith(".fill"):
                os.remove(os.path.join(self.path, n))

    def files(self):
        return sorted(n for n in os.listdir(self.path) if not n.startswith(".fill"))

    def close(self):
        if self.ok:
            subprocess.run(["umount", "-l", self.path])
        shutil.rmtree(self.path, ignore_errors=True)


def midi_file(division=480):
    track = bytes([0, 0x90, 60, 100]) + bytes([0x83, 0x60, 0x80, 60, 0]) + bytes([0, 0x90, 62, 100, 0x83, 0x60, 0x80, 62, 0]) + bytes([0, 0xFF, 0x2F, 0])
    return b"MThd" + struct.pack(">IHHH", 6, 1, 1, division) + b"MTrk" + struct.pack(">I", len(track)) + track


def flood_wmf():
    """58 bytes: one polygon claiming 65,535 points in a record of three words."""
    placeable = [0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1440, 0, 0]
    s = 0
    for w in placeable:
        s ^= w
    return (struct.pack("<10HH", *placeable, s) + struct.pack("<HHHIHIH", 1, 9, 0x0300, 18, 1, 50, 0)
            + struct.pack("<IHHHH", 6, 0x0324, 0xFFFF, 1, 2) + struct.pack("<IH", 3, 0))


def wide_emf():
    """An enhanced metafile with a 100 x 100 frame whose black rectangle reaches ±2^31."""
    def rec(kind, body):
        return struct.pack("<II", kind, 8 + len(body)) + body
    records = [
        rec(37, struct.pack("<I", 0x80000004)),                        # SELECTOBJECT black brush
        rec(43, struct.pack("<iiii", -2**31 + 1, -2**31 + 1, 2**31 - 1, 2**31 - 1)),  # RECTANGLE
        rec(14, struct.pack("<III", 0, 16, 20)),                       # EOF
    ]
    body_size = sum(len(r) for r in records)
    header_size = 88
    header = struct.pack("<II", 1, header_size) + struct.pack("<iiii", 0, 0, 99, 99) + struct.pack("<iiii", 0, 0, 2645, 2645)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, header_size + body_size, len(records) + 1, 1, 0, 0, 0, 0)
    header += struct.pack("<ii", 1024, 768) + struct.pack("<ii", 320, 240)
    header = header[:88].ljust(88, b"\0")
    return header + b"".join(records)


def picture_document(path, picture, box=(3000, 3000, 4500, 4500)):
    """A picture record; its box is left, top, right and bottom in twips, as records store it."""
    blank(path)
    db = sqlite3.connect(path)
    x, y, w, h = box
    db.execute("insert into mem (t, x, y, w, h, fn, fs, datap, p, note, bak, exp) values (3, ?, ?, ?, ?, 'Face', 12, ?, 0, 0, '', '0,')",
               (x, y, w, h, ">img1" + picture))
    db.commit()
    db.close()
    return path


def campaign_cli(tmp):
    print("== command line ==", flush=True)
    d = lambda name: os.path.join(tmp, name)

    # A document is data, never code.
    hostile = {
        "abort trigger": ("create trigger t before update on header begin select raise(abort, 'owned by the document'); end;", "trigger"),
        "slow trigger": ("create trigger s after insert on mem begin select count(*) from (with recursive n(i) as "
                         "(select 1 union all select i + 1 from n limit 100000000000) select i from n); end;", "trigger"),
        "endless view": ("drop table mem; create view mem as with recursive n(i) as (select 1 union all select i + 1 from n) "
                         "select i as bh, 1 as t, 0 as x, 0 as y, 0 as w, 0 as h, '' as fn, 0 as fs, 0 as fc, 0 as fb, 0 as fi, "
                         "'1' as datap, 0 as p, '' as bak, '' as exp, 1 as note, 0 as angle, '' as draw from n;", "view"),
        "virtual table": ("create virtual table words using fts4(w);", "virtual table"),
    }
    for name, (sql, says) in hostile.items():
        doc = document(d(name.replace(" ", "-") + ".krm"), sql=sql)
        before = read(doc)
        for cmd in (["info", doc], ["render", doc, "--out", d("x.png")], ["transpose", doc, "--semitones", "2"],
                    ["export-text", doc]):
            code, out, err, secs, _ = cli(*cmd, timeout=30)
            ok = code not in (0, "timeout") and says in err and "owned by" not in err and read(doc) == before
            report("document with %s: %s refuses" % (name, cmd[0]), ok, "exit %s in %.1f s: %s" % (code, secs, err.strip()[:90]))

    wal_dir = d("wal")
    os.mkdir(wal_dir)
    wal = document(os.path.join(wal_dir, "wal.krm"))
    db = sqlite3.connect(wal)
    db.execute("pragma journal_mode=wal")
    db.execute("update mem set datap = '3 3 3 |' where bh = 1")
    db.commit()
    db.close()
    for cmd in (["info", wal], ["render", wal, "--out", d("wal.png")]):
        code, out, err, secs, _ = cli(*cmd)
        report("WAL document: %s leaves nothing beside the file" % cmd[0], code == 0 and os.listdir(wal_dir) == ["wal.krm"],
               "exit %s, folder %s" % (code, os.listdir(wal_dir)))

    # Record size limits.
    big = document(d("big.krm"), notes=("1 2 3 4 " * (40 * 1024 * 1024 // 8),))
    code, out, err, secs, peak = cli("render", big, "--out", d("big.png"), timeout=120)
    report("40 MB record: render refuses with its number", code == 1 and "record 1 holds" in err and (peak or 0) < 1024,
           "exit %s in %.1f s, peak %s MB: %s" % (code, secs, "%.0f" % peak if peak else "?", err.strip()[:100]))
    edge = document(d("edge.krm"), notes=(("1 2 3 4 " * 8192)[:65535],))
    code, out, err, secs, peak = cli("render", edge, "--out", d("edge.png"), timeout=300)
    report("65,535-character record: render draws it", code == 0,
           "exit %s in %.1f s, peak %s MB" % (code, secs, "%.0f" % peak if peak else "?"))

    # A transposition every record refuses.
    refusing = document(d("refusing.krm"), notes=("97", "97"))
    before = read(refusing)
    code, out, err, secs, _ = cli("transpose", refusing, "--semitones", "2")
    report("transpose that changes nothing fails", code == 1 and "nothing was transposed" in err and read(refusing) == before,
           "exit %s: %s" % (code, err.strip()[:100]))

    # MIDI timing and wrappers.
    smpte = bytearray(midi_file())
    smpte[12], smpte[13] = 0xE7, 40
    with open(d("smpte.mid"), "wb") as f:
        f.write(smpte)
    code, out, err, secs, _ = cli("import-midi", d("smpte.mid"), d("smpte.krm"))
    report("SMPTE MIDI file is refused in words", code != 0 and "SMPTE" in err and not os.path.exists(d("smpte.krm")),
           err.strip()[:100])
    inner = midi_file()
    body = b"RMID" + b"data" + struct.pack("<I", len(inner)) + inner
    with open(d("song.rmi"), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    code, out, err, secs, _ = cli("import-midi", d("song.rmi"), d("rmi.krm"))
    report("RIFF MIDI file is read", code == 0 and os.path.exists(d("rmi.krm")), "exit %s %s" % (code, err.strip()[:80]))

    # Pictures.
    with open(d("flood.wmf"), "wb") as f:
        f.write(flood_wmf())
    flood = picture_document(d("flood.krm"), d("flood.wmf"))
    code, out, err, secs, _ = cli("render", flood, "--out", d("flood.png"))
    lines = [l for l in err.splitlines() if l.strip() and not l.startswith("QStandardPaths")]
    report("62-byte-class WMF: one line of reader messages", code == 0 and len(lines) <= 1,
           "exit %s, %d line(s): %s" % (code, len(lines), lines[0][:90] if lines else ""))
    with open(d("wide.emf"), "wb") as f:
        f.write(wide_emf())
    box = (3000, 3000, 4500, 4500)
    wide = picture_document(d("wide.krm"), d("wide.emf"), box)
    code, out, err, secs, _ = cli("render", wide, "--out", d("wide.png"))
    if code == 0:
        w, h, rows = png_pixels(d("wide.png"))
        # twips to pixels at 96 dpi: 15 twips a pixel; a margin of two pixels for smoothing.
        x0, y0, x1, y1 = box[0] // 15 - 2, box[1] // 15 - 2, box[2] // 15 + 2, box[3] // 15 + 2
        dark = [(x, y) for y in range(h) for x in range(w) if sum(rows[y][x]) < 300]
        outside = sum(1 for x, y in dark if not (x0 <= x <= x1 and y0 <= y <= y1))
        report("EMF reaching ±2^31: painted inside its box only", outside == 0 and len(dark) > 0,
               "%d dark pixels inside, %d outside" % (len(dark) - outside, outside))
    else:
        report("EMF reaching ±2^31: nothing painted outside its box", False, "render exit %s: %s" % (code, err.strip()[:90]))

    # A disk that fills up.
    disk = SmallDisk(4096)
    if not disk.ok:
        print("SKIP  full-disk cases: cannot mount a small file system here", flush=True)
    else:
        try:
            song = document(os.path.join(disk.path, "song.krm"), notes=["1 3 5 1'/ 6 5 3 2 | %d" % (i % 7 + 1) for i in range(400)])
            before = read(song)
            disk.leave(len(before) - 6000)
            code, out, err, secs, _ = cli("transpose", song, "--semitones", "2")
            report("full disk: transpose keeps the document", code != 0 and NO_SPACE in err and read(song) == before
                   and integrity(song) and disk.files() == ["song.krm"], "exit %s: %s" % (code, err.strip()[:90]))
            disk.empty()
            os.remove(song)
            source = document(d("source.krm"))
            for name, args, written in (("export-text", ["export-text", source, "OUT"], ""),
                                        ("export-midi", ["export-midi", source, "OUT"], ""),
                                        ("export-musicxml", ["export-musicxml", source, "OUT"], ""),
                                        ("render", ["render", source, "--out", "OUT.png"], ""),
                                        ("export pdf", ["export", source, "--format", "pdf", "--out", "OUT"], ".pdf"),
                                        ("font-chart", ["font-chart", "musicsignvtd", "OUT.png"], ""),
                                        ("play --wav", ["play", source, "--wav", "OUT.wav"], "")):
                for old in (True, False):
                    target = None
                    a = []
                    for x in args:
                        if str(x).startswith("OUT"):
                            x = os.path.join(disk.path, "target" + str(x)[3:])
                            target = x + written
                        a.append(x)
                    if old:
                        with open(target, "wb") as f:
                            f.write(b"old file\n")
                    disk.leave(0)
                    code, out, err, secs, _ = cli(*a)
                    if "soundfont" in err:
                        print("SKIP  full disk: %s (no soundfont)" % name, flush=True)
                        disk.empty()
                        break
                    kept = disk.files() == ([os.path.basename(target)] if old else []) and (not old or read(target) == b"old file\n")
                    report("full disk: %s %s" % (name, "keeps the old file" if old else "leaves no file"),
                           code != 0 and NO_SPACE in err and kept, "exit %s, files %s: %s" % (code, disk.files(), err.strip()[:70]))
                    disk.empty()
                    if os.path.exists(target):
                        os.remove(target)
        finally:
            disk.close()

    # A save killed at many moments: the document is the old one or the new one, and sound.
    song = document(d("killed.krm"), notes=["1 3 5 1'/ 6 5 3 2 | %d" % (i % 7 + 1) for i in range(3000)])
    old = read(song)
    e = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    t0 = time.time()
    subprocess.run([CLI, "transpose", song, "--semitones", "1"], capture_output=True, env=e)
    whole = time.time() - t0
    new = read(song)
    rnd = random.Random(20261213)
    bad = 0
    moments = 21
    for i in range(moments):
        with open(song, "wb") as f:
            f.write(old)
        p = subprocess.Popen([CLI, "transpose", song, "--semitones", "1"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=e)
        time.sleep(rnd.uniform(0, whole * 1.2))
        p.send_signal(signal.SIGKILL)
        p.wait()
        now = read(song)
        if not ((now == old or now == new) and integrity(song)):
            bad += 1
    leftovers = [n for n in os.listdir(tmp) if n.startswith(".killed.krm")]
    report("kill -9 during transpose's save, %d moments: old or new, never damaged" % moments, bad == 0,
           "%d damaged; whole save %.2f s; %d temporary file(s) left" % (bad, whole, len(leftovers)))


def windows():
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return [l.strip() for l in out.splitlines() if '"' in l]


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0


def campaign_window(tmp):
    print("== window ==", flush=True)
    if not os.environ.get("DISPLAY"):
        print("SKIP  window cases: no display (run under xvfb-run)", flush=True)
        return
    program = os.path.join(tmp, "program")
    shutil.copytree(PROGRAM, program, ignore=shutil.ignore_patterns("doc", "kept"))
    shutil.copyfile(os.path.join(ROOT, "data/lang/en/language.ini"), os.path.join(program, "language.ini"))
    operation = "Operation"
    d = lambda name: os.path.join(tmp, name)
    home = os.path.join(tmp, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
    env.pop("QT_QPA_PLATFORM", None)

    def start(doc, shot=None):
        e = dict(env)
        if shot:
            e["KANTOREL_SCREENSHOT"] = shot
        return subprocess.Popen([os.path.join(program, "Kantorel"), doc], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=e)

    cases = {
        "trigger": document(d("w-trigger.krm"), sql="create trigger t after insert on mem begin delete from mem; end;"),
        "endless view": document(d("w-view.krm"), sql="drop table mem; create view mem as with recursive n(i) as "
                                 "(select 1 union all select i + 1 from n) select i as bh, 1 as t, 0 as x, 0 as y, 0 as w, 0 as h, "
                                 "'' as fn, 0 as fs, 0 as fc, 0 as fb, 0 as fi, '1' as datap, 0 as p, '' as bak, '' as exp, "
                                 "1 as note, 0 as angle, '' as draw from n;"),
        "40 MB record": document(d("w-big.krm"), notes=("1 2 3 4 " * (40 * 1024 * 1024 // 8),)),
    }
    for name, doc in cases.items():
        before = read(doc)
        p = start(doc)
        shown = False
        for _ in range(60):
            time.sleep(0.5)
            if p.poll() is not None:
                break
            if any('"%s"' % operation in w for w in windows()):
                shown = True
                break
        alive = p.poll() is None
        idle = False
        rss = 0
        if alive:
            c0 = cpu_seconds(p.pid)
            time.sleep(2)
            idle = cpu_seconds(p.pid) - c0 < 0.5
            rss = rss_mb(p.pid)
            p.kill()
        p.wait()
        report("window: document with %s is refused with a message, idle" % name,
               shown and alive and idle and rss < 1024 and read(doc) == before,
               "message %s, running %s, idle %s, %.0f MB" % (shown, alive, idle, rss))

    wal_dir = d("w-wal")
    os.mkdir(wal_dir)
    wal = document(os.path.join(wal_dir, "wal.krm"))
    db = sqlite3.connect(wal)
    db.execute("pragma journal_mode=wal")
    db.execute("update mem set datap = '3 3 3 |' where bh = 1")
    db.commit()
    db.close()
    p = start(wal, shot=d("wal-shot.png"))
    try:
        code = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        code = "timeout"
    report("window: a WAL document opens and nothing is made beside it",
           code == 0 and os.path.exists(d("wal-shot.png")) and os.listdir(wal_dir) == ["wal.krm"],
           "exit %s, folder %s" % (code, os.listdir(wal_dir)))


def main():
    if not os.path.exists(CLI):
        print("no %s: build first (./scripts/setup.sh)" % CLI)
        return 2
    tmp = tempfile.mkdtemp(prefix="kantorel-campaign-")
    try:
        campaign_cli(tmp)
        campaign_window(tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    passed = sum(1 for r in results if r)
    print("%d of %d cases passed" % (passed, len(results)))
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
