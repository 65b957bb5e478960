#pragma once
// Frame times of a play session, for `play --stats`: the whole frame (what the player sees,
// including the wait for vsync and the frame-rate cap) and the work part (events, game step,
// drawing), whose percentiles say how much headroom the machine has, and the processor time of
// that work.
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
    std::size_t count() const { return frames_.size(); }
    // Percentile p (0..100) of the samples, nearest rank; 0 without samples.
    static double Percentile(std::vector<double> samples, double p);
    std::string Report() const;

private:
    std::vector<double> frames_, work_, cpu_, drawCalls_, triangles_;
};

}  // namespace quill
