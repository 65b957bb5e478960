// Window tests: they open a real window, so they build only into quill_player_tests and run
// under Xvfb (tests/app/player/under_xvfb.cmake); the plain test binary compiles this file empty.
#ifdef QUILL_HAS_PLAYER

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WindowPlayTest.h"
#include "app/Session.h"
#include "app/player/AdOverlay.h"
#include "app/player/AudioMixer.h"
#include "app/player/FontCache.h"
#include "app/player/PlayerWindow.h"
#include "app/player/PngImage.h"
#include "platform/core/Engine.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SoundBank.h"
#include "platform/media/Terrain.h"
#include "platform/services/Platform.h"
#include "platform/standins/AdService.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

class PlayerProbe : public Component {
public:
    std::vector<std::string> calls;
    void Press(int which) { calls.push_back("Press " + std::to_string(which)); }
    void BTN_Pause() { calls.push_back("BTN_Pause"); }
    void BTN_Home() { calls.push_back("BTN_Home"); }
    void btn_resume() { calls.push_back("btn_resume"); }
    static void Declare(TypeBuilder<PlayerProbe>& d) {
        d.Method("Press", &PlayerProbe::Press)
            .Method("BTN_Pause", &PlayerProbe::BTN_Pause)
            .Method("BTN_Home", &PlayerProbe::BTN_Home)
            .Method("btn_resume", &PlayerProbe::btn_resume);
    }
};
QUILL_COMPONENT(PlayerProbe)

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(QUILL_TEST_DATA) / "scenarios" / "fixtures";
constexpr int kWidth = 1280, kHeight = 720;

// A pixel to check, from the bottom-left corner as the UI counts.
struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
    int tolerance;
};

// What the fixture scene player_scene.json must look like at 1280 x 720.
const Probe kSceneProbes[] = {
    {"camera background", 640, 200, 51, 77, 204, 2},
    {"lit front face of the red box", 640, 360, 160, 18, 18, 5},
    {"minimap camera in its corner", 40, 700, 255, 0, 255, 1},
    {"green image", 120, 70, 0, 255, 0, 1},
    {"filled quarter of the progress image", 60, 360, 255, 255, 255, 1},
    {"unfilled rest of the progress image", 300, 360, 51, 77, 204, 2},
    {"sprite tinted by its image colour", 70, 210, 255, 128, 0, 1},
    {"sprite's transparent corner", 22, 162, 51, 77, 204, 2},
    {"slider fill at half its value", 500, 685, 92, 199, 107, 2},
    {"slider track beyond its value", 800, 685, 26, 26, 26, 1},
    {"yellow button's face around its label (the skin's button)", 1040, 670, 242, 242, 0, 6},
    {"disabled button: grey and half see-through", 1140, 60, 99, 112, 176, 3},
};

void ExpectPicture(const PngImage& image) {
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    for (const Probe& p : kSceneProbes) {
        const std::uint8_t* px = image.At(p.x, kHeight - 1 - p.y);
        EXPECT_NEAR(px[0], p.r, p.tolerance) << p.what;
        EXPECT_NEAR(px[1], p.g, p.tolerance) << p.what;
        EXPECT_NEAR(px[2], p.b, p.tolerance) << p.what;
    }
    // The label "PLAY" is dark glyphs on the yellow button, centred in it.
    int dark = 0, darkLeft = 1280, darkRight = 0;
    for (int y = 625; y < 695; ++y)
        for (int x = 1025; x < 1255; ++x) {
            const std::uint8_t* px = image.At(x, kHeight - 1 - y);
            if (px[0] < 80 && px[1] < 80) {
                ++dark;
                darkLeft = std::min(darkLeft, x);
                darkRight = std::max(darkRight, x);
            }
        }
    EXPECT_GT(dark, 300) << "the button's label is not drawn";
    EXPECT_NEAR((darkLeft + darkRight) / 2, 1140, 6) << "the label is not centred";
}

class PlayerWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = OpenSuiteWindow(kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
        openedFirstFrame_ = window_->firstFrameMilliseconds();
        window_->keepLastFrame = true;
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        char pattern[] = "/tmp/quill-player-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // An empty scene folder: the app starts with nothing, and each test loads its fixture.
        session_ = std::make_unique<Session>(SessionOptions{dir_, dir_ / "no-scenes", {}, false});
        ASSERT_TRUE(session_->Open());
        session_->Start();
        ASSERT_TRUE(session_->running());
        window_->Attach(*session_);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        AdOverlay::Uninstall(*window_);
        if (session_) window_->Detach(*session_);
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Load(const char* fixture) {
        ASSERT_TRUE(session_->engine().LoadSceneFile(kFixtures / fixture));
        session_->Step(1.0 / 60);
    }
    // A mouse event as the window system would send it, at a UI position (origin bottom-left).
    static void Mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(at.x);
        e.button.y = kHeight - int(at.y);
        SDL_PushEvent(&e);
    }
    void Click(glm::vec2 at) {
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
        ASSERT_TRUE(window_->PumpEvents(*session_));
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        ASSERT_TRUE(window_->PumpEvents(*session_));
    }
    AdService& Ads() { return *session_->platform().ads; }
    // Loads and shows a full-screen ad; a load completes a second of frame time after it is asked.
    void ShowAd(AdFormat format) {
        if (!Ads().IsInitialized()) Ads().InitializeSdk();
        Ads().Load(format, "unit");
        for (int i = 0; i < 8; ++i) session_->Step(0.25);
        Ads().Show(format, "unit");
        ASSERT_TRUE(Ads().OnScreen());
    }
    PlayerProbe& Probe() { return *session_->engine().FindObjectOfType<PlayerProbe>(); }
    const PngImage& Frame() {
        window_->Render(*session_);
        return *window_->lastFrame();
    }
    // Frames until the 3D scene draws: a new ground is made over a few frames first.
    const PngImage& SceneFrame() {
        for (int i = 0; i < 30; ++i) {
            window_->Render(*session_);
            if (window_->sceneCounts().first > 0) break;
            session_->Step(1.0 / 60);
        }
        return *window_->lastFrame();
    }

    // A small view in the lower right corner looking straight down from `at`: a minimap.
    void AddMapView(glm::vec3 at, glm::vec4 background) {
        GameObject& map = session_->engine().CreateObject("Map");
        map.transform().SetPosition(at);
        map.transform().SetEulerAngles({90, 0, 0});
        Camera& cam = map.AddComponent<Camera>();
        cam.depth = 2;
        cam.rect = {0.75f, 0, 0.25f, 0.25f};
        cam.farClipPlane = 100;
        cam.backgroundColor = background;
    }
    void StepAndRender(int frames) {
        for (int i = 0; i < frames; ++i) {
            session_->Step(1.0 / 60);
            window_->Render(*session_);
        }
    }

    static inline PlayerWindow* window_ = nullptr;
    static inline double openedFirstFrame_ = -1;  // as the window stood when Open returned
    std::filesystem::path dir_;
    std::unique_ptr<Session> session_;
};

