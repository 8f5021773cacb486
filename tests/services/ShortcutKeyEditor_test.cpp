/*
 * Tests ShortcutKeyEditor, which edits the key of one symbol in a ShortcutKeys table held by
 * reference, so pressKey and the reset calls change the caller's keys. text builds its message
 * through the translation function it is given. The tests also cover loadShortcutKeys, which
 * reports Missing, Damaged or Loaded and puts back the defaults unless the load succeeds. Its
 * overload that takes a UI shows a message only for a damaged file.
 */
#include "FakeUi.h"
#include "TestSupport.h"

#include "services/ShortcutKeyEditor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {
// Identity translation, so text() returns message keys as they are and the checks compare keys.
QString keyAsText(const QString& key) { return key; }
} // namespace

TEST(ShortcutKeyEditor, ShowsAssignsAndRefusesKeys)
{
    ShortcutKeys keys; // defaults: A = 80, S = 79, X = 78, D = 81
    // No key holds symbol 5 in the defaults, so the editor has nothing to show.
    ShortcutKeyEditor none(keys, 5);
    EXPECT_EQ(none.text(keyAsText), QStringLiteral("NoShortCutKey"));

    ShortcutKeyEditor editor(keys, 80);
    EXPECT_EQ(editor.shownKey(), QChar(u'A'));
    EXPECT_EQ(editor.text(keyAsText), QStringLiteral("A:SCKeyIs"));

    // Lower-case j is accepted and shown in upper case. symbolFor is zero-based, so entry 80 reads
    // back as 79; A keeps its entry, as resetCurrent shows below.
    EXPECT_TRUE(editor.pressKey(QChar(u'j')));
    EXPECT_EQ(editor.text(keyAsText), QStringLiteral("J:SCKeyIs"));
    EXPECT_EQ(keys.symbolFor(QChar(u'J')), 79);
    EXPECT_TRUE(editor.changed());

    // A note-entry key is refused and the key shown loses its shortcut.
    EXPECT_FALSE(editor.pressKey(QChar(u'Q')));
    EXPECT_EQ(editor.text(keyAsText), QStringLiteral("Err_KeyInvalid"));
    EXPECT_EQ(keys.symbolFor(QChar(u'J')), -1);
    EXPECT_EQ(keys.symbolFor(QChar(u'Q')), -1);
    // A null character is refused as well.
    EXPECT_FALSE(editor.pressKey(QChar()));

    editor.resetCurrent(); // A still inserts 80: the first such key loses it
    EXPECT_EQ(editor.text(keyAsText), QStringLiteral("NoShortCutKey"));
    EXPECT_EQ(keys.symbolFor(QChar(u'A')), -1);

    editor.resetAll();
    EXPECT_EQ(editor.text(keyAsText), QStringLiteral("SCKResetOK"));
    // resetAll puts back the whole default table, and text then reports SCKResetOK.
    EXPECT_EQ(keys, ShortcutKeys());
}

TEST(ShortcutKeyEditor, DamagedFileGivesTheDefaultsAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.cfg"));
    ShortcutKeys keys;
    keys.assign(QChar(u'K'), 12);
    // A missing file still replaces the table: the K assignment is lost and the defaults return.
    EXPECT_EQ(loadShortcutKeys(keys, path), ShortcutFileState::Missing);
    EXPECT_EQ(keys, ShortcutKeys());

    struct Case {
        QByteArray bytes;
        ShortcutFileState state;
    };
    ShortcutKeys custom;
    custom.assign(QChar(u'K'), 12);
    // Empty or garbage content counts as Damaged, an exact table loads, and bytes after the table
    // are ignored.
    const Case cases[] = {
        {QByteArray(), ShortcutFileState::Damaged},
        {QByteArray(100, '\x7f'), ShortcutFileState::Damaged},
        {custom.toBytes(), ShortcutFileState::Loaded},
        {custom.toBytes() + QByteArray(10, 'x'), ShortcutFileState::Loaded},
    };
    for (const Case& c : cases) {
        test::writeAll(path, c.bytes);
        ShortcutKeys k;
        // The M assignment makes each failed load visibly reset the table to the defaults.
        k.assign(QChar(u'M'), 3);
        EXPECT_EQ(loadShortcutKeys(k, path), c.state) << c.bytes.size();
        EXPECT_EQ(k, c.state == ShortcutFileState::Loaded ? custom : ShortcutKeys()) << c.bytes.size();
    }

    // At start-up the user is told about a damaged file, not about a missing one.
    test::FakeUi ui;
    ShortcutKeys k;
    test::writeAll(path, QByteArray(5, 'x'));
    // Exactly one message is shown, starting with the title key and then the error key joined by
    // '|'; the Missing load that follows adds none.
    EXPECT_EQ(loadShortcutKeys(k, path, ui, test::keyAsText), ShortcutFileState::Damaged);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Msg_Tips|Err_KeysFileDamaged"))) << ui.messages[0].toStdString();
    QFile::remove(path);
    EXPECT_EQ(loadShortcutKeys(k, path, ui, test::keyAsText), ShortcutFileState::Missing);
    EXPECT_EQ(ui.messages.size(), 1);
}
