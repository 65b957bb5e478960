/*
 * Plays keyframed states on game objects: reads keys and property names, interpolates between
 * keys, and writes the results to transforms, UI elements or component fields. Each frame Update
 * hands a scaled time step to Advance, which moves the state's clock, samples the tracks and
 * invokes the events passed on the way. Play begins a state and raises the plays_ counter. An
 * event can play another state or destroy the animator, so the code checks a saved id and that
 * counter before it goes on with the state it was working on.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/ui/Ui.h"

namespace quill {

QUILL_COMPONENT(Animator)
QUILL_COMPONENT(Animation)

// Keys

Value Codec<AnimationKey>::Get(const AnimationKey& k) {
    Value value;
    // Gives back only as many numbers as the key holds, so the result has the form that Set
    // accepts.
    switch (k.size) {
        case 1: value = double(k.value.x); break;
        case 2: value = glm::vec2(k.value); break;
        case 3: value = glm::vec3(k.value); break;
        default: value = k.value; break;
    }
    return ValueList{double(k.time), value};
}

// Returns an empty string on success and an error text otherwise. Components not given become 0,
// and size records how many were given; Apply uses it to tell an even scale or an rgb colour from
// a full vector.
std::string Codec<AnimationKey>::Set(AnimationKey& k, const Value& v) {
    auto* list = v.As<ValueList>();
    if (!list || list->size() != 2 || !(*list)[0].IsNumber()) return detail::Expected("[time, value]", v.KindName());
    const Value& value = (*list)[1];
    k.time = float((*list)[0].Number());
    if (value.IsNumber()) {
        k.value = glm::vec4(float(value.Number()), 0, 0, 0);
        k.size = 1;
    } else if (auto* v2 = value.As<glm::vec2>()) {
        k.value = glm::vec4(*v2, 0, 0);
        k.size = 2;
    } else if (auto* v3 = value.As<glm::vec3>()) {
        k.value = glm::vec4(*v3, 0);
        k.size = 3;
    } else if (auto* v4 = value.As<glm::vec4>()) {
        k.value = *v4;
        k.size = 4;
    } else {
        return detail::Expected("a number or a vector", value.KindName());
    }
    return "";
}

std::string Codec<AnimationKey>::Load(AnimationKey& k, const JsonNode& n, LoadContext&) {
    if (n.kind != JsonNode::Kind::Array || n.items.size() != 2 || !n.items[0].IsNumber())
        return detail::Expected("a key [time, value]", n.KindName());
    k.time = float(n.items[0].AsNumber());
    const JsonNode& value = n.items[1];
    if (value.IsNumber()) {
        k.value = glm::vec4(float(value.AsNumber()), 0, 0, 0);
        k.size = 1;
        return "";
    }
    if (value.kind != JsonNode::Kind::Array || value.items.size() < 2 || value.items.size() > 4)
        return detail::Expected("a number or an array of 2 to 4 numbers", value.KindName());
    // [0.5, [0, 2, 0]] gives time 0.5 and size 3. Components past the end of the array keep what
    // the key held, which is 0 in a new key.
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (!value.items[i].IsNumber()) return detail::Expected("a number", value.items[i].KindName());
        k.value[int(i)] = float(value.items[i].AsNumber());
    }
    k.size = int(value.items.size());
    return "";
}

// Properties

std::string TrackProperty::Parse(const std::string& text) {
    static const std::pair<const char*, Kind> builtins[] = {
        {"localPosition", Kind::LocalPosition},
        {"localEulerAngles", Kind::LocalEulerAngles},
        {"localScale", Kind::LocalScale},
        {"anchoredPosition", Kind::AnchoredPosition},
        {"color", Kind::Color},
        {"alpha", Kind::Alpha},
        {"fillAmount", Kind::FillAmount},
    };
    for (auto& [n, k] : builtins)
        if (text == n) {
            name = text;
            kind = k;
            // Cleared so that a property parsed again keeps no pointers from an earlier Type.field
            // name.
            type = nullptr;
            field = nullptr;
            return "";
        }
    const auto dot = text.find('.');
    if (dot == std::string::npos)
        return fmt::format(
            "'{}' cannot be animated (localPosition, localEulerAngles, localScale, anchoredPosition, "
            "color, alpha, fillAmount or Type.field)",
            text);
    const ComponentType* t = ComponentType::Find(text.substr(0, dot));
    if (!t) return fmt::format("unknown component type '{}'", text.substr(0, dot));
    const FieldInfo* f = t->FindField(text.substr(dot + 1));
    if (!f) return fmt::format("{} has no field '{}'", t->name, text.substr(dot + 1));
    const std::string typeName = f->typeName();
    // rfind from position 0 matches only a prefix, so any type name that begins with "vector"
    // passes.
    if (typeName != "float" && typeName != "int" && typeName.rfind("vector", 0) != 0)
        return fmt::format("{} is a {} field; only numbers and vectors can be animated", text, typeName);
    // Reached only when all checks have passed, so a refused name leaves the property as it was.
    name = text;
    kind = Kind::Field;
    type = t;
    field = f;
    return "";
}

std::string Codec<TrackProperty>::Set(TrackProperty& p, const Value& v) {
    auto* s = v.As<std::string>();
    if (!s) return detail::Expected("a property name", v.KindName());
    return p.Parse(*s);
}

std::string Codec<TrackProperty>::Load(TrackProperty& p, const JsonNode& n, LoadContext&) {
    if (n.kind != JsonNode::Kind::String) return detail::Expected("a property name", n.KindName());
    return p.Parse(std::string(n.text));
}

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    // Finds the first key at or after the time, which relies on the keys being in time order. With
    // keys 0 at time 0 and 10 at time 2, time 0.5 gives t = 0.25 and the value 2.5.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        // Two keys at the same time after the first make a jump: exactly at that time the earlier
        // one counts, just after it the later one.
        if (time <= b.time) {
            const float span = b.time - a.time;
            const float t = span > 0 ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

namespace {

// Writes one sampled value to the object. When the object lacks the component that the property
// needs, nothing is written.
void Apply(GameObject& o, const TrackProperty& p, glm::vec4 v, int size) {
    using K = TrackProperty::Kind;
    switch (p.kind) {
        case K::LocalPosition: o.transform().SetLocalPosition(glm::vec3(v)); return;
        case K::LocalEulerAngles: o.transform().SetLocalEulerAngles(glm::vec3(v)); return;
        case K::LocalScale:
            // One number scales evenly.
            o.transform().SetLocalScale(size == 1 ? glm::vec3(v.x) : glm::vec3(v));
            return;
        case K::AnchoredPosition:
            if (auto* rt = o.GetComponent<RectTransform>()) rt->anchoredPosition = glm::vec2(v);
            return;
        case K::Color:
            if (auto* g = o.GetComponent<Graphic>()) {
                if (size == 3)
                    g->color = glm::vec4(glm::vec3(v), g->color.a);  // rgb keys keep the alpha
                else
                    g->color = v;
            }
            return;
        case K::Alpha:
            if (auto* g = o.GetComponent<Graphic>()) g->color.a = v.x;
            return;
        case K::FillAmount:
            if (auto* img = o.GetComponent<Image>()) img->SetFillAmount(v.x);
            return;
        case K::Field: {
            Component* c = o.GetComponent(*p.type);
            if (!c) return;
            const std::string typeName = p.field->typeName();
            Value value;
            if (typeName == "float")
                value = double(v.x);
            else if (typeName == "int")
                value = std::int64_t(std::lround(v.x));
            else if (typeName == "vector2")
                value = glm::vec2(v);
            else if (typeName == "vector3")
                value = glm::vec3(v);
            else
                value = v;
            p.field->set(c->type().self(*c), value);
            return;
        }
    }
}

}  // namespace

// The animator

void Animator::Declare(TypeBuilder<Animator>& d) {
    d.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Method("Play", &Animator::Play)
        .Method("PlayIfNotPlaying", &Animator::PlayIfNotPlaying);
}

// The pointer leads into states, so it holds only while that vector is unchanged. Of states with
// the same name the first one wins.
const AnimatorState* Animator::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::OnDisable() {
    // The object left the hierarchy (rather than the animator alone being switched off).
    hiddenSinceEnabled_ = !gameObject().activeInHierarchy();
}

void Animator::OnEnable() {
    // Only marks the replay; Start or the next Update plays it. Until then state() and stateTime()
    // already report the default state at time 0.
    if (hiddenSinceEnabled_ && !defaultState.empty()) replayPending_ = true;
    hiddenSinceEnabled_ = false;
}

void Animator::Start() {
    // A state that was played before Start is kept, since current_ is then no longer empty.
    if ((replayPending_ || current_.empty()) && !defaultState.empty()) Play(defaultState);
}

void Animator::Sample(const AnimatorState& s, float time) {
    if (s.tracks.empty()) return;
    // The id is copied first because writing a field may run code that destroys this animator,
    // after which no member may be read.
    const ComponentId self = id();
    for (auto& track : s.tracks) {
        // A target that has an id but no longer resolves is skipped. Only a target that was never
        // set means the animator's own object.
        GameObject* target = track.target ? track.target.get() : (track.target.id() ? nullptr : &gameObject());
        if (!target || track.keys.empty()) continue;
        // The size of the first key decides for the whole track how its values are applied.
        Apply(*target, track.property, track.Sample(time), track.keys.front().size);
        if (!HandleTable::Resolve(self)) return;
    }
}

void Animator::Play(const std::string& state) {
    const AnimatorState* s = Find(state);
    if (!s) {
        // An unknown name is logged and the current state plays on untouched.
        Engine::Get().platform().Log(
            fmt::format("Animator: state '{}' could not be found on {}", state, PathOf(&gameObject())));
        return;
    }
    replayPending_ = false;
    current_ = state;
    stateTime_ = 0;
    // Set together with the other state fields before anything is sampled or invoked, so an event
    // that calls back sees the new state, and a loop further out notices that the play has
    // changed.
    const unsigned play = ++plays_;
    const ComponentId self = id();
    Sample(*s, 0);
    // Events at time 0 fire with the first frame of the state; one of them may play another.
    for (std::size_t i = 0; i < s->events.size(); ++i) {
        // Checked before s is read again, because s points into the animator's own list.
        if (!HandleTable::Resolve(self) || plays_ != play) return;
        if (s->events[i].time <= 0) s->events[i].call.Invoke();
    }
}

void Animator::PlayIfNotPlaying(const std::string& state) {
    // Asks state() rather than current_: while a replay is pending, a request for the default
    // state is left to that replay, and any other state is played and cancels it.
    if (this->state() != state) Play(state);
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    // find adds no entry, so a name never set reads as false and leaves the map alone.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Update() {
    if (replayPending_) Play(defaultState);
    // A negative speed gives a negative step, which Advance ignores, so states do not run
    // backwards.
    Advance(float(Engine::Get().deltaTime()) * speed);
}

void Animator::Advance(float step) {
    const ComponentId self = id();
    // A chain of states that end at once (length 0) stops after a few hops rather than spin.
    for (int hop = 0; hop < 16 && step >= 0; ++hop) {
        // Looked up anew on each hop, since Play has changed current_ at the end of the hop
        // before.
        const AnimatorState* s = Find(current_);
        if (!s) return;
        const unsigned play = plays_;
        const float before = stateTime_;
        // True while the same play of the state goes on and the animator still exists.
        auto fire = [&](float from, float to) {
            for (std::size_t i = 0; i < s->events.size(); ++i) {
                const AnimationEvent& e = s->events[i];
                // The start is left out and the end included, so an event on the border of two
                // frames fires once. Events at time 0 are left to Play for the same reason.
                if (e.time > from && e.time <= to) {
                    e.call.Invoke();
                    if (!HandleTable::Resolve(self) || plays_ != play) return false;
                }
            }
            return true;
        };
        if (s->loop) {
            // With no length the loop below would never use up t.
            if (s->length <= 0) return;
            float t = before + step, from = before;
            // One pass for each lap completed. With length 1, 0.75 on the clock and a step of 1.5,
            // t is 2.25: events fire for the rest of this lap, for one full lap, then up to 0.25.
            while (t >= s->length) {
                stateTime_ = s->length;
                if (!fire(from, s->length)) return;
                t -= s->length;
                from = -1;  // the next lap starts with its time-0 events
            }
            stateTime_ = t;
            if (t > from && !fire(from, t)) return;
            // Tracks are written once, for the final time, however many laps the step covered.
            Sample(*s, stateTime_);
            return;
        }
        // Once through: hold at the end, or go on to the next state with the time left over.
        const float length = std::max(s->length, 0.0f);
        // A state that has reached its end with nothing to follow writes no more, so other code
        // can move its objects from then on.
        if (before >= length && s->next.empty()) return;
        const float after = std::min(before + step, length);
        stateTime_ = after;
        // Written before the events fire, so their handlers find the objects where this time puts
        // them.
        Sample(*s, after);
        if (!HandleTable::Resolve(self) || plays_ != play) return;
        if (!fire(before, after)) return;
        if (after < length || s->next.empty()) return;
        // The part of the step beyond the end goes to the next state: length 1, clock 0.75 and
        // step 0.5 leave 0.25.
        step = before + step - length;
        // Copied because the name lives in states, which code run by Play could change.
        const std::string next = s->next;
        Play(next);
        // Play raises the counter by exactly one. A different count means that an event played
        // something else or that the next state was not found, and the loop ends.
        if (!HandleTable::Resolve(self) || plays_ != play + 1 || step <= 0) return;
    }
}

}  // namespace quill
