#include "platform/media/Animator.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"

namespace quill {

QUILL_COMPONENT(Animator)
QUILL_COMPONENT(Animation)

void Animator::Declare(TypeBuilder<Animator>& d) {
    d.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Method("Play", &Animator::Play)
        .Method("PlayIfNotPlaying", &Animator::PlayIfNotPlaying);
}

const AnimatorState* Animator::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Start() {
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Play(const std::string& state) {
    if (!Find(state)) {
        Engine::Get().platform().Log(
            fmt::format("Animator on {}: state '{}' could not be found", PathOf(&gameObject()), state));
        return;
    }
    current_ = state;
    stateTime_ = 0;
    // Events at time 0 fire with the first frame of the state.
    for (auto& e : Find(state)->events)
        if (e.time <= 0) e.call.Invoke();
}

void Animator::PlayIfNotPlaying(const std::string& state) {
    if (current_ != state) Play(state);
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Update() {
    const AnimatorState* s = Find(current_);
    if (!s || s->length <= 0) return;
    const float before = stateTime_;
    float after = before + float(Engine::Get().deltaTime()) * speed;
    if (!s->loop && before >= s->length) return;
    const std::string playing = current_;
    auto fire = [&](float from, float to) {
        for (auto& e : s->events)
            if (e.time > from && e.time <= to) {
                e.call.Invoke();
                if (current_ != playing || !HandleTable::Resolve(id())) return false;  // an event switched state
            }
        return true;
    };
    if (!s->loop) {
        after = std::min(after, s->length);
        stateTime_ = after;
        fire(before, after);
        return;
    }
    stateTime_ = after;
    while (stateTime_ >= s->length) {
        if (!fire(before, s->length)) return;
        stateTime_ -= s->length;
        if (!fire(-1, stateTime_)) return;
        if (s->length <= 0) break;
    }
    if (stateTime_ > before) fire(before, stateTime_);
}

}  // namespace quill
