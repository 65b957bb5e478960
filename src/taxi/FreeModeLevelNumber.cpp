/*
 * Adds no behaviour: the component is a plain number declared in its header.
 */
#include "taxi/FreeModeLevelNumber.h"

namespace quill {
QUILL_COMPONENT(FreeModeLevelNumber)
}  // namespace quill
