/*
 * Maps a family name and a style to a font file and face index for measuring text. One
 * process-wide registry, guarded by a single mutex that the public lookups take, holds every face
 * it has learned: faces of files registered by path and read with FreeType, faces of a fixed CJK
 * file, and faces fontconfig lists for a family on first request. Lookups go through familyFaces
 * and bestStyle, and a miss falls back to fontconfig's sorted families. Answers are cached per
 * family and style, and registering a file clears those caches.
 */
#include "measure/FaceFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <iterator>
#include <list>
#include <mutex>

namespace kantorel::faces {

namespace {

// The CJK face text falls back to, where Debian installs it: known by file so
// that lyrics and titles in it are measured without asking the font configuration.
constexpr const char* kFallbackCjkFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

constexpr int kRegular = 80; // the font configuration's weight of a regular face

// A weight of the font configuration on the 100-900 scale of font styles.
int qtWeight(int fc)
{
    struct Step {
        int fc, weight;
    };
    static constexpr Step steps[] = {{0, 100},   {40, 200},  {50, 300},  {75, 350},  {80, 400},
                                     {100, 500}, {180, 600}, {200, 700}, {205, 800}, {210, 900}};
    // Linear interpolation between neighbouring steps: fc 90 lies between 80 → 400 and 100 → 500,
    // giving 400 + 10 × 100 / 20 = 450; integer division drops fractions, and anything above 210
    // ends at 900.
    for (std::size_t i = 1; i < std::size(steps); ++i) {
        if (fc <= steps[i].fc) {
            const Step& a = steps[i - 1];
            const Step& b = steps[i];
            return a.weight + (fc - a.fc) * (b.weight - a.weight) / (b.fc - a.fc);
        }
    }
    return 900;
}

// Faces live in a std::list, so the pointers kept in the hashes stay valid as faces are added.
// Only faces read from files are indexed in byFamily; fontconfig's faces are reached through
// systemFamilies.
struct Registry {
    std::mutex lock;
    std::list<FaceFile> faces; // stable addresses
    QHash<QString, QList<const FaceFile*>> byFamily; // case-folded family
    QHash<QString, QStringList> files;                // canonical path -> families
    bool cjkKnown = false;
    bool fcStarted = false;
    // Empty lists are cached too, so fontconfig is asked only once about a family it lacks.
    QHash<QString, QList<const FaceFile*>> systemFamilies; // case-folded family -> faces, asked once
    QHash<QString, const FaceFile*> primary;               // family|style -> face
    QHash<QString, QList<const FaceFile*>> fallbacks;      // family|style -> faces
    QString firstFamily;                                   // the alphabetically first installed family
    bool firstFamilyKnown = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString fold(const QString& family) { return family.toCaseFolded(); }

QString styleKey(const QString& family, bool bold, bool italic)
{
    // The folded family is joined with a digit 0-3, bold adding 1 and italic 2: "Serif" bold
    // italic gives "serif|3".
    return fold(family) + QLatin1Char('|') + QChar(u'0' + (bold ? 1 : 0) + (italic ? 2 : 0));
}

const FaceFile* addFace(Registry& r, FaceFile f)
{
    r.faces.push_back(std::move(f));
    const FaceFile* p = &r.faces.back();
    r.byFamily[fold(p->family)].append(p);
    return p;
}

// Reads the faces of a file with FreeType: family and style as the file states them.
QStringList readFile(Registry& r, const QString& path)
{
    // Files are known by canonical path, so links to one file share an entry; a missing file gives
    // an empty path and an empty answer, and a file read before answers from the cache.
    const QString key = QFileInfo(path).canonicalFilePath();
    if (key.isEmpty())
        return {};
    if (const auto it = r.files.constFind(key); it != r.files.constEnd())
        return *it;
    FT_Library lib = nullptr;
    // A failed FreeType start caches nothing, so the file is tried again on the next call.
    if (FT_Init_FreeType(&lib) != 0)
        return {};
    QStringList families;
    const QByteArray file = QFile::encodeName(key);
    FT_Long count = 1;
    for (FT_Long i = 0; i < count; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, file.constData(), i, &face) != 0)
            break;
        // count starts at 1 and takes the face count from the first face, so every face of a
        // collection is read; the first face that fails to open ends the loop.
        count = face->num_faces;
        // Only scalable faces with a family name are kept, their weight just 400 or 700 from the
        // bold flag.
        if (face->family_name && FT_IS_SCALABLE(face)) {
            FaceFile f;
            f.path = file;
            f.index = int(i);
            f.family = QString::fromUtf8(face->family_name);
            f.bold = face->style_flags & FT_STYLE_FLAG_BOLD;
            f.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
            f.weight = f.bold ? 700 : 400;
            families << f.family;
            addFace(r, std::move(f));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    families.removeDuplicates();
    r.files.insert(key, families);
    return families;
}

void knowCjkFace(Registry& r)
{
    if (r.cjkKnown)
        return;
    // The flag is set before reading, so a missing file is not looked for again.
    r.cjkKnown = true;
    for (const char* path : kFallbackCjkFiles) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            readFile(r, QString::fromLatin1(path));
    }
}

// The face of a family closest to a style: the slant first, then the weight,
// as the font database picks among a family's styles.
const FaceFile* bestStyle(const QList<const FaceFile*>& faces, bool bold, bool italic)
{
    const FaceFile* best = nullptr;
    int bestScore = 0;
    const int weight = bold ? 700 : 400;
    for (const FaceFile* f : faces) {
        // Slant outweighs stretch, which outweighs weight: asked for bold upright, an upright
        // regular face of normal stretch scores 300 and beats an italic bold one at 100000; equal
        // scores keep the earlier face, and an empty list gives null.
        const int score = (f->italic != italic ? 100000 : 0) + std::abs(f->stretch - 100) * 1000 + std::abs(f->weight - weight);
        if (!best || score < bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

void startFontConfig(Registry& r)
{
    if (!r.fcStarted) {
        FcInit();
        r.fcStarted = true;
    }
}

// The installed faces of a family as the system lists them (any of the names a
// font gives its family), or an empty list.
const QList<const FaceFile*>& systemFamily(Registry& r, const QString& family)
{
    const QString key = fold(family);
    if (const auto it = r.systemFamilies.constFind(key); it != r.systemFamilies.constEnd())
        return *it;
    startFontConfig(r);
    QList<const FaceFile*> found;
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTFORMAT, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        // The drawing side keeps the Type 1 copy of a face that is installed in
        // several formats, whose line metrics are FreeType's: list those first.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                FcChar8* format = nullptr;
                int index = 0, weight = kRegular, slant = 0, width = 100;
                // Values fontconfig lacks keep their defaults: regular weight, upright slant,
                // normal width and face 0.
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                    continue;
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
                FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
                FcPatternGetInteger(set->fonts[i], FC_WIDTH, 0, &width);
                const bool type1 = FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch
                                   && qstrcmp(reinterpret_cast<const char*>(format), "Type 1") == 0;
                if (type1 != (pass == 0))
                    continue;
                FaceFile f;
                f.path = QByteArray(reinterpret_cast<const char*>(file));
                // Only the low 16 bits of fontconfig's index are kept as the face number.
                f.index = index & 0xffff;
                // The face is stored under the name asked for, not the file's own family name.
                f.family = family;
                f.weight = qtWeight(weight);
                // Bold starts at fontconfig weight 180, which qtWeight maps to 600.
                f.bold = f.weight >= 600;
                f.italic = slant != FC_SLANT_ROMAN;
                f.stretch = width;
                r.faces.push_back(std::move(f));
                found.append(&r.faces.back());
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return *r.systemFamilies.insert(key, found);
}

// The families the system offers for a family name, best first, as the drawing
// side asks for its fallbacks: the name, the style, the user's language.
QStringList sortedFamilies(Registry& r, const QString& family, bool italic)
{
    startFontConfig(r);
    QStringList out;
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8*>(name.constData());
    FcPatternAdd(pattern, FC_FAMILY, value, FcTrue);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // An empty name gets no language; otherwise the default language, taken by running
    // FcDefaultSubstitute on an empty pattern, is added so that it weighs in the sort.
    if (!family.isEmpty()) {
        FcPattern* dummy = FcPatternCreate();
        FcDefaultSubstitute(dummy);
        FcChar8* lang = nullptr;
        if (FcPatternGetString(dummy, FC_LANG, 0, &lang) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, lang);
        FcPatternDestroy(dummy);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (set) {
        // seen starts with the asked name, so only other families are listed, each once regardless
        // of case.
        QStringList seen{fold(family)};
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* v = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &v) != FcResultMatch)
                continue;
            const QString f = QString::fromUtf8(reinterpret_cast<const char*>(v));
            if (!seen.contains(fold(f))) {
                seen << fold(f);
                out << f;
            }
        }
        FcFontSetDestroy(set);
    }
    return out;
}

// The faces of a family wherever they are: registered, the CJK face, or the system's.
QList<const FaceFile*> familyFaces(Registry& r, const QString& family)
{
    // The CJK file is read before the lookup so its family can be found by name; a registered
    // family hides system faces of the same name.
    knowCjkFace(r);
    const auto it = r.byFamily.constFind(fold(family));
    if (it != r.byFamily.constEnd())
        return *it;
    return systemFamily(r, family);
}

QString firstInstalledFamily(Registry& r)
{
    if (r.firstFamilyKnown)
        return r.firstFamily;
    r.firstFamilyKnown = true;
    startFontConfig(r);
    QStringList names;
    for (auto it = r.byFamily.cbegin(); it != r.byFamily.cend(); ++it)
        names << it.value().first()->family;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* v = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &v) == FcResultMatch)
                names << QString::fromUtf8(reinterpret_cast<const char*>(v));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // The comparison ignores case; of names equal but for case, the first seen stays, and no names
    // leave the result empty.
    for (const QString& n : names) {
        if (r.firstFamily.isEmpty() || n.compare(r.firstFamily, Qt::CaseInsensitive) < 0)
            r.firstFamily = n;
    }
    return r.firstFamily;
}

const FaceFile* resolve(Registry& r, const QString& family, bool bold, bool italic)
{
    if (family.isEmpty()) {
        const QString first = firstInstalledFamily(r);
        return first.isEmpty() ? nullptr : bestStyle(familyFaces(r, first), bold, italic);
    }
    if (const FaceFile* f = bestStyle(familyFaces(r, family), bold, italic))
        return f;
    // When the family has no faces, the families fontconfig ranks for the name are tried in order,
    // and the first with any face wins.
    for (const QString& other : sortedFamilies(r, family, italic)) {
        if (const FaceFile* f = bestStyle(familyFaces(r, other), bold, italic))
            return f;
    }
    return nullptr;
}

} // namespace