TEST_F(PlayerWindowTest, DrawsCamerasMeshesAndCanvasesWhereTheSceneSays) {
    Load("player_scene.json");
    window_->Render(*session_);
    const auto file = dir_ / "shot.png";
    ASSERT_TRUE(window_->SaveScreenshot(file));
    auto image = PngImage::Read(file);
    ASSERT_TRUE(image) << image.error().ToString();
    ExpectPicture(*image);
}

// Cameras draw the layers of their culling masks: a main camera left at everything leaves out
// the map markers (layer 20) that a minimap camera shows over its ground, and a mask set on
// the main camera is honoured as it is.
TEST_F(PlayerWindowTest, CamerasDrawTheLayersOfTheirCullingMasks) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    GameObject* minimap = engine.FindRoot("Minimap");
    GameObject* main = engine.FindRoot("Main Camera");
    ASSERT_TRUE(minimap && main);
    minimap->GetComponent<Camera>()->farClipPlane = 100;  // it looks at the red box from behind the main camera
    GameObject& marker = engine.CreateObject("Marker");
    marker.SetLayer(20);
    marker.transform().SetPosition({0, 0, -2});
    marker.AddComponent<MeshRenderer>().color = {0.1f, 0.9f, 0.1f, 1};
    session_->Step(1.0 / 60);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* px = Frame().At(x, kHeight - 1 - y);
        return glm::ivec3(px[0], px[1], px[2]);
    };
    glm::ivec3 centre = pixel(640, 360);
    EXPECT_GT(centre.r, centre.g + 80) << "the main camera drew the marker over the red box";
    const glm::ivec3 corner = pixel(80, 630);
    EXPECT_GT(corner.g, corner.r + 80) << "the minimap camera left out the marker";

    main->GetComponent<Camera>()->cullingMask = 1 << 20;  // only the markers
    centre = pixel(640, 360);
    EXPECT_GT(centre.g, centre.r + 80) << "a main camera showing layer 20 left out the marker";
    const glm::ivec3 box = pixel(640, 440);  // on the red box, beside the marker: the blue sky instead
    EXPECT_GT(box.b, box.r + 80) << "the red box (layer 0) was drawn by a camera without layer 0";
}

// Map markers in a row cost one draw however many there are, and each keeps its own colour.
TEST_F(PlayerWindowTest, MarkersAreOneDrawAndEachKeepsItsColour) {
    const struct {
        float x;
        glm::vec4 color;
    } kMarkers[] = {{-3, {0.9f, 0.1f, 0.1f, 1}},
                    {-1.5f, {0.1f, 0.9f, 0.1f, 1}},
                    {0, {0.1f, 0.1f, 0.9f, 1}},
                    {1.5f, {0.9f, 0.9f, 0.1f, 1}},
                    {3, {0.9f, 0.1f, 0.9f, 1}}};
    const auto drawn = [&](std::size_t count) {
        Load("player_scene.json");
        Engine& engine = session_->engine();
        engine.FindRoot("Main Camera")->GetComponent<Camera>()->cullingMask = 1 << 20;  // only the markers
        for (std::size_t i = 0; i < count; ++i) {
            GameObject& marker = engine.CreateObject("Marker");
            marker.SetLayer(20);
            marker.transform().SetPosition({kMarkers[i].x, 0, -2});
            marker.AddComponent<MeshRenderer>().color = kMarkers[i].color;
        }
        session_->Step(1.0 / 60);
        (void)Frame();
        return window_->sceneCounts().first;
    };
    const int one = drawn(1);
    EXPECT_EQ(drawn(std::size(kMarkers)), one) << "each marker was a draw of its own";
    for (const auto& m : kMarkers) {
        // 8 m in front of a 60-degree camera on a 16:9 screen: about 78 pixels a metre.
        const std::uint8_t* px = window_->lastFrame()->At(int(640 + m.x * 78), kHeight - 1 - 360);
        const glm::ivec3 want = glm::ivec3(glm::vec3(m.color) * 255.0f);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(px[c] > 128, want[c] > 128) << "the marker at x " << m.x << ", channel " << c;
    }
}

// One triangle facing +z or -z: a mesh with an open edge, whose back may be what a view sees.
const bool kOpenSheets = [] {
    for (int facing : {1, -1})
        RegisterMeshKind({.name = facing > 0 ? "test_sheet_towards_z" : "test_sheet_away_from_z",
                          .defaultColor = glm::vec3(1),
                          .build = [facing](const Pose&, int, MeshData& m) {
                              const glm::vec3 a(-1, -1, 0), b(1, -1, 0), c(0, 1, 0);
                              facing > 0 ? m.Triangle(a, b, c, Paint::Tinted()) : m.Triangle(a, c, b, Paint::Tinted());
                          }});
    return true;
}();

