#include "taxi/LevelInstruction.h"

namespace quill {
QUILL_COMPONENT(LevelInstruction)
}  // namespace quill
