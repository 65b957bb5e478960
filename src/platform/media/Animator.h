#pragma once
// State animators: named states with a length, looping, and events that call declared
// operations of the animator's object at given times; bool parameters for the game to set.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace quill {

struct AnimationEvent {
    float time = 0;
    Binding call;
    static void DeclareRecord(RecordBuilder<AnimationEvent>& r) {
        r.Name("AnimationEvent").Field("time", &AnimationEvent::time).Field("call", &AnimationEvent::call);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    static void DeclareRecord(RecordBuilder<AnimatorState>& r) {
        r.Name("AnimatorState")
            .Field("name", &AnimatorState::name)
            .Field("length", &AnimatorState::length)
            .Field("loop", &AnimatorState::loop)
            .Field("events", &AnimatorState::events);
    }
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1;

    // Plays a state from its start, even when it is already playing.
    void Play(const std::string& state);
    // Plays a state unless it is the one playing now.
    void PlayIfNotPlaying(const std::string& state);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    const std::string& state() const { return current_; }
    float stateTime() const { return stateTime_; }

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<Animator>& d);

private:
    const AnimatorState* Find(const std::string& name) const;
    std::string current_;
    float stateTime_ = 0;
    std::map<std::string, bool> bools_;
};

// The older single-clip animation component: only its enabled flag matters to the game.
class Animation : public Component {
public:
    std::string clip;
    static void Declare(TypeBuilder<Animation>& d) { d.Field("clip", &Animation::clip); }
};

}  // namespace quill
