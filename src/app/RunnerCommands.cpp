// The commands that act: the app and its scenes, time, input, objects and operations, the stored
// preferences and the platform's stand-ins (clock, network, ads, analytics).
#include <cmath>
#include <iostream>
#include <limits>

#include <fmt/format.h>

#include "app/RunnerTarget.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLibrary.h"
#include "platform/services/LocalDateTime.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AnalyticsService.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

using namespace scenario;

namespace {

// A name the file system refuses (too long, a component that is not a folder) names no file.
bool Exists(const std::filesystem::path& file) {
    // With an error code passed in, a refused name comes back as false; the overload without one
    // would throw a filesystem error past the command.
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// How long a `move` may go without getting closer before it ends.
constexpr double kMoveStallSeconds = 0.5;

// Lists the declared fields through the type's own field table, so a new field appears in the dump
// without a change here. Built-in properties such as a Text's `text` appear only if they are
// declared there.
nlohmann::json DumpComponent(Component& c) {
    nlohmann::json j = {{"type", c.type().name}, {"enabled", c.enabled()}};
    void* self = c.type().self(c);
    for (auto& f : c.type().fields) j[f.name] = ToJson(f.get(self));
    return j;
}

// Children are given by name only, so a dump stays one level deep, while components are written
// out in full. Position and rotation are those the addresses `position` and `rotation` read.
nlohmann::json DumpObject(GameObject& o) {
    nlohmann::json children = nlohmann::json::array();
    for (auto* child : o.children()) children.push_back(child->name());
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : o.components()) components.push_back(DumpComponent(*c));
    const glm::vec3 p = o.transform().position(), r = o.transform().eulerAngles();
    return {{"name", o.name()},
            {"path", PathOf(&o)},
            {"tag", o.tag()},
            {"layer", o.layer()},
            {"active", o.activeSelf()},
            {"shown", o.activeInHierarchy()},
            {"position", {p.x, p.y, p.z}},
            {"rotation", {r.x, r.y, r.z}},
            {"children", children},
            {"components", components}};
}

}  // namespace

// The ad commands that need a running service go through here, so each reports a missing app or
// service before it does anything.
AdService& Runner::Ads() {
    RequireApp();
    if (!session_.platform().ads) Error("the app has no ad service");
    return *session_.platform().ads;
}

void Runner::Do(const Start&) {
    session_.Start();
    // The mark is taken once the start has returned, so event expectations count only what is
    // logged from here on.
    eventsMark_ = session_.events.size();
    if (!session_.launchError.empty()) Error("the app could not start: " + session_.launchError);
}

// Unlike a start, this leaves the event mark where it was.
void Runner::Do(const Restart&) {
    session_.Restart();
    if (!session_.launchError.empty()) Error("the app could not start again: " + session_.launchError);
}

void Runner::Do(const scenario::Load& c) {
    RequireApp();
    Engine& engine = session_.engine();
    // Quotes, a slash or the ending `.json` make the name a file: `levels/one` is looked for on
    // disk, a bare `Menu` among the app's scenes.
    if (c.quoted || c.scene.find('/') != std::string::npos || c.scene.ends_with(".json")) {
        // A scene file: a relative path is looked for beside the scenario first.
        std::filesystem::path p = c.scene;
        if (p.is_relative()) {
            // For a script `tests/a.txt` and a scene `x.json` this tries `tests/x.json`. If that
            // does not exist, the path stays relative to the working directory.
            const auto beside = std::filesystem::path(script_.file).parent_path() / p;
            if (Exists(beside)) p = beside;
        }
        if (!Exists(p)) Error(fmt::format("no scene file '{}'", c.scene));
        // The reason is taken from the last log line. The test for an empty log is needed because
        // `back` on an empty vector is undefined.
        if (!engine.LoadSceneFile(p))
            Error(fmt::format("the scene file '{}' could not be loaded: {}", c.scene,
                              session_.logLines.empty() ? "" : session_.logLines.back()));
        return;
    }
    if (!engine.scenes().HasScene(c.scene)) Error(fmt::format("no scene '{}'", c.scene));
    engine.LoadScene(c.scene);
    // Success is judged by which scene is active afterwards, so a load that leaves another scene
    // in place is reported.
    if (engine.activeSceneName() != c.scene)
        Error(fmt::format("the scene '{}' could not be loaded: {}", c.scene,
                          session_.logLines.empty() ? "" : session_.logLines.back()));
}

