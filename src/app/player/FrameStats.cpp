/*
 * Collects timings frame by frame and turns them into a text report. Add appends a frame's whole
 * time and work time in seconds, NoteSceneLoads marks the frames where the scene changed, and
 * Report prints percentiles in milliseconds and the longest frame round each change. The marks are
 * indexes into frames_, so the samples must stay in the order they were added.
 */
#include "app/player/FrameStats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace quill {

void FrameStats::AddCounts(int drawCalls, long triangles) {
    drawCalls_.push_back(double(drawCalls));
    triangles_.push_back(double(triangles));
}

void FrameStats::NoteSceneLoads(std::uint64_t loads) {
    // The first call only sets the baseline. A later rise marks the last frame added, index 99
    // after 100 frames, and several loads between two calls count as one change.
    if (sceneLoads_ && loads > *sceneLoads_ && !frames_.empty()) changes_.push_back(frames_.size() - 1);
    sceneLoads_ = loads;
}

void FrameStats::Add(double frameSeconds, double workSeconds) {
    frames_.push_back(frameSeconds);
    work_.push_back(workSeconds);
}

// Uses the nearest rank, so the result is a real sample: p50 of 4 samples has rank 2, the second
// smallest. It sorts its own copy, which leaves the caller's samples in recorded order.
double FrameStats::Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(samples.size()));
    const std::size_t index = rank < 1 ? 0 : std::size_t(rank) - 1;
    return samples[std::min(index, samples.size() - 1)];
}

std::string FrameStats::Report() const {
    const std::string first =
        firstFrame_ >= 0 ? fmt::format("first frame {:.1f} ms after the process started\n", firstFrame_) : "";
    if (frames_.empty()) return "no frames\n" + first;
    auto line = [](const char* what, const std::vector<double>& s) {
        return fmt::format("{:<6} ms  p50 {:6.2f}  p90 {:6.2f}  p99 {:6.2f}  max {:6.2f}\n", what,
                           Percentile(s, 50) * 1e3, Percentile(s, 90) * 1e3, Percentile(s, 99) * 1e3,
                           Percentile(s, 100) * 1e3);
    };
    double total = 0;
    for (double f : frames_) total += f;
    // Each change by the longest whole frame round it, the worst first.
    std::string changes;
    if (!changes_.empty()) {
        std::vector<double> longest;
        for (std::size_t at : changes_) {
            // The window is cut short at either end of the run, but it still holds the marked
            // frame, so max_element has something to return.
            const std::size_t from = at >= std::size_t(kChangeFramesBefore) ? at - kChangeFramesBefore : 0;
            const std::size_t to = std::min(frames_.size(), at + kChangeFramesAfter + 1);
            longest.push_back(
                *std::max_element(frames_.begin() + std::ptrdiff_t(from), frames_.begin() + std::ptrdiff_t(to)));
        }
        changes = fmt::format("scene changes {}, longest frame across one {:.2f} ms (each:", changes_.size(),
                              *std::max_element(longest.begin(), longest.end()) * 1e3);
        for (double l : longest) changes += fmt::format(" {:.2f}", l * 1e3);
        changes += ")\n";
    }
    // The rate is frames over summed frame time, so 120 frames in 2 s give 60; a total of zero
    // prints 0 instead of dividing.
    return fmt::format("{} frames, {:.1f} frames a second\n", frames_.size(),
                       total > 0 ? double(frames_.size()) / total : 0.0) +
           line("frame", frames_) + line("work", work_) + (cpu_.empty() ? std::string() : line("cpu", cpu_)) +
           (drawCalls_.empty()
                ? std::string()
                : fmt::format("3D     draw calls p50 {:.0f}  max {:.0f}, triangles p50 {:.0f}  max {:.0f}\n",
                              Percentile(drawCalls_, 50), Percentile(drawCalls_, 100), Percentile(triangles_, 50),
                              Percentile(triangles_, 100))) +
           changes + first;
}

}  // namespace quill
