#pragma once
// On a fallen animal's body: 2 s after it appears, a stag's body leaves a piece of meat in
// front of the player, and every body is removed.
#include "platform/core/Component.h"

namespace quill {

class DeathBody : public Component {
public:
    ObjectRef Meat;

    void Start() override;
    void SpwanMeat();
    static void Declare(TypeBuilder<DeathBody>& d);

private:
    ObjectRef player;
};

}  // namespace quill
