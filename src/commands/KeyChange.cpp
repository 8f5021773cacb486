/*
 * Changes a score's key while keeping its degrees. keyIndexOfText maps typed key text to an index
 * of keyNames(). selectionIsWholeScore chooses between the two writes. setDocumentKey rewrites the
 * header's diao and every title-block key line in one transaction, empties all drawing caches and
 * then refreshes the settings. addKeyChangeMark appends one title-layer record above the earliest
 * selected note record. Both return before the snapshot when there is nothing to do, and both set
 * cancelled when the snapshot fails.
 */
#include "commands/KeyChange.h"

#include "commands/KeySignature.h"
#include "commands/KeySignatureInsert.h"
#include "commands/Selection.h"
#include "commands/TransposeCommand.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QSet>

namespace kantorel::commands {

namespace {

// Title records whose kind equals this string exactly are the key/metre lines that setDocumentKey
// rewrites.
const QString kTitleKeyRole = QStringLiteral("JJ0,BT,dpai");

// Each of these characters counts as a sharp in key text, and each of isFlat's characters as a
// flat.
bool isSharp(QChar c) { return c == u'#' || c == u'-' || c == u'<' || c == u'\u266F'; }
bool isFlat(QChar c) { return c == u'b' || c == u'.' || c == u'>' || c == u'\u266D'; }

// The key as the title block writes it: "#" as "<", "b" as ">".
QString titleKeyName(int keyIndex)
{
    QString name = keyNames().value(keyIndex);
    // "#F" becomes "<F" and "bB" becomes ">B"; key letters are upper case, so only the accidental
    // is replaced.
    name.replace(QLatin1Char('#'), QLatin1Char('<')).replace(QLatin1Char('b'), QLatin1Char('>'));
    return name;
}

} // namespace

std::optional<int> keyIndexOfText(const QString& text)
{
    const std::optional<int> semitone = keyTextSemitone(text);
    if (!semitone)
        return std::nullopt;
    QString key = text.simplified().remove(QLatin1Char(' '));
    if (key.startsWith(QLatin1String("1=")))
        key = key.mid(2);
    // A lone "b" is the letter B, not a flat.
    const bool sharp = key.size() == 2 && (isSharp(key.at(0)) || isSharp(key.at(1)));
    const bool flat = key.size() == 2 && (isFlat(key.at(0)) || isFlat(key.at(1)));
    int fallback = -1;
    const QStringList& names = keyNames();
    for (int i = 0; i < names.size(); ++i) {
        if (keySemitones(names[i]) != *semitone)
            continue;
        const QChar first = names[i].at(0);
        // "Gb" picks "bG" and "D" picks the plain "D"; when no name sharing the semitone has the
        // written accidental, the first name that shares it is used.
        if ((sharp && first == u'#') || (flat && first == u'b') || (!sharp && !flat && names[i].size() == 1))
            return i;
        if (fallback < 0)
            fallback = i;
    }
    return fallback >= 0 ? std::optional<int>(fallback) : std::nullopt;
}

QString withTitleKey(const QString& titleLine, int keyIndex)
{
    // Only lines that start with "1=" are changed; other lines, and indices out of range, come
    // back as they were.
    if (!titleLine.startsWith(QLatin1String("1=")) || keyIndex < 0 || keyIndex >= keyNames().size())
        return titleLine;
    // "1=" then the accidental(s) and the letter of the old key.
    qsizetype end = 2;
    // Skips the old key's accidental marks in any spelling, including the '<' and '>' the title
    // block writes; a lowercase 'b' is not skipped, because it can be the letter.
    while (end < titleLine.size() && (isSharp(titleLine.at(end)) || titleLine.at(end) == u'>'
                                      || titleLine.at(end) == u'.' || titleLine.at(end) == u'\u266D'))
        ++end;
    // "1=<F   ef" set to G becomes "1=" + "G" + "   ef"; a line with no note letter after the
    // marks stays as it was.
    if (end >= titleLine.size() || !QStringLiteral("ABCDEFGabcdefg").contains(titleLine.at(end)))
        return titleLine;
    ++end;
    return QStringLiteral("1=") + titleKeyName(keyIndex) + titleLine.mid(end);
}

bool selectionIsWholeScore(TableCursor& c, const Selection& selection)
{
    QSet<qint64> selectedNotes;
    // Only selected records that exist and are note records count; other entries are ignored.
    for (const SelectedRecord& r : selection.entries())
        if (c.query(Query::MemByKey, {r.id}) && !c.eof() && c.boolean(u"note"))
            selectedNotes.insert(r.id);
    if (selectedNotes.isEmpty())
        return true;
    if (!c.query(Query::MemNotes))
        return false;
    // A single note record of the document missing from the selection makes the change partial.
    for (c.moveFirst(); !c.eof(); c.moveNext())
        if (!selectedNotes.contains(c.key()))
            return false;
    return true;
}

KeyChangeResult setDocumentKey(TableCursor& c, DocumentSettings& settings, int keyIndex, const Snapshot& snapshot)
{
    KeyChangeResult result;
    if (keyIndex < 0 || keyIndex >= keyNames().size() || !c.query(Query::HeaderAll) || c.eof())
        return result;
    // The metre is read before the cursor is reused, so that it can be passed unchanged to
    // readHeaderKeyAndMetre.
    const int jiepai = c.integer(u"jiepai");
    // Nothing is done only when both the header's index and the settings' key text already match;
    // a mismatch in either leads to a rewrite.
    if (c.integer(u"diao") == keyIndex && settings.keyText == keyTextOfIndex(keyIndex))
        return result;
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }
    Transaction transaction(c.database());
    if (!c.query(Query::HeaderAll) || c.eof() || !c.edit() || !c.setField(u"diao", keyIndex) || !c.update()) {
        c.cancelUpdate();
        return result;
    }
    // The key shown in the title block follows the header.
    if (c.query(Query::MemTitles)) {
        // Keys are collected first, because querying each record by key replaces the title result
        // being walked.
        QList<qint64> keyLines;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            if (c.text(u"bak") == kTitleKeyRole)
                keyLines.append(c.key());
        for (const qint64 key : keyLines) {
            if (!c.query(Query::MemByKey, {key}) || c.eof())
                continue;
            const QString line = c.text(u"datap");
            const QString changed = withTitleKey(line, keyIndex);
            // Lines that do not change are not written; a failed write of one line is cancelled
            // and the other lines are still processed.
            if (changed != line && (!c.edit() || !c.setField(u"datap", changed) || !c.update()))
                c.cancelUpdate();
        }
    }
    // Every staff line and the title block show the key.
    clearDrawCaches(c);
    transaction.commit();
    // The settings are refreshed after the commit, from the new index and the header's metre.
    readHeaderKeyAndMetre(settings, keyIndex, jiepai);
    result.changed = true;
    return result;
}

