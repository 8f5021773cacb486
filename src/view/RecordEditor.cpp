/*
 * Holds the state of the in-place text editor and turns it into record rows. openNew or openRecord
 * sets the text, box, font and key, and setText and fitToText follow the typing. store writes the
 * text back through the session's cursor by way of changrecord or addrecord, empties the dependent
 * drawing caches and hides the editor. Text is held with LF line breaks and stored with CR LF.
 */
#include "view/RecordEditor.h"

#include "store/DocumentSession.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "store/UiPort.h"
#include "measure/TextMeasure.h"

#include <algorithm>

namespace kantorel {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// CR LF is replaced first and then any lone CR, so "a\r\nb\rc" gives three lines. An empty text
// gives one empty line.
QStringList editorLines(const QString& text)
{
    QString t = text;
    t.replace(kLineBreak, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Keeps leading spaces, so indentation survives: "  ab  " becomes "  ab".
QString rightTrimmed(const QString& s)
{
    int end = int(s.size());
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

} // namespace

RecordEditor::RecordEditor(DocumentSession& session, UiPort& ui, Translate tr)
    : m_session(session), m_ui(ui), m_tr(std::move(tr))
{
}

void RecordEditor::setFont(const Font& f) { m_font = f; }

QString RecordEditor::storedText(const QString& text)
{
    QStringList lines = editorLines(text);
    const bool allEmpty = std::all_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed().isEmpty(); });
    if (allEmpty)
        return {};
    for (QString& l : lines)
        l = rightTrimmed(l);
    return lines.join(kLineBreak);
}

void RecordEditor::openNew(QPointF topLeft, double width)
{
    m_editedKey = -1;
    m_pendingProperties.clear();
    m_text.clear();
    m_cursor = 0;
    // The height is one line of the editor's font plus a 400-twip margin, as in fitToText. A
    // negative width becomes 0.
    m_box = QRectF(topLeft, QSizeF(std::max(width, 0.0), lineHeightTwips(recordFont(m_font.face, m_font.size, m_font.bold, m_font.italic)) + 400));
    m_visible = true;
    rememberText();
}

RecordEditor::OpenResult RecordEditor::openRecord(qint64 key)
{
    TableCursor& c = m_session.cursor();
    // The lookup must leave a current row; otherwise the result is Missing and the editor's state
    // is left untouched.
    if (!c.query(Query::MemByKey, {key}) || !c.hasCurrent())
        return OpenResult::Missing;
    const Record r = readRecord(c);
    if (recordKind(r) == RecordKind::Link) {
        m_ui.messageWindow(m_tr(QStringLiteral("Err_OprNotAllowed")), m_tr(QStringLiteral("Err_RecordLocked")));
        return OpenResult::Locked;
    }
    // A text record whose data starts with '>' returns NotText without opening. Note records open
    // whatever their data holds.
    if (!r.note && r.datap.startsWith(QLatin1Char('>')))
        return OpenResult::NotText;
    m_layer = r.t;
    m_noteMode = r.note;
    m_font = Font{r.fn, r.fs, r.fc, r.fb, r.fi};
    // The stored w and h are the right and bottom edges, so the box is built from two corners
    // rather than from a size.
    m_box = QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h));
    // A NULL exp column is taken as no pending properties.
    m_pendingProperties = c.isNull(u"exp") ? QString() : r.exp;
    m_editedKey = r.bh;
    // The editor holds its lines as a text box does; storing joins them by CR LF again.
    m_text = editorLines(r.datap).join(QLatin1Char('\n'));
    m_cursor = int(m_text.size());
    m_visible = true;
    rememberText();
    return OpenResult::Opened;
}

