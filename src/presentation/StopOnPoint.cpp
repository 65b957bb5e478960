#include "presentation/StopOnPoint.h"

#include "platform/core/Engine.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "presentation/move_forward.h"

namespace quill {

QUILL_COMPONENT(StopOnPoint)

void StopOnPoint::OnTriggerEnter(Collider& other) {
    GameObject& point = other.gameObject();
    // Destruction waits for the end of the frame; a point already taken this frame is gone.
    if (!point.CompareTag("stoppoint") || point.destroyRequested()) return;
    Engine::Get().Destroy(point);
    if (auto* walk = GetComponent<move_forward>()) walk->SetEnabled(false);
    if (auto* animator = GetComponent<Animator>()) animator->Play("Idle");
}

}  // namespace quill
