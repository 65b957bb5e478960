#pragma once
// What the two end-of-level sweeps share: circling the camera around the horse at 25 degrees a
// second, and completing the level when the sweep's 6.5 s are up (unless it has ended meanwhile).
#include "platform/core/Handles.h"

namespace quill {

class CareSweep {
public:
    static constexpr double kDuration = 6.5;
    static constexpr float kDegreesPerSecond = 25;
    static void Circle(const ObjectRef& cam, const ObjectRef& player);
    static void Complete(const ObjectRef& levelSuccess);
};

}  // namespace quill
