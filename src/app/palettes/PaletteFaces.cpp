#include "app/palettes/PaletteFaces.h"

#include "commands/SymbolPalette.h"
#include "notation/fonts/FontList.h"
#include "notation/draw/PrimitiveText.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace kantorel {

namespace {

struct Face {
    char16_t glyph;    // the character drawn from the face, 0 for a label only
    const char* face;  // nullptr: the notation face
    const char16_t* label;
};

// Generated from the palette's table of symbols; index order.
const Face kFaces[commands::kPaletteButtons] = {
    {u'\"', nullptr, u"|\u258C"}, // 0 Final bar line
    {u'?', nullptr, u":|:"}, // 1 End and start of repeat
    {u'{', nullptr, u"||"}, // 2 Double bar line
    {u'/', nullptr, u"|"}, // 3 Bar line
    {u'[', nullptr, u"\u258C|:"}, // 4 Start of repeat
    {u']', nullptr, u":|\u258C"}, // 5 End of repeat
    {u'\u2557', nullptr, u"S"}, // 6 Segno
    {u'\u2558', nullptr, u"\u2295"}, // 7 Coda
    {u'd', nullptr, u">"}, // 8 Accent
    {u'f', nullptr, u"\u25BE"}, // 9 Staccato (wedge)
    {u'g', nullptr, u"\u00B7"}, // 10 Staccato (dot)
    {u'h', nullptr, u"\u2013"}, // 11 Tenuto
    {u'j', nullptr, u"tr"}, // 12 Trill
    {u'k', nullptr, u"\u2248"}, // 13 Short trill
    {u'\u03BD', nullptr, u"\u25AC"}, // 14 Multi-bar rest
    {u'D', nullptr, u"\u2197"}, // 15 Slide up after the note
    {u'G', nullptr, u"\u223E"}, // 16 Turn
    {u'H', nullptr, u"^"}, // 17 Marcato
    {u'<', nullptr, u"\u266F"}, // 18 Sharp
    {u'>', nullptr, u"\u266D"}, // 19 Flat
    {u'O', nullptr, u"\u25CB"}, // 20 Harmonic
    {u'}', nullptr, u"V"}, // 21 Breath mark (V)
    {0, nullptr, u"A\u266A"}, // 22 Font symbols...
    {u'o', nullptr, u"o"}, // 23 Silent note sign
    {u'A', nullptr, u","}, // 24 Breath mark (comma)
    {u'S', nullptr, u"//"}, // 25 Caesura
    {0, nullptr, u"\u250CK\u2510"}, // 26 Ending with fermata
    {u'K', nullptr, u"\U0001D110"}, // 27 Fermata
    {u'\u2556', nullptr, u"\u223F"}, // 28 Vibrato (above)
    {u'p', nullptr, u"\u223F"}, // 29 Vibrato (after the note)
    {0, nullptr, u"\u2014"}, // 30 Eighth line
    {0, nullptr, u"="}, // 31 Sixteenth lines
    {0, nullptr, u"\u2261"}, // 32 Thirty-second lines
    {0, nullptr, u"<"}, // 33 Crescendo
    {0, nullptr, u">"}, // 34 Diminuendo
    {u'|', nullptr, u"\u266E"}, // 35 Natural
    {u'\u2190', nullptr, u"\u2190"}, // 36 Arrow left
    {u'\u2191', nullptr, u"\u2191"}, // 37 Arrow up
    {u'\u2192', nullptr, u"\u2192"}, // 38 Arrow right
    {u'a', "KRSS2", u"ppp"}, // 39 ppp
    {u'b', "KRSS2", u"pp"}, // 40 pp
    {u'c', "KRSS2", u"p"}, // 41 p
    {u'd', "KRSS2", u"mp"}, // 42 mp
    {u'e', "KRSS2", u"mf"}, // 43 mf
    {u'f', "KRSS2", u"f"}, // 44 f
    {u'g', "KRSS2", u"ff"}, // 45 ff
    {u'h', "KRSS2", u"fff"}, // 46 fff
    {0, nullptr, u"\u3030"}, // 47 Horizontal wavy line
    {0, nullptr, u"\u2240"}, // 48 Vertical wavy line
    {u'\u2555', nullptr, u"\u223D"}, // 49 Mordent
    {u'\u03BC', nullptr, u"\u250A"}, // 50 Dashed bar line
    {u'\u03BB', nullptr, u"/"}, // 51 Beat repeat
    {u'I', nullptr, u"-"}, // 52 Beat line
    {0, nullptr, u"1/32"}, // 53 Input length: thirty-second
    {0, nullptr, u"1/16"}, // 54 Input length: sixteenth
    {0, nullptr, u"1/8"}, // 55 Input length: eighth
    {0, nullptr, u"1/4"}, // 56 Input length: quarter
    {0, nullptr, u"1\u0324"}, // 57 Two octaves low
    {0, nullptr, u"1\u0323"}, // 58 One octave low
    {0, nullptr, u"1"}, // 59 Middle octave
    {0, nullptr, u"1\u0307"}, // 60 One octave high
    {0, nullptr, u"1\u0308"}, // 61 Two octaves high
    {0, nullptr, u"\u266F/\u266D"}, // 62 Sharps or flats for black keys
    {u':', nullptr, u"\u2013"}, // 63 Dash
    {u';', nullptr, u"\u00B7"}, // 64 Dot
    {u'0', nullptr, u"0"}, // 65 Rest
    {u'1', nullptr, u"1"}, // 66 Degree 1
    {u'2', nullptr, u"2"}, // 67 Degree 2
    {u'3', nullptr, u"3"}, // 68 Degree 3
    {u'4', nullptr, u"4"}, // 69 Degree 4
    {u'5', nullptr, u"5"}, // 70 Degree 5
    {u'6', nullptr, u"6"}, // 71 Degree 6
    {u'7', nullptr, u"7"}, // 72 Degree 7
    {u'o', nullptr, u"o"}, // 73 Silent note sign
    {0, nullptr, u"l"}, // 74 Invisible placeholder
    {0, nullptr, u"\u03A3"}, // 75 Hidden mark after the selection
    {0, nullptr, u"|"}, // 76 Bar line
    {0, nullptr, u"\u21E9"}, // 77 Octave down (Shift: semitone down)
    {0, nullptr, u"\u21E7"}, // 78 Octave up (Shift: semitone up)
    {0, nullptr, u"\u00F72"}, // 79 Halve the length
    {0, nullptr, u"\u00D72"}, // 80 Double the length
    {u'\u03A0', nullptr, u"\u2198"}, // 81 Slide down to the next note
    {u'\u03A4', nullptr, u"\u2197"}, // 82 Slide up to the next note
    {u'\u250C', nullptr, u"\u25AD"}, // 83 Whole-bar rest
    {0, nullptr, u"\u2502"}, // 84 Vertical bar
    {0, nullptr, u"\u2298"}, // 85 Hide what follows
    {0, nullptr, u"P"}, // 86 Show what follows
    {0, nullptr, u"e"}, // 87 Show without numbered lines
    {0, nullptr, u"3:2"}, // 88 Tuplet ratio...
    {u'a', nullptr, u"\u2312"}, // 89 Portamento
    {u's', nullptr, u"\u223F"}, // 90 Glissando
};

} // namespace

