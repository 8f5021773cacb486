/*
 * Tests Primitives in two modes: recording drawing calls into a display-list string, and drawing
 * them to a LoggingBackend that logs each device call as one line of text. A recorded item is a
 * kind code followed by "<p>"-separated fields and "\r\n". DrawStrItems replays such a list
 * through the same drawing paths, so a replay's device log can be compared with the first
 * drawing's log. The expected logs show record coordinates divided by 15 to give pixels: 150
 * becomes 10 px and 300 becomes 20 px. drawingSwitch 0 suppresses every mark except bar numbers,
 * whose visibility is settled at replay by showBarNumbers.
 */
#include "notation/draw/DisplayList.h"
#include "notation/draw/Primitives.h"
#include "notation/lines/SlurShapes.h"
#include "view/LoggingBackend.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace kantorel;
using kantorel::test::LoggingBackend;

namespace {

// One recording case: a name for failure messages, a drawing step run on a fresh Primitives, and
// the exact list text it must produce.
struct RecordingCase {
    const char* name;
    std::function<void(Primitives&)> draw;
    const char* expected;
};

} // namespace

TEST(PrimitivesRecording, EachPrimitiveWritesItsItem)
{
    // Fields follow the call's arguments in order, with state the call does not take added:
    // drawWidth follows the colour of a line, textStyle comes just before the text's colour, and a
    // picture ends with a 4 it was not given.
    const RecordingCase cases[] = {
        {"line", [](Primitives& p) { p.drawWidth = 2; p.line(100, 200, 400.5, 200, 255); },
         "DL<p>100<p>200<p>400.5<p>200<p>255<p>2\r\n"},
        {"text", [](Primitives& p) { p.textStyle = 3; p.text("1:", 10.25, -20, 1, 0.5, "musicsignvtd", 16, 65280); },
         "DT<p>1:<p>10.25<p>-20<p>1<p>0.5<p>musicsignvtd<p>16<p>3<p>65280\r\n"},
        {"ellipse", [](Primitives& p) { p.filledEllipse(30, 45, 3, 3.5, 0); }, "FE<p>30<p>45<p>3<p>3.5<p>0\r\n"},
        {"rect", [](Primitives& p) { p.filledRect(1, 2, 3, 4, 16711680); }, "FR<p>1<p>2<p>3<p>4<p>16711680\r\n"},
        {"curve", [](Primitives& p) { p.curve({0, 150}, {300, 60}, {600, 150}, 0); },
         "DB<p>0<p>150<p>300<p>60<p>600<p>150<p>0\r\n"},
        {"thin curve", [](Primitives& p) { p.thinCurve({0, 150}, {300, 60}, {600, 150}, 0); },
         "DB2<p>0<p>150<p>300<p>60<p>600<p>150<p>0\r\n"},
        {"flat slur", [](Primitives& p) { p.flatSlur(150, 300, 1650, 2, 0); }, "FNLL<p>150<p>300<p>1650<p>2<p>0\r\n"},
        {"bar number", [](Primitives& p) { p.barNumber(500, 100, 12, true, "DejaVu Sans", 8, 0); },
         "DBN<p>500<p>100<p>12<p>1<p>DejaVu Sans<p>8<p>0\r\n"},
        {"picture", [](Primitives& p) { p.picture("/x/a.png", 0, 0, 1500, 750); },
         "DI<p>/x/a.png<p>0<p>0<p>1500<p>750<p>4\r\n"},
    };
    // Each case starts its own recording, so no item leaks between cases; takeRecording must both
    // return the text and end recording.
    for (const RecordingCase& c : cases) {
        Primitives p;
        p.startRecording();
        c.draw(p);
        EXPECT_EQ(p.takeRecording(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_FALSE(p.isRecording()) << c.name;
    }
}

TEST(PrimitivesRecording, NumbersReadBackExactly)
{
    // Equality is exact, not near, so number must write enough digits for 1/3, 1e-7 and the float
    // 16839.9f to read back bit for bit, and never pad with spaces.
    const double values[] = {0, 1, -1, 0.1, 1.0 / 3, 1234.5678, 11906.999, 1e-7, -25.875, 16839.9f};
    for (double v : values) {
        const QString text = displaylist::number(v);
        EXPECT_EQ(displaylist::toNumber(text), v) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char(' ')));
    }
    // Negative zero is written as "0" and whole values without a decimal point, as in "15".
    EXPECT_EQ(displaylist::number(-0.0), QStringLiteral("0"));
    EXPECT_EQ(displaylist::number(15), QStringLiteral("15"));
}

