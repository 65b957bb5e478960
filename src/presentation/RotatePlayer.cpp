#include "presentation/RotatePlayer.h"

#include "platform/core/Transform.h"
#include "platform/ui/Input.h"

namespace quill {

QUILL_COMPONENT(RotatePlayer)

void RotatePlayer::Start() {
    _sensitivity = 0.4f;
    _rotation = glm::vec3(0);
}

void RotatePlayer::Update() {
    if (!_isRotating) return;
    const glm::vec3 pointerNow = Input::mousePosition();
    _mouseOffset = pointerNow - _mouseReference;
    // Horizontal and vertical drags both spin the model, so a diagonal drag adds up.
    _rotation.y = -(_mouseOffset.x + _mouseOffset.y) * _sensitivity;
    transform().Rotate(_rotation);
    _mouseReference = pointerNow;
}

void RotatePlayer::OnMouseDown() {
    _isRotating = true;
    _mouseReference = Input::mousePosition();
}

void RotatePlayer::OnMouseUp() { _isRotating = false; }

}  // namespace quill
