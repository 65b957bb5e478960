/*
 * Adds speed times frame time to a kept z angle, then writes it to the transform.
 */
#include "frontend/ImageRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quill {

QUILL_COMPONENT(ImageRotator)

void ImageRotator::Update() {
    rotationEuler += glm::vec3(0, 0, 1) * MoveDirectionSpeed * Time::deltaTime();
    transform().SetEulerAngles(rotationEuler);
}

}  // namespace quill
