// The four-legged kinds: the horse, and the stag, wolf and boar of the care levels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "look/MeshParts.h"
#include "platform/media/MeshKinds.h"

namespace quill::look {
namespace {

struct QuadBody {
    float legTop, upper, lower, hoof, legRadius;
    glm::vec3 body;  // ellipsoid size, centred at (0, bodyY, 0)
    float bodyY, frontZ, hindZ, halfWidth;
    glm::vec3 neckBase;
    float neckLength, neckRadius, neckAngle;
    float headLength, headRadius, headAngle;
    glm::vec3 tailBase;
    float tailLength, tailRadius;
    Paint coat, mane, hoofPaint;
};

struct QuadPose {
    float upper[4] = {0, 0, 0, 0}, lower[4] = {0, 0, 0, 0};  // LF, RF, LH, RH, degrees
    float neck = 0, head = 0;                                // degrees added to the rest angles
    float tail = 0, tailSwing = 0;                           // tail lift and sideways swing
    float pitch = 0, lift = 0, roll = 0;                     // whole body
    float pivotZ = 0;                                        // where the pitch turns about
    float ears = 0;                                          // laid back by degrees
    float mouth = 0;                                         // jaw open (wolf, boar)
    float wingsOpen = 0;                                     // a winged horse's wings: 0 folded, 1 spread
    float wingBeat = 0;                                      // their stroke, degrees above the level
};

const QuadBody kHorse{1.05f,
                      0.5f,
                      0.45f,
                      0.1f,
                      0.085f,
                      {0.62f, 0.7f, 1.75f},
                      1.28f,
                      0.62f,
                      -0.6f,
                      0.19f,
                      {0, 1.45f, 0.72f},
                      0.78f,
                      0.2f,
                      52,
                      0.62f,
                      0.13f,
                      -42,
                      {0, 1.45f, -0.86f},
                      0.75f,
                      0.07f,
                      Paint::Tinted(),
                      Paint::Fixed({0.16f, 0.11f, 0.08f}),
                      kHoof};
const QuadBody kStag{0.9f,
                     0.45f,
                     0.42f,
                     0.06f,
                     0.055f,
                     {0.48f, 0.55f, 1.35f},
                     1.12f,
                     0.48f,
                     -0.46f,
                     0.15f,
                     {0, 1.25f, 0.55f},
                     0.55f,
                     0.12f,
                     60,
                     0.42f,
                     0.1f,
                     -30,
                     {0, 1.25f, -0.68f},
                     0.2f,
                     0.05f,
                     Paint::Tinted(),
                     Paint::Fixed({0.92f, 0.88f, 0.8f}),
                     kHoof};
const QuadBody kWolf{0.55f,
                     0.28f,
                     0.25f,
                     0.04f,
                     0.045f,
                     {0.36f, 0.42f, 1.05f},
                     0.72f,
                     0.36f,
                     -0.36f,
                     0.11f,
                     {0, 0.8f, 0.42f},
                     0.3f,
                     0.12f,
                     35,
                     0.38f,
                     0.09f,
                     -12,
                     {0, 0.8f, -0.52f},
                     0.5f,
                     0.07f,
                     Paint::Tinted(),
                     Paint::Fixed({0.85f, 0.84f, 0.8f}),
                     Paint::Fixed({0.2f, 0.2f, 0.2f})};
const QuadBody kBoar{0.42f,
                     0.22f,
                     0.18f,
                     0.04f,
                     0.06f,
                     {0.62f, 0.68f, 1.3f},
                     0.72f,
                     0.42f,
                     -0.42f,
                     0.17f,
                     {0, 0.78f, 0.55f},
                     0.22f,
                     0.24f,
                     10,
                     0.45f,
                     0.16f,
                     -25,
                     {0, 0.8f, -0.65f},
                     0.22f,
                     0.03f,
                     Paint::Tinted(),
                     Paint::Fixed({0.15f, 0.12f, 0.1f}),
                     Paint::Fixed({0.15f, 0.12f, 0.1f})};

// The horse's gait follows its animator's state; without one, its speed.
Gait HorseGait(const std::string& state, float speed) {
    if (state == "H_Walk") return Gait::Walk;
    if (state == "H_Canter") return Gait::Canter;
    if (state == "H_Gallop") return Gait::Gallop;
    if (!state.empty() && state != "H_Idle") return Gait::Stand;
    if (speed < 0.4f) return Gait::Stand;
    return speed < 3.5f ? Gait::Walk : speed < 8.0f ? Gait::Canter : Gait::Gallop;
}

// The wild animals walk, or canter when they walk fast, and stand in any other state.
Gait AnimalGait(const std::string& state, float speed) {
    if (state == "A_Walk") return speed > 4.0f ? Gait::Canter : Gait::Walk;
    if (!state.empty()) return Gait::Stand;
    if (speed < 0.3f) return Gait::Stand;
    return speed < 4.0f ? Gait::Walk : Gait::Canter;
}

// Angles of one leg at gait phase q: the hoof on the ground for the `stance` part of the cycle,
// swept back under the body; then lifted (the lower segment folding back) and carried forward.
void LegAt(float q, float stance, float amp, float flex, float& upper, float& lower) {
    q -= std::floor(q);
    if (q < stance) {
        const float t = q / stance;
        upper = amp * (1 - 2 * t);
        lower = -4;
    } else {
        const float t = (q - stance) / (1 - stance);
        upper = -amp + 2 * amp * Smooth(t);
        lower = -flex * std::sin(kPi * t);
    }
}

void Gallop(QuadPose& p, Gait gait, float cycle, float scale) {
    // Phase offsets of LF, RF, LH, RH.
    static const float walk[4] = {0.25f, 0.75f, 0.0f, 0.5f};
    static const float canter[4] = {0.55f, 0.3f, 0.3f, 0.0f};
    static const float gallop[4] = {0.6f, 0.5f, 0.1f, 0.0f};
    const float* offsets = gait == Gait::Walk ? walk : gait == Gait::Canter ? canter : gallop;
    const float stance = gait == Gait::Walk ? 0.62f : gait == Gait::Canter ? 0.45f : 0.36f;
    const float amp = (gait == Gait::Walk ? 20.0f : gait == Gait::Canter ? 28.0f : 36.0f) * scale;
    const float flex = gait == Gait::Walk ? 45.0f : gait == Gait::Canter ? 75.0f : 95.0f;
    for (int i = 0; i < 4; ++i) LegAt(cycle + offsets[i], stance, amp, flex, p.upper[i], p.lower[i]);
    const float w = 2 * kPi * cycle;
    if (gait == Gait::Walk) {
        p.neck = 3 * std::sin(2 * w);
        p.lift = 0.015f * std::sin(2 * w);
    } else {
        p.pitch = (gait == Gait::Canter ? 3.0f : 4.0f) * std::sin(w);
        p.lift = (gait == Gait::Canter ? 0.06f : 0.09f) * std::max(0.0f, std::sin(w));
        p.neck = (gait == Gait::Canter ? 6.0f : 4.0f) * std::sin(w + 1.2f) - 8;
        p.tail = gait == Gait::Gallop ? 35.0f : 20.0f;
    }
}

void Tuck(QuadPose& p, float amount) {
    for (int i = 0; i < 2; ++i) p.upper[i] = 55 * amount, p.lower[i] = -120 * amount;
    for (int i = 2; i < 4; ++i) p.upper[i] = -50 * amount, p.lower[i] = -80 * amount;
}

// The wings spread over the first half second of flight and fold in the first half second
// after it (the fall to the ground). In the air they beat with the climb: quick deep strokes
// going up, a steady stroke in level flight, held out in a glide coming down.
void Wings(QuadPose& p, const Pose& in) {
    constexpr float kOpening = 0.5f;
    if (in.state == "H_Fly") {
        p.wingsOpen = Smooth(std::clamp(in.stateAge / kOpening, 0.0f, 1.0f));
        const float climbing = std::clamp(in.climb / 3.0f, 0.0f, 1.0f);
        const float gliding = std::clamp(-in.climb / 2.0f, 0.0f, 1.0f);
        const float level = 1 - climbing - gliding;
        const float t = in.time;
        const float beat = level * 26 * std::sin(t * 2 * kPi * 1.3f) + climbing * 42 * std::sin(t * 2 * kPi * 2.4f) +
                           gliding * (8 + 3 * std::sin(t * 2 * kPi * 0.4f));
        p.wingBeat = beat * p.wingsOpen;
    } else if (in.previousState == "H_Fly") {
        p.wingsOpen = 1 - Smooth(std::clamp(in.stateAge / kOpening, 0.0f, 1.0f));
    }
}

QuadPose HorsePose(const Pose& in) {
    QuadPose p;
    const float t = in.time, st = in.stateTime;
    const std::string& s = in.state;
    const Gait gait = HorseGait(s, in.speed);
    p.tailSwing = 6 * std::sin(t * 1.7f);
    Wings(p, in);
    if (s == "H_Jump_Canter") {
        const float k = std::clamp(st / 0.9f, 0.0f, 1.0f);
        Tuck(p, std::sin(kPi * k));
        p.pitch = 14 * std::cos(kPi * k);
        p.tail = 30;
        p.neck = -6;
    } else if (s == "H_Fly") {
        Tuck(p, 0.85f);
        const float paddle = std::sin(t * 3.0f);
        for (int i = 0; i < 4; ++i) p.upper[i] += 8 * paddle * (i < 2 ? 1.0f : -1.0f);
        p.tail = 40;
        p.neck = -4 + 3 * std::sin(t * 1.5f);
        p.lift = 0.05f * std::sin(t * 2.0f);
    } else if (s == "H_Drink" || s == "H_Eat") {
        p.neck = -112;
        p.head = 68 + (s == "H_Eat" ? 6 * std::sin(t * 5.0f) : 2 * std::sin(t * 2.0f));
        p.upper[0] = 6, p.upper[1] = -4;  // front legs a little apart
        p.tail = -4;
    } else if (s == "H_Attack_Front_Legs") {
        // Rears up on the hind legs and strikes with the front ones.
        const float k = std::clamp(st / 0.35f, 0.0f, 1.0f);
        p.pitch = 38 * Smooth(k);
        p.pivotZ = -0.6f;
        for (int i = 2; i < 4; ++i) p.upper[i] = 4 - p.pitch, p.lower[i] = -6;
        const float strike = std::sin(st * 9.0f);
        p.upper[0] = 45 + 35 * strike, p.lower[0] = -100 + 30 * strike;
        p.upper[1] = 45 - 35 * strike, p.lower[1] = -100 - 30 * strike;
        p.neck = 12, p.head = 10, p.tail = -10, p.ears = 40;
    } else if (s == "H_Idle_Decline") {
        p.neck = -48 + 2 * std::sin(t * 0.8f);
        p.head = 15;
        p.tail = -8;
        p.ears = 55;
        p.lift = -0.02f + 0.008f * std::sin(t * 1.2f);
        p.tailSwing *= 0.3f;
    } else if (gait != Gait::Stand) {
        Gallop(p, gait, in.cycle, 1);
    } else {
        // Standing: breathing, a slow look around and a swish of the tail.
        p.lift = 0.01f * std::sin(t * 1.6f);
        p.neck = 4 * std::sin(t * 0.5f);
        p.head = 3 * std::sin(t * 0.7f + 1);
        p.upper[3] = 3, p.lower[3] = -12;  // resting a hind leg
    }
    return p;
}

QuadPose AnimalPose(const std::string& kind, const Pose& in) {
    QuadPose p;
    const float t = in.time, st = in.stateTime;
    p.tailSwing = (kind == "wolf" ? 10.0f : 4.0f) * std::sin(t * 2.3f);
    if (in.state == "A_Death") {
        const float k = std::clamp(st / 0.6f, 0.0f, 1.0f);
        p.roll = 88 * Smooth(k);
        p.lift = 0;
        for (int i = 0; i < 4; ++i) p.upper[i] = (i < 2 ? 25.0f : -20.0f) * k, p.lower[i] = -25 * k;
        p.neck = -20 * k, p.head = -10 * k;
        p.tailSwing = 0;
        return p;
    }
    if (in.state == "A_Attack") {
        const float w = std::sin(st * 7.0f);
        if (kind == "wolf") {
            // A lunge with the jaws open.
            p.pitch = 12 + 10 * w;
            p.pivotZ = -0.3f;
            p.upper[0] = p.upper[1] = 40 + 20 * w;
            p.lower[0] = p.lower[1] = -50;
            p.upper[2] = p.upper[3] = 20;
            p.neck = 10, p.head = 8 * w, p.mouth = 25 + 10 * w, p.ears = 30;
        } else {
            // Head down and a butt: antlers and tusks forward.
            p.neck = kind == "stag" ? -55 + 12 * w : -15 + 8 * w;
            p.head = kind == "stag" ? 15 : 0;
            p.lift = 0.03f * w;
            p.upper[0] = p.upper[1] = -12 + 6 * w;
            p.upper[2] = p.upper[3] = 12;
            if (kind == "boar") p.mouth = 15;
        }
        return p;
    }
    const Gait gait = AnimalGait(in.state, in.speed);
    if (gait != Gait::Stand) {
        Gallop(p, gait, in.cycle, kind == "boar" ? 0.8f : 1.0f);
        p.tail = kind == "wolf" ? 10.0f : 0.0f;
    } else {
        p.lift = 0.008f * std::sin(t * 1.8f);
        p.neck = 5 * std::sin(t * 0.6f);
    }
    return p;
}

// A box spanning `along` from `from`, `width` wide across `across` and `thickness` through the
// normal of the two.
glm::mat4 Slab(glm::vec3 from, glm::vec3 along, glm::vec3 across, float length, float width, float thickness) {
    const glm::vec3 a = glm::normalize(along);
    const glm::vec3 n = glm::normalize(glm::cross(across, a));
    const glm::vec3 c = glm::cross(a, n);
    glm::mat4 m(1);
    m[0] = glm::vec4(a * length, 0);
    m[1] = glm::vec4(n * thickness, 0);
    m[2] = glm::vec4(c * width, 0);
    m[3] = glm::vec4(from + a * (length * 0.5f) + c * (width * 0.5f), 1);
    return m;
}

// Two feathered wings rooted at the withers. Folded, they lie back along the flanks with the
// feathers hanging down; spread, they reach out sideways with the feathers trailing behind,
// the hand swinging further than the arm on each stroke.
void BuildWings(const QuadBody& b, const QuadPose& p, const std::function<glm::mat4(const glm::mat4&)>& at,
                MeshData& m) {
    const Paint feathers = Paint::Fixed({0.95f, 0.94f, 0.9f});
    const Paint tips = Paint::Fixed({0.84f, 0.84f, 0.82f});
    const float o = p.wingsOpen;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 root(side * b.halfWidth * 1.2f, b.bodyY + b.body.y * 0.4f, b.frontZ * 0.5f);
        const glm::vec3 foldedAlong = glm::normalize(glm::vec3(side * 0.1f, 0.12f, -1));
        const glm::vec3 foldedAcross = glm::normalize(glm::vec3(side * 0.5f, -1, 0));
        auto spread = [&](float beat) {
            return glm::normalize(glm::vec3(side * std::cos(Rad(beat)), std::sin(Rad(beat)), -0.12f));
        };
        const glm::vec3 across = glm::normalize(glm::mix(foldedAcross, glm::vec3(side * 0.05f, -0.5f, -1), o));
        const glm::vec3 arm = glm::normalize(glm::mix(foldedAlong, spread(p.wingBeat), o));
        const glm::vec3 hand = glm::normalize(glm::mix(foldedAlong, spread(p.wingBeat * 1.5f), o));
        const float armLength = 0.4f + 0.5f * o, handLength = 0.45f + 0.75f * o;
        const glm::vec3 elbow = root + arm * armLength, tip = elbow + hand * handLength;
        m.Frustum(at(Segment(root, elbow)), feathers, 0.06f, 0.045f, 5);
        m.Frustum(at(Segment(elbow, tip)), feathers, 0.045f, 0.02f, 5);
        m.Box(at(Slab(root, arm, across, armLength, 0.4f + 0.2f * o, 0.035f)), feathers);
        m.Box(at(Slab(elbow, hand, across, handLength, 0.45f, 0.03f)), feathers);
        // The long flight feathers fan out from the hand.
        for (int k = 0; k < 3; ++k) {
            const float f = 0.3f + 0.25f * float(k);
            const glm::vec3 from = elbow + hand * (handLength * (0.45f + 0.2f * float(k)));
            m.Box(at(Slab(from, glm::mix(hand, across, f), across, 0.32f + 0.2f * o, 0.12f, 0.025f)), tips);
        }
    }
}

void BuildQuadruped(const std::string& kind, const QuadBody& b, const QuadPose& p, MeshData& m) {
    // Body space first; the root frame lifts, pitches (about pivotZ) and rolls everything.
    glm::mat4 root = glm::translate(glm::mat4(1), {0, p.lift, 0});
    if (p.roll != 0) {
        root = glm::translate(root, {0, b.body.x * 0.5f, 0});
        root = glm::rotate(root, Rad(p.roll), {0, 0, 1});
        root = glm::translate(root, {0, -b.legTop * 0.98f, 0});
    }
    // Pitching turns about the hips' line, so legs kept upright stay on the ground.
    root = glm::translate(root, {0, b.legTop, p.pivotZ});
    root = glm::rotate(root, Rad(-p.pitch), {1, 0, 0});
    root = glm::translate(root, {0, -b.legTop, -p.pivotZ});
    auto At = [&](const glm::mat4& local) { return root * local; };

    // Barrel, chest and haunches.
    m.Ellipsoid(At(Place({0, b.bodyY, 0}, {}, b.body)), b.coat, 10, 6);
    m.Ellipsoid(
        At(Place({0, b.bodyY + b.body.y * 0.04f, b.body.z * 0.3f}, {}, b.body * glm::vec3(1.02f, 1.02f, 0.55f))),
        b.coat, 8, 5);
    m.Ellipsoid(
        At(Place({0, b.bodyY + b.body.y * 0.06f, -b.body.z * 0.3f}, {}, b.body * glm::vec3(1.04f, 1.0f, 0.55f))),
        b.coat, 8, 5);

    // Legs: upper, lower and hoof.
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * b.halfWidth;
        const glm::vec3 hip(x, b.legTop, front ? b.frontZ : b.hindZ);
        const glm::vec3 knee = hip + Down(p.upper[i]) * b.upper;
        const glm::vec3 foot = knee + Down(p.upper[i] + p.lower[i]) * b.lower;
        const glm::vec3 toe = foot + Down(p.upper[i] + p.lower[i]) * b.hoof;
        m.Frustum(At(Segment(hip + glm::vec3(0, 0.12f, 0), knee)), b.coat, b.legRadius * 1.5f, b.legRadius, 6);
        m.Ellipsoid(At(Place(knee, {}, glm::vec3(b.legRadius * 2.1f))), b.coat, 6, 4);
        m.Frustum(At(Segment(knee, foot)), b.coat, b.legRadius * 0.95f, b.legRadius * 0.8f, 6);
        m.Frustum(At(Segment(foot, toe)), b.hoofPaint, b.legRadius * 0.9f, b.legRadius * 1.15f, 6);
    }