// Markers are drawn without a depth test, so an opaque closed one sends only the faces turned
// to the eye (what shows of it); a see-through one shows its far side through its near one and
// an open one may be seen from behind, so those keep every face. Each looks the same either way.
TEST_F(PlayerWindowTest, AnOpaqueClosedMarkerSendsOnlyTheFacesItShows) {
    const struct {
        const char* shape;
        float alpha;
        bool culled;
    } kCases[] = {
        {"sphere", 1, true},
        {"box", 1, true},
        {"sphere", 0.6f, false},
        {"test_sheet_towards_z", 1, false},
        {"test_sheet_away_from_z", 1, false},
    };
    const auto drawn = [&](const char* shape, float alpha) {
        Load("player_scene.json");
        Engine& engine = session_->engine();
        engine.FindRoot("Main Camera")->GetComponent<Camera>()->cullingMask = 1 << 20;  // only the markers
        engine.FindRoot("Minimap")->GetComponent<Camera>()->SetEnabled(false);          // one view draws them
        if (shape) {
            GameObject& marker = engine.CreateObject("Marker");
            marker.SetLayer(20);
            marker.transform().SetPosition({0.5f, 0.3f, -2});
            marker.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
            MeshRenderer& r = marker.AddComponent<MeshRenderer>();
            r.shape = shape;
            r.color = {0.1f, 0.9f, 0.1f, alpha};
        }
        session_->Step(1.0 / 60);
        (void)Frame();
        return window_->sceneCounts().second;
    };
    const long none = drawn(nullptr, 1);
    for (const auto& c : kCases) {
        MeshData full;
        ASSERT_TRUE(BuildMeshKind(c.shape, {}, 0, full));
        const long sent = drawn(c.shape, c.alpha) - none;
        if (c.culled) {
            EXPECT_GT(sent, 0) << c.shape;
            EXPECT_LE(sent * 10, long(full.triangleCount()) * 6) << c.shape << " sent its hidden faces";
        } else {
            EXPECT_EQ(sent, long(full.triangleCount())) << c.shape << " at alpha " << c.alpha << " lost faces";
        }
        const std::uint8_t* px = window_->lastFrame()->At(640 + int(0.5f * 78), kHeight - 1 - 360 - int(0.3f * 78));
        EXPECT_GT(px[1], px[0] + 60) << c.shape << " at alpha " << c.alpha << " is not drawn where it stands";
        EXPECT_GT(px[1], px[2] + 60) << c.shape << " at alpha " << c.alpha << " is not drawn where it stands";
    }
}

// Every camera clears its viewport, so a camera that a later one covers whole is not drawn at
// all: a full-screen overview camera left on under the main camera costs nothing and shows
// nothing, while the minimap over the main camera still draws, and the overview put on top
// is what the screen shows.
TEST_F(PlayerWindowTest, ACameraCoveredByALaterOneIsNotDrawn) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    (void)Frame();
    const auto [alone, aloneTriangles] = window_->sceneCounts();
    ASSERT_GT(alone, 0);

    GameObject& overview = engine.CreateObject("Overview");
    overview.transform().SetPosition({0, 0, -6});
    Camera& cam = overview.AddComponent<Camera>();
    cam.depth = -1;
    cam.backgroundColor = {0.9f, 0.9f, 0.1f, 1};
    session_->Step(1.0 / 60);
    ExpectPicture(Frame());
    EXPECT_EQ(window_->sceneCounts(), std::make_pair(alone, aloneTriangles)) << "the covered camera was drawn";

    // Above the main camera (and under the minimap) it is what the screen shows.
    cam.depth = 0.5f;
    const std::uint8_t* sky = Frame().At(640, kHeight - 1 - 120);
    EXPECT_NEAR(sky[0], 230, 2);
    EXPECT_NEAR(sky[2], 26, 2);
    const std::uint8_t* corner = window_->lastFrame()->At(40, kHeight - 1 - 700);
    EXPECT_EQ(glm::ivec3(corner[0], corner[1], corner[2]), glm::ivec3(255, 0, 255)) << "the minimap is not drawn";
    const auto covered = window_->sceneCounts();
    engine.FindRoot("Main Camera")->GetComponent<Camera>()->SetEnabled(false);
    (void)Frame();
    EXPECT_EQ(covered, window_->sceneCounts()) << "the main camera under the overview was drawn";
}

// A posed creature (here a horse, a few thousand triangles) that no camera sees is left out of
// the draws, all but its soft shadow; in view it is drawn.
TEST_F(PlayerWindowTest, APosedCreatureOutOfEveryViewIsNotDrawn) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    (void)Frame();
    const long without = window_->sceneCounts().second;
    GameObject& horse = engine.CreateObject("Horse");
    horse.transform().SetPosition({0, 0, -30});  // behind both cameras
    horse.AddComponent<MeshRenderer>().shape = "horse";
    session_->Step(1.0 / 60);
    (void)Frame();
    EXPECT_LT(window_->sceneCounts().second, without + 500) << "the horse behind the cameras was drawn";
    horse.transform().SetPosition({4, -1, -4});  // beside the red box, in front of the main camera
    session_->Step(1.0 / 60);
    const std::uint8_t* px = Frame().At(640, kHeight - 1 - 360);
    EXPECT_GT(px[0], px[1] + 80) << "the red box is no longer seen";
    EXPECT_GT(window_->sceneCounts().second, without + 1000) << "the horse in view was not drawn";
}

// The ground is drawn a chunk at a time, with the trees, bushes and grass on a chunk in the same
// draw as the ground under them: scattering them adds triangles, never draw calls.
TEST_F(PlayerWindowTest, TreesAndGrassOnTheGroundAddTrianglesButNoDrawCalls) {
    const auto drawn = [&](int trees, int grass) {
        Load("player_scene.json");
        GameObject& ground = session_->engine().CreateObject("Ground");
        ground.transform().SetPosition({0, -4, 0});
        Terrain& t = ground.AddComponent<Terrain>();
        t.size = {200, 200};
        t.trees = trees;
        t.bushes = trees;
        t.grass = grass;
        t.Rebuild();
        session_->Step(1.0 / 60);
        (void)SceneFrame();
        return window_->sceneCounts();
    };
    const auto bare = drawn(0, 0);
    const auto wooded = drawn(300, 2000);
    ASSERT_GT(bare.first, 0);
    EXPECT_EQ(wooded.first, bare.first) << "the scattered pieces cost draw calls of their own";
    EXPECT_GT(wooded.second, bare.second + 1000) << "the trees and grass were not drawn";
}

// The ground draws only the faces turned to the camera: from above it shows, and a camera under
// it looks through its back faces (which a camera above never sees) at the sky.
TEST_F(PlayerWindowTest, TheGroundShowsFromAboveAndNotFromBelow) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({0, -4, 0});
    Terrain& t = ground.AddComponent<Terrain>();
    t.size = {200, 200};
    t.Rebuild();
    GameObject* cam = engine.FindRoot("Main Camera");
    ASSERT_TRUE(cam);
    session_->Step(1.0 / 60);
    const auto seen = [&](int x, int y) {
        const std::uint8_t* px = SceneFrame().At(x, kHeight - 1 - y);
        return glm::ivec3(px[0], px[1], px[2]);
    };
    const glm::ivec3 below = seen(200, 100);  // looking down onto the ground
    EXPECT_GT(below.g, below.b + 40) << "the ground seen from above is not drawn";
    cam->transform().SetPosition({0, -10, -10});
    session_->Step(1.0 / 60);
    const glm::ivec3 above = seen(200, 600);  // looking up at the ground's underside
    EXPECT_GT(above.b, above.g + 40) << "the ground's back faces were drawn";
}

