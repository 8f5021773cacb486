// Switching the interface language from the Language menu translates every
// caption the user can see at once, Qt's own dialog buttons included.
#include "WindowFixture.h"

#include "services/DelimitedFieldReader.h"
#include "services/LanguageSwitch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace kantorel::test {

namespace {

// Copies every file and folder under from into to, keeping each entry's path relative to from.
// QFile::copy does not replace a file that is already there, and its result is not checked.
void copyFolder(const QString& from, const QString& to)
{
    // mkpath makes every missing parent, so the target folder need not exist beforehand.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // relativeFilePath maps a source such as from/en/language.ini to to/en/language.ini.
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
    }
}

// Drops every '&' mnemonic marker and the outer spaces, so "New(&N)..." becomes "New(N)...".
// Captions from different sources can then be compared on their letters alone.
QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&')).trimmed();
}

// Adds the shipped language files to the program folder, rebuilds the window so its Language menu
// offers them, and gives the tests helpers that read back what the window shows.
class LanguageWindow : public WindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp builds a window first, so it is closed and dropped before the language
        // folder is filled in.
        WindowTest::SetUp();
        // The Language menu lists the lang folder as it is when the window is
        // made, so the window is made again once the folder is there.
        window->close();
        window.reset();
        copyFolder(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang"), program.folder().languagesFolder());
        // Collects the union of the keys defined by both shipped languages. rawKeys later uses it
        // to recognise a caption that is still a bare key.
        for (const char* code : {"en", "zh_CN"}) {
            const QString file = QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini").arg(QLatin1String(code));
            // A file that cannot be read yields an empty list, so it adds no keys, and the size
            // check below then fails.
            for (const QString& field : DelimitedFieldReader::readFile(file).value_or(QStringList())) {
                // The key is the text before the first '=', trimmed. A field such as
                // "Cap_PageNum=..." gives Cap_PageNum, while a field without a key is skipped.
                const QString key = field.section(QLatin1Char('='), 0, 0).trimmed();
                if (!key.isEmpty())
                    keys.insert(key);
            }
        }
        // A lower bound that stops the raw-key scan from passing vacuously when the files were not
        // found.
        ASSERT_GT(keys.size(), 50);
        // The new window shares the fixture's program folder, Language object and UI port, so the
        // other tests' checks on ui still apply.
        window = std::make_unique<MainWindow>(program.folder(), language, &ui);
        window->start(QString());
        window->resize(1280, 860);
        window->show();
        // Blocks until the window is on screen, so the captions are read from a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The base teardown runs before Qt's translator is reset.
        WindowTest::TearDown();
        // Qt's texts are the application's: back to English for the other tests.
        installQtTranslation(QString());
    }

    // The reference texts of a shipped language.
    Language shipped(const char* code)
    {
        // Reads the reference texts from the source tree, not from the copied folder the window
        // uses, so a bad copy cannot make expectations match. A failed load is only reported, and
        // l is returned as it is.
        Language l;
        EXPECT_TRUE(l.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini").arg(QLatin1String(code))));
        return l;
    }

    // Every caption a user can see: actions, menus, buttons, labels, list and
    // box items, tabs and column headings, each with where it came from.
    QList<QPair<QString, QString>> visibleCaptions()
    {
        // Each entry pairs a description of where the caption sits with its text. add drops empty
        // texts, so a widget without a tooltip contributes nothing.
        QList<QPair<QString, QString>> out;
        auto add = [&out](const QString& where, const QString& text) {
            if (!text.isEmpty())
                out.append({where, text});
        };
        // Hidden actions and separators are skipped. Action texts pass through plain, but tooltips
        // are kept as they are.
        for (QAction* a : window->findChildren<QAction*>()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            add(QStringLiteral("action %1 text").arg(a->objectName()), plain(a->text()));
            add(QStringLiteral("action %1 tooltip").arg(a->objectName()), a->toolTip());
        }
        for (QAction* top : window->menuBar()->actions())
            add(QStringLiteral("menu title"), plain(top->text()));
        for (QMenu* m : window->findChildren<QMenu*>())
            add(QStringLiteral("menu %1").arg(m->objectName()), plain(m->title()));
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            add(QStringLiteral("button %1").arg(b->objectName()), plain(b->text()));
            add(QStringLiteral("button %1 tooltip").arg(b->objectName()), b->toolTip());
        }
        for (QLabel* l : window->findChildren<QLabel*>())
            add(QStringLiteral("label %1").arg(l->objectName()), l->text());
        for (QListWidget* list : window->findChildren<QListWidget*>()) {
            add(QStringLiteral("list %1 tooltip").arg(list->objectName()), list->toolTip());
            for (int i = 0; i < list->count(); ++i)
                add(QStringLiteral("list %1 item %2").arg(list->objectName()).arg(i), list->item(i)->text());
        }
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            add(QStringLiteral("box %1 tooltip").arg(box->objectName()), box->toolTip());
            // Only the input-style box has its items read; every other combo box contributes just
            // its tooltip.
            if (box->objectName() == QLatin1String("cboInputStyle"))
                for (int i = 0; i < box->count(); ++i)
                    add(QStringLiteral("box %1 item %2").arg(box->objectName()).arg(i), box->itemText(i));
        }
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                add(QStringLiteral("tab %1").arg(i), tabs->tabText(i));
        for (QTreeWidget* tree : window->findChildren<QTreeWidget*>())
            for (int i = 0; i < tree->columnCount(); ++i)
                add(QStringLiteral("column %1").arg(i), tree->headerItem()->text(i));
        return out;
    }

    // Captions that still show a language key the language has a text for.
    QStringList rawKeys()
    {
        // Catches a caption that looks like a prefixed key, such as "Msg_Foo", even when neither
        // language defines it. The anchors require the whole caption to match, so "Msg Foo" or
        // "see Msg_Foo" do not count.
        static const QRegularExpression keyLike(QStringLiteral("^(Err|Msg|Tip|Cfg|Cap)_[A-Za-z0-9_]+$"));
        QStringList out;
        // A caption is flagged when it equals a known key whose text differs from it. For example,
        // if an item read "NumberKeys" and that key's text is something else, the item is reported
        // with its origin.
        for (const auto& [where, text] : visibleCaptions()) {
            // A key whose text is the key itself in other letters ("Page" for
            // " page") reads right either way.
            const bool known = keys.contains(text)
                               && language.lookup(text).trimmed().compare(text, Qt::CaseInsensitive) != 0;
            if (known || keyLike.match(text).hasMatch())
                out << where + QStringLiteral(": ") + text;
        }
        return out;
    }

    // The window's captions equal the language's texts.
    void expectCaptions(const Language& l, const char* code)
    {
        // Each action in the table with a non-empty caption key must exist. Its text must equal
        // the looked-up caption exactly, '&' included.
        for (const ActionDef& d : actionTable()) {
            if (!*d.captionKey)
                continue;
            QAction* a = window->action(QString::fromLatin1(d.id));
            ASSERT_NE(a, nullptr) << d.id;
            const QString caption = l.lookup(QString::fromUtf8(d.captionKey));
            EXPECT_EQ(a->text(), caption) << code << ' ' << d.id;
            // A command brought later says so after its caption.
            if (*d.tipKey && !d.later)
                EXPECT_EQ(a->toolTip(), l.lookup(QString::fromUtf8(d.tipKey))) << code << ' ' << d.id;
            else
                EXPECT_TRUE(a->toolTip().startsWith(plain(caption))) << code << ' ' << d.id;
        }
        // Only the presence of each of the eight titles among the menu bar's entries is checked,
        // not their order.
        for (MenuId m : {MenuId::File, MenuId::Edit, MenuId::Insert, MenuId::Option, MenuId::View, MenuId::Play,
                         MenuId::EditorTools, MenuId::Language}) {
            const QString title = l.lookup(QString::fromUtf8(menuTitleKey(m)));
            bool found = false;
            for (QAction* top : window->menuBar()->actions())
                found = found || top->text() == title;
            EXPECT_TRUE(found) << code << " menu " << title.toStdString();
        }
        // The first kLayerCount items of the layer list must read the layer keys' texts, index by
        // index.
        auto* layers = window->findChild<QListWidget*>(QStringLiteral("lstLayer"));
        ASSERT_NE(layers, nullptr);
        for (int i = 0; i < kLayerCount; ++i)
            EXPECT_EQ(layers->item(i)->text(), l.lookup(QString::fromLatin1(kLayerKeys[i]))) << code << " layer " << i;
        auto* pages = window->findChild<QListWidget*>(QStringLiteral("lstpage"));
        ASSERT_NE(pages, nullptr);
        ASSERT_GE(pages->count(), 1);
        // The first page item is the Cap_PageNum text with [VAL] filled with 1.
        EXPECT_EQ(pages->item(0)->text(),
                  Language::fillPlaceholders(l.lookup(QStringLiteral("Cap_PageNum")), {{QStringLiteral("[VAL]"), QStringLiteral("1")}}))
            << code;
        EXPECT_EQ(pages->toolTip(), l.lookup(QStringLiteral("Tip_Pages"))) << code;
        EXPECT_EQ(window->findChild<QAbstractButton*>(QStringLiteral("optWord"))->text(), l.lookup(QStringLiteral("Word"))) << code;
        EXPECT_EQ(window->findChild<QAbstractButton*>(QStringLiteral("optNote"))->text(), l.lookup(QStringLiteral("Note"))) << code;
        auto* style = window->findChild<QComboBox*>(QStringLiteral("cboInputStyle"));
        ASSERT_NE(style, nullptr);
        // Items 0 and 2 of the input-style box are compared with their keys' texts.
        EXPECT_EQ(style->itemText(0), l.lookup(QStringLiteral("NumberKeys"))) << code;
        EXPECT_EQ(style->itemText(2), l.lookup(QStringLiteral("FreeInput"))) << code;
    }

    // Keys defined by either shipped language, filled once in SetUp and read by rawKeys.
    QSet<QString> keys;
};

} // namespace

