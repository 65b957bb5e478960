#pragma once
// Frame time for game code, read from the running engine.
namespace quill {
class Time {
public:
    static float deltaTime();  // scaled
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since launch
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
};
}  // namespace quill

// The frame's step is read by nearly every Update, so it costs no call.
#include "platform/core/Engine.h"

namespace quill {
inline float Time::deltaTime() { return float(Engine::Get().deltaTime()); }
}  // namespace quill
