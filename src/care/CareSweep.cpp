/*
 * Static helpers for an end-of-level sweep: Circle moves the camera a little further around the
 * player on each call, and Complete shows the success object and then ends the level through the
 * live care controller.
 */
#include "care/CareSweep.h"

#include "care/GameManagerSurvivalCare.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"

namespace quill {

void CareSweep::Circle(const ObjectRef& cam, const ObjectRef& player) {
    GameObject* camera = cam.get();
    GameObject* centre = player.get();
    if (!camera || !centre) return;
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 s
    // turns the camera by 0.5 degrees.
    camera->transform().RotateAround(centre->transform().position(), {0, 1, 0}, kDegreesPerSecond * Time::deltaTime());
}

void CareSweep::Complete(const ObjectRef& levelSuccess) {
    // A level that failed, or already completed, while the camera circled shows no success effect.
    if (GameManagerSurvivalCare::TooLateForSuccess()) return;
    if (GameObject* success = levelSuccess.get()) success->SetActive(true);
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get())
        care->LevelComplete();
    else
        Debug::Log("CareSweep: no live care controller to complete the level");
}

}  // namespace quill
