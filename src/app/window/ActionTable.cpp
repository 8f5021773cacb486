#include "app/window/ActionTable.h"

namespace kantorel {

namespace {

ActionDef sep(MenuId m) { return ActionDef{"", m, "", {}, "", false, false}; }

ActionDef act(const char* id, MenuId m, const char* caption, QKeySequence keys = {}, const char* tip = "",
              bool checkable = false)
{
    return ActionDef{id, m, caption, keys, tip, checkable, false};
}

ActionDef later(const char* id, MenuId m, const char* caption, QKeySequence keys = {})
{
    return ActionDef{id, m, caption, keys, "Tip_Later", false, true};
}

std::vector<ActionDef> makeTable()
{
    using M = MenuId;
    return {
        act("actNew", M::File, "New(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N), "Tip_New"),
        act("actOpen", M::File, "Open(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), "Tip_Open"),
        act("actSave", M::File, "Save(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S), "Tip_Save"),
        act("actSaveAs", M::File, "SaveAs(&A)..."),
        sep(M::File),
        later("actImportMidi", M::File, "ImportMIDI(&M)..."),
        later("actExportMidi", M::File, "ExportMIDfile"),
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
        later("actVoiceCopy", M::Edit, "VoiceCopy"),
        act("actPaste", M::Edit, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)),
        act("actDelete", M::Edit, "Delete", QKeySequence(Qt::Key_Delete), "Tip_Delete"),
        act("actClear", M::Edit, "Clear"),
        act("actSelectAll", M::Edit, "SelectAll(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)),
        sep(M::Edit),
        act("actAlignLeft", M::Edit, "LeftAlign"),
        act("actAlignCentre", M::Edit, "CenterAlign"),
        act("actAlignRight", M::Edit, "RightAlign"),
        act("actAlignTop", M::Edit, "TopAlign"),
        act("actAlignBottom", M::Edit, "BottomAlign"),
        act("actSameWidth", M::Edit, "WidthSame"),
        act("actSameHeight", M::Edit, "HeightSame"),
        act("actEqualSpacing", M::Edit, "DistanceSame..."),
        later("actAutoAlign", M::Edit, "AutoAlign..."),
        sep(M::Edit),
        act("actPageAfter", M::Edit, "Tip_AddPage1", {}, "Tip_AddPage1"),
        act("actPageBefore", M::Edit, "Tip_AddPage2", {}, "Tip_AddPage2"),
        act("actPageDelete", M::Edit, "Tip_DelPage", {}, "Tip_DelPage"),
        act("actPageNumbers", M::Edit, "InsertPageNumber..."),
        act("actLineSettings", M::Edit, "LineSettings..."),

        later("actSymbols", M::Insert, "SplSymbol(&U)"),
        later("actFontSymbols", M::Insert, "FontSplSymbol(&U)..."),
        later("actPictureLibrary", M::Insert, "SysImgLib..."),
        later("actPictureFile", M::Insert, "LoadImgFile..."),
        later("actKeySignature", M::Insert, "InsertKeySign..."),
        later("actCrescendo", M::Insert, "CrescendoLine"),
        later("actDiminuendo", M::Insert, "FadeLine"),
        later("actWavyLine", M::Insert, "HWavyLine"),
        later("actFlatSlur", M::Insert, "FlatLegLines"),

        act("actLyricsAutoAlign", M::Option, "W-SAutoAlign", {}, "", true),
        act("actSlursAsShapes", M::Option, "绘图方式", {}, "", true),
        act("actWordAutoWidth", M::Option, "WordAutoWidth", {}, "", true),
        act("actAllBarsEqual", M::Option, "AllBarEquallySpilt", {}, "", true),
        act("actArcToFlat", M::Option, "Arc2Flat", {}, "", true),
        act("actTextAsCurves", M::Option, "Text2Curve", {}, "Tip_Text2Curve", true),
        sep(M::Option),
        act("actChordSettings", M::Option, "ChordNote..."),
        act("actNotationSettings", M::Option, "CTLPPSettings..."),
        act("actBarNumberSettings", M::Option, "BarNoSettings..."),

        act("actShowThickSlurs", M::View, "ShowThickTLL", {}, "", true),
        act("actShowGrid", M::View, "ShowGrid", {}, "", true),
        act("actShowFrame", M::View, "ShowFrame", {}, "", true),
        act("actShowRuler", M::View, "ShowRuler", {}, "", true),
        act("actShowRowNumbers", M::View, "ShowRowNum", {}, "", true),
        act("actShowBarNumbers", M::View, "ShowsBarCount", {}, "", true),
        sep(M::View),
        act("actZoomIn", M::View, "Tip_ZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Equal)),
        act("actZoomOut", M::View, "Tip_ZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)),
        act("actActualSize", M::View, "Tip_ZoomOrg", QKeySequence(Qt::CTRL | Qt::Key_0)),
        act("actZoomFit", M::View, "Tip_ZoomAuto"),
        act("actRefresh", M::View, "Tip_ReFlash", QKeySequence(Qt::Key_F5)),
        sep(M::View),
        act("actToolSelect", M::View, "Tip_SelMove", {}, "", true),
        act("actToolBand", M::View, "Tip_FreeSel", {}, "", true),
        act("actToolInput", M::View, "Tip_InputEdit", {}, "", true),
        act("actToolHand", M::View, "Tip_PaperMove", {}, "", true),
        act("actToolZoom", M::View, "Tip_Zoom", {}, "", true),

        later("actPlayAll", M::Play, "PlayAll(&P)"),
        later("actPlaySelection", M::Play, "PlaySel(&E)"),
        later("actInstruments", M::Play, "Instrumentsettings..."),

        act("actSlur1", M::EditorTools, "No.1Legatolines", QKeySequence(Qt::CTRL | Qt::Key_Q)),
        act("actSlur2", M::EditorTools, "No.2Legatolines", QKeySequence(Qt::CTRL | Qt::Key_W)),
        act("actNumberedLine", M::EditorTools, "Anylines", QKeySequence(Qt::CTRL | Qt::Key_E)),
        sep(M::EditorTools),
        act("actInputStyle", M::EditorTools, "IMSwitch", QKeySequence(Qt::CTRL | Qt::Key_D)),
        act("actNoteOperations", M::EditorTools, "TinyOprWin", {}, "Tip_TinyOpr", true),
        act("actFlats", M::EditorTools, "ReduceSemitone", {}, "", true),
        sep(M::EditorTools),
        act("actEditorStore", M::EditorTools, "OK", {}, "Tip_EditorStore"),
        act("actEditorCancel", M::EditorTools, "Cancel"),
    };
}

} // namespace

const std::vector<ActionDef>& actionTable()
{
    static const std::vector<ActionDef> table = makeTable();
    return table;
}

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
    }
    return "";
}

} // namespace kantorel
