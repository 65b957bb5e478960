#include "platform/media/MeshKinds.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace quill {
namespace {

constexpr float kPi = 3.14159265f;

float Rad(float degrees) { return degrees * kPi / 180.0f; }
float Smooth(float t) { return t * t * (3 - 2 * t); }

// A frame that carries the unit y axis onto the segment from p to q.
glm::mat4 Segment(glm::vec3 p, glm::vec3 q) {
    const glm::vec3 d = q - p;
    const float len = glm::length(d);
    glm::mat4 m = glm::translate(glm::mat4(1), p);
    if (len < 1e-6f) return glm::scale(m, glm::vec3(1, 0, 1));
    const glm::vec3 dir = d / len;
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
    const float s = glm::length(axis), c = dir.y;
    if (s > 1e-6f)
        m = glm::rotate(m, std::atan2(s, c), axis / s);
    else if (c < 0)
        m = glm::rotate(m, kPi, glm::vec3(1, 0, 0));
    return glm::scale(m, glm::vec3(1, len, 1));
}

// A direction in the yz plane, `degrees` above the horizontal, pointing forward (+z).
glm::vec3 Pitch(float degrees) { return {0, std::sin(Rad(degrees)), std::cos(Rad(degrees))}; }
// A leg direction: straight down swung forward by `degrees`.
glm::vec3 Down(float degrees) { return {0, -std::cos(Rad(degrees)), std::sin(Rad(degrees))}; }

const Paint kHoof = Paint::Fixed({0.18f, 0.15f, 0.13f});
const Paint kDark = Paint::Fixed({0.12f, 0.09f, 0.07f});
const Paint kEye = Paint::Fixed({0.05f, 0.05f, 0.05f});
const Paint kWood = Paint::Fixed({0.52f, 0.36f, 0.22f});
const Paint kDarkWood = Paint::Fixed({0.36f, 0.24f, 0.15f});
const Paint kStone = Paint::Fixed({0.58f, 0.58f, 0.56f});
const Paint kWhite = Paint::Fixed({0.95f, 0.95f, 0.93f});
const Paint kRed = Paint::Fixed({0.80f, 0.18f, 0.14f});
const Paint kGlass = Paint::Fixed({0.45f, 0.62f, 0.78f});
const Paint kSkin = Paint::Fixed({0.93f, 0.76f, 0.62f});
const Paint kWater = Paint::Tinted({1, 1, 1});

// --- four-legged animals -------------------------------------------------------------------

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

QuadPose HorsePose(const Pose& in) {
    QuadPose p;
    const float t = in.time, st = in.stateTime;
    const std::string& s = in.state;
    const Gait gait = GaitFor("horse", s, in.speed);
    p.tailSwing = 6 * std::sin(t * 1.7f);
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
    const Gait gait = GaitFor(kind, in.state, in.speed);
    if (gait != Gait::Stand) {
        Gallop(p, gait, in.cycle, kind == "boar" ? 0.8f : 1.0f);
        p.tail = kind == "wolf" ? 10.0f : 0.0f;
    } else {
        p.lift = 0.008f * std::sin(t * 1.8f);
        p.neck = 5 * std::sin(t * 0.6f);
    }
    return p;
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

// --- people --------------------------------------------------------------------------------

struct PersonPose {
    float hip[2] = {0, 0}, knee[2] = {0, 0}, shoulder[2] = {0, 0}, elbow[2] = {0, 0};
    float spread = 0;  // thighs apart, degrees
    float bob = 0, lean = 0;
    bool seated = false;
};

PersonPose PersonPoseFor(const Pose& in) {
    PersonPose p;
    const std::string& s = in.state;
    const bool sitting = s.find("Sit") != std::string::npos;
    const bool walking =
        !sitting && (s == "R_Walk" || (s != "R_Idle" && in.speed > 0.3f) || (s.empty() && in.speed > 0.3f));
    if (sitting) {
        p.seated = true;
        for (int i = 0; i < 2; ++i) p.hip[i] = 70, p.knee[i] = 75, p.shoulder[i] = 35, p.elbow[i] = 55;
        p.spread = 28;
        p.bob = 0.02f * std::sin(in.time * 4.0f) * std::min(1.0f, in.speed / 3.0f);
        p.lean = 6;
    } else if (walking) {
        const float w = 2 * kPi * in.cycle;
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? 1.0f : -1.0f;
            p.hip[i] = 25 * std::sin(w) * side;
            p.knee[i] = 35 * std::max(0.0f, std::sin(w + side * 1.6f)) + 5;
            p.shoulder[i] = -22 * std::sin(w) * side;
            p.elbow[i] = 20;
        }
        p.bob = 0.03f * std::abs(std::sin(w));
    } else {
        for (int i = 0; i < 2; ++i) p.shoulder[i] = 4, p.elbow[i] = 8;
        p.bob = 0.006f * std::sin(in.time * 1.5f);
    }
    return p;
}

// A 1.75 m person, origin at the feet; seated, the seat is just above the origin.
void BuildPerson(const Pose& in, bool rider, int variant, MeshData& m) {
    const PersonPose p = PersonPoseFor(in);
    const Paint shirt = Paint::Tinted();
    static const glm::vec3 trousers[3] = {{0.22f, 0.26f, 0.4f}, {0.35f, 0.27f, 0.2f}, {0.25f, 0.25f, 0.25f}};
    const Paint legs = Paint::Fixed(rider ? glm::vec3(0.85f, 0.8f, 0.68f) : trousers[variant % 3]);
    const Paint boots = kDark;
    // Seated, the seat is a hand's width above the origin, so a rider placed 1.5 m above a
    // horse's origin sits on its back rather than in it.
    const float hipY = p.seated ? 0.12f : 0.92f;
    const glm::vec3 pelvis(0, hipY + p.bob, 0);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const glm::vec3 hip = pelvis + glm::vec3(side * 0.1f, 0, 0);
        glm::vec3 thigh = Down(p.hip[i]);
        thigh.x = side * std::sin(Rad(p.spread));
        thigh = glm::normalize(thigh);
        const glm::vec3 knee = hip + thigh * 0.45f;
        const glm::vec3 shin = Down(p.hip[i] - p.knee[i] - (p.seated ? 10.0f : 0.0f));
        const glm::vec3 ankle = knee + shin * 0.42f;
        m.Frustum(Segment(hip + glm::vec3(0, 0.04f, 0), knee), legs, 0.085f, 0.065f, 6);
        m.Frustum(Segment(knee, ankle), boots, 0.06f, 0.055f, 6);
        m.Box(Place(ankle + glm::vec3(0, -0.03f, 0.06f), {0, 0, 0}, {0.11f, 0.07f, 0.24f}), boots);
    }
    glm::mat4 torso = glm::translate(glm::mat4(1), pelvis);
    torso = glm::rotate(torso, Rad(p.lean), {1, 0, 0});
    auto T = [&](glm::vec3 v) { return glm::vec3(torso * glm::vec4(v, 1)); };
    m.Frustum(torso * Segment({0, -0.02f, 0}, {0, 0.55f, 0}) * glm::scale(glm::mat4(1), {1, 1, 0.7f}), shirt, 0.16f,
              0.19f, 8);
    m.Ellipsoid(torso * Place({0, 0.55f, 0}, {}, {0.4f, 0.14f, 0.26f}), shirt, 8, 4);
    m.Frustum(torso * Segment({0, 0.58f, 0}, {0, 0.66f, 0}), kSkin, 0.05f, 0.05f, 6);
    const glm::vec3 head = T({0, 0.77f, 0.01f});
    m.Ellipsoid(Place(head, {}, {0.22f, 0.25f, 0.23f}), kSkin, 8, 5);
    for (float side : {-1.0f, 1.0f})
        m.Ellipsoid(Place(head + glm::vec3(side * 0.05f, 0.02f, 0.105f), {}, glm::vec3(0.03f)), kEye, 4, 3);
    // Hat: a brim and a crown.
    const Paint hat = Paint::Fixed(rider ? glm::vec3(0.3f, 0.2f, 0.12f) : glm::vec3(0.55f, 0.45f, 0.3f));
    m.Frustum(Segment(head + glm::vec3(0, 0.07f, 0), head + glm::vec3(0, 0.09f, 0)), hat, 0.2f, 0.2f, 10);
    m.Frustum(Segment(head + glm::vec3(0, 0.09f, 0), head + glm::vec3(0, 0.22f, 0)), hat, 0.12f, 0.1f, 8);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const glm::vec3 shoulder = T({side * 0.21f, 0.52f, 0});
        const glm::vec3 elbow = shoulder + glm::normalize(Down(p.shoulder[i]) + glm::vec3(side * 0.12f, 0, 0)) * 0.28f;
        const glm::vec3 wrist = elbow + Down(p.shoulder[i] + p.elbow[i]) * 0.26f;
        m.Frustum(Segment(shoulder, elbow), shirt, 0.06f, 0.05f, 6);
        m.Frustum(Segment(elbow, wrist), shirt, 0.05f, 0.045f, 6);
        m.Ellipsoid(Place(wrist + Down(p.shoulder[i] + p.elbow[i]) * 0.04f, {}, glm::vec3(0.08f)), kSkin, 5, 3);
    }
}

