// Documents and program files as they may arrive from elsewhere: pages with
// gaps, a remembered page past the end, a huge title, a missing language
// file, a damaged shortcut-key file.
#include "WindowFixture.h"

#include "services/LanguageSwitch.h"
#include "services/ShortcutKeyEditor.h"
#include "services/ShortcutKeys.h"
#include "store/TableCursor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

namespace kantorel::test {

namespace {

// Adds records to a document file: one per (page, text).
void addRecords(const QString& path, const QList<Record>& records)
{
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    c.query(Query::MemTop1);
    for (const Record& r : records) {
        c.addNew();
        writeRecordFields(c, r);
        ASSERT_TRUE(c.update());
    }
    c.unbind();
}

Record lyric(int page, const QString& text)
{
    Record r;
    r.t = 2;
    r.p = page;
    r.datap = text;
    r.x = 1500;
    r.y = 3000;
    r.w = 6000;
    r.h = 3400;
    r.fn = QStringLiteral("Sans");
    r.fs = 12;
    return r;
}

QList<Record> allRecords(TableCursor& c)
{
    QList<Record> out;
    for (c.query(Query::MemAll); !c.eof(); c.moveNext())
        out << readRecord(c);
    return out;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
    }
}

class BadInput : public WindowTest {
protected:
    QListWidget* pageList() { return window->findChild<QListWidget*>(QStringLiteral("lstpage")); }
    // Opens a file through the File menu.
    void openFile(const QString& path)
    {
        ui.openFiles = {path};
        trigger("actOpen");
    }
    // The page list and the page shown agree on `page`, which has these texts.
    void expectShown(int page, const QStringList& texts)
    {
        EXPECT_EQ(window->session().currentPage(), page);
        EXPECT_EQ(pageList()->currentRow(), page);
        QStringList shown;
        for (const Record& r : records())
            shown << r.datap;
        EXPECT_EQ(shown, texts) << "page " << page;
        canvas()->repaint();
    }
};

} // namespace

// Records on pages 0, 3 and 7 only: eight pages, the five between them empty
// and each of them reachable from the page list.
TEST_F(BadInput, GapsBetweenPagesAreEmptyPagesInTheList)
{
    const QString path = program.newDocument(QStringLiteral("gaps.krm"));
    addRecords(path, {lyric(0, QStringLiteral("zero")), lyric(3, QStringLiteral("three")), lyric(7, QStringLiteral("seven"))});
    openFile(path);
    ASSERT_EQ(window->session().pageCount(), 8);
    ASSERT_EQ(pageList()->count(), 8);

    const QList<QPair<int, QStringList>> pages = {
        {1, {}}, {2, {}}, {3, {QStringLiteral("three")}}, {4, {}}, {5, {}}, {6, {}},
        {7, {QStringLiteral("seven")}}, {0, {QStringLiteral("zero")}}};
    for (const auto& [page, texts] : pages) {
        pageList()->setCurrentRow(page);
        expectShown(page, texts);
    }
    // An empty page in the middle can be deleted: the later records move up.
    pageList()->setCurrentRow(5);
    trigger("actPageDelete");
    EXPECT_EQ(window->session().pageCount(), 7);
    pageList()->setCurrentRow(6);
    expectShown(6, {QStringLiteral("seven")});
}

// A remembered page past the document's end shows the last page.
TEST_F(BadInput, ARememberedPagePastTheEndShowsTheLastPage)
{
    const QString a = program.newDocument(QStringLiteral("a.krm"));
    addRecords(a, {lyric(0, QStringLiteral("a0")), lyric(2, QStringLiteral("a2"))});
    const QString b = program.newDocument(QStringLiteral("b.krm"));
    addRecords(b, {lyric(0, QStringLiteral("b0"))});
    openFile(a);
    openFile(b);
    ASSERT_EQ(window->session().count(), 3);
    auto tab = [this](int i) { return window->findChild<QPushButton*>(QStringLiteral("lstOpenFile%1").arg(i)); };

    // The view state of a (as kept while another document is shown) names page 40.
    tab(1)->click();
    ASSERT_EQ(window->session().currentIndex(), 1);
    window->session().viewState().page = 40;
    tab(2)->click();
    ASSERT_EQ(window->session().currentIndex(), 2);
    ASSERT_TRUE(ViewState::parse(window->session().viewStates().value(1)).page == 40);

    tab(1)->click();
    ASSERT_EQ(window->session().currentIndex(), 1);
    EXPECT_EQ(window->session().pageCount(), 3);
    expectShown(2, {QStringLiteral("a2")});
    EXPECT_EQ(pageList()->count(), 3);
    // The pages before it are still reached.
    pageList()->setCurrentRow(0);
    expectShown(0, {QStringLiteral("a0")});
}

