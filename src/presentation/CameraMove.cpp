/*
 * StartCamera swaps the active cameras and sets a flag; from then on Update moves the new camera
 * one step per frame and turns it to the object it watches. Arriving at a waypoint advances index,
 * which selects the next target and speed, until index 3 ends the flight.
 */
#include "presentation/CameraMove.h"

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(CameraMove)

namespace {

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float length = glm::length(delta);
    // Returning `to` itself lands exactly on the goal, and the zero check keeps the division below
    // from dividing by zero.
    if (length <= maxStep || length == 0) return to;
    return from + delta / length * maxStep;
}

}  // namespace

void CameraMove::StartCamera() {
    if (!newCamera || !target)
        Debug::Log(fmt::format("CameraMove: {} has no camera or first waypoint to fly to", PathOf(&gameObject())));
    blStart = true;
    if (buggyCamera) buggyCamera->SetActive(false);
    if (newCamera) newCamera->SetActive(true);
}

void CameraMove::Update() {
    if (!blStart || index >= 3) return;
    // StartCamera has already said what is missing; the flight just waits.
    if (!newCamera || !target) return;
    if (passenger && !passenger->activeSelf()) passenger->SetActive(true);

    Transform& camera = newCamera->transform();
    const glm::vec3 goal = target->transform().position();
    camera.SetPosition(MoveTowards(camera.position(), goal, speed * Time::deltaTime()));
    // Measured after the move, so an arrival is acted on in the same frame.
    dist = glm::distance(goal, camera.position());

    if (GameObject* look = cameraLookAtTarget != 0 ? player.get() : buggy.get())
        camera.LookAt(look->transform().position());

    // The first leg may end at exactly the threshold; the later ones must get inside it.
    if (dist <= 0.1f && index == 0) {
        speed = 60;
        target = target_1;
        index = 1;
    } else if (dist < 0.1f) {
        if (index == 1) {
            speed = 50;
            target = target_2;
            // From the second waypoint on, the camera watches the player instead of the buggy.
            cameraLookAtTarget = 1;
            index = 2;
        } else if (index == 2) {
            index = 3;
            if (btnMount) btnMount->gameObject().SetActive(true);
        }
    }
}

}  // namespace quill
