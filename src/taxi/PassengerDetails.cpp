#include "taxi/PassengerDetails.h"

namespace quill {
QUILL_COMPONENT(PassengerDetails)
}  // namespace quill