// A title of a megabyte opens, is drawn, and is saved as it came.
TEST_F(BadInput, AHugeTitleOpensDrawsAndSavesUnchanged)
{
    QString text;
    text.reserve(1 << 20);
    int line = 0;
    while (text.size() < (1 << 20)) {
        text += QStringLiteral("Spring Song, verse %1: the river runs under the bridge 春江水暖").arg(line++);
        text += QStringLiteral("\r\n");
    }
    Record title;
    title.t = 0;
    title.p = 0;
    title.bak = QStringLiteral("JJ0,BT,title");
    title.datap = text;
    title.x = 1000;
    title.y = 800;
    title.w = 11000;
    title.h = 1600;
    title.fn = QStringLiteral("Sans");
    title.fs = 20;
    const QString path = program.newDocument(QStringLiteral("huge.krm"));
    addRecords(path, {title});
    openFile(path);
    ASSERT_EQ(window->session().currentPath(), path);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap.size(), text.size());
    canvas()->repaint();
    QApplication::processEvents();
    const PageDrawResult& drawn = window->pageView().lastDrawing();
    EXPECT_TRUE(drawn.status) << drawn.status.message.toStdString();
    EXPECT_GE(drawn.rendered + drawn.replayed, 1);

    const QString saved = program.path(QStringLiteral("huge-saved.krm"));
    ui.saveFiles = {UiPort::SaveChoice{saved, 0}};
    trigger("actSaveAs");
    ASSERT_TRUE(QFileInfo::exists(saved));
    TableCursor c;
    ASSERT_TRUE(c.bind(saved));
    const QList<Record> back = allRecords(c);
    c.unbind();
    QList<Record> titles;
    for (const Record& r : back)
        if (r.bak.contains(QStringLiteral("BT")))
            titles << r;
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(titles[0].datap == text) << "saved title differs; size " << titles[0].datap.size();
    EXPECT_EQ(titles[0].bak, title.bak);
}

namespace {

// The language chooser at start-up, closed without a choice.
class NoChoiceUi : public FakeUi {
public:
    int shown = 0;
    std::optional<QString> chooseLanguage(const QList<LanguageFolders::Choice>&) override
    {
        ++shown;
        return std::nullopt;
    }
};

} // namespace

// Without a language file (or with an empty one) the first start shows the
// chooser; closed without a choice, the default language is taken, or the
// first offered when the default is not there, or none at all.
TEST(StartLanguage, AMissingOrEmptyLanguageFileFallsBackToADefault)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> languageFile; // nothing: no file
        QStringList folders;                    // languages in the lang folder
        QString expected;                       // the language taken, empty: none
        const char* tips;                       // the text of Msg_Tips then
    };
    const QString zh = QStringLiteral("zh_CN");
    const QString en = QStringLiteral("en");
    const Case cases[] = {
        {"missing", std::nullopt, {en, zh}, zh, "提示"},
        {"empty", QByteArray(), {en, zh}, zh, "提示"},
        {"blanks", QByteArray(" \r\n\t \r\n"), {en, zh}, zh, "提示"},
        {"no default", std::nullopt, {en}, en, "Notice"},
        {"no languages", std::nullopt, {}, QString(), "Msg_Tips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder program;
        for (const QString& code : c.folders)
            copyFolder(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/") + code,
                       program.folder().languagesFolder() + QLatin1Char('/') + code);
        QFile::remove(program.folder().languageFile());
        if (c.languageFile)
            writeAll(program.folder().languageFile(), *c.languageFile);

        NoChoiceUi ui;
        Language language;
        LanguageSwitch::prepare(program.folder(), &ui, language);
        EXPECT_EQ(ui.shown, c.folders.isEmpty() ? 0 : 1);
        EXPECT_EQ(LanguageSwitch::current(program.folder()), c.expected);
        EXPECT_EQ(language.lookup(QStringLiteral("Msg_Tips")), QString::fromUtf8(c.tips));
        if (!c.expected.isEmpty())
            EXPECT_EQ(readAll(program.folder().languageFile()),
                      readAll(program.folder().languagesFolder() + QLatin1Char('/') + c.expected + QStringLiteral("/language.ini")));
        // The window starts over it.
        MainWindow window(program.folder(), language, &ui);
        window.start(QString());
        window.show();
        EXPECT_EQ(window.session().count(), 1);
        EXPECT_FALSE(window.action(QStringLiteral("actNew"))->text().isEmpty());
        ui.answers.assign(4, UiPort::Answer::No);
        window.close();
        installQtTranslation(QString());
    }
}

// A shortcut-key file that is too short is not trusted: the default table,
// one message naming the file, and the file left for the next save.
TEST(StartKeys, ADamagedKeyFileGivesTheDefaultsAndOneMessage)
{
    const ShortcutKeys defaults;
    ShortcutKeys custom;
    ASSERT_TRUE(custom.assign(QLatin1Char('Y'), 7));
    ASSERT_NE(custom, defaults);

    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;
        ShortcutFileState state;
        int messages;
    };
    const Case cases[] = {
        {"short", QByteArray(100, '\x01'), ShortcutFileState::Damaged, 1},
        {"empty", QByteArray(), ShortcutFileState::Damaged, 1},
        {"one byte short", QByteArray(ShortcutKeys::kFileSize - 1, '\0'), ShortcutFileState::Damaged, 1},
        {"missing", std::nullopt, ShortcutFileState::Missing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder program;
        const QString path = program.folder().shortcutFile();
        QFile::remove(path);
        if (c.bytes)
            writeAll(path, *c.bytes);
        FakeUi ui;
        ShortcutKeys keys = custom;
        EXPECT_EQ(loadShortcutKeys(keys, path, ui, keyAsText), c.state);
        EXPECT_EQ(keys, defaults);
        ASSERT_EQ(ui.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(ui.messages[0].contains(QLatin1String(kShortcutFileDamagedKey)));
            EXPECT_TRUE(ui.messages[0].contains(QDir::toNativeSeparators(path)));
            EXPECT_EQ(readAll(path), *c.bytes);
        }
    }

    // A whole file is read as it stands, without a word.
    TempProgramFolder program;
    ASSERT_TRUE(custom.save(program.folder().shortcutFile()));
    FakeUi ui;
    ShortcutKeys keys;
    EXPECT_EQ(loadShortcutKeys(keys, program.folder().shortcutFile(), ui, keyAsText), ShortcutFileState::Loaded);
    EXPECT_EQ(keys, custom);
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace kantorel::test
