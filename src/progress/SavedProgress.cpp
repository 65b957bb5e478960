/*
 * Keeps the rules of saved progress over the preferences store: coin payments, level unlocking and
 * the end of the free-coins wait. Wallet and unlock counter both grow through one saturating sum,
 * so neither can wrap to a negative number.
 */
#include "progress/SavedProgress.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "platform/media/AudioSource.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/LocalDateTime.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {

std::string SavedProgress::SlotKey(std::string_view prefix, int slot) { return fmt::format("{}{}", prefix, slot); }

std::int32_t SavedProgress::SaturatingAdd(std::int32_t value, std::int32_t amount) {
    // The sum is widened to 64 bits first, since a 32-bit sum could overflow before the clamp sees
    // it: 2,147,483,600 + 200 gives 2,147,483,647.
    const std::int64_t sum = std::int64_t(value) + amount;
    return std::int32_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int32_t SavedProgress::AddCoins(std::int32_t amount) {
    const std::int32_t balance = SaturatingAdd(PlayerPrefs::GetInt(Coins), amount);
    PlayerPrefs::SetInt(Coins, balance);
    // Every payment into the wallet chimes; spending is silent.
    if (amount > 0) AudioSource::PlayOn(nullptr, "coins");
    return balance;
}

void SavedProgress::UnlockAfter(const char* unlockKey, int completedLevel) {
    const std::int32_t unlocked = PlayerPrefs::GetInt(unlockKey);
    // With 3 stored, completing level 3 stores 4, while replaying level 1 leaves 3.
    if (completedLevel >= unlocked) PlayerPrefs::SetInt(unlockKey, SaturatingAdd(unlocked, 1));
}

bool SavedProgress::FreeCoinsWaitEnded(const std::string& firstdate, const DeviceClock& clock) {
    auto ends = ParseGeneralDateTime(firstdate, clock.Culture());
    if (!ends) return true;
    return *ends <= clock.Now();
}

}  // namespace quill
