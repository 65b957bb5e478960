/*
 * Passes log lines to the current Platform and drops them when there is none.
 */
#include "platform/services/Debug.h"

#include "platform/services/Platform.h"

namespace quill {
void Debug::Log(std::string_view line) {
    if (Platform* p = Platform::TryCurrent()) p->Log(line);
}
}  // namespace quill
