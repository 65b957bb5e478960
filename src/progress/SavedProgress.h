#pragma once
// The saved progress as the game's components share it: the keys of the preferences store and
// the rules that more than one component applies to them.
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

class DeviceClock;

class SavedProgress {
public:
    // Keys. Composed keys add a horse slot in decimal digits: "HorseBought" + 12 = "HorseBought12".
    static constexpr const char* Coins = "Coins";
    static constexpr const char* UnlockedLevel = "UnlockedLevel";
    static constexpr const char* UnlockedLevelCareSurvival = "UnlockedLevelCareSurvival";
    static constexpr const char* LevelIndex = "LevelIndex";
    static constexpr const char* LevelIndexsurvival = "LevelIndexsurvival";
    static constexpr const char* HorseIndex = "HorseIndex";
    static constexpr const char* HorseBought = "HorseBought";
    static constexpr const char* Upgrade = "Upgrade";
    static constexpr const char* SetSpeedandStamina = "SetSpeedandStamina";
    static constexpr const char* SelectionMode = "SelectionMode";
    static constexpr const char* LoadLevelSelection = "LoadLevelSelection";
    static constexpr const char* skipthelevel = "skipthelevel";
    static constexpr const char* skipthelevelsurv = "skipthelevelsurv";
    static constexpr const char* FirstTime = "FirstTime";
    static constexpr const char* PrivacyPolicy = "PrivacyPolicy";
    static constexpr const char* WatchYes = "WatchYes";
    static constexpr const char* watchv = "watchv";
    static constexpr const char* watchtime = "watchtime";
    static constexpr const char* Speed = "Speed";
    static constexpr const char* Stamina = "Stamina";
    static constexpr const char* Mode = "Mode";
    static constexpr const char* Firstdate = "Firstdate";

    static std::string SlotKey(std::string_view prefix, int slot);

    // The wallet: read, add a signed amount, write the sum back at once; returns the new balance.
    // The balance stops at the ends of the 32-bit range (2,147,483,647 coins) instead of wrapping.
    // A payment in (a positive amount) plays the coin chime "coins".
    static std::int32_t AddCoins(std::int32_t amount);
    // value + amount, held at the ends of the 32-bit range: for the wallet and saved counters.
    static std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount);
    // Completing a level unlocks the next one only when it was the highest unlocked.
    static void UnlockAfter(const char* unlockKey, int completedLevel);
    // Whether the free-coins wait that "Firstdate" holds has ended. Text that cannot be read
    // back in the device's culture (the language changed, say) counts as an ended wait, so the
    // free-coins button never stays locked.
    static bool FreeCoinsWaitEnded(const std::string& firstdate, const DeviceClock& clock);
};

}  // namespace quill
