#pragma once
// Small math helpers the game modes share: moving towards a target at a bounded speed, angles
// in degrees, interpolation, and damped following. Angles are degrees; rotations follow the
// transform's convention (y up, z forward).
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quill::math {

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// From a to b by t, t held in 0-1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * Clamp01(t); }
// Where v lies between a and b, in 0-1; 0 when a and b are the same.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// From current towards target by at most maxDelta, never past it (a negative maxDelta moves away).
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 d = target - current;
    const float length = glm::length(d);
    if (length <= maxDistance || length == 0.0f) return target;
    return current + d / length * maxDistance;
}

// The shortest turn from one angle to another, in (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
// Turns an angle towards a target the short way, by at most maxDelta degrees.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// The rotation that looks along `forward` with `up` as near up as it can be. A zero direction
// gives no turn; a direction along `up` keeps a well-defined roll instead of giving NaN.
inline glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0}) {
    const float length = glm::length(forward);
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Looking straight along up: keep the world's right (or forward) as the right, as a
        // pitch straight up or down from level would.
        const glm::vec3 reference = std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        right = reference - f * glm::dot(reference, f);
    }
    right = glm::normalize(right);
    const glm::vec3 u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

// Follows a moving target like a critically damped spring that takes about smoothTime
// seconds to arrive, moving no faster than maxSpeed; `velocity` carries over between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}
inline glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (const float length = glm::length(change); length > maxChange) change = change / length * maxChange;
    const glm::vec3 goal = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = goal + (change + temp) * decay;
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

}  // namespace quill::math
