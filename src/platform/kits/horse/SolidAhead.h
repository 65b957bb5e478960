#pragma once
// What stops a horse or a rider on foot: a solid collider (a signpost, a fence, a house) on the
// layers of a mask, found by rays cast ahead at two heights from the body's middle and both its
// sides. The locomotion components keep their ground rays apart from this.
#include <glm/glm.hpp>

namespace quill {

struct BodyExtent {
    float reach;      // from the body's centre to its front (or back) along its way
    float halfWidth;  // from the centre to either side
    float height;     // from its feet to its top
};

// Whether something solid on `mask` lies within reach + `step` of a body standing at `feet` and
// moving `step` along the flat unit `direction`. A collider the rays start inside does not stop
// it, so a body set down in one can still walk out.
bool SolidAhead(glm::vec3 feet, glm::vec3 direction, float step, const BodyExtent& body, unsigned mask);

}  // namespace quill
