#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QToolButton;

namespace kantorel {

// How a palette button looks: the glyph of the music face it types where the
// face draws one, otherwise a short label; its tooltip is the language text of
// "Tip_Sym" and the button's index.
QIcon paletteIcon(int index, int pixels);
QString paletteLabel(int index);
QString paletteTipKey(int index);

// Dresses a button as palette button `index`.
void dressPaletteButton(QToolButton* button, int index, const std::function<QString(const QString&)>& tr);

} // namespace kantorel
