/*
 * Fills the slider each frame and, once it reaches its maximum, loads the scene that TargetScene
 * picks.
 */
#include "progress/Loading.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {

QUILL_COMPONENT(Loading)

void Loading::Start() {
    if (text) text->text = "Version " + Application::version();
}

void Loading::Update() {
    // load latches before the scene request, so the panel asks only once.
    if (load || !sldFill) return;
    sldFill->SetValue(sldFill->value() + speed * Time::deltaTime());
    if (sldFill->value() >= sldFill->maxValue) {
        load = true;
        SceneReadyAndLoad();
    }
}

std::string Loading::TargetScene(bool fromMainMenu) {
    if (PlayerPrefs::GetInt("FirstTime") == 0 && fromMainMenu) return "OnBording";
    const std::string mode = PlayerPrefs::GetString("Mode");
    if (mode == "one") return "MainScene";
    if (mode == "three") return "SurvivaCareScene";
    // A mode other than "one" or "three", an empty one included, opens the free ride.
    return "FreeMode";
}

void Loading::SceneReadyAndLoad() { SceneManager::LoadScene(TargetScene(blMainMenu)); }

}  // namespace quill