// Still objects merged into patches are closed shapes and drop their faces turned away from the
// camera: from inside the red box the camera sees out through its walls.
TEST_F(PlayerWindowTest, AMergedStillObjectShowsOnlyItsOuterFaces) {
    Load("player_scene.json");
    GameObject* cam = session_->engine().FindRoot("Main Camera");
    ASSERT_TRUE(cam);
    const auto centre = [&] {
        StepAndRender(20);  // time to merge the box into its patch
        const std::uint8_t* px = Frame().At(640, kHeight - 1 - 360);
        return glm::ivec3(px[0], px[1], px[2]);
    };
    const glm::ivec3 outside = centre();
    EXPECT_GT(outside.r, outside.b + 80) << "the red box is not drawn from outside";
    cam->transform().SetPosition({0, 0, 0});
    const glm::ivec3 inside = centre();
    EXPECT_GT(inside.b, inside.r + 80) << "the box's inner faces were drawn";
}

// UI quads in a row that share their picture and blending go to the driver as one draw: twenty
// more plain squares cost no more than one, a nine-sliced button costs one for its nine pieces,
// and the picture stays what the scene says.
TEST_F(PlayerWindowTest, UiQuadsSharingTheirLookAreDrawnTogether) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    (void)Frame();
    const int before = window_->uiDrawCalls();
    ASSERT_GT(before, 0);
    GameObject* canvas = engine.FindRoot("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto add = [&](const char* name, glm::vec2 at, const char* sprite) {
        GameObject& o = engine.CreateObject(name, canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = at;
        rt.sizeDelta = {30, 30};
        Image& image = o.AddComponent<Image>();
        image.color = {0.9f, 0.2f, 0.6f, 1};
        image.sprite = sprite;
    };
    for (int i = 0; i < 20; ++i) add("Square", {700.0f + 35.0f * float(i % 10), 300.0f + 35.0f * float(i / 10)}, "");
    session_->Step(1.0 / 60);
    const PngImage& squares = Frame();
    EXPECT_LE(window_->uiDrawCalls(), before + 1) << "each plain square took a draw of its own";
    const std::uint8_t* px = squares.At(700 + 35 * 9 + 15, kHeight - 1 - (300 + 35 + 15));
    EXPECT_EQ(glm::ivec3(px[0], px[1], px[2]), glm::ivec3(230, 51, 153)) << "the last square is not drawn";
    ExpectPicture(squares);

    const int squaresOnly = window_->uiDrawCalls();
    add("Sliced", {700, 200}, "button");
    session_->Step(1.0 / 60);
    (void)Frame();
    EXPECT_LE(window_->uiDrawCalls(), squaresOnly + 1) << "the nine pieces of a sliced button took draws of their own";
}

// A line of text knows the box its ink fills inside its picture, which is all the UI blends: a
// short word centred in a wide line sits in the middle of it, and a line of spaces has none.
TEST_F(PlayerWindowTest, TextKnowsWhereItsInkLies) {
    FontCache fonts;
    ASSERT_TRUE(fonts.available());
    const struct {
        const char* text;
        TextAlign align;
        bool inked;
    } kCases[] = {
        {"Jump", TextAlign::Center, true}, {"Jump", TextAlign::Left, true},   {"Jump", TextAlign::Right, true},
        {"gy", TextAlign::Center, true},   {"   ", TextAlign::Center, false},
    };
    for (const auto& c : kCases) {
        const FontCache::Text* t = fonts.Get(c.text, 30, 300, c.align);
        ASSERT_NE(t, nullptr) << c.text;
        const glm::ivec2 size(t->texture.width, t->texture.height);
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::ivec2(0), t->inkMin)) &&
                    glm::all(glm::lessThanEqual(t->inkMax, size)))
            << c.text << ": the ink box leaves the picture";
        if (!c.inked) {
            EXPECT_TRUE(t->inkMax.x <= t->inkMin.x || t->inkMax.y <= t->inkMin.y) << "spaces have ink";
            continue;
        }
        const glm::ivec2 ink = t->inkMax - t->inkMin;
        EXPECT_GT(ink.x, 10) << c.text;
        EXPECT_GT(ink.y, 10) << c.text;
        EXPECT_LT(ink.y, size.y) << c.text << ": the line's room above the glyphs is counted as ink";
        if (size.x > ink.x * 2) {
            // The word is narrower than its wrapped line: its ink lies where the alignment puts it.
            const int middle = (t->inkMin.x + t->inkMax.x) / 2;
            const int want = c.align == TextAlign::Left    ? ink.x / 2
                             : c.align == TextAlign::Right ? size.x - ink.x / 2
                                                           : size.x / 2;
            EXPECT_NEAR(middle, want, 4) << c.text << " aligned " << int(c.align);
        }
    }
}

// A small view looking straight down (a minimap) shows the still world from a picture made over
// its first frames; a still object that changes colour or moves is drawn again where it was and
// where it is, so the view never keeps showing what is gone.
TEST_F(PlayerWindowTest, AMapViewFollowsChangesToTheStillWorldItPictures) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    AddMapView({0, 30, 0}, {0.1f, 0.1f, 0.9f, 1});
    GameObject* box = engine.FindRoot("Box");
    ASSERT_TRUE(box);
    auto centre = [&] {
        StepAndRender(40);  // time to merge the box and draw every tile
        const std::uint8_t* px = Frame().At(1120, kHeight - 1 - 90);
        return glm::ivec3(px[0], px[1], px[2]);
    };
    glm::ivec3 seen = centre();
    EXPECT_GT(seen.r, seen.g + 80) << "the map does not show the red box below it";
    box->GetComponent<MeshRenderer>()->color = {0.1f, 0.9f, 0.1f, 1};
    seen = centre();
    EXPECT_GT(seen.g, seen.r + 80) << "the map still shows the box in its old colour";
    box->transform().SetPosition({12, 0, 0});
    seen = centre();
    EXPECT_GT(seen.b, seen.g + 80) << "the map still shows the box where it stood";
    EXPECT_GT(seen.b, seen.r + 80) << "the map still shows the box where it stood";
}

