#pragma once
// A checkpoint of a course (a ring in the air or a point on the road): passing it switches on
// the next one, with an optional fade that takes the controls away until it ends.
#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collider.h"

namespace quill {

class FlyHousrCheckPoint : public Component {
public:
    ObjectRef nextCheckPoint;
    ObjectRef pnlFade;
    ObjectRef firstCheckPt;
    Ref<AudioSource> CPPickSound;

    void OnTriggerEnter(Collider& other) override;
    void YesPlay();

    // The level's controls, through the taxi controller: the stick released and its knob and
    // the control canvas hidden, or all three back.
    static void ControlsOff();
    static void ControlsOn();

    static void Declare(TypeBuilder<FlyHousrCheckPoint>& d) {
        d.Field("nextCheckPoint", &FlyHousrCheckPoint::nextCheckPoint)
            .Field("pnlFade", &FlyHousrCheckPoint::pnlFade)
            .Field("firstCheckPt", &FlyHousrCheckPoint::firstCheckPt)
            .Field("CPPickSound", &FlyHousrCheckPoint::CPPickSound)
            .Method("YesPlay", &FlyHousrCheckPoint::YesPlay);
    }

private:
    void Advance();
};

}  // namespace quill
