// The Insert menu's dialogs on their own: what the user's choices hand back.
#include "app/dialogs/FontSymbolDialog.h"
#include "app/dialogs/InsertKeyDialog.h"
#include "app/dialogs/PictureLibraryDialog.h"
#include "notation/fonts/FontList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Every text key comes back unchanged, so the tests compare against the keys themselves, e.g.
// "PicLibGeneral" for the unnamed picture category.
QString key(const QString& k) { return k; }

// Looks up a named child of type W and records a failure when it is missing, but still returns
// null. EXPECT is used here because gtest's ASSERT macros need a void function, so callers that
// dereference at once depend on the name being right.
template <typename W>
W* find(QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

} // namespace

TEST(InsertDialogs, KeySignatureDialogKeepsOneMarkOfEachPair)
{
    // The dialog starts with no key change, so the front marks stay disabled until Check1 is
    // ticked.
    InsertKeyDialog dlg(key);
    EXPECT_EQ(find<QComboBox>(dlg, QStringLiteral("cbodiao"))->count(), 17);
    EXPECT_FALSE(find<QWidget>(dlg, QStringLiteral("fraFront"))->isEnabled()); // only for a key change
    find<QComboBox>(dlg, QStringLiteral("cbodiao"))->setCurrentIndex(10);
    find<QCheckBox>(dlg, QStringLiteral("Check1"))->setChecked(true);
    EXPECT_TRUE(find<QWidget>(dlg, QStringLiteral("fraFront"))->isEnabled());
    // The degree is the combo index plus one: index 4 gives front.degree 5. Likewise the untouched
    // back combo at index 0 gives back.degree 1.
    find<QComboBox>(dlg, QStringLiteral("Combo1Front"))->setCurrentIndex(4);
    auto* up = find<QCheckBox>(dlg, QStringLiteral("Check3UpFront"));
    auto* down = find<QCheckBox>(dlg, QStringLiteral("Check3DownFront"));
    // The up and down marks of a pair exclude each other: ticking down after up clears up, so the
    // request carries only down.
    up->setChecked(true);
    down->setChecked(true);
    EXPECT_FALSE(up->isChecked());
    find<QCheckBox>(dlg, QStringLiteral("Check2UpBack"))->setChecked(true);
    // The request is read from the widgets' state at the moment of the call.
    const KeySignatureRequest r = dlg.request();
    EXPECT_EQ(r.keyIndex, 10);
    EXPECT_TRUE(r.keyChange);
    EXPECT_EQ(r.front.degree, 5);
    EXPECT_TRUE(r.front.down);
    EXPECT_FALSE(r.front.up);
    EXPECT_TRUE(r.back.octaveUp);
    EXPECT_EQ(r.back.degree, 1);
}

TEST(InsertDialogs, FontSymbolDialogComposesGlyphsOfTheChosenFace)
{
    // The faces offered by the dialog are taken from the program's Fonts folder, registered here
    // so their glyphs can be drawn.
    notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
    FontSymbolDialog dlg({QStringLiteral("DejaVu Sans")}, {QStringLiteral("KRss2"), QStringLiteral("KRss_A")}, key);
    auto* into = find<QPushButton>(dlg, QStringLiteral("IntoDoc"));
    // Cell names count from code 33, so a cell's number is its character code less 33: 65 - 33 =
    // 32, and "B" (66) is cell 33.
    QToolButton* cellA = find<QToolButton>(dlg, QStringLiteral("imgfontshow32")); // "A" is code 65
    ASSERT_TRUE(cellA);
    EXPECT_EQ(cellA->toolTip(), QStringLiteral("A"));
    // Nothing is shown, and nothing typed, before a face is chosen.
    cellA->click();
    EXPECT_TRUE(find<QLineEdit>(dlg, QStringLiteral("Text1"))->text().isEmpty());
    EXPECT_FALSE(into->isEnabled());

    auto* own = find<QComboBox>(dlg, QStringLiteral("Combo1"));
    own->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the
    // signal is emitted by hand to make the dialog load the face.
    Q_EMIT own->activated(0);
    EXPECT_EQ(dlg.shownFace(), QStringLiteral("KRss2"));
    EXPECT_FALSE(cellA->icon().isNull());
    cellA->click();
    find<QToolButton>(dlg, QStringLiteral("imgfontshow33"))->click(); // "B"
    EXPECT_EQ(find<QLineEdit>(dlg, QStringLiteral("Text1"))->text(), QStringLiteral("AB"));
    EXPECT_TRUE(into->isEnabled());
    // The vertical option is what sets choice().vertical.
    find<QRadioButton>(dlg, QStringLiteral("optVDirection"))->setChecked(true);
    // A screenshot is saved only when the KANTOREL_SHOTS folder is given.
    if (const QString dir = qEnvironmentVariable("KANTOREL_SHOTS"); !dir.isEmpty())
        dlg.grab().save(dir + QStringLiteral("/font-symbols.png"));
    const FontSymbolChoice c = dlg.choice();
    EXPECT_EQ(c.face, QStringLiteral("KRss2"));
    EXPECT_EQ(c.text, QStringLiteral("AB"));
    EXPECT_TRUE(c.vertical);
}

TEST(InsertDialogs, PictureLibraryOffersEachCategorysPictures)
{
    // Only Marks/dot.png exists on disk; "top.png" in the unnamed category is listed but never
    // written.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Marks")));
    QImage(8, 8, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("Marks/dot.png")));
    const QList<PictureCategory> lib = {{QString(), {QStringLiteral("top.png")}},
                                        {QStringLiteral("Marks"), {QStringLiteral("Marks/dot.png")}}};
    PictureLibraryDialog dlg(lib, dir.path(), key);
    auto* categories = find<QListWidget>(dlg, QStringLiteral("lstCategory"));
    auto* pictures = find<QListWidget>(dlg, QStringLiteral("lstPictures"));
    EXPECT_EQ(categories->item(0)->text(), QStringLiteral("PicLibGeneral"));
    // OK stays disabled until a picture is chosen.
    EXPECT_FALSE(find<QPushButton>(dlg, QStringLiteral("ok"))->isEnabled());
    // Choosing a category fills the picture list. The icon is loaded from the file under the
    // library folder, so it is not null for the real dot.png.
    categories->setCurrentRow(1);
    ASSERT_EQ(pictures->count(), 1);
    EXPECT_FALSE(pictures->item(0)->icon().isNull());
    pictures->setCurrentRow(0);
    EXPECT_TRUE(find<QPushButton>(dlg, QStringLiteral("ok"))->isEnabled());
    // The chosen picture is handed back as the path listed in the category, relative to the
    // library folder.
    EXPECT_EQ(dlg.chosen(), QStringLiteral("Marks/dot.png"));
}
