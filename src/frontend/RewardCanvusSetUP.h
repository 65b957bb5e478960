#pragma once
// A marker on the reward canvas that names the player object; it has no behaviour of its own.
#include "platform/core/Component.h"

namespace quill {

class RewardCanvusSetUP : public Component {
public:
    ObjectRef Player;

    static void Declare(TypeBuilder<RewardCanvusSetUP>& d) { d.Field("Player", &RewardCanvusSetUP::Player); }
};

}  // namespace quill
