#pragma once
// Frame times of a play session, for `play --stats`: the whole frame (what the player sees,
// including the wait for vsync and the frame-rate cap) and the work part (events, game step,
// drawing), whose percentiles say how much headroom the machine has, and the processor time of
// that work, and the longest frame across each scene change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class FrameStats {
public:
    void Add(double frameSeconds, double workSeconds);
    // What the frame sent to the GPU for its 3D scene.
    void AddCounts(int drawCalls, long triangles);
    // The processor time the work part took, all the process's threads together: on a busy
    // machine it says what the frame costs, where the wall-clock work also counts waiting.
    void AddCpu(double cpuSeconds) { cpu_.push_back(cpuSeconds); }
    // When the window showed its first frame, in milliseconds after the process started (none
    // when negative).
    void SetFirstFrame(double milliseconds) { firstFrame_ = milliseconds; }
    // How many scenes the session has loaded so far, given after each Add: a frame in which the
    // count grew is a scene change (the count the first frame sees is where counting starts).
    void NoteSceneLoads(std::uint64_t loads);
    // The frames a scene change is judged by: from this many before the frame of the change to
    // this many after it.
    static constexpr int kChangeFramesBefore = 5, kChangeFramesAfter = 30;
    std::size_t count() const { return frames_.size(); }
    // Percentile p (0..100) of the samples, nearest rank; 0 without samples.
    static double Percentile(std::vector<double> samples, double p);
    std::string Report() const;

private:
    std::vector<double> frames_, work_, cpu_, drawCalls_, triangles_;
    std::vector<std::size_t> changes_;  // the frames in which a scene changed
    std::optional<std::uint64_t> sceneLoads_;
    double firstFrame_ = -1;
};

}  // namespace quill
