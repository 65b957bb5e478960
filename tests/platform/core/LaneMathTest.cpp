// The four-lane products give GLM's results to the last bit, so the placement code that uses
// them moves objects exactly as before.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/LaneMath.h"

namespace quill::test {
namespace {

// Copies the float's bytes into an integer. Comparing those tells 0.0 from -0.0, which == treats
// as equal, and finds a difference in the last bit.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

::testing::AssertionResult SameBits(glm::vec3 a, glm::vec3 b) {
    for (int i = 0; i < 3; ++i)
        if (Bits(a[i]) != Bits(b[i]))
            return ::testing::AssertionFailure() << "lane " << i << ": " << a[i] << " against GLM's " << b[i];
    return ::testing::AssertionSuccess();
}

// Ordinary values of every size and sign, and the ones rounding and signs go wrong on first.
std::vector<float> Values(std::mt19937& random) {
    // -1e-38 lies below the smallest normal float, and 3e38 overflows to infinity as soon as it is
    // doubled.
    std::vector<float> v = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-30f, -1e-38f, 3e38f, 1e-3f, 0.70710678f};
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> wide(-1e4f, 1e4f);
    for (int i = 0; i < 40; ++i) v.push_back(i % 2 ? unit(random) : wide(random));
    return v;
}

TEST(LaneMathTest, RotatingAndApplyingAMatrixGiveGlmsBitsForEveryKindOfValue) {
    // The fixed seed draws the same values on each run with the same library, so a failure at a
    // given i can be repeated.
    std::mt19937 random(7);
    const std::vector<float> values = Values(random);
    auto pick = [&] { return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)]; };
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        const glm::vec3 v(pick(), pick(), pick());
        // Unit quaternions as placements hold them, and raw ones with any values.
        glm::quat q(unit(random), unit(random), unit(random), unit(random));
        // i = 1 and 2 are normalized and i = 3 stays raw. Multiples of 7 are replaced below by
        // picks from the value list, whatever was done here.
        if (i % 3) q = glm::normalize(q);
        if (i % 7 == 0) q = glm::quat(pick(), pick(), pick(), pick());
        ASSERT_TRUE(SameBits(lanes::Rotate(q, v), q * v)) << "rotation " << i;
        const glm::mat3 m(pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick());
        // mat3x4 pads each column of the 3x3 matrix with a zero, so that a column fills four
        // lanes.
        ASSERT_TRUE(SameBits(lanes::Apply(glm::mat3x4(m), v), m * v)) << "matrix " << i;
        const glm::vec3 p(pick(), pick(), pick());
        glm::vec3 turned = p, straight = p;
        lanes::AddApplied(turned, glm::mat3x4(m), q, v);
        lanes::AddApplied(straight, glm::mat3x4(m), v);
        // The grouping counts: rotate first, then apply the matrix, then add. Another order of
        // operations could round differently and fail the comparison of bits.
        ASSERT_TRUE(SameBits(turned, p + m * (q * v))) << "moved " << i;
        ASSERT_TRUE(SameBits(straight, p + m * v)) << "moved " << i;
        const glm::mat4 placement(pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(),
                                  pick(), pick(), pick(), pick(), pick(), pick());
        ASSERT_TRUE(SameBits(lanes::TransformPoint(placement, v), glm::vec3(placement * glm::vec4(v, 1))))
            << "point " << i;
    }
}

TEST(LaneMathTest, NotANumberAndInfinityComeOutWhereGlmPutsThem) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const glm::quat q = glm::normalize(glm::quat(0.3f, 0.1f, -0.9f, 0.2f));
    for (const glm::vec3 v : {glm::vec3(inf, 0, 1), glm::vec3(0, nan, 2), glm::vec3(-inf, inf, 0)}) {
        const glm::vec3 lane = lanes::Rotate(q, v), plain = q * v;
        // Only the places of the NaNs are compared, since two NaNs may differ in their bits.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::isnan(lane[i]), std::isnan(plain[i]));
        const glm::mat3 m(1, 0, 0, 0, 2, 0, 0, 0, -1);
        const glm::vec3 a = lanes::Apply(glm::mat3x4(m), v), b = m * v;
        // For (inf, 0, 1) the first lane is infinite, while the others contain 0 * inf and become
        // NaN. Lanes that are not NaN must match to the bit, the sign of infinity included.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(a[i]) ? std::isnan(b[i]) : Bits(a[i]) == Bits(b[i]));
    }
}

}  // namespace
}  // namespace quill::test
