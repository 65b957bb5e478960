#include "frontend/MainMenu.h"

#include <fmt/format.h>
#include <cctype>

#include "ads/MaxSDKManager.h"
#include "frontend/DairRewardSystemPrefb.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuPanels.h"
#include "frontend/Shop.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(MainMenu)

namespace {
const bool kStaticsRegistered = Statics::OnRestart([] {
    MainMenu::Instance.Reset();
    MainMenu::nexttade = {};
});
constexpr std::int64_t kWaitSeconds = 24 * 3600;
}  // namespace

using menu::SetCanvas;
using menu::SetInteractable;
using menu::SetShown;

void MainMenu::Awake() {
    (void)kStaticsRegistered;
    if (!Instance) Instance = this;
}

void MainMenu::Start() {
    if (auto* ads = MaxSDKManager::instance.get()) ads->HideNative();
    Time::SetTimeScale(1);
    if (PlayerPrefs::GetInt(SavedProgress::LoadLevelSelection) == 1) {
        SetShown(pnlMainMenu, false);
        SetShown(pnlLevelSelection, true);
        PlayerPrefs::SetInt(SavedProgress::LoadLevelSelection, 0);
        SetCanvas(pnlTimeReward, false);
    }
    if (PlayerPrefs::GetInt(SavedProgress::LoadLevelSelection) == 2) {
        SetShown(pnlMainMenu, false);
        SetShown(pnllevelselectionsurvivalcare, true);
        PlayerPrefs::SetInt(SavedProgress::LoadLevelSelection, 0);
        SetCanvas(pnlTimeReward, false);
    }
    SetCoins();
    SetShown(panelDailyReward, true);
}

void MainMenu::Update() {
    SetCoins();
    if (PlayerPrefs::GetInt(SavedProgress::WatchYes) == 1) {
        // The video is counted once: the flag goes down with the count going up.
        const PlayerPrefs::Transaction counted;
        PlayerPrefs::SetInt(SavedProgress::WatchYes, 0);
        CoinSystem();
    }
    StopWatchVideo();
}

void MainMenu::BTN_Play() {
    SetShown(pnlMainMenu, false);
    SetShown(btnTimeReward, false);
    SetCanvas(pnlTimeReward, false);
    SetShown(pnlModeSelection, true);
}

void MainMenu::BTN_Exit() { SetShown(pnlExit, true); }
void MainMenu::BTN_Exit_Yes() { Application::Quit(); }
void MainMenu::BTN_Exit_No() { SetShown(pnlExit, false); }

void MainMenu::BTN_Music_ON() {
    Engine::Get().listenerVolume = 1;
    SetShown(btnMusicOn, false);
    SetShown(btnMusicOff, true);
}

void MainMenu::Music_Off() {
    Engine::Get().listenerVolume = 0;
    SetShown(btnMusicOn, true);
    SetShown(btnMusicOff, false);
}

void MainMenu::BTN_Reset() {
    {
        const PlayerPrefs::Transaction reset;
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(SavedProgress::Coins, 0);
        PlayerPrefs::SetInt(SavedProgress::UnlockedLevel, 0);
    }
    if (txtCoins) txtCoins->text = "0";
    SetShown(policycanvas, true);
    // The panels were drawn for the old progress: lock the levels again and give the free horse
    // back before the shop is next used, so the player is never left without a horse.
    if (auto* levels = LevelSelection::Instance.get()) levels->ApplyLocks();
    if (auto* shop = Shop::Instance.get()) shop->SeedHorses();
}

std::string MainMenu::DeveloperPageUrl() const {
    // The host and the account are settings, but a link is only ever made of a plain host name
    // and an encoded account, so no setting can turn it into another kind of link.
    if (storeHost.empty()) return "";
    for (unsigned char c : storeHost)
        if (!std::isalnum(c) && c != '.' && c != '-') return "";
    std::string id;
    for (unsigned char c : developerAccount) {
        if (c == ' ')
            id += '+';
        else if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            id += char(c);
        else
            id += fmt::format("%{:02X}", c);
    }
    return fmt::format("https://{}/store/apps/developer?id={}", storeHost, id);
}