// With drawingSwitch 0 set after startRecording, none of the marks reach the device or the list,
// except barNumber, which is still recorded so replay can decide whether to show it.
TEST(PrimitivesRecording, HiddenMarksAreNotRecordedButBarNumbersAre)
{
    Primitives p;
    LoggingBackend device;
    p.setBackend(&device);
    p.startRecording();
    p.drawingSwitch = 0;
    p.line(0, 0, 100, 0, 0);
    p.text("1", 0, 0, 1, 1, "musicsignvtd", 16, 0);
    p.filledEllipse(0, 0, 3, 3, 0);
    p.filledRect(0, 0, 10, 10, 0);
    p.curve({0, 0}, {1, 1}, {2, 0}, 0);
    p.flatSlur(0, 0, 100, 0, 0);
    p.picture("a.png", 0, 0, 10, 10);
    p.barNumber(0, 0, 3, false, "DejaVu Sans", 8, 0);
    EXPECT_EQ(p.takeRecording(), QStringLiteral("DBN<p>0<p>0<p>3<p>0<p>DejaVu Sans<p>8<p>0\r\n"));
    EXPECT_TRUE(device.log.isEmpty());
}

TEST(PrimitivesRecording, ListIsCutAtItsLimit)
{
    Primitives p;
    p.startRecording();
    const QString item = QStringLiteral("FR<p>1<p>2<p>3<p>4<p>0\r\n");
    // Ten items past what kMaxLength holds force the cut; the list stops at exactly kMaxLength
    // characters, so its last item may end partway through.
    const int items = int(displaylist::kMaxLength / item.size()) + 10;
    for (int i = 0; i < items; ++i)
        p.filledRect(1, 2, 3, 4, 0);
    const QString list = p.takeRecording();
    ASSERT_EQ(list.size(), displaylist::kMaxLength);
    EXPECT_TRUE(list.startsWith(item));
    // A new recording starts empty.
    p.startRecording();
    p.filledRect(1, 2, 3, 4, 0);
    EXPECT_EQ(p.takeRecording(), item);
}

TEST(PrimitivesDrawing, LinesAreBandsReachingTheDrawWidthUpwards)
{
    Primitives p;
    LoggingBackend device;
    p.setBackend(&device);
    p.drawWidth = 2;
    p.line(150, 300, 1500, 300, 0);   // horizontal: 10 .. 100 px at y 20
    p.line(150, 300, 150, 1500, 0);   // vertical: 2 px wide
    p.line(0, 0, 1500, 1500, 0);      // slanted
    p.angle = 10;
    p.line(150, 300, 1500, 300, 0);   // horizontal in a turned record
    ASSERT_EQ(device.log.size(), 4);
    EXPECT_EQ(device.log[0], QStringLiteral("fillRect aa=0 10,18 90x2 #000000"));
    EXPECT_EQ(device.log[1], QStringLiteral("fillRect aa=0 10,20 2x80 #000000"));
    EXPECT_TRUE(device.log[2].startsWith(QStringLiteral("fillPath aa=1 0,-2 100x102"))) << device.log[2].toStdString();
    EXPECT_TRUE(device.log[3].startsWith(QStringLiteral("fillRect aa=1"))) << device.log[3].toStdString();
}

// Turning 90 degrees about (100,50) moves (110,50) to (100,60); zoom 2 then gives (200,120), and
// the centre itself goes to (200,100). metafileOutput drops the zoom, so the centre stays at
// (100,50).
TEST(PrimitivesDrawing, RecordsTurnAboutTheirCentreThenZoom)
{
    Primitives p;
    p.setRecordPlacement(90, QPointF(100, 50));
    p.zoomX = p.zoomY = 2;
    const QTransform t = p.worldTransform();
    // A point 10 px right of the centre turns to 10 px below it, then doubles.
    const QPointF q = t.map(QPointF(110, 50));
    EXPECT_NEAR(q.x(), 200, 1e-9);
    EXPECT_NEAR(q.y(), 120, 1e-9);
    EXPECT_EQ(t.map(QPointF(100, 50)), QPointF(200, 100));
    // Metafiles are written at zoom 1.
    p.metafileOutput = true;
    EXPECT_EQ(p.worldTransform().map(QPointF(100, 50)), QPointF(100, 50));
}

