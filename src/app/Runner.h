#pragma once
// Plays scenarios (tests/scenarios/*.scn) against a Session: every command of the scenario
// language, expectations with FILE:LINE messages, and the trace.
//
// Each command has its own `Do` handler, and `Execute` dispatches with std::visit, so a command
// added to the language without a handler does not compile. The handlers live by concern:
// RunnerCommands.cpp (the app, time, input, the platform's stand-ins), RunnerExpectations.cpp
// (`expect`, `wait until`, `clear`) and RunnerAddresses.cpp (what an address names).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Scenario.h"
#include "app/Session.h"

namespace quill {

enum class RunResult { Passed = 0, Failed = 1, Error = 2 };

class Runner {
public:
    // The script outlives the runner: a command that runs over frames keeps a reference to it.
    Runner(Session& session, const scenario::Script& script);
    // Plays the scenario to its end.
    RunResult Run();
    // Plays on until one more frame has been stepped, with the commands before it; false once
    // the scenario has ended (then `result()` holds how). A player that draws between frames
    // steps it once for each frame it draws.
    bool Step();
    // How the scenario ended; meaningful once Step has returned false.
    RunResult result() const { return result_.value_or(RunResult::Error); }
    double frameTime = 1.0 / 60.0;
    // Called after every frame (the desktop player draws and pumps its events here).
    std::function<void(Session&)> afterFrame;

    // What an address names (app/RunnerTarget.h, for the runner's own source files).
    struct Target;

private:
    void Execute(const scenario::Command& command);
    // Ends the scenario with a fault's message on the current command's line.
    bool EndWithError(const std::string& message);

    // The app and its scenes.
    void Do(const scenario::Start&);
    void Do(const scenario::Restart&);
    void Do(const scenario::Load&);
    void Do(const scenario::Spawn&);
    // Time.
    void Do(const scenario::Frames&);
    void Do(const scenario::Wait&);
    void Do(const scenario::WaitUntil&);
    void Do(const scenario::TimeScale&);
    void Do(const scenario::Fps&);
    // Input and the screen.
    void Do(const scenario::Screen&);
    void Do(const scenario::Click&);
    void Do(const scenario::Pointer&);
    void Do(const scenario::Joystick&);
    // Objects, fields and operations.
    void Do(const scenario::Move&);
    void Do(const scenario::Place&);
    void Do(const scenario::Call&);
    void Do(const scenario::Set&);
    void Do(const scenario::Kills&);
    void Do(const scenario::Dump&);
    void Do(const scenario::Log&);
    // The stored preferences.
    void Do(const scenario::PrefsSet&);
    void Do(const scenario::PrefsDelete&);
    void Do(const scenario::PrefsDeleteAll&);
    // The device: network, clock, culture, lifecycle, platform, random seed, links.
    void Do(const scenario::Network&);
    void Do(const scenario::ClockSet&);
    void Do(const scenario::ClockAdvance&);
    void Do(const scenario::Culture&);
    void Do(const scenario::App&);
    void Do(const scenario::Platform&);
    void Do(const scenario::RandomSeed&);
    void Do(const scenario::UrlFail&);
    // The ad and analytics stand-ins.
    void Do(const scenario::AdsFill&);
    void Do(const scenario::AdsReward&);
    void Do(const scenario::AdsClose&);
    void Do(const scenario::AdsDisplayFail&);
    void Do(const scenario::AdsRevenue&);
    void Do(const scenario::AdsClick&);
    void Do(const scenario::AnalyticsStatus&);
    void Do(const scenario::AnalyticsHold&);
    // Expectations.
    void Do(const scenario::Expect&);
    void Do(const scenario::ExpectEvent&);
    void Do(const scenario::ExpectLog&);
    void Do(const scenario::ExpectAudio&);
    void Do(const scenario::ExpectUrl&);
    void Do(const scenario::ExpectQuit&);
    void Do(const scenario::Clear&);
    // A command type without its own handler above is a compile error, never a silent no-op.
    template <class C>
    void Do(const C&) = delete;

    void Frame();
    // `frames` and `wait`: count frames, one a step.
    void RunFrames(long count);
    Target Resolve(const scenario::Address& address, std::size_t steps);
    Target Resolve(const scenario::Address& address);
    Target Member(const Target& on, const std::string& name);
    Target ButtonBound(const scenario::AddressStep& step);
    Value ToValue(const scenario::Literal& literal);
    bool Evaluate(const scenario::Expression& e, std::string& found);
    bool Compare(const scenario::Expression& e, std::string& found);
    bool CompareValues(const quill::Value& have, const scenario::Expression& e, const quill::Value& want);
    void Expectation(bool ok, const std::string& what, const std::string& found);
    void Fail(int line, const std::string& message);
    [[noreturn]] void Error(const std::string& message);
    void RequireApp();
    AdService& Ads();
    glm::vec3 PointOf(const scenario::Destination& d);
    void Tap(GameObject& element);
    void Note(const std::string& text);
    std::string PlayedSince(std::size_t mark) const;
    GameObject& ObjectOf(const scenario::Address& a);

    Session& session_;
    const scenario::Script& script_;
    const scenario::Command* current_ = nullptr;
    std::size_t next_ = 0;  // the command to play after current_
    // A command that runs over frames (`frames`, `wait`, `wait until`, `move`), called once a
    // frame until it is over: true when it stepped a frame, false when it is done without one.
    std::function<bool()> ongoing_;
    std::optional<RunResult> result_;
    bool failed_ = false;
    std::size_t eventsMark_ = 0, logMark_ = 0, audioMark_ = 0;
};

// One scenario file played in a session of its own, on the store in dataDir or, when that is
// empty, on a fresh temporary one removed with this. `run` steps it to its end; the window and
// the page step it a frame at a time and draw in between. A file that cannot be read, or a
// session that cannot be set up, ends at once with exit code 2 (after printing why).
class ScenarioPlay {
public:
    ScenarioPlay(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                 const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                 std::function<void(Session&)> afterFrame = {});
    ~ScenarioPlay();
    ScenarioPlay(const ScenarioPlay&) = delete;
    ScenarioPlay& operator=(const ScenarioPlay&) = delete;

    // As Runner::Step.
    bool Step();
    // The exit code `run` gives for the file (0 passed, 1 an expectation failed, 2 not played),
    // once ended.
    int result() const { return result_.value_or(2); }
    // The session played; null when it could not be set up. It stays after the end, so its
    // last frame can still be drawn.
    Session* session() { return session_.get(); }
    // No temporary store could be made: the next scenarios cannot be played either.
    bool noTemporaryStore() const { return noTemporaryStore_; }

private:
    // Reads the file and sets up its session and runner; false, after printing why, when the
    // scenario cannot be played.
    bool Prepare(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                 const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                 std::function<void(Session&)> afterFrame);

    std::optional<scenario::Script> script_;
    std::filesystem::path temporary_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<Runner> runner_;
    std::optional<int> result_;
    bool noTemporaryStore_ = false;
};

// `quillenmoor run`: each scenario in a session of its own. The exit code is the worst result:
// 0 when every scenario passed, 1 when an expectation failed, 2 when a scenario could not be played.
int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dataDir,
                     const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                     const std::function<void(Session&)>& afterFrame = {});

}  // namespace quill
