/*
 * Stores ground heights on a grid and answers what the height is at a point and where a ray first
 * meets the ground. Reset sizes the grid, the caller fills the samples, and Finish must follow,
 * because Raycast clips to the lowest and highest values it records. Raycast samples through
 * HeightAt, so both see the same surface.
 */
#include "platform/physics/HeightField.h"

#include <algorithm>
#include <cmath>

namespace quill {

void HeightField::Reset(glm::vec3 origin, float cellSize, int cellsX, int cellsZ) {
    origin_ = origin;
    // These minimums keep the later divisions by the cell size valid and leave at least one cell
    // to look up.
    cell_ = std::max(cellSize, 1e-3f);
    cellsX_ = std::max(cellsX, 1);
    cellsZ_ = std::max(cellsZ, 1);
    // There is one more sample than cells each way: 10 by 5 cells need 11 * 6 = 66.
    heights_.assign(std::size_t(cellsX_ + 1) * std::size_t(cellsZ_ + 1), 0.0f);
    low_ = high_ = 0;
}

void HeightField::Finish() {
    if (heights_.empty()) return;
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    // Kept relative to origin_.y, so SetOrigin can move the field without another Finish.
    low_ = *lo;
    high_ = *hi;
}

glm::vec3 HeightField::boundsMin() const { return origin_ + glm::vec3(0, low_, 0); }

glm::vec3 HeightField::boundsMax() const {
    return origin_ + glm::vec3(float(cellsX_) * cell_, high_, float(cellsZ_) * cell_);
}

bool HeightField::Contains(float x, float z) const {
    const float u = (x - origin_.x) / cell_, v = (z - origin_.z) / cell_;
    return u >= 0 && v >= 0 && u <= float(cellsX_) && v <= float(cellsZ_);
}

float HeightField::HeightAt(float x, float z) const {
    if (heights_.empty()) return origin_.y;
    const float u = std::clamp((x - origin_.x) / cell_, 0.0f, float(cellsX_));
    const float v = std::clamp((z - origin_.z) / cell_, 0.0f, float(cellsZ_));
    // The far edge belongs to the last cell: with 100 cells, u = 100 gives i = 99 and fu = 1, so
    // At(i + 1, j) stays in the grid.
    const int i = std::min(int(u), cellsX_ - 1), j = std::min(int(v), cellsZ_ - 1);
    // With h00 = 0, h10 = 4, h11 = 6, fu = 0.5 and fv = 0.25 the first triangle gives 2 + 0.5 =
    // 2.5. On the diagonal both formulas agree, so there is no step.
    const float fu = u - float(i), fv = v - float(j);
    const float h00 = At(i, j), h10 = At(i + 1, j), h01 = At(i, j + 1), h11 = At(i + 1, j + 1);
    // Cells split along the diagonal from (i, j) to (i + 1, j + 1).
    const float h = fu >= fv ? h00 + (h10 - h00) * fu + (h11 - h10) * fv : h00 + (h11 - h01) * fu + (h01 - h00) * fv;
    return origin_.y + h;
}

float HeightField::Raycast(glm::vec3 o, glm::vec3 d) const {
    if (heights_.empty()) return -1;
    // Clip the ray to the field's box.
    const glm::vec3 lo = boundsMin() - glm::vec3(0, 1e-3f, 0), hi = boundsMax() + glm::vec3(0, 1e-3f, 0);
    float t0 = 0, t1 = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return -1;
            continue;
        }
        float ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1;
    }
    auto above = [&](float t) {
        const glm::vec3 p = o + d * t;
        return p.y - HeightAt(p.x, p.z);
    };
    // This also catches a ray that enters through the side of the box below the surface; the hit
    // is then the entry point.
    if (above(t0) <= 0) return t0;  // starts under the ground
    const float across = std::hypot(d.x, d.z);
    if (across < 1e-9f) {
        // Straight up or down: the height under the ray decides.
        const float ground = HeightAt(o.x, o.z);
        if (d.y >= 0) return -1;
        const float t = (o.y - ground) / -d.y;
        return t >= t0 && t <= t1 ? t : -1;
    }
    // March by half a cell across the ground, then bisect the step that goes under.
    const float step = cell_ * 0.5f / across;
    // With 4 metre cells and a direction covering 0.5 metres of ground per unit of t, the step is
    // 4, or 2 metres.
    float prev = t0;
    for (float t = t0 + step;; t += step) {
        // The last sample is held at t1, so the end of the clipped ray is tested before the miss
        // is returned.
        const float at = std::min(t, t1);
        if (above(at) <= 0) {
            float a = prev, b = at;
            // a stays above the ground and b at or under it; 24 halvings narrow the step until
            // rounding is about all that is left.
            for (int k = 0; k < 24; ++k) {
                const float m = (a + b) * 0.5f;
                (above(m) > 0 ? a : b) = m;
            }
            return b;
        }
        prev = at;
        if (at >= t1) return -1;
    }
}

}  // namespace quill