// --- the cart ------------------------------------------------------------------------------

void BuildCart(const Pose& in, MeshData& m) {
    const Paint body = Paint::Tinted();
    const float radius = 0.5f;
    const float turn = in.distance / radius;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 hub(side * 0.86f, radius, 0);
        glm::mat4 wheel = glm::translate(glm::mat4(1), hub);
        wheel = glm::rotate(wheel, turn, {1, 0, 0});
        m.Torus(wheel * glm::rotate(glm::mat4(1), kPi / 2, {0, 1, 0}), kDarkWood, radius - 0.05f, 0.05f, 14, 4);
        for (int k = 0; k < 6; ++k)
            m.Box(wheel * glm::rotate(glm::mat4(1), float(k) * kPi / 6, {1, 0, 0}) *
                      glm::scale(glm::mat4(1), {0.05f, (radius - 0.05f) * 2, 0.06f}),
                  kWood);
        m.Frustum(wheel * Segment({-0.09f, 0, 0}, {0.09f, 0, 0}), kDark, 0.09f, 0.09f, 6);
    }
    m.Frustum(Segment({-0.8f, radius, 0}, {0.8f, radius, 0}), kDark, 0.04f, 0.04f, 5);
    // The bed with low side boards, and a bench.
    m.Box(Place({0, 0.85f, -0.1f}, {}, {1.4f, 0.1f, 2.0f}), body);
    for (float side : {-1.0f, 1.0f}) {
        m.Box(Place({side * 0.68f, 1.05f, -0.1f}, {}, {0.06f, 0.32f, 2.0f}), body);
        m.Box(Place({0, 1.05f, -0.1f + side * 0.98f}, {}, {1.4f, 0.32f, 0.06f}), body);
    }
    m.Box(Place({0, 1.25f, 0.6f}, {}, {1.3f, 0.08f, 0.4f}), kWood);
    // Shafts run forward to the horse's sides.
    for (float side : {-1.0f, 1.0f}) {
        m.Box(Place({side * 0.45f, 0.92f, 1.8f}, {-5, 0, 0}, {0.08f, 0.08f, 2.4f}), kWood);
    }
    m.Box(Place({0, 0.9f, 1.1f}, {}, {0.98f, 0.07f, 0.07f}), kWood);
}

