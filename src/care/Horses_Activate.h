#pragma once
// Shows the chosen horse when the care scene starts.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class Horses_Activate : public Component {
public:
    std::vector<ObjectRef> Horses;

    void Start() override;
    static void Declare(TypeBuilder<Horses_Activate>& d);
};

}  // namespace quill
