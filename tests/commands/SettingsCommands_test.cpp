/*
 * Tests the settings and start commands against a real DocumentSession. The dialogs are answered
 * by SettingsUi from scripted functions. A dialog that is cancelled, changes nothing or is refused
 * writes nothing. A confirmed change first takes one undo snapshot through SettingsCommandHooks,
 * then writes the header's sign field and empties every draw cache. Line settings go into the exp
 * field of the chosen records, only where the user changed a value. The start dialog opens only
 * documents it offered.
 */
#include "FakeUi.h"
#include "TestSupport.h"

#include "commands/SettingsCommands.h"
#include "commands/StartCommands.h"
#include "store/DocumentSession.h"
#include "store/PropertyString.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/BarCount.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Answers the settings dialogs from a script.
class SettingsUi : public test::FakeUi {
public:
    // Each dialog answers from its function. A dialog with no function set answers as if
    // cancelled.
    std::function<std::optional<SettingsValues>(SettingsDialogKind, const SettingsValues&)> settings;
    std::function<std::optional<QList<LineLook>>(const QList<LineLook>&)> lines;
    StartChoice start;
    QStringList offered;
    bool offeredWindowShown = false;

    std::optional<SettingsValues> editSettings(SettingsDialogKind kind, const SettingsValues& v) override
    {
        return settings ? settings(kind, v) : std::nullopt;
    }
    std::optional<QList<LineLook>> editLineSettings(const QList<LineLook>& l) override
    {
        return lines ? lines(l) : std::nullopt;
    }
    // Records what the start dialog was offered so tests can check the list and the window flag.
    StartChoice startDialog(const QStringList& recent, bool windowShown) override
    {
        offered = recent;
        offeredWindowShown = windowShown;
        return start;
    }
};

struct Fixture {
    test::TempProgramFolder folder;
    SettingsUi ui;
    // Each Fixture gets its own program folder, and the session is started below with an empty
    // command line.
    DocumentSession session{folder.folder(), ui, test::keyAsText};
    int snapshots = 0;
    // Every snapshot only counts, so tests can check that a change takes exactly one and a refused
    // one takes none.
    SettingsCommandHooks hooks{[this] { ++snapshots; }, QStringLiteral("SysFace"), test::keyAsText};

    Fixture() { session.startWithCommandLine(QString()); }

    // Each record starts with draw set to "cached", so an empty draw afterwards shows a command
    // emptied it.
    qint64 addRecord(int page, const QString& text, const QString& exp, bool note = true)
    {
        TableCursor& c = session.cursor();
        c.query(Query::MemTop1);
        c.addNew();
        c.setField(u"t", 1);
        c.setField(u"p", page);
        c.setField(u"note", note);
        c.setField(u"datap", text);
        c.setField(u"exp", exp);
        c.setField(u"draw", QStringLiteral("cached"));
        c.update();
        c.query(Query::MemByPage, {page});
        // The key returned is the largest bh on the page. It is the new record's key only when
        // each insert gets a larger bh than the records already on that page.
        qint64 key = 0;
        for (c.moveFirst(); !c.eof(); c.moveNext())
            key = std::max(key, qint64(c.number(u"bh")));
        return key;
    }
    QString field(qint64 key, const char16_t* name)
    {
        TableCursor& c = session.cursor();
        c.query(Query::MemByKey, {key});
        c.moveFirst();
        return c.text(QStringView(name));
    }
    QString header(const char16_t* name)
    {
        TableCursor& c = session.cursor();
        c.query(Query::HeaderAll);
        c.moveFirst();
        return c.text(QStringView(name));
    }
};

} // namespace

// Each number of the notation dialog must write only its own setting and read back the same after
// writeSign and readSign.
TEST(SettingsCommands, EveryNumberOfTheNotationDialogReachesItsOwnField)
{
    const DocumentSettings defaults;
    for (const SettingNumber& n : notationSpacingNumbers()) {
        DocumentSettings s;
        // Setting the value shown changes nothing.
        n.set(s, n.get(s));
        EXPECT_EQ(s.writeSign(), defaults.writeSign()) << n.key;
        // A new value changes this setting and no other.
        const int v = n.get(s) == n.maximum ? n.minimum : n.get(s) + 1;
        n.set(s, v);
        EXPECT_EQ(n.get(s), v) << n.key;
        for (const SettingNumber& other : notationSpacingNumbers()) {
            if (&other == &n)
                continue;
            EXPECT_EQ(other.get(s), other.get(defaults)) << n.key << " moved " << other.key;
        }
        DocumentSettings back;
        back.readSign(s.writeSign());
        EXPECT_EQ(n.get(back), v) << n.key;
    }
}

