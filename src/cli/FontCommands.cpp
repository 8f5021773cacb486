#include "cli/CliCommand.h"

#include "store/AtomicFile.h"

#include <QBuffer>

#include "notation/fonts/FontList.h"
#include "store/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>

namespace kantorel::cli {

namespace {

struct Glyph {
    char32_t code = 0;
    QString meaning;
};

// The meanings of one face's glyphs, from the glyph table shipped beside the
// faces ("Fonts/GLYPHS.md": one section "## FACE (file)" per face, one table
// row "| char | U+XXXX | face | meaning | advance |" per glyph). Read at run
// time so that the chart always describes the faces it draws.
QHash<char32_t, QString> glyphMeanings(const QString& tableFile, const QString& face)
{
    QHash<char32_t, QString> meanings;
    QFile file(tableFile);
    if (!file.open(QIODevice::ReadOnly))
        return meanings;
    static const QRegularExpression section(QStringLiteral("^##\\s+(\\S+)"));
    static const QRegularExpression row(
        QStringLiteral("^\\|.*\\|\\s*U\\+([0-9A-Fa-f]{4,6})\\s*\\|\\s*[^|]*\\|\\s*(.*\\S)\\s*\\|\\s*[0-9.]+\\s*\\|\\s*$"));
    bool inFace = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        const auto s = section.match(l);
        if (s.hasMatch()) {
            inFace = s.captured(1).compare(face, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inFace)
            continue;
        const auto r = row.match(l);
        if (!r.hasMatch())
            continue;
        QString meaning = r.captured(2);
        meaning.replace(QStringLiteral("\\|"), QStringLiteral("|"));
        meanings.insert(char32_t(r.captured(1).toUInt(nullptr, 16)), meaning);
    }
    return meanings;
}

QString codePointText(char32_t c)
{
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Every character the face's character map carries, space included.
QList<Glyph> faceGlyphs(const QRawFont& raw, const QHash<char32_t, QString>& meanings)
{
    QList<Glyph> glyphs;
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (!raw.supportsCharacter(c))
            continue;
        glyphs.append({c, meanings.value(c, QStringLiteral("(plain character)"))});
    }
    return glyphs;
}

constexpr int kColumns = 8;
constexpr int kCellWidth = 180;
constexpr int kCellHeight = 200;
constexpr int kGlyphBox = 110;   // the square the glyph is drawn in
constexpr int kGlyphPixels = 64; // em of the glyphs; shrunk to fit, never enlarged
constexpr int kTitleHeight = 40;

QFont labelFont(int pixels, bool bold = false)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void drawCell(QPainter& p, const QRawFont& raw, const Glyph& g, const QRectF& cell)
{
    p.setPen(QColor(200, 200, 200));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(0, 0, -1, -1));

    // The glyph's outline, taken from this face alone (no fallback), its ink
    // centred in the glyph box: marks without advance and dots drawn far from
    // their origin stay visible.
    const QRectF box(cell.center().x() - kGlyphBox / 2.0, cell.top() + 8, kGlyphBox, kGlyphBox);
    const QString text = QString::fromUcs4(&g.code, 1);
    const QList<quint32> indexes = raw.glyphIndexesForString(text);
    QPainterPath path = indexes.isEmpty() ? QPainterPath() : raw.pathForGlyph(indexes.first());
    // TrueType outlines fill by winding: overlapping contours (a stem through
    // its flag) must not cancel each other.
    path.setFillRule(Qt::WindingFill);
    const QRectF ink = path.boundingRect();
    if (path.isEmpty() || ink.isEmpty()) {
        p.setPen(QColor(150, 150, 150));
        p.setFont(labelFont(12));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("no ink"));
    } else {
        const double k = std::min({1.0, kGlyphBox / ink.width(), kGlyphBox / ink.height()});
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.scale(k, k);
        t.translate(-ink.center().x(), -ink.center().y());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(t.map(path));
    }

    p.setPen(Qt::black);
    p.setFont(labelFont(13, true));
    const QRectF label(cell.left() + 4, box.bottom() + 4, cell.width() - 8, 18);
    const QString shown = g.code == U' ' ? QStringLiteral("(space)") : text;
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, shown);
    p.setFont(labelFont(12));
    p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, codePointText(g.code));
    p.setFont(labelFont(11));
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(cell.left() + 4, label.bottom() + 2, cell.width() - 8, cell.bottom() - label.bottom() - 4),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, g.meaning);
}

QImage chartImage(const QString& face, const QRawFont& raw, const QList<Glyph>& glyphs)
{
    const int rows = int((glyphs.size() + kColumns - 1) / kColumns);
    QImage image(kColumns * kCellWidth, kTitleHeight + rows * kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(labelFont(18, true));
    p.drawText(QRectF(8, 0, image.width() - 16, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 (%2): %3 characters").arg(face, raw.familyName()).arg(glyphs.size()));
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF cell((i % kColumns) * kCellWidth, kTitleHeight + (i / kColumns) * kCellHeight, kCellWidth,
                          kCellHeight);
        drawCell(p, raw, glyphs[i], cell);
    }
    return image;
}

Outcome cmdFontChart(const QStringList& args)
{
    if (args.size() != 2)
        return Outcome::fail(QStringLiteral("expects a face name and an output picture"));
    const QString& face = args[0];
    const ProgramFolder folder = ProgramFolder::detect(QCoreApplication::applicationDirPath());
    notation::registerShippedFaces(folder);
    if (!notation::canDrawFont(face))
        return Outcome::fail(QStringLiteral("the face %1 is not installed").arg(face));
    QFont font(face);
    font.setPixelSize(kGlyphPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return Outcome::fail(QStringLiteral("the face %1 cannot be read").arg(face));

    const QHash<char32_t, QString> meanings =
        glyphMeanings(QDir(folder.fontsFolder()).filePath(QStringLiteral("GLYPHS.md")), face);
    const QList<Glyph> glyphs = faceGlyphs(raw, meanings);
    // Made in memory, then written with every write checked: no empty file is left behind.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    if (!writer.write(chartImage(face, raw, glyphs)))
        return Outcome::fail(QStringLiteral("cannot write %1: %2").arg(args[1], writer.errorString()));
    if (const Status st = writeBytesAtomically(args[1], encoded.data()); !st)
        return Outcome::fail(st.message);

    // The same table as text, one glyph a line.
    QString out;
    for (const Glyph& g : glyphs)
        out += QStringLiteral("%1\t%2\t%3\n")
                   .arg(codePointText(g.code), g.code == U' ' ? QStringLiteral("(space)") : QString::fromUcs4(&g.code, 1),
                        g.meaning);
    return Outcome::ok(out);
}

} // namespace

void addFontCommands(QList<Command>& commands)
{
    commands.append({"font-chart", cmdFontChart});
}

} // namespace kantorel::cli