// --- effects -------------------------------------------------------------------------------

float Hash(int i) {
    const float x = std::sin(float(i) * 12.9898f + 78.233f) * 43758.5453f;
    return x - std::floor(x);
}

void BuildEffect(const std::string& kind, const Pose& in, MeshData& m) {
    const float t = in.time;
    // Foam, water and sparkles read as bright even on their shaded side: painted brighter than
    // white, so the sun and shade leave them light.
    const Paint bright = Paint::Tinted(glm::vec3(kind == "sparkles" ? 1.5f : kind == "foam" ? 1.7f : 1.3f));
    if (kind == "foam") {
        // Soap foam: a cluster of white bubbles that breathe.
        for (int i = 0; i < 9; ++i) {
            const float a = Hash(i) * 2 * kPi, r = 0.18f * Hash(i + 30);
            const float s = 0.12f + 0.06f * Hash(i + 60) + 0.015f * std::sin(t * 3 + float(i));
            m.Ellipsoid(Place({std::cos(a) * r, 0.04f + 0.05f * Hash(i + 90), std::sin(a) * r}, {}, glm::vec3(s)),
                        bright, 6, 4);
        }
    } else if (kind == "spray" || kind == "splash") {
        // Water drops thrown up and falling back, on a loop.
        const bool spray = kind == "spray";
        const int n = spray ? 14 : 12;
        for (int i = 0; i < n; ++i) {
            const float phase = std::fmod(t * (spray ? 1.6f : 1.0f) + Hash(i), 1.0f);
            const float a = spray ? (Hash(i + 7) - 0.5f) * 0.6f : float(i) / float(n) * 2 * kPi;
            const float out = spray ? 0.2f + 1.3f * phase : 0.2f + 0.7f * phase;
            const float up = (spray ? 1.8f : 2.4f) * phase - 2.6f * phase * phase;
            const glm::vec3 at = spray ? glm::vec3(std::sin(a) * out, 0.3f + up, std::cos(a) * out)
                                       : glm::vec3(std::cos(a) * out, std::max(0.02f, up), std::sin(a) * out);
            m.Ellipsoid(Place(at, {}, glm::vec3(0.07f * (1.1f - phase * 0.5f))), bright, 5, 3);
        }
        if (!spray) m.Torus(Place({0, 0.03f, 0}, {90, 0, 0}), bright, 0.3f + std::fmod(t, 1.0f) * 0.6f, 0.04f, 14, 3);
    } else if (kind == "sparkles") {
        // Completion sparkles: little stars rising and turning.
        for (int i = 0; i < 16; ++i) {
            const float phase = std::fmod(t * 0.6f + Hash(i), 1.0f);
            const float a = Hash(i + 11) * 2 * kPi, r = 0.3f + 0.9f * Hash(i + 23);
            const glm::vec3 at(std::cos(a) * r, 0.2f + 2.2f * phase, std::sin(a) * r);
            const float s = 0.16f * std::sin(kPi * phase) + 0.01f;
            const Paint paint = Paint::Fixed(i % 3 == 0 ? glm::vec3(1.6f) : glm::vec3(1.6f, 1.35f, 0.5f));
            m.Prism(Place(at, {0, t * 180 + float(i) * 40, 45}), paint, {{-s, 0}, {0, -s}, {s, 0}, {0, s}}, s * 0.4f);
        }
    }
}

