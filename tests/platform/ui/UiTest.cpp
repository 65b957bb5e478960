// UI layout, pointer routing, what a click needs, presses that fall through to colliders, and
// the values UI elements keep in range.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/ComponentType.h"
#include "platform/media/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill::test {

// Receives input by two separate routes: Clicked is reached through a binding and only counts,
// while the mouse methods are called for presses on a collider and write notes that a test reads
// with Take(). A test can therefore tell which route a press took.
class ClickProbe : public Component {
public:
    int clicks = 0;
    void Clicked() { ++clicks; }
    void OnMouseDown() override { Note(name() + ":MouseDown"); }
    void OnMouseUp() override { Note(name() + ":MouseUp"); }
    // Bind looks the method up by this name, so a rename has to be made in both places.
    static void Declare(TypeBuilder<ClickProbe>& d) { d.Method("Clicked", &ClickProbe::Clicked); }
};
QUILL_COMPONENT(ClickProbe)

// Notes the UI pointer events it handles, with their position and movement.
class PointerProbe : public Component {
public:
    void OnPointerDown(const PointerEvent& e) override {
        Note(fmt::format("{}:Down({},{})", name(), e.position.x, e.position.y));
    }
    // Writes the movement rather than the position, so tests can see from which point each drag is
    // measured.
    void OnDrag(const PointerEvent& e) override { Note(fmt::format("{}:Drag({},{})", name(), e.delta.x, e.delta.y)); }
    void OnPointerUp(const PointerEvent&) override { Note(name() + ":Up"); }
};
QUILL_COMPONENT(PointerProbe)

namespace {

using Entries = std::vector<std::string>;

// Builds the kind of binding that buttons and sliders call, from a component and the name of a
// method its type declares. The target is stored by id, not by pointer.
Binding Bind(Component& target, const std::string& method) {
    Binding b;
    b.target = target.id();
    b.type = &target.type();
    b.method = target.type().FindMethod(method);
    b.call = target.type().name + "." + method;
    return b;
}

// Sets up one root canvas on a 1280 x 720 screen, where the canvas scale is 1 and reference units
// equal pixels. The origin is the bottom left with y going up, so an element at {0, 0} sits at
// pixel (640, 360), the point most taps use.
class UiTest : public EngineTest {
protected:
    UiTest() {
        engine.ui().screenSize = {1280, 720};
        canvasObject = &engine.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        // Stands outside the canvas and serves as a target for bindings that do not belong to a
        // button.
        receiver = &engine.CreateObject("Receiver").AddComponent<ClickProbe>();
    }

    // A centred element with an image, `size` reference units large at `position`.
    GameObject& Element(const char* name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
        // The anchors and the pivot keep their defaults, which centre the element in its parent.
        // The image is what makes it take presses, even when nothing on it handles them.
        GameObject& o = engine.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // A button whose click counts on its own probe.
    Button& MakeButton(const char* name, GameObject& parent, glm::vec2 position = {0, 0}, glm::vec2 size = {200, 100}) {
        GameObject& o = Element(name, parent, position, size);
        auto& probe = o.AddComponent<ClickProbe>();
        auto& button = o.AddComponent<Button>();
        // The probe sits on the button's own object, which is where Clicks looks for it. A button
        // made any other way has no probe to read.
        button.onClick.push_back(Bind(probe, "Clicked"));
        return button;
    }
    static int Clicks(Button& b) { return b.GetComponent<ClickProbe>()->clicks; }
    // Press and release are given apart so that a test can let go somewhere other than where it
    // pressed.
    void Tap(glm::vec2 at, glm::vec2 releaseAt) {
        engine.ui().Pointer(PointerPhase::Down, at);
        engine.ui().Pointer(PointerPhase::Up, releaseAt);
    }
    void Tap(glm::vec2 at) { Tap(at, at); }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    ClickProbe* receiver = nullptr;
};

TEST_F(UiTest, CanvasScalesBetweenWidthAndHeightRatios) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1}, {{2560, 1440}, 0.5f, 2},       {{2560, 720}, 0, 2},
        {{2560, 720}, 1, 1},    {{2560, 720}, 0.5f, 1.41421f}, {{640, 720}, 0, 0.5f},
    };
    canvas->screenMatchMode = Canvas::ScaleMode::MatchWidthOrHeight;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " match " << k.match);
        canvas->matchWidthOrHeight = k.match;
        EXPECT_NEAR(canvas->ScaleFor(k.screen), k.scale, 1e-4f);
    }
}