QString paletteLabel(int index)
{
    if (index < 0 || index >= commands::kPaletteButtons)
        return {};
    return QString::fromUtf16(kFaces[index].label);
}

QString paletteTipKey(int index)
{
    return QStringLiteral("Tip_Sym%1").arg(index);
}

QIcon paletteIcon(int index, int pixels)
{
    if (index < 0 || index >= commands::kPaletteButtons || !kFaces[index].glyph)
        return {};
    const QString face = kFaces[index].face ? QString::fromLatin1(kFaces[index].face) : QStringLiteral("musicsignvtd");
    // Without the face a stand-in font would draw the code's letter, not the sign.
    if (!notation::canDrawFont(face))
        return {};
    const TextRun run = primitivetext::run(QString(QChar(kFaces[index].glyph)), face, 20, 0);
    const QPainterPath path = primitivetext::outline(run);
    const QRectF ink = path.boundingRect();
    // Signs without ink (the layout's own marks) show their label instead.
    if (ink.width() < 0.5 && ink.height() < 0.5)
        return {};
    QPixmap pm(pixels, pixels);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = 2;
    const double scale = std::min((pixels - 2 * margin) / std::max(ink.width(), 1.0),
                                  (pixels - 2 * margin) / std::max(ink.height(), 1.0));
    const double s = std::min(scale, 1.6);
    p.translate(pixels / 2.0, pixels / 2.0);
    p.scale(s, s);
    p.translate(-ink.center());
    p.fillPath(path, Qt::black);
    return QIcon(pm);
}

void dressPaletteButton(QToolButton* button, int index, const std::function<QString(const QString&)>& tr)
{
    const QIcon icon = paletteIcon(index, 22);
    if (icon.isNull()) {
        button->setIcon(QIcon());
        button->setText(paletteLabel(index));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        button->setIcon(icon);
        button->setIconSize(QSize(22, 22));
        button->setText(paletteLabel(index));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    const QString tip = tr(paletteTipKey(index));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
}

} // namespace kantorel
