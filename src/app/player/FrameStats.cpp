#include "app/player/FrameStats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace quill {

void FrameStats::AddCounts(int drawCalls, long triangles) {
    drawCalls_.push_back(double(drawCalls));
    triangles_.push_back(double(triangles));
}

void FrameStats::Add(double frameSeconds, double workSeconds) {
    frames_.push_back(frameSeconds);
    work_.push_back(workSeconds);
}

double FrameStats::Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(samples.size()));
    const std::size_t index = rank < 1 ? 0 : std::size_t(rank) - 1;
    return samples[std::min(index, samples.size() - 1)];
}

std::string FrameStats::Report() const {
    if (frames_.empty()) return "no frames\n";
    auto line = [](const char* what, const std::vector<double>& s) {
        return fmt::format("{:<6} ms  p50 {:6.2f}  p90 {:6.2f}  p99 {:6.2f}  max {:6.2f}\n", what,
                           Percentile(s, 50) * 1e3, Percentile(s, 90) * 1e3, Percentile(s, 99) * 1e3,
                           Percentile(s, 100) * 1e3);
    };
    double total = 0;
    for (double f : frames_) total += f;
    return fmt::format("{} frames, {:.1f} frames a second\n", frames_.size(),
                       total > 0 ? double(frames_.size()) / total : 0.0) +
           line("frame", frames_) + line("work", work_) + (cpu_.empty() ? std::string() : line("cpu", cpu_)) +
           (drawCalls_.empty()
                ? std::string()
                : fmt::format("3D     draw calls p50 {:.0f}  max {:.0f}, triangles p50 {:.0f}  max {:.0f}\n",
                              Percentile(drawCalls_, 50), Percentile(drawCalls_, 100), Percentile(triangles_, 50),
                              Percentile(triangles_, 100)));
}

}  // namespace quill
