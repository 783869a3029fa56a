#pragma once

#include <vector>

#include "platform/render/components/renderer.h"
#include "platform/render/line_geometry.h"

namespace engine {

/// A ribbon through a list of points that keeps its flat side to the camera.
class LineRenderer : public Renderer {
  public:
    std::vector<glm::vec3> positions;  ///< The points (world space, or local to the object).
    float startWidth = 0.1f;           ///< Width at the first point.
    float endWidth = 0.1f;             ///< Width at the last point.
    Color startColor;                  ///< Colour at the first point.
    Color endColor;                    ///< Colour at the last point.
    bool useWorldSpace = true;         ///< Points are world positions (else local to the object).
    bool loop = false;                 ///< Joins the last point back to the first.

    /// Number of points.
    int PositionCount() const { return int(positions.size()); }
    /// Sets the number of points (new ones at the origin).
    void SetPositionCount(int count);
    /// Moves one point (indices outside the list are ignored).
    void SetPosition(int index, const glm::vec3& position);
    /// One point (the origin for indices outside the list).
    glm::vec3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }

    static void Describe(TypeBuilder<LineRenderer>& t);

  protected:
    std::shared_ptr<engine::Material> DefaultMaterial() const override;
    void UpdateBounds(glm::mat4& model, Aabb& worldBounds) override;
    void AppendTo(ViewContext& context) override;

  private:
    std::vector<glm::vec3> world_;
};

}  // namespace engine
