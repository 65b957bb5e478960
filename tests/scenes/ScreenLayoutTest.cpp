// The shipped scenes on screens of every common shape: a 19.5:9 phone with a notch each side and
// a home bar, 16:9, a 4:3 tablet and a square window. In each scene the elements a player needs
// lie on the screen inside its safe area, do not cover one another (nor does the banner ad cover
// them), the daily tiles hold their captions, and the minimap draws inside its frame.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Runner.h"
#include "app/Scenario.h"
#include "app/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kits/minimap/MiniMapCamera.h"
#include "platform/media/Camera.h"
#include "platform/services/Platform.h"
#include "platform/standins/AdService.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

// One screen the whole suite is run on. The insets are in the same pixels as the size and are
// handed to the platform before a scene starts; on the phone, 132 off each side and 63 off the
// bottom leave a safe area of 2076 x 1017.
struct Screen {
    const char* name;
    glm::vec2 size;
    glm::vec4 insets;  // left, top, right, bottom
};

// Each row becomes its own instance of both tests. Only the phone has insets, so it is the one row
// where the safe area is smaller than the screen. Names must stay distinct once their punctuation
// is replaced, as the test names are made from them.
const Screen kScreens[] = {
    {"19.5:9 phone", {2340, 1080}, {132, 0, 132, 63}},
    {"16:9", {1280, 720}, {0, 0, 0, 0}},
    {"16:9 large", {1920, 1080}, {0, 0, 0, 0}},
    {"4:3", {800, 600}, {0, 0, 0, 0}},
    {"3:2", {900, 600}, {0, 0, 0, 0}},
    {"1:1", {720, 720}, {0, 0, 0, 0}},
};

// A scene as the player reaches it, and what must show in it. `apart` lists elements that must not
// overlap one another or the banner; `inside` those that must be on the screen in the safe area
// (the apart ones are checked for that too). A path ending in `*` stands for every shown child.
struct Scene {
    // Names the scene in traces and failure messages, and names the script to the parser.
    const char* name;
    // The steps without a `screen` line, which Reach puts in front to suit the screen under test.
    std::string script;
    std::vector<std::string> apart, inside;
    // Asks for the map-in-frame check, which needs both /MiniMap/MiniMap_Camera and the Frame
    // element in the scene.
    bool minimap = false;
};

// Preferences the two riding scenes share, spliced in after `start` and before the scene is
// loaded. The closing newline matters: the text joined on behind it has to begin a line of its
// own.
const char* const kRide = R"(
prefs int HorseIndex 0
prefs int HorseBought0 1
prefs int Coins 100
)";