KeyChangeResult addKeyChangeMark(TableCursor& c, const Selection& selection, int keyIndex, const Snapshot& snapshot)
{
    KeyChangeResult result;
    if (keyIndex < 0 || keyIndex >= keyNames().size())
        return result;
    std::optional<Record> first;
    for (const SelectedRecord& s : selection.entries()) {
        if (!c.query(Query::MemByKey, {s.id}) || c.eof() || !c.boolean(u"note"))
            continue;
        const Record r = readRecord(c);
        // The earliest record is the one on the lowest page, then the one with the smallest y on
        // that page; on a tie the earlier selection entry is kept.
        if (!first || r.p < first->p || (r.p == first->p && r.y < first->y))
            first = r;
    }
    if (!first)
        return result;
    if (snapshot && !snapshot()) {
        result.cancelled = true;
        return result;
    }
    // The mark stands over the record's first notes; its drawing sets its own size.
    constexpr float kHeight = 360;
    Record mark;
    mark.t = int(Layer::Title);
    mark.p = first->p;
    mark.x = first->x;
    // The mark's top is 360 above the record's top, clamped at 0: a record at y 200 gets a mark
    // from 0 to 360, which overlaps it.
    mark.y = std::max(0.0f, first->y - kHeight);
    mark.w = mark.x + 1200;
    mark.h = mark.y + kHeight;
    mark.fn = QString::fromLatin1(kKeySignatureFace);
    mark.fs = kKeySignatureSize;
    mark.datap = keySignatureText(keyIndex);
    mark.exp = QStringLiteral("0,");
    if (!c.query(Query::MemTop1) || !c.addNew())
        return result;
    writeRecordFields(c, mark);
    if (!c.update()) {
        c.cancelUpdate();
        return result;
    }
    // The new mark's key is taken from the database's last inserted row, not from the cursor.
    result.markKey = c.database().lastInsertRowId();
    result.changed = true;
    return result;
}

} // namespace kantorel::commands
