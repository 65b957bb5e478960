#pragma once
// What the game's meshes share: the paints of wood, stone and skin, and directions for placing
// limbs by angle.
#include <cmath>

#include "platform/media/MeshData.h"

namespace quill::look {

constexpr float kPi = 3.14159265f;

inline float Rad(float degrees) { return degrees * kPi / 180.0f; }
inline float Smooth(float t) { return t * t * (3 - 2 * t); }

// A direction in the yz plane, `degrees` above the horizontal, pointing forward (+z).
inline glm::vec3 Pitch(float degrees) { return {0, std::sin(Rad(degrees)), std::cos(Rad(degrees))}; }
// A leg direction: straight down swung forward by `degrees`.
inline glm::vec3 Down(float degrees) { return {0, -std::cos(Rad(degrees)), std::sin(Rad(degrees))}; }

inline const Paint kHoof = Paint::Fixed({0.18f, 0.15f, 0.13f});
inline const Paint kDark = Paint::Fixed({0.12f, 0.09f, 0.07f});
inline const Paint kEye = Paint::Fixed({0.05f, 0.05f, 0.05f});
inline const Paint kWood = Paint::Fixed({0.52f, 0.36f, 0.22f});
inline const Paint kDarkWood = Paint::Fixed({0.36f, 0.24f, 0.15f});
inline const Paint kStone = Paint::Fixed({0.58f, 0.58f, 0.56f});
inline const Paint kWhite = Paint::Fixed({0.95f, 0.95f, 0.93f});
inline const Paint kGlass = Paint::Fixed({0.45f, 0.62f, 0.78f});
inline const Paint kSkin = Paint::Fixed({0.93f, 0.76f, 0.62f});
inline const Paint kWater = Paint::Tinted({1, 1, 1});

}  // namespace quill::look
