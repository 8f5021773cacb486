#pragma once

// Text records drawn through recording primitives (no device) with the known
// widths of FixedMeasurer: every character 80 twips and a line 900 twips high
// at size 16, both scaled with the size.

#include "notation/PaintFixture.h"

#include "notation/text/LyricAnchors.h"
#include "notation/text/TextRecord.h"

namespace kantorel::notation::test {

struct Drawn {
    QString text;
    double x = 0, y = 0;
    double size = 16;
};

inline Record textRecord(const QString& text, int layer = 2, const QString& exp = QString())
{
    Record r;
    r.bh = 7;
    r.t = layer;
    r.x = 0;
    r.y = 1500;
    r.w = 6000;
    r.h = 1900;
    r.fn = QStringLiteral("Serif");
    r.fs = 16;
    r.datap = text;
    r.exp = exp;
    return r;
}

// One note line from y 1000 to 2000 with notes at 1000, 2000 and 3000, each 120 wide.
inline LyricAnchors threeNotes()
{
    LyricAnchors a;
    a.lines.push_back({1000, 2000, {{1000, 120}, {2000, 120}, {3000, 120}}});
    return a;
}

struct TextDrawing {
    TextRecordResult result;
    std::vector<Item> items;

    std::vector<Item> of(const QString& kind) const
    {
        std::vector<Item> out;
        for (const Item& i : items) {
            if (i.kind == kind)
                out.push_back(i);
        }
        return out;
    }
    std::vector<Drawn> texts() const
    {
        std::vector<Drawn> out;
        for (const Item& i : of(QStringLiteral("DT")))
            out.push_back({i.f.value(0), i.n(1), i.n(2), i.n(6)});
        return out;
    }
};

inline TextDrawing drawTextRecord(const Record& r, const LyricAnchors& anchors = LyricAnchors(),
                                  DocumentSettings settings = DocumentSettings(), const QString& wmf = QString(),
                                  const QString& pic = QString(), Primitives* primitives = nullptr)
{
    static FixedMeasurer measurer;
    Primitives own;
    Primitives& p = primitives ? *primitives : own;
    p.startRecording();
    TextDrawing out;
    out.result = TxtToPic2(p, {r, settings, anchors, wmf, pic, &measurer});
    for (const QStringList& f : displaylist::items(p.takeRecording()))
        out.items.push_back({f.value(0), f.mid(1)});
    return out;
}

inline DocumentSettings aligned()
{
    DocumentSettings s;
    s.lyricsAutoAlign = true;
    return s;
}

} // namespace kantorel::notation::test
