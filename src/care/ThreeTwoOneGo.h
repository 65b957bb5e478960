#pragma once
// The race start: hides the controls, counts three-two-one-go over 5 s, then gives the
// controls back and sets both rivals running.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class ThreeTwoOneGo : public Component {
public:
    static inline Ref<ThreeTwoOneGo> ins;

    ObjectRef Three;
    ObjectRef Two;
    ObjectRef One;
    ObjectRef Go;
    ObjectRef canvasthreetogo;
    ObjectRef origcam;
    ObjectRef selfcam;
    ObjectRef flycontrols;
    ObjectRef jump;
    ObjectRef jumpanim;
    ObjectRef player;
    std::vector<ObjectRef> Players;

    void Start() override;
    static void Declare(TypeBuilder<ThreeTwoOneGo>& d);

    // Plays a state on both rivals, the objects tagged "RacingHorseone" and "RacingHorsetwo".
    static void PlayOnRivals(const char* state);

private:
    Sequence delaytonext();
};

}  // namespace quill