QStringList registerFaceFile(const QString& path)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // A file read before returns its earlier families, yet the caches are still cleared;
    // systemFamilies is kept.
    const QStringList families = readFile(r, path);
    // A face registered now can change what earlier names resolved to.
    r.primary.clear();
    r.fallbacks.clear();
    r.firstFamilyKnown = false;
    return families;
}

QStringList registerFaceFolder(const QString& folder)
{
    QStringList families;
    const QDir dir(folder);
    // Each file is registered separately, taking the lock and clearing the caches once per file.
    for (const QString& name : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name))
        families << registerFaceFile(dir.filePath(name));
    families.removeDuplicates();
    return families;
}

const FaceFile* primaryFace(const QString& family, bool bold, bool italic)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const QString key = styleKey(family, bold, italic);
    if (const auto it = r.primary.constFind(key); it != r.primary.constEnd())
        return *it;
    // Null answers are cached too, so a family that resolves to nothing is not looked up again
    // until the next registration.
    return *r.primary.insert(key, resolve(r, family, bold, italic));
}

const QList<const FaceFile*>& fallbackFaces(const QString& family, bool bold, bool italic)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const QString key = styleKey(family, bold, italic);
    if (const auto it = r.fallbacks.constFind(key); it != r.fallbacks.constEnd())
        return *it;
    QList<const FaceFile*> list;
    // For each other family fontconfig ranks for the name, the face nearest the style is added;
    // families with no face are skipped.
    const QString name = family.isEmpty() ? firstInstalledFamily(r) : family;
    for (const QString& other : sortedFamilies(r, name, italic)) {
        if (const FaceFile* f = bestStyle(familyFaces(r, other), bold, italic))
            list.append(f);
    }
    return *r.fallbacks.insert(key, list);
}

bool hasFamily(const QString& family)
{
    if (family.isEmpty())
        return false;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // A miss caches fontconfig's empty answer, but a family registered later is still found, since
    // registered faces are looked up first.
    return !familyFaces(r, family).isEmpty();
}

} // namespace kantorel::faces
