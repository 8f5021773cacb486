// The files of the program folder that anyone can edit or damage: the
// recent-document list, the shortcut-key table, the language file and the
// font list. Each is written to the workspace as the input's bytes and read
// as the program reads it at start-up; what the program writes back must read
// back the same.
//
// Input: an option byte (modulo 4: recent documents, shortcut keys, language,
// font list), then the file.

#include "fuzz/FuzzSupport.h"

#include "notation/fonts/FontList.h"
#include "services/Language.h"
#include "services/RecentDocuments.h"
#include "services/ShortcutKeys.h"

using namespace kantorel;

namespace {

void recentDocuments(const QByteArray& bytes)
{
    const fuzz::Workspace& w = fuzz::Workspace::get();
    const QString file = w.writeFile(QStringLiteral("0003.ini"), bytes);
    RecentDocuments recent;
    recent.read(file);
    fuzz::require(recent.paths().size() <= RecentDocuments::kSlots, "more recent documents than slots");
    const QStringList entries = RecentDocuments::readEntries(file);

    // What is saved reads back as saved: only paths the format can hold, at
    // most twenty, none twice.
    const QStringList saved = RecentDocuments::savedList(entries, entries, QStringLiteral("Untitled"));
    fuzz::require(saved.size() <= RecentDocuments::kSavedPaths, "more paths saved than the file keeps");
    const QString out = w.path(QStringLiteral("0003-saved.ini"));
    if (RecentDocuments::write(out, saved)) {
        QStringList writable;
        for (const QString& p : saved) {
            if (!p.contains(u'"') && !p.contains(u'\r') && !p.contains(u'\n'))
                writable << p;
        }
        fuzz::require(RecentDocuments::readEntries(out) == writable, "a saved list reads back differently");
    }
    for (int i = -1; i <= RecentDocuments::kSlots; ++i)
        RecentDocuments::linkCaption(recent.slot(i));
}

void shortcutKeys(const QByteArray& bytes)
{
    ShortcutKeys keys;
    const bool read = keys.fromBytes(bytes);
    fuzz::require(read == (bytes.size() >= ShortcutKeys::kFileSize), "a table read from the wrong length");
    const QByteArray out = keys.toBytes();
    fuzz::require(out.size() == ShortcutKeys::kFileSize, "a table of the wrong length written");
    if (read)
        fuzz::require(out == bytes.left(ShortcutKeys::kFileSize), "a table written differs from the one read");

    const fuzz::Workspace& w = fuzz::Workspace::get();
    ShortcutKeys loaded;
    fuzz::require(loaded.load(w.writeFile(QStringLiteral("keys.cfg"), bytes)) == read, "the file reads otherwise than its bytes");
    fuzz::require(loaded == keys, "the file gives another table than its bytes");
    for (const char* c = ShortcutKeys::kAllowedLetters; *c; ++c) {
        const int symbol = keys.symbolFor(QLatin1Char(*c));
        if (symbol >= 0)
            keys.keyFor(symbol + 1);
    }
}

void language(const QByteArray& bytes)
{
    Language lang;
    lang.load(fuzz::Workspace::get().writeFile(QStringLiteral("language.ini"), bytes));
    for (const char* key : {"Err_FileOpened", "Msg_Tips", "Tip_New", "Cfg_X", "Other", "Err_", "#", "Msg_[V1]"}) {
        const QString k = QString::fromLatin1(key);
        lang.text(k, {{QStringLiteral("[V1]"), QStringLiteral("[V2]")}});
        lang.translateCaption(k);
        // A key the file does not hold shows as itself, so no control loses its text.
        if (!bytes.contains(key))
            fuzz::require(lang.lookup(k) == k, "a key the file lacks does not show as itself");
    }
}

void fontList(const QByteArray& bytes)
{
    const notation::FontList list = notation::FontList::parse(QString::fromUtf8(bytes));
    for (const notation::FontList::Entry& e : list.entries()) {
        fuzz::require(notation::FontList::isPlainFileName(e.file), "the font list names a file outside its folder");
        fuzz::require(!list.fileFor(e.face).isEmpty() || e.file.isEmpty(), "a listed face has no file");
    }
}

} // namespace

KANTOREL_FUZZ_TARGET(programfiles)
{
    const fuzz::Input in(data, size);
    switch (in.options % 4) {
    case 0:
        recentDocuments(in.rest);
        break;
    case 1:
        shortcutKeys(in.rest);
        break;
    case 2:
        language(in.rest);
        break;
    default:
        fontList(in.rest);
        break;
    }
}
