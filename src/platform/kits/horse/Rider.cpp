/*
 * Plays a standing or sitting state as the component is switched on or off; an unset animator or
 * empty state name is skipped.
 */
#include "platform/kits/horse/Rider.h"

#include "platform/media/Animator.h"

namespace quill {
QUILL_COMPONENT(Rider)

void Rider::OnEnable() {
    if (Animator* a = animator.get(); a && !standState.empty()) a->PlayIfNotPlaying(standState);
}

void Rider::OnDisable() {
    if (Animator* a = animator.get(); a && !sitState.empty()) a->PlayIfNotPlaying(sitState);
}

}  // namespace quill
