#pragma once
// A level's closing walk: from its first frame the horse (the object tagged "Player") leaves its
// controls and walks straight ahead until the level ends.
#include "platform/core/Component.h"

namespace quill {

class HorseWalkOff : public Component {
public:
    float speed = 2;  // units a second

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<HorseWalkOff>& d);

private:
    ObjectRef horse_;
};

}  // namespace quill
