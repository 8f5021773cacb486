/*
 * Gathers a MIDI file's first usable time signature, key signature and tempo, and writes them into
 * the document's header record. readMidiMeta skips the header chunk, walks only "MTrk" chunks
 * event by event and passes meta events to metaEvent. metaEvent keeps only the first valid event
 * of each kind, guarded by the has-flags, so later events can still fill a kind whose earlier
 * event was out of range. writeMidiHeader then maps the kept values to header fields, leaving the
 * others untouched.
 */
#include "midiimport/MidiMeta.h"
#include "midiimport/MidiVarLen.h"

#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::midiimport {

namespace {

quint32 be(const QByteArray& file, qsizetype at, int width)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | quint8(file.at(at + i));
    return v;
}

void metaEvent(MidiMeta& m, int type, const QByteArray& file, qsizetype at, quint32 length)
{
    if (type == 0x58 && length >= 2 && !m.hasMetre) {
        const int n = quint8(file.at(at));
        const int power = quint8(file.at(at + 1));
        // The second byte is a power of two: 3 gives 8. A power above 4 gives 0, which fails the
        // check below.
        const int d = power <= 4 ? 1 << power : 0;
        if (n >= 1 && n <= 12 && (d == 2 || d == 4 || d == 8 || d == 16)) {
            m.hasMetre = true;
            m.numerator = n;
            m.denominator = d;
        }
    } else if (type == 0x59 && length >= 2 && !m.hasKey) {
        // The sharps-or-flats count is signed, so a byte of 0xFD reads as -3, three flats.
        const int sf = qint8(quint8(file.at(at)));
        const bool minor = file.at(at + 1) != 0;
        if (sf >= -7 && sf <= 7) {
            m.hasKey = true;
            m.fifths = sf;
            (void)minor; // numbered notation writes a minor key on its relative major's 1
        }
    } else if (type == 0x51 && length >= 3 && !m.hasTempo) {
        const quint32 micros = be(file, at, 3);
        if (micros > 0) {
            m.hasTempo = true;
            // The event gives microseconds per quarter note: 500000 gives 60000000 / 500000 = 120,
            // which is then clamped to 1 … 999.
            m.tempo = std::clamp(int(std::lround(60'000'000.0 / micros)), 1, 999);
        }
    }
}

} // namespace

MidiMeta readMidiMeta(const QByteArray& file)
{
    MidiMeta m;
    if (file.size() < 14 || !file.startsWith("MThd"))
        return m;
    // The first chunk starts after the header chunk, whose length is stored in bytes 4 … 7; a
    // length of 6 gives 14.
    qsizetype pos = 8 + qsizetype(be(file, 4, 4));
    while (pos + 8 <= file.size()) {
        const qsizetype start = pos + 8;
        // The end is clipped to the file, but pos moves by the declared length, so a chunk running
        // past the file ends the outer loop.
        const qsizetype end = std::min<qsizetype>(file.size(), start + qsizetype(be(file, pos + 4, 4)));
        pos = start + qsizetype(be(file, pos + 4, 4));
        if (file.mid(start - 8, 4) != "MTrk")
            continue;
        qsizetype at = start;
        int running = 0;
        while (at < end) {
            quint32 delta = 0;
            if (!readVarLen(file, at, end, delta) || at >= end)
                break;
            int status = quint8(file.at(at));
            // Running status: a data byte repeats the previous status and is not consumed here.
            if (status >= 0x80)
                ++at;
            else
                status = running;
            if (status == 0xFF) {
                if (at >= end)
                    break;
                const int type = quint8(file.at(at++));
                quint32 length = 0;
                if (!readVarLen(file, at, end, length) || at + qsizetype(length) > end)
                    break;
                metaEvent(m, type, file, at, length);
                at += qsizetype(length);
                // Clearing running after meta and system-exclusive events makes a following data
                // byte end the track's scan.
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                quint32 length = 0;
                if (!readVarLen(file, at, end, length))
                    break;
                at += qsizetype(length);
                running = 0;
            } else if (status >= 0x80) {
                running = status;
                const int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte; the other channel
                // messages carry two.
                at += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            } else {
                break; // running status with nothing to run
            }
        }
    }
    return m;
}

int keyIndexOfFifths(int fifths)
{
    // C, G, D, A, E, B, #F, #C by sharps; F, bB, bE, bA, bD, bG, bC (as B) by flats.
    static constexpr int Sharps[8] = {0, 10, 3, 13, 6, 16, 8, 1};
    static constexpr int Flats[8] = {0, 7, 15, 5, 12, 2, 9, 16};
    // Values outside -7 … 7 are clamped to the nearest end first.
    fifths = std::clamp(fifths, -7, 7);
    return fifths >= 0 ? Sharps[fifths] : Flats[-fifths];
}

int tonicSemitones(int fifths)
{
    // Seven semitones per fifth, brought into 0 … 11: -3 gives -21 % 12 = -9, plus 12 is 3; 2
    // gives 14 % 12 = 2.
    return ((std::clamp(fifths, -7, 7) * 7) % 12 + 12) % 12;
}

Status writeMidiHeader(TableCursor& cursor, const MidiMeta& meta)
{
    Status st = cursor.query(Query::HeaderAll);
    // With no header record the status is returned as is and nothing is edited.
    if (!st || cursor.eof())
        return st;
    if (!(st = cursor.edit()))
        return st;
    if (meta.hasKey)
        cursor.setField(u"diao", keyIndexOfFifths(meta.fifths));
    if (meta.hasMetre) {
        const int unit = meta.denominator == 2 ? 0 : meta.denominator == 4 ? 1 : meta.denominator == 8 ? 2 : 3;
        // Example: 6/8 gives 10 * 5 + 2 = 52.
        cursor.setField(u"jiepai", 10 * (meta.numerator - 1) + unit);
    }
    if (meta.hasTempo)
        cursor.setField(u"speed", meta.tempo);
    return cursor.update();
}

} // namespace kantorel::midiimport
