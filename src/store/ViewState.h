#pragma once

#include <QString>

namespace kantorel {

// The saved view state of an open document: six fields each followed by ",":
// undo position, undo count, redo enabled, undo enabled ("True"/"False"),
// modified flag (0 or 1) and page index (absent in a new entry).
struct ViewState {
    int undoPosition = 0;
    int undoCount = 0;
    bool redoEnabled = false;
    bool undoEnabled = false;
    bool modified = false;
    int page = -1; // -1: absent

    static ViewState parse(const QString& text);
    QString format() const;
    static QString fresh() { return QStringLiteral("0,0,False,False,0,"); }
};

} // namespace kantorel
