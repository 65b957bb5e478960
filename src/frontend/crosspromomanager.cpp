/*
 * Steps through a list of buttons on a repeating call, with count carrying the position from one
 * tick to the next.
 */
#include "frontend/crosspromomanager.h"

#include "platform/core/GameObject.h"

namespace quill {

QUILL_COMPONENT(crosspromomanager)

void crosspromomanager::Start() {
    // The first tick runs at once, then one every period.
    Changecrosspromo();
    InvokeRepeating("Changecrosspromo", kPeriod, kPeriod);
}

void crosspromomanager::Changecrosspromo() {
    const int n = int(crosspromobtns.size());
    // An empty list returns early, since the wrap below reads element 0.
    if (n == 0) return;
    for (int i = 0; i < n; ++i)
        if (const auto& b = crosspromobtns[std::size_t(i)]) b->SetActive(i == count);
    if (count >= n) {
        if (const auto& first = crosspromobtns[0]) first->SetActive(true);
        count = 0;
    } else {
        ++count;
    }
}

}  // namespace quill