// Builds the list afresh on each call. The order counts: the daily tiles test takes its scene by
// position, as entry 1, so a new scene put before "daily window" would send that test to the wrong
// place.
std::vector<Scene> Scenes() {
    const std::vector<std::string> controls{"/ControlCanvas/*"};
    // Joins two path lists. The first is taken by value, so appending to it leaves the caller's
    // list, and the shared `controls`, as they were.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // "menu" and "daily window" start alike and part at one click: the first closes the daily
    // window to bare the menu, the second leaves it open to be measured. The level scenes set
    // preferences and load their scene directly instead of clicking through the menus.
    return {
        {"menu",
         "start\nwait 3\nclick @PrivacyPolicy.AcceptPolicy\nclick @DairRewardSystemPrefb.CloseWindow\nwait 1\n",
         {"/Canvas/MainMenuPanel/CoinsBar", "/Canvas/MainMenuPanel/Play", "/Canvas/MainMenuPanel/FreeCoins",
          "/Canvas/MainMenuPanel/DailyButton", "/Canvas/MainMenuPanel/TimeRewardButton",
          "/Canvas/MainMenuPanel/MusicOff", "/Canvas/MainMenuPanel/More", "/Canvas/MainMenuPanel/Reset",
          "/Canvas/MainMenuPanel/Exit", "/Canvas/MainMenuPanel/CrossPromo/*", "/TimeRewardPanel/Window"},
         // The title's box is wider than its text, which clears the buttons beside it.
         {"/Canvas/MainMenuPanel/Title", "/Canvas/MainMenuPanel/Subtitle"}},
        {"daily window",
         "start\nwait 3\nclick @PrivacyPolicy.AcceptPolicy\nwait 1\n",
         {"/DailyRewardPanel/Window/Box"},
         {"/DailyRewardPanel/Window/Title", "/DailyRewardPanel/Window/Scroll/Grid/*", "/DailyRewardPanel/Window/Claim",
          "/DailyRewardPanel/Window/CloseWindow"}},
        {"shop",
         "start\nwait 3\nclick @PrivacyPolicy.AcceptPolicy\nclick @DairRewardSystemPrefb.CloseWindow\n"
         "click @MainMenu.BTN_Play\nclick @ModeSelection.BTN_Select(\"one\")\nclick "
         "@LevelSelection.BTN_SelectLevel(0)\n"
         "wait 1\n",
         {"/Canvas/ShopPanel/Title", "/Canvas/ShopPanel/CoinsBar", "/Canvas/ShopPanel/Horses/*",
          "/Canvas/ShopPanel/Stats", "/Canvas/ShopPanel/Select", "/Canvas/ShopPanel/Back"},
         {}},
        {"taxi level",
         std::string("start\n") + kRide +
             "prefs int LevelIndex 0\nprefs int UnlockedLevel 1\nload MainScene\nframes 2\n"
             "wait until /LevelPanels/Instruction.shown == true max 10\nclick @GameManager.BTN_Ins_OK\nwait 3\n",
         with({"/Hud/CoinBox", "/Hud/Pause", "/Hud/Info", "/MiniMap/MiniMap_Canves/Frame"}, controls),
         {},
         true},
        {"free ride",
         std::string("start\n") + kRide + "prefs int UnlockedLevel 3\nload FreeMode\nframes 2\nwait 3\n",
         with({"/Hud/CoinBox", "/Hud/Pause", "/Hud/Info", "/MiniMap/MiniMap_Canves/Frame"}, controls),
         {},
         true},
        {"care level",
         "start\nprefs int LevelIndexsurvival 1\nprefs int Coins 100\nload SurvivaCareScene\n"
         "wait until /pnlInstruction.shown == true max 5\nclick /pnlInstruction/Box/BtnOK\nframes 2\n",
         with({"/HUD/Coins", "/HUD/BtnPause", "/HUD/BtnInfo", "/HUD/PlayerHealth", "/MiniMap/MiniMap_Canves/Frame"},
              controls),
         {},
         true},
    };
}

// A rectangle for failure messages, corner first and then size: the phone's safe area would read
// "(132, 0) 2076 x 1017".
std::string Text(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ") " << r.size.x << " x " << r.size.y;
    return out.str();
}

// Whether every side of `inner` keeps within `outer`, give or take `slack` pixels a side. With the
// default and an outer left edge at 132, an element starting at 131.6 passes and one at 131.4 does
// not. Equal rectangles count as inside.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.min.x + inner.size.x <= outer.min.x + outer.size.x + slack &&
           inner.min.y + inner.size.y <= outer.min.y + outer.size.y + slack;
}

// True only when the two share more than kTouch on both axes. An element spanning x 0 to 100 and
// one starting at 99.5 merely touch, since 99.5 + 0.5 is not below 100; one starting at 99
// overlaps it if their heights meet too.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f;  // edges that meet do not overlap
    return a.min.x + kTouch < b.min.x + b.size.x && b.min.x + kTouch < a.min.x + a.size.x &&
           a.min.y + kTouch < b.min.y + b.size.y && b.min.y + kTouch < a.min.y + a.size.y;
}

