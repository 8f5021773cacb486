// A document already open is shown again, never opened a second time: two
// tabs of one file would each have a working copy, and saving one after the
// other would silently undo the first save.

#include "WindowFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace kantorel;
using namespace kantorel::test;

TEST_F(WindowTest, OpeningADocumentThatIsOpenSwitchesToItsTab)
{
    const QString a = program.newDocument(QStringLiteral("a.krm"));
    const QString b = program.newDocument(QStringLiteral("b.krm"));
    // The same file under another name: through "..", and through a link.
    const QString roundabout = QFileInfo(a).absolutePath() + QStringLiteral("/../") + QFileInfo(QFileInfo(a).absolutePath()).fileName()
                               + QStringLiteral("/a.krm");
    const QString link = program.path(QStringLiteral("link-to-a.krm"));
    ASSERT_TRUE(QFile::link(a, link));

    ui.openFiles = {a, b};
    trigger("actOpen");
    trigger("actOpen");
    DocumentSession& session = window->session();
    ASSERT_EQ(session.count(), 3);
    ASSERT_EQ(session.currentIndex(), 2);
    const QStringList copies = session.workingCopies();

    for (const QString& again : {a, roundabout, link}) {
        SCOPED_TRACE(again.toStdString());
        session.switchTo(2);
        ui.openFiles = {again};
        trigger("actOpen");
        EXPECT_EQ(session.count(), 3);
        EXPECT_EQ(session.currentIndex(), 1);
        EXPECT_EQ(session.currentPath(), a);
        EXPECT_EQ(session.workingCopies(), copies);
    }

    // A second start hands the same file over: it is shown, not added.
    session.switchTo(2);
    window->handOver(a);
    EXPECT_EQ(session.count(), 3);
    EXPECT_EQ(session.currentIndex(), 1);

    // An edit in the one tab is what Save writes.
    TableCursor& c = session.cursor();
    c.query(Query::MemTop1);
    c.addNew();
    c.setField(u"t", 1);
    c.setField(u"note", true);
    c.setField(u"datap", QStringLiteral("1 2 3"));
    c.update();
    session.setModified(true);
    ASSERT_TRUE(session.save());
    ui.openFiles = {a};
    trigger("actOpen");
    EXPECT_FALSE(session.isModified());
    std::vector<QVariantList> rows;
    Database db;
    ASSERT_TRUE(db.open(a));
    ASSERT_TRUE(db.select("select count(*) from mem where datap = '1 2 3'", {}, rows));
    EXPECT_EQ(rows[0][0].toInt(), 1);
}
