/*
 * Builds, once, the ordered list of every command the main window offers, grouped by the menu or
 * tool bar it belongs to, and maps each menu to the key of its title. Four small builders fill an
 * ActionDef for the common shapes: a plain command, a separator, a command inside a titled
 * submenu, and a command marked with a later flag. makeTable lists the entries in menu order.
 * actionTable caches the result, so every caller shares one vector, and menuTitleKey supplies the
 * title key for each MenuId.
 */
#include "app/window/ActionTable.h"

namespace kantorel {

namespace {

// A separator: empty id, caption and tip, no keys, and both flags false. Only the menu it belongs
// to is set.
ActionDef sep(MenuId m) { return ActionDef{"", m, "", {}, "", false, false}; }

// The common command. Leaving out keys gives no shortcut, an empty tip gives no tip key, and
// checkable defaults to false. The flag after checkable is always false here.
ActionDef act(const char* id, MenuId m, const char* caption, QKeySequence keys = {}, const char* tip = "",
              bool checkable = false)
{
    return ActionDef{id, m, caption, keys, tip, checkable, false};
}

// A command of a submenu of `m`, titled by the language key `group`.
ActionDef grouped(const char* group, const char* id, MenuId m, const char* caption, const char* tip = "")
{
    // Grouped commands never take a shortcut and are never checkable. The group key is the only
    // thing that tells apart entries with the same caption, such as the three "LineComplete"
    // entries under ArcLegLines, FlatLegLines and ExtHouse; their ids stay distinct.
    return ActionDef{id, m, caption, {}, tip, false, false, group};
}

// Differs from act only in three ways: the tip is fixed to "Tip_Later", the command is never
// checkable, and the flag after checkable is set to true.
ActionDef later(const char* id, MenuId m, const char* caption, QKeySequence keys = {})
{
    return ActionDef{id, m, caption, keys, "Tip_Later", false, true};
}

// Entries appear menu by menu, in the order they are listed here. Separators sit between the
// groups of one menu.
std::vector<ActionDef> makeTable()
{
    using M = MenuId;
    // Shortcuts must stay distinct across the table. F5 to F9 align, Shift+F5 to Shift+F7 size and
    // space, and Ctrl+F5 refreshes, so each differs by its modifier. Redo takes Ctrl+R, Play All
    // Ctrl+T and Play Selection Ctrl+Y. The two ToolBar entries have no shortcut, and no entry
    // uses the Language menu. Checkable entries are the view toggles, the options, the tools,
    // Symbols and Note Operations.
    return {
        act("actNew", M::File, "New(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N), "Tip_New"),
        act("actOpen", M::File, "Open(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), "Tip_Open"),
        act("actSave", M::File, "Save(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S), "Tip_Save"),
        act("actSaveAs", M::File, "SaveAs(&A)..."),
        sep(M::File),
        act("actImportMidi", M::File, "ImportMIDI(&M)...", {}, "Tip_ImportMidi"),
        act("actExportMidi", M::File, "ExportMIDfile", {}, "Tip_ExportMidi"),
        act("actImportMusicXml", M::File, "ImportMusicXml...", {}, "Tip_ImportMusicXml"),
        act("actExportMusicXml", M::File, "ExportMusicXml...", {}, "Tip_ExportMusicXml"),
        sep(M::File),
        act("actPrint", M::File, "Print...", QKeySequence(Qt::CTRL | Qt::Key_P), "Tip_Print"),
        act("actPreview", M::File, "Preview...", {}, "Tip_Preveiw"),
        act("actExportPdf", M::File, "ExportPDF...", {}, "Tip_ExportPdf"),
        act("actProperties", M::File, "Properties...", {}, "Tip_Pro"),
        act("actRecentDocs", M::File, "RecentDocs..."),
        sep(M::File),
        act("actCloseCurrent", M::File, "CloseCurDoc", {}, "Tip_CloseCurDoc"),
        act("actCloseAll", M::File, "CloseAllDoc"),
        sep(M::File),
        act("actExit", M::File, "Exit(&X)", QKeySequence(Qt::ALT | Qt::Key_F4)),

        act("actUndo", M::Edit, "Undo(&Z)", QKeySequence(Qt::CTRL | Qt::Key_Z), "Tip_UDo"),
        act("actRedo", M::Edit, "Redo(&R)", QKeySequence(Qt::CTRL | Qt::Key_R), "Tip_RDo"),
        act("actHistory", M::Edit, "History ..."),
        sep(M::Edit),
        act("actCopy", M::Edit, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)),
        act("actCopyPicture", M::Edit, "Copy2CB", QKeySequence(Qt::CTRL | Qt::Key_B), "Tip_Copy2CB"),
        act("actVoiceCopy", M::Edit, "VoiceCopy"),
        act("actPaste", M::Edit, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)),
        act("actDelete", M::Edit, "Delete", QKeySequence(Qt::Key_Delete), "Tip_Delete"),
        act("actClear", M::Edit, "Clear"),
        act("actSelectAll", M::Edit, "SelectAll(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)),
        sep(M::Edit),
        act("actAlignLeft", M::Edit, "LeftAlign", QKeySequence(Qt::Key_F5)),
        act("actAlignCentre", M::Edit, "CenterAlign", QKeySequence(Qt::Key_F6)),
        act("actAlignRight", M::Edit, "RightAlign", QKeySequence(Qt::Key_F7)),
        act("actAlignTop", M::Edit, "TopAlign", QKeySequence(Qt::Key_F8)),
        act("actAlignBottom", M::Edit, "BottomAlign", QKeySequence(Qt::Key_F9)),
        act("actSameWidth", M::Edit, "WidthSame", QKeySequence(Qt::SHIFT | Qt::Key_F5)),
        act("actSameHeight", M::Edit, "HeightSame", QKeySequence(Qt::SHIFT | Qt::Key_F6)),
        act("actEqualSpacing", M::Edit, "DistanceSame...", QKeySequence(Qt::SHIFT | Qt::Key_F7)),
        act("actAutoAlign", M::Edit, "AutoAlign...", {}, "Tip_AutoAlign"),
        act("actTranspose", M::Edit, "Transpose...", {}, "Tip_LineTool13"),
        sep(M::Edit),
        act("actPageAfter", M::Edit, "Tip_AddPage1", {}, "Tip_AddPage1"),
        act("actPageBefore", M::Edit, "Tip_AddPage2", {}, "Tip_AddPage2"),
        act("actPageDelete", M::Edit, "Tip_DelPage", {}, "Tip_DelPage"),
        act("actLineSettings", M::Edit, "LineSettings"),
        act("actBraceSettings", M::Edit, "DisBracesSettings"),

        act("actSymbols", M::Insert, "SplSymbol(&U)", {}, "Tip_Symbols", true),
        act("actFontSymbols", M::Insert, "FontSplSymbol(&U)", {}, "SplSignSel"),
        sep(M::Insert),
        act("actPictureLibrary", M::Insert, "SysImgLib..."),
        act("actPictureFile", M::Insert, "LoadImgFile..."),
        sep(M::Insert),
        act("actKeySignature", M::Insert, "InsertKeySign", {}, "InsertNewKey"),
        act("actTimeSignature", M::Insert, "BeatChgWin", {}, "Tip_TimeSignaturePanel"),
        act("actPageNumbers", M::Insert, "InsertPageNumber..."),
        sep(M::Insert),
        grouped("Menu_Dynamics", "actDynamicPPP", M::Insert, "ppp", "Tip_Sym39"),
        grouped("Menu_Dynamics", "actDynamicPP", M::Insert, "pp", "Tip_Sym40"),
        grouped("Menu_Dynamics", "actDynamicP", M::Insert, "p", "Tip_Sym41"),
        grouped("Menu_Dynamics", "actDynamicMP", M::Insert, "mp", "Tip_Sym42"),
        grouped("Menu_Dynamics", "actDynamicMF", M::Insert, "mf", "Tip_Sym43"),
        grouped("Menu_Dynamics", "actDynamicF", M::Insert, "f", "Tip_Sym44"),
        grouped("Menu_Dynamics", "actDynamicFF", M::Insert, "ff", "Tip_Sym45"),
        grouped("Menu_Dynamics", "actDynamicFFF", M::Insert, "fff", "Tip_Sym46"),
        grouped("Menu_Hairpins", "actCrescendo", M::Insert, "CrescendoLine"),
        grouped("Menu_Hairpins", "actCrescendo2", M::Insert, "CrescendoLine2"),
        grouped("Menu_Hairpins", "actDiminuendo", M::Insert, "FadeLine"),
        grouped("Menu_Hairpins", "actDiminuendo2", M::Insert, "FadeLine2"),
        grouped("Menu_DurationLines", "actQuaverLine", M::Insert, "Quaver"),
        grouped("Menu_DurationLines", "actSixteenthLines", M::Insert, "Sixteenth"),
        grouped("Menu_DurationLines", "actThirtySecondLines", M::Insert, "Thirty-second"),
        grouped("ArcLegLines", "actArcSlur", M::Insert, "LineComplete"),
        grouped("ArcLegLines", "actArcSlurLeft", M::Insert, "LineLeft"),
        grouped("ArcLegLines", "actArcSlurRight", M::Insert, "LineRight"),
        grouped("FlatLegLines", "actFlatSlur", M::Insert, "LineComplete"),
        grouped("FlatLegLines", "actFlatSlurLeft", M::Insert, "LineLeft"),
        grouped("FlatLegLines", "actFlatSlurRight", M::Insert, "LineRight"),
        act("actExtendedSlur", M::Insert, "ExtAnyLines"),
        grouped("ExtHouse", "actEnding", M::Insert, "LineComplete"),
        grouped("ExtHouse", "actEndingLeft", M::Insert, "LineLeft"),
        grouped("ExtHouse", "actEndingRight", M::Insert, "LineRight"),
        act("actScoreBrace", M::Insert, "ScoreBraces"),
        act("actBrace", M::Insert, "Braces"),
        act("actVerticalBar", M::Insert, "VerticalBar"),
        act("actWavyLine", M::Insert, "HWavyLine"),
        act("actWavyLineVertical", M::Insert, "VWavyLines"),

        act("actLyricsAutoAlign", M::Option, "W-SAutoAlign", {}, "", true),
        act("actSlursAsShapes", M::Option, "绘图方式", {}, "", true),
        act("actWordAutoWidth", M::Option, "WordAutoWidth", {}, "", true),
        act("actAllBarsEqual", M::Option, "AllBarEquallySpilt", {}, "", true),
        act("actStaffInKey", M::Option, "StaffInKey", {}, "Tip_StaffInKey", true),
        act("actArcToFlat", M::Option, "Arc2Flat", {}, "", true),
        act("actSelBarsEqual", M::Option, "SelBarEquallySpilt"),
        act("actSelBarsUneven", M::Option, "CanSelBarEquallySpilt"),
        act("actTextAsCurves", M::Option, "Text2Curve", {}, "Tip_Text2Curve", true),
        sep(M::Option),
        act("actChordSettings", M::Option, "ChordNote..."),
        act("actNotationSettings", M::Option, "CTLPPSettings..."),
        act("actBarNumberSettings", M::Option, "BarNoSettings..."),
        act("actMidiInput", M::Option, "MidiInput...", {}, "Tip_MidiInput"),

        act("actShowThickSlurs", M::View, "ShowThickTLL", {}, "", true),
        act("actShowGrid", M::View, "ShowGrid", {}, "", true),
        act("actShowFrame", M::View, "ShowFrame", {}, "", true),
        act("actShowRuler", M::View, "ShowRuler", {}, "", true),
        act("actGridSettings", M::View, "GridSettings..."),
        act("actRulerSettings", M::View, "RulerSettings..."),
        act("actShowRowNumbers", M::View, "ShowRowNum", {}, "", true),
        act("actShowBarNumbers", M::View, "ShowsBarCount", {}, "", true),
        sep(M::View),
        act("actZoomIn", M::View, "Tip_ZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Equal)),
        act("actZoomOut", M::View, "Tip_ZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)),
        act("actActualSize", M::View, "Tip_ZoomOrg", QKeySequence(Qt::CTRL | Qt::Key_0)),
        act("actZoomFit", M::View, "Tip_ZoomAuto"),
        act("actRefresh", M::View, "Tip_ReFlash", QKeySequence(Qt::CTRL | Qt::Key_F5)),
        sep(M::View),
        act("actToolSelect", M::View, "Tip_SelMove", {}, "", true),
        act("actToolBand", M::View, "Tip_FreeSel", {}, "", true),
        act("actToolInput", M::View, "Tip_InputEdit", {}, "", true),
        act("actToolHand", M::View, "Tip_PaperMove", {}, "", true),
        act("actToolZoom", M::View, "Tip_Zoom", {}, "", true),

        act("actPlayAll", M::Play, "PlayAll(&P)", QKeySequence(Qt::CTRL | Qt::Key_T), "Tip_PlayAll"),
        act("actPlaySelection", M::Play, "PlaySel(&E)", QKeySequence(Qt::CTRL | Qt::Key_Y), "Tip_PlaySel"),
        // The tool bar's play button: the selection when there is one, else everything.
        act("actPlayTool", M::ToolBar, "Tip_PlayTool", {}, "Tip_PlayTool"),
        // The tool bar's stop button: stops the music the play bar plays.
        act("actStopTool", M::ToolBar, "Tip_StopTool", {}, "Tip_StopTool"),
        act("actInstruments", M::Play, "Instrumentsettings...", {}, "Tip_Instruments"),

        act("actSlur1", M::EditorTools, "No.1Legatolines", QKeySequence(Qt::CTRL | Qt::Key_Q)),
        act("actSlur2", M::EditorTools, "No.2Legatolines", QKeySequence(Qt::CTRL | Qt::Key_W)),
        act("actNumberedLine", M::EditorTools, "Anylines", QKeySequence(Qt::CTRL | Qt::Key_E)),
        sep(M::EditorTools),
        act("actInputStyle", M::EditorTools, "IMSwitch", QKeySequence(Qt::CTRL | Qt::Key_D)),
        act("actNoteOperations", M::EditorTools, "TinyOprWin", {}, "Tip_TinyOpr", true),
        // Its caption names what it switches to ("ReduceSemitone" while sharps are in use).
        act("actFlats", M::EditorTools, "ReduceSemitone"),
        act("actNoteOctaveUp", M::EditorTools, "NoteOctUp"),
        act("actNoteOctaveDown", M::EditorTools, "NoteOctDown"),
        act("actNoteSemitoneUp", M::EditorTools, "NoteSemiUp"),
        act("actNoteSemitoneDown", M::EditorTools, "NoteSemiDown"),
        act("actNoteLonger", M::EditorTools, "NoteTimeUp"),
        act("actNoteShorter", M::EditorTools, "NoteTimeDown"),
        sep(M::EditorTools),
        act("actEditorStore", M::EditorTools, "OK", {}, "Tip_EditorStore"),
        act("actEditorCancel", M::EditorTools, "Cancel"),
    };
}

} // namespace

// Every call returns the same vector, so references and pointers into it stay valid for the rest
// of the program.
const std::vector<ActionDef>& actionTable()
{
    // A function-local static is built on the first call only. C++ makes that first initialisation
    // happen once even if several threads call at the same time.
    static const std::vector<ActionDef> table = makeTable();
    return table;
}

// Returns a language key for the menu's title, or an empty string for the tool bar, which has no
// menu of its own.
const char* menuTitleKey(MenuId m)
{
    switch (m) {
    case MenuId::File: return "File(&F)";
    case MenuId::Edit: return "Menu_Edit";
    case MenuId::Insert: return "Menu_Insert";
    case MenuId::Option: return "Menu_Option";
    case MenuId::View: return "View";
    case MenuId::Play: return "Menu_Play";
    case MenuId::EditorTools: return "EditBoxOpr";
    case MenuId::Language: return "Language";
    // An empty key means no title.
    case MenuId::ToolBar: return "";
    }
    // Reached only for a value outside the listed enumerators, for example an integer cast to
    // MenuId; it also gives the function a return on every path.
    return "";
}

} // namespace kantorel