// Position 300,150 is 20,10 px. The em is 16 × 1.3 = 20.8, and x is 20 − 3.42 + 0.5 = 17.08;
// textStyle 1 is logged as b=1. With an x scale of 2 the same text is filled as a path.
TEST(PrimitivesDrawing, TextStandsLeftOfItsPositionByPartOfTheWidthUnit)
{
    Primitives p;
    LoggingBackend device;
    p.setBackend(&device);
    p.textStyle = 1;
    p.text("1", 300, 150, 1, 1, "musicsignvtd", 16, 0);
    // em 16 × 1.3 = 20.8 px; origin 0.38 × W(16) = 3.42 px left of 20 px, half a pixel right.
    ASSERT_EQ(device.log.size(), 1);
    EXPECT_EQ(device.log[0], QStringLiteral("drawText aa=1 \"1\" musicsignvtd em=20.8 b=1 i=0 at 17.08,10 #000000"));
    // A scaled text is filled as an outline.
    p.text("1", 300, 150, 2, 1, "musicsignvtd", 16, 0);
    EXPECT_TRUE(device.log[1].startsWith(QStringLiteral("fillPath aa=1"))) << device.log[1].toStdString();
}

// With metafileOutput on, the canvas gets nothing; textAsCurves turns text into a fillPath even at
// scale 1.
TEST(PrimitivesDrawing, MetafileOutputGoesToTheMetafileDevice)
{
    Primitives p;
    LoggingBackend canvas, metafile;
    p.setBackend(&canvas);
    p.setMetafileBackend(&metafile);
    p.metafileOutput = true;
    p.textAsCurves = true;
    p.filledRect(0, 0, 150, 150, 0);
    p.text("1", 300, 150, 1, 1, "musicsignvtd", 16, 0);
    EXPECT_TRUE(canvas.log.isEmpty());
    ASSERT_EQ(metafile.log.size(), 2);
    EXPECT_TRUE(metafile.log[1].startsWith(QStringLiteral("fillPath"))); // text as curves
}