void MainMenu::BTN_More() {
    const std::string url = DeveloperPageUrl();
    if (url.empty()) {
        Debug::Log("MainMenu: the store host setting is not a host name");
        return;
    }
    Application::OpenURL(url);
}

void MainMenu::BTN_WatchVideo() {
    auto* ads = MaxSDKManager::instance.get();
    if (!ads) {
        Debug::Log("MainMenu: no ad manager for free coins");
        return;
    }
    // The ad manager outlives this scene: its callback holds a handle, never this.
    ads->ShowRewardedAd([self = Ref<MainMenu>(this)] {
        if (auto* menu = self.get()) menu->scoreplus();
    });
}

void MainMenu::ShowAchievements() {}

void MainMenu::OpenCloseDailyRewds(bool yes) {
    auto* window = panelDailyReward ? panelDailyReward->GetComponent<DairRewardSystemPrefb>() : nullptr;
    SetShown(panelDailyReward, true);
    SetCanvas(panelDailyReward, yes);
    // The window's own close button hides the window inside the panel; the daily button must
    // still show the calendar after that.
    if (yes && window) SetShown(window->canvas, true);
    // The timed window is switched before the calendar covers what lies behind it, so the cover
    // keeps the timed window off when the calendar's own close button hides the calendar: that
    // button hides the calendar alone, and the timed window comes back with its own button.
    SetCanvas(pnlTimeReward, !yes);
    if (window) window->CoverMainCanvas();
}

void MainMenu::OpenOffers(bool yes) { SetCanvas(pnlTimeReward, yes); }

void MainMenu::scoreplus() { SavedProgress::AddCoins(100); }

void MainMenu::SetCoins() {
    if (txtCoins) txtCoins->text = std::to_string(PlayerPrefs::GetInt(SavedProgress::Coins));
}

void MainMenu::CoinSystem() {
    if (PlayerPrefs::GetInt(SavedProgress::watchv) > 2) return;
    if (coinstimer) coinstimer->text = "100 Coins";
    const int views = PlayerPrefs::GetInt(SavedProgress::watchv) + 1;
    PlayerPrefs::SetInt(SavedProgress::watchv, views);
    if (views == 3) {
        PlayerPrefs::SetInt(SavedProgress::watchtime, 1);
        const DeviceClock& clock = Platform::Current().clock;
        nexttade = clock.Now().AddSeconds(kWaitSeconds);
        PlayerPrefs::SetString(SavedProgress::Firstdate, FormatGeneralDateTime(nexttade, clock.Culture()));
    }
}

std::string MainMenu::FormatWait(std::int64_t seconds) {
    seconds = std::clamp<std::int64_t>(seconds, 0, kWaitSeconds - 1);
    return fmt::format("{}:{}:{}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void MainMenu::StopWatchVideo() {
    const int views = PlayerPrefs::GetInt(SavedProgress::watchv);
    const bool timing = PlayerPrefs::GetInt(SavedProgress::watchtime) == 1;
    if (!timing && views < 3) return;
    const DeviceClock& clock = Platform::Current().clock;
    const auto ends = ParseGeneralDateTime(PlayerPrefs::GetString(SavedProgress::Firstdate), clock.Culture());
    const std::int64_t remaining = ends ? ends->ToSeconds() - clock.Now().ToSeconds() : 0;
    // Keys a kill left half-written, a date the device's culture cannot read back, or a date
    // more than a day away (the clock was turned back) all end the wait: it never stays locked.
    if (!timing || views != 3 || !ends || remaining <= 0 || remaining > kWaitSeconds) {
        EndWait();
        return;
    }
    SetShown(coinstimer, true);
    SetInteractable(CoinButton, false);
    // The clock counts whole seconds; the label shows what a finer clock would, so the wait
    // reads 23:59:59 in the frame it starts, never 0:0:0.
    if (coinstimer) coinstimer->text = FormatWait(remaining - 1);
}

void MainMenu::EndWait() {
    const PlayerPrefs::Transaction ended;
    PlayerPrefs::SetInt(SavedProgress::watchv, 0);
    PlayerPrefs::SetInt(SavedProgress::watchtime, 0);
    SetShown(coinstimer, false);
    SetInteractable(CoinButton, true);
    PlayerPrefs::SetString(SavedProgress::Firstdate, "");
}

}  // namespace quill
