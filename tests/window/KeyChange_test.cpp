// The key and metre of the page setup, and the staff-in-key setting, reach
// every drawing at once: after a change the window and its exports show what
// the same document shows when it is opened again.
#include "WindowFixture.h"

#include "output/ExportSupport.h"
#include "staff/LineStyle.h"
#include "store/Database.h"
#include "store/PageSetup.h"

#include <QTemporaryDir>

#include <functional>

namespace kantorel::test {

namespace {

// Answers the next page setup by changing its values.
class SetupUi : public FakeUi {
public:
    std::function<void(PageSetupValues&)> change;
    bool editPageSetup(PageSetupValues& values) override
    {
        if (!change)
            return false;
        change(values);
        change = nullptr;
        return true;
    }
};

} // namespace

class KeyChange : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The fixture's window answers through `ui`; this one needs the page setup too.
        window->close();
        window = std::make_unique<MainWindow>(program.folder(), language, &setupUi);
        window->start(QString());
        window->resize(1280, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        setupUi.answers.assign(8, UiPort::Answer::No);
        WindowTest::TearDown();
    }

    // A melody in 1=D, 3/4, its first line shown as a staff in the key.
    QString melodyInD()
    {
        const QString doc = program.newDocument(QStringLiteral("melody.krm"));
        Database db;
        EXPECT_TRUE(db.open(doc));
        EXPECT_TRUE(db.exec("update header set diao = 3, jiepai = 21"));
        EXPECT_TRUE(db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, exp, note, angle)"
                            " values (1, 600, 2000, 11000, 2600, 'musicsignvtd', 16, ?, 0, 'JJ', ?, 1, 0)",
                            {QStringLiteral("1 2 3/4 5 6/7 i 7/"), staff::withLineStyle(QStringLiteral("0,"), 0, true)}));
        return doc;
    }
    // The display lists of the current page's note records, top to bottom.
    QStringList noteDrawings()
    {
        QStringList out;
        for (const Record& r : records())
            if (r.note)
                out << r.draw;
        return out;
    }
    // The current page as Save As writes it as a PNG picture, at zoom 1.
    QImage pagePicture(const QString& name)
    {
        window->pageView().setZoom(1);
        setupUi.saveFiles.push_back(UiPort::SaveChoice{dir.filePath(name), 4});
        setupUi.texts.push_back(QStringLiteral("96")); // the picture's resolution: the screen's
        trigger("actSaveAs");
        return QImage(dir.filePath(name + QStringLiteral(".PNG")), "png");
    }
    // The document saved and opened again as another file: every drawing is
    // made anew from the header.
    void saveAndReopen(const QString& name)
    {
        trigger("actSave");
        const QString again = program.path(name);
        ASSERT_TRUE(QFile::copy(window->session().currentPath(), again));
        QFile::setPermissions(again, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(window->session().openPath(again));
        QTest::qWait(20);
    }

    SetupUi setupUi;
    QTemporaryDir dir;
};

TEST_F(KeyChange, ANewKeyAndMetreReachTheStaffAndTheExportsAtOnce)
{
    ASSERT_TRUE(window->session().openPath(melodyInD()));
    QTest::qWait(20);
    const QStringList inD = noteDrawings();
    ASSERT_EQ(inD.size(), 1);
    ASSERT_FALSE(inD.first().isEmpty());

    setupUi.change = [](PageSetupValues& v) {
        v.keyIndex = 7;      // 1=F
        v.beatsIndex = 1;    // 2/4
        v.beatUnitIndex = 1;
    };
    trigger("actProperties");
    EXPECT_EQ(window->session().settings().keyText, QStringLiteral("1=F"));
    const QStringList changed = noteDrawings();
    EXPECT_NE(changed, inD);
    const QImage changedPicture = pagePicture(QStringLiteral("changed"));
    ASSERT_FALSE(changedPicture.isNull()) << setupUi.messages.join(u'\n').toStdString();

    saveAndReopen(QStringLiteral("reopened.krm"));
    EXPECT_EQ(noteDrawings(), changed);
    EXPECT_EQ(differingShare(changedPicture, pagePicture(QStringLiteral("reopened")), 0), 0);

    // The staff in C, then in the key again: each as the reopened document shows it.
    for (const bool inKey : {false, true}) {
        QAction* staffInKey = window->action(QStringLiteral("actStaffInKey"));
        staffInKey->setChecked(!inKey); // the click turns it over
        staffInKey->trigger();
        ASSERT_EQ(window->session().settings().staffInKey, inKey);
        const QStringList shown = noteDrawings();
        saveAndReopen(inKey ? QStringLiteral("in-key.krm") : QStringLiteral("in-c.krm"));
        EXPECT_EQ(noteDrawings(), shown) << inKey;
    }
}

} // namespace kantorel::test
