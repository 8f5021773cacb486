#pragma once

#include "store/ProgramFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kantorel {
class TableCursor;
class UiPort;
}

namespace kantorel::notation {

struct FontCheckResult {
    QStringList missing;   // faces neither installed nor installable, as first spelt in the document
    int recordsChanged = 0;
};

// The font check when a document is opened (`CheckFonts`). The records are read
// in the order of their y; every face a record names that is not installed is
// installed from the program's "Fonts" folder if the list names it, and the
// faces that stay missing are reported once ("Msg_FontChecking" /
// "Msg_FontReplace") and replaced in their records: note records get
// "musicsignvtd", all others the system font. A face installed here counts as
// present for the rest of the check. Only the document the cursor is bound to
// (the working copy) is changed; the changed records' drawing caches are
// emptied so they are drawn with the new face.
FontCheckResult CheckFonts(TableCursor& tempdata, const ProgramFolder& folder, UiPort& ui,
                           const std::function<QString(const QString& key)>& tr);

} // namespace kantorel::notation