// --- static kinds --------------------------------------------------------------------------

void BuildTree(int variant, MeshData& m) {
    const Paint leaves = Paint::Tinted();
    const Paint bark = kDarkWood;
    switch (variant % 3) {
        case 0:  // a round broadleaf
            m.Frustum(Segment({0, 0, 0}, {0, 2.2f, 0}), bark, 0.22f, 0.15f, 6);
            m.Ellipsoid(Place({0, 3.2f, 0}, {0, 20, 0}, {2.6f, 2.3f, 2.6f}), leaves, 7, 5);
            m.Ellipsoid(Place({0.7f, 2.7f, 0.4f}, {0, 50, 0}, {1.6f, 1.4f, 1.6f}), leaves, 6, 4);
            m.Ellipsoid(Place({-0.6f, 2.8f, -0.5f}, {0, 10, 0}, {1.7f, 1.5f, 1.7f}), leaves, 6, 4);
            break;
        case 1:  // a fir of three tiers
            m.Frustum(Segment({0, 0, 0}, {0, 1.2f, 0}), bark, 0.2f, 0.16f, 6);
            for (int k = 0; k < 3; ++k)
                m.Frustum(glm::rotate(Segment({0, 1.0f + 1.2f * float(k), 0}, {0, 3.0f + 1.15f * float(k), 0}),
                                      float(k) * 0.5f, {0, 1, 0}),
                          leaves, 1.6f - 0.4f * float(k), 0, 7);
            break;
        default:  // a tall slim tree
            m.Frustum(Segment({0, 0, 0}, {0, 3.0f, 0}), Paint::Fixed({0.85f, 0.82f, 0.76f}), 0.16f, 0.1f, 6);
            m.Ellipsoid(Place({0, 4.0f, 0}, {0, 30, 0}, {1.8f, 3.0f, 1.8f}), leaves, 6, 5);
            break;
    }
}