TEST(SettingsCommands, ValuesShownUnchangedKeepWhatIsStored)
{
    const auto numbers = notationSpacingNumbers();
    const auto leftCut = std::find_if(numbers.begin(), numbers.end(),
                                      [](const SettingNumber& n) { return QLatin1String(n.key) == "CTLLeftCt"; });
    ASSERT_NE(leftCut, numbers.end());
    DocumentSettings s;
    // The percent shown is rounded: 12.5 shows as 13. Setting the shown 13 must not overwrite
    // 0.125 with 0.13.
    s.timeLineLeftCut = 0.125f; // shown as 13 %
    EXPECT_EQ(leftCut->get(s), 13);
    leftCut->set(s, 13);
    EXPECT_FLOAT_EQ(s.timeLineLeftCut, 0.125f);
    leftCut->set(s, 20);
    EXPECT_FLOAT_EQ(s.timeLineLeftCut, 0.2f);

    // A flag stored as 2 reads off; unticked again it stays 2, ticked it becomes 1.
    const auto flags = notationSpacingFlags();
    const SettingFlag& dots = flags[0];
    ASSERT_EQ(QLatin1String(dots.key), QLatin1String("PPType"));
    // The box is ticked only for a stored 1. A 2 reads unticked, and unticking keeps the 2 instead
    // of writing 0.
    s.octaveDotType = 2;
    EXPECT_FALSE(dots.get(s));
    dots.set(s, false);
    EXPECT_EQ(s.octaveDotType, 2);
    dots.set(s, true);
    EXPECT_EQ(s.octaveDotType, 1);

    // A stored value outside a control's range widens the range.
    const SettingNumber& first = numbers[0];
    // The range is widened only on the side the stored value passes: 500 raises the maximum and -7
    // lowers the minimum.
    EXPECT_EQ(offeredRange(first, 3), std::make_pair(first.minimum, first.maximum));
    EXPECT_EQ(offeredRange(first, 500), std::make_pair(first.minimum, 500));
    EXPECT_EQ(offeredRange(first, -7), std::make_pair(-7, first.maximum));
}

TEST(SettingsCommands, ChordSettingAsScaleOrFontSize)
{
    struct Case {
        double setting;
        bool bySize;
        int scaleIndex;
        int fontSize;
    };
    const Case cases[] = {
        {0.5, false, 0, 12}, {0.8, false, 3, 12}, {1.0, false, 5, 12}, {0.75, false, 3, 12},
        {10.6, true, 0, 6},  {11.2, true, 0, 12}, {16.0, true, 0, 60},
    };
    for (const Case& c : cases) {
        const ChordChoice choice = chordChoiceOf(c.setting);
        EXPECT_EQ(choice.bySize, c.bySize) << c.setting;
        EXPECT_EQ(c.bySize ? choice.fontSize : choice.scaleIndex, c.bySize ? c.fontSize : c.scaleIndex) << c.setting;
    }
    EXPECT_FLOAT_EQ(chordSettingOf({false, 3, 0}), 0.8f);
    // 24 is stored as 10 + 24/10 = 12.4, which (12.4 × 10) mod 100 turns back into 24.
    EXPECT_FLOAT_EQ(chordSettingOf({true, 0, 24}), 12.4f);
    // (value × 10) mod 100 gives the size back.
    for (int size : {6, 12, 60})
        EXPECT_EQ(chordChoiceOf(chordSettingOf({true, 0, size})).fontSize, size);
}

