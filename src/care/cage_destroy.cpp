#include "care/cage_destroy.h"

namespace quill {

QUILL_COMPONENT(cage_destroy)

}  // namespace quill
