/*
 * Loads, checks and applies the page setup dialog's values. loadPageSetup reads the header row
 * (title lines, metre, key, tempo, credits, and page size in twips), fills gaps from language
 * texts, then lets the first page's title records override what they hold. applyPageSetup
 * validates, rewrites the header, margins and settings, and optionally deletes and recreates the
 * title records, all in one transaction that is rolled back on a store failure. Key, metre and
 * tempo mark move between the header's indexes and the title records' glyph text through
 * PageSetupLists.
 */
#include "store/NumberText.h"
#include "store/PageSetup.h"

#include "store/DocumentSession.h"
#include "store/Record.h"
#include "measure/TextMeasure.h"

#include <QLocale>

#include <cmath>

namespace kantorel {

namespace {

// Twips per millimetre (1440 / 25.4), so 210 mm gives about 11907 twips.
constexpr double kTwipsPerMm = 56.7;
const QString kCrLf = QStringLiteral("\r\n");
// Music-font glyphs of the time signature in the key line.
const QString kBeatGlyphs = QStringLiteral("efghqjklmnop");
const QString kUnitGlyphs = QStringLiteral("abcd");
// The bak of every title record starts with this prefix, followed by the role name, for example
// kTitleRole + "title".
const QString kTitleRole = QStringLiteral("JJ0,BT,");

QStringList splitLines(QString text)
{
    // CR LF becomes LF first, so both kinds of line end split alike.
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

QString crlfLines(const QString& text) { return splitLines(text).join(kCrLf); }

// A language text with "[R]" line breaks, or the fallback when the key is missing.
QStringList languageLines(const DocumentSession& s, const QString& key, const QString& fallback)
{
    QString text = s.tr(key);
    // An empty text and the key returned unchanged both count as missing. "a[R]b" splits into two
    // lines.
    if (text.isEmpty() || text == key)
        text = fallback;
    return text.split(QStringLiteral("[R]"));
}

std::optional<double> number(const QString& text) { return numberFromText(text); }

// The size boxes may hold "w:w2"; the page size takes the first number.
std::optional<double> firstNumber(const QString& box) { return number(box.section(QLatin1Char(':'), 0, 0)); }

int indexIn(const QStringList& list, const QString& entry)
{
    // Returns -1 when the entry is absent; callers test for it.
    return int(list.indexOf(entry));
}

// The texts of the title records override the header's values where they exist.
void readTitleRecords(DocumentSession& s, PageSetupValues& v)
{
    TableCursor& c = s.cursor();
    if (!c.query(Query::MemTitles))
        return;
    QHash<QString, QString> texts;
    QHash<QString, int> pages;
    for (; !c.eof(); c.moveNext()) {
        const QString bak = c.text(u"bak");
        // MemTitles matches "BT" anywhere in bak; here only the kTitleRole prefix marks a title
        // record.
        if (!bak.startsWith(kTitleRole))
            continue;
        const QString role = bak.mid(kTitleRole.size());
        const int page = c.integer(u"p");
        // The first page's records are the titles; others are stray copies.
        if (pages.contains(role) && pages.value(role) <= page)
            continue;
        // For equal pages the record met first is kept, since <= skips the later ones.
        pages.insert(role, page);
        texts.insert(role, c.text(u"datap"));
    }
    if (texts.contains(QStringLiteral("title")))
        v.title = texts.value(QStringLiteral("title"));
    if (texts.contains(QStringLiteral("subtitle")))
        v.subtitle = texts.value(QStringLiteral("subtitle"));
    if (texts.contains(QStringLiteral("style")))
        v.style = texts.value(QStringLiteral("style"));
    if (texts.contains(QStringLiteral("copyright")))
        v.credits = crlfLines(texts.value(QStringLiteral("copyright")));
    if (texts.contains(QStringLiteral("speedstr")))
        v.tempoWords = texts.value(QStringLiteral("speedstr"));
    if (texts.contains(QStringLiteral("dpai"))) {
        // "1=" key "   " beats glyph, unit glyph; "#" is written "<" and "b" ">".
        const QString line = texts.value(QStringLiteral("dpai"));
        // For example, "1=<F" followed by three spaces and two glyphs gives key "#F", index 8. The
        // last two characters are looked up by position in kBeatGlyphs and kUnitGlyphs.
        if (line.startsWith(QLatin1String("1="))) {
            QString rest = line.mid(2).trimmed();
            QString key = rest.section(QLatin1Char(' '), 0, 0);
            key.replace(QLatin1Char('<'), QLatin1Char('#')).replace(QLatin1Char('>'), QLatin1Char('b'));
            const int k = indexIn(PageSetupLists::keys(), key);
            if (k >= 0)
                v.keyIndex = k;
            // Without a space there is no metre after the key, so only the key is taken. An
            // unknown glyph leaves both metre indexes unchanged.
            if (rest.size() >= 2 && rest.contains(QLatin1Char(' '))) {
                const int b = int(kBeatGlyphs.indexOf(rest[rest.size() - 2]));
                const int u = int(kUnitGlyphs.indexOf(rest[rest.size() - 1]));
                if (b >= 0 && u >= 0) {
                    v.beatsIndex = b;
                    v.beatUnitIndex = u;
                }
            }
        }
    }
    if (texts.contains(QStringLiteral("speed"))) {
        // Tempo mark entry "=" tempo.
        const QString line = texts.value(QStringLiteral("speed"));
        // The text before "=" is the mark and the text after it is the tempo; an empty tempo keeps
        // the header's value.
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0) {
            const QString mark = line.left(eq);
            int m = indexIn(PageSetupLists::tempoMarks(), mark);
            // Two of the marks end with a space, so a trimmed comparison is tried as well; the
            // last match wins.
            if (m < 0) {
                const QStringList marks = PageSetupLists::tempoMarks();
                for (int i = 0; i < marks.size(); ++i)
                    if (marks[i].trimmed() == mark.trimmed())
                        m = i;
            }
            if (m >= 0)
                v.tempoMarkIndex = m;
            const QString tempo = line.mid(eq + 1).trimmed();
            if (!tempo.isEmpty())
                v.tempo = tempo;
        }
    }
}

void makeTitleRecords(DocumentSession& s, const PageSetupValues& v, double pageWidth, double pageHeight, int tempo)
{
    TableCursor& c = s.cursor();
    // Title records on every page are deleted, so copies on later pages go too.
    c.execute(Statement::DeleteTitles);
    const DocumentSettings& st = s.settings();
    const double top = st.marginTop;
    const double left = st.marginLeft;
    const double right = st.marginRight;
    const QString sysFont = s.tr(QStringLiteral("SysFont"));

    QString key = PageSetupLists::keys().value(v.keyIndex);
    // The reverse of the reading in readTitleRecords: "bB" becomes ">B" and "#F" becomes "<F".
    key.replace(QLatin1Char('#'), QLatin1Char('<')).replace(QLatin1Char('b'), QLatin1Char('>'));
    const QString timeGlyphs = QString(kBeatGlyphs.at(std::clamp(v.beatsIndex, 0, 11)))
                               + kUnitGlyphs.at(std::clamp(v.beatUnitIndex, 0, 3));

    // The title sits 10 pixels below the top margin, the subtitle 720 twips below it, and the
    // style 460 twips below that.
    const double titleY = top + 10.0 * twipsPerPixelY();
    const double subtitleY = titleY + 720;
    const double styleY = subtitleY + 460;
    const QString centred = QStringLiteral("1,1,");
    const QString plain = QStringLiteral("0,1,");
    // An x or y of -1 centres the box on the page. A negative value puts the right or bottom edge
    // at its magnitude, so the credits end 350 twips left of marginRight. Any other value is the
    // left or top edge. The title box is at least 3000 twips wide.
    const PlacedText records[] = {
        {kTitleRole + QStringLiteral("title"), v.title, s.tr(QStringLiteral("TitleFont")), 20, -1, titleY, 3000, 0,
         centred},
        {kTitleRole + QStringLiteral("subtitle"), v.subtitle, sysFont, 11, -1, subtitleY, 0, 0, centred},
        {kTitleRole + QStringLiteral("style"), v.style, sysFont, 11, -1, styleY, 0, 0, centred},
        {kTitleRole + QStringLiteral("dpai"), QStringLiteral("1=") + key + QStringLiteral("   ") + timeGlyphs,
         QStringLiteral("KRss"), 13, left + 200, styleY - 460, 0, 0, plain},
        {kTitleRole + QStringLiteral("copyright"), crlfLines(v.credits), sysFont, 11, -(right - 350), styleY - 100,
         0, 0, plain},
        {kTitleRole + QStringLiteral("speed"),
         PageSetupLists::tempoMarks().value(v.tempoMarkIndex) + QLatin1Char('=') + QString::number(tempo),
         QStringLiteral("KRss2"), 10, left + 200, styleY + 600, 0, 0, plain},
        {kTitleRole + QStringLiteral("speedstr"), v.tempoWords, s.tr(QStringLiteral("StyleFont")), 10, left + 1000,
         styleY + 600, 0, 0, plain},
    };
    // An empty text makes no record, so an empty subtitle leaves none.
    for (const PlacedText& r : records)
        addPlacedText(s, r, pageWidth, pageHeight);
}

} // namespace

namespace PageSetupLists {
QStringList beats()
{
    QStringList out;
    // Index i of this list stands for i + 1 beats, the index the header's jiepai tens digit holds.
    for (int i = 1; i <= 12; ++i)
        out << QString::number(i);
    return out;
}
QStringList beatUnits() { return {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")}; }
QStringList keys()
{
    return QStringLiteral("C;#C;bD;D;#D;bE;E;F;#F;bG;G;#G;bA;A;#A;bB;B").split(QLatin1Char(';'));
}
// Two of the marks carry a trailing space, which readTitleRecords allows for.
QStringList tempoMarks() { return {QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k "), QStringLiteral("l ")}; }
} // namespace PageSetupLists

QList<Paper> parsePapers(const QString& cfgPapers)
{
    QList<Paper> out;
    // An entry reads "name:w:h", optionally followed by a fourth and fifth part. "A4:210:297"
    // gives width "210" and height "297"; a fourth part is appended after a colon, as in
    // "210:200". Entries with fewer than three parts are skipped.
    for (const QString& entry : cfgPapers.split(QLatin1Char('|'))) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() < 3)
            continue;
        Paper p;
        p.name = parts[0];
        p.width = parts[1].trimmed();
        p.height = parts[2].trimmed();
        if (parts.size() > 3)
            p.width += QLatin1Char(':') + parts[3].trimmed();
        if (parts.size() > 4)
            p.height += QLatin1Char(':') + parts[4].trimmed();
        // A non-numeric size gives 0 mm, which findPaper matches only against a request of 0.
        p.widthMm = int(std::lround(number(parts[1]).value_or(0)));
        p.heightMm = int(std::lround(number(parts[2]).value_or(0)));
        out.append(p);
    }
    return out;
}

int findPaper(const QList<Paper>& papers, int widthMm, int heightMm)
{
    for (int i = 0; i < papers.size(); ++i) {
        const Paper& p = papers[i];
        // Either orientation matches and the first match wins, so 297 × 210 finds a paper stored
        // as 210 × 297.
        if ((p.widthMm == widthMm && p.heightMm == heightMm) || (p.widthMm == heightMm && p.heightMm == widthMm))
            return i;
    }
    return -1;
}

void choosePaper(PageSetupValues& v, int index)
{
    v.paperIndex = index;
    // An index past the list is the custom entry; loadPageSetup uses papers.size() for it.
    if (index < 0 || index >= v.papers.size())
        return; // the custom entry keeps the sizes entered
    const Paper& p = v.papers[index];
    v.width = v.landscape ? p.height : p.width;
    v.height = v.landscape ? p.width : p.height;
}

void setLandscape(PageSetupValues& v, bool landscape)
{
    // Only a real change swaps, so a second call with the same value does not undo the first.
    if (landscape == v.landscape)
        return;
    v.landscape = landscape;
    std::swap(v.width, v.height);
}

PageSetupValues loadPageSetup(DocumentSession& s)
{
    PageSetupValues v;
    v.papers = parsePapers(s.tr(QStringLiteral("Cfg_Papers")));
    v.customPaperText = s.tr(QStringLiteral("Msg_Customize"));
    const QStringList defaults = languageLines(s, QStringLiteral("HereTitle"),
                                               QStringLiteral("文档标题[R]文档副标题[R]合唱、领唱[R][R]坚定、有力地[R]"));
    const QStringList creditDefaults = languageLines(s, QStringLiteral("HereCopyRight"), QStringLiteral("词:[R]曲:"));

    TableCursor& c = s.cursor();
    QStringList name;
    double pw = 0, ph = 0;
    if (c.query(Query::HeaderAll) && !c.eof()) {
        name = splitLines(c.text(u"name"));
        // The default 31 splits into beats index 3 and unit index 1, which is "4" over "4" in
        // PageSetupLists.
        const int jiepai = c.integer(u"jiepai", 31);
        v.beatsIndex = std::clamp(jiepai / 10, 0, 11);
        v.beatUnitIndex = std::clamp(jiepai % 10, 0, 3);
        // The 17 keys take indexes 0..16.
        v.keyIndex = std::clamp(c.integer(u"diao"), 0, 16);
        // A speed of zero or less leaves v.tempo as PageSetupValues starts it.
        const int speed = c.integer(u"speed");
        if (speed > 0)
            v.tempo = QString::number(speed);
        v.credits = crlfLines(c.text(u"copyright"));
        pw = c.number(u"picw");
        ph = c.number(u"pich");
    }
    auto line = [&](int i) {
        const QString text = name.value(i);
        return text.isEmpty() ? defaults.value(i) : text;
    };
    v.title = line(0);
    // The sample subtitle, performers and tempo words are hints only: a
    // sample left in a box would be printed as if the user had written it.
    v.subtitle = name.value(1);
    v.subtitleHint = defaults.value(1);
    v.style = name.value(2);
    v.styleHint = defaults.value(2);
    const int mark = indexIn(PageSetupLists::tempoMarks(), name.value(3));
    // An unknown or missing mark falls back to index 1.
    v.tempoMarkIndex = mark >= 0 ? mark : 1;
    v.tempoWords = name.value(4);
    v.tempoWordsHint = defaults.value(4);
    if (v.credits.trimmed().isEmpty())
        v.credits = creditDefaults.join(kCrLf);

    // Header sizes are in twips; the dialog shows whole millimetres.
    const int wmm = int(std::lround(pw / kTwipsPerMm));
    const int hmm = int(std::lround(ph / kTwipsPerMm));
    v.width = QString::number(wmm);
    v.height = QString::number(hmm);
    // A square page counts as portrait.
    v.landscape = pw > ph;
    const int paper = findPaper(v.papers, wmm, hmm);
    // When no paper matches, the custom entry one past the list is selected.
    v.paperIndex = paper >= 0 ? paper : int(v.papers.size());
    v.autoBraces = s.settings().autoBraces;
    v.applyToTitles = true;

    // Runs last, so the title records' texts override the header's values.
    readTitleRecords(s, v);
    return v;
}

bool checkPageSetup(DocumentSession& s, const PageSetupValues& v)
{
    UiPort& ui = s.ui();
    if (v.title.trimmed().isEmpty()) {
        ui.message(s.tr(QStringLiteral("Err_TitleEmpty")), s.tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    if (v.credits.trimmed().isEmpty()) {
        ui.message(s.tr(QStringLiteral("Err_CopyRTxtREmpty")), s.tr(QStringLiteral("Msg_Tips")),
                   UiPort::Icon::Warning);
        return false;
    }
    const auto w = firstNumber(v.width);
    const auto h = firstNumber(v.height);
    // Both sizes must lie in (0, 100000] and the tempo in 1..32767. A fractional tempo such as
    // 120.4 passes here and is rounded to 120 when applied. firstNumber checks "210:200" as 210.
    const auto tempo = number(v.tempo);
    // A page needs a size, and the tempo is a whole number of beats per minute.
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 100000 || *h > 100000 || !tempo || *tempo < 1 || *tempo > 32767) {
        ui.message(s.tr(QStringLiteral("Err_InputInvalid")), QStringLiteral("Kantorel"), UiPort::Icon::Warning);
        return false;
    }
    return true;
}

bool addPlacedText(DocumentSession& s, const PlacedText& t, double pageWidth, double pageHeight)
{
    // An empty text gets no record and returns false without touching the store.
    if (t.text.isEmpty())
        return false;
    const TextFace font{t.font, t.size, false, false};
    const QStringList lines = splitLines(t.text);
    double textWidth = 0;
    for (const QString& l : lines)
        textWidth = std::max(textWidth, textWidthTwips(font, l));
    // The height is one line height per line and the width is that of the widest line; the
    // minimums can only enlarge them.
    const double textHeight = lineHeightTwips(font) * double(lines.size());
    const double width = std::max(t.minWidth, textWidth);
    const double height = std::max(t.minHeight, textHeight);
    // On a page 11906 twips wide with a box 3000 wide: -1 gives 4453, -5000 gives 2000 with the
    // right edge at 5000, and 1200 stays 1200. A value of 0 takes the second branch and gives
    // -size.
    auto place = [](double v, double size, double page) {
        if (v == -1)
            return (page - size) / 2;
        if (v <= 0)
            return -v - size;
        return v;
    };
    Record r;
    r.t = int(Layer::Title);
    r.x = float(place(t.x, width, pageWidth));
    r.y = float(place(t.y, height, pageHeight));
    r.w = float(r.x + width);
    r.h = float(r.y + height);
    r.fn = t.font;
    r.fs = t.size;
    r.fc = 0; // the editor's colour, black
    r.datap = t.text;
    // Page 0, the first page, whose title records readTitleRecords treats as the titles.
    r.p = 0;
    r.bak = t.role;
    r.exp = t.properties;
    TableCursor& c = s.cursor();
    // MemTop1 supplies a cursor to append through.
    if (!c.query(Query::MemTop1))
        return false;
    c.addNew();
    writeRecordFields(c, r);
    return bool(c.update());
}

bool applyPageSetup(DocumentSession& s, const PageSetupValues& v)
{
    if (!checkPageSetup(s, v))
        return false;
    // checkPageSetup has passed, so both optionals hold values.
    const double pageWidth = kTwipsPerMm * *firstNumber(v.width);
    const double pageHeight = kTwipsPerMm * *firstNumber(v.height);
    const int tempo = int(std::lround(*number(v.tempo)));
    s.undoSave();

    DocumentSettings& settings = s.settings();
    // The margins are derived first, because makeTitleRecords reads them to place the records.
    settings.deriveMargins(pageWidth, pageHeight);
    settings.autoBraces = v.autoBraces;

    TableCursor& c = s.cursor();
    Database& db = c.database();
    db.begin();
    Status st = c.query(Query::HeaderAll);
    if (st && !c.eof()) {
        const QString name = v.title + kCrLf + v.subtitle + kCrLf + v.style + kCrLf
                             + PageSetupLists::tempoMarks().value(v.tempoMarkIndex) + kCrLf + v.tempoWords + kCrLf;
        // The metre is stored as tens and units: beats index 5 and unit index 2 give 52, which
        // loadPageSetup splits back with /10 and %10.
        const int jiepai = 10 * std::clamp(v.beatsIndex, 0, 11) + std::clamp(v.beatUnitIndex, 0, 3);
        const int diao = std::clamp(v.keyIndex, 0, 16);
        // The staff lines draw the key and metre the settings hold: they take the
        // new ones here, before the caches drawn with the old ones are emptied.
        readHeaderKeyAndMetre(settings, diao, jiepai);
        c.edit();
        c.setField(u"name", name);
        c.setField(u"jiepai", jiepai);
        c.setField(u"diao", diao);
        c.setField(u"speed", tempo);
        c.setField(u"copyright", crlfLines(v.credits));
        c.setField(u"picw", pageWidth);
        c.setField(u"pich", pageHeight);
        st = c.update();
    }
    // With no header row, st keeps the query's success, so titles and settings are still written.
    if (st && v.applyToTitles)
        makeTitleRecords(s, v, pageWidth, pageHeight, tempo);
    if (st)
        st = saveSettings(c, settings);
    if (!st) {
        db.rollback();
        // Reloads the settings from the store, so the in-memory margins, braces, key and metre
        // changed above match the rolled-back document again.
        loadSettings(c, settings);
        s.ui().messageWindow(s.tr(QStringLiteral("Msg_OprTips")), s.tr(QStringLiteral("Err_UnkownSeriousErr")) + kCrLf
                                                                      + st.message);
        return false;
    }
    db.commit();
    // The document name changes only after the commit.
    s.setDocumentName(v.title);
    return true;
}

bool runPageSetup(DocumentSession& s, UiPort& ui)
{
    if (!s.settlePendingEdit())
        return false;
    PageSetupValues v = loadPageSetup(s);
    // A refused value shows the dialog again with everything as entered.
    while (ui.editPageSetup(v)) {
        if (applyPageSetup(s, v))
            return true;
    }
    return false;
}

} // namespace kantorel
