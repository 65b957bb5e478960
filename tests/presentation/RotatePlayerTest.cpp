/*
 * Drags a simulated pointer over a box in front of a camera and measures how far the box turns.
 * Pointer events go in through the UI system, a frame runs so that the component can act on them,
 * and Turned reads the resulting yaw relative to the start. The cases cover the turn per pixel,
 * presses that miss, release, a tilted model and the values set on the first frame.
 */
#include "presentation/RotatePlayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiSystem.h"
#include "presentation/PresentationFixture.h"

namespace quill::presentation_test {
namespace {

// The model fills the middle of the screen, seen by the main camera from 10 units back.
class RotatePlayerTest : public PresentationTest {
protected:
    RotatePlayerTest() {
        GameObject& camera = engine.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.transform().SetPosition({0, 0, -10});
        model.AddComponent<BoxCollider>().SetSize(glm::vec3(2));
        // Starts at a yaw of 30 so that a turn is measured from a non-zero heading; Turned
        // subtracts the same 30, and the two must change together.
        model.transform().SetEulerAngles({0, 30, 0});
        Frames(1);
    }

    // Signed turn about the vertical axis since the start, in degrees.
    float Turned() const {
        // Euler angles may come back wrapped, so the difference is brought into (-180, 180]. A yaw
        // of 350 gives 320, which becomes -40.
        float y = model.transform().eulerAngles().y - 30;
        while (y > 180) y -= 360;
        while (y <= -180) y += 360;
        return y;
    }

    void Pointer(PointerPhase phase, glm::vec2 at) { engine.ui().Pointer(phase, at); }

    // Members are initialised in this order and before the constructor body, so the model exists
    // when the component is added, and both exist when the body's first frame runs.
    GameObject& model = engine.CreateObject("Horse");
    RotatePlayer& turntable = model.AddComponent<RotatePlayer>();
    static constexpr glm::vec2 kCentre{640, 360};
};

struct DragCase {
    const char* name;
    glm::vec2 move;
    float degrees;
    friend void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }
};

// The expected turn is -0.4 times the sum of both movements: Diagonal gives -(10 + 15) * 0.4 =
// -10, while in Opposed 10 and -10 cancel out.
const std::vector<DragCase> kDragCases = {
    {"Right", {10, 0}, -4},      {"Left", {-10, 0}, 4},     {"Up", {0, 25}, -10}, {"Down", {0, -5}, 2},
    {"Diagonal", {10, 15}, -10}, {"Opposed", {10, -10}, 0}, {"Still", {0, 0}, 0},
};

class RotatePlayerDrag : public RotatePlayerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(RotatePlayerDrag, TurnsFourTenthsOfADegreePerPixelAboutTheVerticalOnly) {
    const DragCase& c = GetParam();
    Pointer(PointerPhase::Down, kCentre);
    Frames(1);
    // The movement arrives in two drags, the second one frame later: each frame turns by what
    // moved since the one before.
    Pointer(PointerPhase::Drag, kCentre + c.move * 0.5f);
    Frames(1);
    Pointer(PointerPhase::Drag, kCentre + c.move);
    // One frame applies the second drag; the other two show that a pointer held still adds no
    // further turn.
    Frames(3);
    EXPECT_NEAR(Turned(), c.degrees, 1e-3);
    EXPECT_NEAR(model.transform().eulerAngles().x, 0, 1e-3);
    EXPECT_NEAR(model.transform().eulerAngles().z, 0, 1e-3);
    EXPECT_TRUE(VecNear(model.transform().position(), {0, 0, 0}));
    EXPECT_EQ(turntable._rotation.x, 0);
    EXPECT_EQ(turntable._rotation.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotatePlayerDrag, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotatePlayerTest, PressOutsideTheModelTurnsNothing) {
    Pointer(PointerPhase::Down, {40, 40});
    Frames(1);
    // Had the press counted, these 360 pixels would have turned the model by -144 degrees.
    Pointer(PointerPhase::Drag, {400, 40});
    Frames(2);
    EXPECT_FALSE(turntable._isRotating);
    EXPECT_NEAR(Turned(), 0, 1e-3);
}

TEST_F(RotatePlayerTest, ReleaseEndsTheTurn) {
    Pointer(PointerPhase::Down, kCentre);
    Frames(1);
    Pointer(PointerPhase::Drag, kCentre + glm::vec2(5, 0));
    Frames(1);
    Pointer(PointerPhase::Up, kCentre + glm::vec2(5, 0));
    Frames(1);
    EXPECT_FALSE(turntable._isRotating);
    Pointer(PointerPhase::Drag, kCentre + glm::vec2(200, 0));
    Frames(2);
    // Only the 5 pixels before the release count, 5 * -0.4 = -2; the later drag would have added
    // another -78.
    EXPECT_NEAR(Turned(), -2, 1e-3);
}

TEST_F(RotatePlayerTest, TurnsAboutItsOwnVerticalAxisWhenTilted) {
    model.transform().SetEulerAngles({20, 30, 0});
    const glm::vec3 upBefore = model.transform().up();
    const glm::vec3 forwardBefore = model.transform().forward();
    Pointer(PointerPhase::Down, kCentre);
    Frames(1);
    Pointer(PointerPhase::Drag, kCentre + glm::vec2(25, 0));
    Frames(1);
    // An unchanged up vector shows that the turn is about the model's own axis, since turning a
    // tilted model about the world's vertical would swing it round.
    EXPECT_TRUE(VecNear(model.transform().up(), upBefore));
    // Forward is perpendicular to that axis, so the angle between the two forwards is the full
    // turn, 25 * 0.4 = 10. The arccosine drops the sign, so only the size is checked here.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(forwardBefore, model.transform().forward()))), 10, 1e-2);
}

TEST_F(RotatePlayerTest, SensitivityIsSetOnTheFirstFrame) {
    // Made after the fixture's own frame, so the next frame is this component's first and
    // overwrites the values set below.
    GameObject& other = engine.CreateObject("Other");
    auto& late = other.AddComponent<RotatePlayer>();
    late._sensitivity = 3;
    late._rotation = {1, 2, 3};
    Frames(1);
    EXPECT_FLOAT_EQ(late._sensitivity, 0.4f);
    EXPECT_EQ(late._rotation, glm::vec3(0));
}

}  // namespace
}  // namespace quill::presentation_test