TEST_F(LanguageWindow, TheLanguageMenuRetranslatesEveryVisibleCaption)
{
    // The language actions are named after the language folders' codes, so these exist only
    // because SetUp copied en and zh_CN.
    QAction* en = window->findChild<QAction*>(QStringLiteral("actLanguage_en"));
    QAction* zh = window->findChild<QAction*>(QStringLiteral("actLanguage_zh_CN"));
    ASSERT_NE(en, nullptr);
    ASSERT_NE(zh, nullptr);
    // Before any language is loaded the captions are keys.
    EXPECT_EQ(window->action(QStringLiteral("actNew"))->text(), QStringLiteral("New(&N)..."));

    // Triggering an action must check only that language and record it as the current one in the
    // program folder.
    en->trigger();
    EXPECT_TRUE(en->isChecked());
    EXPECT_FALSE(zh->isChecked());
    EXPECT_EQ(LanguageSwitch::current(program.folder()), QStringLiteral("en"));
    expectCaptions(shipped("en"), "en");
    // The flagged captions are joined into one string, so a failure lists every leftover key with
    // its origin.
    EXPECT_EQ(rawKeys().join(QLatin1Char('\n')).toStdString(), "");

    // Switching again from English checks that a second switch also reaches every caption.
    zh->trigger();
    EXPECT_TRUE(zh->isChecked());
    EXPECT_FALSE(en->isChecked());
    EXPECT_EQ(LanguageSwitch::current(program.folder()), QStringLiteral("zh_CN"));
    const Language chinese = shipped("zh_CN");
    expectCaptions(chinese, "zh_CN");
    EXPECT_EQ(rawKeys().join(QLatin1Char('\n')).toStdString(), "");
    // The Chinese captions really differ from the English ones.
    EXPECT_EQ(window->action(QStringLiteral("actNew"))->text(), QStringLiteral("新建(&N)..."));
    // The language menu names each language in its own words, whatever is shown.
    EXPECT_EQ(en->text(), QStringLiteral("English"));
    // The language names are the same as before the switch, even though the interface is now
    // Chinese.
    EXPECT_EQ(zh->text(), QStringLiteral("简体中文"));
}

