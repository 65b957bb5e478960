/*
 * Runs the shared sweep around a horse looked up by tag at start. The lookup comes before the
 * first circling step, which reads the same player field.
 */
#include "care/Rotate_Cam_EndCutScene.h"

#include "care/CareSweep.h"
#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Rotate_Cam_EndCutScene)

void Rotate_Cam_EndCutScene::Declare(TypeBuilder<Rotate_Cam_EndCutScene>& d) {
    d.Field("cam", &Rotate_Cam_EndCutScene::cam)
        .Field("player", &Rotate_Cam_EndCutScene::player)
        .Field("LevelSuccess", &Rotate_Cam_EndCutScene::LevelSuccess)
        .Method("delaytoMC", &Rotate_Cam_EndCutScene::delaytoMC);
}

void Rotate_Cam_EndCutScene::Start() {
    // A horse that is found replaces whatever the field held; otherwise the field is kept. The
    // completion is scheduled either way, so a missing horse does not hold the level open.
    if (GameObject* horse = Engine::Get().FindWithTag("Player"))
        player = horse;
    else
        Debug::Log("Rotate_Cam_EndCutScene: no object tagged Player to circle");
    Invoke("delaytoMC", CareSweep::kDuration);
}

void Rotate_Cam_EndCutScene::Update() { CareSweep::Circle(cam, player); }

void Rotate_Cam_EndCutScene::delaytoMC() { CareSweep::Complete(LevelSuccess); }

}  // namespace quill
