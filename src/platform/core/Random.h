#pragma once
// The game's random source: one sequence for each run of the app, started from a fixed seed
// so that a run repeats exactly (a scenario's `random seed N` picks another start). The
// generator and the mapping to ranges are our own, so a seed gives the same numbers with
// every compiler and library. Used on the main loop only.
#include <cstdint>

namespace quill {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5175696C6CULL;

    // Starts the sequence again from seed.
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();

    // A whole number from min up to but not including max; min when max <= min
    // (Range(0, count) picks an index of a list of count entries).
    static int Range(int min, int max);
    // A number from min to max, both included; the bounds may come in either order.
    static float Range(float min, float max);
    // A number from 0 to 1, both included.
    static float Value();

private:
    static std::uint32_t Next();
};

}  // namespace quill
