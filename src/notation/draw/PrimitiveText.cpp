#include "notation/draw/PrimitiveText.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace kantorel::primitivetext {

namespace {

// Outlines and extents are taken at a large pixel size and scaled, so that the
// fractional em is kept exactly and no hinting of a small size creeps in.
constexpr int kReferencePixels = 1000;

QFont referenceFont(const TextRun& run)
{
    QFont f(run.family);
    f.setPixelSize(kReferencePixels);
    f.setBold(run.bold);
    f.setItalic(run.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

QFont fontFor(const TextRun& run, double deviceDpi)
{
    QFont f(run.family);
    f.setPointSizeF(run.emPixels * 72.0 / (deviceDpi > 0 ? deviceDpi : 96));
    f.setBold(run.bold);
    f.setItalic(run.italic);
    // Hinting would snap glyph tops to whole pixels differently per degree; the
    // renderers place dots and lines from the metric tables, so keep the outline.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPainterPath outline(const TextRun& run)
{
    // A page draws the same few glyphs (grace notes, chord notes, scaled
    // labels) again and again: keep their outlines at the reference size.
    static QHash<QString, QPainterPath> cache;
    const QString key = run.family + QLatin1Char('\x1f') + QChar(u'0' + (run.bold ? 1 : 0) + (run.italic ? 2 : 0))
                        + run.text;
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        const QFont f = referenceFont(run);
        QFontMetricsF fm(f);
        QPainterPath path;
        path.addText(QPointF(0, fm.ascent()), f, run.text);
        // Staff glyphs overlap themselves (a stem across its flag): fill by winding,
        // or the crossing leaves a hole.
        path.setFillRule(Qt::WindingFill);
        if (cache.size() > 4096)
            cache.clear();
        it = cache.insert(key, path);
    }
    const double k = run.emPixels / kReferencePixels;
    return QTransform::fromScale(k, k).map(*it);
}

} // namespace kantorel::primitivetext
