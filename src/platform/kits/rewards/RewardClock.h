#pragma once
// The clock and the saved claim times of the rewards kit. Times are the device's local clock in
// whole seconds; claim times are kept in the preferences store as ISO text and read again on
// every tick, so that clearing the store (a reset of progress) restarts the calendars.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/services/LocalDateTime.h"

namespace quill {

class RewardClock {
public:
    // The device's time, held within the years 1 to 9999 that a saved claim time can express.
    static LocalDateTime Now();
    // The claim time saved under `key`; nullopt when there is none or its text cannot be read.
    static std::optional<LocalDateTime> Load(std::string_view key);
    static void Save(std::string_view key, const LocalDateTime& time);
    // Seconds until `claimed` + `period`, between 0 and `period`. A claim time later than now (the
    // device's clock was turned back) is moved back to now and saved, so a wait never grows
    // beyond one period.
    static std::int64_t SecondsLeft(std::string_view key, LocalDateTime claimed, std::int64_t period);
    // "HH:MM:SS", hours not wrapped at a day: 90061 seconds read "25:01:01".
    static std::string Format(std::int64_t seconds);
};

}  // namespace quill
