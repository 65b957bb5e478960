#pragma once
// Shows the mobile control canvas again one second (scaled time) after its scene starts and
// after each checkpoint of the level that hides it.
#include "platform/core/Component.h"

namespace quill {

class TurnOnMobCanvas : public Component {
public:
    static inline Ref<TurnOnMobCanvas> tpins;
    ObjectRef MobileCanvas;

    void Awake() override { tpins = this; }
    void Start() override { TurnOnCanvas(); }
    void TurnOnCanvas();

    static void Declare(TypeBuilder<TurnOnMobCanvas>& d) {
        d.Static("tpins", &TurnOnMobCanvas::tpins, StaticAccess::ReadOnly)
            .Field("MobileCanvas", &TurnOnMobCanvas::MobileCanvas)
            .Method("TurnOnCanvas", &TurnOnMobCanvas::TurnOnCanvas);
    }

private:
    Sequence ShowAfterASecond();
};

}  // namespace quill
