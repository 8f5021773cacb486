/*
 * Test helpers that run a note record through txttopic into a recording Primitives with no device,
 * using the fixed text widths of FixedMeasurer. The recorded display list is parsed back into
 * Items, each holding a kind and its remaining fields. Painted keeps the render result beside the
 * items and filters them by kind, or picks text items by their exact text. noteRecord builds a
 * note record with a fixed box and font, and RecordingHooks stores slur requests instead of
 * drawing them.
 */
#pragma once

// Renders a note record through recording primitives (no device) with known text
// widths, and reads the display list back as items.

#include "FixedMeasurer.h"

#include "notation/draw/DisplayList.h"
#include "notation/layout/NoteRenderer.h"
#include "notation/draw/Primitives.h"
#include "notation/layout/SpanHooks.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"

#include <QStringList>

#include <vector>

namespace kantorel::notation::test {

struct Item {
    QString kind;
    QStringList f; // fields after the kind
    // Parses field i with displaylist::toNumber. QStringList::value gives an empty string for an
    // index past the end.
    double n(int i) const { return displaylist::toNumber(f.value(i)); }
};

// Slur requests as the renderer hands them over.
struct RecordingHooks : SpanHooks {
    std::vector<CodeSlur> slurs;
    std::vector<OpenSlurAtLineEnd> open;
    void coreLYX(Primitives&, const CodeSlur& s, int) override { slurs.push_back(s); }
    void slurAtLineEnd(Primitives&, const OpenSlurAtLineEnd& s, int) override { open.push_back(s); }
};

struct Painted {
    NoteRenderResult result;
    std::vector<Item> items;

    // Keeps the matching items in display-list order, so indices into the result follow drawing
    // order.
    std::vector<Item> of(const QString& kind) const
    {
        std::vector<Item> out;
        for (const Item& i : items) {
            if (i.kind == kind)
                out.push_back(i);
        }
        return out;
    }
    // Text items showing exactly this text.
    std::vector<Item> texts(const QString& text) const
    {
        std::vector<Item> out;
        for (const Item& i : of(QStringLiteral("DT"))) {
            if (i.f.value(0) == text)
                out.push_back(i);
        }
        return out;
    }
};

// A note record on layer 1 in a box at (0, 1000), 10000 by 2000 twips, at font size 16. The note
// text goes in datap and the properties string in exp.
inline Record noteRecord(const QString& text, const QString& exp = QString())
{
    Record r;
    r.note = true;
    r.t = 1;
    r.x = 0;
    r.y = 1000;
    r.w = 10000;
    r.h = 2000;
    r.fn = QStringLiteral("musicsignvtd");
    r.fs = 16;
    r.datap = text;
    r.exp = exp;
    return r;
}

inline Painted paint(const Record& r, const DocumentSettings& s = DocumentSettings(),
                     NoteRenderOptions options = NoteRenderOptions(), bool showBarNumbers = true)
{
    // One measurer is shared by every call, and it is used only when the options bring none of
    // their own.
    static FixedMeasurer measurer;
    if (!options.measurer)
        options.measurer = &measurer;
    Primitives p;
    p.showBarNumbers = showBarNumbers;
    // Recording has to start before txttopic runs, or its draws would not be captured in
    // takeRecording.
    p.startRecording();
    Painted out;
    out.result = txttopic(p, r, s, options);
    for (const QStringList& f : displaylist::items(p.takeRecording()))
        out.items.push_back({f.value(0), f.mid(1)});
    return out;
}

} // namespace kantorel::notation::test
