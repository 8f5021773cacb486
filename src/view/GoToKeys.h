#pragma once

// The go-to keys of the main window: hold Shift (pages) or Ctrl (layers), step
// with the arrow keys or the wheel, and let go to jump there. The window sees
// every key before the focused control and asks this what to do.

#include <Qt>

namespace kantorel::view {

class GoToKeys {
public:
    enum class Mode { None, Pages, Layers };

    struct Action {
        enum Kind {
            Nothing,
            ShowPanel,   // show the go-to panel with the entry at `index` of the mode's list
            HidePanel,   // the mode ended: hide the panel
            GoToPage,    // hide the panel and go to page `index`
            SelectLayer, // hide the panel and select layer `index`
            NextLayer,   // select the layer after the current one (after the last, the first)
        };
        Kind kind = Nothing;
        int index = 0;
        // The key must not reach the focused control (an arrow key stepping the counters).
        bool consumed = false;
    };

    // The lengths of the page and layer lists, read before each key.
    void setCounts(int pages, int layers)
    {
        m_pages = pages;
        m_layers = layers;
    }

    Action keyPressed(int key, Qt::KeyboardModifiers modifiers);
    Action keyReleased(int key, Qt::KeyboardModifiers modifiers);
    // Wheel notches: positive away from the user, each a step back. Acts only while the panel is
    // shown, so that Shift and Ctrl with the wheel keep their own meaning until
    // an arrow key started going somewhere.
    Action wheel(int notches);

    Mode mode() const { return m_mode; }
    bool panelShown() const { return m_shown; }
    int pageCounter() const { return m_pageCounter; }
    int layerCounter() const { return m_layerCounter; }

private:
    Action step(int by);
    Action end();

    Mode m_mode = Mode::None;
    bool m_shown = false;
    // Both counters start at 0 and keep their values between uses.
    int m_pageCounter = 0;
    int m_layerCounter = 0;
    int m_pages = 1;
    int m_layers = 4;
};

} // namespace kantorel::view