    // Neck and head.
    const float neckAngle = b.neckAngle + p.neck;
    const glm::vec3 neckEnd = b.neckBase + Pitch(neckAngle) * b.neckLength;
    m.Frustum(At(Segment(b.neckBase - Pitch(neckAngle) * 0.12f, neckEnd)), b.coat, b.neckRadius * 1.45f, b.neckRadius,
              8);
    const float headAngle = neckAngle + b.headAngle - b.neckAngle + p.head;
    const glm::vec3 headDir = Pitch(headAngle);
    const glm::vec3 muzzle = neckEnd + headDir * b.headLength;
    m.Ellipsoid(At(Place(neckEnd, {}, glm::vec3(b.neckRadius * 2.1f))), b.coat, 7, 5);
    m.Frustum(At(Segment(neckEnd, muzzle)), b.coat, b.headRadius * 1.25f, b.headRadius * 0.8f, 7);
    m.Ellipsoid(At(Place(muzzle, {}, glm::vec3(b.headRadius * 1.7f))), kind == "horse" ? b.coat : b.mane, 6, 4);
    // Eyes sit on the sides of the head, a third of the way down.
    const glm::vec3 eyeAt = neckEnd + headDir * (b.headLength * 0.28f) + glm::vec3(0, b.headRadius * 0.5f, 0);
    for (float side : {-1.0f, 1.0f})
        m.Ellipsoid(
            At(Place(eyeAt + glm::vec3(side * b.headRadius * 1.15f, 0, 0), {}, glm::vec3(b.headRadius * 0.45f))), kEye,
            5, 3);
    // Ears: two cones on top of the head, laid back by p.ears.
    const glm::vec3 up = glm::normalize(glm::vec3(0, headDir.z, -headDir.y));
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 base = neckEnd + up * b.headRadius * 0.9f + glm::vec3(side * b.headRadius * 0.6f, 0, 0);
        const glm::vec3 dir = glm::normalize(up * std::cos(Rad(p.ears)) - headDir * std::sin(Rad(p.ears)) +
                                             glm::vec3(side * 0.25f, 0, 0));
        const float len = kind == "wolf" ? 0.16f : kind == "boar" ? 0.1f : 0.17f;
        m.Frustum(At(Segment(base, base + dir * len)), b.coat, b.headRadius * 0.38f, 0, 4);
    }
    if (p.mouth > 0) {
        // The lower jaw hangs open below the snout.
        const glm::vec3 jawDir = Pitch(headAngle - p.mouth);
        m.Frustum(At(Segment(neckEnd + headDir * b.headLength * 0.3f - up * b.headRadius * 0.5f,
                             neckEnd + headDir * b.headLength * 0.3f - up * b.headRadius * 0.5f +
                                 jawDir * b.headLength * 0.7f)),
                  b.mane, b.headRadius * 0.6f, b.headRadius * 0.35f, 5);
    }

    // Tail.
    const glm::vec3 tailDir = glm::normalize(
        glm::vec3(std::sin(Rad(p.tailSwing)) * 0.4f, -std::cos(Rad(35 + p.tail)), -std::sin(Rad(35 + p.tail))));
    if (kind == "horse") {
        BuildWings(b, p, At, m);
        m.Frustum(At(Segment(b.tailBase, b.tailBase + tailDir * b.tailLength)), b.mane, b.tailRadius,
                  b.tailRadius * 1.9f, 6);
        // The mane: a crest of boxes along the top of the neck.
        for (int k = 0; k < 4; ++k) {
            const float f = (float(k) + 0.5f) / 4.0f;
            const glm::vec3 at = b.neckBase + Pitch(neckAngle) * (b.neckLength * f) +
                                 glm::normalize(glm::vec3(0, Pitch(neckAngle).z, -Pitch(neckAngle).y)) *
                                     (b.neckRadius * (1.35f - 0.4f * f));
            m.Box(At(Place(at, {-neckAngle, 0, 0}, {0.07f, 0.16f, b.neckLength * 0.3f})), b.mane);
        }
        m.Box(
            At(Place(neckEnd + up * b.headRadius * 1.1f + headDir * 0.06f, {-headAngle, 0, 0}, {0.07f, 0.08f, 0.14f})),
            b.mane);
    } else {
        m.Frustum(At(Segment(b.tailBase, b.tailBase + tailDir * b.tailLength)), kind == "stag" ? b.mane : b.coat,
                  b.tailRadius * 1.2f, kind == "wolf" ? b.tailRadius * 0.5f : 0.0f, 5);
    }
    if (kind == "stag") {
        // Antlers: a beam up and back from each side of the head, with two tines.
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 base = neckEnd + up * b.headRadius * 0.8f + glm::vec3(side * b.headRadius * 0.45f, 0, 0);
            const glm::vec3 beam = glm::normalize(up * 1.0f - headDir * 0.45f + glm::vec3(side * 0.55f, 0, 0));
            const glm::vec3 tip = base + beam * 0.55f;
            const Paint antler = Paint::Fixed({0.86f, 0.8f, 0.66f});
            m.Frustum(At(Segment(base, tip)), antler, 0.025f, 0.012f, 4);
            for (float f : {0.4f, 0.75f}) {
                const glm::vec3 from = base + beam * (0.55f * f);
                m.Frustum(At(Segment(from, from + glm::normalize(headDir + up * 0.8f) * 0.2f)), antler, 0.018f, 0, 4);
            }
        }
    }
    if (kind == "boar") {
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 base = muzzle - headDir * 0.08f + glm::vec3(side * b.headRadius * 0.8f, -0.03f, 0);
            m.Frustum(At(Segment(base, base + glm::normalize(headDir * 0.5f + up) * 0.12f)),
                      Paint::Fixed({0.95f, 0.93f, 0.85f}), 0.02f, 0, 4);
        }
        // A bristly ridge along the back.
        m.Box(At(Place({0, b.bodyY + b.body.y * 0.48f, 0.05f}, {}, {0.08f, 0.1f, b.body.z * 0.7f})), b.mane);
    }
    if (kind == "wolf") {
        // A pale chest ruff.
        m.Ellipsoid(At(Place(b.neckBase + glm::vec3(0, -0.08f, 0.05f), {}, {0.3f, 0.34f, 0.3f})), b.mane, 6, 4);
    }
}

