#pragma once
// Turntable for a showroom model: while the player drags on the model, it turns about its
// own vertical axis by a fixed number of degrees per pixel of pointer movement.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class RotatePlayer : public Component {
public:
    float _sensitivity = 0.4f;
    glm::vec3 _mouseReference{0};
    glm::vec3 _mouseOffset{0};
    glm::vec3 _rotation{0};
    bool _isRotating = false;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    static void Declare(TypeBuilder<RotatePlayer>& d) {
        d.Field("_sensitivity", &RotatePlayer::_sensitivity)
            .Field("_mouseReference", &RotatePlayer::_mouseReference)
            .Field("_mouseOffset", &RotatePlayer::_mouseOffset)
            .Field("_rotation", &RotatePlayer::_rotation)
            .Field("_isRotating", &RotatePlayer::_isRotating);
    }
};

}  // namespace quill
