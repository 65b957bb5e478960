#include "platform/core/Random.h"

#include <algorithm>

namespace quill {
namespace {

// A permuted congruential generator (32-bit output from 64-bit state): small, fast and
// well distributed, which is all a game needs.
struct State {
    std::uint64_t seed = 0;
    std::uint64_t state = 0;
};

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

std::uint32_t Step(State& s) {
    const std::uint64_t old = s.state;
    s.state = old * kMultiplier + kIncrement;
    const auto xorShifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rotation = std::uint32_t(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

State Seeded(std::uint64_t seed) {
    State s;
    s.seed = seed;
    Step(s);
    s.state += seed;
    Step(s);
    return s;
}

State& Current() {
    static State s = Seeded(Random::kDefaultSeed);
    return s;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Current() = Seeded(seed); }

std::uint64_t Random::seed() { return Current().seed; }

std::uint32_t Random::Next() { return Step(Current()); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = std::uint32_t(std::int64_t(max) - std::int64_t(min));
    // Draws below the threshold would favour the low values of the span: draw again.
    const std::uint32_t threshold = std::uint32_t(-span) % span;
    std::uint32_t r = Next();
    while (r < threshold) r = Next();
    return int(std::int64_t(min) + std::int64_t(r % span));
}

float Random::Range(float min, float max) {
    // Rounding must not carry the result past the far bound.
    const float r = min + (max - min) * Value();
    return min <= max ? std::clamp(r, min, max) : std::clamp(r, max, min);
}

float Random::Value() { return float(Next() >> 8) / float((1u << 24) - 1); }

}  // namespace quill
