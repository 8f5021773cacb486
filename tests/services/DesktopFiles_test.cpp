// The desktop entry, the icon and the document type installed for desktops
// must agree with each other and with the program they start.
#include <QFile>
#include <QMap>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// KANTOREL_SOURCE_DIR is a string literal defined outside this file; the path joins it with
// data/desktop and the file name.
QString dataFile(const char* name)
{
    return QStringLiteral(KANTOREL_SOURCE_DIR "/data/desktop/") + QLatin1String(name);
}

// The keys of the [Desktop Entry] group, as a desktop reads them.
QMap<QString, QString> desktopEntry()
{
    QMap<QString, QString> entry;
    QFile f(dataFile("kantorel.desktop"));
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A file that won't open gives an empty map, and the later checks then fail.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    bool inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        // A group header sets inGroup, which stays true only under "[Desktop Entry]", so keys of
        // other groups are ignored. A line is split at its first '=': the value may itself contain
        // '=', and a repeated key overwrites the earlier one.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

} // namespace

TEST(DesktopFiles, EntryStartsTheProgramAndOpensItsDocuments)
{
    const auto entry = desktopEntry();
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // %f is the desktop-entry field code for a single file argument.
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("Kantorel %f"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), QStringLiteral("kantorel"));
    // The type listed here must be the one the XML file declares, checked in the next test.
    EXPECT_TRUE(entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(
        QStringLiteral("application/x-kantorel-document")));
    // The test requires the category list to end with a semicolon.
    EXPECT_TRUE(entry.value(QStringLiteral("Categories")).endsWith(QLatin1Char(';')));

    QSvgRenderer icon(dataFile("kantorel.svg"));
    EXPECT_TRUE(icon.isValid());
    // The icon must load as valid SVG with a default size of 64 by 64.
    EXPECT_EQ(icon.defaultSize(), QSize(64, 64));
}

TEST(DesktopFiles, DocumentTypeNamesTheScoreFiles)
{
    QFile f(dataFile("kantorel-mime.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QString type, glob, icon;
    // Only start elements are examined. For mime-type, glob and icon the last element seen wins,
    // so each value checked below comes from the last such element.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type")
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == u"glob")
            glob = xml.attributes().value(QLatin1String("pattern")).toString();
        else if (xml.name() == u"icon")
            icon = xml.attributes().value(QLatin1String("name")).toString();
    }
    // hasError after the loop reports malformed XML, including a premature end.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(type, QStringLiteral("application/x-kantorel-document"));
    EXPECT_EQ(glob, QStringLiteral("*.krm"));
    EXPECT_EQ(icon, QStringLiteral("kantorel"));
}