// A map view whose picture covers it whole lays the far depth with the picture instead of
// clearing it, so a creature there is drawn over its picture even where the main view's own
// depth, under the map's corner, holds something right in front of the main camera.
TEST_F(PlayerWindowTest, ACreatureShowsOverAMapPictureThatCoversItsView) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    AddMapView({40, 30, 0}, {0.9f, 0.1f, 0.9f, 1});  // off the red box, off the main view
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({40, -1, 0});
    ground.transform().SetLocalScale({8, 1, 8});  // 80 m across, past the map's view every way
    MeshRenderer& plane = ground.AddComponent<MeshRenderer>();
    plane.shape = "plane";
    plane.color = {0.1f, 0.1f, 0.9f, 1};
    GameObject& blocker = engine.CreateObject("Blocker");  // fills the main view's lower right
    blocker.transform().SetPosition({1.5f, -0.8f, -8});
    blocker.transform().SetLocalScale({3, 3, 3});
    blocker.AddComponent<MeshRenderer>().color = {0.9f, 0.9f, 0.9f, 1};
    GameObject& horse = engine.CreateObject("Horse");
    horse.transform().SetPosition({40, -1, 6});  // above the map's middle, clear of the UI over it
    horse.transform().SetLocalScale({3, 3, 3});
    horse.AddComponent<MeshRenderer>().shape = "horse";
    const auto at = [&](glm::ivec2 p) {
        const std::uint8_t* px = window_->lastFrame()->At(p.x, kHeight - 1 - p.y);
        return glm::ivec3(px[0], px[1], px[2]);
    };
    StepAndRender(40);  // time to merge the ground and draw every tile
    (void)Frame();
    const glm::ivec3 beside = at({1120 + 80, 125}), horseSeen = at({1120, 125});
    EXPECT_GT(beside.b, beside.r + 80) << "the map does not show its ground";
    EXPECT_GT(horseSeen.r, horseSeen.b + 20) << "the horse is not drawn over the map's picture";
}

// A scene's ground is made over the frames after its load, a share each frame, while the loading
// panel's look stays on the screen; then the scene shows with its ground. A scene with no ground
// shows in its first frame.
TEST_F(PlayerWindowTest, ANewGroundIsMadeOverAFewFramesUnderTheLoadingLook) {
    const auto at = [](const PngImage& image, int x, int y) {
        const std::uint8_t* px = image.At(x, kHeight - 1 - y);
        return glm::ivec3(px[0], px[1], px[2]);
    };
    const glm::ivec3 background(20, 26, 41), filled(92, 199, 107);
    Load("player_scene.json");
    EXPECT_NEAR(at(Frame(), 640, 360).r, 160, 5) << "a scene without ground waits";
    const long without = window_->sceneCounts().second;

    GameObject& ground = session_->engine().CreateObject("Ground");
    ground.transform().SetPosition({0, -2, 0});
    Terrain& terrain = ground.AddComponent<Terrain>();
    terrain.size = {200, 200};
    terrain.trees = 40;
    session_->Step(1.0 / 60);
    int covered = 0;
    for (; covered < 20; ++covered) {
        const PngImage& image = Frame();
        if (glm::length(glm::vec3(at(image, 640, 500) - background)) > 4) break;
        EXPECT_LE(glm::length(glm::vec3(at(image, 1000, 144) - filled)), 4) << "the bar is not shown full";
        EXPECT_EQ(window_->sceneCounts().first, 0) << "a camera drew while the ground was made";
        session_->Step(1.0 / 60);
    }
    EXPECT_GE(covered, 2) << "the ground was made in one frame";
    EXPECT_LT(covered, 20) << "the scene never showed";
    EXPECT_NEAR(at(*window_->lastFrame(), 640, 360).r, 160, 5) << "the scene shows without its red box";
    EXPECT_GT(window_->sceneCounts().second, without + 3000) << "the scene shows without its ground";
}

// The frames after a scene change show the loading look while the new ground is made: a tap, a
// click or a button key then must not press the new scene's buttons, which the player cannot
// see yet; nothing is kept for later either. Once the scene shows, input reaches it again.
TEST_F(PlayerWindowTest, InputUnderTheLoadingLookPressesNothing) {
    Load("player_buttons.json");
    GameObject& ground = session_->engine().CreateObject("Ground");
    ground.AddComponent<Terrain>().size = {200, 200};
    session_->Step(1.0 / 60);
    window_->Render(*session_);
    ASSERT_TRUE(window_->showingLoadingLook());
    const glm::vec2 button{200, 150};
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"a click", [&] { Click(button); }},
        {"a key bound to a button", [&] { Key(SDLK_ESCAPE); }},
        {"a press released after the scene shows",
         [&] {
             Mouse(SDL_MOUSEBUTTONDOWN, button);
             ASSERT_TRUE(window_->PumpEvents(*session_));
         }},
    };
    for (const Case& c : cases) {
        c.send();
        session_->Step(1.0 / 60);
        EXPECT_EQ(Probe().calls, std::vector<std::string>{}) << c.what;
    }
    ASSERT_TRUE(window_->RenderUntilShown(*session_, 60));
    Mouse(SDL_MOUSEBUTTONUP, button);
    ASSERT_TRUE(window_->PumpEvents(*session_));
    session_->Step(1.0 / 60);
    EXPECT_EQ(Probe().calls, std::vector<std::string>{}) << "a release of a dropped press clicked";

    Click(button);
    EXPECT_EQ(Probe().calls, std::vector<std::string>{"Press 1"}) << "the shown scene takes no clicks";
}

// A screenshot taken just after a scene load waits for the scene: frames are drawn, the game
// standing still, until the loading look gives way, and no longer than the bound allows.
TEST_F(PlayerWindowTest, RenderingUntilShownReplacesTheLoadingLookWithTheScene) {
    Load("player_scene.json");
    GameObject& ground = session_->engine().CreateObject("Ground");
    ground.transform().SetPosition({0, -2, 0});
    Terrain& terrain = ground.AddComponent<Terrain>();
    terrain.size = {200, 200};
    terrain.trees = 40;
    session_->Step(1.0 / 60);
    window_->Render(*session_);
    ASSERT_TRUE(window_->showingLoadingLook());
    const double time = session_->engine().time();
    EXPECT_FALSE(window_->RenderUntilShown(*session_, 1)) << "the bound was not kept";
    EXPECT_TRUE(window_->RenderUntilShown(*session_, 60));
    EXPECT_EQ(session_->engine().time(), time) << "the game stepped while waiting";
    EXPECT_NEAR(window_->lastFrame()->At(640, kHeight - 1 - 360)[0], 160, 5) << "the red box is not in the picture";
}