TEST_F(LanguageWindow, QtDialogButtonsFollowTheLanguage)
{
    // Qt's own Chinese catalogue must be installed, or its dialog buttons stay English whatever
    // the application does.
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFile::exists(qm))
        GTEST_SKIP() << "Qt's Chinese translation is not installed here";

    struct Case {
        const char* action;
        QString cancel;
        QString ok;
    };
    // Chinese, English, then Chinese again, so switching back in both directions is covered, not
    // just the first switch.
    const Case cases[] = {
        {"actLanguage_zh_CN", QStringLiteral("取消"), QStringLiteral("确定")},
        {"actLanguage_en", QStringLiteral("Cancel"), QStringLiteral("OK")},
        {"actLanguage_zh_CN", QStringLiteral("取消"), QStringLiteral("确定")},
    };
    for (const Case& c : cases) {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr) << c.action;
        a->trigger();
        // Boxes made after the switch.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                        QMessageBox::Ok | QMessageBox::Cancel, window.get());
        ASSERT_NE(box.button(QMessageBox::Cancel), nullptr);
        EXPECT_EQ(plain(box.button(QMessageBox::Cancel)->text()), c.cancel) << c.action;
        EXPECT_EQ(plain(box.button(QMessageBox::Ok)->text()), c.ok) << c.action;
        // A parentless button box shows that the translation is application-wide, not tied to the
        // window.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(plain(buttons.button(QDialogButtonBox::Cancel)->text()), c.cancel) << c.action;
    }
}

