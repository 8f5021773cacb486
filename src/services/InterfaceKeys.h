#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace kantorel {

// Language keys of the main window's fixed lists and tooltips. Kept as data so
// that the window and the translation tests read the same table.
namespace InterfaceKeys {

struct ToolTipKey
{
    int index;       // button index within its group
    const char* key; // language key of its tooltip
};

// Tooltips of the main tool bar; 27 to 35 are the small copies of the tools
// on the mouse-tool palette. Index 13 has no tooltip.
std::span<const ToolTipKey> mainToolBarToolTips();

// Tooltips of the document-tab strip and the tool windows' small buttons.
std::span<const ToolTipKey> smallButtonToolTips();

// The key of button `index` in `table`, or an empty string.
QString toolTipKey(std::span<const ToolTipKey> table, int index);

inline constexpr char kPageToolTip[] = "Tip_Page";
inline constexpr char kToolBoxHandleToolTip[] = "Tip_Tools";

// The layer list, indexes 0 to 3 (title, note, lyric, special-symbol part).
QStringList layerKeys();
inline constexpr int kDefaultLayer = 1;

// The keyboard-entry styles, the first being the default.
QStringList keyboardModeKeys();

// Untitled documents carry the text of this key as their name.
inline constexpr char kUntitledKey[] = "UnTitle";

} // namespace InterfaceKeys

} // namespace kantorel
