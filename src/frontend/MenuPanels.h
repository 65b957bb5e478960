#pragma once
// Small helpers the menu's components share for the panels and buttons they switch.
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace quill::menu {

using quill::SetShown;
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