// An untitled document made before a switch stays untitled after it: its tab
// reads in the new language and Save asks for a file name instead of writing
// to a file named after the old language's "untitled" text.
TEST_F(LanguageWindow, AnUntitledDocumentStaysUntitledAcrossASwitch)
{
    // The temporary directory becomes the current one, so any file written under a bare "untitled"
    // name would land there and be seen by entryList below.
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // Back restores the previous directory on every exit, including a failed ASSERT. Being
    // declared after cwd, it is destroyed first, before the temporary directory is removed.
    struct Back {
        QString dir;
        ~Back() { QDir::setCurrent(dir); }
    } back{before};

    window->findChild<QAction*>(QStringLiteral("actLanguage_en"))->trigger();
    trigger("actNew"); // a second untitled document, made in English
    // Two documents: the one the window starts with and the one just made in English.
    ASSERT_EQ(window->session().count(), 2);
    window->findChild<QAction*>(QStringLiteral("actLanguage_zh_CN"))->trigger();
    const Language chinese = shipped("zh_CN");
    const QString untitled = chinese.lookup(QStringLiteral("UnTitle"));

    // lstOpenFile0 and lstOpenFile1 select the first and second document, so both are checked
    // after the switch.
    for (int tab : {0, 1}) {
        auto* button = window->findChild<QPushButton*>(QStringLiteral("lstOpenFile%1").arg(tab));
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_EQ(window->session().currentIndex(), tab);
        EXPECT_TRUE(window->session().isUntitled()) << tab;
        EXPECT_EQ(button->toolTip().toStdString(), untitled.toStdString()) << tab;
        EXPECT_TRUE(window->windowTitle().startsWith(chinese.lookup(QStringLiteral("UnSaveDoc")))) << tab;

        // proposedNames is cleared on each pass, so a size of 1 means Save asked for a name
        // exactly once for this tab.
        ui.proposedNames.clear();
        trigger("actSave"); // nothing chosen in the save dialog
        EXPECT_EQ(ui.proposedNames.size(), 1) << "Save did not ask for a name on tab " << tab;
        // An empty listing means Save wrote nothing into the working directory.
        EXPECT_EQ(QDir(cwd.path()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString(), "") << tab;
    }
}

// A language the lang folder does not offer is refused with a message; the
// captions stay as they were.
TEST_F(LanguageWindow, AnUnofferedLanguageChangesNothing)
{
    // English is loaded first, so the caption and file bytes captured next are a known state.
    window->findChild<QAction*>(QStringLiteral("actLanguage_en"))->trigger();
    const QString before = window->action(QStringLiteral("actNew"))->text();
    const QByteArray file = readAll(program.folder().languageFile());
    ui.messages.clear();
    // A path-like name and a code with no folder are both refused, each with one message, which
    // accounts for the two counted below.
    EXPECT_FALSE(window->switchLanguage(QStringLiteral("../../etc")));
    EXPECT_FALSE(window->switchLanguage(QStringLiteral("fr")));
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(window->action(QStringLiteral("actNew"))->text(), before);
    // The stored language file is byte-for-byte unchanged, and the current language is still
    // English.
    EXPECT_EQ(readAll(program.folder().languageFile()), file);
    EXPECT_EQ(LanguageSwitch::current(program.folder()), QStringLiteral("en"));
}

} // namespace kantorel::test
