#pragma once
// A grid of ground heights over a rectangle of the xz plane, each cell split into two flat
// triangles along the same diagonal the renderer uses; rays that meet it are found by
// marching the grid and refining the crossing.
#include <vector>

#include <glm/glm.hpp>

namespace quill {

class HeightField {
public:
    // `origin` is the world position of the grid's corner (lowest x and z); heights are
    // relative to origin.y; (cellsX + 1) x (cellsZ + 1) samples, row by row along x.
    void Reset(glm::vec3 origin, float cellSize, int cellsX, int cellsZ);
    // Set the samples, then Finish once so the bounds know the highest and lowest.
    float& At(int i, int j) { return heights_[std::size_t(j) * std::size_t(cellsX_ + 1) + std::size_t(i)]; }
    void Finish();
    float At(int i, int j) const { return heights_[std::size_t(j) * std::size_t(cellsX_ + 1) + std::size_t(i)]; }

    bool empty() const { return heights_.empty(); }
    int cellsX() const { return cellsX_; }
    int cellsZ() const { return cellsZ_; }
    float cellSize() const { return cell_; }
    glm::vec3 origin() const { return origin_; }
    void SetOrigin(glm::vec3 origin) { origin_ = origin; }
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

    bool Contains(float x, float z) const;
    // World height of the ground at (x, z); outside the grid the nearest edge's.
    float HeightAt(float x, float z) const;
    // Parameter t of the first point origin + t * direction on the ground, or -1 for a miss.
    float Raycast(glm::vec3 origin, glm::vec3 direction) const;

private:
    glm::vec3 origin_{0};
    float cell_ = 1;
    int cellsX_ = 0, cellsZ_ = 0;
    std::vector<float> heights_;
    float low_ = 0, high_ = 0;
};

}  // namespace quill
