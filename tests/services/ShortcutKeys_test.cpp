/*
 * Tests ShortcutKeys, a table of signed 16-bit little-endian entries indexed by key code and
 * stored as exactly 802 bytes. An entry holds the one-based symbol of a key, and symbolFor returns
 * it zero-based. Only the letters in kAllowedLetters accept a symbol, and lower case maps to upper
 * case. save writes toBytes byte for byte, and load reads the first 802 bytes; any shorter or
 * missing file resets the table to the defaults and returns false.
 */
#include "services/ShortcutKeys.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kantorel {
namespace {

// Gives empty bytes when the file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ShortcutKeys, DefaultTableBytes)
{
    const QByteArray bytes = ShortcutKeys().toBytes();
    // 802 bytes hold 401 two-byte entries, for key codes 0 to 400; all are zero except the four
    // default letters.
    ASSERT_EQ(bytes.size(), 802);
    QByteArray expected(802, '\0');
    // Little-endian entries at 2 × key code: A = 80, D = 81, S = 79, X = 78.
    expected[2 * 'A'] = 80;
    expected[2 * 'D'] = 81;
    expected[2 * 'S'] = 79;
    expected[2 * 'X'] = 78;
    EXPECT_EQ(bytes, expected);
}

TEST(ShortcutKeys, EntriesAreLittleEndianSigned)
{
    ShortcutKeys keys;
    // 0x1234 fits a signed 16-bit entry, so its low byte comes first in the bytes.
    ASSERT_TRUE(keys.assign('M', 0x1234));
    keys.resetCurrent(80); // A becomes -1
    const QByteArray bytes = keys.toBytes();
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * 'M']), 0x34);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * 'M' + 1]), 0x12);
    // -1 is stored as two 0xFF bytes and reads back as -1, so the sign survives the round trip.
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * 'A']), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * 'A' + 1]), 0xFF);
    ShortcutKeys back;
    ASSERT_TRUE(back.fromBytes(bytes));
    EXPECT_EQ(back.entry('A'), -1);
    EXPECT_EQ(back.entry('M'), 0x1234);
    EXPECT_EQ(back, keys);
}

TEST(ShortcutKeys, OnlyTheAllowedLettersTakeAShortcut)
{
    ShortcutKeys keys;
    const ShortcutKeys defaults;
    for (char c : {'Q', 'W', 'E', 'R', 'T', '1', ' ', '['}) {
        // Digits, space, '[' and the note-entry letters Q W E R T are refused, and each refusal
        // leaves the table unchanged.
        EXPECT_FALSE(ShortcutKeys::isAllowed(QChar(c))) << c;
        EXPECT_FALSE(keys.assign(QChar(c), 5)) << c;
    }
    EXPECT_FALSE(keys.assign(QChar(u'中'), 5));
    EXPECT_EQ(keys, defaults);
    for (char c : std::string(ShortcutKeys::kAllowedLetters))
        EXPECT_TRUE(ShortcutKeys::isAllowed(QChar(c))) << c;
    EXPECT_TRUE(keys.assign('y', 5)); // the lower-case key is the same key
    EXPECT_EQ(keys.entry('Y'), 5);
    // 0 and 40000 are both refused, so Y keeps 5.
    EXPECT_FALSE(keys.assign('Y', 0));
    EXPECT_FALSE(keys.assign('Y', 40000));
}

TEST(ShortcutKeys, SecondSymbolOnTheSameLetterReplacesTheFirst)
{
    ShortcutKeys keys;
    ASSERT_TRUE(keys.assign('K', 10));
    ASSERT_TRUE(keys.assign('K', 20));
    // The second assignment overwrites the first: symbolFor gives 20 - 1 = 19, and nothing holds
    // 10 any more.
    EXPECT_EQ(keys.symbolFor('K'), 19);
    EXPECT_EQ(keys.keyFor(20), QChar('K'));
    EXPECT_EQ(keys.keyFor(10), QChar());
}

TEST(ShortcutKeys, ResetCurrentClearsTheFirstKeyHoldingTheSymbol)
{
    ShortcutKeys keys;
    ASSERT_TRUE(keys.assign('B', 7));
    ASSERT_TRUE(keys.assign('N', 7));
    // keyFor returns the first key in code order holding the entry, so B (66) comes before N (78).
    EXPECT_EQ(keys.keyFor(7), QChar('B'));
    keys.resetCurrent(7);
    EXPECT_EQ(keys.entry('B'), -1);
    EXPECT_EQ(keys.symbolFor('B'), -1);
    EXPECT_EQ(keys.keyFor(7), QChar('N'));
    // The second reset clears N, and the third finds nothing to clear.
    keys.resetCurrent(7);
    EXPECT_EQ(keys.keyFor(7), QChar());
    keys.resetCurrent(7); // nothing left: no change
    EXPECT_EQ(keys.entry('N'), -1);
}

TEST(ShortcutKeys, SymbolForGivesTheZeroBasedPaletteSymbol)
{
    ShortcutKeys keys;
    EXPECT_EQ(keys.symbolFor('A'), 79);
    EXPECT_EQ(keys.symbolFor('a'), 79);
    EXPECT_EQ(keys.symbolFor('D'), 80);
    // Z holds 0 in the defaults, and 0 - 1 gives -1, the same answer as for a cleared key.
    EXPECT_EQ(keys.symbolFor('Z'), -1);
    EXPECT_EQ(keys.keyFor(78), QChar('X'));
    keys.clearKey('A');
    EXPECT_EQ(keys.symbolFor('A'), -1);
    keys.resetAll();
    EXPECT_EQ(keys, ShortcutKeys());
}

TEST(ShortcutKeys, SaveAndLoadAreByteExact)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("keys.cfg");
    ShortcutKeys keys;
    ASSERT_TRUE(keys.assign('L', 300));
    ASSERT_TRUE(keys.save(path));
    // The file is exactly the 802 bytes of toBytes.
    EXPECT_EQ(readFile(path), keys.toBytes());
    ShortcutKeys loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded, keys);
}

TEST(ShortcutKeys, ShortOrMissingFileGivesTheDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShortcutKeys changed;
    ASSERT_TRUE(changed.assign('L', 300));

    const QString path = dir.filePath("keys.cfg");
    // An empty file, one 1 byte short of the table (801 bytes) and three bytes all fail, and each
    // resets a changed table to the defaults.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(801, '\x01'), QByteArray("xyz")}) {
        writeFile(path, bytes);
        ShortcutKeys keys = changed;
        EXPECT_FALSE(keys.load(path)) << bytes.size();
        EXPECT_EQ(keys, ShortcutKeys()) << bytes.size();
    }
    ShortcutKeys keys = changed;
    EXPECT_FALSE(keys.load(dir.filePath("missing.cfg")));
    EXPECT_EQ(keys, ShortcutKeys());
}

TEST(ShortcutKeys, LongerFileContributesItsFirst802Bytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShortcutKeys keys;
    ASSERT_TRUE(keys.assign('P', 9));
    const QString path = dir.filePath("keys.cfg");
    // Ten trailing bytes follow a valid table; load ignores them.
    writeFile(path, keys.toBytes() + QByteArray(10, '\x7F'));
    ShortcutKeys loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded, keys);
}

} // namespace
} // namespace kantorel