void BuildHouse(bool stable, int variant, MeshData& m) {
    const Paint walls = Paint::Tinted();
    static const glm::vec3 roofs[3] = {{0.62f, 0.22f, 0.16f}, {0.3f, 0.32f, 0.38f}, {0.5f, 0.34f, 0.2f}};
    const Paint roof = Paint::Fixed(stable ? glm::vec3(0.35f, 0.3f, 0.28f) : roofs[variant % 3]);
    const glm::vec3 size = stable ? glm::vec3(9, 3.4f, 6) : glm::vec3(6, 3, 5);
    m.Box(Place({0, size.y * 0.5f, 0}, {}, size), walls);
    // A gable roof with its ridge along x, overhanging the walls.
    const float half = size.z * 0.5f + 0.35f, rise = stable ? 2.2f : 2.0f;
    m.Prism(Place({0, size.y, 0}, {0, 90, 0}), roof, {{-half, -0.05f}, {half, -0.05f}, {0, rise}}, size.x + 0.6f);
    const float front = size.z * 0.5f;
    if (stable) {
        // Two wide doors with white cross braces, and a hay loft opening.
        for (float side : {-1.0f, 1.0f}) {
            m.Box(Place({side * 2.2f, 1.3f, front + 0.04f}, {}, {2.0f, 2.6f, 0.08f}), kDarkWood);
            m.Box(Place({side * 2.2f, 1.3f, front + 0.09f}, {0, 0, 52}, {3.2f, 0.14f, 0.04f}), kWhite);
            m.Box(Place({side * 2.2f, 1.3f, front + 0.09f}, {0, 0, -52}, {3.2f, 0.14f, 0.04f}), kWhite);
        }
        m.Box(Place({0, size.y + 0.8f, front + 0.04f}, {}, {1.2f, 1.0f, 0.08f}), kDark);
    } else {
        m.Box(Place({0, 1.0f, front + 0.04f}, {}, {1.0f, 2.0f, 0.08f}), kDarkWood);
        for (float side : {-1.0f, 1.0f}) {
            m.Box(Place({side * 1.9f, 1.7f, front + 0.04f}, {}, {0.9f, 0.8f, 0.06f}), kGlass);
            m.Box(Place({side * 1.9f, 1.7f, -front - 0.04f}, {}, {0.9f, 0.8f, 0.06f}), kGlass);
            m.Box(Place({side * (size.x * 0.5f + 0.04f), 1.7f, 0}, {}, {0.06f, 0.8f, 0.9f}), kGlass);
        }
        m.Box(Place({1.6f, size.y + 1.7f, -0.8f}, {}, {0.5f, 1.6f, 0.5f}), kStone);
    }
}

void BuildFence(MeshData& m) {
    for (float x : {-1.0f, 1.0f}) m.Box(Place({x, 0.55f, 0}, {}, {0.12f, 1.1f, 0.12f}), Paint::Tinted());
    for (float y : {0.45f, 0.85f}) m.Box(Place({0, y, 0}, {}, {2.1f, 0.1f, 0.06f}), Paint::Tinted());
}

void BuildHurdle(MeshData& m) {
    for (float x : {-1.3f, 1.3f}) {
        m.Box(Place({x, 0.65f, 0}, {}, {0.14f, 1.3f, 0.14f}), kWhite);
        m.Box(Place({x, 0.04f, 0}, {}, {0.2f, 0.08f, 0.8f}), kWhite);
    }
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            m.Box(Place({-0.92f + 0.613f * float(k), 0.35f + 0.3f * float(r), 0}, {}, {0.613f, 0.09f, 0.09f}),
                  (k + r) % 2 ? kWhite : Paint::Tinted());
}

void BuildSignpost(MeshData& m) {
    m.Box(Place({0, 1.1f, 0}, {}, {0.12f, 2.2f, 0.12f}), kWood);
    const std::vector<glm::vec2> board{{-0.55f, -0.14f}, {0.45f, -0.14f}, {0.62f, 0}, {0.45f, 0.14f}, {-0.55f, 0.14f}};
    m.Prism(Place({0.5f, 1.95f, 0.08f}), Paint::Tinted(), board, 0.05f);
    m.Prism(Place({-0.5f, 1.6f, 0.08f}, {0, 180, 0}), Paint::Tinted(), board, 0.05f);
}

