/*
 * Filters trigger entries by tag and passes the jump on to the race code's shared rival call.
 */
#include "care/Hurdles_Jumping.h"

#include "care/ThreeTwoOneGo.h"
#include "platform/physics/Collider.h"

namespace quill {

QUILL_COMPONENT(Hurdles_Jumping)

void Hurdles_Jumping::Declare(TypeBuilder<Hurdles_Jumping>&) {}

void Hurdles_Jumping::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("JumpHurdle")) ThreeTwoOneGo::PlayOnRivals("H_Jump_Canter");
}

}  // namespace quill
