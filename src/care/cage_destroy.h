#pragma once
// A marker the scene may put on a cage; nothing looks it up.
#include "platform/core/Component.h"

namespace quill {

class cage_destroy : public Component {
public:
    static void Declare(TypeBuilder<cage_destroy>&) {}
};

}  // namespace quill
