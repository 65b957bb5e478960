#pragma once
// The loading panel: a bar that fills at a fixed rate in scaled time and, when full, loads
// the scene that the first-run flag and the saved mode select.
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class Loading : public Component {
public:
    Ref<Slider> sldFill;
    float speed = 0;
    bool load = false;
    bool blMainMenu = false;
    Ref<Text> text;

    void Start() override;
    void Update() override;
    void SceneReadyAndLoad();
    // The scene the panel would load now.
    static std::string TargetScene(bool fromMainMenu);

    static void Declare(TypeBuilder<Loading>& d) {
        d.Field("sldFill", &Loading::sldFill)
            .Field("speed", &Loading::speed)
            .Field("load", &Loading::load)
            .Field("blMainMenu", &Loading::blMainMenu)
            .Field("text", &Loading::text)
            .Method("SceneReadyAndLoad", &Loading::SceneReadyAndLoad);
    }
};

}  // namespace quill