void Runner::Do(const Spawn& c) {
    RequireApp();
    // Checked before spawning, so that a misspelt name and a prefab that fails to build give
    // different messages.
    if (!Exists(session_.engine().scenes().PrefabFile(c.prefab))) Error(fmt::format("no prefab '{}'", c.prefab));
    GameObject* o = session_.engine().SpawnPrefab(c.prefab);
    if (!o)
        Error(fmt::format("the prefab '{}' could not be built: {}", c.prefab,
                          session_.logLines.empty() ? "" : session_.logLines.back()));
    // Both are optional; what the script leaves out stays as the prefab made it. The position is
    // in world space.
    if (c.name) o->SetName(*c.name);
    if (c.position) o->transform().SetPosition(*c.position);
}

void Runner::Do(const Frames& c) {
    RequireApp();
    RunFrames(c.count);
}

void Runner::Do(const scenario::Wait& c) {
    RequireApp();
    // Rounds up to whole frames: at 60 frames a second 0.11 s is 6.6 frames and becomes 7. The
    // small subtraction keeps a division that lands a hair above a whole number, as 0.1 s might
    // just above 6, from costing an extra frame.
    RunFrames(std::lround(std::ceil(c.seconds / frameTime - 1e-6)));
}

// Runs no frame itself but leaves a job in `ongoing_`. Each call of the job plays one frame and
// returns true, and false says that it is done. A count of zero or less ends without a frame.
void Runner::RunFrames(long count) {
    ongoing_ = [this, left = count]() mutable {
        if (left <= 0) return false;
        --left;
        Frame();
        return true;
    };
}

void Runner::Do(const TimeScale& c) {
    RequireApp();
    session_.engine().SetTimeScale(c.scale);
}

// Takes effect on the next use of `frameTime`: the frame count of a later `wait`, or the length of
// a step in `move`.
void Runner::Do(const Fps& c) { frameTime = 1.0 / c.rate; }

void Runner::Do(const Screen& c) {
    session_.platform().screenSize = {c.width, c.height};
    // The UI keeps its own size, so a running app has to be told as well; before a start the
    // platform's value is enough.
    if (session_.running()) session_.engine().ui().screenSize = session_.platform().screenSize;
}

// An address that finds nothing is an error here, whereas Tap quietly ignores an element that is
// there but hidden.
void Runner::Do(const Click& c) {
    RequireApp();
    Tap(ObjectOf(c.target));
}

void Runner::Tap(GameObject& element) {
    // Nothing happens on an element that is not there or cannot take a tap.
    if (!element.activeInHierarchy()) return;
    // An element without a Selectable passes this test and is still tapped, since something else
    // at that point may react.
    if (auto* s = element.GetComponent<Selectable>(); s && !s->IsReachable()) return;
    UiSystem& ui = session_.engine().ui();
    auto* rect = element.GetComponent<RectTransform>();
    if (!rect) {
        // A button without a place on screen can only be pressed directly.
        if (auto* b = element.GetComponent<Button>()) b->Click();
        return;
    }
    // The tap lands on the screen, so whatever covers the element there takes it. A grid filled
    // since the last frame has not been laid out yet: lay it out first, so the tap lands where the
    // element will be drawn.
    ui.Layout();
    // The tap goes to the centre of the element as placed on the current screen size; an element
    // covered only at its edges still receives it.
    const glm::vec2 at = rect->ScreenRect(ui.screenSize).center();
    // This is only a note: the tap is sent all the same. A centre exactly on the border counts as
    // on the screen.
    if (at.x < 0 || at.y < 0 || at.x > ui.screenSize.x || at.y > ui.screenSize.y)
        Note(fmt::format("{}:{}: {} has its centre ({}, {}) off the screen: the tap lands there", script_.file,
                         current_->line, PathOf(&element), at.x, at.y));
    // Press and release follow at the same point with no frame between them, so the element cannot
    // move away in the middle of a tap.
    ui.Pointer(PointerPhase::Down, at);
    ui.Pointer(PointerPhase::Up, at);
}

// Sends a single phase at the given point, without the layout and reachability checks of Tap. A
// press therefore needs its own release later in the script, and frames may run between the two.
void Runner::Do(const scenario::Pointer& c) {
    RequireApp();
    const auto phase = c.phase == scenario::Pointer::Phase::Down   ? PointerPhase::Down
                       : c.phase == scenario::Pointer::Phase::Drag ? PointerPhase::Drag
                                                                   : PointerPhase::Up;
    session_.engine().ui().Pointer(phase, {float(c.x), float(c.y)});
}

void Runner::Do(const Joystick& c) { session_.platform().joystick = {float(c.x), float(c.y)}; }

