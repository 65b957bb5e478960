#pragma once
// A cart trailing on its hitch behind a draft horse: the cart's front stays `length` behind
// the horse's hitch point, the cart turns to face it, and its wheels stay on the ground.
#include "platform/core/Component.h"

namespace quill {

class CartHitch : public Component {
public:
    ObjectRef horse;
    float length = 3;
    int groundMask = 1 << 8;

    void Start() override;
    void LateUpdate() override;

    static void Declare(TypeBuilder<CartHitch>& d) {
        d.Field("horse", &CartHitch::horse)
            .Field("length", &CartHitch::length)
            .Field("groundMask", &CartHitch::groundMask);
    }
};

}  // namespace quill
