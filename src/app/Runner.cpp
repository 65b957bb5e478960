/*
 * Drives a scenario command by command, and wraps a scenario file together with the session and
 * store it needs. Step carries out commands until one of them has stepped a frame, so a caller can
 * draw in between; Run and RunScenarioFiles simply loop over it. A failed expectation is recorded
 * and play goes on, while an error is thrown and ends the scenario.
 */
#include "app/Runner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/RunnerTarget.h"
#include "platform/core/PrintableText.h"

namespace quill {

using namespace scenario;

Runner::Runner(Session& session, const Script& script) : session_(session), script_(script) {}

void Runner::Error(const std::string& message) { throw RunnerError{message}; }

// Only sets the flag and prints, so one run can report several failed expectations; Error leaves
// the command by throwing.
void Runner::Fail(int line, const std::string& message) {
    failed_ = true;
    std::cerr << Printable(fmt::format("{}:{}: {}", script_.file, line, message)) << "\n";
}

void Runner::RequireApp() {
    if (!session_.running()) Error("the app is not running: `start` it first");
}

void Runner::Frame() {
    session_.Step(frameTime);
    if (afterFrame) afterFrame(session_);
}

void Runner::Note(const std::string& text) {
    std::cout << text << "\n";
    session_.platform().Trace("note", {{"text", text}});
}

RunResult Runner::Run() {
    while (Step()) {}
    return result();
}

bool Runner::Step() {
    if (result_) return false;
    try {
        for (;;) {
            if (ongoing_) {
                if (ongoing_()) return true;
                // The command finished without stepping a frame, so the loop goes on to the next
                // one within the same call.
                ongoing_ = nullptr;
                continue;
            }
            if (next_ == script_.commands.size()) break;
            // Set before the command runs, so that a fault in it, or in the frames it spans, is
            // reported with its line.
            current_ = &script_.commands[next_++];
            Execute(*current_);
        }
    } catch (const RunnerError& e) {
        return EndWithError(e.message);
    } catch (const std::exception& e) {
        // Whatever went wrong below, the scenario ends with its line, never the program.
        return EndWithError(e.what());
    }
    result_ = failed_ ? RunResult::Failed : RunResult::Passed;
    return false;
}

bool Runner::EndWithError(const std::string& message) {
    ongoing_ = nullptr;
    std::cerr << Printable(fmt::format("{}:{}: {}", script_.file, current_ ? current_->line : 0, message)) << "\n";
    result_ = RunResult::Error;
    return false;
}

void Runner::Execute(const Command& command) {
    std::visit([this](const auto& c) { Do(c); }, command.payload);
}

ScenarioPlay::ScenarioPlay(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                           const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                           std::function<void(Session&)> afterFrame) {
    // A failure is stored, not thrown, so the object is complete: its destructor still removes the
    // temporary folder, and Step returns before it touches the null runner.
    if (!Prepare(file, dataDir, scenesDir, traceFile, fps, std::move(afterFrame))) result_ = 2;
}

bool ScenarioPlay::Prepare(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                           const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                           std::function<void(Session&)> afterFrame) {
    auto script = scenario::ParseScenarioFile(file);
    if (!script) {
        std::cerr << Printable(script.error().ToString()) << "\n";
        return false;
    }
    script_ = std::move(*script);
    std::filesystem::path data = dataDir;
    if (data.empty()) {
        // A fresh store per scenario, removed afterwards.
        char pattern[] = "/tmp/quillenmoor-run-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::cerr << "cannot make a temporary data folder\n";
            noTemporaryStore_ = true;
            return false;
        }
        // mkdtemp has written the real name into `pattern`. Only `temporary_` is deleted later, so
        // a folder given by the caller is kept.
        data = temporary_ = pattern;
    }
    try {
        session_ = std::make_unique<Session>(SessionOptions{data, scenesDir, traceFile, false});
        // The session says itself why it cannot open.
        if (!session_->Open()) return false;
        session_->platform().Trace("scenario", {{"file", file.string()}});
        runner_ = std::make_unique<Runner>(*session_, *script_);
        // 60 gives 1/60 s a frame; zero or less counts as 1, which avoids dividing by zero.
        runner_->frameTime = 1.0 / std::max(1, fps);
        runner_->afterFrame = std::move(afterFrame);
        return true;
    } catch (const std::exception& e) {
        // A fault while setting up the run ends this scenario only.
        std::cerr << Printable(file.string() + ": " + e.what()) << "\n";
        return false;
    }
}

// The order matters: the runner refers to the session, and the session uses the store in the
// folder removed last.
ScenarioPlay::~ScenarioPlay() {
    runner_.reset();
    session_.reset();
    if (!temporary_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporary_, ec);
    }
}

bool ScenarioPlay::Step() {
    if (result_) return false;
    if (runner_->Step()) return true;
    result_ = int(runner_->result());
    return false;
}

int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dataDir,
                     const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                     const std::function<void(Session&)>& afterFrame) {
    int worst = 0;
    // Emptied once, before the sessions that all receive this same path.
    if (!traceFile.empty()) std::ofstream(traceFile, std::ios::trunc);
    for (const auto& file : files) {
        ScenarioPlay play(file, dataDir, scenesDir, traceFile, fps, afterFrame);
        while (play.Step()) {}
        if (play.noTemporaryStore()) return 2;
        // The codes rise with severity, so the maximum is the worst.
        worst = std::max(worst, play.result());
    }
    return worst;
}

}  // namespace quill
