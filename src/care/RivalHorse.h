#pragma once
// A rival of the race: the race code only plays its animator states, so this gives it legs. It
// runs its lane while its animator plays a running state ("H_Canter", "H_Jump_Canter", rising
// over the jump) and stands still otherwise.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class RivalHorse : public Component {
public:
    std::vector<ObjectRef> lane;
    float speed = 9;          // units a second
    float jumpHeight = 1.2f;  // the top of a jump, over its length
    float jumpLength = 0.8f;  // seconds
    int nextPoint = 0;

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<RivalHorse>& d);

private:
    float groundY_ = 0;
};

}  // namespace quill
