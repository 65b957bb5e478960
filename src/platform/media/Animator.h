#pragma once
// State animators: named states with a length, looping or once through to an optional next
// state, events that call declared operations at given times, and keyframe tracks that move
// the object's transform, a UI element's place and scale, or an image's colour, alpha and fill.
// Bool parameters for the game to set.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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

// One keyframe of a track: a time in the state and a value of one to four numbers,
// written `[time, value]` in scene files (`[0.5, 1]`, `[0.5, [0, 2, 0]]`).
struct AnimationKey {
    float time = 0;
    glm::vec4 value{0};
    int size = 1;
};

template <>
struct Codec<AnimationKey> {
    static std::string Name() { return "key"; }
    static Value Get(const AnimationKey& k);
    static std::string Set(AnimationKey& k, const Value& v);
    static std::string Load(AnimationKey& k, const JsonNode& n, LoadContext& c);
};

// What a track animates: "localPosition", "localEulerAngles", "localScale" (the transform),
// "anchoredPosition" (the RectTransform), "color", "alpha" (the first Image or Text),
// "fillAmount" (the Image), or any declared number or vector field as "Type.field".
struct TrackProperty {
    enum class Kind { LocalPosition, LocalEulerAngles, LocalScale, AnchoredPosition, Color, Alpha, FillAmount, Field };
    std::string name;
    Kind kind = Kind::LocalPosition;
    const ComponentType* type = nullptr;  // for Kind::Field
    const FieldInfo* field = nullptr;
    // Fills in the kind from the name; an error message when the name is not animatable.
    std::string Parse(const std::string& text);
};

template <>
struct Codec<TrackProperty> {
    static std::string Name() { return "animated property"; }
    static Value Get(const TrackProperty& p) { return p.name; }
    static std::string Set(TrackProperty& p, const Value& v);
    static std::string Load(TrackProperty& p, const JsonNode& n, LoadContext& c);
};

struct AnimationTrack {
    ObjectRef target;  // none: the animator's own object; a path relative to it in scene files
    TrackProperty property;
    std::vector<AnimationKey> keys;  // in time order
    // The value at a time: linear between keys, held before the first and after the last.
    glm::vec4 Sample(float time) const;
    static void DeclareRecord(RecordBuilder<AnimationTrack>& r) {
        r.Name("AnimationTrack")
            .Field("target", &AnimationTrack::target)
            .Field("property", &AnimationTrack::property)
            .Field("keys", &AnimationTrack::keys);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    // Played when a state that does not loop reaches its end; empty: the state holds there.
    std::string next;
    std::vector<AnimationTrack> tracks;
    static void DeclareRecord(RecordBuilder<AnimatorState>& r) {
        r.Name("AnimatorState")
            .Field("name", &AnimatorState::name)
            .Field("length", &AnimatorState::length)
            .Field("loop", &AnimatorState::loop)
            .Field("events", &AnimatorState::events)
            .Field("next", &AnimatorState::next)
            .Field("tracks", &AnimatorState::tracks);
    }
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1;

    // Plays a state from its start, even when it is already playing: its time-0 events fire
    // and its tracks take their first keys at once.
    void Play(const std::string& state);
    // Plays a state unless it is the one playing now.
    void PlayIfNotPlaying(const std::string& state);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state playing, or the default state about to replay after the object was shown again.
    const std::string& state() const { return replayPending_ ? defaultState : current_; }
    float stateTime() const { return replayPending_ ? 0.0f : stateTime_; }

    void Start() override;
    void Update() override;
    // Showing the object again replays the default state from its start, with its events;
    // switching only the animator off and on resumes where it stood.
    void OnEnable() override;
    void OnDisable() override;
    static void Declare(TypeBuilder<Animator>& d);

private:
    const AnimatorState* Find(const std::string& name) const;
    void Advance(float step);
    void Sample(const AnimatorState& state, float time);
    std::string current_;
    float stateTime_ = 0;
    unsigned plays_ = 0;  // counts Play calls, so that an event that restarts the state is noticed
    bool replayPending_ = false;
    bool hiddenSinceEnabled_ = false;
    std::map<std::string, bool> bools_;
};

// The older single-clip animation component: only its enabled flag matters to the game.
class Animation : public Component {
public:
    std::string clip;
    static void Declare(TypeBuilder<Animation>& d) { d.Field("clip", &Animation::clip); }
};

}  // namespace quill