// The reference area fits the safe area whole, whichever side is short, and the canvas grows
// along the other: never a reference unit off screen.
TEST_F(UiTest, CanvasFitsItsReferenceIntoTheSafeArea) {
    struct Case {
        glm::vec2 screen;
        glm::vec4 insets;  // left, top, right, bottom
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, {}, 1},
        {{800, 600}, {}, 0.625f},                    // 4:3: width decides, the canvas is 960 high
        {{2340, 1080}, {}, 1.5f},                    // 19.5:9: height decides, 1560 wide
        {{720, 720}, {}, 0.5625f},                   // 1:1
        {{2340, 1080}, {132, 0, 132, 63}, 1.4125f},  // a notch each side and a home bar: 2076 x 1017 safe
        {{1920, 1080}, {160, 0, 0, 0}, 1.375f},      // 16:9 with one inset: the safe width decides
        {{100, 100}, {80, 0, 80, 0}, 1.0f / 1280},   // insets wider than the screen: no area, no negative scale
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " insets " << k.insets.x << ","
                                        << k.insets.y << "," << k.insets.z << "," << k.insets.w);
        const float scale = canvas->ScaleFor(k.screen, k.insets);
        EXPECT_NEAR(scale, k.scale, 1e-4f);
        const Rect safe = UiSystem::SafeArea(k.screen, k.insets);
        EXPECT_GE(safe.size.x, 0);
        EXPECT_GE(safe.size.y, 0);
        if (safe.size.x >= 1 && safe.size.y >= 1) {
            EXPECT_LE(1280 * scale, safe.size.x + 1e-3f);
            EXPECT_LE(720 * scale, safe.size.y + 1e-3f);
        }
    }
}

TEST_F(UiTest, RectsFollowAnchorsPivotAndCanvasScaling) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, size;
    };
    // The anchors pick a point or an area of the parent, position moves the pivot from there, and
    // sizeDelta is added to the anchored area's size. For "centred", the pivot lands at (640 + 10,
    // 360 + 20) = (650, 380), and taking off half of 100 x 50 gives the corner (600, 355). For
    // "stretched", 1280 - 20 and 720 - 20 give 1260 x 700.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 355}, {100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {1260, 700}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 40}, {5, 675}, {100, 40}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {1070, 10}, {200, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0}, {1280, 80}},
    };
    GameObject& o = engine.CreateObject("E", canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rt.anchorMin = k.anchorMin;
        rt.anchorMax = k.anchorMax;
        rt.pivot = k.pivot;
        rt.anchoredPosition = k.position;
        rt.sizeDelta = k.sizeDelta;
        // Put back on every pass, since the second half of the loop leaves the screen at twice the
        // size.
        engine.ui().screenSize = {1280, 720};
        const Rect r = rt.CanvasRect();
        EXPECT_TRUE(Near({r.min, 0}, {k.min, 0}, 1e-3f));
        EXPECT_TRUE(Near({r.size, 0}, {k.size, 0}, 1e-3f));
        // Twice the reference resolution: the same canvas rect, twice the pixels.
        engine.ui().screenSize = {2560, 1440};
        const Rect s = rt.ScreenRect(engine.ui().screenSize);
        EXPECT_TRUE(Near({s.min, 0}, {k.min * 2.0f, 0}, 1e-3f));
        EXPECT_TRUE(Near({s.size, 0}, {k.size * 2.0f, 0}, 1e-3f));
    }
    // A child lays out inside its parent's rect.
    engine.ui().screenSize = {1280, 720};
    // The parent is now 200 x 100 around (740, 360), so its corner is (640, 310). The child is
    // anchored to the left half with no extra size, which gives it the same corner and 100 x 100.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {100, 0};
    rt.sizeDelta = {200, 100};
    auto& inner = engine.CreateObject("Inner", &o).AddComponent<RectTransform>();
    inner.anchorMin = {0, 0};
    inner.anchorMax = {0.5f, 1};
    inner.sizeDelta = {0, 0};
    const Rect r = inner.CanvasRect();
    EXPECT_TRUE(Near({r.min, 0}, {640, 310, 0}, 1e-3f));
    EXPECT_TRUE(Near({r.size, 0}, {100, 100, 0}, 1e-3f));
}

