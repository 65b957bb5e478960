// The rider and the passengers: people of 1.75 m who stand, walk and sit.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "look/MeshParts.h"
#include "platform/media/MeshKinds.h"

namespace quill::look {
namespace {

// Builds the rider and passenger meshes and registers both as mesh kinds. PersonPoseFor turns the
// state name, speed, time and gait cycle into joint angles in degrees for sitting, walking or
// standing. BuildPerson then chains those angles outward from the pelvis, hip to knee to ankle and
// shoulder to elbow to wrist, adding the body parts to the MeshData as it goes. In BuildPerson
// index 0 of a joint pair is the side at negative x.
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
    // A state containing "Sit" wins over speed, R_Idle stands at any speed, and R_Walk walks even
    // at speed 0. Other states, the empty one included, walk only above 0.3.
    const bool walking =
        !sitting && (s == "R_Walk" || (s != "R_Idle" && in.speed > 0.3f) || (s.empty() && in.speed > 0.3f));
    if (sitting) {
        p.seated = true;
        for (int i = 0; i < 2; ++i) p.hip[i] = 70, p.knee[i] = 75, p.shoulder[i] = 35, p.elbow[i] = 55;
        p.spread = 28;
        // The jolt grows with speed up to its full 2 cm at speed 3, so a seated figure at rest
        // keeps still.
        p.bob = 0.02f * std::sin(in.time * 4.0f) * std::min(1.0f, in.speed / 3.0f);
        p.lean = 6;
    } else if (walking) {
        const float w = 2 * kPi * in.cycle;
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? 1.0f : -1.0f;
            p.hip[i] = 25 * std::sin(w) * side;
            // The shift of 1.6 rad, about a quarter cycle, bends each knee while its own thigh
            // swings forward. At w = 0 knee 0 is at 35 * sin(1.6) + 5, about 40 degrees, while
            // knee 1 is clamped to the base of 5.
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
        // Overwriting x opens the thighs but stretches the vector to about 1.1 at 28 degrees, so
        // it is normalized again to keep the thigh 0.45 m long.
        thigh.x = side * std::sin(Rad(p.spread));
        thigh = glm::normalize(thigh);
        const glm::vec3 knee = hip + thigh * 0.45f;
        // A knee bends backward, so its angle is subtracted: seated, 70 - 75 - 10 gives -15, a
        // shin hanging slightly back.
        const glm::vec3 shin = Down(p.hip[i] - p.knee[i] - (p.seated ? 10.0f : 0.0f));
        const glm::vec3 ankle = knee + shin * 0.42f;
        m.Frustum(Segment(hip + glm::vec3(0, 0.04f, 0), knee), legs, 0.085f, 0.065f, 6);
        m.Frustum(Segment(knee, ankle), boots, 0.06f, 0.055f, 6);
        m.Box(Place(ankle + glm::vec3(0, -0.03f, 0.06f), {0, 0, 0}, {0.11f, 0.07f, 0.24f}), boots);
    }
    glm::mat4 torso = glm::translate(glm::mat4(1), pelvis);
    // Turning after the translation makes the torso pivot at the pelvis. Head and shoulders follow
    // through T; the legs do not lean.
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
        // An elbow bends forward, so its angle is added: seated, 35 + 55 = 90 holds the forearm
        // level along +z.
        const glm::vec3 wrist = elbow + Down(p.shoulder[i] + p.elbow[i]) * 0.26f;
        m.Frustum(Segment(shoulder, elbow), shirt, 0.06f, 0.05f, 6);
        m.Frustum(Segment(elbow, wrist), shirt, 0.05f, 0.045f, 6);
        m.Ellipsoid(Place(wrist + Down(p.shoulder[i] + p.elbow[i]) * 0.04f, {}, glm::vec3(0.08f)), kSkin, 5, 3);
    }
}

const bool kRegistered = [] {
    // People walk at one stride whatever their speed, and step on the spot while walking.
    const GaitTable walk{
        .choose = [](const std::string& state,
                     float speed) { return speed > 0.3f || state == "R_Walk" ? Gait::Walk : Gait::Stand; },
        .stride = {1.3f, 1.3f, 1.3f, 1.3f},
        .pace = {0, 1.2f, 1.2f, 1.2f}};
    RegisterMeshKind({.name = "rider",
                      .posed = true,
                      .defaultColor = {0.25f, 0.42f, 0.7f},
                      .build = [](const Pose& pose, int variant, MeshData& m) { BuildPerson(pose, true, variant, m); },
                      .gait = walk});
    // The 3 matches the trousers table and the variant % 3 in BuildPerson; change them together.
    RegisterMeshKind({.name = "passenger",
                      .posed = true,
                      .defaultColor = {0.72f, 0.3f, 0.3f},
                      .variants = 3,
                      .build = [](const Pose& pose, int variant, MeshData& m) { BuildPerson(pose, false, variant, m); },
                      .gait = walk});
    return true;
}();

}  // namespace
}  // namespace quill::look
