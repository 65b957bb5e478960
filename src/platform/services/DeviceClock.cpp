#include "platform/services/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

namespace quill {

DeviceClock::DeviceClock(Source source) : source(source) {}

DeviceClock DeviceClock::Simulated(LocalDateTime start) {
    DeviceClock clock(Source::Simulated);
    clock.offsetSeconds = start.ToSeconds();
    return clock;
}

DeviceClock DeviceClock::System() { return DeviceClock(Source::System); }

std::int64_t DeviceClock::BaseSeconds() const {
    if (source == Source::Simulated) return 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)}
        .ToSeconds();
}

LocalDateTime DeviceClock::Now() const { return LocalDateTime::FromSeconds(BaseSeconds() + offsetSeconds); }

void DeviceClock::Set(LocalDateTime time) {
    offsetSeconds = time.ToSeconds() - BaseSeconds();
    offsetFraction = 0.0;
}

void DeviceClock::Advance(double seconds) {
    // A NaN or infinite step would poison the clock for the rest of the run.
    if (!std::isfinite(seconds)) return;
    const double total = offsetFraction + seconds;
    // Frame times such as 1/60 are not exact in binary, and sixty of them add up to a hair under
    // one second; a nanosecond of slack lets such a sum count as the whole second it stands for.
    const double whole = std::floor(total + 1e-9);
    offsetSeconds += static_cast<std::int64_t>(whole);
    offsetFraction = std::max(0.0, total - whole);
}

void DeviceClock::FramePassed(double seconds) {
    if (source == Source::Simulated) Advance(seconds);
}

bool DeviceClock::IsSimulated() const { return source == Source::Simulated; }

const std::string& DeviceClock::Culture() const { return culture; }

void DeviceClock::SetCulture(std::string name) { culture = std::move(name); }

}  // namespace quill