TEST(SettingsCommands, RefusesTextsTheSettingsTextCannotHold)
{
    struct Case {
        const char* text;
        const char* hidden;
        const char* font;
        bool ok;
    };
    const Case cases[] = {
        {"%BN%", "", "", true},          {"No. %BN%", "3, 5,7", "DejaVu Sans", true},
        {"%BN%", "12,", "", true},       {"a|b", "", "", false},
        {"%BN%", "3|4", "", false},      {"%BN%", "", "Face|X", false},
        {"%BN%", "3;5", "", false},      {"%BN%", "three", "", false},
    };
    for (const Case& c : cases) {
        SettingsValues v;
        v.settings.barNumberText = QString::fromUtf8(c.text);
        v.settings.barNumberHideText = QString::fromUtf8(c.hidden);
        v.settings.barNumberFont = QString::fromUtf8(c.font);
        EXPECT_EQ(settingsProblem(v).isEmpty(), c.ok) << c.text << " / " << c.hidden << " / " << c.font;
    }
    // A font size of 0 and a chord spacing of 0 are refused. 11.2 passes.
    SettingsValues v;
    v.settings.barNumberFontSize = 0;
    EXPECT_FALSE(settingsProblem(v).isEmpty());
    v.settings.barNumberFontSize = 8;
    v.settings.chordSpacing = 0;
    EXPECT_FALSE(settingsProblem(v).isEmpty());
    v.settings.chordSpacing = 11.2f;
    EXPECT_TRUE(settingsProblem(v).isEmpty());
}

TEST(SettingsCommands, ConfirmedSettingsAreWrittenAfterTheUndoSnapshotAndEmptyEveryCache)
{
    Fixture f;
    const qint64 a = f.addRecord(0, QStringLiteral("1 2 3"), QStringLiteral("0,"));
    const qint64 b = f.addRecord(1, QStringLiteral("5 6"), QStringLiteral("0,"));
    f.ui.settings = [&](SettingsDialogKind kind, const SettingsValues& v) {
        EXPECT_EQ(kind, SettingsDialogKind::NotationSpacing);
        // Runs while the dialog is open, to check no snapshot is taken before the user confirms.
        EXPECT_EQ(f.snapshots, 0); // nothing is saved before the user confirms
        SettingsValues out = v;
        out.settings.timeLineToNote = 7;
        out.settings.octaveDotType = 0;
        return std::optional<SettingsValues>(out);
    };
    ASSERT_TRUE(runSettingsDialog(f.session, f.ui, SettingsDialogKind::NotationSpacing, f.hooks));
    EXPECT_EQ(f.snapshots, 1);
    EXPECT_TRUE(f.session.isModified());
    EXPECT_EQ(f.session.settings().timeLineToNote, 7);
    const QString sign = f.header(u"sign");
    // The 39 fields, and after them the staff-in-key field of a new document.
    EXPECT_TRUE(f.session.settings().staffInKey);
    // The field count is checked by the '|' separators, so a written sign keeps every field in its
    // place.
    EXPECT_EQ(sign.count(QLatin1Char('|')), DocumentSettings::kSignFields + 1);
    EXPECT_EQ(sign.split(QLatin1Char('|'))[DocumentSettings::kStaffInKeyField], QStringLiteral("1"));
    // Field 8 holds timeLineToNote and field 19 octaveDotType.
    EXPECT_EQ(sign.split(QLatin1Char('|'))[8], QStringLiteral("7"));
    EXPECT_EQ(sign.split(QLatin1Char('|'))[19], QStringLiteral("0"));
    EXPECT_EQ(f.header(u"ver").count(QLatin1Char(';')), DocumentSettings::kVerFields);
    // Records on both pages lose their cache, not only those on the current page.
    EXPECT_TRUE(f.field(a, u"draw").isEmpty());
    EXPECT_TRUE(f.field(b, u"draw").isEmpty());
}

TEST(SettingsCommands, CancelledUnchangedOrBadSettingsWriteNothing)
{
    Fixture f;
    const qint64 a = f.addRecord(0, QStringLiteral("1 2 3"), QStringLiteral("0,"));
    const QString sign = f.header(u"sign");
    // Three answers: cancel, confirm unchanged, and confirm with a '|' in the bar-number text.
    const std::function<std::optional<SettingsValues>(SettingsDialogKind, const SettingsValues&)> answers[] = {
        [](SettingsDialogKind, const SettingsValues&) { return std::optional<SettingsValues>(); },
        [](SettingsDialogKind, const SettingsValues& v) { return std::optional<SettingsValues>(v); },
        [](SettingsDialogKind, const SettingsValues& v) {
            SettingsValues out = v;
            out.settings.barNumberText = QStringLiteral("a|b");
            return std::optional<SettingsValues>(out);
        },
    };
    for (const auto& answer : answers) {
        f.ui.settings = answer;
        EXPECT_FALSE(runSettingsDialog(f.session, f.ui, SettingsDialogKind::BarNumbers, f.hooks));
    }
    EXPECT_EQ(f.snapshots, 0);
    EXPECT_FALSE(f.session.isModified());
    EXPECT_EQ(f.header(u"sign"), sign);
    EXPECT_EQ(f.field(a, u"draw"), QStringLiteral("cached"));
    // The bad text was refused with a message.
    ASSERT_EQ(f.ui.messages.size(), 1);
    EXPECT_EQ(f.ui.messages[0], QStringLiteral("Msg_Tips|Err_InputInvalid"));
}

