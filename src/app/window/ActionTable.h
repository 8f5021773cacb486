#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

namespace kantorel {

// The menus of the main window, in menu-bar order.
// ToolBar: a command that stands only on the tool bar, in no menu.
enum class MenuId { File, Edit, Insert, Option, View, Play, EditorTools, Language, Help, ToolBar };

// One command of the menus, tool bar, tool box and pop-ups, declared once.
// `id` is the action's objectName; captions and tooltips are language keys, so
// a language switch re-reads them from here.
struct ActionDef {
    const char* id;
    MenuId menu;
    const char* captionKey;   // empty: a separator
    QKeySequence shortcut;
    const char* tipKey;       // tooltip; the caption when empty
    bool checkable = false;
    // A command another part of the program brings later: present, disabled,
    // and its tooltip says so.
    bool later = false;
    // The language key of the submenu the command stands in; empty: the menu itself.
    const char* groupKey = "";
};

// Every action of the window, in menu order (separators included).
const std::vector<ActionDef>& actionTable();
// The language key of a menu's title.
const char* menuTitleKey(MenuId m);

} // namespace kantorel
