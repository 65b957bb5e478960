#pragma once
// The seats of a horse or a cart: the seated figures by passenger index, all hidden until a
// pick-up shows one.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class PassengerDetails : public Component {
public:
    std::vector<ObjectRef> passengers;

    static void Declare(TypeBuilder<PassengerDetails>& d) { d.Field("passengers", &PassengerDetails::passengers); }
};

}  // namespace quill
