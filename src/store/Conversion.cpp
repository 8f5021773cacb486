/*
 * Converts a document file in place to the current format and reports what changed. The source and
 * the shipped blank document are copied into scratch files, and two cursors read the source and
 * write the blank copy in one transaction. The header is copied first, because its version decides
 * the fixes applied later to records and whether the template is copied. Tracks and records
 * follow. Only after a successful commit is the scratch copy put over the original. `Scratch`
 * removes both copies on every return path.
 */
#include "store/Conversion.h"

#include "store/DocumentFile.h"
#include "store/DocumentSettings.h"
#include "store/NumberText.h"
#include "store/ProgramFolder.h"
#include "store/PropertyString.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "measure/TextMeasure.h"

#include <QFile>
#include <QHash>

namespace kantorel {

// Refusal and failure show only the message. A conversion lists its counts and adds each further
// note only when its count or flag is set.
QString ConversionReport::summary() const
{
    switch (outcome) {
    case RefusedTooNew:
        return QStringLiteral("refused: %1").arg(message);
    case Failed:
        return QStringLiteral("failed: %1").arg(message);
    case Converted:
        break;
    }
    QString s = QStringLiteral("converted from format %1: %2 records, %3 tracks")
                    .arg(plainNumber(sourceVersion)).arg(records).arg(tracks);
    if (signRewritten)
        s += QStringLiteral("; settings rewritten from the old form");
    if (noteFlagsSet)
        s += QStringLiteral("; %1 records became note records").arg(noteFlagsSet);
    if (anglesCleared)
        s += QStringLiteral("; %1 rotations cleared").arg(anglesCleared);
    if (marksReplaced)
        s += QStringLiteral("; %1 records had their old marks renamed").arg(marksReplaced);
    if (spacingRebuilt)
        s += QStringLiteral("; %1 records had their line spacing moved").arg(spacingRebuilt);
    if (templateCopied)
        s += QStringLiteral("; page template kept");
    return s;
}

// Digits 0 to 4 keep their value and 5 to 9 become 4 minus the digit, so `7` gives -3. Any other
// character gives 0.
int oldSpacingCode(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return 0;
    const int d = c.unicode() - '0';
    return d <= 4 ? d : 4 - d;
}

namespace {

// The destructor unbinds the cursors before removing the files, so each early return in `ChangDB`
// also drops the copies.
struct Scratch {
    TableCursor memdata;   // the source copy
    TableCursor tempdata;  // the fresh blank copy
    QString src, tgt;
    ~Scratch()
    {
        memdata.unbind();
        tempdata.unbind();
        QFile::remove(src);
        QFile::remove(tgt);
    }
};

// Every field is followed by the separator, the last one too. For example, `{"a","b"}` with `;`
// gives `a;b;`.
QString joinFields(const QStringList& fields, QChar sep)
{
    QString out;
    for (const QString& f : fields)
        out += f + sep;
    return out;
}

// The line height in pixels of a record's own font, cached per font.
double lineHeightPixels(const Record& r, QHash<QString, double>& cache)
{
    // The cache key joins four of the record's font fields, so records sharing them measure once.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(r.fn).arg(r.fs).arg(r.fb).arg(r.fi);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    const double h = lineHeightTwips(TextFace{r.fn, r.fs, r.fb, r.fi});
    cache.insert(key, h);
    return h;
}

} // namespace

ConversionReport ChangDB(const QString& path, const ProgramFolder& folder)
{
    ConversionReport report;
    Status check = checkDocumentFile(path);
    if (!check) {
        report.message = check.message;
        return report;
    }

    Scratch s;
    s.src = folder.conversionSource();
    s.tgt = folder.conversionTarget();
    // Old scratch files are removed first because `QFile::copy` does not overwrite an existing
    // file.
    QFile::remove(s.src);
    QFile::remove(s.tgt);
    if (!QFile::copy(path, s.src) || !QFile::copy(folder.blankDocument(), s.tgt)) {
        report.message = QStringLiteral("cannot make the scratch copies in %1").arg(folder.dataDir());
        return report;
    }
    // The copies are made owner-writable so that they can be edited and removed even when a source
    // was read-only.
    QFile::setPermissions(s.src, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(s.tgt, QFile::ReadOwner | QFile::WriteOwner);
    if (!s.memdata.bind(s.src) || !s.tempdata.bind(s.tgt)) {
        report.message = QStringLiteral("cannot open the scratch copies");
        return report;
    }
    Database& target = s.tempdata.database();
    // The target is a scratch file replaced as a whole at the end; it need not
    // survive a crash half way, so it is written without waiting for the disk.
    target.exec("pragma synchronous = off");
    target.exec("pragma journal_mode = memory");
    target.begin();

    // Header.
    double version = 0;
    double spacing = 0;
    s.memdata.query(Query::HeaderAll);
    s.tempdata.query(Query::HeaderAll);
    // The version kept is that of the last header row read.
    for (; !s.memdata.eof(); s.memdata.moveNext()) {
        QString ver = s.memdata.text(u"ver");
        // A document without a version is of the oldest form, as a text score without one.
        if (ver.trimmed().isEmpty())
            ver = QStringLiteral("4.0;");
        // For example, `4.0;` splits into `4.0` and an empty field. The empty field is dropped, so
        // rejoining does not double the separator.
        QStringList fields = ver.split(QLatin1Char(';'));
        if (fields.size() > 1 && fields.last().isEmpty())
            fields.removeLast();
        bool isNumber = false;
        version = fields.value(0).trimmed().toDouble(&isNumber);
        // A non-numeric version is refused, and so is a version above the current one beyond the
        // 1e-9 tolerance. The transaction is rolled back before returning.
        if (!isNumber || version > DocumentSettings::kFormatVersion + 1e-9) {
            target.rollback();
            report.outcome = ConversionReport::RefusedTooNew;
            report.message = isNumber ? QStringLiteral("the document is of format %1, newer than %2")
                                            .arg(quotedExcerpt(fields.value(0).trimmed()),
                                                 plainNumber(DocumentSettings::kFormatVersion))
                                      : QStringLiteral("the document's format version \"%1\" is not a number")
                                            .arg(quotedExcerpt(fields.value(0)));
            return report;
        }
        // The version is rewritten to the current format, while any later fields are kept.
        fields[0] = plainNumber(DocumentSettings::kFormatVersion);

        QString sign = s.memdata.text(u"sign");
        if (!sign.contains(QLatin1Char('|'))) {
            // The old form: one character per setting, the second being the spacing code.
            spacing = sign.size() > 1 ? oldSpacingCode(sign[1]) : 0;
            QString rebuilt;
            for (QChar c : sign.left(38))
                rebuilt += QString(c) + QLatin1Char('|');
            sign = rebuilt;
            report.signRewritten = true;
        }
        // The blank document's header row is edited only when it has one; otherwise the copied
        // header is lost.
        if (!s.tempdata.eof()) {
            s.tempdata.edit();
            s.tempdata.setField(u"sign", sign);
            for (const char* col : {"name", "jiepai", "diao", "speed", "copyright", "picw", "pich"})
                s.tempdata.setField(QString::fromUtf8(col), s.memdata.field(QString::fromUtf8(col)));
            s.tempdata.setField(u"ver", joinFields(fields, QLatin1Char(';')));
            s.tempdata.update();
        }
    }
    report.sourceVersion = version;

    // Tracks.
    s.tempdata.execute(Statement::DeleteAllTracks);
    s.memdata.query(Query::TractAll);
    s.tempdata.query(Query::TractAll);
    for (; !s.memdata.eof(); s.memdata.moveNext()) {
        s.tempdata.addNew();
        for (const char* col : {"n", "t", "q", "v"})
            s.tempdata.setField(QString::fromUtf8(col), s.memdata.field(QString::fromUtf8(col)));
        if (s.tempdata.update())
            ++report.tracks;
    }

    // Records.
    QHash<QString, double> heights;
    const double tppy = twipsPerPixelY();
    s.memdata.query(Query::MemAll);
    s.tempdata.query(Query::MemTop1);
    for (; !s.memdata.eof(); s.memdata.moveNext()) {
        Record r = readRecord(s.memdata);
        const bool noteBefore = s.memdata.boolean(u"note");
        // Before format 5, the note flag follows the font name alone; a record whose `t` is 1 is
        // always a note record. Only records that were not marked before are counted.
        if (version < 5)
            r.note = r.fn == QLatin1String("musicsignvtd");
        if (r.t == 1)
            r.note = true;
        if (r.note && !noteBefore)
            ++report.noteFlagsSet;
        // Rotations are cleared below format 5.1, and counted only where they were not zero.
        if (version < 5.1) {
            if (r.angle != 0)
                ++report.anglesCleared;
            r.angle = 0;
        }
        if (s.memdata.isNull(u"bak"))
            r.bak = QStringLiteral("JJ");
        PropertyString props(r.exp);
        // Documents of the current format are kept as they are: their "d" and "f"
        // are marks of their own, not the old names of "╗" and "╘".
        const bool oldForm = version < DocumentSettings::kFormatVersion
                             && !(props.field(PropertyString::LineSpacing).contains(QLatin1Char('|')) && version >= 4.1);
        if (oldForm) {
            if (r.note) {
                const QString before = r.datap;
                // The marks `f` and `d` are renamed, and the record is counted once however many
                // it held.
                r.datap.replace(QLatin1Char('f'), QChar(0x2558)).replace(QLatin1Char('d'), QChar(0x2557));
                if (r.datap != before)
                    ++report.marksReplaced;
            }
            if (r.bak.size() > 2) {
                const double height = lineHeightPixels(r, heights);
                QString field5;
                for (QChar c : r.bak.mid(2)) {
                    const int code = oldSpacingCode(c);
                    // For example, with a height of 300, spacing 2 and code 1, a record whose `t`
                    // is 1 gets 300 * 3 / 9 = 100; any other record gets 300 * 1 / 4 = 75. The
                    // value is then divided by `tppy` and rounded.
                    const double v = r.t == 1 ? height * (spacing + code) / 9 : height * code / 4;
                    field5 += QString::number(std::lround(v / tppy)) + QLatin1Char('|');
                }
                props.setField(PropertyString::LineSpacing, field5);
                ++report.spacingRebuilt;
            }
        }
        r.exp = props.write();
        // The drawing is cleared and not carried into the converted record.
        r.draw.clear();
        s.tempdata.addNew();
        writeRecordFields(s.tempdata, r, false);
        if (s.tempdata.update())
            ++report.records;
    }

    // Page template, only from documents that have one of the current form.
    if (version >= DocumentSettings::kFormatVersion - 1e-9) {
        s.memdata.query(Query::TemplateAll);
        s.tempdata.query(Query::TemplateAll);
        // The target cursor stays on its first template row, so with several source rows the last
        // one's fields remain.
        if (!s.tempdata.eof()) {
            for (; !s.memdata.eof(); s.memdata.moveNext()) {
                s.tempdata.edit();
                for (const char* col : {"page", "templatename", "templatedata"})
                    s.tempdata.setField(QString::fromUtf8(col), s.memdata.field(QString::fromUtf8(col)));
                s.tempdata.update();
                report.templateCopied = true;
            }
        }
    }

    Status st = target.commit();
    // Both cursors are released before the copy, so the scratch target is closed when it replaces
    // the original. The copy runs only if the commit succeeded.
    s.memdata.unbind();
    s.tempdata.unbind();
    if (st)
        st = copyFileAtomically(s.tgt, path);
    if (!st) {
        report.outcome = ConversionReport::Failed;
        report.message = st.message;
        return report;
    }
    report.outcome = ConversionReport::Converted;
    return report;
}

} // namespace kantorel