// A phone 2340 x 1080 with a notch of 132 pixels each side and a home bar of 63: the canvas is
// 1.4125 pixels a unit, 1656.6 x 764.6 units across the screen, its safe area 1469.7 x 720 from
// (93.45, 44.6). Elements keep to the safe area's edges and centre; what covers the whole canvas
// still covers the screen, and a box inside a stretched box is laid out in that box as always.
TEST_F(UiTest, ElementsKeepToTheSafeAreaAndCoversToTheScreen) {
    const glm::vec2 screen{2340, 1080};
    engine.ui().screenSize = screen;
    platform.safeAreaInsets = {132, 0, 132, 63};
    const float scale = 1.4125f;
    const Rect safe{glm::vec2(132, 63) / scale, glm::vec2(2076, 1017) / scale};

    GameObject& panel = Element("Panel", *canvasObject, {0, 0}, {0, 0});
    auto& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    GameObject& backdrop = Element("Backdrop", panel, {0, 0}, {0, 0});
    backdrop.GetComponent<RectTransform>()->anchorMin = {0, 0};
    backdrop.GetComponent<RectTransform>()->anchorMax = {1, 1};
    GameObject& corner = Element("Corner", panel, {-10, -10}, {100, 40});
    auto& cornerRect = *corner.GetComponent<RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = {1, 1};
    GameObject& centred = Element("Centred", panel, {0, 0}, {200, 100});
    GameObject& bar = Element("Bar", *canvasObject, {0, 0}, {0, 80});
    auto& barRect = *bar.GetComponent<RectTransform>();
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {1, 0};
    barRect.pivot = {0.5f, 0};
    GameObject& inner = Element("Inner", centred, {0, 0}, {0, 0});
    inner.GetComponent<RectTransform>()->anchorMin = {0, 0};
    inner.GetComponent<RectTransform>()->anchorMax = {0.5f, 1};

    struct Case {
        const char* what;
        GameObject* element;
        glm::vec2 min, size;
    };
    const Case cases[] = {
        {"a full-canvas panel covers the screen", &panel, {0, 0}, screen / scale},
        {"and so does a backdrop in it", &backdrop, {0, 0}, screen / scale},
        {"a corner element keeps to the safe corner", &corner, safe.min + safe.size - glm::vec2(110, 50), {100, 40}},
        {"a centred one to the safe area's centre", &centred, safe.center() - glm::vec2(100, 50), {200, 100}},
        {"a bottom strip spans the safe width above the home bar", &bar, safe.min, {safe.size.x, 80}},
        {"a child of a box fills its share of the box", &inner, safe.center() - glm::vec2(100, 50), {100, 100}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Rect r = k.element->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_TRUE(Near({r.min, 0}, {k.min, 0}, 1e-2f)) << r.min.x << "," << r.min.y;
        EXPECT_TRUE(Near({r.size, 0}, {k.size, 0}, 1e-2f)) << r.size.x << "," << r.size.y;
    }
    // A tap at a button's drawn centre reaches it: pointer positions are the window's pixels.
    Button& tapped = MakeButton("Tapped", panel, {0, 0});
    auto& tappedRect = *tapped.GetComponent<RectTransform>();
    tappedRect.anchorMin = tappedRect.anchorMax = tappedRect.pivot = {0, 1};
    tappedRect.sizeDelta = {80, 60};
    const Rect drawn = tappedRect.ScreenRect(screen);
    EXPECT_NEAR(drawn.min.x, 132, 1e-2f);
    EXPECT_NEAR(drawn.min.y + drawn.size.y, 1080, 1e-2f);
    Tap(drawn.center());
    EXPECT_EQ(Clicks(tapped), 1);
    Tap({60, 1040});  // beside it under the notch, where only the backdrop is
    EXPECT_EQ(Clicks(tapped), 1);
}

// A tile copied from a template into a canvas on a screen other than the reference keeps its
// elements where the template puts them: where the template happened to sit on the screen is
// not copied over them.
TEST_F(UiTest, ACopiedElementKeepsItsAnchoredPlacesOnAnyScreen) {
    engine.ui().screenSize = {800, 600};
    GameObject& tile = engine.CreateObject("Tile");
    tile.AddComponent<RectTransform>().sizeDelta = {116, 164};
    auto& day = engine.CreateObject("Day", &tile).AddComponent<RectTransform>();
    day.anchoredPosition = {0, 62};
    day.sizeDelta = {112, 30};
    GameObject& copy = engine.Instantiate(tile, canvasObject);
    const auto* copied = copy.FindChild("Day")->GetComponent<RectTransform>();
    EXPECT_TRUE(Near({copied->anchoredPosition, 0}, {0, 62, 0}, 1e-4f))
        << copied->anchoredPosition.x << "," << copied->anchoredPosition.y;
    const Rect tileRect = copy.GetComponent<RectTransform>()->CanvasRect();
    const Rect dayRect = copied->CanvasRect();
    EXPECT_NEAR(dayRect.center().y - tileRect.center().y, 62, 1e-3f);
}

TEST_F(UiTest, AScaledElementShrinksAboutItsPivotWithEverythingInIt) {
    // A 200 x 100 box 100 right of the centre, at half size; its left half is a child.
    GameObject& box = Element("Box", *canvasObject, {100, 0}, {200, 100});
    box.transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& half = Element("Half", box, {0, 0}, {0, 0});
    auto& halfRect = *half.GetComponent<RectTransform>();
    halfRect.anchorMin = {0, 0};
    halfRect.anchorMax = {0.5f, 1};
    struct Case {
        const char* what;
        glm::vec2 halfScale, min, size;
    };
    // At half scale the box is 100 x 50 with its corner at (690, 335), and its left half is 50 x
    // 50 centred on (715, 360). Doubling the child about that centre gives 100 x 100 from (665,
    // 310). Mirroring swaps its edges, but the rect still has to come out with a positive size.
    const Case cases[] = {
        {"scaled with its parent", {1, 1}, {690, 335}, {50, 50}},
        {"scaled back up about its own pivot", {2, 2}, {665, 310}, {100, 100}},
        {"mirrored about its pivot", {-1, 1}, {690, 335}, {50, 50}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        half.transform().SetLocalScale({k.halfScale, 1});
        const Rect r = halfRect.CanvasRect();
        EXPECT_TRUE(Near({r.min, 0}, {k.min, 0}, 1e-3f));
        EXPECT_TRUE(Near({r.size, 0}, {k.size, 0}, 1e-3f));
    }
    const Rect outer = box.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_TRUE(Near({outer.min, 0}, {690, 335, 0}, 1e-3f));
    EXPECT_TRUE(Near({outer.size, 0}, {100, 50, 0}, 1e-3f));
    // Taps follow what is drawn: the scaled-away edge is no longer the box.
    half.SetActive(false);
    box.AddComponent<PointerProbe>();
    // At full size the box would start at x = 640 and contain 645. At half size it spans 690 to
    // 790, so only the second press may be heard.
    engine.ui().Pointer(PointerPhase::Down, {645, 360});
    engine.ui().Pointer(PointerPhase::Down, {700, 360});
    EXPECT_EQ(Take(), (Entries{"Box:Down(700,360)"}));
}

TEST_F(UiTest, PointerGoesToTheTopmostElementOnly) {
    // Under spans x from 540 to 740 and Over from 590 to 790. A tap at 700 is inside both, while
    // one at 550 is only inside Under.
    Button& under = MakeButton("Under", *canvasObject, {0, 0});
    Button& over = MakeButton("Over", *canvasObject, {50, 0});  // later sibling: drawn on top
    Tap({640 + 60, 360});
    EXPECT_EQ(Clicks(over), 1);
    EXPECT_EQ(Clicks(under), 0);
    Tap({640 - 90, 360});  // only the lower one is there
    EXPECT_EQ(Clicks(under), 1);

    // A plain image on top takes the press although nothing handles it.
    GameObject& cover = Element("Cover", *canvasObject, {0, 0}, {1280, 720});
    Tap({640 + 60, 360});
    EXPECT_EQ(Clicks(over), 1);
    cover.GetComponent<Image>()->raycastTarget = false;
    Tap({640 + 60, 360});
    EXPECT_EQ(Clicks(over), 2);

    // A canvas sorted higher draws over one that comes later in the scene.
    GameObject& popupCanvas = engine.CreateObject("PopupCanvas");
    auto& popupSorting = popupCanvas.AddComponent<Canvas>();
    popupCanvas.AddComponent<RectTransform>();
    Button& popup = MakeButton("Popup", popupCanvas, {60, 0}, {40, 40});
    Tap({640 + 60, 360});
    EXPECT_EQ(Clicks(popup), 1);
    EXPECT_EQ(Clicks(over), 2);
    // Until here the two canvases had equal sorting and the later one won. Raising the first puts
    // it in front, and the popup needs a still higher order to get the press back.
    canvas->sortingOrder = 1;
    Tap({640 + 60, 360});
    EXPECT_EQ(Clicks(popup), 1);
    EXPECT_EQ(Clicks(over), 3);
    popupSorting.sortingOrder = 2;
    Tap({640 + 60, 360});
    EXPECT_EQ(Clicks(popup), 2);
    EXPECT_EQ(Clicks(over), 3);

    // A click needs the release over the element that took the press.
    Tap({640 + 60, 360}, {10, 10});
    EXPECT_EQ(Clicks(popup), 2);
}

TEST_F(UiTest, PointerEventsGoToTheHandlerUnderThePressOrItsNearestParentWithOne) {
    GameObject& panel = Element("Panel", *canvasObject, {0, 0}, {400, 400});
    panel.AddComponent<PointerProbe>();
    Element("Label", panel, {0, 0}, {100, 100});  // no handler of its own: the panel hears it
    engine.ui().Pointer(PointerPhase::Down, {640, 360});
    engine.ui().Pointer(PointerPhase::Drag, {650, 355});
    // Movement is measured from the previous event, not from the press: (2000, 2000) less (650,
    // 355) is (1350, 1645).
    engine.ui().Pointer(PointerPhase::Drag, {2000, 2000});  // the press keeps its target off the element
    engine.ui().Pointer(PointerPhase::Up, {2000, 2000});
    EXPECT_EQ(Take(), (Entries{"Panel:Down(640,360)", "Panel:Drag(10,-5)", "Panel:Drag(1350,1645)", "Panel:Up"}));
    // The panel covers x from 440 to 840 and y from 160 to 560, so this press lands on nothing.
    engine.ui().Pointer(PointerPhase::Down, {10, 10});
    engine.ui().Pointer(PointerPhase::Up, {10, 10});
    EXPECT_TRUE(Take().empty());
}

// Two fingers: the stick keeps its own press and drag while another finger taps a button; the
// mouse position the game reads follows the first finger only.
TEST_F(UiTest, EachFingerKeepsItsOwnPress) {
    GameObject& stick = Element("Stick", *canvasObject, {-400, 0}, {200, 200});
    stick.AddComponent<PointerProbe>();
    Button& gallop = MakeButton("Gallop", *canvasObject, {400, 0});
    engine.ui().Pointer(PointerPhase::Down, {240, 360}, 0);
    engine.ui().Pointer(PointerPhase::Drag, {260, 370}, 0);
    engine.ui().Pointer(PointerPhase::Down, {1040, 360}, 1);
    engine.ui().Pointer(PointerPhase::Drag, {280, 380}, 0);
    engine.ui().Pointer(PointerPhase::Up, {1040, 360}, 1);
    EXPECT_EQ(Clicks(gallop), 1);
    EXPECT_TRUE(engine.ui().pointerHeld);
    EXPECT_EQ(engine.ui().pointerPosition, glm::vec2(280, 380));
    engine.ui().Pointer(PointerPhase::Drag, {300, 390}, 0);
    engine.ui().Pointer(PointerPhase::Up, {300, 390}, 0);
    EXPECT_EQ(Take(), (Entries{"Stick:Down(240,360)", "Stick:Drag(20,10)", "Stick:Drag(20,10)", "Stick:Drag(20,10)",
                               "Stick:Up"}));
    EXPECT_FALSE(engine.ui().pointerHeld);
}

TEST_F(UiTest, GridPlacesChildrenInRowsAndScrollViewMovesItsContent) {
    GameObject& grid = engine.CreateObject("Grid", canvasObject);
    auto& gridRect = grid.AddComponent<RectTransform>();
    gridRect.sizeDelta = {250, 400};
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {100, 50};
    layout.spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&engine.CreateObject("Cell", &grid).AddComponent<RectTransform>());
    // The other four cells move up to fill the gap: cells 0, 2, 3 and 4 take slots 0 to 3. That is
    // why cell 2 is expected in the second column and cell 3 at the start of the second row, 50 +
    // 5 lower.
    cells[1]->gameObject().SetActive(false);  // an inactive child takes no slot
    layout.Apply();
    // 250 wide fits two 100-wide cells with 10 between them.
    EXPECT_TRUE(Near({cells[0]->anchoredPosition, 0}, {0, 0, 0}));
    EXPECT_TRUE(Near({cells[2]->anchoredPosition, 0}, {110, 0, 0}));
    EXPECT_TRUE(Near({cells[3]->anchoredPosition, 0}, {0, -55, 0}));
    EXPECT_TRUE(Near({cells[4]->anchoredPosition, 0}, {110, -55, 0}));
    // One column overrides the count worked out from the width. Cell 4 is in the fourth slot, so
    // it sits three rows of 55 down, at -165.
    layout.constraintCount = 1;
    layout.Apply();
    EXPECT_TRUE(Near({cells[4]->anchoredPosition, 0}, {0, -165, 0}));

    GameObject& view = Element("View", *canvasObject, {0, 0}, {300, 300});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &engine.CreateObject("Content", &view).AddComponent<RectTransform>();
    engine.ui().Pointer(PointerPhase::Down, {640, 360});
    // The drag goes 10 across and 40 up, and only the 40 may show in the content's position.
    engine.ui().Pointer(PointerPhase::Drag, {650, 400});
    engine.ui().Pointer(PointerPhase::Up, {650, 400});
    EXPECT_TRUE(Near({scroll.content->anchoredPosition, 0}, {0, 40, 0})) << "vertical only by default";
}

TEST_F(UiTest, ButtonClickNeedsItShownOnAnEnabledCanvasAndInteractable) {
    struct Case {
        const char* what;
        // Each case changes one thing on a freshly built panel and button. The inner canvas is on
        // the panel, so the button has two canvases above it and either one can block it.
        std::function<void(Button&, GameObject& panel, Canvas& inner)> setup;
        bool clicked;
    };
    const Case cases[] = {
        {"shown, enabled, interactable", [](Button&, GameObject&, Canvas&) {}, true},
        {"not interactable", [](Button& b, GameObject&, Canvas&) { b.interactable = false; }, false},
        {"own object inactive", [](Button& b, GameObject&, Canvas&) { b.gameObject().SetActive(false); }, false},
        {"parent panel inactive", [](Button&, GameObject& panel, Canvas&) { panel.SetActive(false); }, false},
        {"inner canvas disabled", [](Button&, GameObject&, Canvas& inner) { inner.SetEnabled(false); }, false},
        {"outer canvas disabled", [this](Button&, GameObject&, Canvas&) { canvas->SetEnabled(false); }, false},
        {"button component disabled", [](Button& b, GameObject&, Canvas&) { b.SetEnabled(false); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // One case switches the shared outer canvas off, which would spoil any case placed after
        // it.
        canvas->SetEnabled(true);
        GameObject& panel = Element("Panel", *canvasObject, {0, 0}, {400, 400});
        panel.GetComponent<Image>()->raycastTarget = false;
        Canvas& inner = panel.AddComponent<Canvas>();
        Button& button = MakeButton("Button", panel);
        k.setup(button, panel, inner);

        // The same conditions are checked by three routes: a direct Click, a pointer tap at the
        // button's place and a tap aimed at the object. The count goes 1, 2, 3 when clicks are
        // allowed and stays 0 otherwise.
        EXPECT_EQ(button.Click(), k.clicked);
        EXPECT_EQ(Clicks(button), k.clicked ? 1 : 0);
        Tap({640, 360});
        EXPECT_EQ(Clicks(button), k.clicked ? 2 : 0);
        engine.ui().Tap(button.gameObject());
        EXPECT_EQ(Clicks(button), k.clicked ? 3 : 0);
        engine.Destroy(panel);
        Frames(1);
    }
}

TEST_F(UiTest, PressWithNoElementAboveReachesTheColliderThroughTheMainCamera) {
    GameObject& cam = engine.CreateObject("Cam");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    GameObject& box = engine.CreateObject("Box");
    box.AddComponent<BoxCollider>();
    box.AddComponent<ClickProbe>();
    // Five units further along the same line of sight. It must stay silent as long as the nearer
    // box can be hit.
    GameObject& behind = engine.CreateObject("Behind");
    behind.transform().SetPosition({0, 0, 5});
    behind.AddComponent<BoxCollider>();
    behind.AddComponent<ClickProbe>();

    Element("Corner", *canvasObject, {-540, -260}, {100, 100});  // UI elsewhere does not matter
    engine.ui().Pointer(PointerPhase::Down, {640, 360});
    EXPECT_EQ(Take(), (Entries{"Box:MouseDown"}));
    engine.ui().Pointer(PointerPhase::Drag, {700, 400});
    engine.ui().Pointer(PointerPhase::Up, {700, 400});  // released off the object: still its release
    EXPECT_EQ(Take(), (Entries{"Box:MouseUp"}));

    GameObject& cover = Element("Cover", *canvasObject, {0, 0}, {300, 300});
    Tap({640, 360});
    EXPECT_TRUE(Take().empty()) << "an element above the collider takes the press";
    cover.SetActive(false);
    Tap({640, 360});
    EXPECT_EQ(Take(), (Entries{"Box:MouseDown", "Box:MouseUp"}));

    // A layer the camera does not draw cannot be tapped through it: the press goes past.
    box.SetLayer(20);
    cam.GetComponent<Camera>()->cullingMask = ~(1 << 20);
    Tap({640, 360});
    EXPECT_EQ(Take(), (Entries{"Behind:MouseDown", "Behind:MouseUp"}));

    cam.GetComponent<Camera>()->SetEnabled(false);
    Tap({640, 360});
    EXPECT_TRUE(Take().empty()) << "no main camera, no press on colliders";
}

TEST_F(UiTest, CamerasProjectWorldPointsToTheScreenAndBack) {
    GameObject& o = engine.CreateObject("Cam");
    o.transform().SetPosition({1, 2, -10});
    o.transform().SetEulerAngles({0, 30, 0});
    auto& cam = o.AddComponent<Camera>();
    // The angle is vertical. Half of it is 45 degrees, whose tangent is 1, so the view reaches as
    // far up as it does ahead.
    cam.fieldOfView = 90;
    const glm::vec2 screen{1280, 720};
    // Straight ahead lands on the centre; the depth is the distance along the view.
    const glm::vec3 ahead = o.transform().position() + o.transform().forward() * 5.0f;
    EXPECT_TRUE(Near(cam.WorldToScreenPoint(ahead, screen), {640, 360, 5}, 1e-3f));
    // With a 90 degree view, a point as far up as it is ahead sits on the top edge.
    const glm::vec3 top = ahead + o.transform().up() * 5.0f;
    EXPECT_TRUE(Near(cam.WorldToScreenPoint(top, screen), {640, 720, 5}, 1e-3f));
    struct Case {
        glm::vec3 screenPoint;
    };
    const Case cases[] = {{{0, 0, 1}}, {{1280, 720, 30}}, {{200, 500, 7.5f}}, {{640, 360, 0.5f}}};
    for (const Case& c : cases) {
        const glm::vec3 world = cam.ScreenToWorldPoint(c.screenPoint, screen);
        EXPECT_TRUE(Near(cam.WorldToScreenPoint(world, screen), c.screenPoint, 1e-2f));
        // The point lies on the ray a tap there casts.
        const Ray ray = cam.ScreenPointToRay(glm::vec2(c.screenPoint), screen);
        // The length of this cross product is zero only when the point is on the ray's line, at
        // whatever depth the case chose.
        EXPECT_NEAR(glm::length(glm::cross(world - ray.origin, ray.direction)), 0, 1e-3);
    }
    // Behind the camera the depth says so; in its own plane the result stays finite.
    EXPECT_LT(cam.WorldToScreenPoint(o.transform().position() - o.transform().forward(), screen).z, 0);
    // A point beside the camera has a depth of zero, where a plain perspective divide would give
    // infinity or NaN.
    const glm::vec3 beside = cam.WorldToScreenPoint(o.transform().position() + o.transform().right(), screen);
    EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
    // A camera drawing part of the screen (a minimap corner) projects into its own viewport.
    cam.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    // The viewport is the top right quarter of each axis. Its centre is 0.875 of the screen, which
    // is 1280 * 0.875 = 1120 and 720 * 0.875 = 630.
    EXPECT_TRUE(Near(cam.WorldToScreenPoint(ahead, screen), {1120, 630, 5}, 1e-3f));
    EXPECT_TRUE(Near(cam.WorldToScreenPoint(ahead), cam.WorldToScreenPoint(ahead, engine.ui().screenSize)));

    struct Mask {
        int mask, layer;
        bool draws;
    };
    // Layers 32 and -1 have no bit in the mask, and shifting by such amounts is undefined in C++.
    // They must count as not drawn even when every bit is set.
    const Mask masks[] = {{-1, 0, true},       {-1, 31, true},  {~(1 << 20), 20, false}, {1 << 20, 20, true},
                          {1 << 20, 8, false}, {-1, 32, false}, {-1, -1, false}};
    for (const Mask& m : masks) {
        cam.cullingMask = m.mask;
        EXPECT_EQ(cam.Draws(m.layer), m.draws) << m.mask << " layer " << m.layer;
    }
}

TEST_F(UiTest, AnElementFollowsTheFingerByItsScreenPosition) {
    engine.ui().screenSize = {2560, 1440};  // canvas scale 2
    GameObject& tray = Element("Tray", *canvasObject, {100, 50}, {400, 400});
    // The halved, off-centre parent makes the conversion undo more than the canvas scale. Finger
    // (300, 200) is canvas point (150, 100), which is (-590, -310) from the tray's centre at (740,
    // 410) and so (-1180, -620) in the tray's own units.
    tray.transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& tool = Element("Sponge", tray, {10, 10}, {50, 50});
    auto& rt = *tool.GetComponent<RectTransform>();
    const glm::vec2 fingers[] = {{300, 200}, {2500, 1400}, {0, 0}};
    for (glm::vec2 finger : fingers) {
        rt.SetScreenPosition(finger);
        EXPECT_TRUE(Near({rt.screenPosition(), 0}, {finger, 0}, 1e-2f));
        // Holds together with the check above because the pivot is in the middle of the element.
        EXPECT_TRUE(Near({rt.ScreenRect(engine.ui().screenSize).center(), 0}, {finger, 0}, 1e-2f));
    }
    // The runner and scene files reach it as a field.
    const FieldInfo* f = TypeOf<RectTransform>().FindField("screenPosition");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->set(&rt, glm::vec2(640, 720)), "");
    EXPECT_TRUE(Near({rt.screenPosition(), 0}, {640, 720, 0}, 1e-2f));
}

TEST_F(UiTest, ScrollViewsReportAndTakeANormalizedPosition) {
    // A 300 x 300 view on a 600 x 900 list.
    GameObject& view = Element("View", *canvasObject, {0, 0}, {300, 300});
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = Element("Content", view, {0, 0}, {600, 900});
    auto& crt = *content.GetComponent<RectTransform>();
    crt.anchorMin = crt.anchorMax = crt.pivot = {0, 1};  // hung from the view's top-left
    scroll.content = &crt;
    EXPECT_TRUE(Near({scroll.normalizedPosition(), 0}, {0, 1, 0})) << "showing the list's top-left";
    struct Case {
        glm::vec2 set, anchored;
    };
    // The content is 300 wider and 600 taller than the view, and those are the distances it can
    // travel. Vertical 1 is the top, so y is (1 - v) * 600, and x is -h * 300. For (1, 0.5) that
    // gives (-300, 300).
    const Case cases[] = {
        {{0, 1}, {0, 0}},          // the top
        {{0, 0}, {0, 600}},        // the bottom: the list moved up by all it is longer
        {{1, 0.5f}, {-300, 300}},  // the right edge, half way down
    };
    for (const Case& c : cases) {
        scroll.SetNormalizedPosition(c.set);
        EXPECT_TRUE(Near({crt.anchoredPosition, 0}, {c.anchored, 0}, 1e-3f)) << c.set.x << "," << c.set.y;
        EXPECT_TRUE(Near({scroll.normalizedPosition(), 0}, {c.set, 0}, 1e-4f));
    }
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4);
    // Still 1 from the last case: setting one axis must leave the other alone.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1, 1e-4);
    // A list no wider than the view does not move sideways.
    crt.sizeDelta = {300, 900};
    const glm::vec2 before = crt.anchoredPosition;
    scroll.SetHorizontalNormalizedPosition(0.7f);
    EXPECT_FLOAT_EQ(crt.anchoredPosition.x, before.x);
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);
    EXPECT_EQ(TypeOf<ScrollRect>().FindField("verticalNormalizedPosition")->set(&scroll, 0.0), "");
    EXPECT_NEAR(crt.anchoredPosition.y, 600, 1e-3);
}