// drawSome uses each kind of item once and changes drawWidth and textStyle between them, so equal
// logs show that every item carries the width and style it needs. The hidden "4" must leave
// nothing in either log.
TEST(PrimitivesReplay, ReplayDrawsWhatTheFirstDrawingDrew)
{
    auto drawSome = [](Primitives& p) {
        p.drawWidth = 1.5;
        p.line(150, 300, 1500, 300, 255);
        p.drawWidth = 1;
        p.textStyle = 2;
        p.text("3", 450, 150, 1, 1, "musicsignvtd", 16, 0);
        p.drawingSwitch = 0; // hidden notes leave nothing
        p.text("4", 600, 150, 1, 1, "musicsignvtd", 16, 0);
        p.drawingSwitch = 1;
        p.textStyle = 0;
        p.filledEllipse(600, 600, 3, 3, 0);
        p.curve({150, 600}, {600, 300}, {1050, 600}, 0);
        p.thinCurve({150, 900}, {600, 600}, {1050, 900}, 0);
        p.flatSlur(150, 1200, 1650, 1, 0);
        p.filledRect(1500, 0, 1530, 600, 0);
    };
    // Both sides use the same turn, centre and zoom; only the first one records.
    Primitives first;
    LoggingBackend firstDevice;
    first.setBackend(&firstDevice);
    first.setRecordPlacement(15, QPointF(40, 40));
    first.zoomX = first.zoomY = 1.25;
    first.startRecording();
    drawSome(first);
    const QString list = first.takeRecording();

    Primitives again;
    LoggingBackend againDevice;
    again.setBackend(&againDevice);
    again.setRecordPlacement(15, QPointF(40, 40));
    again.zoomX = again.zoomY = 1.25;
    again.DrawStrItems(list);
    EXPECT_EQ(againDevice.log.join(QLatin1Char('\n')).toStdString(), firstDevice.log.join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(again.isRecording());
}

// drawWidth is 7 before replay, but the DL item's own width field of 2 gives a 90x2 band; the FNLL
// item has no width field and uses 7.
TEST(PrimitivesReplay, LineWidthHoldsForItsItemOnly)
{
    Primitives p;
    LoggingBackend device;
    p.setBackend(&device);
    p.drawWidth = 7;
    p.DrawStrItems(QStringLiteral("DL<p>150<p>300<p>1500<p>300<p>0<p>2\r\nFNLL<p>150<p>600<p>1650<p>0<p>0\r\n"));
    ASSERT_EQ(device.log.size(), 2);
    EXPECT_EQ(device.log[0], QStringLiteral("fillRect aa=0 10,18 90x2 #000000"));
    // The item's width must not stay behind in the Primitives.
    EXPECT_EQ(p.drawWidth, 7);
    // The flat slur after it is drawn with the width in force, 7 pixels.
    const QPainterPath slur = slurshape::flatSlur(10, 40, 100, 0, 7);
    EXPECT_EQ(device.log[1], QStringLiteral("fillPath aa=1 ") + LoggingBackend::rect(slur.boundingRect()) + QStringLiteral(" #000000"));
}

// Recorded with drawingSwitch 0, the bar number still enters the list.
TEST(PrimitivesReplay, BarNumbersFollowTheOptionAtReplay)
{
    Primitives first;
    first.startRecording();
    first.drawingSwitch = 0; // "ShowsBarCount" off while it was drawn
    first.barNumber(300, 150, 5, true, "DejaVu Sans", 8, 0);
    const QString list = first.takeRecording();

    // Replay decides: with showBarNumbers false nothing is drawn; with it true, "%BN%" in
    // barNumberText becomes the index, giving "[5]" at em 8 × 1.3 = 10.4. The true flag adds an
    // outline box at 20,10 px.
    for (bool shown : {false, true}) {
        Primitives p;
        LoggingBackend device;
        p.setBackend(&device);
        p.showBarNumbers = shown;
        p.barNumberText = QStringLiteral("[%BN%]");
        p.DrawStrItems(list);
        if (!shown) {
            EXPECT_TRUE(device.log.isEmpty());
            continue;
        }
        ASSERT_EQ(device.log.size(), 2);
        // Two pixels right of x, in a box from x.
        EXPECT_TRUE(device.log[0].startsWith(QStringLiteral("drawText aa=1 \"[5]\" DejaVu Sans em=10.4")))
            << device.log[0].toStdString();
        EXPECT_TRUE(device.log[1].startsWith(QStringLiteral("outlineRect aa=0 20,10 "))) << device.log[1].toStdString();
    }
}

// Only kept.png is written to disk; the item for the missing file is skipped and the other still
// draws.
TEST(PrimitivesReplay, PicturesWhoseFileIsGoneAreSkipped)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.png"));
    QImage(4, 4, QImage::Format_RGB32).save(kept);
    const QString gone = dir.filePath(QStringLiteral("gone.png"));
    Primitives first;
    first.startRecording();
    first.picture(kept, 0, 0, 150, 150);
    first.picture(gone, 150, 0, 150, 150);
    const QString list = first.takeRecording();

    Primitives p;
    LoggingBackend device;
    p.setBackend(&device);
    p.DrawStrItems(list);
    ASSERT_EQ(device.log.size(), 1);
    EXPECT_TRUE(device.log[0].endsWith(kept + QStringLiteral(" #000000")));
}