// Reach plays a scene's script in a fresh session, and Shown and At then read elements out of that
// session, so neither may be called before Reach has returned true.
class ScreenLayoutTest : public ::testing::TestWithParam<Screen> {
protected:
    // Gives each test on each screen a directory of its own, so instances run side by side do not
    // share a store. A parameterised test's name holds a slash, which would otherwise nest one
    // directory in another.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = std::filesystem::temp_directory_path() / ("quill-layout-" + name);
        // Clears what a run that died before TearDown may have left, so the test starts with no
        // saved progress.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Plays the script on this screen; the session stays for the checks.
    bool Reach(const Scene& scene) {
        // Replaces the session of the scene before; objects and Placed entries taken from that one
        // must not be used after this.
        session_ = std::make_unique<Session>(SessionOptions{dir_, QUILL_SOURCE_SCENES, {}, false});
        // Failures here are recorded without ending the test, and false tells the caller to leave
        // this scene out and go on.
        if (!session_->Open()) {
            ADD_FAILURE() << "no store in " << dir_;
            return false;
        }
        const Screen& screen = GetParam();
        std::ostringstream text;
        // The size goes in as the script's first line, ahead of `start`, so the app comes up at
        // that size: "screen 2340 1080" for the phone.
        text << "screen " << screen.size.x << " " << screen.size.y << "\n" << scene.script;
        auto script = scenario::ParseScenarioText(text.str(), scene.name);
        if (!script) {
            ADD_FAILURE() << scene.name << ": " << script.error().ToString();
            return false;
        }
        // The script text carries only the size, so the insets are set here, before the run, for
        // the steps to be played with them in force.
        session_->platform().safeAreaInsets = screen.insets;
        ::testing::internal::CaptureStderr();
        Runner runner(*session_, *script);
        const RunResult result = runner.Run();
        // Taken before the result is looked at: gtest allows one stderr capture at a time, and
        // returning early with it still open would break the next Reach.
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (result != RunResult::Passed) {
            ADD_FAILURE() << scene.name << " could not be reached: " << said;
            return false;
        }
        if (!session_->running()) {
            ADD_FAILURE() << scene.name << ": the app is not running";
            return false;
        }
        // One more layout, so the rectangles read next take in what the script's last step
        // changed.
        session_->engine().ui().Layout();
        return true;
    }

    // Follows a path by name from a root object down, giving null at the first name not found. It
    // does not ask whether the object is shown; callers check that. The path must be a slash and
    // at least one name, as the first name is used unchecked.
    GameObject* At(const std::string& path) const {
        std::vector<std::string> names;
        std::istringstream in(path.substr(1));
        for (std::string n; std::getline(in, n, '/');) names.push_back(n);
        GameObject* o = session_->engine().FindRoot(names.front());
        for (std::size_t i = 1; o && i < names.size(); ++i) o = o->FindChild(names[i]);
        return o;
    }

    // An element's rectangle as it was when asked for; it does not follow later layouts. The
    // banner is entered with a null object, since it is no scene object.
    struct Placed {
        std::string path;
        GameObject* object;
        Rect rect;
    };
    // The shown elements a path names (every shown child for `/*`); a path that names nothing
    // shown is a failure: a renamed element must not pass the checks unseen.
    std::vector<Placed> Shown(const std::string& path) const {
        std::vector<Placed> out;
        const glm::vec2 screen = session_->engine().ui().screenSize;
        // Leaves out objects with no RectTransform and those switched off, themselves or through a
        // parent.
        auto add = [&](const std::string& p, GameObject& o) {
            if (auto* rt = o.GetComponent<RectTransform>(); rt && o.activeInHierarchy())
                out.push_back({p, &o, rt->ScreenRect(screen)});
        };
        const bool all = path.size() > 2 && path.ends_with("/*");
        GameObject* o = At(all ? path.substr(0, path.size() - 2) : path);
        if (o && all) {
            for (GameObject* child : o->children()) add(path.substr(0, path.size() - 1) + child->name(), *child);
        } else if (o) {
            add(path, *o);
        }
        if (out.empty()) ADD_FAILURE() << path << " shows nothing";
        return out;
    }

    std::unique_ptr<Session> session_;
    std::filesystem::path dir_;
};

