/*
 * Tests DelimitedFieldReader. parse splits text into fields at commas and at line ends, and double
 * quotes can guard commas and spaces. readFile reads UTF-8 with or without a byte order mark.
 * formatField and canWrite write fields so that parse gives them back unchanged. Parameterised
 * cases take their test names from their first member.
 */
#include "services/DelimitedFieldReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kantorel {
namespace {

// One parse input with the fields expected from it; name becomes the suffix of the test name.
struct ParseCase
{
    const char* name;
    const char* text;
    QStringList fields;
};

class DelimitedFieldReaderParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DelimitedFieldReaderParse, GivesTheNonEmptyFields)
{
    EXPECT_EQ(DelimitedFieldReader::parse(QString::fromUtf8(GetParam().text)), GetParam().fields);
}

// Across these cases, \n, \r\n and a lone \r all end a field, and blank or whitespace-only fields
// are dropped. Unquoted fields are trimmed, text after a closing quote up to the next separator is
// discarded, and a quote not at the start of a field is kept as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedFieldReaderParse,
    ::testing::Values(
        ParseCase{"LinesAreFields", "a=1\nb=2\r\nc=3\rd=4", {"a=1", "b=2", "c=3", "d=4"}},
        ParseCase{"UnquotedCommaCuts", "Msg_A=one, two\n", {"Msg_A=one", "two"}},
        ParseCase{"QuotedKeepsCommas", "\"Msg_A=one, two\"\nb", {"Msg_A=one, two", "b"}},
        ParseCase{"BlankFieldsSkipped", ",,a,\n\n\r\n  ,b,,", {"a", "b"}},
        ParseCase{"EmptyQuotedSkipped", "\"\",a", {"a"}},
        ParseCase{"UnquotedTrimmed", "  a = 1 \t\n", {"a = 1"}},
        ParseCase{"QuotedKeepsSpaces", "\" a \"", {" a "}},
        ParseCase{"AfterClosingQuoteIgnored", "\"a,b\"xyz,c", {"a,b", "c"}},
        ParseCase{"UnclosedQuoteEndsAtLineEnd", "\"a,b\nc", {"a,b", "c"}},
        ParseCase{"QuoteInsideUnquoted", "a\"b\",c", {"a\"b\"", "c"}},
        ParseCase{"Chinese", "Msg_Tips=提示，注意\n", {"Msg_Tips=提示，注意"}},
        ParseCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelimitedFieldReader, ReadsUtf8WithOrWithoutByteOrderMark)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same content is written without and with the three-byte UTF-8 mark; both must give equal
    // fields, so the mark never ends up in the first field.
    for (const QByteArray& prefix : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        const QString path = dir.filePath("f.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(prefix + QString::fromUtf8("提示=好,b\n").toUtf8());
        file.close();
        const auto fields = DelimitedFieldReader::readFile(path);
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(*fields, QStringList({QString::fromUtf8("提示=好"), "b"}));
    }
}

TEST(DelimitedFieldReader, MissingFileGivesNoValueAndAReason)
{
    QString error;
    EXPECT_FALSE(DelimitedFieldReader::readFile("/nonexistent/dir/f.ini", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(DelimitedFieldReader, FormattedFieldsReadBackUnchanged)
{
    // A comma, a leading space and a trailing tab would be cut or trimmed if left unquoted.
    // formatField must therefore quote such fields for parse to return them, as the "a,b" check
    // below shows, while plain "ab" stays bare.
    const QStringList fields = {"/home/u/a.krm", "/home/u/x, y.krm", " lead", "trail\t", "中文,路径"};
    QString text;
    for (const QString& field : fields) {
        ASSERT_TRUE(DelimitedFieldReader::canWrite(field));
        text += DelimitedFieldReader::formatField(field) + "\r\n";
    }
    EXPECT_EQ(DelimitedFieldReader::parse(text), fields);
    EXPECT_EQ(DelimitedFieldReader::formatField("a,b"), "\"a,b\"");
    EXPECT_EQ(DelimitedFieldReader::formatField("ab"), "ab");
}

// The bytes start with the field's own U+FEFF and no separate byte order mark. decode followed by
// parse must still return that character as part of the first field.
TEST(DelimitedFieldReader, AFieldStartingWithAByteOrderMarkSurvivesBeingWrittenFirst)
{
    const QStringList fields = {u"\uFEFF/home/u/a.krm"_qs, u"b.krm"_qs};
    QByteArray file;
    for (const QString& field : fields)
        file += (DelimitedFieldReader::formatField(field) + "\r\n").toUtf8();
    EXPECT_EQ(DelimitedFieldReader::parse(DelimitedFieldReader::decode(file)), fields);
}

TEST(DelimitedFieldReader, FieldsTheFormatCannotHoldAreRecognised)
{
    // An empty field would be skipped on reading, as BlankFieldsSkipped shows, and a line break
    // ends a field even inside quotes, as UnclosedQuoteEndsAtLineEnd shows.
    for (const char* field : {"", "a\"b", "a\nb", "a\rb"})
        EXPECT_FALSE(DelimitedFieldReader::canWrite(QString::fromUtf8(field))) << field;
}

} // namespace
} // namespace kantorel
