#pragma once
// On a free-ride pick-up point: the level record of the errand it opens.
#include "platform/core/Component.h"

namespace quill {

class FreeModeLevelNumber : public Component {
public:
    int levelNumber = 0;
    static void Declare(TypeBuilder<FreeModeLevelNumber>& d) {
        d.Field("levelNumber", &FreeModeLevelNumber::levelNumber);
    }
};

}  // namespace quill