// Blank input, blank lines, an unknown kind and an item with too few fields draw nothing; a final
// item without "\r\n" still draws.
TEST(PrimitivesReplay, ItemsAreReadByKind)
{
    struct Case {
        const char* list;
        int drawn;
    } cases[] = {
        {"", 0},
        {"\r\n\r\n", 0},
        {"XX<p>1<p>2\r\n", 0},                               // unknown kind
        {"FR<p>1<p>2<p>3\r\n", 0},                           // cut short at the list's limit
        {"FR<p>0<p>0<p>150<p>150<p>0", 1},                   // the last item needs no line end
        {"DT<p>1<p>0<p>0<p>1<p>1<p>musicsignvtd<p>16<p>1<p>0\r\nFE<p>0<p>0<p>3<p>3<p>0\r\n", 2},
    };
    for (const Case& c : cases) {
        Primitives p;
        LoggingBackend device;
        p.setBackend(&device);
        p.DrawStrItems(QString::fromUtf8(c.list));
        EXPECT_EQ(device.log.size(), c.drawn) << c.list;
    }
}

// A colour, text style or bar index that does not fit an int (a damaged or
// hand-made list) passes its item over; the items around it still draw, and the
// largest values that do fit are kept.
TEST(PrimitivesReplay, WholeNumbersOutOfRangePassTheItemOver)
{
    struct Case {
        const char* item;
        int drawn;
    } cases[] = {
        {"DT<p>1<p>0<p>0<p>1<p>1<p>musicsignvtd<p>16<p>1e300<p>0", 0},
        {"DT<p>1<p>0<p>0<p>1<p>1<p>musicsignvtd<p>16<p>-1e300<p>0", 0},
        {"DT<p>1<p>0<p>0<p>1<p>1<p>musicsignvtd<p>16<p>2147483648<p>0", 0},
        {"DT<p>1<p>0<p>0<p>1<p>1<p>musicsignvtd<p>16<p>1<p>1e300", 0},
        {"DT<p>1<p>0<p>0<p>1<p>1<p>musicsignvtd<p>16<p>2147483647<p>0", 1},
        {"FNLL<p>150<p>600<p>1650<p>1e300<p>0", 0},
        {"FNLL<p>150<p>600<p>1650<p>-2147483649<p>0", 0},
        {"FNLL<p>150<p>600<p>1650<p>-2147483648<p>0", 1},
        {"FR<p>0<p>0<p>150<p>150<p>1e300", 0},
        {"FE<p>0<p>0<p>3<p>3<p>-1e300", 0},
        {"DL<p>150<p>300<p>1500<p>300<p>1e19<p>2", 0},
        {"DB<p>0<p>150<p>300<p>60<p>600<p>150<p>1e300", 0},
        {"DB2<p>0<p>150<p>300<p>60<p>600<p>150<p>1e300", 0},
        {"DBN<p>300<p>150<p>1e300<p>0<p>DejaVu Sans<p>8<p>0", 0},
        {"DBN<p>300<p>150<p>5<p>0<p>DejaVu Sans<p>8<p>1e300", 0},
        {"DBN<p>300<p>150<p>2147483647.9<p>0<p>DejaVu Sans<p>8<p>0", 1},
    };
    // A valid FR before and after each bad item gives a device count of drawn + 2, showing that a
    // rejected item does not stop the list.
    const QString around = QStringLiteral("FR<p>0<p>0<p>150<p>150<p>0\r\n");
    for (const Case& c : cases) {
        Primitives p;
        LoggingBackend device;
        p.setBackend(&device);
        p.showBarNumbers = true;
        p.barNumberText = QStringLiteral("[%BN%]");
        p.textStyle = 0;
        p.DrawStrItems(around + QString::fromUtf8(c.item) + QStringLiteral("\r\n") + around);
        EXPECT_EQ(device.log.size(), c.drawn + 2) << c.item << "\n" << device.log.join(QLatin1Char('\n')).toStdString();
        // textStyle staying 0 shows that a rejected DT leaves no style behind.
        EXPECT_EQ(p.textStyle, 0) << c.item;
    }
    // The largest bar index that fits is shown as it is.
    Primitives p;
    LoggingBackend device;
    p.setBackend(&device);
    p.showBarNumbers = true;
    p.barNumberText = QStringLiteral("[%BN%]");
    p.DrawStrItems(QStringLiteral("DBN<p>300<p>150<p>2147483647<p>0<p>DejaVu Sans<p>8<p>0\r\n"));
    ASSERT_EQ(device.log.size(), 1);
    EXPECT_TRUE(device.log[0].startsWith(QStringLiteral("drawText aa=1 \"[2147483647]\""))) << device.log[0].toStdString();
}
