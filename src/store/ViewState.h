#pragma once

#include <QString>

namespace kantorel {

// The saved view state of an open document: fields each followed by ",":
// undo position, undo count, redo enabled, undo enabled ("True"/"False"),
// modified flag (0 or 1), page index (empty when absent) and the undo
// position whose state equals the user's file (-1 when no position does).
struct ViewState {
    int undoPosition = 0;
    int undoCount = 0;
    bool redoEnabled = false;
    bool undoEnabled = false;
    bool modified = false;
    int page = -1; // -1: absent
    // The document is unmodified exactly when undo and redo bring it back to
    // this position: saving sets it, a new change that drops the redo branch
    // holding it, or a change that takes no snapshot, loses it.
    int cleanPosition = 0;

    static ViewState parse(const QString& text);
    QString format() const;
    static QString fresh() { return QStringLiteral("0,0,False,False,0,"); }
    // Marks the current state as differing from the user's file by a change
    // no undo position reaches back past.
    void markChanged();
    // Marks the current undo position as equal to the user's file.
    void markClean();
    // Recomputes the flag after undo, redo or a loaded step.
    void updateModified() { modified = undoPosition != cleanPosition; }
};

} // namespace kantorel
