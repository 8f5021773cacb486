#pragma once

#include "store/Database.h"

namespace kantorel {

class ProgramFolder;

struct ConversionReport {
    enum Outcome { Converted, RefusedTooNew, Failed };
    Outcome outcome = Failed;
    QString message;              // why it was refused or failed
    double sourceVersion = 0;
    int records = 0;
    int tracks = 0;
    int noteFlagsSet = 0;         // records that became note records
    int anglesCleared = 0;
    int marksReplaced = 0;        // records whose old "f"/"d" marks were renamed
    int spacingRebuilt = 0;       // records whose line spacing moved into the property string
    bool signRewritten = false;   // settings in the old single-character form
    bool templateCopied = false;

    bool converted() const { return outcome == Converted; }
    QString summary() const;
};

// The old line-spacing code: digits 0 to 4 mean 0 to +4, 5 to 9 mean -1 to -5.
int oldSpacingCode(QChar c);

// Rebuilds a document inside a fresh copy of the blank document, so that older
// documents get the current tables and encodings and every document gets new
// record keys and empty drawing caches. Documents newer than this program's
// format are refused and left untouched; so are files that are not documents.
// The given file is replaced atomically only when the conversion succeeded.
ConversionReport ChangDB(const QString& path, const ProgramFolder& folder);

} // namespace kantorel