bool RecordEditor::setText(const QString& text, int cursor)
{
    // The length is checked first, so a refused text leaves m_text and m_cursor as they were.
    if (text.size() > kCapacity) {
        m_ui.message(m_tr(QStringLiteral("Err_StrTooLong")), m_tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    m_text = text;
    m_cursor = std::clamp(cursor, 0, int(m_text.size()));
    return true;
}

void RecordEditor::restoreRemembered()
{
    m_text = m_rememberedText;
    m_cursor = std::clamp(m_rememberedCursor, 0, int(m_text.size()));
}

void RecordEditor::fitToText(double bottom)
{
    const QFont f = recordFont(m_font.face, m_font.size, m_font.bold, m_font.italic);
    const QStringList lines = editorLines(m_text);
    if (m_layer != 1 && m_layer != 2) {
        double widest = 0;
        for (const QString& l : lines)
            widest = std::max(widest, textWidthTwips(f, l));
        // The width of an "a" leaves room after the widest line. A widest line of 1000 twips with
        // an "a" of 120 gives 1120; a result of 700 is raised to 900.
        m_box.setWidth(std::max(kMinimumWidth, widest + textWidthTwips(f, QStringLiteral("a"))));
    }
    const double lineA = lineHeightTwips(f);
    // One line is one line high plus the margin; more lines get a spare line
    // below while that fits above the canvas's bottom edge.
    const double oneLine = lineA + 400;
    double height = lines.size() <= 1 ? oneLine : lineA * (lines.size() + 1) + 400;
    // For example, with lineA 300, one line gives 700 and three lines give 300*4+400 = 1600. With
    // the top at 1000 and the bottom at 2200, the height is cut to 1200, but it never falls below
    // 700.
    if (m_box.top() + height > bottom)
        height = std::min(height, bottom - m_box.top());
    m_box.setHeight(std::max(oneLine, height));
}

void RecordEditor::emptyCaches(int layer, double top, qint64 key)
{
    // A rule set by the caller replaces the page-wide clearing completely.
    if (m_emptyCaches) {
        m_emptyCaches(layer, top, key);
        return;
    }
    // Without a finer rule, everything on the page may depend on the record.
    m_session.cursor().execute(Statement::ClearPageCaches, {m_session.currentPage()});
}

void RecordEditor::fillRecord(Record& r, const QString& text) const
{
    // The stored bottom edge is one line below the top; drawing sets the real one.
    r.t = m_layer;
    r.x = float(m_box.left());
    r.y = float(m_box.top());
    r.w = float(m_box.right());
    r.h = float(m_box.top() + lineHeightTwips(recordFont(m_font.face, m_font.size, m_font.bold, m_font.italic)));
    r.fn = m_font.face;
    r.fs = m_font.size;
    r.fc = m_font.colour;
    r.fb = m_font.bold;
    r.fi = m_font.italic;
    r.datap = text;
    r.p = m_session.currentPage();
    r.note = m_noteMode;
}

bool RecordEditor::writeRow(TableCursor& c, const Record& r, Status st)
{
    // When the add or edit could not begin, no fields are written and that failure is reported
    // directly.
    if (st) {
        writeRecordFields(c, r, true);
        st = c.update();
    }
    if (!st) {
        c.cancelUpdate();
        m_ui.message(m_tr(QStringLiteral("Err_RecordCreatFail")) + QStringLiteral("\r\n") + st.message,
                     m_tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Critical);
    }
    return bool(st);
}

qint64 RecordEditor::addrecord(const QString& properties)
{
    const QString text = storedText(m_text);
    if (text.isEmpty())
        return -1;
    TableCursor& c = m_session.cursor();
    Record r;
    fillRecord(r, text);
    r.bak = m_kindForNew;
    r.exp = properties;
    // A failure of either the query or addNew reaches writeRow as st and is reported there.
    Status st = c.query(Query::MemTop1);
    if (st)
        st = c.addNew();
    if (!writeRow(c, r, st))
        return -1;
    // The key is read after moving to the last row, so this relies on the added row being last.
    c.moveLast();
    const qint64 key = c.key();
    emptyCaches(r.t, r.y, key);
    return key;
}

RecordEditor::StoreResult RecordEditor::changrecord()
{
    const QString text = storedText(m_text);
    if (text.isEmpty())
        return StoreResult::Nothing;
    // The snapshot is taken before any change, also when the edit turns out to add a new record.
    if (m_snapshot)
        m_snapshot();
    TableCursor& c = m_session.cursor();
    // A new editor (key -1), or an edited record that no longer exists, is stored as a new record
    // with the pending properties.
    if (m_editedKey < 0 || !c.query(Query::MemByKey, {m_editedKey}) || !c.hasCurrent())
        return addrecord(m_pendingProperties) >= 0 ? StoreResult::Added : StoreResult::Failed;
    const Record old = readRecord(c);
    // Caches depending on the old layer and top are emptied first. The default rule runs a
    // statement on the same cursor, so the record is looked up again before editing.
    emptyCaches(old.t, old.y, old.bh);
    if (!c.query(Query::MemByKey, {m_editedKey}) || !c.hasCurrent())
        return StoreResult::Failed;
    Record r = old;
    fillRecord(r, text);
    r.exp = m_pendingProperties;
    r.draw.clear();
    if (!writeRow(c, r, c.edit()))
        return StoreResult::Failed;
    // The record's new place has dependants of its own.
    emptyCaches(r.t, r.y, r.bh);
    return StoreResult::Changed;
}

RecordEditor::StoreResult RecordEditor::store()
{
    if (!m_visible)
        return StoreResult::Nothing;
    StoreResult result = changrecord();
    // An empty editor deletes the selected records; their deletion takes its
    // own snapshot, which marks the document, so with nothing selected an
    // editor closed with nothing typed changes and marks nothing.
    if (result == StoreResult::Nothing && m_deleteSelection) {
        m_deleteSelection();
        result = StoreResult::Deleted;
    } else if (result == StoreResult::Added || result == StoreResult::Changed) {
        m_session.setModified(true);
    }
    // The editor is hidden and its text dropped whatever the result, including Failed.
    cancel();
    return result;
}

void RecordEditor::cancel()
{
    m_visible = false;
    m_text.clear();
    m_cursor = 0;
    m_editedKey = -1;
    m_pendingProperties.clear();
    m_rememberedText.clear();
    m_rememberedCursor = 0;
}

bool RecordEditor::settle()
{
    // Only an empty text skips the question; text made only of spaces still asks.
    if (!m_visible || m_text.isEmpty())
        return true;
    switch (m_ui.ask(m_tr(QStringLiteral("Msg_EditBoxNotSave")), m_tr(QStringLiteral("Msg_Tips")),
                     UiPort::Buttons::YesNoCancel, UiPort::Icon::Warning)) {
    case UiPort::Answer::Yes:
        store();
        return true;
    case UiPort::Answer::No:
        cancel();
        return true;
    default:
        // Cancel, or any other answer, leaves the editor open and stops the caller.
        return false;
    }
}

} // namespace kantorel
