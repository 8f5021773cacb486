#include "FakeUi.h"
#include "FontTestFaces.h"
#include "TestSupport.h"

#include "notation/fonts/FontCheck.h"
#include "notation/fonts/FontList.h"
#include "store/Database.h"
#include "store/DocumentSession.h"
#include "store/Record.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;

namespace {

// The system font of these tests must exist on the machine so that the
// replacement can be seen as it stands.
const QString kSystemFont = QStringLiteral("DejaVu Sans");

QString translate(const QString& key)
{
    if (key == QLatin1String("SysFont"))
        return kSystemFont;
    if (key == QLatin1String("Msg_FontReplace"))
        return QStringLiteral("Not installed: OLD.NEW");
    return key;
}

struct Fixture {
    test::TempProgramFolder folder;
    test::FakeUi ui;
    DocumentSession session{folder.folder(), ui, translate};

    Fixture()
    {
        // The faces every document may use are present, as after start-up.
        QTemporaryDir data;
        registerShippedFaces(ProgramFolder(QStringLiteral(KANTOREL_PROGRAM_DIR), data.path()));
        // As the window does: the faces are checked by whoever shows the documents.
        session.setFontCheck([this](TableCursor& copy) { CheckFonts(copy, folder.folder(), ui, translate); });
        session.startWithCommandLine(QString());
        ui.messages.clear();
    }

    struct Row {
        double y;
        bool note;
        const char* fn;
    };
    QString document(const QString& name, const std::vector<Row>& rows)
    {
        const QString path = folder.newDocument(name);
        Database db;
        db.open(path);
        for (const Row& r : rows)
            db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, note, draw)"
                    " values (?, 0, ?, 1000, ?, ?, 16, '1 2 3', 0, ?, ?, 'DT<p>cached')",
                    {r.note ? 1 : 0, r.y, r.y + 300, QString::fromUtf8(r.fn), r.note ? "JJ" : "", r.note});
        return path;
    }
    // The faces of the working copy's records, in ascending y.
    QStringList faces()
    {
        TableCursor& c = session.cursor();
        c.query(Query::MemOrderByY);
        QStringList out;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            out << c.text(u"fn");
        return out;
    }
};

} // namespace

TEST(FontCheck, MissingFacesAreReplacedInTheWorkingCopyWithOneMessage)
{
    Fixture f;
    ASSERT_TRUE(isFontInstalled(kSystemFont));
    const QString path = f.document("missing.krm", {
        {300, true, "KRNF_Nowhere"},  // note record: the notation face
        {100, false, "KRNF_Nowhere"}, // text record: the system font; first in y, so named first
        {200, false, "Gone Face"},
        {400, true, "krnf_nowhere"},  // the same face in another case
        {500, false, "KRss_A"},       // installed: left alone
        {600, true, "musicsignvtd"},
        {700, false, ""},             // no face named: nothing to replace
    });
    const QByteArray before = test::readAll(path);

    ASSERT_TRUE(f.session.openPath(path));

    EXPECT_EQ(f.ui.messages, QStringList({"Msg_FontChecking|Not installed: KRNF_Nowhere,Gone Face."}));
    const QString note = QStringLiteral("musicsignvtd");
    EXPECT_EQ(f.faces(), QStringList({kSystemFont, kSystemFont, note, note, "KRss_A", note, ""}));
    // Only the working copy changed, and the change is not an edit of the user's.
    EXPECT_EQ(test::readAll(path), before);
    EXPECT_FALSE(f.session.isModified());

    // Loading the document again finds nothing left to replace.
    f.session.switchTo(f.session.currentIndex());
    EXPECT_EQ(f.ui.messages.size(), 1);
}

TEST(FontCheck, AListedFaceOfTheFontsFolderIsInstalledInsteadOfReplaced)
{
    Fixture f;
    const ProgramFolder& folder = f.folder.folder();
    ASSERT_TRUE(test::writeRenamedFace(folder.fontsFolder() + QStringLiteral("/check.ttf"), QStringLiteral("KRck_A")));
    // A face file beside the Fonts folder is never taken, even when a document names its path.
    ASSERT_TRUE(test::writeRenamedFace(folder.programDir() + QStringLiteral("/KRck_B.ttf"), QStringLiteral("KRck_B")));
    test::writeAll(folder.fontList(), "KRck_A=check.ttf\r\nKRck_B=../KRck_B.ttf\r\n");
    ASSERT_FALSE(isFontInstalled(QStringLiteral("KRck_A")));
    const QString path = f.document("listed.krm", {
        {100, true, "KRck_A"},
        {200, false, "KRck_A"},
        {300, true, "KRck_B"},
        {400, false, "../KRck_B.ttf"},
    });

    ASSERT_TRUE(f.session.openPath(path));

    EXPECT_TRUE(canDrawFont(QStringLiteral("KRck_A")));
    EXPECT_FALSE(isFontInstalled(QStringLiteral("KRck_B")));
    EXPECT_EQ(f.ui.messages, QStringList({"Msg_FontChecking|Not installed: KRck_B,../KRck_B.ttf."}));
    EXPECT_EQ(f.faces(), QStringList({"KRck_A", "KRck_A", "musicsignvtd", kSystemFont}));
}

TEST(FontCheck, ADocumentWhoseFacesAreAllInstalledOpensWithoutAMessage)
{
    Fixture f;
    const QString path = f.document("fine.krm", {{100, true, "musicsignvtd"}, {200, false, "KRss2"},
                                                 {300, false, "DejaVu Sans"}});
    ASSERT_TRUE(f.session.openPath(path));
    EXPECT_TRUE(f.ui.messages.isEmpty()) << f.ui.messages.join(u'\n').toStdString();
    EXPECT_EQ(f.faces(), QStringList({"musicsignvtd", "KRss2", "DejaVu Sans"}));
}

TEST(FontCheck, ReplacedRecordsLoseTheirDrawingCache)
{
    // Straight on a document, without the opening steps that empty every cache.
    Fixture f;
    const QString path = f.document("cache.krm", {{100, true, "Gone Face"}, {200, false, "KRss_A"}});
    TableCursor c;
    ASSERT_TRUE(c.bind(path));
    const FontCheckResult r = CheckFonts(c, f.folder.folder(), f.ui, translate);
    EXPECT_EQ(r.missing, QStringList({"Gone Face"}));
    EXPECT_EQ(r.recordsChanged, 1);
    c.query(Query::MemOrderByY);
    EXPECT_EQ(c.text(u"fn"), QStringLiteral("musicsignvtd"));
    EXPECT_EQ(c.text(u"draw"), QString());
    c.moveNext();
    EXPECT_EQ(c.text(u"fn"), QStringLiteral("KRss_A"));
    EXPECT_EQ(c.text(u"draw"), QStringLiteral("DT<p>cached"));
}
