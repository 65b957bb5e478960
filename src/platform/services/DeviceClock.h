#pragma once

#include <cstdint>
#include <string>

#include "platform/services/LocalDateTime.h"

namespace quill {

// The device's local wall clock and regional format. The game asks it for "now" whenever it
// stamps or compares a time; scenarios and tests drive a simulated one so a run never depends on
// when or where it happens.
class DeviceClock {
public:
    // Starts at `start` and moves only by Advance and Set.
    static DeviceClock Simulated(LocalDateTime start);
    // Follows the machine's local time; Set and Advance shift it by an offset that stays.
    static DeviceClock System();

    LocalDateTime Now() const;
    void Set(LocalDateTime time);
    // Fractions accumulate, so sixty frames of 1/60 s move the clock by exactly one second.
    // A negative amount turns the clock back, as a player changing the device's time can.
    void Advance(double seconds);
    // A frame of `seconds` real time went by: the simulated clock moves with it; the system clock
    // has moved by itself.
    void FramePassed(double seconds);

    bool IsSimulated() const;
    const std::string& Culture() const;
    void SetCulture(std::string culture);

private:
    enum class Source { Simulated, System };

    explicit DeviceClock(Source source);
    std::int64_t BaseSeconds() const;

    Source source;
    // Whole seconds added to the base, plus a fraction kept in [0, 1) so that many small steps
    // add up without drifting.
    std::int64_t offsetSeconds = 0;
    double offsetFraction = 0.0;
    std::string culture = "en-US";
};

}  // namespace quill
