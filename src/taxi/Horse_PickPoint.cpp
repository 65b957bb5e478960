#include "taxi/Horse_PickPoint.h"

#include "platform/core/Engine.h"
#include "platform/media/Animator.h"
#include "platform/ui/Ui.h"

namespace quill {
QUILL_COMPONENT(Horse_PickPoint)

void Horse_PickPoint::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    // The mount point is a child of the horse; the horse's animator plays the state.
    if (auto* animator = other.gameObject().GetComponentInParent<Animator>()) animator->Play("H_Idle2");
    if (mountbtn)
        if (auto* image = mountbtn->GetComponent<Image>()) image->SetEnabled(true);
    if (Attackbtn) Attackbtn->SetActive(true);
    if (buttons) buttons->SetActive(false);
    Engine::Get().Destroy(gameObject());
}

}  // namespace quill