TEST_F(UiTest, ALayoutPassCanBeForcedBeforeTheUiIsDrawn) {
    GameObject& list = Element("List", *canvasObject, {0, 0}, {250, 400});
    GameObject& grid = engine.CreateObject("Grid", &list);
    grid.AddComponent<RectTransform>().sizeDelta = {250, 400};
    grid.AddComponent<GridLayoutGroup>().cellSize = {100, 50};
    Element("A", grid, {0, 0}, {10, 10});
    auto& second = Element("B", grid, {0, 0}, {10, 10});
    // Called on the list, which has no layout of its own, so the pass has to reach the grid below
    // it. No frame is run. B moves to the second column and both its sizes change from 10 x 10 to
    // the cell's.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list.GetComponent<RectTransform>());
    EXPECT_TRUE(Near({second.GetComponent<RectTransform>()->anchoredPosition, 0}, {100, 0, 0}));
    EXPECT_TRUE(Near({second.GetComponent<RectTransform>()->sizeDelta, 0}, {100, 50, 0}));
}

TEST_F(UiTest, ImageFillAmountStaysWithinZeroAndOne) {
    auto& image = *Element("Bar", *canvasObject, {0, 0}, {100, 10}).GetComponent<Image>();
    const ComponentType& imageType = TypeOf<Image>();  // Image::type is its fill kind
    const FieldInfo* field = imageType.FindField("fillAmount");
    ASSERT_NE(field, nullptr);
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}};
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out);
        // No case expects 0.5, so the check through the field cannot pass on the value left by the
        // direct call.
        image.SetFillAmount(0.5f);
        EXPECT_EQ(field->set(imageType.self(image), Value(double(in))), "");
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << "through the declared field too";
    }
}

