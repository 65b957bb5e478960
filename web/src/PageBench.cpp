// The frame benchmark of the busiest taxi level, played in the page: the same world as the
// native benchmark (bench/TaxiWorld.h), stepped headless, so a measuring script can set the
// page's figure beside the native one. It needs the page idle (a scenario that has ended), as
// the game's statics belong to one engine at a time.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "../../bench/TaxiWorld.h"

namespace quill {
bool PageIdle();
}

extern "C" {

// Microseconds a frame: the median of `rounds` rounds of `frames` frames each; -1 while the
// game plays or when the level cannot be ridden.
EMSCRIPTEN_KEEPALIVE double quill_page_bench_frame(int frames, int rounds) {
    using namespace quill;
    if (!PageIdle() || frames < 1 || rounds < 1) return -1;
    TaxiWorld world;
    if (!world.RideBusiestLevel()) return -1;
    std::vector<double> perFrame;
    for (int r = 0; r < rounds; ++r) {
        const double begin = emscripten_get_now();
        for (int i = 0; i < frames; ++i) world.engine.Step(kFrame);
        perFrame.push_back((emscripten_get_now() - begin) * 1000.0 / frames);
    }
    std::nth_element(perFrame.begin(), perFrame.begin() + perFrame.size() / 2, perFrame.end());
    return perFrame[perFrame.size() / 2];
}

}  // extern "C"
