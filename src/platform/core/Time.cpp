/*
 * Passes each call straight to the running engine and keeps no state of its own.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace quill {
float Time::unscaledDeltaTime() { return float(Engine::Get().unscaledDeltaTime()); }
// `Wait` falls due on this same engine clock, before the narrowing to float.
float Time::time() { return float(Engine::Get().time()); }
float Time::unscaledTime() { return float(Engine::Get().unscaledTime()); }
float Time::timeScale() { return float(Engine::Get().timeScale()); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
long Time::frameCount() { return long(Engine::Get().frameCount()); }
}  // namespace quill
