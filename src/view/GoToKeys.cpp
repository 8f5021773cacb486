#include "view/GoToKeys.h"

#include <algorithm>

namespace kantorel::view {

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

int clampTo(int value, int count)
{
    return std::clamp(value, 0, std::max(count - 1, 0));
}

} // namespace

GoToKeys::Action GoToKeys::step(int by)
{
    // Both counters move together; each stays within its own list.
    m_pageCounter = clampTo(m_pageCounter + by, m_pages);
    m_layerCounter = clampTo(m_layerCounter + by, m_layers);
    m_shown = true;
    return Action{Action::ShowPanel, m_mode == Mode::Layers ? m_layerCounter : m_pageCounter, true};
}

GoToKeys::Action GoToKeys::end()
{
    m_mode = Mode::None;
    if (!m_shown)
        return {};
    m_shown = false;
    return Action{Action::HidePanel};
}

GoToKeys::Action GoToKeys::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Shift) {
        m_mode = Mode::Pages;
        return m_shown ? Action{Action::ShowPanel, m_pageCounter} : Action{};
    }
    if (key == Qt::Key_Control) {
        m_mode = Mode::Layers;
        return m_shown ? Action{Action::ShowPanel, m_layerCounter} : Action{};
    }
    if (isArrow(key)) {
        // Only while the key of the mode is still held: an arrow after a
        // released Shift is an ordinary arrow.
        const bool held = m_mode == Mode::Pages ? bool(modifiers & Qt::ShiftModifier)
                          : m_mode == Mode::Layers ? bool(modifiers & Qt::ControlModifier)
                                                   : false;
        if (!held)
            return {};
        return step(key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1);
    }
    return end();
}

GoToKeys::Action GoToKeys::keyReleased(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_QuoteLeft && (modifiers & Qt::ControlModifier))
        return Action{Action::NextLayer};
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        const bool shown = m_shown;
        m_shown = false;
        m_mode = Mode::None;
        if (!shown)
            return {};
        return key == Qt::Key_Shift ? Action{Action::GoToPage, m_pageCounter} : Action{Action::SelectLayer, m_layerCounter};
    }
    if (key == Qt::Key_Alt)
        return end();
    return {};
}

GoToKeys::Action GoToKeys::wheel(int notches)
{
    if (m_mode == Mode::None || !m_shown || notches == 0)
        return {};
    // A notch away from the user is a step back, towards the user a step forward.
    return step(-notches);
}

} // namespace kantorel::view
