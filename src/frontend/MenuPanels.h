#pragma once
// Small helpers the menu's components share for the panels and buttons they switch.
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace quill::menu {

inline void SetShown(const ObjectRef& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}
template <class T>
inline void SetShown(const Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}
// The reward windows are shown and hidden by their own canvas, never by their object.
inline void SetCanvas(const ObjectRef& panel, bool on) {
    if (!panel) return;
    if (Canvas* canvas = panel->GetComponent<Canvas>()) canvas->SetEnabled(on);
}
inline void SetInteractable(const ObjectRef& object, bool on) {
    if (!object) return;
    if (Button* button = object->GetComponent<Button>()) button->interactable = on;
}

}  // namespace quill::menu