// Still objects are merged into patches a share a frame, nearest first; until its patch holds it
// an object is drawn on its own, so nothing goes missing or shows twice meanwhile, and an object
// that moves out of a merged patch leaves it in the same frame.
TEST_F(PlayerWindowTest, PatchesAreMergedOverFramesWithoutLosingOrDoublingAnything) {
    Load("player_scene.json");
    Engine& engine = session_->engine();
    MeshData house;
    ASSERT_TRUE(BuildMeshKind("house", {}, 0, house));
    // Four patches (48 m cells) in front of the camera, each with more than a frame's share.
    const int each = int(40000 / house.vertices.size()) + 1;
    std::vector<GameObject*> houses;
    for (glm::vec2 cell : {glm::vec2(-20, 60), glm::vec2(20, 60), glm::vec2(-20, 110), glm::vec2(20, 110)})
        for (int i = 0; i < each; ++i) {
            GameObject& o = engine.CreateObject("House");
            o.transform().SetPosition({cell.x + float(i % 10) * 0.5f, 0, cell.y + float(i / 10) * 0.5f});
            o.AddComponent<MeshRenderer>().shape = "house";
            houses.push_back(&o);
        }
    std::vector<std::pair<int, long>> seen;
    for (int frame = 0; frame < 12; ++frame) {
        session_->Step(1.0 / 60);
        window_->Render(*session_);
        seen.push_back(window_->sceneCounts());
    }
    int merges = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, seen[0].second) << "frame " << i << ": what is drawn changed while merging";
        if (seen[i].first < seen[i - 1].first) ++merges;
    }
    EXPECT_GE(merges, 3) << "the patches were merged in fewer frames";
    EXPECT_LT(seen.back().first, 20) << "the houses were not merged";

    houses.front()->transform().SetPosition({0, 0, 40});
    session_->Step(1.0 / 60);
    window_->Render(*session_);
    EXPECT_EQ(window_->sceneCounts().second, seen[0].second) << "the moved house shows twice or not at all";
}

// The window shows a frame (the loading look) while it opens, before its renderers, fonts and
// sounds are made and before any scene is drawn.
TEST_F(PlayerWindowTest, ShowsItsFirstFrameWhileItOpens) {
    EXPECT_GT(openedFirstFrame_, 0) << "no frame was shown before the first Render";
}

TEST_F(PlayerWindowTest, ReportsItsPlacementForTheNextRun) {
    const WindowSettings s = window_->Placement();
    EXPECT_EQ(s.width, kWidth);
    EXPECT_EQ(s.height, kHeight);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(s.hasPosition);
}

TEST_F(PlayerWindowTest, ClicksReachOnlyShownInteractableButtons) {
    Load("player_buttons.json");
    struct Case {
        const char* button;
        glm::vec2 at;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"shown and interactable", {200, 150}, {"Press 1"}},
        {"inactive", {500, 150}, {}},
        {"not interactable", {800, 150}, {}},
        {"just outside the shown one", {305, 150}, {}},
    };
    for (const Case& c : cases) {
        Probe().calls.clear();
        Click(c.at);
        EXPECT_EQ(Probe().calls, c.calls) << c.button;
    }
}

TEST_F(PlayerWindowTest, AHeldButtonLooksPressedUntilReleased) {
    Load("player_buttons.json");
    const glm::vec2 at{200, 150};
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    ASSERT_TRUE(window_->PumpEvents(*session_));
    const std::uint8_t* pressedPixel = Frame().At(150, kHeight - 1 - 165);
    const std::vector<std::uint8_t> held(pressedPixel, pressedPixel + 3);
    EXPECT_NEAR(held[2], 0, 1) << "still the button's yellow";
    Mouse(SDL_MOUSEBUTTONUP, at);
    ASSERT_TRUE(window_->PumpEvents(*session_));
    const std::uint8_t* released = Frame().At(150, kHeight - 1 - 165);
    EXPECT_GT(released[0], 200);
    EXPECT_LT(held[0] + 30, released[0]) << "held, the button is darker";
    EXPECT_EQ(Probe().calls, std::vector<std::string>{"Press 1"});
}

TEST_F(PlayerWindowTest, AtHalfResolutionTheWorldIsStretchedOverTheScreenUnderASharpUi) {
    Load("player_scene.json");
    const PngImage full = Frame();
    session_->engine().viewScale = 0.5;
    const PngImage& half = Frame();
    // The same picture, colours and UI where the fixture says: not blank, not one colour.
    ExpectPicture(half);
    ASSERT_EQ(half.rgba.size(), full.rgba.size());
    // Drawn at half size, the box's edges fall on other pixels than at full size.
    int differing = 0;
    for (std::size_t i = 0; i < full.rgba.size(); ++i) differing += full.rgba[i] != half.rgba[i];
    EXPECT_GT(differing, 0) << "the half-size view draws exactly the full one";
    // Back at full, the picture is the full one again.
    session_->engine().viewScale = 1;
    EXPECT_EQ(Frame().rgba, full.rgba);
}

TEST_F(PlayerWindowTest, F12SavesTheFrameWhereTheWindowIsTold) {
    Load("player_scene.json");
    const auto shots = dir_ / "kept" / "shots";
    window_->screenshotDir = shots;
    Key(SDLK_F12);
    window_->Render(*session_);
    window_->screenshotDir.clear();
    int pictures = 0;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(shots, ec))
        if (entry.path().extension() == ".png") ++pictures;
    EXPECT_EQ(pictures, 1) << shots;
}

TEST_F(PlayerWindowTest, EscapePressesTheCurrentPanelsBackLikeButton) {
    Load("player_buttons.json");
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Probe().calls, std::vector<std::string>{"BTN_Pause"});

    // With the pause panel up, resuming outranks both the pause button and going home.
    GameObject* panel = nullptr;
    session_->engine().ForEachObject([&](GameObject& o) {
        if (o.name() == "PausePanel") panel = &o;
        return panel == nullptr;
    });
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    Probe().calls.clear();
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Probe().calls, std::vector<std::string>{"btn_resume"});
}

