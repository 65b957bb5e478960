/*
 * Applies the component macro; the class itself sits in its header.
 */
#include "frontend/RewardCanvusSetUP.h"

namespace quill {
QUILL_COMPONENT(RewardCanvusSetUP)
}  // namespace quill