TEST(SettingsCommands, MenuChecksChangeTheSettingsLikeADialog)
{
    Fixture f;
    const qint64 a = f.addRecord(0, QStringLiteral("1 2 3"), QStringLiteral("0,"));
    // A change that changes nothing writes nothing.
    EXPECT_FALSE(changeSettings(f.session, f.ui, [](SettingsValues&) {}, f.hooks));
    EXPECT_EQ(f.field(a, u"draw"), QStringLiteral("cached"));
    EXPECT_EQ(f.snapshots, 0);

    ASSERT_TRUE(changeSettings(
        f.session, f.ui, [](SettingsValues& v) { v.settings.showBarNumbers = !v.settings.showBarNumbers; }, f.hooks));
    EXPECT_EQ(f.snapshots, 1);
    EXPECT_TRUE(f.session.settings().showBarNumbers);
    // Field 33 of the sign holds showBarNumbers.
    EXPECT_EQ(f.header(u"sign").split(QLatin1Char('|'))[33], QStringLiteral("1"));
    EXPECT_TRUE(f.field(a, u"draw").isEmpty());
}

TEST(SettingsCommands, BarNumberBorderAndFontReachEveryPagesBarCountRecord)
{
    Fixture f;
    f.addRecord(0, QStringLiteral("1 2 | 3 4 |"), QStringLiteral("0,"));
    f.addRecord(2, QStringLiteral("5 6 |"), QStringLiteral("0,"));
    // Counts already stored stay.
    ASSERT_TRUE(UpdatePageBar(f.session.cursor(), 0, 2, BarNumberFont{}, QStringLiteral("SysFace")));
    f.ui.settings = [](SettingsDialogKind, const SettingsValues& v) {
        EXPECT_FALSE(v.barNumberBorder);
        SettingsValues out = v;
        out.barNumberBorder = true;
        out.settings.barNumberFontSize = 11;
        return std::optional<SettingsValues>(out);
    };
    ASSERT_TRUE(runSettingsDialog(f.session, f.ui, SettingsDialogKind::BarNumbers, f.hooks));
    // Page 1 has no record and still gets the border, size and face.
    for (int page = 0; page < 3; ++page) {
        BarNumberFont font;
        GetCurBars(f.session.cursor(), page, font);
        EXPECT_TRUE(font.border) << page;
        EXPECT_EQ(font.size, 11) << page;
        // The bar-number font is left empty in the settings, so the face comes from the hooks'
        // system face.
        EXPECT_EQ(font.font, QStringLiteral("SysFace")) << page;
    }
    BarNumberFont font;
    EXPECT_EQ(GetCurBars(f.session.cursor(), 1, font), 2);
    EXPECT_TRUE(currentSettingsValues(f.session).barNumberBorder);
}