TEST_P(ScreenLayoutTest, KeyElementsLieInTheSafeAreaApartFromEachOtherAndTheBanner) {
    const Screen& screen = GetParam();
    const Rect whole{{0, 0}, screen.size};
    const Rect safe = UiSystem::SafeArea(screen.size, screen.insets);
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        if (!Reach(scene)) continue;
        // Ends the test for this screen at once: rectangles laid out for another size would make
        // every later check meaningless.
        ASSERT_EQ(session_->engine().ui().screenSize, screen.size);
        std::vector<Placed> apart, all;
        for (const auto& p : scene.apart)
            for (auto& e : Shown(p)) apart.push_back(e);
        // Copied before the banner joins `apart`, so the banner is tested for overlap but not held
        // to the safe area.
        all = apart;
        for (const auto& p : scene.inside)
            for (auto& e : Shown(p)) all.push_back(e);
        for (const Placed& e : all) {
            EXPECT_TRUE(Inside(e.rect, whole) && Inside(e.rect, safe))
                << e.path << " at " << Text(e.rect) << " leaves the safe area " << Text(safe);
        }
        if (const auto& ads = session_->platform().ads)
            if (const auto* banner = ads->AdView(AdFormat::Banner); banner && banner->visible)
                apart.push_back({"the banner", nullptr,
                                 AdViewRect(AdFormat::Banner, banner->position, screen.size, screen.insets)});
        // Starts at i + 1, so each pair is compared once and no element with itself.
        for (std::size_t i = 0; i < apart.size(); ++i)
            for (std::size_t j = i + 1; j < apart.size(); ++j)
                EXPECT_FALSE(Overlap(apart[i].rect, apart[j].rect))
                    << apart[i].path << " at " << Text(apart[i].rect) << " overlaps " << apart[j].path << " at "
                    << Text(apart[j].rect);

        if (scene.minimap) {
            GameObject* cameraObject = At("/MiniMap/MiniMap_Camera");
            ASSERT_TRUE(cameraObject && cameraObject->activeInHierarchy()) << "the minimap is not up";
            // The camera's rect is in fractions of the screen, position then size, so it is scaled
            // to pixels to compare with the frame: a width of 0.25 is 585 pixels on the phone.
            const glm::vec4 v = cameraObject->GetComponent<Camera>()->rect;
            const Rect map{glm::vec2(v.x, v.y) * screen.size, glm::vec2(v.z, v.w) * screen.size};
            const Rect frame = Shown("/MiniMap/MiniMap_Canves/Frame").front().rect;
            // Far tighter than the usual half pixel, as even a sliver of map over the border
            // counts as a spill.
            EXPECT_TRUE(Inside(map, frame, 0.01f))
                << "the map " << Text(map) << " spills out of its frame " << Text(frame);
            // The frame is a thin border round the map, not a box beside it.
            EXPECT_GT(map.size.x * map.size.y, 0.85f * frame.size.x * frame.size.y)
                << "the map " << Text(map) << " fills little of its frame " << Text(frame);
        }
    }
}

// The daily window's seven tiles sit side by side in the strip that clips them, and each holds
// its day, icon and amount.
TEST_P(ScreenLayoutTest, DailyTilesHoldTheirCaptionsInsideTheStrip) {
    // Entry 1 is the daily window. The temporary list lives until the call returns, which is as
    // long as Reach needs it.
    if (!Reach(Scenes()[1])) return;
    const glm::vec2 screen = GetParam().size;
    const Rect strip = At("/DailyRewardPanel/Window/Scroll")->GetComponent<RectTransform>()->ScreenRect(screen);
    const auto tiles = Shown("/DailyRewardPanel/Window/Scroll/Grid/*");
    // A wrong count does not stop the test, so the tiles that are there still get checked.
    EXPECT_EQ(tiles.size(), 7u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Placed& tile = tiles[i];
        EXPECT_TRUE(Inside(tile.rect, strip))
            << tile.path << " at " << Text(tile.rect) << " is clipped by the strip " << Text(strip);
        for (const char* part : {"Day", "Icon", "Amount"}) {
            GameObject* o = tile.object->FindChild(part);
            // Stops the test here, because the next line reads through the pointer.
            ASSERT_NE(o, nullptr) << tile.path << " has no " << part;
            const Rect r = o->GetComponent<RectTransform>()->ScreenRect(screen);
            EXPECT_TRUE(Inside(r, tile.rect))
                << tile.path << "/" << part << " at " << Text(r) << " leaves its tile " << Text(tile.rect);
        }
        for (std::size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(Overlap(tile.rect, tiles[j].rect)) << tile.path << " overlaps " << tiles[j].path;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // gtest takes only letters, digits and underscores in these names, so
                             // "19.5:9 phone" becomes "19_5_9_phone".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace quill
