#pragma once

#include "store/RecordLimits.h"

#include "store/Database.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

namespace kantorel {

class DocumentSession;
struct Record;
class TableCursor;
class UiPort;

// The in-place record editor `TxtTemp` as the program sees it: what it holds,
// where it stands on the page, and how storing it changes the records. The
// widget over the canvas only shows this state and reports keys and text.
class RecordEditor {
public:
    using Translate = std::function<QString(const QString& key)>;
    // Takes the undo snapshot before the records change.
    using Snapshot = std::function<bool()>;
    // Deletes the selected records (after a store that left the editor empty).
    using DeleteSelection = std::function<void()>;
    // Empties the drawing caches that depend on a record: layer, top, key.
    using EmptyCaches = std::function<void(int layer, double top, qint64 key)>;

    // A text box holds at most this many characters; more is refused with a
    // message and the text before the change is kept.
    static constexpr int kCapacity = kMaxNoteText;
    // The smallest width of a box of free text (twips).
    static constexpr double kMinimumWidth = 900;

    struct Font {
        QString face;
        double size = 16;
        int colour = 0;
        bool bold = false;
        bool italic = false;
    };

    enum class OpenResult { Opened, Locked, NotText, Missing };
    enum class StoreResult { Changed, Added, Deleted, Nothing, Failed };

    RecordEditor(DocumentSession& session, UiPort& ui, Translate tr);

    void setSnapshot(Snapshot f) { m_snapshot = std::move(f); }
    void setDeleteSelection(DeleteSelection f) { m_deleteSelection = std::move(f); }
    void setEmptyCaches(EmptyCaches f) { m_emptyCaches = std::move(f); }

    // The state the widget shows.
    bool isVisible() const { return m_visible; }
    qint64 editedKey() const { return m_editedKey; }
    const QString& text() const { return m_text; }
    int cursor() const { return m_cursor; }
    QRectF box() const { return m_box; } // page twips
    const Font& font() const { return m_font; }
    bool noteMode() const { return m_noteMode; }
    int layer() const { return m_layer; }
    const QString& pendingProperties() const { return m_pendingProperties; }
    const QString& kindForNew() const { return m_kindForNew; }

    void setNoteMode(bool on) { m_noteMode = on; }
    void setLayer(int layer) { m_layer = layer; }
    void setFont(const Font& f);
    void setPendingProperties(const QString& exp) { m_pendingProperties = exp; }
    void setKindForNew(const QString& bak) { m_kindForNew = bak; }
    void setBox(QRectF pageTwips) { m_box = pageTwips; }

    // An empty editor for a new record: its top left at the point (page twips),
    // with the given width.
    void openNew(QPointF topLeft, double width);
    // Opens an existing record; a link record is refused with a message, a
    // drawn item is not opened.
    OpenResult openRecord(qint64 key);

    // The widget's text changed (typing, pasting, the line tools). Returns false
    // when the text is longer than the box can hold: the text before the change
    // stays, and the user is told.
    bool setText(const QString& text, int cursor);
    void setCursor(int cursor) { m_cursor = cursor; }
    // The text and cursor before the last key, for undoing inside the editor.
    void rememberText() { m_rememberedText = m_text; m_rememberedCursor = m_cursor; }
    bool differsFromRemembered() const { return m_text != m_rememberedText; }
    void restoreRemembered();

    // Sizes the box to its text: the widest line plus an "a", at least
    // kMinimumWidth, across only outside the note and lyric layers; one line
    // high, or one more line than the text has while that fits above `bottom`.
    void fitToText(double bottom);

    // Stores the editor: changes the edited record, adds a new one, or (an
    // empty text) deletes the selection. Hides the editor.
    StoreResult store();
    // Hides the editor and drops its text.
    void cancel();
    // Settles a pending edit before a command: true when the caller may go on.
    // Asks whether to store the text; Cancel keeps it and stops the caller.
    bool settle();

    // Adds a record from the editor's text, font and box with the given
    // property string (the page numbers, key signatures and font symbols place
    // text through this). Returns the new key, or -1.
    qint64 addrecord(const QString& properties);

    // The text as it is stored: lines right-trimmed, joined by CR LF; empty when
    // every line is empty after trimming.
    static QString storedText(const QString& text);

private:
    StoreResult changrecord();
    // The editor's text, font, box, layer, page and mode written into a record.
    void fillRecord(Record& r, const QString& text) const;
    // Writes the row being edited or added (`st`: whether that began well);
    // a failure is told to the user.
    bool writeRow(TableCursor& c, const Record& r, Status st);
    void emptyCaches(int layer, double top, qint64 key);

    DocumentSession& m_session;
    UiPort& m_ui;
    Translate m_tr;
    Snapshot m_snapshot;
    DeleteSelection m_deleteSelection;
    EmptyCaches m_emptyCaches;

    bool m_visible = false;
    qint64 m_editedKey = -1;
    QString m_text;
    int m_cursor = 0;
    QString m_rememberedText;
    int m_rememberedCursor = 0;
    QRectF m_box;
    Font m_font;
    bool m_noteMode = true;
    int m_layer = 1;
    QString m_pendingProperties;
    QString m_kindForNew;
};

} // namespace kantorel
