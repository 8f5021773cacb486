#!/usr/bin/python3
"""Writes the small MusicXML scores of the fidelity corpus (tests/fidelity/*.musicxml).

Each shows one thing a staff score can hold that must come through whole: a piano
grand staff, two voices on one staff, an SATB choir on two staves with lyrics, a
B-flat instrument, a tempo mark inside a bar, key and metre changes, and triplets.
Run it again after changing it; the written files are kept in the repository.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
STEPS = "CDEFGAB"
TYPES = {1: "16th", 2: "eighth", 3: "eighth", 4: "quarter", 6: "quarter", 8: "half", 12: "half", 16: "whole"}


def pitch(name):
    """'C4', 'F#3', 'Bb4' -> (step, alter, octave)."""
    step, rest = name[0], name[1:]
    alter = 0
    while rest and rest[0] in "#b":
        alter += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return step, alter, int(rest)


def note(name, dur, voice=1, staff=None, chord=False, lyric=None, extra="", tuplet=None, tie=None):
    """dur in sixteenths (divisions 4 per quarter); name 'r' is a rest."""
    out = ["<note>"]
    if chord:
        out.append("<chord/>")
    if name == "r":
        out.append("<rest/>")
    else:
        step, alter, octave = pitch(name)
        out.append(f"<pitch><step>{step}</step>" + (f"<alter>{alter}</alter>" if alter else "") + f"<octave>{octave}</octave></pitch>")
    out.append(f"<duration>{dur}</duration>")
    if tie:
        out.append(f'<tie type="{tie}"/>')
    out.append(f"<voice>{voice}</voice>")
    kind = TYPES.get(dur, "quarter") if not tuplet else tuplet[0]
    out.append(f"<type>{kind}</type>")
    if dur in (3, 6, 12) and not tuplet:
        out.append("<dot/>")
    if tuplet:
        out.append("<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>")
    if staff:
        out.append(f"<staff>{staff}</staff>")
    notations = []
    if tie:
        notations.append(f'<tied type="{tie}"/>')
    if tuplet and tuplet[1]:
        notations.append(f'<tuplet type="{tuplet[1]}"/>')
    if notations:
        out.append("<notations>" + "".join(notations) + "</notations>")
    if lyric:
        out.append(f'<lyric number="1"><syllabic>single</syllabic><text>{lyric}</text></lyric>')
    out.append(extra)
    out.append("</note>")
    return "".join(out)


def backup(d):
    return f"<backup><duration>{d}</duration></backup>"


def attributes(fifths=0, beats=4, beat_type=4, staves=1, clefs=(("G", 2),), transpose=""):
    clef = "".join(f'<clef number="{i + 1}"><sign>{s}</sign><line>{l}</line></clef>' for i, (s, l) in enumerate(clefs))
    return (f"<attributes><divisions>4</divisions><key><fifths>{fifths}</fifths></key>"
            f"<time><beats>{beats}</beats><beat-type>{beat_type}</beat-type></time>"
            + (f"<staves>{staves}</staves>" if staves > 1 else "") + clef + transpose + "</attributes>")


def tempo(bpm):
    return (f'<direction placement="above"><direction-type><metronome><beat-unit>quarter</beat-unit>'
            f"<per-minute>{bpm}</per-minute></metronome></direction-type><sound tempo=\"{bpm}\"/></direction>")


def score(title, parts):
    """parts: [(name, program, [measure xml, ...])]"""
    head = ['<?xml version="1.0" encoding="UTF-8"?>',
            '<score-partwise version="3.1">',
            f"<work><work-title>{title}</work-title></work>",
            "<part-list>"]
    for i, (name, program, _) in enumerate(parts):
        head.append(f'<score-part id="P{i + 1}"><part-name>{name}</part-name>'
                    f'<score-instrument id="P{i + 1}-I1"><instrument-name>{name}</instrument-name></score-instrument>'
                    f'<midi-instrument id="P{i + 1}-I1"><midi-channel>{i + 1}</midi-channel>'
                    f"<midi-program>{program}</midi-program></midi-instrument></score-part>")
    head.append("</part-list>")
    for i, (_, _, measures) in enumerate(parts):
        head.append(f'<part id="P{i + 1}">')
        for m, body in enumerate(measures):
            head.append(f'<measure number="{m + 1}">{body}</measure>')
        head.append("</part>")
    head.append("</score-partwise>")
    return "\n".join(head) + "\n"


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def piano():
    rh = ["C5", "E5", "G5", "E5"], ["F5", "A5", "C6", "A5"], ["G5", "B4", "D5", "G5"], ["C5"]
    lh = [("C3", "G3")], [("F3", "A3")], [("G2", "D3")], [("C3", "G3")]
    measures = []
    for m in range(4):
        body = attributes(staves=2, clefs=(("G", 2), ("F", 4))) if m == 0 else ""
        if m < 3:
            body += "".join(note(p, 4, 1, 1) for p in rh[m])
        else:
            body += note("C5", 16, 1, 1) + note("E5", 16, 1, 1, chord=True) + note("G5", 16, 1, 1, chord=True)
        body += backup(16)
        low, high = lh[m][0]
        body += note(low, 8, 5, 2) + note(high, 8, 5, 2, chord=True) + note(low, 8, 5, 2) + note(high, 8, 5, 2, chord=True)
        measures.append(body)
    return score("Piano grand staff", [("Piano", 1, measures)])


def two_voices():
    upper = [["E5", "D5", "C5", "D5"], ["E5", "E5", "E5", "r"], ["D5", "D5", "E5", "D5"], ["C5"]]
    lower = [["C5", "B4"], ["C5", "G4"], ["B4", "G4"], ["E4"]]
    measures = []
    for m in range(4):
        body = attributes() if m == 0 else ""
        body += "".join(note(p, 4, 1) for p in upper[m]) if m < 3 else note("C5", 16, 1)
        body += backup(16)
        body += "".join(note(p, 8, 2) for p in lower[m]) if m < 3 else note("E4", 16, 2)
        measures.append(body)
    return score("Two voices on one staff", [("Flute", 74, measures)])


def satb():
    words = ["Glo", "ri", "a", "in", "ex", "cel", "sis", "De", "o"]
    s = ["G4", "A4", "B4", "C5", "D5", "C5", "B4", "A4", "G4"]
    a = ["D4", "E4", "G4", "E4", "F#4", "E4", "D4", "D4", "D4"]
    t = ["B3", "C4", "D4", "C4", "A3", "A3", "G3", "F#3", "B3"]
    b = ["G2", "C3", "G2", "A2", "D3", "A2", "B2", "D3", "G2"]
    measures = []
    for m in range(3):
        body = attributes(fifths=1, beats=3, staves=2, clefs=(("G", 2), ("F", 4))) if m == 0 else ""
        body += "".join(note(s[3 * m + k], 4, 1, 1, lyric=words[3 * m + k]) for k in range(3)) + backup(12)
        body += "".join(note(a[3 * m + k], 4, 2, 1) for k in range(3)) + backup(12)
        body += "".join(note(t[3 * m + k], 4, 5, 2) for k in range(3)) + backup(12)
        body += "".join(note(b[3 * m + k], 4, 6, 2) for k in range(3))
        measures.append(body)
    return score("SATB on two staves", [("Choir", 53, measures)])


def trumpet():
    transpose = "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>"
    written = [["D5", "E5", "F#5", "G5"], ["A5", "G5", "F#5", "E5"], ["D5"]]
    measures = []
    for m, notes in enumerate(written):
        body = attributes(fifths=2, transpose=transpose) if m == 0 else ""
        body += "".join(note(p, 4) for p in notes) if len(notes) > 1 else note(notes[0], 16)
        measures.append(body)
    return score("B-flat trumpet", [("Trumpet in Bb", 57, measures)])


def tempo_in_bar():
    measures = [
        attributes(fifths=-1) + tempo(96) + note("F4", 4) + note("G4", 4)
        + "<forward><duration>2</duration></forward>" + tempo(72) + backup(2) + note("A4", 4) + note("C5", 4),
        note("A4", 6) + note("G4", 2) + note("F4", 8),
        note("G4", 4) + tempo(60) + note("A4", 4) + note("G4", 8),
        note("F4", 16),
    ]
    return score("Tempo inside a bar", [("Voice", 53, measures)])


def changes():
    measures = [
        attributes(fifths=0) + "".join(note(p, 4) for p in ["C4", "D4", "E4", "F4"]),
        "<attributes><time><beats>3</beats><beat-type>4</beat-type></time></attributes>"
        + "".join(note(p, 4) for p in ["G4", "A4", "B4"]),
        "<attributes><key><fifths>1</fifths></key></attributes>" + "".join(note(p, 4) for p in ["D5", "F#4", "G4"]),
        "<attributes><key><fifths>-2</fifths></key><time><beats>6</beats><beat-type>8</beat-type></time></attributes>"
        + note("Bb4", 6) + note("Eb4", 2) + note("D4", 2) + note("C4", 2),
        note("Bb3", 12),
    ]
    return score("Key and metre changes", [("Oboe", 69, measures)])


def triplets():
    # Triplet eighths last 4/3 sixteenths: the file uses divisions 12 for them.
    measures = []
    body = attributes(beats=2).replace("<divisions>4</divisions>", "<divisions>12</divisions>")
    trip_notes = lambda ps: "".join(
        note(p, 4, tuplet=("eighth", k)) for p, k in zip(ps, ("start", None, "stop")))
    body += trip_notes(["C5", "D5", "E5"]) + note("F5", 12).replace("<type>half</type><dot/>", "<type>quarter</type>")
    measures.append(body)
    measures.append(note("G5", 12).replace("<type>half</type><dot/>", "<type>quarter</type>") + trip_notes(["F5", "E5", "D5"]))
    measures.append(note("C5", 24).replace("<type>quarter</type>", "<type>half</type>"))
    return score("Triplets", [("Violin", 41, measures)])


if __name__ == "__main__":
    write("piano-grand-staff.musicxml", piano())
    write("two-voices.musicxml", two_voices())
    write("satb-two-staves.musicxml", satb())
    write("bflat-trumpet.musicxml", trumpet())
    write("tempo-inside-bar.musicxml", tempo_in_bar())
    write("key-metre-changes.musicxml", changes())
    write("triplets.musicxml", triplets())