void BuildPond(MeshData& m) {
    m.Frustum(Segment({0, 0, 0}, {0, 0.05f, 0}), kWater, 3.0f, 3.0f, 18);
    m.Frustum(Segment({0, -0.02f, 0}, {0, 0.03f, 0}), Paint::Fixed({0.62f, 0.56f, 0.4f}), 3.35f, 3.35f, 18);
    for (int i = 0; i < 14; ++i) {
        const float a = float(i) / 14 * 2 * kPi + 0.3f * Hash(i);
        const float s = 0.35f + 0.25f * Hash(i + 5);
        m.Ellipsoid(Place({std::cos(a) * 3.2f, 0.05f, std::sin(a) * 3.2f}, {0, a * 57.3f, 0}, {s * 1.3f, s * 0.6f, s}),
                    kStone, 5, 3);
    }
    for (int i = 0; i < 5; ++i) {
        const float a = Hash(i + 40) * 2 * kPi;
        m.Frustum(Segment({std::cos(a) * 2.9f, 0, std::sin(a) * 2.9f}, {std::cos(a) * 2.9f, 0.9f, std::sin(a) * 2.9f}),
                  Paint::Fixed({0.35f, 0.5f, 0.22f}), 0.05f, 0, 4);
    }
}

void BuildTrough(MeshData& m) {
    const glm::vec3 size(0.8f, 0.6f, 2.0f);
    m.Box(Place({0, 0.05f, 0}, {}, {size.x, 0.1f, size.z}), kWood);
    for (float side : {-1.0f, 1.0f}) {
        m.Box(Place({side * (size.x * 0.5f - 0.04f), size.y * 0.5f, 0}, {}, {0.08f, size.y, size.z}), kWood);
        m.Box(Place({0, size.y * 0.5f, side * (size.z * 0.5f - 0.04f)}, {}, {size.x - 0.16f, size.y, 0.08f}), kWood);
        m.Box(Place({side * 0.25f, 0.1f, 0}, {}, {0.1f, 0.2f, size.z + 0.1f}), kDarkWood);
    }
    m.Box(Place({0, 0.32f, 0}, {}, {size.x - 0.17f, 0.42f, size.z - 0.17f}), kWater);
}

void BuildGrass(MeshData& m) {
    for (int i = 0; i < 14; ++i) {
        const float a = Hash(i) * 2 * kPi, r = 0.45f * std::sqrt(Hash(i + 3));
        const glm::vec3 base(std::cos(a) * r, 0, std::sin(a) * r);
        const glm::vec3 tip =
            base + glm::vec3((Hash(i + 9) - 0.5f) * 0.25f, 0.3f + 0.25f * Hash(i + 17), (Hash(i + 13) - 0.5f) * 0.25f);
        m.Frustum(Segment(base, tip), Paint::Tinted(), 0.05f, 0, 3);
    }
}

void BuildArrow(MeshData& m) {
    // Points along +z, lying flat, 1 m long.
    // A shaft and a head.
    m.Prism(Place({0, 0.06f, 0}, {90, 0, 0}), Paint::Tinted(),
            {{-0.14f, -0.5f}, {0.14f, -0.5f}, {0.14f, 0.06f}, {-0.14f, 0.06f}}, 0.12f);
    m.Prism(Place({0, 0.06f, 0}, {90, 0, 0}), Paint::Tinted(), {{-0.36f, 0.05f}, {0.36f, 0.05f}, {0, 0.5f}}, 0.12f);
}

