#pragma once
// Watches the kill counter: when it equals the level's target, the end object and the cage
// follow 1.3 s later.
#include "platform/core/Component.h"

namespace quill {

class Death_Count : public Component {
public:
    int deathcounting = 1;
    ObjectRef Endscene;
    ObjectRef cage;

    void Update() override;
    void winparticleactive();
    static void Declare(TypeBuilder<Death_Count>& d);
};

}  // namespace quill