TEST_F(UiTest, SliderValueStaysInItsRangeAndReportsOnlyChanges) {
    GameObject& o = Element("Slider", *canvasObject, {0, 0}, {400, 20});
    auto& slider = o.AddComponent<Slider>();
    slider.minValue = 2;
    slider.maxValue = 5;
    slider.onValueChanged.push_back(Bind(*receiver, "Clicked"));
    // The values are pinned to 2 and 5 before they are compared. After the first entry, -1 becomes
    // 2 and reports, 3.5 reports once but not when repeated, 7 becomes 5 and reports, and the last
    // 5 changes nothing.
    const std::pair<float, float> cases[] = {{10, 5}, {-1, 2}, {3.5f, 3.5f}, {3.5f, 3.5f}, {7, 5}, {5, 5}};
    int changes = 0;
    float last = slider.value();
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        slider.SetValue(in);
        EXPECT_FLOAT_EQ(slider.value(), out);
        if (out != last) ++changes;
        last = out;
        EXPECT_EQ(receiver->clicks, changes);
    }
    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3);

    // Dragging past either end pins the value to that end.
    slider.wholeNumbers = false;
    // The slider spans x from 440 to 840, so 640 is half way along: 2 + 0.5 * (5 - 2) = 3.5. The
    // drags to 1200 and 0 lie outside that span.
    engine.ui().Pointer(PointerPhase::Down, {640, 360});
    EXPECT_FLOAT_EQ(slider.value(), 3.5f);
    engine.ui().Pointer(PointerPhase::Drag, {1200, 360});
    EXPECT_FLOAT_EQ(slider.value(), 5);
    engine.ui().Pointer(PointerPhase::Drag, {0, 360});
    EXPECT_FLOAT_EQ(slider.value(), 2);
    engine.ui().Pointer(PointerPhase::Up, {0, 360});
}

