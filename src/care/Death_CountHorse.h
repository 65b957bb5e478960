#pragma once
// Watches the kill counter like Death_Count; at the target it only locks the controls.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class Death_CountHorse : public Component {
public:
    int deathcounting = 1;
    ObjectRef player;
    std::vector<ObjectRef> Players;

    void Start() override;
    void Update() override;
    void winparticleactive();
    static void Declare(TypeBuilder<Death_CountHorse>& d);
};

}  // namespace quill
