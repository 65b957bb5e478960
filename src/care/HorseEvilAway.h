#pragma once
// A scripted departure: completes the care level 6.5 s after its object first becomes active.
#include "platform/core/Component.h"

namespace quill {

class HorseEvilAway : public Component {
public:
    void Start() override;
    void delaytoMC();
    static void Declare(TypeBuilder<HorseEvilAway>& d);
};

}  // namespace quill
