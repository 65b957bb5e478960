// The settings panel's sliders on a phone held sideways (844 x 390): each has a round knob a
// finger can take (at least 40 px across), inside the panel's box, and a finger that takes the
// knob and drags it moves the value with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "app/Runner.h"
#include "app/Scenario.h"
#include "app/Session.h"
#include "frontend/SettingsPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

constexpr glm::vec2 kPhone{844, 390};
constexpr float kFinger = 40;  // pixels: the smallest target a fingertip hits reliably

class SettingsKnobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("quill-settings-knobs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        session_ = std::make_unique<Session>(SessionOptions{dir_, QUILL_SOURCE_SCENES, {}, false});
        ASSERT_TRUE(session_->Open());
        auto script = scenario::ParseScenarioText(
            "screen 844 390\nads fill banner off\nstart\nframes 2\nclick @PrivacyPolicy.AcceptPolicy\n"
            "call #DairRewardSystemPrefb.CloseWindow\nclick @SettingsPanel.Open\nframes 1\n",
            "settings knobs");
        ASSERT_TRUE(script) << script.error().ToString();
        ::testing::internal::CaptureStderr();
        Runner runner(*session_, *script);
        const RunResult result = runner.Run();
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(result, RunResult::Passed) << said;
        session_->engine().ui().Layout();
    }
    void TearDown() override {
        session_.reset();
        std::filesystem::remove_all(dir_);
    }

    GameObject* Box() const {
        GameObject* o = session_->engine().FindRoot("Settings");
        for (const char* name : {"Panel", "Box"}) o = o ? o->FindChild(name) : nullptr;
        return o;
    }
    Rect ScreenRect(const GameObject& o) const { return o.GetComponent<RectTransform>()->ScreenRect(kPhone); }

    std::unique_ptr<Session> session_;
    std::filesystem::path dir_;
};

TEST_F(SettingsKnobsTest, EverySliderHasAKnobAFingerCanTakeInsideThePanel) {
    GameObject* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->activeInHierarchy());
    const Rect panel = ScreenRect(*box);
    for (const char* name : {"Music", "Effects", "Camera"}) {
        SCOPED_TRACE(name);
        GameObject* row = box->FindChild(name);
        ASSERT_NE(row, nullptr);
        auto* slider = row->GetComponent<Slider>();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->handleRect) << "no knob";
        GameObject& knob = slider->handleRect->gameObject();
        ASSERT_TRUE(knob.activeInHierarchy());
        ASSERT_NE(knob.GetComponent<Image>(), nullptr) << "the knob draws nothing";
        // At either end of the range the knob is whole, inside the box and wide enough.
        for (float end : {slider->minValue, slider->maxValue}) {
            slider->SetValue(end);
            const Rect r = ScreenRect(knob);
            EXPECT_GE(std::min(r.size.x, r.size.y), kFinger) << "at " << end;
            EXPECT_TRUE(panel.Contains(r.min) && panel.Contains(r.min + r.size)) << "at " << end;
            // Nothing lies over the knob: a finger on it takes the knob.
            EXPECT_EQ(session_->engine().ui().HitTest(r.center()), knob.GetComponent<Image>());
        }
    }
}

TEST_F(SettingsKnobsTest, AFingerDraggingTheMusicKnobMovesTheVolumeWithIt) {
    auto* panel = session_->engine().FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->musicSlider && panel->musicSlider->handleRect) << "no knob";
    Slider& music = *panel->musicSlider;
    music.SetValue(0.5f);
    GameObject& knob = music.handleRect->gameObject();
    const Rect before = ScreenRect(knob);
    // Taken near its right edge, dragged a quarter of the way along the knob's travel.
    const Rect area = ScreenRect(*knob.parent());
    const glm::vec2 from = before.center() + glm::vec2(before.size.x * 0.3f, 0);
    const glm::vec2 to = from + glm::vec2(area.size.x * 0.25f, 0);
    UiSystem& ui = session_->engine().ui();
    ui.Pointer(PointerPhase::Down, from);
    EXPECT_NEAR(panel->musicVolume(), 0.5f, 0.01f) << "taking the knob moved it";
    ui.Pointer(PointerPhase::Drag, to);
    ui.Pointer(PointerPhase::Up, to);
    EXPECT_NEAR(panel->musicVolume(), 0.75f, 0.01f);
    EXPECT_NEAR(ScreenRect(knob).center().x - before.center().x, to.x - from.x, 0.5f) << "the knob left the finger";
}

}  // namespace
}  // namespace quill