TEST_F(UiTest, ASlidersKnobStandsAtItsValueAndADragMovesItWithTheFinger) {
    // A 400-wide track at the screen's middle (440..840), its knob 80 wide sliding within it,
    // inset by half the knob: the knob's centre runs from 480 to 800.
    GameObject& o = Element("Slider", *canvasObject, {0, 0}, {400, 60});
    auto& slider = o.AddComponent<Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    GameObject& area = engine.CreateObject("HandleArea", &o);
    auto& areaRect = area.AddComponent<RectTransform>();
    areaRect.anchorMin = {0, 0};
    areaRect.anchorMax = {1, 1};
    areaRect.sizeDelta = {-80, 0};
    GameObject& knob = Element("Handle", area, {0, 0}, {80, 80});
    slider.handleRect = knob.GetComponent<RectTransform>();
    auto knobX = [&] { return knob.GetComponent<RectTransform>()->ScreenRect({1280, 720}).center().x; };

    const std::pair<float, float> placed[] = {{10, 480}, {15, 640}, {20, 800}, {25, 800}, {12.5f, 560}};
    for (auto [value, x] : placed) {
        slider.SetValue(value);
        EXPECT_NEAR(knobX(), x, 0.01) << "value " << value;
    }

    // Taken by its edge and dragged, the knob keeps its place under the finger; a press on the
    // bare track puts the knob's centre there.
    struct Drag {
        const char* what;
        float from, to;  // pointer x
        float value, knob;
    };
    const Drag drags[] = {
        {"taken 30 px right of its centre, dragged 80 px", 590, 670, 15, 640},
        {"taken 30 px left of its centre, dragged past the end", 530, 1200, 20, 800},
        {"pressed on the track, away from the knob", 480, 480, 10, 480},
    };
    for (const Drag& d : drags) {
        slider.SetValue(12.5f);
        engine.ui().Pointer(PointerPhase::Down, {d.from, 360});
        engine.ui().Pointer(PointerPhase::Drag, {d.to, 360});
        engine.ui().Pointer(PointerPhase::Up, {d.to, 360});
        EXPECT_NEAR(slider.value(), d.value, 0.01) << d.what;
        EXPECT_NEAR(knobX(), d.knob, 0.01) << d.what;
    }
}

TEST_F(UiTest, ClampedValuesFromASceneFileDoNotDependOnTheOrderOfTheirKeys) {
    // The value is written before its range. Clamping it on sight against the range a new slider
    // starts with could lose the 3, so the range has to be in force before the value is limited.
    const auto file = WriteScene("Bars.json", R"({"objects": [{"name": "Bars", "components": [
        {"type": "Slider", "value": 3, "minValue": 2, "maxValue": 5},
        {"type": "Image", "fillAmount": 2}]}]})");
    ASSERT_TRUE(engine.LoadSceneFile(file)) << LogText();
    GameObject* bars = engine.FindRoot("Bars");
    ASSERT_NE(bars, nullptr);
    EXPECT_FLOAT_EQ(bars->GetComponent<Slider>()->value(), 3);
    EXPECT_FLOAT_EQ(bars->GetComponent<Image>()->fillAmount(), 1);
}

}  // namespace
}  // namespace quill::test
