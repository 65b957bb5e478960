/*
 * Keeps one process-wide pointer to the current Platform and reports URL, quit and log events
 * through Trace, with lines from other threads queued until the main thread calls DrainLog.
 */
#include "platform/services/Platform.h"

#include <cstdio>

namespace quill {
namespace {
Platform* gCurrent = nullptr;
}

// Instances nest: the newest becomes current and its destruction restores the one before, so the
// last built must go first. The constructing thread counts as the main one.
Platform::Platform() : mainThread_(std::this_thread::get_id()), previous_(gCurrent) { gCurrent = this; }

Platform::~Platform() {
    if (gCurrent == this) gCurrent = previous_;
}

Platform& Platform::Current() { return *gCurrent; }
Platform* Platform::TryCurrent() { return gCurrent; }

bool Platform::OpenUrl(std::string_view url) {
    const std::string link(url);
    // A device without a browser never reaches the opener.
    if (urlFails || (urlOpener && !urlOpener(link))) {
        Trace("url", {{"url", link}, {"failed", true}});
        return false;
    }
    lastUrl = link;
    Trace("url", {{"url", lastUrl}});
    return true;
}

void Platform::Quit() {
    quitRequested = true;
    Trace("quit");
}

void Platform::Log(std::string_view line) {
    if (!OnMainThread()) {
        std::lock_guard lock(pendingMutex_);
        pendingLines_.emplace_back(line);
        return;
    }
    std::string text(line);
    Trace("log", {{"text", text}});
    if (logSink) logSink(text);
}

void Platform::DrainLog() {
    std::vector<std::string> lines;
    {
        // Swapping keeps the lock short: the sinks run without it and other threads can go on
        // logging.
        std::lock_guard lock(pendingMutex_);
        lines.swap(pendingLines_);
    }
    for (auto& line : lines) Log(line);
}

void Platform::Trace(std::string_view kind, nlohmann::json fields) {
    if (traceSink) traceSink(kind, std::move(fields));
}

}  // namespace quill
