#pragma once
// The few products the per-frame placement code repeats for every moving object, worked out four
// lanes at a time. Each lane does the same multiplications and additions in the same order as the
// GLM expression named beside it, so the results are the same to the last bit; where the
// processor has no such lanes, the GLM expression itself is used.
#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill::lanes {

#if defined(__SSE2__)
// x, y and z in the first three lanes, 0 in the fourth. Three loads of one float each: a vector
// its caller has just written a float or two at a time would stall a wider load until the
// stores are done.
inline __m128 Load(const glm::vec3& v) {
    const __m128 xy = _mm_unpacklo_ps(_mm_load_ss(&v.x), _mm_load_ss(&v.y));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}
// The first three lanes into out, the fourth left out.
inline void StoreTo(glm::vec3& out, __m128 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&out.x), v);
    _mm_store_ss(&out.z, _mm_movehl_ps(v, v));
}
inline glm::vec3 Store(__m128 v) {
    glm::vec3 out;
    StoreTo(out, v);
    return out;
}
// (y, z, x) of the first three lanes.
inline __m128 Yzx(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)); }
inline __m128 Splat(float f) { return _mm_set1_ps(f); }
// glm::cross(a, b): a.y * b.z - b.y * a.z and so on, lane by lane; worked out rotated by one lane
// as a * b.yzx - a.yzx * b, then turned back.
inline __m128 Cross(__m128 a, __m128 b) { return Yzx(_mm_sub_ps(_mm_mul_ps(a, Yzx(b)), _mm_mul_ps(Yzx(a), b))); }
#endif

#if defined(__SSE2__)
// Lanes of q * v: v + ((uv * w) + uuv) * 2 with uv = cross(q.xyz, v), uuv = cross(q.xyz, uv).
inline __m128 RotateLanes(const glm::quat& q, __m128 p) {
    // x, y, z, w in one load; w in the fourth lane meets only zeros there.
    static_assert(sizeof(glm::quat) == 16 && offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 12);
    const __m128 axis = _mm_loadu_ps(&q.x);
    const __m128 w = _mm_shuffle_ps(axis, axis, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 uv = Cross(axis, p);
    const __m128 uuv = Cross(axis, uv);
    return _mm_add_ps(p, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(uv, w), uuv), Splat(2.0f)));
}
// Lanes of m * p for the first three lanes of p: m[0] * p.x + m[1] * p.y + m[2] * p.z, added left
// to right; each column is one load.
inline __m128 ApplyLanes(const glm::mat3x4& m, __m128 p) {
    const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0].x), x), _mm_mul_ps(_mm_loadu_ps(&m[1].x), y)),
                      _mm_mul_ps(_mm_loadu_ps(&m[2].x), z));
}
#endif

// q * v for a unit quaternion.
inline glm::vec3 Rotate(const glm::quat& q, const glm::vec3& v) {
#if defined(__SSE2__)
    return Store(RotateLanes(q, Load(v)));
#else
    return q * v;
#endif
}

// glm::mat3(m) * v, for a 3x3 matrix kept in columns of four (the fourth row unused).
inline glm::vec3 Apply(const glm::mat3x4& m, const glm::vec3& v) {
#if defined(__SSE2__)
    return Store(ApplyLanes(m, Load(v)));
#else
    return glm::mat3(m) * v;
#endif
}

// p += glm::mat3(m) * (q * v), and p += glm::mat3(m) * v, without taking the products out of
// their lanes in between.
inline void AddApplied(glm::vec3& p, const glm::mat3x4& m, const glm::quat& q, const glm::vec3& v) {
#if defined(__SSE2__)
    StoreTo(p, _mm_add_ps(Load(p), ApplyLanes(m, RotateLanes(q, Load(v)))));
#else
    p += glm::mat3(m) * (q * v);
#endif
}
inline void AddApplied(glm::vec3& p, const glm::mat3x4& m, const glm::vec3& v) {
#if defined(__SSE2__)
    StoreTo(p, _mm_add_ps(Load(p), ApplyLanes(m, Load(v))));
#else
    p += glm::mat3(m) * v;
#endif
}

// glm::vec3(m * glm::vec4(v, 1)): (m[0] * v.x + m[1] * v.y) + (m[2] * v.z + m[3] * 1), as GLM
// adds them.
inline glm::vec3 TransformPoint(const glm::mat4& m, const glm::vec3& v) {
#if defined(__SSE2__)
    const __m128 p = Load(v);
    const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0].x), x), _mm_mul_ps(_mm_loadu_ps(&m[1].x), y));
    // The place column is the one just worked out, a float or two at a time: read a float at once.
    const __m128 place = _mm_movelh_ps(_mm_unpacklo_ps(_mm_load_ss(&m[3].x), _mm_load_ss(&m[3].y)),
                                       _mm_unpacklo_ps(_mm_load_ss(&m[3].z), _mm_load_ss(&m[3].w)));
    const __m128 zw = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[2].x), z), _mm_mul_ps(place, Splat(1.0f)));
    return Store(_mm_add_ps(xy, zw));
#else
    return glm::vec3(m * glm::vec4(v, 1));
#endif
}

}  // namespace quill::lanes