void Runner::Do(const Move& c) {
    // The reference can tell when its object is gone. The job tests it on each call, because any
    // frame in between may destroy the mover.
    const ObjectRef keep(&ObjectOf(c.object));
    // The mover's own motion may hold it back (a horse kept on the ground under a raised target):
    // once it stops getting closer for a while, the move is over.
    const long patience = std::max(1L, std::lround(kMoveStallSeconds / frameTime));
    // `c` by reference: it lies in the script, which never changes and outlives the runner.
    ongoing_ = [this, &c, keep, patience, closest = std::numeric_limits<float>::infinity(), stalled = 0L,
                frames = 0L]() mutable {
        if (!keep) Error(fmt::format("{} was destroyed on its way", c.object.text));
        // Both ends are read anew each frame, so the path bends towards a moving target and takes
        // in whatever the mover's own scripts did.
        const glm::vec3 to = PointOf(c.destination), at = keep->transform().position();
        const glm::vec3 d = to - at;
        const float distance = glm::length(d);
        // The distance covered in one frame: a speed of 3 at 60 frames a second gives 0.05. The
        // time scale plays no part in it.
        const float step = float(c.speed * frameTime);
        // Arrival is judged at the start of a call, after the last frame has played, so the mover
        // must still be at its target once its own motion has run.
        if (distance <= 1e-5f) return false;
        if (distance < closest - 1e-4f) {
            // Only a gain of more than 0.0001 over the best distance so far counts as progress and
            // resets the stall count. At 60 frames a second the limit is 0.5 s, or 30 frames in a
            // row without such a gain.
            closest = distance;
            stalled = 0;
        } else if (++stalled >= patience) {
            Note(
                fmt::format("{}:{}: {} stopped {:.3g} from where it was moved to: its own motion keeps it from "
                            "getting closer",
                            script_.file, current_->line, c.object.text, distance));
            return false;
        }
        // The last step is cut to land exactly on the target: with 0.03 left and a step of 0.05
        // the position is set to `to`, where a full step would overshoot and swing back.
        keep->transform().SetPosition(distance <= step ? to : at + glm::normalize(d) * step);
        Frame();
        // The product is 216000 frames, an hour at 60 frames a second. It ends a move that keeps
        // gaining a little, or chases a target, without ever arriving.
        if (frames++ > 60 * 60 * 60) Error("the move did not arrive within an hour of play");
        return true;
    };
}

// Sets the position at once and plays no frame, so the app reacts only when a later command runs
// one.
void Runner::Do(const Place& c) { ObjectOf(c.object).transform().SetPosition(PointOf(c.destination)); }

void Runner::Do(const Call& c) {
    const Address& a = c.target;
    // The last step is a method name, which Resolve would look up as a property and refuse, so
    // only the steps before it are resolved.
    const std::string method = a.steps.back().name;
    Target t = Resolve(a, a.steps.size() - 1);
    // On an object, the operation belongs to the first of its components that has one so named.
    Component* comp = t.component;
    if (t.kind == Target::Kind::Object)
        for (auto& cc : t.object->components())
            if (cc->type().FindMethod(method)) {
                comp = cc.get();
                break;
            }
    // Still null when the address led to none or a value, or to an object on which no component
    // has the operation.
    if (!comp) Error(fmt::format("{} has nothing with an operation '{}'", t.Display(), method));
    const MethodInfo* m = comp->type().FindMethod(method);
    // Matters for an address that names a component directly, since that one was not searched for
    // the operation above.
    if (!m) Error(fmt::format("{} has no operation '{}'", comp->type().name, method));
    quill::Value arg, checked;
    if (c.argument) arg = ToValue(*c.argument);
    // The raw argument is checked first, and what is invoked gets `checked`, the value the check
    // filled in. Without an argument an empty value goes through the same check, so the method's
    // own rule decides whether that is allowed.
    if (auto err = m->checkArg(arg, checked); !err.empty())
        Error(fmt::format("{}.{}: {}", comp->type().name, method, err));
    m->invoke(comp->type().self(*comp), checked);
}

void Runner::Do(const scenario::Set& c) {
    Target t = Resolve(c.target);
    // An empty writer covers objects, components and read-only properties such as `childCount`.
    if (!t.write) Error(fmt::format("{} cannot be written", c.target.text));
    if (auto err = t.write(ToValue(c.value)); !err.empty()) Error(fmt::format("{}: {}", c.target.text, err));
}

void Runner::Do(const Kills& c) {
    RequireApp();
    // The type and its static are found by name at run time, so this code needs no header of the
    // class and can report its absence.
    const ComponentType* counter = ComponentType::Find("KillCounter");
    const FieldInfo* kills = counter ? counter->FindStatic("kills") : nullptr;
    if (!kills) Error("`kills` writes KillCounter::kills, and this build has no KillCounter with that static");
    if (auto err = kills->set(nullptr, quill::Value(c.count)); !err.empty())
        Error(fmt::format("KillCounter::kills: {}", err));
}