const std::vector<MeshKindInfo> kKinds{
    {"box", false, {0.8f, 0.8f, 0.8f}},        {"sphere", false, {0.8f, 0.8f, 0.8f}},
    {"cylinder", false, {0.8f, 0.8f, 0.8f}},   {"plane", false, {0.8f, 0.8f, 0.8f}},
    {"ring", false, {0.8f, 0.8f, 0.8f}},       {"horse", true, {0.55f, 0.36f, 0.22f}},
    {"rider", true, {0.25f, 0.42f, 0.7f}},     {"passenger", true, {0.72f, 0.3f, 0.3f}},
    {"cart", true, {0.62f, 0.44f, 0.26f}},     {"stag", true, {0.58f, 0.4f, 0.24f}},
    {"wolf", true, {0.5f, 0.5f, 0.52f}},       {"boar", true, {0.33f, 0.25f, 0.2f}},
    {"tree", false, {0.3f, 0.55f, 0.22f}},     {"bush", false, {0.28f, 0.5f, 0.2f}},
    {"fence", false, {0.6f, 0.44f, 0.28f}},    {"house", false, {0.92f, 0.86f, 0.72f}},
    {"stable", false, {0.62f, 0.24f, 0.18f}},  {"hurdle", false, {0.85f, 0.2f, 0.15f}},
    {"signpost", false, {0.78f, 0.62f, 0.4f}}, {"pond", false, {0.3f, 0.55f, 0.75f}},
    {"trough", false, {0.35f, 0.6f, 0.8f}},    {"grass", false, {0.4f, 0.65f, 0.25f}},
    {"road", false, {0.55f, 0.47f, 0.36f}},    {"path", false, {0.76f, 0.66f, 0.48f}},
    {"torus", false, {1.0f, 0.8f, 0.2f}},      {"arrow", false, {0.3f, 0.9f, 0.35f}},
    {"terrain", false, {0.42f, 0.62f, 0.3f}},  {"foam", true, {1, 1, 1}},
    {"spray", true, {0.75f, 0.88f, 1.0f}},     {"splash", true, {0.7f, 0.85f, 1.0f}},
    {"sparkles", true, {1.0f, 0.9f, 0.4f}},
};

}  // namespace

const std::vector<MeshKindInfo>& MeshKinds() { return kKinds; }