TEST_F(PlayerWindowTest, AFullScreenAdCoversTheGameAndTakesItsClicksUntilItsXIsPressed) {
    Load("player_buttons.json");
    AdOverlay overlay;
    overlay.Install(*window_);
    ShowAd(AdFormat::Interstitial);
    const Rect close = AdOverlay::CloseButton({kWidth, kHeight});
    {
        const PngImage& image = Frame();
        auto at = [&](glm::vec2 p) { return image.At(int(p.x), kHeight - 1 - int(p.y)); };
        EXPECT_NEAR(at({200, 150})[0], 15, 1) << "the game's button shows through the backdrop";
        EXPECT_NEAR(at(close.min + glm::vec2(3))[0], 230, 1) << "the close control's face";
        int closeMark = 0, title = 0;
        for (int y = int(close.min.y); y < int(close.min.y + close.size.y); ++y)
            for (int x = int(close.min.x); x < int(close.min.x + close.size.x); ++x) closeMark += at({x, y})[0] < 80;
        // The card's upper half holds the format's name in white.
        for (int y = 370; y < 510; ++y)
            for (int x = 300; x < 980; ++x) title += at({x, y})[0] > 230 && at({x, y})[2] > 230;
        EXPECT_GT(closeMark, 50) << "no X on the close control";
        EXPECT_GT(title, 300) << "no title on the ad";
    }

    Click({200, 150});
    EXPECT_TRUE(Probe().calls.empty()) << "a click on the ad reached the game below";
    EXPECT_TRUE(Ads().OnScreen());
    Click(close.center());
    EXPECT_FALSE(Ads().OnScreen());
    session_->Step(1.0 / 60);
    EXPECT_EQ(Frame().At(200, kHeight - 1 - 150)[2], 0) << "the game's yellow button is back";
    Click({200, 150});
    EXPECT_EQ(Probe().calls, std::vector<std::string>{"Press 1"});
}

TEST_F(PlayerWindowTest, ARewardedVideoGrantsItsRewardOnceWhenWatchedToItsEnd) {
    double now = 0;
    AdOverlay overlay([&] { return now; });
    int rewards = 0;
    Ads().Events(AdFormat::Rewarded).OnAdReceivedRewardEvent +=
        [&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; };
    struct Case {
        const char* what;
        std::vector<double> frames;  // real seconds between drawn frames
        int rewards;
    };
    const Case cases[] = {
        {"closed just before the end", std::vector<double>(49, 0.1), 0},
        {"watched to the end and beyond", std::vector<double>(80, 0.1), 1},
        {"a stall between frames is not watching", {0.1, 60, 0.1}, 0},
    };
    for (const Case& c : cases) {
        rewards = 0;
        ShowAd(AdFormat::Rewarded);
        overlay.Update(Ads());
        for (double dt : c.frames) {
            now += dt;
            overlay.Update(Ads());
        }
        Ads().CloseFullScreen();
        session_->Step(1.0 / 60);
        EXPECT_EQ(rewards, c.rewards) << c.what;
    }
}

TEST(PlayerSound, EveryClipTheGameMakesLoadsAndUnknownNamesDoNot) {
    AudioMixer mixer(PlayerWindow::AssetsDir());
    if (!mixer.Open()) GTEST_SKIP() << "no audio device (the tests set SDL_AUDIODRIVER=dummy)";
    for (const SoundClipInfo& clip : SoundBank::Clips()) {
        const auto* samples = mixer.Clip(clip.name);
        ASSERT_NE(samples, nullptr) << clip.name;
        EXPECT_EQ(samples->size(), std::size_t(std::lround(clip.seconds * SoundMixer::kRate))) << clip.name;
    }
    EXPECT_EQ(mixer.Clip("no-such-clip"), nullptr);
    EXPECT_EQ(mixer.Clip("../sounds/click"), nullptr);
}

// Run by the player.scenario_screenshot CTest case after `quillenmoor play --scenario
// player_shot.scn --screenshot FILE`; on its own it has no picture to look at.
TEST(ScenarioScreenshot, ShowsTheFixtureScene) {
    const char* file = std::getenv("QUILL_PLAYER_SCREENSHOT");
    if (!file) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    auto image = PngImage::Read(file);
    ASSERT_TRUE(image) << image.error().ToString();
    ExpectPicture(*image);
}

// Colours by kind, for pictures whose exact shades depend on light, fog and pose.
struct Looks {
    const char* what;
    int x, y;  // from the top-left corner of the picture
    bool (*is)(const std::uint8_t* px);
};
bool Brown(const std::uint8_t* p) { return p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 40 && p[0] < 200; }
bool Green(const std::uint8_t* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }
bool Blue(const std::uint8_t* p) { return p[2] > p[0] + 50 && p[2] > p[1] + 20; }
bool Gold(const std::uint8_t* p) { return p[0] > 190 && p[1] > 120 && p[2] < 110 && p[0] > p[1]; }
bool Cream(const std::uint8_t* p) { return p[0] > 235 && p[1] > 225 && p[2] > 200 && p[2] < p[0]; }
bool White(const std::uint8_t* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }
bool Dark(const std::uint8_t* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; }
bool Coat(const std::uint8_t* p) { return p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 15 && p[0] < 200; }
bool Red(const std::uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
bool Feather(const std::uint8_t* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 20 && p[2] > 130;
}
bool Pale(const std::uint8_t* p) {
    return std::min({p[0], p[1], p[2]}) > 200 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 20;
}
bool Slate(const std::uint8_t* p) { return std::max({p[0], p[1], p[2]}) < 110 && p[2] > p[0] + 10; }
bool Greyed(const std::uint8_t* p) { return std::abs(p[0] - p[1]) < 40 && std::abs(p[1] - p[2]) < 45 && p[1] < 190; }

std::string Rgb(const std::uint8_t* p) { return fmt::format("({}, {}, {})", p[0], p[1], p[2]); }

void ExpectLooks(const PngImage& image, std::initializer_list<Looks> probes) {
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    for (const Looks& p : probes) {
        const std::uint8_t* px = image.At(p.x, p.y);
        EXPECT_TRUE(p.is(px)) << p.what << " at (" << p.x << ", " << p.y << ") is " << Rgb(px);
    }
}

std::optional<PngImage> Screenshot() {
    const char* file = std::getenv("QUILL_PLAYER_SCREENSHOT");
    if (!file) return std::nullopt;
    auto image = PngImage::Read(file);
    if (!image) return std::nullopt;
    return *image;
}

// Run by player.loaded_screenshot on the picture of look_loaded.scn, which ends in the frame
// after loading a taxi level: the screenshot waits for the level to show, under its phone call.
TEST(ScenarioScreenshot, ShowsTheSceneNotTheLoadingLook) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    const auto dimmedGrass = [](const std::uint8_t* p) { return p[1] > p[0] + 15 && p[1] > p[2] + 30; };
    const auto dimmedSky = [](const std::uint8_t* p) { return p[2] > p[0] + 30; };
    const auto notTheBar = [](const std::uint8_t* p) { return !Green(p); };
    ExpectLooks(*image, {
                            {"the grass under the dimmed panel", 200, 650, dimmedGrass},
                            {"the sky under the dimmed panel", 640, 150, dimmedSky},
                            {"where the loading bar would be", 1000, 576, notTheBar},
                        });
}

