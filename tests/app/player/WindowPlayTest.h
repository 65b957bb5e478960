#pragma once
// A level scene played in a real window the way a desktop player plays it: SDL key and mouse
// events pushed into the player and the frames stepped as the window steps them, one window for
// the whole suite and a fresh session with its own data folder for each test.
#ifdef QUILL_HAS_PLAYER

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Session.h"
#include "app/player/PlayerWindow.h"
#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

// The window a test suite shares: a fixed size, since its pictures are checked pixel for pixel;
// no pause when the desktop takes the focus away and no wait for the screen's refresh. Null
// when no window can be opened.
inline PlayerWindow* OpenSuiteWindow(int width, int height) {
    auto* window = new PlayerWindow;
    if (!window->Open(width, height, false)) {
        delete window;
        return nullptr;
    }
    window->followWindowSize = false;
    window->pauseOnFocusLoss = false;
    window->SetVsync(false);
    return window;
}

class WindowPlayTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;
    static constexpr double kFrame = 1.0 / 60;

    static void SetUpTestSuite() {
        window_ = OpenSuiteWindow(kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        char pattern[] = "/tmp/quill-window-play-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const auto scenes = std::filesystem::path(QUILL_TEST_DATA).parent_path() / "scenes";
        session_ = std::make_unique<Session>(SessionOptions{dir_, scenes, {}, false});
        ASSERT_TRUE(session_->Open());
        session_->Start();
        ASSERT_TRUE(session_->running());
        window_->Attach(*session_);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Let go of every key the test held, so the next test starts with none.
        for (SDL_Scancode c : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D}) Key(SDL_KEYUP, c);
        if (session_) {
            window_->PumpEvents(*session_);
            window_->Detach(*session_);
        }
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    Engine& engine() { return session_->engine(); }

    GameObject* Find(std::string_view path) {
        if (path.starts_with('/')) path.remove_prefix(1);
        GameObject* o = nullptr;
        while (!path.empty()) {
            const auto slash = path.find('/');
            const auto name = path.substr(0, slash);
            o = o ? o->FindChild(name) : engine().FindRoot(name);
            if (!o) return nullptr;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return o;
    }
    bool Shown(std::string_view path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    // One frame as the window runs it: its events, then the game, now and then a drawn frame,
    // and every frame while the loading look is up (it takes no input until the scene shows).
    void Frame() {
        ASSERT_TRUE(window_->PumpEvents(*session_));
        session_->Step(kFrame);
        if (++frames_ % 20 == 0 || window_->showingLoadingLook()) window_->Render(*session_);
    }
    void Wait(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) Frame();
    }
    // Plays frames until `done` holds, calling `each` before every frame; false when `seconds`
    // pass first.
    bool WaitUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            if (each) each();
            Frame();
        }
        return done();
    }

    // A key as the window system sends it: where it sits and what it means on a US layout.
    static void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    void Tap(SDL_Scancode code) {
        Key(SDL_KEYDOWN, code);
        Frame();
        Key(SDL_KEYUP, code);
        Frame();
    }
    // The left mouse button at a UI position (origin bottom-left, 1280 x 720).
    static void Mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = int(at.x);
            e.motion.y = kHeight - int(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = int(at.x);
            e.button.y = kHeight - int(at.y);
        }
        SDL_PushEvent(&e);
    }
    // Clicks the middle of a shown object's rect with the mouse.
    void ClickOn(std::string_view path) {
        GameObject* o = Find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        auto* rt = o->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        const glm::vec2 at = rt->ScreenRect(engine().ui().screenSize).center();
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frame();
    }
    // The first horse slot, the one the tests ride.
    GameObject& Horse() {
        GameObject* horse = Find("/Horse0");
        EXPECT_NE(horse, nullptr);
        return *horse;
    }

    static inline PlayerWindow* window_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<Session> session_;
    int frames_ = 0;
};

}  // namespace quill

#endif  // QUILL_HAS_PLAYER