const MeshKindInfo* FindMeshKind(const std::string& name) {
    for (const auto& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

bool IsPosedKind(const std::string& name) {
    const MeshKindInfo* k = FindMeshKind(name);
    return k && k->posed;
}

int VariantCount(const std::string& kind) {
    if (kind == "tree" || kind == "house" || kind == "passenger") return 3;
    return 1;
}

Gait GaitFor(const std::string& kind, const std::string& state, float speed) {
    if (kind == "horse") {
        if (state == "H_Walk") return Gait::Walk;
        if (state == "H_Canter") return Gait::Canter;
        if (state == "H_Gallop") return Gait::Gallop;
        if (!state.empty() && state != "H_Idle") return Gait::Stand;
        if (speed < 0.4f) return Gait::Stand;
        return speed < 3.5f ? Gait::Walk : speed < 8.0f ? Gait::Canter : Gait::Gallop;
    }
    if (state == "A_Walk") return speed > 4.0f ? Gait::Canter : Gait::Walk;
    if (!state.empty()) return Gait::Stand;
    if (speed < 0.3f) return Gait::Stand;
    return speed < 4.0f ? Gait::Walk : Gait::Canter;
}

float StrideLength(const std::string& kind, Gait gait) {
    const float scale = kind == "horse"  ? 1.0f
                        : kind == "stag" ? 0.8f
                        : kind == "wolf" ? 0.55f
                        : kind == "boar" ? 0.45f
                                         : 0.6f;
    switch (gait) {
        case Gait::Walk: return 1.9f * scale;
        case Gait::Canter: return 3.2f * scale;
        case Gait::Gallop: return 4.6f * scale;
        default: return 1.5f * scale;
    }
}

float NominalSpeed(Gait gait) {
    switch (gait) {
        case Gait::Walk: return 1.6f;
        case Gait::Canter: return 5.5f;
        case Gait::Gallop: return 10.0f;
        default: return 0;
    }
}

void PoseTracker::Update(const std::string& kind, const std::string& state, glm::vec3 position, float dt) {
    if (!started_) {
        started_ = true;
        last_ = position;
        return;
    }
    const glm::vec2 step(position.x - last_.x, position.z - last_.z);
    last_ = position;
    const float moved = glm::length(step);
    // A teleport (a respawn, a cut) is not a stride.
    if (dt <= 0 || moved > 25.0f * std::max(dt, 1.0f / 60)) return;
    distance_ += moved;
    const float now = moved / dt;
    const float k = std::min(1.0f, dt * 8);
    speed_ += (now - speed_) * k;
    const bool person = kind == "rider" || kind == "passenger";
    const Gait gait =
        person ? (speed_ > 0.3f || state == "R_Walk" ? Gait::Walk : Gait::Stand) : GaitFor(kind, state, speed_);
    if (gait == Gait::Stand) return;
    const float stride = person ? 1.3f : StrideLength(kind, gait);
    const float pace = speed_ > 0.3f ? speed_ : (person ? 1.2f : NominalSpeed(gait));
    cycle_ = std::fmod(cycle_ + pace * dt / stride, 1.0f);
}

bool BuildMeshKind(const std::string& kind, const Pose& pose, int variant, MeshData& m) {
    m.Clear();
    if (kind == "box") {
        m.Box(glm::mat4(1), Paint::Tinted());
    } else if (kind == "sphere") {
        m.Ellipsoid(glm::mat4(1), Paint::Tinted(), 20, 12);
    } else if (kind == "cylinder") {
        // Diameter 1, height 2, centred.
        m.Frustum(Segment({0, -1, 0}, {0, 1, 0}), Paint::Tinted(), 0.5f, 0.5f, 20);
    } else if (kind == "plane") {
        // A 10 x 10 ground plane, seen from above (a thin slab, so it is closed).
        m.Box(Place({0, -0.01f, 0}, {}, {10, 0.02f, 10}), Paint::Tinted());
    } else if (kind == "ring") {
        m.Torus(glm::mat4(1), Paint::Tinted(), 0.5f, 0.07f, 32, 8);
    } else if (kind == "horse") {
        BuildQuadruped(kind, kHorse, HorsePose(pose), m);
    } else if (kind == "stag" || kind == "wolf" || kind == "boar") {
        BuildQuadruped(kind, kind == "stag" ? kStag : kind == "wolf" ? kWolf : kBoar, AnimalPose(kind, pose), m);
    } else if (kind == "rider" || kind == "passenger") {
        BuildPerson(pose, kind == "rider", variant, m);
    } else if (kind == "cart") {
        BuildCart(pose, m);
    } else if (kind == "tree") {
        BuildTree(variant, m);
    } else if (kind == "bush") {
        m.Ellipsoid(Place({0, 0.45f, 0}, {0, 15, 0}, {1.3f, 0.95f, 1.2f}), Paint::Tinted(), 6, 4);
        m.Ellipsoid(Place({0.5f, 0.35f, 0.25f}, {0, 40, 0}, {0.8f, 0.7f, 0.8f}), Paint::Tinted(), 5, 4);
        m.Ellipsoid(Place({-0.45f, 0.32f, -0.2f}, {0, 70, 0}, {0.75f, 0.62f, 0.75f}), Paint::Tinted(), 5, 4);
    } else if (kind == "fence") {
        BuildFence(m);
    } else if (kind == "house" || kind == "stable") {
        BuildHouse(kind == "stable", variant, m);
    } else if (kind == "hurdle") {
        BuildHurdle(m);
    } else if (kind == "signpost") {
        BuildSignpost(m);
    } else if (kind == "pond") {
        BuildPond(m);
    } else if (kind == "trough") {
        BuildTrough(m);
    } else if (kind == "grass") {
        BuildGrass(m);
    } else if (kind == "road" || kind == "path") {
        // A strip 1 m wide (x) and 1 m long (z), a little above the ground; scenes scale it.
        m.Box(Place({0, 0.02f, 0}, {}, {1, 0.04f, 1}), Paint::Tinted());
    } else if (kind == "torus") {
        m.Torus(glm::mat4(1), Paint::Tinted(), 0.45f, 0.08f, 24, 8);
    } else if (kind == "arrow") {
        BuildArrow(m);
    } else if (kind == "foam" || kind == "spray" || kind == "splash" || kind == "sparkles") {
        BuildEffect(kind, pose, m);
    } else {
        return false;  // terrain is drawn from its Terrain component
    }
    return true;
}

}  // namespace quill
