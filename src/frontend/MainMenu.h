#pragma once
// The menu scene's controller: the coin total, the main panel and its way to the mode chooser,
// a level panel opened at once from a level scene's panel code, the free-coins video (100 coins
// a view, three views, then a 24-hour wait), sound on and off, exit, reset of all progress, the
// maker's store page, and the two reward windows.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/LocalDateTime.h"
#include "platform/ui/Ui.h"

namespace quill {

// The end of the free-coins wait reads and writes as "YYYY-MM-DD HH:MM:SS".
template <>
struct Codec<LocalDateTime> {
    static std::string Name() { return "date-time"; }
    static Value Get(const LocalDateTime& v) { return v.ToIso(); }
    static std::string Set(LocalDateTime& f, const Value& v) {
        auto* text = v.As<std::string>();
        auto time = text ? LocalDateTime::ParseIso(*text) : std::nullopt;
        if (!time) return detail::Expected("a date-time \"YYYY-MM-DD HH:MM:SS\"", v.KindName());
        f = *time;
        return "";
    }
    static std::string Load(LocalDateTime& f, const JsonNode& n, LoadContext&) {
        auto time = n.kind == JsonNode::Kind::String ? LocalDateTime::ParseIso(n.text) : std::nullopt;
        if (!time) return detail::Expected("a date-time \"YYYY-MM-DD HH:MM:SS\"", n.KindName());
        f = *time;
        return "";
    }
};

class MainMenu : public Component {
public:
    static inline Ref<MainMenu> Instance;
    // End of the current free-coins wait; written when the wait starts.
    static inline LocalDateTime nexttade{};

    Ref<Text> coinstimer;
    ObjectRef CoinButton;
    ObjectRef pnlMainMenu;
    ObjectRef pnlModeSelection;
    ObjectRef pnlExit;
    ObjectRef pnlLevelSelection;
    ObjectRef pnllevelselectionsurvivalcare;
    ObjectRef pnlTimeReward;
    ObjectRef panelDailyReward;
    Ref<Button> btnMusicOn;
    Ref<Button> btnMusicOff;
    Ref<Button> btnTimeReward;
    Ref<Text> txtCoins;
    ObjectRef policycanvas;

    // The store link of BTN_More: a fixed host and the maker's account name.
    std::string storeHost = "play.google.com";
    std::string developerAccount = "Veldaris Games";

    void Awake() override;
    void Start() override;
    void Update() override;

    void BTN_Play();
    void BTN_Exit();
    void BTN_Exit_Yes();
    void BTN_Exit_No();
    void BTN_Music_ON();
    void Music_Off();
    void BTN_Reset();
    void BTN_More();
    void BTN_WatchVideo();
    void ShowAchievements();
    void OpenCloseDailyRewds(bool yes);
    void OpenOffers(bool yes);
    void scoreplus();
    void SetCoins();
    void CoinSystem();
    void StopWatchVideo();

    // The developer page link, or "" when the settings do not make a safe link.
    std::string DeveloperPageUrl() const;
    // "H:M:S" of a span under one day, each part without leading zeros: 23:5:9.
    static std::string FormatWait(std::int64_t seconds);

    static void Declare(TypeBuilder<MainMenu>& d) {
        d.Static("Instance", &MainMenu::Instance, StaticAccess::ReadOnly).Static("nexttade", &MainMenu::nexttade);
        d.Field("coinstimer", &MainMenu::coinstimer)
            .Field("CoinButton", &MainMenu::CoinButton)
            .Field("pnlMainMenu", &MainMenu::pnlMainMenu)
            .Field("pnlModeSelection", &MainMenu::pnlModeSelection)
            .Field("pnlExit", &MainMenu::pnlExit)
            .Field("pnlLevelSelection", &MainMenu::pnlLevelSelection)
            .Field("pnllevelselectionsurvivalcare", &MainMenu::pnllevelselectionsurvivalcare)
            .Field("pnlTimeReward", &MainMenu::pnlTimeReward)
            .Field("panelDailyReward", &MainMenu::panelDailyReward)
            .Field("btnMusicOn", &MainMenu::btnMusicOn)
            .Field("btnMusicOff", &MainMenu::btnMusicOff)
            .Field("btnTimeReward", &MainMenu::btnTimeReward)
            .Field("txtCoins", &MainMenu::txtCoins)
            .Field("policycanvas", &MainMenu::policycanvas)
            .Field("storeHost", &MainMenu::storeHost)
            .Field("developerAccount", &MainMenu::developerAccount);
        d.Method("BTN_Play", &MainMenu::BTN_Play)
            .Method("BTN_Exit", &MainMenu::BTN_Exit)
            .Method("BTN_Exit_Yes", &MainMenu::BTN_Exit_Yes)
            .Method("BTN_Exit_No", &MainMenu::BTN_Exit_No)
            .Method("BTN_Music_ON", &MainMenu::BTN_Music_ON)
            .Method("Music_Off", &MainMenu::Music_Off)
            .Method("BTN_Reset", &MainMenu::BTN_Reset)
            .Method("BTN_More", &MainMenu::BTN_More)
            .Method("BTN_WatchVideo", &MainMenu::BTN_WatchVideo)
            .Method("ShowAchievements", &MainMenu::ShowAchievements)
            .Method("OpenCloseDailyRewds", &MainMenu::OpenCloseDailyRewds)
            .Method("OpenOffers", &MainMenu::OpenOffers)
            .Method("scoreplus", &MainMenu::scoreplus)
            .Method("SetCoins", &MainMenu::SetCoins)
            .Method("CoinSystem", &MainMenu::CoinSystem)
            .Method("StopWatchVideo", &MainMenu::StopWatchVideo);
    }

private:
    void EndWait();
};

}  // namespace quill