TEST(SettingsCommands, LineSettingsChangeEverySelectedRecordOnlyWhereTheUserChangedThem)
{
    Fixture f;
    // The CR LF makes two lines in a. b has one line, with its own font size, title and count-bars
    // field already stored.
    const qint64 a = f.addRecord(0, QStringLiteral("1 2\r\n3 4"), QStringLiteral("0,"));
    const qint64 b = f.addRecord(0, QStringLiteral("5 6"), QStringLiteral("0,1,1,,18|,,Alto\\\\\\TTHide|,,"));
    const qint64 lyric = f.addRecord(0, QStringLiteral("la la"), QStringLiteral("0,"), false);
    f.ui.lines = [](const QList<LineLook>& shown) {
        // The dialog shows as many lines as the selected record with the most lines. Key 99999 has
        // no record and is skipped.
        EXPECT_EQ(shown.size(), 2); // the most lines of the selected records
        QList<LineLook> out = shown;
        out[0].staff = true;
        out[1].breakBarLines = true;
        return std::optional<QList<LineLook>>(out);
    };
    ASSERT_TRUE(runLineSettingsDialog(f.session, f.ui, {a, b, 99999}, f.hooks));
    EXPECT_EQ(f.snapshots, 1);
    EXPECT_TRUE(f.session.isModified());
    const QList<LineLook> la = readLineLooks(f.field(a, u"exp"), 2);
    EXPECT_TRUE(la[0].staff);
    EXPECT_TRUE(la[1].breakBarLines);
    const QList<LineLook> lb = readLineLooks(f.field(b, u"exp"), 2);
    EXPECT_TRUE(lb[0].staff);
    // The unchanged size and title of b stay as stored, and only the staff flag the user ticked is
    // written.
    EXPECT_EQ(lb[0].fontSize, QStringLiteral("18"));
    EXPECT_EQ(lb[0].title.text, QStringLiteral("Alto"));
    EXPECT_FALSE(lb[1].breakBarLines); // b has one line only
    EXPECT_EQ(PropertyString(f.field(b, u"exp")).field(PropertyString::CountBars), QStringLiteral("1"));
    // The page is drawn anew: lyrics follow their notes.
    EXPECT_TRUE(f.field(lyric, u"draw").isEmpty());

    // A bad value is refused and nothing is written.
    const QString before = f.field(a, u"exp");
    f.ui.lines = [](const QList<LineLook>& shown) {
        QList<LineLook> out = shown;
        // A comma in a title is refused, and neither the record nor the snapshot count changes.
        out[0].title.text = QStringLiteral("a,b");
        return std::optional<QList<LineLook>>(out);
    };
    EXPECT_FALSE(runLineSettingsDialog(f.session, f.ui, {a}, f.hooks));
    EXPECT_EQ(f.field(a, u"exp"), before);
    EXPECT_EQ(f.snapshots, 1);
    // With no keys there are no records to change, so the call returns false.
    EXPECT_FALSE(runLineSettingsDialog(f.session, f.ui, {}, f.hooks));
}

TEST(StartCommands, ActsOnTheChoiceOnlyAsFarAsTheDialogOfferedIt)
{
    Fixture f;
    const QString doc = f.folder.newDocument(QStringLiteral("song.krm"));
    // The list starts with an empty entry and holds fourteen paths, more than the dialog offers.
    QStringList recent = {QString(), doc};
    for (int i = 0; i < 12; ++i)
        recent << f.folder.path(QStringLiteral("x%1.krm").arg(i));
    int history = 0;
    const StartHooks hooks{[&] { ++history; }, {}};

    // A path the dialog did not offer is not opened.
    f.ui.start = {StartChoice::Kind::OpenRecent, f.folder.path(QStringLiteral("other.krm"))};
    runStartDialog(f.session, f.ui, recent, false, hooks);
    // The empty entry is dropped and the rest cut to ten, so doc is offered first.
    EXPECT_EQ(f.ui.offered.size(), 10);
    EXPECT_EQ(f.ui.offered[0], doc);
    // other.krm was not in the offered list, so the session still holds its one document.
    EXPECT_EQ(f.session.count(), 1);

    // The history dialog needs the window.
    f.ui.start = {StartChoice::Kind::History, QString()};
    runStartDialog(f.session, f.ui, recent, false, hooks);
    // The history action runs only when the window is shown.
    EXPECT_EQ(history, 0);
    runStartDialog(f.session, f.ui, recent, true, hooks);
    EXPECT_TRUE(f.ui.offeredWindowShown);
    EXPECT_EQ(history, 1);

    f.ui.start = {StartChoice::Kind::OpenRecent, doc};
    runStartDialog(f.session, f.ui, recent, true, hooks);
    ASSERT_EQ(f.session.count(), 2);
    EXPECT_EQ(f.session.currentPath(), doc);

    f.ui.start = {StartChoice::Kind::NewDocument, QString()};
    runStartDialog(f.session, f.ui, recent, true, hooks);
    // Each new or opened document is added to the session, which now holds three.
    EXPECT_EQ(f.session.count(), 3);
}
