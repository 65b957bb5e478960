#include "app/CommandLine.h"

#include <cstdio>

namespace quill {
int RunCommandLine(int, char**) {
    std::puts("quillenmoor");
    return 0;
}
}  // namespace quill
