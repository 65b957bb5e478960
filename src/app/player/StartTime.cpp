#include "app/player/StartTime.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

namespace quill {

double MillisecondsSinceProcessStart() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command name
    // before it is in parentheses and may hold spaces, so the count starts after its last ')'.
    std::ifstream file("/proc/self/stat");
    std::string line;
    if (!std::getline(file, line)) return -1;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return -1;
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    try {
        const double started = double(std::stoull(field)) / double(ticks);
        return (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started) * 1e3;
    } catch (const std::exception&) {
        return -1;
    }
#else
    return -1;
#endif
}

}  // namespace quill
