/*
 * Passes a line to the current platform's log, or drops it when there is none.
 */
#include "platform/Debug.h"

#include "platform/Platform.h"

namespace quill {
void Debug::Log(std::string_view line) {
    if (Platform* p = Platform::TryCurrent()) p->Log(line);
}
}  // namespace quill