// Strides scale with the animal's size; a horse's walk covers 1.9 m a cycle.
GaitTable Strides(float scale, Gait (*choose)(const std::string&, float)) {
    return {.choose = choose, .stride = {1.5f * scale, 1.9f * scale, 3.2f * scale, 4.6f * scale}};
}

void Animal(const char* name, glm::vec3 color, const QuadBody& body, float strideScale) {
    const std::string kind = name;
    RegisterMeshKind({.name = name,
                      .posed = true,
                      .defaultColor = color,
                      .build = [kind, &body](const Pose& pose, int,
                                             MeshData& m) { BuildQuadruped(kind, body, AnimalPose(kind, pose), m); },
                      .gait = Strides(strideScale, AnimalGait)});
}

const bool kRegistered = [] {
    RegisterMeshKind(
        {.name = "horse",
         .posed = true,
         .defaultColor = {0.55f, 0.36f, 0.22f},
         .build = [](const Pose& pose, int, MeshData& m) { BuildQuadruped("horse", kHorse, HorsePose(pose), m); },
         .gait = Strides(1.0f, HorseGait)});
    Animal("stag", {0.58f, 0.4f, 0.24f}, kStag, 0.8f);
    Animal("wolf", {0.5f, 0.5f, 0.52f}, kWolf, 0.55f);
    Animal("boar", {0.33f, 0.25f, 0.2f}, kBoar, 0.45f);
    return true;
}();

}  // namespace
}  // namespace quill::look