// Run by player.world_screenshot on the picture of look_world.scn: the camera behind the
// horse, looking along the road.
TEST(ScenarioScreenshot, ShowsTheWorld) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the horse's coat", 590, 440, Brown},
                            {"the rider's blue shirt", 595, 380, Blue},
                            {"the road under the horse", 640, 650, Brown},
                            {"grass beside the road", 100, 600, Green},
                            {"hills in the distance", 640, 215, Green},
                            {"the checkpoint ring", 690, 212, Gold},
                            {"the pond", 400, 280, Blue},
                            {"the sky", 640, 30, Blue},
                        });
    // The sky deepens from the horizon up.
    const std::uint8_t* top = image->At(640, 5);
    const std::uint8_t* low = image->At(640, 150);
    EXPECT_LT(top[0], low[0]) << Rgb(top) << " over " << Rgb(low);
}

// Run by player.skin_screenshot on the picture of look_skin.scn.
TEST(ScenarioScreenshot, ShowsThePanelSkin) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the panel's face", 640, 200, Cream},
                            {"the panel's rounded corner shows the sky", 1036, 656, Blue},
                            {"the green play button", 400, 570, Green},
                            {"the play icon on its button", 320, 247, White},
                            {"the button round the icon", 300, 247, Green},
                            {"the coin in the counter chip", 1080, 45, Gold},
                            {"the chip's dark face", 1240, 50, Dark},
                            {"the bar's fill", 500, 660, Blue},
                            {"the bar's empty track", 800, 660, Dark},
                            {"the locked button looks greyed", 720, 600, Greyed},
                            {"the dark panel", 170, 60, Dark},
                        });
}

// Run by player.menu_screenshot on the picture of look_menu.scn: the menu over its showroom
// horse, once consent is given and the daily window is closed.
TEST(ScenarioScreenshot, ShowsTheMenu) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the green play button", 560, 300, Green},
                            {"the coin of the coin counter", 70, 50, Gold},
                            {"the showroom horse's head", 850, 230, Coat},
                            {"the showroom's ground", 330, 690, Green},
                            {"the small Reset button in the corner", 40, 690, Greyed},
                            {"grass just beside it", 200, 682, Green},
                            {"sky between the title and the horse's ears", 800, 112, Blue},
                            {"the sky", 640, 20, Blue},
                        });
}

// Run by player.taxi_screenshot on the picture of look_taxi.scn: taxi level 1, riding to the
// pick-up behind the horse, with the minimap in its corner.
TEST(ScenarioScreenshot, ShowsATaxiLevel) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the horse in the middle", 640, 400, Coat},
                            {"the rider's shirt", 640, 320, Blue},
                            {"grass beside the horse", 300, 600, Green},
                            {"the minimap's frame", 1022, 100, Dark},
                            {"the ground in the minimap", 1100, 150, Green},
                            {"the gallop button", 1000, 600, Red},
                            {"the sky", 640, 50, Blue},
                        });
}

// Run by player.care_screenshot on the picture of look_care.scn: care level 1, the animals
// coming for the horse.
TEST(ScenarioScreenshot, ShowsACareLevel) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the horse in the middle", 640, 420, Coat},
                            {"the rider's shirt", 640, 320, Blue},
                            {"the strike button", 810, 600, Red},
                            {"the ground in the minimap", 1100, 150, Green},
                            {"grass beside the horse", 300, 600, Green},
                            {"the sky", 640, 50, Blue},
                        });
}

// Run by player.wings_screenshot on the picture of look_wings.scn: the free ride's horse in the
// air behind the camera, its wings spread to either side of the rider.
TEST(ScenarioScreenshot, ShowsTheWingsSpread) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the horse in the middle", 640, 370, Coat},
                            {"the left wing", 554, 398, Feather},
                            {"the right wing", 712, 400, Feather},
                            {"the sky above the rider", 640, 200, Blue},
                        });
}

// Run by player.coins_screenshot on the picture of look_coins.scn: a taxi level's completion
// panel, with the coins of its pay on their way from the panel to the counter.
TEST(ScenarioScreenshot, ShowsCoinsFlying) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"a coin leaving the panel", 845, 288, Gold},
                            {"a coin on its way, above the panel", 733, 197, Gold},
                            {"the panel's face, under the coins", 880, 600, Dark},
                        });
}

// Run by player.settings_screenshot on the picture of look_settings.scn: the settings panel over
// a paused taxi level, music at half, effects full, the camera as made.
TEST(ScenarioScreenshot, ShowsTheSettingsPanel) {
    auto image = Screenshot();
    if (!image) GTEST_SKIP() << "no screenshot given (QUILL_PLAYER_SCREENSHOT)";
    ExpectLooks(*image, {
                            {"the music knob, half way along", 980, 212, Pale},
                            {"the music track filled left of its knob", 850, 210, Green},
                            {"the music track empty right of its knob", 1100, 210, Slate},
                            {"the effects knob at the track's end", 1125, 310, Pale},
                            {"the camera knob", 930, 410, Pale},
                            {"the camera track empty right of its knob", 1100, 410, Slate},
                            {"the panel's face", 1050, 625, Dark},
                            {"the picture switch", 730, 530, Blue},
                            {"the 3D view's resolution switch", 600, 625, Blue},
                            {"the close button", 1050, 530, Green},
                            {"the paused level, dimmed behind the panel", 640, 712, Dark},
                        });
}

}  // namespace
}  // namespace quill

#endif  // QUILL_HAS_PLAYER
