#include "platform/kits/rewards/RewardClock.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/services/Debug.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {

LocalDateTime RewardClock::Now() {
    // Claim times are saved as text, which spans the years 1 to 9999. A clock set beyond them
    // reads as the nearest end, so a claim made then is saved in a form that reads back, and a
    // clock that stays beyond finds the claim just made instead of none (which would pay again).
    static const std::int64_t first = LocalDateTime{1, 1, 1, 0, 0, 0}.ToSeconds();
    static const std::int64_t last = LocalDateTime{9999, 12, 31, 23, 59, 59}.ToSeconds();
    const std::int64_t now = Platform::Current().clock.Now().ToSeconds();
    return LocalDateTime::FromSeconds(std::clamp(now, first, last));
}

std::optional<LocalDateTime> RewardClock::Load(std::string_view key) {
    const std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return std::nullopt;
    auto time = LocalDateTime::ParseIso(text);
    if (!time) Debug::Log(fmt::format("RewardClock: unreadable claim time '{}' in {}; counted as none", text, key));
    return time;
}

void RewardClock::Save(std::string_view key, const LocalDateTime& time) { PlayerPrefs::SetString(key, time.ToIso()); }

std::int64_t RewardClock::SecondsLeft(std::string_view key, LocalDateTime claimed, std::int64_t period) {
    const LocalDateTime now = Now();
    if (now < claimed) {
        claimed = now;
        // Without saving, each later call would move the claim to its own now, and the wait would
        // stand at a full period until the clock caught up.
        Save(key, claimed);
    }
    // Claimed at 10:00:00 with a period of 3600, at 10:15:00 this leaves 2700; an overdue claim
    // goes negative and is clamped to 0.
    const std::int64_t left = claimed.ToSeconds() + period - now.ToSeconds();
    return std::clamp<std::int64_t>(left, 0, period);
}

std::string RewardClock::Format(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace quill
