/*
 * Turns saved claim times into remaining seconds for both reward components, reading the
 * platform's clock and the preferences store on each call and keeping no state of its own.
 */
#include "platform/kits/rewards/RewardClock.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/services/Debug.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {

LocalDateTime RewardClock::Now() { return Platform::Current().clock.Now(); }

std::optional<LocalDateTime> RewardClock::Load(std::string_view key) {
    const std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return std::nullopt;
    auto time = LocalDateTime::ParseIso(text);
    if (!time) Debug::Log(fmt::format("rewards: unreadable claim time '{}' in {}; counted as none", text, key));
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
