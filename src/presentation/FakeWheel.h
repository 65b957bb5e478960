#pragma once
// A stand-in wheel that keeps its own x and z but takes the height and orientation of the
// real wheel it follows.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class FakeWheel : public Component {
public:
    ObjectRef referenceWheel;
    ObjectRef fakeWheel;
    glm::vec3 newPosition{0};

    void Awake() override;
    void Update() override;

    static void Declare(TypeBuilder<FakeWheel>& d) {
        d.Field("referenceWheel", &FakeWheel::referenceWheel)
            .Field("fakeWheel", &FakeWheel::fakeWheel)
            .Field("newPosition", &FakeWheel::newPosition);
    }
};

}  // namespace quill
