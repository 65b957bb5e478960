/*
 * An entering collider tagged "Animal" sets HorseWalk idle and, if nextTarget is set, redirects
 * the shared CutScene there.
 */
#include "presentation/Target.h"

#include "presentation/CutScene.h"

namespace quill {
QUILL_COMPONENT(Target)

void Target::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    if (auto* a = HorseWalk.get()) a->SetBool("idle", true);
    if (nextTarget)
        if (CutScene* walker = CutScene::instance.get()) walker->target = nextTarget;
}

}  // namespace quill
