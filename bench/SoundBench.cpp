// What sound costs: rendering every clip the game makes (once, when the window's audio device
// opens) and mixing one device block of 1024 frames with every voice busy (on the audio
// thread, about 43 times a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/media/SoundBank.h"
#include "platform/media/SoundMixer.h"

namespace quill {
namespace {

void BM_RenderEveryClip(benchmark::State& state) {
    for (auto _ : state) {
        SoundMixer mixer;
        mixer.Prepare();
        benchmark::DoNotOptimize(mixer.Clip("music_menu"));
    }
}
BENCHMARK(BM_RenderEveryClip)->Unit(benchmark::kMillisecond);

void BM_MixBlockFullOfVoices(benchmark::State& state) {
    SoundMixer mixer;
    mixer.Prepare();
    mixer.Play("music_level", 1, true, 1);
    mixer.Play("wind", 1, true, 2);
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        // Keep every voice busy: hooves start again as they end.
        while (mixer.voiceCount() < SoundMixer::kMaxVoices) mixer.Play("hoof_road", 0.5f, false);
        mixer.Mix(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_MixBlockFullOfVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
