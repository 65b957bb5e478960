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
    for (const auto& command : script_.commands) {
        current_ = &command;
        try {
            Execute(command);
        } catch (const RunnerError& e) {
            std::cerr << Printable(fmt::format("{}:{}: {}", script_.file, command.line, e.message)) << "\n";
            return RunResult::Error;
        } catch (const std::exception& e) {
            // Whatever went wrong below, the scenario ends with its line, never the program.
            std::cerr << Printable(fmt::format("{}:{}: {}", script_.file, command.line, e.what())) << "\n";
            return RunResult::Error;
        }
    }
    return failed_ ? RunResult::Failed : RunResult::Passed;
}

void Runner::Execute(const Command& command) {
    std::visit([this](const auto& c) { Do(c); }, command.payload);
}

int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dataDir,
                     const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                     const std::function<void(Session&)>& afterFrame) {
    int worst = 0;
    if (!traceFile.empty()) std::ofstream(traceFile, std::ios::trunc);
    for (const auto& file : files) {
        auto script = scenario::ParseScenarioFile(file);
        if (!script) {
            std::cerr << Printable(script.error().ToString()) << "\n";
            worst = 2;
            continue;
        }
        std::filesystem::path data = dataDir;
        bool temporary = false;
        if (data.empty()) {
            // A fresh store per scenario, removed afterwards.
            char pattern[] = "/tmp/quillenmoor-run-XXXXXX";
            if (!mkdtemp(pattern)) {
                std::cerr << "cannot make a temporary data folder\n";
                return 2;
            }
            data = pattern;
            temporary = true;
        }
        int result = 0;
        try {
            Session session({data, scenesDir, traceFile, false});
            if (!session.Open()) {
                result = 2;
            } else {
                session.platform().Trace("scenario", {{"file", file.string()}});
                Runner runner(session, *script);
                runner.frameTime = 1.0 / std::max(1, fps);
                runner.afterFrame = afterFrame;
                result = int(runner.Run());
            }
        } catch (const std::exception& e) {
            // A fault while setting up or ending the run ends this scenario only.
            std::cerr << Printable(file.string() + ": " + e.what()) << "\n";
            result = 2;
        }
        if (temporary) {
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
        }
        worst = std::max(worst, result);
    }
    return worst;
}

}  // namespace quill
