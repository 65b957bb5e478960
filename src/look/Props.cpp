// The cart and the still pieces of the world: trees, bushes, fences, houses, the stable, hurdles,
// signposts, ponds, troughs, grass, roads and the guiding arrow.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "look/MeshParts.h"
#include "platform/media/MeshKinds.h"

namespace quill::look {
namespace {

// The cart, whose wheels turn by the distance it has come.
void BuildCart(const Pose& in, MeshData& m) {
    const Paint body = Paint::Tinted();
    const float radius = 0.5f;
    // Rolling without slipping: the angle in radians is the distance over the radius, so about
    // 3.14 m gives 6.28 rad, one full turn.
    const float turn = in.distance / radius;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 hub(side * 0.86f, radius, 0);
        glm::mat4 wheel = glm::translate(glm::mat4(1), hub);
        wheel = glm::rotate(wheel, turn, {1, 0, 0});
        // The quarter turn about y lays the ring's axis along the axle. The tube's 0.05 is taken
        // off the ring radius so that the outer edge is at 0.5, the hub's height, and the wheel
        // just meets the ground.
        m.Torus(wheel * glm::rotate(glm::mat4(1), kPi / 2, {0, 1, 0}), kDarkWood, radius - 0.05f, 0.05f, 14, 4);
        // Each bar spans the whole diameter, so six bars 30 degrees apart show as twelve spokes
        // and half a turn covers the wheel.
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
    // The crossbar's 0.98 is twice 0.45 + 0.04, which takes it to the outer faces of both shafts.
    m.Box(Place({0, 0.9f, 1.1f}, {}, {0.98f, 0.07f, 0.07f}), kWood);
}

// Variants wrap by remainder, so 4 gives the fir. A remainder that is neither 0 nor 1 falls to the
// slim tree. The trunks run up into the leaves so that no gap shows between them.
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
            // Each tier is a cone that starts below the tip of the one beneath: they span 1.0 to
            // 3.0, 2.2 to 4.15 and 3.4 to 5.3 m, with base radii of 1.6, 1.2 and 0.8. A new tier
            // must keep this overlap or the fir comes apart.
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

// Houses and the stable share the walls and the gable roof, and `stable` picks the size, roof
// color and fittings. The variant changes only a house's roof color; the stable ignores it.
// Fittings are placed from `size`, but their own sizes and sideways offsets are mostly fixed, so
// check them when changing it.
void BuildHouse(bool stable, int variant, MeshData& m) {
    const Paint walls = Paint::Tinted();
    static const glm::vec3 roofs[3] = {{0.62f, 0.22f, 0.16f}, {0.3f, 0.32f, 0.38f}, {0.5f, 0.34f, 0.2f}};
    const Paint roof = Paint::Fixed(stable ? glm::vec3(0.35f, 0.3f, 0.28f) : roofs[variant % 3]);
    const glm::vec3 size = stable ? glm::vec3(9, 3.4f, 6) : glm::vec3(6, 3, 5);
    m.Box(Place({0, size.y * 0.5f, 0}, {}, size), walls);
    // A gable roof with its ridge along x, overhanging the walls.
    const float half = size.z * 0.5f + 0.35f, rise = stable ? 2.2f : 2.0f;
    // The profile is drawn across the depth and turned 90 degrees so that its length runs along x.
    // It begins 0.05 below the wall tops to leave no slit under the eaves. For a house the half
    // width is 2.5 + 0.35 = 2.85 and the length 6.6, 0.3 past each end wall.
    m.Prism(Place({0, size.y, 0}, {0, 90, 0}), roof, {{-half, -0.05f}, {half, -0.05f}, {0, rise}}, size.x + 0.6f);
    const float front = size.z * 0.5f;
    if (stable) {
        // Two wide doors with white cross braces, and a hay loft opening.
        for (float side : {-1.0f, 1.0f}) {
            m.Box(Place({side * 2.2f, 1.3f, front + 0.04f}, {}, {2.0f, 2.6f, 0.08f}), kDarkWood);
            // The braces follow the door's diagonals: 2.0 by 2.6 m gives an angle of about 52
            // degrees and a length of about 3.28. Their centers lie 0.05 further out than the
            // door's, so they stand proud of it.
            m.Box(Place({side * 2.2f, 1.3f, front + 0.09f}, {0, 0, 52}, {3.2f, 0.14f, 0.04f}), kWhite);
            m.Box(Place({side * 2.2f, 1.3f, front + 0.09f}, {0, 0, -52}, {3.2f, 0.14f, 0.04f}), kWhite);
        }
        m.Box(Place({0, size.y + 0.8f, front + 0.04f}, {}, {1.2f, 1.0f, 0.08f}), kDark);
    } else {
        m.Box(Place({0, 1.0f, front + 0.04f}, {}, {1.0f, 2.0f, 0.08f}), kDarkWood);
        for (float side : {-1.0f, 1.0f}) {
            m.Box(Place({side * 1.9f, 1.7f, front + 0.04f}, {}, {0.9f, 0.8f, 0.06f}), kGlass);
            m.Box(Place({side * 1.9f, 1.7f, -front - 0.04f}, {}, {0.9f, 0.8f, 0.06f}), kGlass);
            // On the end walls the thin side of the pane is x, so width and thickness change
            // places.
            m.Box(Place({side * (size.x * 0.5f + 0.04f), 1.7f, 0}, {}, {0.06f, 0.8f, 0.9f}), kGlass);
        }
        // The chimney spans 3.9 to 5.5 m: its foot is buried in the roof slope and its top clears
        // the ridge at 5.0.
        m.Box(Place({1.6f, size.y + 1.7f, -0.8f}, {}, {0.5f, 1.6f, 0.5f}), kStone);
    }
}

// The rails end at 1.05, just inside the posts' outer faces at 1.06, so their ends do not show.
void BuildFence(MeshData& m) {
    for (float x : {-1.0f, 1.0f}) m.Box(Place({x, 0.55f, 0}, {}, {0.12f, 1.1f, 0.12f}), Paint::Tinted());
    for (float y : {0.45f, 0.85f}) m.Box(Place({0, y, 0}, {}, {2.1f, 0.1f, 0.06f}), Paint::Tinted());
}

void BuildHurdle(MeshData& m) {
    for (float x : {-1.3f, 1.3f}) {
        m.Box(Place({x, 0.65f, 0}, {}, {0.14f, 1.3f, 0.14f}), kWhite);
        m.Box(Place({x, 0.04f, 0}, {}, {0.2f, 0.08f, 0.8f}), kWhite);
    }
    // Four blocks of 0.613 make 2.452 m, which just fits the 2.46 between the posts' inner faces.
    // Adding the row to the column shifts the colors by one block from rail to rail.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            m.Box(Place({-0.92f + 0.613f * float(k), 0.35f + 0.3f * float(r), 0}, {}, {0.613f, 0.09f, 0.09f}),
                  (k + r) % 2 ? kWhite : Paint::Tinted());
}

void BuildSignpost(MeshData& m) {
    m.Box(Place({0, 1.1f, 0}, {}, {0.12f, 2.2f, 0.12f}), kWood);
    const std::vector<glm::vec2> board{{-0.55f, -0.14f}, {0.45f, -0.14f}, {0.62f, 0}, {0.45f, 0.14f}, {-0.55f, 0.14f}};
    m.Prism(Place({0.5f, 1.95f, 0.08f}), Paint::Tinted(), board, 0.05f);
    // The half turn makes this board point along -x. It turns about its own center, so it stays at
    // z = 0.08 on the same face of the post as the other.
    m.Prism(Place({-0.5f, 1.6f, 0.08f}, {0, 180, 0}), Paint::Tinted(), board, 0.05f);
}

void BuildPond(MeshData& m) {
    m.Frustum(Segment({0, 0, 0}, {0, 0.05f, 0}), kWater, 3.0f, 3.0f, 18);
    // The bank's top is 0.02 below the water's, so only the ring from 3.0 to 3.35 shows. Raised to
    // 0.05 or more, it would cover the water or flicker against it.
    m.Frustum(Segment({0, -0.02f, 0}, {0, 0.03f, 0}), Paint::Fixed({0.62f, 0.56f, 0.4f}), 3.35f, 3.35f, 18);
    for (int i = 0; i < 14; ++i) {
        // The stones are 2 * pi / 14, about 0.45 rad, apart. The shift is scaled by 0.3, so while
        // Hash stays within 0 to 1 they keep their order around the rim.
        const float a = float(i) / 14 * 2 * kPi + 0.3f * Hash(i);
        const float s = 0.35f + 0.25f * Hash(i + 5);
        // Place takes degrees, hence the 57.3; glm::rotate elsewhere in this file takes radians.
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
    // The water is the tinted part here, so the kind's color changes it and not the wood. It is
    // 0.01 narrower than the space between the boards, which keeps their faces from coinciding,
    // and its top at 0.53 stays below the 0.6 rim.
    m.Box(Place({0, 0.32f, 0}, {}, {size.x - 0.17f, 0.42f, size.z - 0.17f}), kWater);
}

void BuildGrass(MeshData& m) {
    for (int i = 0; i < 14; ++i) {
        // The square root spreads the blades evenly over the disc: a hash of 0.25 gives half the
        // radius, which encloses a quarter of the area. Without it they would crowd the middle.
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
    // The head starts at 0.05 and the shaft ends at 0.06, so they overlap by 1 cm and no gap
    // shows.
    m.Prism(Place({0, 0.06f, 0}, {90, 0, 0}), Paint::Tinted(), {{-0.36f, 0.05f}, {0.36f, 0.05f}, {0, 0.5f}}, 0.12f);
}

using Build = void (*)(MeshData&);

// Registers a kind whose shape depends on neither pose nor variant. The lambda copies the function
// pointer, so it stays valid after Prop returns.
void Prop(const char* name, glm::vec3 color, Build build) {
    RegisterMeshKind(
        {.name = name, .defaultColor = color, .build = [build](const Pose&, int, MeshData& m) { build(m); }});
}

void BuildBush(MeshData& m) {
    m.Ellipsoid(Place({0, 0.45f, 0}, {0, 15, 0}, {1.3f, 0.95f, 1.2f}), Paint::Tinted(), 6, 4);
    m.Ellipsoid(Place({0.5f, 0.35f, 0.25f}, {0, 40, 0}, {0.8f, 0.7f, 0.8f}), Paint::Tinted(), 5, 4);
    m.Ellipsoid(Place({-0.45f, 0.32f, -0.2f}, {0, 70, 0}, {0.75f, 0.62f, 0.75f}), Paint::Tinted(), 5, 4);
}

// A strip 1 m wide (x) and 1 m long (z), a little above the ground; scenes scale it.
void BuildStrip(MeshData& m) { m.Box(Place({0, 0.02f, 0}, {}, {1, 0.04f, 1}), Paint::Tinted()); }

const bool kRegistered = [] {
    // The cart is the one posed kind here, because its wheels need the distance from the Pose.
    RegisterMeshKind({.name = "cart",
                      .posed = true,
                      .defaultColor = {0.62f, 0.44f, 0.26f},
                      .build = [](const Pose& pose, int, MeshData& m) { BuildCart(pose, m); }});
    RegisterMeshKind({.name = "tree",
                      .defaultColor = {0.3f, 0.55f, 0.22f},
                      .variants = 3,
                      .build = [](const Pose&, int variant, MeshData& m) { BuildTree(variant, m); }});
    Prop("bush", {0.28f, 0.5f, 0.2f}, BuildBush);
    Prop("fence", {0.6f, 0.44f, 0.28f}, BuildFence);
    // The 3 must match the roofs table and the remainder taken in BuildHouse.
    RegisterMeshKind({.name = "house",
                      .defaultColor = {0.92f, 0.86f, 0.72f},
                      .variants = 3,
                      .build = [](const Pose&, int variant, MeshData& m) { BuildHouse(false, variant, m); }});
    RegisterMeshKind({.name = "stable",
                      .defaultColor = {0.62f, 0.24f, 0.18f},
                      .build = [](const Pose&, int variant, MeshData& m) { BuildHouse(true, variant, m); }});
    Prop("hurdle", {0.85f, 0.2f, 0.15f}, BuildHurdle);
    Prop("signpost", {0.78f, 0.62f, 0.4f}, BuildSignpost);
    Prop("pond", {0.3f, 0.55f, 0.75f}, BuildPond);
    Prop("trough", {0.35f, 0.6f, 0.8f}, BuildTrough);
    Prop("grass", {0.4f, 0.65f, 0.25f}, BuildGrass);
    Prop("road", {0.55f, 0.47f, 0.36f}, BuildStrip);
    Prop("path", {0.76f, 0.66f, 0.48f}, BuildStrip);
    Prop("arrow", {0.3f, 0.9f, 0.35f}, BuildArrow);
    return true;
}();

}  // namespace
}  // namespace quill::look
