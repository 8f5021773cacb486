/*
 * Maps main-window buttons to language keys through fixed tables of index–key pairs, and lists the
 * keys of the layer and keyboard-mode lists. The two table functions return spans over static
 * arrays, so the data lives for the whole program. toolTipKey looks a button up in whichever table
 * it is given.
 */
#include "services/InterfaceKeys.h"

namespace kantorel {

namespace InterfaceKeys {

namespace {

// Indexes are not contiguous (13 is absent), and several indexes share one key; lookups go by the
// index field, not by position.
constexpr ToolTipKey kMainToolBar[] = {
    {0, "Tip_New"},        {1, "Tip_Open"},       {2, "Tip_Save"},       {3, "Tip_Print"},
    {4, "Tip_Pro"},        {5, "Tip_ReFlash"},    {6, "Tip_SplSign"},    {7, "Tip_Preveiw"},
    {8, "Tip_Tone"},       {9, "Tip_UDo"},        {10, "Tip_Delete"},    {11, "Tip_FreeSel"},
    {12, "Tip_Play"},      {14, "Tip_RDo"},       {15, "Tip_Zoom"},      {16, "Tip_ToolBox"},
    {17, "Tip_AutoAlign"}, {18, "Tip_TinyOpr"},   {19, "Tip_DownLoad"},  {20, "Tip_UpLoad"},
    {21, "Tip_Copy"},      {22, "Tip_Paste"},     {23, "Tip_SelMove"},   {24, "Tip_InputEdit"},
    {25, "Tip_PaperMove"}, {26, "Tip_InputPic"},  {27, "Tip_InputEdit"}, {28, "Tip_SelMove"},
    {29, "Tip_FreeSel"},   {30, "Tip_PaperMove"}, {31, "Tip_Close"},     {32, "Tip_ZoomIn"},
    {33, "Tip_ZoomOut"},   {34, "Tip_ZoomAuto"},  {35, "Tip_ZoomOrg"},
};

// Indexes 3, 8 and 16 to 19 have no entry and read as an empty key.
constexpr ToolTipKey kSmallButtons[] = {
    {0, "Tip_Prev"},      {1, "Tip_Next"},         {2, "Tip_Delete"},   {4, "Tip_Close"},
    {5, "Tip_CancelSel"}, {6, "Tip_Close"},        {7, "Tip_Close"},    {9, "Tip_Close"},
    {10, "Tip_Close"},    {11, "Tip_Close"},       {12, "Tip_Close"},   {13, "Tip_Up"},
    {14, "Tip_Down"},     {15, "Tip_CloseCurDoc"}, {20, "Tip_Close"},   {21, "Tip_Close"},
    {22, "Tip_OpenDir"},  {23, "Tip_ReFlash"},     {24, "Tip_Close"},   {25, "Tip_DelPage"},
    {26, "Tip_AddPage2"}, {27, "Tip_AddPage1"},
};

} // namespace

std::span<const ToolTipKey> mainToolBarToolTips()
{
    return kMainToolBar;
}

std::span<const ToolTipKey> smallButtonToolTips()
{
    return kSmallButtons;
}

QString toolTipKey(std::span<const ToolTipKey> table, int index)
{
    // A linear search that returns the first match. An index not in the table gives an empty
    // string, which callers can treat as "no tooltip".
    for (const ToolTipKey& entry : table) {
        if (entry.index == index)
            return QString::fromLatin1(entry.key);
    }
    return QString();
}

QStringList layerKeys()
{
    // The list order gives the layer indexes 0 to 3 that kDefaultLayer refers to.
    return {QStringLiteral("TitlePart"), QStringLiteral("NotePart"), QStringLiteral("WordPart"),
            QStringLiteral("MorePart")};
}

QStringList keyboardModeKeys()
{
    // The order matters, because the first entry is the default style.
    return {QStringLiteral("NumberKeys"), QStringLiteral("Keyboard"), QStringLiteral("FreeInput")};
}

} // namespace InterfaceKeys

} // namespace kantorel
