/*
 * Reads the pointer state that UiSystem::Pointer last stored; buttons other than 0 read as
 * released.
 */
#include "platform/ui/Input.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace quill {
glm::vec3 Input::mousePosition() { return glm::vec3(Engine::Get().ui().pointerPosition, 0); }
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Get().ui().pointerHeld; }
}  // namespace quill
