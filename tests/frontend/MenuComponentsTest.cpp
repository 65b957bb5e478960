// The menu's components beyond what the scenarios play: the wait label and the store link,
// level panels whose lists do not match the level count, the shop's rules for horses that are
// not for sale or not owned, the reward windows' payments, and claims and purchases that land
// with their coins or not at all when the game is killed in between.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/DairRewardSystemPrefb.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/Shop.h"
#include "frontend/TimedRewardsInterface.h"
#include "frontend/crosspromomanager.h"
#include "platform/EngineFixture.h"
#include "platform/KilledBetweenWrites.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Ui.h"

namespace quill::test {
namespace {

// Tests build their objects dormant through these helpers, fill in the components' references and
// then wake the root, so a component finds its whole setup on its first frame.
class MenuComponentsTest : public EngineTest {
protected:
    GameObject& Node(const std::string& name, GameObject* parent = nullptr) {
        return engine.CreateDormant(name, parent);
    }
    // The children start hidden, so one that shows later was brought out by the panel. The sprite
    // set here is what the button of an open level must keep.
    Button& ButtonWithChildren(const std::string& name, GameObject* parent, int children) {
        GameObject& o = Node(name, parent);
        o.AddComponent<Image>().sprite = "open";
        for (int i = 0; i < children; ++i) Node(name + "/" + std::to_string(i), &o).SetActive(false);
        return o.AddComponent<Button>();
    }
};

// Hours, minutes and seconds are whole parts without padding: 61 s gives 0:1:1. Values outside one
// day are held at its ends, so a negative wait reads as none.
TEST(MainMenuWait, LabelShowsHoursMinutesSecondsWithoutLeadingZeros) {
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {24 * 3600 - 1, "23:59:59"},
        {23 * 3600 + 5 * 60 + 9, "23:5:9"},
        {61, "0:1:1"},
        {0, "0:0:0"},
        // Never a whole day or more: the hours part stays below 24.
        {24 * 3600, "23:59:59"},
        {-3, "0:0:0"}};
    for (const auto& [seconds, label] : cases) EXPECT_EQ(MainMenu::FormatWait(seconds), label) << seconds;
}

// The account goes into the query encoded: a space becomes + and an ampersand %26, since a bare
// one would start another parameter. A host that is empty or carries a path or query gives no link
// at all.
TEST_F(MenuComponentsTest, StoreLinkIsMadeOfAPlainHostAndAnEncodedAccount) {
    GameObject& o = Node("Menu");
    auto& menu = o.AddComponent<MainMenu>();
    struct Case {
        std::string host, account, url;
    };
    const std::vector<Case> cases{
        {"play.google.com", "Veldaris Games", "https://play.google.com/store/apps/developer?id=Veldaris+Games"},
        {"play.google.com", "A&B=C?", "https://play.google.com/store/apps/developer?id=A%26B%3DC%3F"},
        {"evil.example/path?x=", "Veldaris", ""},
        {"", "Veldaris", ""},
    };
    for (const Case& c : cases) {
        menu.storeHost = c.host;
        menu.developerAccount = c.account;
        EXPECT_EQ(menu.DeveloperPageUrl(), c.url) << c.host << " " << c.account;
    }
}

// Level i is open when i is at most the saved count; its marker shows when the two are equal, its
// star below the count and its padlock above it. With 1 saved, L0 has the star, L1 the marker, and
// L2 is locked. A part that a button lacks is skipped by the panel and reads as n here.
TEST_F(MenuComponentsTest, LevelPanelsDrawWhateverTheListsHold) {
    // Three taxi buttons (the last without a marker, star or padlock child), one skip offer, and
    // care lists empty. A star shows on levels played through, a padlock on locked ones.
    struct Case {
        int unlocked;
        std::string interactable, markers;
        bool offer;
        std::string stars, padlocks;
    };
    const std::vector<Case> cases{
        {0, "ynn", "ynn", true, "nnn", "nyn"},   {1, "yyn", "nyn", false, "ynn", "nnn"},
        {2, "yyy", "nnn", false, "yyn", "nnn"},   // the third button has no marker child
        {12, "yyy", "nnn", false, "yyn", "nnn"},  // every level open: no button carries the marker
        {40, "yyy", "nnn", false, "yyn", "nnn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        PlayerPrefs::SetInt("UnlockedLevel", c.unlocked);
        GameObject& root = Node("Levels");
        std::vector<Button*> buttons{&ButtonWithChildren("L0", &root, 3), &ButtonWithChildren("L1", &root, 3),
                                     &ButtonWithChildren("L2", &root, 1)};
        // Added after the three numbered children, so the child at index 2 is still the marker,
        // which the checks find by position. These two are found by name.
        for (int i = 0; i < 2; ++i) {
            Node("Badge", &buttons[std::size_t(i)]->gameObject());
            Node("Lock", &buttons[std::size_t(i)]->gameObject());
        }
        GameObject& offer = Node("Skip0", &root);
        offer.SetActive(false);
        auto& panel = root.AddComponent<LevelSelection>();
        for (auto* b : buttons) panel.btnLevels.emplace_back(b);
        // One offer for three buttons: it shows while the count is 0, and from 1 on there is no
        // entry to show.
        panel.skiplevels.emplace_back(&offer);
        panel.sprLocked = "lock";
        engine.Wake(root);
        Frames(1, 0);
        std::string interactable, markers, stars, padlocks;
        for (auto* b : buttons) {
            interactable += b->interactable ? 'y' : 'n';
            GameObject* star = b->gameObject().FindChild("Badge");
            GameObject* padlock = b->gameObject().FindChild("Lock");
            stars += star && star->activeSelf() ? 'y' : 'n';
            padlocks += padlock && padlock->activeSelf() ? 'y' : 'n';
            GameObject* marker = b->gameObject().GetChild(2);
            markers += marker && marker->activeSelf() ? 'y' : 'n';
            EXPECT_EQ(b->GetComponent<Image>()->sprite, b->interactable ? "open" : "lock");
        }
        EXPECT_EQ(interactable, c.interactable);
        EXPECT_EQ(markers, c.markers);
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(padlocks, c.padlocks);
        EXPECT_EQ(offer.activeSelf(), c.offer);
        // The old panel goes before the next row saves another count and builds a new panel under
        // the same names.
        engine.Destroy(root);
        Frames(1, 0);
    }
}

// Builds a shop from the horses a test gives it. The two panels start hidden and are kept as
// members, so a test can see which one a call brought out.
class ShopRulesTest : public MenuComponentsTest {
protected:
    Shop& MakeShop(std::vector<Shop::Horses> horses) {
        GameObject& root = Node("Shop");
        auto& shop = root.AddComponent<Shop>();
        shop.HorseObject = std::move(horses);
        for (const char* name : {"Buy", "Select", "Upgrade"}) {
            GameObject& b = Node(name, &root);
            auto& button = b.AddComponent<Button>();
            if (std::string(name) == "Buy") shop.btnBuy = &button;
            if (std::string(name) == "Select") shop.btnSelect = &button;
            if (std::string(name) == "Upgrade") shop.btnUpgrade = &button;
        }
        notEnough = &Node("NotEnough", &root);
        notEnough->SetActive(false);
        loading = &Node("Loading", &root);
        loading->SetActive(false);
        shop.pnlNotEnoughCoins = notEnough;
        shop.pnlLoading = loading;
        // Woken once the buttons and panels are assigned. The first frame runs here too, so the
        // start's work, such as making horse 0 owned, is done when the shop is returned.
        engine.Wake(root);
        Frames(1, 0);
        return shop;
    }
    GameObject* notEnough = nullptr;
    GameObject* loading = nullptr;
};

TEST_F(ShopRulesTest, HorseZeroIsOwnedAndAPriceBelowZeroIsNotForSale) {
    PlayerPrefs::SetInt("Coins", 1000);
    // Horse 0 costs 0 but is listed as not owned, and horse 1 has the price -50. Taking that price
    // off 1000 coins would leave 1050.
    auto& shop = MakeShop({{nullptr, 0, false, nullptr, 0.5f, 0.5f}, {nullptr, -50, false, nullptr, 0.6f, 0.6f}});
    EXPECT_EQ(PlayerPrefs::GetInt("HorseBought0"), 1) << "horse 0 is owned even when the list forgot to free it";
    shop.BTN_Next(1);
    shop.BTN_Buy();
    EXPECT_EQ(PlayerPrefs::GetInt("HorseBought1"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1000) << "a negative price would have paid the player";
    // Not for sale is a different refusal from too few coins, so the panel for the latter stays
    // hidden.
    EXPECT_FALSE(notEnough->activeSelf());
    // Neither upgraded nor ridden while not owned.
    shop.BTN_Upgrade();
    EXPECT_EQ(PlayerPrefs::GetInt("Upgrade1"), 0);
    shop.btn_Start();
    EXPECT_FALSE(loading->activeSelf());
    shop.BTN_Next(0);
    shop.btn_Start();
    EXPECT_TRUE(loading->activeSelf());
    // The list holds two horses, so index 7 is refused and the choice saved before it stays.
    shop.BTN_Next(7);
    EXPECT_EQ(PlayerPrefs::GetInt("HorseIndex"), 0) << "no horse 7";
}

// Starting from 10 coins, the rewards of -40 and 0 leave 10, and 75 makes 85. A reward without a
// positive amount still gets its message, but with the number left out.
TEST_F(MenuComponentsTest, TimedWindowPaysOnlyAcceptedClaimsAndNeverANegativeAmount) {
    GameObject& root = Node("Timed");
    auto& timer = root.AddComponent<TimedRewards>();
    timer.rewards = {{"Coins", -40, ""}, {"Coins", 0, ""}, {"Coins", 75, ""}};
    GameObject& message = Node("Message", &root);
    message.SetActive(false);
    auto& window = root.AddComponent<TimedRewardsInterface>();
    window.panelReward = &message;
    GameObject& text = Node("Text", &message);
    window.textReward = &text.AddComponent<Text>();
    engine.Wake(root);
    Frames(1, 0);
    PlayerPrefs::SetInt("Coins", 10);
    struct Case {
        int index;
        int coins;
        std::string text;
        double advance;
    };
    const std::vector<Case> cases{
        {0, 10, "You got Coins!", 3600},  // a negative amount pays nothing
        {1, 10, "You got Coins!", 3600},
        {2, 85, "You got 75 Coins!", 0},
        {2, 85, "You got 75 Coins!", 0},  // the timer runs: the claim is refused and pays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.index));
        window.ClaimReward(c.index);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.coins);
        EXPECT_EQ(window.textReward->text, c.text);
        // An hour after each of the first two claims lets the timer come due again. After the
        // third the clock stands still, so the fourth finds it running, and the message keeps the
        // text of the claim before.
        platform.clock.Advance(c.advance);
    }
}

TEST_F(MenuComponentsTest, AnEmptyCalendarDrawsNoTilesAndOffersNothing) {
    GameObject& root = Node("Daily");
    auto& window = root.AddComponent<DairRewardSystemPrefb>();
    // The rewards list is left empty while the tile, grid and scroll view are all set, so it is
    // the empty list that is put to the test.
    root.AddComponent<DailyRewards>();
    GameObject& tile = Node("Tile", &root);
    tile.AddComponent<DailyRewardUI>();
    window.dailyRewardPrefab = &tile;
    GameObject& grid = Node("Grid", &root);
    window.dailyRewardsGroup = &grid.AddComponent<GridLayoutGroup>();
    window.scrollRect = &grid.AddComponent<ScrollRect>();
    window.scrollRect->content = &grid.AddComponent<RectTransform>();
    engine.Wake(root);
    Frames(3, 0.25);
    EXPECT_TRUE(window.dailyRewardsUI.empty());
    EXPECT_FALSE(window.readyToClaim);
    window.claimreward();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    EXPECT_EQ(window.scrollPosition(), 1.0f) << "nothing to scroll to";
}

// A positive amount is shown as a number, followed by the unit when showRewardName is set. With 0
// or -5 there is no number worth showing and the unit stands alone.
TEST_F(MenuComponentsTest, DailyTileTextShowsTheAmountOrTheUnitOfABox) {
    struct Case {
        int amount;
        bool showName;
        std::string text;
    };
    const std::vector<Case> cases{
        {150, false, "150"}, {150, true, "150 Coins"}, {1, true, "1 Coins"}, {0, true, "Coins"}, {-5, false, "Coins"}};
    for (const Case& c : cases) {
        GameObject& o = Node("Tile");
        auto& tile = o.AddComponent<DailyRewardUI>();
        GameObject& day = Node("Day", &o);
        GameObject& amount = Node("Amount", &o);
        tile.textDay = &day.AddComponent<Text>();
        tile.textReward = &amount.AddComponent<Text>();
        tile.day = 3;
        tile.showRewardName = c.showName;
        tile.reward = {"Coins", c.amount, "coin"};
        engine.Wake(o);
        tile.Initialize();
        EXPECT_EQ(tile.textReward->text, c.text) << c.amount;
        EXPECT_EQ(tile.textDay->text, "Day 3");
    }
}

TEST_F(MenuComponentsTest, CrossPromotionRotationShowsEachButtonAndWaitsLongerOnTheFirst) {
    GameObject& root = Node("Promo");
    auto& rotation = root.AddComponent<crosspromomanager>();
    std::vector<GameObject*> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(&Node("Game" + std::to_string(i), &root));
    for (auto* b : buttons) rotation.crosspromobtns.emplace_back(b);
    engine.Wake(root);
    // One digit for each button, 1 when it shows, so 010 also proves that the other two are
    // hidden.
    auto shown = [&] {
        std::string out;
        for (auto* b : buttons) out += b->activeSelf() ? '1' : '0';
        return out;
    };
    // One frame a second: the shown button over the first 15 seconds.
    std::string timeline;
    for (int second = 0; second < 16; ++second) {
        Frames(1, 1.0);
        timeline += shown() + " ";
    }
    // Each group is one frame of a second. All three buttons get 3 s in the first round; then the
    // first one returns for 6 s and the second follows at the sixteenth frame. The longer wait
    // thus applies on the return, not at the start.
    EXPECT_EQ(timeline, "100 100 100 010 010 010 001 001 001 100 100 100 100 100 100 010 ");
    // An empty list does nothing, tick after tick.
    GameObject& empty = Node("Empty");
    auto& none = empty.AddComponent<crosspromomanager>();
    engine.Wake(empty);
    Frames(4, 1.0);
    none.Changecrosspromo();
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// A claim or a purchase and the coins that go with it are one change of the store: a game
// killed between its writes keeps both or neither. Each case plays in a child process on a store
// file; the child is killed just before the write named, or runs to the end.
class LandsTogetherTest : public ShopRulesTest {
protected:
    // The disk store is in place before the first write, so the coins go into the file. mkdtemp
    // completes the directory's name in place and so needs a string it may change.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-together-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        disk = PreferencesStore::Open(dir / "prefs.sqlite", {});
        platform.prefs = disk.get();
        PlayerPrefs::SetInt("Coins", 1000);
    }
    // The platform holds a plain pointer to the store, so it is turned back to the fixture's own
    // before disk goes. The directory is removed after that.
    void TearDown() override {
        platform.prefs = store.get();
        disk.reset();
        std::filesystem::remove_all(dir);
    }

    // Ties the child to this fixture's platform and file. The call is qualified because this
    // member hides the free function of the same name.
    std::map<std::string, PrefValue> PlayInChild(const std::function<void()>& act, const std::string& killAt) {
        return test::PlayInChild(platform, dir / "prefs.sqlite", act, killAt);
    }

    std::filesystem::path dir;
    std::unique_ptr<PreferencesStore> disk;
};

// For the claims and the purchase the coins are the second write, so the kill comes at Coins. An
// upgrade takes its coins first, so there it comes at Upgrade0. Either way the first write must
// not have landed alone.
TEST_F(LandsTogetherTest, AKillBetweenAClaimOrPurchaseAndItsCoinsKeepsBothOrNeither) {
    struct Case {
        std::string what;
        std::function<std::function<void()>()> build;  // builds the scene part, returns the act
        std::string killAt;                            // the second of the writes that belong together
        std::string changed;                           // a key the act writes besides the coins
        int paid;                                      // the coins once the act has landed
    };
    const std::vector<Case> cases{
        {"daily claim",
         [this] {
             GameObject& root = Node("Daily");
             auto& window = root.AddComponent<DairRewardSystemPrefb>();
             root.AddComponent<DailyRewards>().rewards = {{"Coins", 100, "coin"}};
             GameObject& tile = Node("Tile", &root);
             tile.AddComponent<DailyRewardUI>();
             tile.SetActive(false);
             window.dailyRewardPrefab = &tile;
             GameObject& message = Node("Message", &root);
             window.panelReward = &message;
             engine.Wake(root);
             Frames(1, 0);
             // The window is captured by reference and belongs to the engine, so it outlives
             // build() and the same act can be handed to two children.
             return std::function<void()>([&window] { window.claimreward(); });
         },
         "Coins", DailyRewards::kLastClaimTime, 1100},
        {"timed claim",
         [this] {
             GameObject& root = Node("Timed");
             root.AddComponent<TimedRewards>().rewards = {{"Coins", 75, ""}};
             auto& window = root.AddComponent<TimedRewardsInterface>();
             engine.Wake(root);
             Frames(1, 0);
             return std::function<void()>([&window] { window.ClaimReward(0); });
         },
         "Coins", TimedRewards::kLastClaimTime, 1075},
        {"horse purchase",
         [this] {
             auto& shop =
                 MakeShop({{nullptr, 0, true, nullptr, 0.5f, 0.5f}, {nullptr, 500, false, nullptr, 0.6f, 0.6f}});
             // Choosing horse 1 is part of the act, so both children do it for themselves. The
             // purchase leaves 1000 - 500 = 500 coins.
             return std::function<void()>([&shop] {
                 shop.BTN_Next(1);
                 shop.BTN_Buy();
             });
         },
         "Coins", "HorseBought1", 500},
        {"upgrade",
         [this] {
             // Horse 0 is owned, which an upgrade needs. The upgrade costs 10, so 1000 coins
             // become 990.
             auto& shop = MakeShop({{nullptr, 0, true, nullptr, 0.5f, 0.5f}});
             return std::function<void()>([&shop] { shop.BTN_Upgrade(); });
         },
         "Upgrade0", "Upgrade0", 990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is built in this process and the act is left to the children, so whatever the
        // build and its first frame save is there before the comparison starts.
        const std::function<void()> act = c.build();
        // An act that does nothing gives the stored keys as they were, so a key already there is
        // not taken for half of a change.
        const auto before = PlayInChild([] {}, "");
        const auto killed = PlayInChild(act, c.killAt);
        EXPECT_EQ(killed.count(c.changed), before.count(c.changed)) << "half of the change landed";
        EXPECT_EQ(std::get<std::int32_t>(killed.at("Coins")), 1000);
        // The killed child changed its own copy of the scene, so here the reward is still
        // unclaimed and the horse unbought, and the act starts from the same point again.
        const auto landed = PlayInChild(act, "");
        EXPECT_EQ(landed.count(c.changed), 1u);
        EXPECT_EQ(std::get<std::int32_t>(landed.at("Coins")), c.paid);
        // Claim times, owned horses and coins would carry over into the next row, which has to
        // start with 1000 coins and nothing else saved.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Coins", 1000);
    }
}

}  // namespace
}  // namespace quill::test
