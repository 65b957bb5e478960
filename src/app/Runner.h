#pragma once
// Plays scenarios (tests/scenarios/*.scn) against a Session: every command of the scenario
// language, expectations with FILE:LINE messages, and the trace.
#include <filesystem>
#include <functional>
#include <string>

#include "app/Scenario.h"
#include "app/Session.h"

namespace quill {

enum class RunResult { Passed = 0, Failed = 1, Error = 2 };

class Runner {
public:
    Runner(Session& session, const scenario::Script& script);
    RunResult Run();
    double frameTime = 1.0 / 60.0;
    // Called after every frame (the desktop player draws and pumps its events here).
    std::function<void(Session&)> afterFrame;

private:
    struct Target;
    struct Failure {};
    RunResult Execute(const scenario::Command& command);
    void Frame();
    Target Resolve(const scenario::Address& address, std::size_t steps);
    Target Resolve(const scenario::Address& address);
    Target Member(const Target& on, const std::string& name);
    Value ToValue(const scenario::Literal& literal);
    bool Evaluate(const scenario::Expression& e, std::string& found);
    void Fail(int line, const std::string& message);
    [[noreturn]] void Error(const std::string& message);
    void RequireApp();
    glm::vec3 PointOf(const scenario::Destination& d);
    void Tap(GameObject& element);
    void Note(const std::string& text);
    std::string PlayedSince(std::size_t mark) const;
    GameObject& ObjectOf(const scenario::Address& a);

    Session& session_;
    const scenario::Script& script_;
    const scenario::Command* current_ = nullptr;
    bool failed_ = false;
    std::size_t eventsMark_ = 0, logMark_ = 0, audioMark_ = 0;
};

// `quillenmoor run`: each scenario in a session of its own; exit code as the contract says.
int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dataDir,
                     const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                     const std::function<void(Session&)>& afterFrame = {});

}  // namespace quill
