#pragma once
// One reward of a calendar or a timer: an amount of a unit, and the picture that shows it.
#include <string>

#include "platform/core/TypeBuilder.h"

namespace quill {

struct Reward {
    std::string unit;
    int reward = 0;
    std::string sprite;

    static void DeclareRecord(RecordBuilder<Reward>& r) {
        r.Name("Reward").Field("unit", &Reward::unit).Field("reward", &Reward::reward).Field("sprite", &Reward::sprite);
    }
};

}  // namespace quill