void Runner::Do(const Dump& c) {
    Target t = Resolve(c.target);
    nlohmann::json j = t.kind == Target::Kind::Object      ? DumpObject(*t.object)
                       : t.kind == Target::Kind::Component ? DumpComponent(*t.component)
                                                           : ToJson(t.value);
    // The `replace` handler swaps invalid UTF-8 for a replacement character; by default the JSON
    // library would throw on it.
    std::cout << c.target.text << " = " << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    session_.platform().Trace("dump", {{"address", c.target.text}, {"value", j}});
}

void Runner::Do(const scenario::Log& c) {
    std::cout << c.text << "\n";
    session_.platform().Trace("note", {{"text", c.text}});
}

void Runner::Do(const PrefsSet& c) {
    std::visit(
        [&](auto&& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int64_t>) {
                // The script holds 64 bits, so the range is tested before narrowing: 3000000000 is
                // refused instead of wrapping to a negative number.
                if (v < INT32_MIN || v > INT32_MAX) Error("an int preference holds 32 bits");
                PlayerPrefs::SetInt(c.key, std::int32_t(v));
            } else if constexpr (std::is_same_v<V, double>) {
                // Stored in single precision, so 0.1 comes back as the nearest float, which is not
                // the same number as the double 0.1.
                PlayerPrefs::SetFloat(c.key, float(v));
            } else {
                PlayerPrefs::SetString(c.key, v);
            }
        },
        c.value);
}

void Runner::Do(const PrefsDelete& c) { PlayerPrefs::DeleteKey(c.key); }

void Runner::Do(const PrefsDeleteAll&) { PlayerPrefs::DeleteAll(); }

void Runner::Do(const Network& c) { session_.platform().reachability = int(c.reachability); }

void Runner::Do(const ClockSet& c) {
    session_.platform().clock.Set({c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute, c.time.second});
}

void Runner::Do(const ClockAdvance& c) { session_.platform().clock.Advance(c.seconds); }

void Runner::Do(const scenario::Culture& c) {
    // Tested first, so that a misspelt culture stops the command and leaves the clock's culture
    // unchanged.
    if (!IsKnownCulture(c.name)) Error(fmt::format("unknown culture '{}' (en-US, de-DE, en-GB, fr-FR)", c.name));
    session_.platform().clock.SetCulture(c.name);
}

void Runner::Do(const App& c) {
    RequireApp();
    // One call serves both events: true for a pause, false for the other.
    session_.engine().SendApplicationPause(c.event == App::Event::Pause);
}

void Runner::Do(const scenario::Platform& c) {
    session_.platform().kind =
        c.kind == scenario::Platform::Kind::Android ? PlatformKind::Android : PlatformKind::Desktop;
}

// The seed is kept in the session and also applied to the generator at once, so the command works
// before a start and in the middle of a run.
void Runner::Do(const RandomSeed& c) {
    session_.randomSeed = c.seed;
    Random::InitState(c.seed);
}

void Runner::Do(const UrlFail& c) { session_.platform().urlFails = c.fails; }

void Runner::Do(const AdsFill& c) {
    // Kept for the next start too: the ad service is made anew when the app starts.
    session_.adFill.emplace_back(std::string(FormatName(c.format)), c.fills);
    // A service that is already running has taken its settings, so it is told directly.
    if (session_.running() && session_.platform().ads) session_.platform().ads->SetFill(FormatName(c.format), c.fills);
}

// Reports an error when there was nothing to reward, so a script cannot pass this step by mistake
// when no video was shown.
void Runner::Do(const AdsReward&) {
    if (!Ads().GrantReward()) Error("no rewarded video is on screen");
}

void Runner::Do(const AdsClose&) {
    if (!Ads().CloseFullScreen()) Error("no full-screen ad is on screen");
}

void Runner::Do(const AdsDisplayFail& c) { Ads().FailNextDisplay(FormatName(c.format)); }

void Runner::Do(const AdsRevenue& c) { Ads().PayRevenue(FormatName(c.format), c.revenue); }

void Runner::Do(const AdsClick& c) {
    if (!Ads().Click(FormatName(c.format))) Error(fmt::format("no {} ad is on screen to click", FormatName(c.format)));
}

// Kept in the session and, if the service already exists, handed over at once; the same holds for
// the hold switch below.
void Runner::Do(const AnalyticsStatus& c) {
    session_.analyticsStatus = c.status;
    if (session_.platform().analytics) session_.platform().analytics->SetNextStatus(c.status);
}

void Runner::Do(const AnalyticsHold& c) {
    session_.analyticsHold = c.hold;
    if (session_.platform().analytics) session_.platform().analytics->SetHold(c.hold);
}

}  // namespace quill
